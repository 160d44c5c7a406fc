// Batch processing without a window: the listed sources, output names that
// never collide or overwrite an unread source, folders compared by identity,
// the apply boxes, the target size the recorded frames leave, and runs over
// pictures held in memory (sizes, counts, stop, errors, the replayed blend
// mode, the live document's state afterwards).
#include <gtest/gtest.h>

#include <map>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "EnglishTexts.h"
#include "TempFolder.h"
#include "dialogs/BatchProcessCore.h"
#include "document/DocumentTestView.h"
#include "document/ObjectRows.h"

using namespace BatchProcess;
using namespace ImageDrawRows;

namespace {

std::vector<String> Listed(const TDataTable& Files)
{
    std::vector<String> R;
    for (Integer i = 0; i < Files.ItemCount(); ++i) R.push_back(ListedName(Files, i));
    return R;
}

void Touch(const String& FileName)
{
    auto S = std::make_unique<TFileStream>(FileName, fmCreate);
    S->Write("x", 1);
}

// A W x H picture of distinct pixels.
std::unique_ptr<TCustomBitmap32> Picture(Integer W, Integer H)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->SetSize(W, H);
    PaintDistinctPixels(*B);
    return B;
}

struct TWritten {
    std::unique_ptr<TCustomBitmap32> Bitmap;
    TOutputFormat Format;
    bool Alpha;
    Integer Quality;
};

// A document of 40 x 30 with its action log, over pictures "decoded" from
// a table of names and outputs "written" into another.
class BatchRun : public ::testing::Test, protected TProcessingDocument {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        Make(40, 30);
        IO.Decode = [this](const String& FileName, bool& HasAlpha, String&) -> std::unique_ptr<TCustomBitmap32> {
            ++Decoded;
            auto It = Sources.find(ExtractFileName(FileName));
            if (It == Sources.end() || !It->second) return nullptr;
            HasAlpha = false;
            auto B = std::make_unique<TCustomBitmap32>();
            B->Assign(It->second.get());
            return B;
        };
        IO.Write = [this](TCustomBitmap32& B, const String& FileName, TOutputFormat F, bool Alpha, Integer Q) {
            if (FailWriteOf == ExtractFileName(FileName)) throw EWriteError(u"Stream write error");
            auto Copy = std::make_unique<TCustomBitmap32>();
            Copy->Assign(&B);
            Written[FileName] = TWritten{std::move(Copy), F, Alpha, Q};
        };
    }
    // An action row appended to the log as the document records one.
    TRow* AddAction(Integer RunKind, std::initializer_list<Integer> Cells)
    {
        TRow* Row = ActionDT.AddItem(u",,,,,,,,,,,,,,");
        SetInt(*Row, 14, RunKind);
        Integer i = 1;
        for (Integer V : Cells) SetInt(*Row, i++, V);
        SetInt(*Row, 0, Doc->UndoIndex());
        return Row;
    }
    TBatchResult RunAll(const std::vector<String>& Names, Integer Apply = DefaultApply,
                        TOutputFormat Format = TOutputFormat::Png, std::function<bool()> Stop = nullptr)
    {
        TBatchOptions O;
        O.Apply = Apply;
        O.Format = Format;
        TBatchRun Run(*Doc, IO, O);
        return Run.Run(u"C:\\src\\", u"C:\\out\\", Names, nullptr, Stop);
    }

    TBatchIO IO;
    std::map<String, std::unique_ptr<TCustomBitmap32>> Sources;
    std::map<String, TWritten> Written;
    String FailWriteOf;
    Integer Decoded = 0;
};

}  // namespace

TEST(BatchFiles, EachListedExtensionInItsOrderAndNothingElse)
{
    TTempFolder Dir(u"lm_batch_");
    for (const char16_t* N : {u"b.png", u"a.jpg", u"c.jpeg", u"d.JPE", u"e.txt", u"f.gif", u"g.bmp", u"h.jpgx",
                              u"i.tif", u"noext"})
        Touch(Dir / N);
    ForceDirectories(Dir / u"sub.jpg");
    TDataTable Files;
    ListSourceFiles(Dir.Path(), Files);
    EXPECT_EQ(Listed(Files), (std::vector<String>{u"a.jpg", u"c.jpeg", u"d.JPE", u"g.bmp", u"b.png", u"f.gif"}));
    ASSERT_EQ(Files.ItemCount(), 6);
    const TRow& Row = *Files.GetItem(0);
    ASSERT_EQ(Row.ItemCount(), 6);
    EXPECT_EQ(Row.GetItem(0)->Text(), String());
    for (Integer i = 2; i <= 5; ++i) EXPECT_EQ(Row.GetItem(i)->Text(), u"0");
    // A missing folder lists nothing, and clears the list.
    ListSourceFiles(Dir / u"missing\\", Files);
    EXPECT_EQ(Files.ItemCount(), 0);
}

// Whether the output folder is the source folder is asked of the one
// identity of files and folders (FileIdentity), never of their names' text:
// every name of one folder is the folder (its separators, "." and "..",
// other letters where the file system ignores them, a link), a folder not
// there yet is itself by any of its names and no folder that is, and two
// folders are two whatever their names have in common (on the host, names
// that differ only in case). The platform's other names (a short 8.3 name,
// a mapped drive) are asked in the dialog's test.
TEST(BatchFiles, TheSameFolderIsTheOneIdentityOfEveryNameOfIt)
{
    TTempFolder Dir(u"lm_bsame_");
    const String Pics = Dir / u"Pictures\\";
    ForceDirectories(Pics + u"Out");
    const String Plain = ExcludeTrailingPathDelimiter(Pics);
    const String New = Dir / u"New\\";  // not there yet
    struct TCase {
        const char* What;
        String A, B;
        bool Same;
    };
    std::vector<TCase> Cases{
        {"itself", Pics, Pics, true},
        {"without its closing separator", Pics, Plain, true},
        {"with repeated separators", Plain + u"\\\\", Pics, true},
        {"through \".\" and \"..\"", Pics, Pics + u"Out\\..\\.\\", true},
        {"a folder below it", Pics, Pics + u"Out\\", false},
        {"a folder beside it whose name begins alike", Pics, Dir / u"Pictures 2\\", false},
        {"a folder not there yet, by its name without the separator", New, ExcludeTrailingPathDelimiter(New), true},
        {"a folder not there yet and one that is", New, Pics, false},
        {"no name", String(), String(), false},
        {"a blank name", u"  ", Pics, false},
    };
#ifdef _WIN32
    Cases.push_back({"other letters", Pics, AnsiUpperCase(Pics), true});
    Cases.push_back({"a folder not there yet, in other letters", New, AnsiLowerCase(New), true});
    Cases.push_back({"forward separators", Pics, StringReplace(Pics, u"\\", u"/", rfReplaceAll), true});
#else
    // Names that differ only in case are two folders here.
    const String Lower = Dir / u"pictures\\";
    ForceDirectories(Lower);
    Cases.push_back({"another folder whose name differs only in case", Pics, Lower, false});
    const String Link = Dir / u"link";
    ASSERT_EQ(symlink(HostPath(Plain).c_str(), HostPath(Link).c_str()), 0);
    Cases.push_back({"a link to it", Pics, Link + u"\\", true});
#endif
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.What) + ": " + UTF8Encode(C.A + u" | " + C.B));
        EXPECT_EQ(SameFolder(C.A, C.B), C.Same);
        EXPECT_EQ(SameFolder(C.B, C.A), C.Same);
    }
#ifndef _WIN32
    unlink(HostPath(Link).c_str());
#endif
}

TEST(BatchFiles, OutputNamesNeverCollideNorOverwriteAnotherSource)
{
    const struct {
        std::vector<String> Sources;
        TOutputFormat Format;
        bool IntoSource;
        std::vector<String> Outputs;
    } Cases[] = {
        // a.jpg and a.png into JPG: one output each.
        {{u"a.jpg", u"a.png"}, TOutputFormat::Jpg, false, {u"a.jpg", u"a (2).jpg"}},
        {{u"a.jpg", u"A.png", u"a.gif"}, TOutputFormat::Bmp, false, {u"a.bmp", u"A (2).bmp", u"a (3).bmp"}},
        // Into the source folder: a.jpg must not become the unread a.png.
        {{u"a.jpg", u"a.png", u"b.png"}, TOutputFormat::Png, true, {u"a (2).png", u"a.png", u"b.png"}},
        // nor an earlier source already read, nor a name taken by a source.
        {{u"x.jpg", u"x (2).png", u"x.png"}, TOutputFormat::Png, true, {u"x (3).png", u"x (2).png", u"x.png"}},
        {{u"c.png", u"c.bmp"}, TOutputFormat::Png, true, {u"c.png", u"c (2).png"}},
        // Elsewhere a source's name does not matter.
        {{u"a.jpg", u"a.png"}, TOutputFormat::Png, false, {u"a.png", u"a (2).png"}},
        {{u"p.q.jpg"}, TOutputFormat::Jpg, false, {u"p.q.jpg"}},
    };
    for (const auto& c : Cases) EXPECT_EQ(PlanOutputNames(c.Sources, c.Format, c.IntoSource), c.Outputs);
}

// A name that reaches another source by another name of it (its short name,
// a hard link) is not an output's either, wherever the output folder is.
TEST(BatchFiles, AnOutputNameThatIsAnotherSourceByAnotherNameIsNotTaken)
{
    const std::vector<String> Sources{u"a.jpg", u"a.png", u"LONGNA~1.png", u"long name.bmp"};
    // "a.png" and "long name.png" of the output folder are other names of
    // the second and the third source.
    const auto IsOtherSource = [&](const String& Name, size_t Own) {
        const String F = AnsiLowerCase(Name);
        return (F == u"a.png" && Own != 1) || (F == u"long name.png" && Own != 2);
    };
    EXPECT_EQ(PlanOutputNames(Sources, TOutputFormat::Png, false, IsOtherSource),
              (std::vector<String>{u"a (2).png", u"a.png", u"LONGNA~1.png", u"long name (2).png"}));
    EXPECT_EQ(PlanOutputNames(Sources, TOutputFormat::Png, false),
              (std::vector<String>{u"a.png", u"a (2).png", u"LONGNA~1.png", u"long name.png"}));
}

TEST(BatchFiles, StoredFormatAndQuality)
{
    EXPECT_EQ(FormatFromCell(0), TOutputFormat::Jpg);
    EXPECT_EQ(FormatFromCell(1), TOutputFormat::Png);
    EXPECT_EQ(FormatFromCell(2), TOutputFormat::Bmp);
    EXPECT_EQ(FormatFromCell(7), TOutputFormat::Jpg);
    const struct {
        const char16_t *Stored, *Item;
    } Cases[] = {{u"", u"9"}, {u"0", u"9"}, {u"1", u"1"}, {u"10", u"10"}, {u"11", u"9"}, {u"x", u"9"}, {u"-3", u"9"}};
    for (const auto& c : Cases) EXPECT_EQ(QualityItem(c.Stored), c.Item) << UTF8Encode(c.Stored);
}

TEST(BatchFiles, ApplyBoxesFollowWhatTheDocumentHas)
{
    const struct {
        Integer Bits;
        bool Watermark;
        Integer Objects, Effects, Frames;
        bool Enabled[5], Checked[5];
    } Cases[] = {
        {31, false, 0, 0, 0, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {31, true, 2, 1, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {0, true, 2, 1, 1, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}},
        {2 | 8, true, 0, 3, 0, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}},
        {16, false, 1, 0, 2, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}},
    };
    for (const auto& c : Cases) {
        const auto Boxes = ApplyBoxes(c.Bits, c.Watermark, c.Objects, TActionCounts{c.Effects, c.Frames});
        for (Integer i = 0; i < 5; ++i) {
            EXPECT_EQ(Boxes[i].Enabled, c.Enabled[i]) << c.Bits << " box " << i;
            EXPECT_EQ(Boxes[i].Checked, c.Checked[i]) << c.Bits << " box " << i;
        }
    }
}

TEST_F(BatchRun, WithNothingRecordedEveryOutputHasTheRastersSize)
{
    Sources[u"small.png"] = Picture(7, 5);
    Sources[u"wide.png"] = Picture(120, 20);
    Sources[u"same.png"] = Picture(40, 30);
    const TBatchResult R = RunAll({u"small.png", u"wide.png", u"same.png"});
    EXPECT_EQ(R.Total, 3);
    EXPECT_EQ(R.Written, 3);
    EXPECT_EQ(R.Failed, 0);
    ASSERT_EQ(Written.size(), 3u);
    for (const auto& [Name, W] : Written) {
        EXPECT_EQ(W.Bitmap->Width(), 40) << UTF8Encode(Name);
        EXPECT_EQ(W.Bitmap->Height(), 30) << UTF8Encode(Name);
    }
    // A picture of the raster's size is written as it came.
    EXPECT_TRUE(Written[u"C:\\out\\same.png"].Bitmap->SameContent(Sources[u"same.png"].get()));
}

TEST_F(BatchRun, ABandFrameRowShrinksTheTargetByItsMarginsAndTheFrameAddsThemBack)
{
    // Bands of 5, 3 and 2 pixels: 10 on every side.
    AddAction(2, {1, 2, 5, 0x0000FF, 3, 0x00FF00, 2, 0xFF0000, 0});
    EXPECT_EQ(TargetSize(*Doc, true).cx, 20);
    EXPECT_EQ(TargetSize(*Doc, true).cy, 10);
    EXPECT_EQ(TargetSize(*Doc, false).cx, 40);
    EXPECT_EQ(TargetSize(*Doc, false).cy, 30);
    EXPECT_EQ(CountActions(*Doc).Frames, 1);
    Sources[u"a.png"] = Picture(64, 48);
    RunAll({u"a.png"});
    const TCustomBitmap32& O = *Written[u"C:\\out\\a.png"].Bitmap;
    EXPECT_EQ(O.Width(), 40);
    EXPECT_EQ(O.Height(), 30);
    // The outer band in the recorded colour (BGR red), the picture inside.
    EXPECT_EQ(O.Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(O.Pixel(9, 9) & 0xFFFFFF, 0x0000FFu);
    // Without frames the same row leaves the picture alone.
    Written.clear();
    RunAll({u"a.png"}, baImageSize);
    EXPECT_EQ(Written[u"C:\\out\\a.png"].Bitmap->Width(), 40);
}

TEST_F(BatchRun, TheTargetSizeOfEachFrameKind)
{
    const struct {
        std::initializer_list<Integer> Cells;
        Integer DW, DH;
    } Cases[] = {
        {{1, 1, 4}, 8, 8},        {{1, 7, 3}, 6, 6},          {{1, 3, 2, 0, 3}, 10, 10}, {{1, 5, 2, 0, 3}, 4, 5},
        {{1, 6, 2, 0, 3, 0, 4}, 6, 6}, {{1, 11, 9}, 0, 0},    {{1, 0, 9}, 0, 0},        {{2, 4, 6}, 12, 12},
        {{2, 4, -6}, 0, 0},       {{2, 17, 6}, 0, 0},         {{4, 50, 255}, 0, 0},
    };
    for (const auto& c : Cases) {
        ActionDT.Clear();
        AddAction(2, c.Cells);
        const TSize T = TargetSize(*Doc, true);
        EXPECT_EQ(40 - T.cx, c.DW) << *c.Cells.begin() << "/" << *(c.Cells.begin() + 1);
        EXPECT_EQ(30 - T.cy, c.DH) << *c.Cells.begin() << "/" << *(c.Cells.begin() + 1);
    }
    // A table frame: its enabled layers' widths.
    ActionDT.Clear();
    TRow* Row = AddAction(2, {3});
    auto Table = std::make_unique<TDataTable>();
    Table->AddItem(u"-1,-1,0,0,0,0,0,0,0,0,1,2,3,4");
    Table->AddItem(u"0,-1,0,0,0,0,0,0,0,0,9,9,9,9");
    Table->AddItem(u"-1,-1,0,0,0,0,0,0,0,0,1,1,1,1");
    Row->Data().Own(std::move(Table));
    EXPECT_EQ(TargetSize(*Doc, true).cx, 40 - (2 + 3) - (1 + 1));
    EXPECT_EQ(TargetSize(*Doc, true).cy, 30 - (1 + 4) - (1 + 1));
}

TEST_F(BatchRun, TenFilesWithOneUnreadableReportTenNineAndOne)
{
    std::vector<String> Names;
    for (Integer i = 0; i < 10; ++i) {
        Names.push_back(u"p" + IntToStr(i) + u".jpg");
        Sources[Names.back()] = i == 4 ? std::make_unique<TCustomBitmap32>() : Picture(8 + i, 6);
    }
    std::vector<Integer> Progress;
    TBatchRun Run(*Doc, IO, TBatchOptions{});
    const TBatchResult R = Run.Run(u"C:\\src\\", u"C:\\out\\", Names, [&](Integer Done) { Progress.push_back(Done); },
                                   nullptr);
    EXPECT_EQ(R.Total, 10);
    EXPECT_EQ(R.Written, 9);
    EXPECT_EQ(R.Failed, 1);
    // Counted as a source that could not be read, with why.
    EXPECT_EQ(R.Unread, (std::vector<TFailedFile>{{u"p4.jpg", GetLangText(MainText::PictureHasNoSize)}}));
    EXPECT_TRUE(R.NotWritten.empty());
    EXPECT_FALSE(R.Stopped);
    EXPECT_TRUE(R.Error.empty());
    EXPECT_EQ(Written.size(), 9u);
    EXPECT_EQ(Written.count(u"C:\\out\\p4.jpg"), 0u);
    EXPECT_EQ(Progress, (std::vector<Integer>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& [Name, W] : Written) {
        EXPECT_EQ(W.Format, TOutputFormat::Jpg);
        EXPECT_EQ(W.Quality, 9);
    }
}

TEST_F(BatchRun, ClashingNamesEachGetTheirOwnOutput)
{
    Sources[u"a.jpg"] = Picture(40, 30);
    Sources[u"a.png"] = Picture(20, 20);
    const TBatchResult R = RunAll({u"a.jpg", u"a.png"}, DefaultApply, TOutputFormat::Jpg);
    EXPECT_EQ(R.Written, 2);
    ASSERT_EQ(Written.size(), 2u);
    EXPECT_EQ(Written.count(u"C:\\out\\a.jpg"), 1u);
    EXPECT_EQ(Written.count(u"C:\\out\\a (2).jpg"), 1u);
    EXPECT_TRUE(Written[u"C:\\out\\a.jpg"].Bitmap->SameContent(Sources[u"a.jpg"].get()));
}

// Real folders: the output folder named another way than the source folder
// (through "..", and on the host a link to it) is the source folder, and an
// output file that is a source by another name (a hard link) is not written:
// no output takes an unread source's name.
TEST_F(BatchRun, AnOutputFolderThatIsTheSourceFolderByAnotherNameTakesNoSourcesName)
{
    TTempFolder Dir(u"lm_batch_");
    const String Src = Dir / u"source pictures\\";
    ForceDirectories(Src + u"sub");
    ForceDirectories(Dir / u"out");
    for (const char16_t* N : {u"a.jpg", u"a.png"}) {
        Touch(Src + N);
        Sources[N] = Picture(40, 30);
    }
    struct Case {
        const char* What;
        String Output;
        std::vector<String> Written;
    };
    std::vector<Case> Cases{
        {"through ..", Src + u"sub\\..\\", {u"a (2).png", u"a.png"}},
        {"another folder", Dir / u"out\\", {u"a (2).png", u"a.png"}},
    };
#ifndef _WIN32
    const String Link = Dir / u"link";
    ASSERT_EQ(symlink(HostPath(ExcludeTrailingPathDelimiter(Src)).c_str(), HostPath(Link).c_str()), 0);
    auto Unlink = ScopeExit([&] { unlink(HostPath(Link).c_str()); });
    Cases.push_back({"a link", Link + u"\\", {u"a (2).png", u"a.png"}});
    // out/a.png is the source a.png by a hard link: a.jpg's output goes beside it.
    ASSERT_EQ(link(HostPath(Src + u"a.png").c_str(), HostPath(Dir / u"out\\a.png").c_str()), 0);
#else
    Cases[1].Written = {u"a.png", u"a (2).png"};  // nothing links them here
#endif
    // The names written, in the order of the sources.
    std::vector<String> Names;
    TBatchIO Recording = IO;
    Recording.Write = [&](TCustomBitmap32&, const String& FileName, TOutputFormat, bool, Integer) {
        Names.push_back(ExtractFileName(FileName));
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Names.clear();
        TBatchOptions O;
        O.Format = TOutputFormat::Png;
        const TBatchResult R = TBatchRun(*Doc, Recording, O).Run(Src, C.Output, {u"a.jpg", u"a.png"}, nullptr, nullptr);
        EXPECT_EQ(R.Written, 2);
        EXPECT_EQ(Names, C.Written);
    }
}

TEST_F(BatchRun, StopEndsTheRunAfterTheCurrentFile)
{
    std::vector<String> Names;
    for (Integer i = 0; i < 6; ++i) {
        Names.push_back(u"s" + IntToStr(i) + u".png");
        Sources[Names.back()] = Picture(5, 5);
    }
    const TBatchResult R = RunAll(Names, DefaultApply, TOutputFormat::Png, [this] { return Written.size() == 3; });
    EXPECT_TRUE(R.Stopped);
    EXPECT_EQ(R.Written, 3);
    EXPECT_EQ(Decoded, 3);
}

// A source that gives no picture is counted as one that could not be read,
// with the cause its reader gave, or else the run's own word for it.
TEST_F(BatchRun, ASourceThatCannotBeReadIsNamedWithItsCause)
{
    Sources[u"a.png"] = Picture(5, 5);
    Sources[u"b.png"] = nullptr;
    Sources[u"c.png"] = nullptr;
    auto Decode = IO.Decode;
    IO.Decode = [&](const String& F, bool& HasAlpha, String& Cause) {
        if (ExtractFileName(F) == u"c.png") Cause = GetLangText(CommonText::FileNotOpened);
        return Decode(F, HasAlpha, Cause);
    };
    const TBatchResult R = RunAll({u"a.png", u"b.png", u"c.png"});
    EXPECT_EQ(R.Written, 1);
    EXPECT_EQ(R.Failed, 2);
    EXPECT_EQ(R.Unread, (std::vector<TFailedFile>{{u"b.png", GetLangText(CommonText::PictureDamaged)},
                                                  {u"c.png", GetLangText(CommonText::FileNotOpened)}}));
    EXPECT_TRUE(R.NotWritten.empty());
    EXPECT_TRUE(R.Error.empty());
}

// Why a source file gives no picture, from what its reader said: as opening
// a picture says it, except that a picture cut short is damaged, not shown.
TEST(BatchFiles, TheCauseOfASourceNotReadIsTheOpeningsButACutPictureIsDamaged)
{
    LoadEnglishTexts();
    TTempFolder Dir(u"lm_bcause_");
    const String Empty = Dir / u"empty.jpg", Some = Dir / u"some.png";
    { TFileStream S(Empty, fmCreate); }
    Touch(Some);
    TCustomBitmap32 Whole;
    Whole.SetSize(4, 3);
    auto Status = [](TImageLoadResult Result, bool Incomplete = false, Integer W = 0, Integer H = 0) {
        TImageLoadStatus S;
        S.Result = Result;
        S.Incomplete = Incomplete;
        S.Width = W;
        S.Height = H;
        return S;
    };
    const struct {
        const char* What;
        String File;
        TImageLoadStatus Status;
        const TCustomBitmap32* Picture;
        String Cause;
    } Cases[] = {
        {"a whole picture", Some, Status(ilrLoaded), &Whole, String()},
        {"a picture cut short", Some, Status(ilrLoaded, true), &Whole, GetLangText(CommonText::PictureDamaged)},
        {"a damaged picture", Some, Status(ilrDamaged), nullptr, GetLangText(CommonText::PictureDamaged)},
        {"no file", Dir / u"gone.png", Status(ilrMissing), nullptr, GetLangText(CommonText::FileNotFound)},
        {"an empty file", Empty, Status(ilrUnsupported), nullptr, GetLangText(CommonText::FileEmpty)},
        {"no picture", Some, Status(ilrUnsupported), nullptr, GetLangText(CommonText::FileNotPicture)},
        {"no memory", Some, Status(ilrTooLarge), nullptr, GetLangText(CommonText::PictureNoMemory)},
        {"no size", Some, Status(ilrLoaded, false, 0, 3), nullptr, GetLangText(MainText::PictureHasNoSize)},
    };
    for (const auto& C : Cases) EXPECT_EQ(SourceUnreadCause(C.File, C.Status, C.Picture), C.Cause) << C.What;
}

TEST_F(BatchRun, AWriteErrorEndsTheRunAndCountsTheFileAsFailed)
{
    std::vector<String> Names{u"a.png", u"b.jpg", u"c.png"};
    for (const String& N : Names) Sources[N] = Picture(5, 5);
    FailWriteOf = u"b.png";
    const TBatchResult R = RunAll(Names);
    EXPECT_EQ(R.Written, 1);
    EXPECT_EQ(R.Failed, 1);
    // In the user's words, not the stream's, beside the name of the file not
    // written (not its source's).
    EXPECT_EQ(R.Error, GetLangText(MainText::DiskNotWritten));
    EXPECT_EQ(R.NotWritten, (std::vector<TFailedFile>{{u"b.png", R.Error}}));
    EXPECT_TRUE(R.Unread.empty());
    EXPECT_FALSE(R.Stopped);
    EXPECT_EQ(Decoded, 2);
}

TEST_F(BatchRun, TheRecordedBlendModeIsReplayed)
{
    // A blend-mode effect applied through the dialog's run records its row.
    const auto Original = BitmapCopy(Doc->SrcBmp());
    Doc->SetEffectMode(emBlendMode);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDo2(60, 0, 0, 0, 0x3080F0, 9, false);
    Doc->EffectRun().EffectEnd(true);
    Doc->SetEffectMode(emNone);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    EXPECT_EQ(IntOf(*ActionDT.GetItem(0), 9), 9);
    const auto Live = BitmapCopy(Doc->SrcBmp());
    ASSERT_FALSE(Live->SameContent(Original.get()));

    Sources[u"a.png"] = BitmapCopy(Original.get());
    RunAll({u"a.png"});
    EXPECT_TRUE(Written[u"C:\\out\\a.png"].Bitmap->SameContent(Live.get()));

    // The first blend mode would have given another picture.
    SetInt(*ActionDT.GetItem(0), 9, 0);
    Written.clear();
    RunAll({u"a.png"});
    EXPECT_FALSE(Written[u"C:\\out\\a.png"].Bitmap->SameContent(Live.get()));
}

TEST_F(BatchRun, UndoneEffectsAreNotReplayed)
{
    Doc->SetEffectMode(emInvert);
    Doc->EffectRun().EffectBegin();
    Doc->EffectRun().EffectDo(0, false);
    Doc->EffectRun().EffectEnd(true);
    ASSERT_EQ(ActionDT.ItemCount(), 1);
    EXPECT_EQ(CountActions(*Doc).Effects, 1);
    Doc->UndoHistory().Undo();
    EXPECT_EQ(ActionDT.ItemCount(), 1);
    EXPECT_EQ(CountActions(*Doc).Effects, 0);
    Sources[u"a.png"] = BitmapCopy(Doc->SrcBmp());
    RunAll({u"a.png"});
    EXPECT_TRUE(Written[u"C:\\out\\a.png"].Bitmap->SameContent(Sources[u"a.png"].get()));
    Doc->UndoHistory().Redo();
    EXPECT_EQ(CountActions(*Doc).Effects, 1);
}

TEST_F(BatchRun, TheLiveDocumentGetsItsModesMasksAndPictureBackWhateverHappens)
{
    TCustomBitmap32 EffectMask, FrameMask, RowMask;
    EffectMask.SetSize(3, 3);
    FrameMask.SetSize(4, 4);
    RowMask.SetSize(5, 5);
    RowMask.Clear(0xFF000000);
    Doc->SetEffectMode(emBlur);
    Doc->EffectRun().SetEffectMaskBmp(&EffectMask);
    Doc->FrameRun().SetFrameMode(7);
    Doc->FrameRun().SetFrameMaskBmp(&FrameMask);
    // Rows that set every one of them while they replay.
    AddAction(1, {1, emStyleStar, 40, 0})->Data().Own(BitmapCopy(&RowMask));
    AddAction(2, {1, 3, 1, 0xFF, 1, 0xFF00, 0, 0, 0});
    AddAction(2, {4, 50, 0xFF})->Data().Own(BitmapCopy(&RowMask));
    auto Unchanged = [&](const char* When) {
        EXPECT_EQ(Doc->EffectMode(), emBlur) << When;
        EXPECT_EQ(Doc->EffectRun().EffectMaskBmp(), &EffectMask) << When;
        EXPECT_EQ(Doc->FrameRun().FrameMode(), 7) << When;
        EXPECT_EQ(Doc->FrameRun().FrameMaskBmp(), &FrameMask) << When;
        EXPECT_EQ(Doc->CustomBmp(), nullptr) << When;
    };
    Sources[u"a.png"] = Picture(40, 30);
    Sources[u"b.png"] = Picture(40, 30);
    EXPECT_EQ(RunAll({u"a.png"}).Written, 1);
    Unchanged("after a run");
    // A run ended by an error.
    FailWriteOf = u"b.png";
    EXPECT_FALSE(RunAll({u"a.png", u"b.png"}).Error.empty());
    Unchanged("after a failed write");
    // An error raised in the middle of a replay, by a shaped frame's outline.
    AddAction(2, {2, 1, 3, 0xFF, 50});
    struct TFailingOutline : TDocumentBackend {
        void StrokePath(TCustomBitmap32&, const TShapePath&, Single, TColor32, Integer) override
        {
            throw EStreamError(u"no outline");
        }
    } Failing;
    View.GivenBackend = &Failing;
    const TBatchResult R = RunAll({u"a.png"});
    View.GivenBackend = nullptr;
    EXPECT_EQ(R.Error, GetLangText(CommonText::UnexpectedError));
    EXPECT_EQ(R.Failed, 1);
    Unchanged("after a failed replay");
}

TEST_F(BatchRun, TransparentPixelsLieOnTheCanvasColourExceptInAPngWithAlpha)
{
    // Half transparent, half opaque; the canvas is white.
    auto P = Picture(40, 30);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 20; ++x) P->SetPixel(x, y, 0x00102030);
    const TColor32 Opaque = P->Pixel(30, 10);
    Sources[u"a.png"] = BitmapCopy(P.get());
    const struct {
        TOutputFormat Format;
        bool FileAlpha;
        TColor32 Left;
        bool WrittenAlpha;
    } Cases[] = {
        {TOutputFormat::Jpg, false, 0xFFFFFFFF, false}, {TOutputFormat::Bmp, true, 0xFFFFFFFF, false},
        {TOutputFormat::Png, false, 0xFFFFFFFF, false}, {TOutputFormat::Png, true, 0x00102030, true},
    };
    for (const auto& c : Cases) {
        auto Decode = IO.Decode;
        IO.Decode = [&](const String& F, bool& HasAlpha, String& Cause) {
            auto B = Decode(F, HasAlpha, Cause);
            HasAlpha = c.FileAlpha;
            return B;
        };
        Written.clear();
        RunAll({u"a.png"}, DefaultApply, c.Format);
        IO.Decode = Decode;
        const TWritten& W = Written[u"C:\\out\\a" + OutputExtension(c.Format)];
        ASSERT_TRUE(W.Bitmap) << static_cast<int>(c.Format);
        EXPECT_EQ(W.Bitmap->Pixel(5, 5), c.Left) << static_cast<int>(c.Format) << c.FileAlpha;
        EXPECT_EQ(W.Bitmap->Pixel(30, 10), Opaque);
        EXPECT_EQ(W.Alpha, c.WrittenAlpha);
    }
    // An opaque picture is written as it is, whatever the canvas.
    Written.clear();
    Sources[u"b.png"] = Picture(40, 30);
    RunAll({u"b.png"}, DefaultApply, TOutputFormat::Jpg);
    EXPECT_TRUE(Written[u"C:\\out\\b.jpg"].Bitmap->SameContent(Sources[u"b.png"].get()));
}
