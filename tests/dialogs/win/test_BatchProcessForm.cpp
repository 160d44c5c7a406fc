// The batch processing dialog on a real window: real clicks start a run over
// real files (one unreadable, one cut short, two with one name), the outputs
// are read back, Stop ends a run after its file without a summary, the apply
// boxes and the format keep their settings, and an output folder chosen by
// another name of the source folder is the source folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "DialogTest.h"
#include "document/DocumentTestView.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/BatchProcessCore.h"
#include "dialogs/win/BatchProcessForm.h"
#include "dialogs/win/HyStdCtrls.h"
#include "foundation/LangTexts.h"
#include "document/ImageDraw.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/win/OtherFileNames.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinKeyStop.h"

using namespace BatchProcess;

namespace {

TCell& Batch(Integer I) { return *ConfigTable->GetItem(4)->GetItem(I); }

bool Near(TColor32 A, TColor32 B, Integer Tolerance)
{
    for (Integer Shift : {0, 8, 16})
        if (std::abs(Integer((A >> Shift) & 255) - Integer((B >> Shift) & 255)) > Tolerance) return false;
    return true;
}

// The folder the test's prefix maps to a drive (LM_BATCH_TEST_DRIVE and
// LM_BATCH_TEST_DRIVE_FOLDER), named through the drive Z:; empty without one.
String DriveFolder()
{
    String Unix = GetEnvironmentVariable(u"LM_BATCH_TEST_DRIVE_FOLDER");
    if (Unix.empty() || GetEnvironmentVariable(u"LM_BATCH_TEST_DRIVE").empty()) return String();
    for (Char& C : Unix)
        if (C == u'/') C = u'\\';
    return u"Z:" + IncludeTrailingPathDelimiter(Unix);
}

// The names of one folder that are not its own: the short 8.3 name, the
// "\\?\" form, another letter case with ".", and under Wine the drive Z:
// (the host's root) and the drive the test's prefix maps to a folder above
// it. The last is the least like the folder's own.
struct TOtherName {
    const char* What;
    String Name;
};
std::vector<TOtherName> OtherNamesOf(const String& Folder)
{
    std::vector<TOtherName> Names{{"short name", IncludeTrailingPathDelimiter(ShortFileName(Folder))},
                                  {"other letters", AnsiUpperCase(Folder) + u".\\"},
                                  {"\\\\?\\ form", u"\\\\?\\" + Folder}};
    const String Root = RootDriveFileName(Folder);
    if (Root.empty()) return Names;
    Names.push_back({"drive Z:", IncludeTrailingPathDelimiter(Root)});
    const String Mapped = DriveFolder();
    if (!Mapped.empty() && AnsiUpperCase(Root).rfind(AnsiUpperCase(Mapped), 0) == 0)
        Names.push_back({"mapped drive", GetEnvironmentVariable(u"LM_BATCH_TEST_DRIVE") + u":\\" +
                                             IncludeTrailingPathDelimiter(Root.substr(Mapped.size()))});
    return Names;
}

class BatchDialog : public GlobalsTest, protected TProcessingDocument {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        InstallRasterPlatform();
        Make(40, 30);
        // An inversion recorded as the effect dialog records it.
        Doc->SetEffectMode(emInvert);
        Doc->EffectRun().EffectBegin();
        Doc->EffectRun().EffectDo(0, false);
        Doc->EffectRun().EffectEnd(true);
        Doc->SetEffectMode(emNone);
        Source = Dir / u"src\\";
        Output = Dir / u"out\\";
        ForceDirectories(Source);
        Batch(SourceCell).SetText(EscapeCellText(Source));
        Batch(OutputCell).SetText(EscapeCellText(Output));
        Batch(FormatCell).SetValue(1);
        Batch(ApplyCell).SetText(String());
    }
    void Place(TfrmBatchProcess& Dlg)
    {
        Dlg.SetPosition(poDesigned);
        Dlg.SetLeft(150);
        Dlg.SetTop(100);
        Dlg.PauseMs = 0;
        Dlg.InfoMessage = [this](const String& Text) { Infos.push_back(Text); };
        Dlg.AskYesNo = [this](const String&) {
            ++Questions;
            return Answer;
        };
    }
    // A picture file of one colour.
    void PictureFile(const String& Name, Integer W, Integer H, TColor32 Colour, TImageFormat Format, Integer Param)
    {
        TBitmap32 B;
        B.SetSize(W, H);
        B.Clear(Colour);
        SaveBitmap32ToFile(&B, Source + Name, Format, Param);
    }
    std::unique_ptr<TBitmap32> Read(const String& FileName)
    {
        bool Alpha = false;
        Integer Depth = -1;
        return LoadImageToBitmap32(FileName, Alpha, Depth);
    }

    // The source folder: a long name (it has a short one), in the folder the
    // test's prefix maps to a drive when there is one; a.jpg, a.bmp and a.png
    // of three colours in it.
    void ThreeSources()
    {
        String Base = Dir.Path();
        if (const String Drive = DriveFolder(); !Drive.empty()) {
            // A folder of this test's own in the drive's.
            Base = Drive + ExtractFileName(ExcludeTrailingPathDelimiter(Dir.Path())) + u"\\";
            Mapped = std::make_unique<TTempFolderAt>(Base);
        }
        Source = Base + u"source pictures\\";
        Batch(SourceCell).SetText(EscapeCellText(Source));
        WriteThreeSources();
    }
    void WriteThreeSources()
    {
        TTempFolder::RemoveTree(Source);
        ForceDirectories(Source);
        PictureFile(u"a.jpg", 8, 8, SourceColours[0], ifJpg, 10);
        PictureFile(u"a.bmp", 8, 8, SourceColours[1], ifBmp, 24);
        PictureFile(u"a.png", 8, 8, SourceColours[2], ifPng, 0);
    }
    // The picture (at its middle) of every file of the folder with the extension.
    std::vector<TColor32> PicturesOf(const String& Extension)
    {
        std::vector<TColor32> Found;
        TSearchRec F;
        for (bool More = FindFirst(Source + u"*" + Extension, 0, F) == 0; More; More = FindNext(F) == 0)
            if (SameText(ExtractFileExt(F.Name), Extension))
                if (const auto B = Read(Source + F.Name); B && !B->Empty()) Found.push_back(B->Pixel(4, 4));
        FindClose(F);
        return Found;
    }
    // Every source's picture, inverted as the document records, is in
    // exactly one output; the sources of other kinds are as they were.
    void ExpectEverySourceInOneOutput(TOutputFormat Format)
    {
        const String Ext = OutputExtension(Format);
        const std::vector<TColor32> Outputs = PicturesOf(Ext);
        EXPECT_EQ(Outputs.size(), 3u);
        const char16_t* const Exts[] = {u".jpg", u".bmp", u".png"};
        for (Integer I = 0; I < 3; ++I) {
            const TColor32 Inverted = ~SourceColours[I] & 0xFFFFFF;
            EXPECT_EQ(std::count_if(Outputs.begin(), Outputs.end(), [&](TColor32 C) { return Near(C, Inverted, 8); }), 1)
                << "the picture of a" << UTF8Encode(Exts[I]) << " in the outputs";
            if (!SameText(Ext, Exts[I])) {
                const auto Kept = Read(Source + u"a" + Exts[I]);
                ASSERT_TRUE(Kept && !Kept->Empty()) << UTF8Encode(Exts[I]);
                EXPECT_TRUE(Near(Kept->Pixel(4, 4), SourceColours[I], 8)) << "a" << UTF8Encode(Exts[I]) << " kept";
            }
        }
    }
    // A folder removed with everything in it when the test ends.
    struct TTempFolderAt {
        explicit TTempFolderAt(const String& P) : Path(P) { ForceDirectories(P); }
        ~TTempFolderAt() { TTempFolder::RemoveTree(Path); }
        String Path;
    };

    static constexpr TColor32 SourceColours[3] = {0xFFC02020, 0xFF20C020, 0xFF2020C0};
    std::unique_ptr<TTempFolderAt> Mapped;
    String Source, Output;
    std::vector<String> Infos;
    Integer Questions = 0;
    bool Answer = false;
};

}  // namespace

TEST_F(BatchDialog, StartByClickWritesEveryReadableFileAtTheImagesSizeUnderItsOwnName)
{
    PictureFile(u"a.png", 20, 10, 0xFF204060, ifPng, 0);
    PictureFile(u"a.jpg", 64, 48, 0xFF808080, ifJpg, 10);
    {
        std::ofstream Bad(HostPath(Source + u"bad.bmp"), std::ios::binary);
        Bad << "BM not a picture";
    }
    // A JPEG cut short at half its bytes: damaged, so it fails like the
    // unreadable file instead of being written with grey rows.
    PictureFile(u"cut.jpg", 320, 240, 0xFF2060E0, ifJpg, 9);
    {
        std::string Bytes;
        {
            std::ifstream Whole(HostPath(Source + u"cut.jpg"), std::ios::binary);
            Bytes.assign(std::istreambuf_iterator<char>(Whole), {});
        }
        std::ofstream Cut(HostPath(Source + u"cut.jpg"), std::ios::binary | std::ios::trunc);
        Cut.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size() / 2));
    }
    {
        // The reader gives its top rows and says it is incomplete.
        TImageLoadStatus Status;
        bool Alpha = false;
        Integer Depth = -1;
        const auto Partial = LoadImageToBitmap32(Source + u"cut.jpg", Alpha, Depth, &Status);
        ASSERT_TRUE(Partial && !Partial->Empty());
        ASSERT_TRUE(Status.Incomplete);
    }
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    EXPECT_EQ(Dlg.FileCount(), 4);
    EXPECT_TRUE(Dlg.rbFormatPNG->Checked());
    EXPECT_FALSE(Dlg.cbQuality->Visible());
    EXPECT_TRUE(Dlg.btnStartProcess->Enabled());
    // Only what the document has is offered: one effect, no frame or object.
    EXPECT_TRUE(Dlg.chkApplyImageSize->Checked());
    EXPECT_TRUE(Dlg.chkApplyEffects->Enabled());
    EXPECT_TRUE(Dlg.chkApplyEffects->Checked());
    EXPECT_FALSE(Dlg.chkApplyFrames->Enabled());
    EXPECT_FALSE(Dlg.chkApplyObjects->Enabled());
    EXPECT_FALSE(Dlg.chkApplyWatermark->Enabled());
    EXPECT_EQ(Dlg.chkApplyEffects->Caption(), GetLangText(3, 64) + u" (1)");
    EXPECT_EQ(Dlg.lblTotalImages->Caption(), GetLangText(3, 52, true) + u" 4");

    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Infos.empty(); }))
            << "timed out waiting for the run's summary";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    ASSERT_EQ(Infos.size(), 1u);
    EXPECT_EQ(Infos[0], SummaryText(Dlg.LastResult()));
    EXPECT_EQ(Dlg.LastResult().Total, 4);
    EXPECT_EQ(Dlg.LastResult().Written, 2);
    EXPECT_EQ(Dlg.LastResult().Failed, 2);
    // The summary counts and names the sources that could not be read, each
    // quoted with its cause, under their own heading: none of them is a file
    // that could not be written.
    EXPECT_EQ(Infos[0].substr(Infos[0].find(u"\n\n")),
              u"\n\n" + Counted(GetLangText(3, 86), 2) + LabelColon() + u"\n" +
                  Labelled(QuotedName(u"cut.jpg"), GetLangText(CommonText::PictureDamaged)) + u"\n" +
                  Labelled(QuotedName(u"bad.bmp"), GetLangText(CommonText::PictureDamaged)))
        << UTF8Encode(Infos[0]);
    EXPECT_EQ(Infos[0].find(GetLangText(CommonText::FilesNotWritten)), String::npos) << UTF8Encode(Infos[0]);
    EXPECT_EQ(Questions, 0);
    EXPECT_EQ(Dlg.lblProcessingInfo->Caption(), String());
    EXPECT_FALSE(Dlg.btnStopProcess->Enabled());
    EXPECT_TRUE(Dlg.btnCancel->Enabled());

    // a.jpg comes first and gives a.png; a.png must not write over it.
    const auto FromJpg = Read(Output + u"a.png");
    const auto FromPng = Read(Output + u"a (2).png");
    ASSERT_TRUE(FromJpg && !FromJpg->Empty());
    ASSERT_TRUE(FromPng && !FromPng->Empty());
    for (TBitmap32* B : {FromJpg.get(), FromPng.get()}) {
        EXPECT_EQ(B->Width(), 40);
        EXPECT_EQ(B->Height(), 30);
    }
    // Inverted, as recorded.
    EXPECT_EQ(FromPng->Pixel(20, 15) & 0xFFFFFF, 0xDFBF9Fu);
    EXPECT_TRUE(Near(FromJpg->Pixel(20, 15), 0x7F7F7F, 3));
    EXPECT_FALSE(FileExists(Output + u"bad.png"));
    EXPECT_FALSE(FileExists(Output + u"cut.png"));
    // The format and quality are kept on close.
    EXPECT_EQ(Batch(FormatCell).Value(), 1);
    EXPECT_EQ(Batch(QualityCell).Text(), u"9");
}

TEST_F(BatchDialog, StopEndsTheRunAfterTheCurrentFileWithoutASummary)
{
    for (const char16_t* N : {u"p1.png", u"p2.png", u"p3.png", u"p4.png"}) PictureFile(N, 8, 8, 0xFF102030, ifPng, 0);
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    // While the first file is written, Stop is clicked by the system's input.
    const auto Write = Dlg.IO.Write;
    Integer Writes = 0;
    bool ButtonsWhileRunning = false;
    Dlg.IO.Write = [&](TCustomBitmap32& B, const String& F, TOutputFormat Fmt, bool Alpha, Integer Q) {
        Write(B, F, Fmt, Alpha, Q);
        if (++Writes != 1) return;
        ButtonsWhileRunning = Dlg.btnStopProcess->Enabled() && !Dlg.btnStartProcess->Enabled() &&
                              !Dlg.btnCancel->Enabled() && Dlg.Running();
        Click(ScreenCentre(Dlg.btnStopProcess));
    };
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Dlg.Running() && Writes > 0; }))
            << "timed out waiting for the run to end after writing";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    EXPECT_TRUE(ButtonsWhileRunning);
    EXPECT_TRUE(Dlg.LastResult().Stopped);
    EXPECT_EQ(Writes, 1);
    EXPECT_TRUE(Infos.empty());
    EXPECT_TRUE(FileExists(Output + u"p1.png"));
    EXPECT_FALSE(FileExists(Output + u"p2.png"));
    EXPECT_EQ(Dlg.lblProcessingInfo->Caption(), ProgressText(1, 4));
}

// A file the run cannot write ends it (the disk or folder that refused it
// would refuse the next): the summary says, in the user's language, that the
// run stopped there and how many images it did not reach, and names the file
// it could not write, not its source, with the reason the system gave. Here
// a folder in the output folder bears the third output's name.
TEST_F(BatchDialog, AFileThatCannotBeWrittenStopsTheRunAndTheSummarySaysHowManyWereLeft)
{
    auto Restore = ScopeExit([] { LangColumn = 2; });
    // One file of each kind, so that the order of the run is the kinds' order.
    const char16_t* const Names[] = {u"a.jpg", u"b.jpeg", u"c.jpe", u"d.bmp", u"e.png"};
    for (const char16_t* N : Names) {
        const String Ext = ExtractFileExt(N);
        const TImageFormat Format = Ext == u".bmp" ? ifBmp : Ext == u".png" ? ifPng : ifJpg;
        PictureFile(N, 8, 8, 0xFF102030, Format, Format == ifBmp ? 24 : Format == ifPng ? 0 : 9);
    }
    const struct {
        Integer Column;
        const char16_t* Summary;
    } Languages[] = {
        {2, u"Batch processing is finished.\nImages: 5\nWritten: 2\nFailed: 1\nNot processed: 2\n\nThe run stopped at a "
            u"file that could not be written; the images after it were not processed.\n\nFiles not written (1):\n"
            u"\"c.png\": A folder holds the file's name."},
        {0, u"批量处理完成。\n图片总数：5\n成功：2\n失败：1\n未处理：2\n\n处理在一个无法写出的文件处停止，其后的图片均未处理。\n\n"
            u"未能写出的文件（1）：\n“c.png”：该名称已被一个文件夹占用。"},
    };
    for (const auto& L : Languages) {
        SCOPED_TRACE(L.Column == 0 ? "Chinese" : "English");
        LangColumn = L.Column;
        Output = Dir / (u"out" + IntToStr(L.Column) + u"\\");
        Batch(OutputCell).SetText(EscapeCellText(Output));
        ForceDirectories(Output + u"c.png\\");
        Infos.clear();
        TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
        Place(Dlg);
        WhenModal(&Dlg, [&] {
            Click(ScreenCentre(Dlg.btnStartProcess));
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Infos.empty(); }))
                << "timed out waiting for the run's summary";
            ClickToClose(&Dlg, Dlg.btnCancel);
        });
        EXPECT_EQ(Dlg.ShowModal(), mrCancel);
        ASSERT_EQ(Infos.size(), 1u);
        EXPECT_EQ(UTF8Encode(Infos[0]), UTF8Encode(L.Summary));
        for (const char16_t* N : {u"a.png", u"b.png"}) EXPECT_TRUE(FileExists(Output + N)) << UTF8Encode(N);
        for (const char16_t* N : {u"d.png", u"e.png"}) EXPECT_FALSE(FileExists(Output + N)) << UTF8Encode(N);
        EXPECT_TRUE(DirectoryExists(Output + u"c.png"));
    }
}

TEST_F(BatchDialog, TheSameFolderIsAskedAboutAndNoTurnsTheRunDown)
{
    PictureFile(u"a.jpg", 8, 8, 0xFF102030, ifJpg, 9);
    PictureFile(u"a.png", 8, 8, 0xFF102030, ifPng, 0);
    // The output folder written another way is still the source folder.
    Batch(OutputCell).SetText(EscapeCellText(UpperCase(Source) + u".\\"));
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Questions == 1; })) << "timed out waiting for the first question";
        Answer = true;
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Infos.empty(); }))
            << "timed out waiting for the run's summary";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    EXPECT_EQ(Questions, 2);
    EXPECT_EQ(Dlg.LastResult().Written, 2);
    // a.jpg's result did not replace the unread a.png.
    EXPECT_TRUE(FileExists(Source + u"a (2).png"));
    const auto Png = Read(Source + u"a.png");
    ASSERT_TRUE(Png && !Png->Empty());
    EXPECT_EQ(Png->Width(), 40);
    EXPECT_EQ(Png->Pixel(3, 3) & 0xFFFFFF, 0xEFDFCFu);
}

// A run whose output folder is the source folder by another name writes
// over no source before it reads it, in every format: the output that
// would take an unread source's name takes the next free one ("a (2).png").
TEST_F(BatchDialog, ARunIntoTheSourceFolderByAnotherNameOverwritesNoUnreadSource)
{
    ThreeSources();
    const std::vector<TOtherName> Others = OtherNamesOf(Source);
    for (const TOutputFormat Format : {TOutputFormat::Jpg, TOutputFormat::Png, TOutputFormat::Bmp})
        for (const TOtherName& Other : Others) {
            SCOPED_TRACE(std::string(Other.What) + " " + UTF8Encode(Other.Name + OutputExtension(Format)));
            ASSERT_TRUE(DirectoryExists(Other.Name));
            EXPECT_TRUE(SameFolder(Source, Other.Name));
            std::vector<String> Names{u"a.jpg", u"a.bmp", u"a.png"};
            TBatchOptions Options;
            Options.Format = Format;
            const TBatchResult R = TBatchRun(*Doc, PlatformBatchIO(), Options).Run(Source, Other.Name, Names, nullptr, nullptr);
            EXPECT_EQ(R.Written, 3);
            ExpectEverySourceInOneOutput(Format);
            WriteThreeSources();  // as they were, for the next name
        }
    if (!RootDriveFileName(Source).empty() && !DriveFolder().empty())
        EXPECT_EQ(Others.size(), 5u) << "the mapped drive does not reach the source folder";
}

// The same-folder check is the system's identity of the folder on every
// road: each other name of the source folder (its short 8.3 name, other
// letters, the "\\?\\" form, the drive Z: and a mapped drive), with or
// without its closing separator and with trailing dots, is the source
// folder; a folder not there yet below any of them is not, and is itself by
// any of its names.
TEST_F(BatchDialog, EveryNameOfTheSourceFolderIsTheSourceFolderAndNoFolderNotThereYetIs)
{
    ThreeSources();
    std::vector<TOtherName> Names = OtherNamesOf(Source);
    Names.push_back({"its own name", Source});
    Names.push_back({"trailing dots", ExcludeTrailingPathDelimiter(Source) + u"..\\"});
    for (const TOtherName& Other : Names) {
        SCOPED_TRACE(std::string(Other.What) + " " + UTF8Encode(Other.Name));
        for (const String& Name : {Other.Name, ExcludeTrailingPathDelimiter(Other.Name)}) {
            EXPECT_TRUE(SameFolder(Source, Name)) << UTF8Encode(Name);
            EXPECT_TRUE(SameFolder(Name, ExcludeTrailingPathDelimiter(Source))) << UTF8Encode(Name);
        }
        const String NotYet = IncludeTrailingPathDelimiter(Other.Name) + u"not yet\\";
        EXPECT_FALSE(DirectoryExists(NotYet));
        EXPECT_FALSE(SameFolder(Source, NotYet));
        EXPECT_FALSE(SameFolder(NotYet, Source));
        EXPECT_TRUE(SameFolder(NotYet, AnsiUpperCase(ExcludeTrailingPathDelimiter(NotYet))));
    }
    // Another folder beside it whose name begins alike is another folder.
    const String Beside = ExcludeTrailingPathDelimiter(Source) + u" 2\\";
    ForceDirectories(Beside);
    EXPECT_FALSE(SameFolder(Source, Beside));
    if (!RootDriveFileName(Source).empty() && !DriveFolder().empty())
        EXPECT_EQ(Names.size(), 7u) << "the mapped drive does not reach the source folder";
}

// The output folder chosen by the folder button under another name of the
// source folder: the dialog asks, as for the same name, and the run keeps
// every source's picture.
TEST_F(BatchDialog, AnOutputFolderChosenByAnotherNameOfTheSourceIsAskedAboutAndKeepsEverySource)
{
    ThreeSources();
    const std::vector<TOtherName> Others = OtherNamesOf(Source);
    // The name least like the source's: the mapped drive, else Z:, else the short name.
    const TOtherName& Other = Others.size() > 3 ? Others.back() : Others.front();
    SCOPED_TRACE(std::string(Other.What) + " " + UTF8Encode(Other.Name));
    Batch(FormatCell).SetValue(1);
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    Dlg.ChooseFolder = [&](const String&) { return ExcludeTrailingPathDelimiter(Other.Name); };
    Answer = true;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.sbSelectOutputPath));
        EXPECT_TRUE(guitest::PumpUntil([&] { return Dlg.editOutputPath->Text() == IncludeTrailingPathDelimiter(Other.Name); }))
            << "timed out waiting for the chosen folder in its field";
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Infos.empty(); }))
            << "timed out waiting for the run's summary";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(Dlg.LastResult().Written, 3);
    ExpectEverySourceInOneOutput(TOutputFormat::Png);
    EXPECT_TRUE(FileExists(Source + u"a (2).png"));
}

TEST_F(BatchDialog, TheSizeBoxCannotBeUntickedAndTheOthersKeepTheirBits)
{
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    bool SizeStays = false, EffectsCleared = false, JpgShowsQuality = false;
    Integer BitsAfterEffects = -1;
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.chkApplyImageSize));
        SizeStays = Dlg.chkApplyImageSize->Checked();
        Click(ScreenCentre(Dlg.chkApplyEffects));
        EffectsCleared = !Dlg.chkApplyEffects->Checked();
        BitsAfterEffects = Batch(ApplyCell).Value();
        Click(ScreenCentre(Dlg.rbFormatJPG));
        JpgShowsQuality = Dlg.cbQuality->Visible() && Dlg.lblOutputQuality->Visible();
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    EXPECT_TRUE(SizeStays);
    EXPECT_TRUE(EffectsCleared);
    EXPECT_EQ(BitsAfterEffects, 31 & ~8);
    EXPECT_TRUE(JpgShowsQuality);
    // No file: nothing to start.
    EXPECT_FALSE(Dlg.btnStartProcess->Enabled());
    EXPECT_EQ(Batch(FormatCell).Value(), 0);
}

TEST_F(BatchDialog, FramesWiderThanTheImageAreRefusedBeforeAnythingIsWritten)
{
    PictureFile(u"a.png", 8, 8, 0xFF102030, ifPng, 0);
    // Bands of 25 on every side of a 40 x 30 image leave nothing to frame.
    TRow* Row = ActionDT.AddItem(u",,,,,,,,,,,,,,2");
    for (const auto& [Cell, Value] : std::initializer_list<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {3, 25}})
        Row->GetItem(Cell)->SetValue(Value);
    Row->GetItem(0)->SetValue(Doc->UndoIndex());
    TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
    Place(Dlg);
    ASSERT_TRUE(Dlg.chkApplyFrames->Checked());
    WhenModal(&Dlg, [&] {
        Click(ScreenCentre(Dlg.btnStartProcess));
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Infos.empty(); })) << "timed out waiting for the run's summary";
        ClickToClose(&Dlg, Dlg.btnCancel);
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
    ASSERT_EQ(Infos.size(), 1u);
    EXPECT_EQ(Infos[0], GetLangText(3, 85));
    EXPECT_FALSE(DirectoryExists(Output));
    EXPECT_EQ(Dlg.LastResult().Total, 0);
}

// A keyboard user reaches both folders' "..." and "Refresh" by Tab (each
// showing its focus mark), and Space or Enter on "Refresh" lists the files
// the source folder has now.
TEST_F(BatchDialog, TabReachesTheFolderButtonsAndRefreshWorksFromTheKeyboard)
{
    for (WORD Key : {WORD(VK_SPACE), WORD(VK_RETURN)}) {
        SCOPED_TRACE(Key == VK_SPACE ? "Space" : "Enter");
        DeleteFile(Source + u"a.png");
        DeleteFile(Source + u"b.png");
        TfrmBatchProcess Dlg(nullptr, nullptr, *Doc, nullptr);
        Place(Dlg);
        ASSERT_EQ(Dlg.FileCount(), 0);
        std::vector<TControl*> Reached;
        Integer Listed = -1;
        bool MarkShown = false;
        WhenModal(&Dlg, [&] {
            // Files come after the dialog listed the folder.
            PictureFile(u"a.png", 8, 8, 0xFF204060, ifPng, 0);
            PictureFile(u"b.png", 8, 8, 0xFF204060, ifPng, 0);
            auto Keyboard = [] {
                TControl* C = FindControl(GetFocus());
                if (auto* Stop = dynamic_cast<TsfKeyStop*>(C)) return dynamic_cast<TControl*>(Stop->Owner());
                return C;
            };
            const TPoint P = Dlg.sbRefresh->ClientToScreen(TPoint{0, 0});
            const TRect R{P.X, P.Y, P.X + Dlg.sbRefresh->Width(), P.Y + Dlg.sbRefresh->Height()};
            const auto Unfocused = guitest::CaptureScreen(R);
            for (int i = 0; i < 60; ++i) {
                TControl* Was = Keyboard();
                QueueKey(VK_TAB);
                if (!guitest::PumpUntil([&] { return Keyboard() != Was; })) {
                    ADD_FAILURE() << "Tab " << i + 1 << " left the keyboard where it was";
                    break;
                }
                if (std::find(Reached.begin(), Reached.end(), Keyboard()) != Reached.end()) break;
                Reached.push_back(Keyboard());
                if (Keyboard() == Dlg.sbRefresh) break;
            }
            if (Keyboard() == Dlg.sbRefresh) {
                const auto Focused = guitest::CaptureScreen(R);
                for (int y = 0; y < R.Height() && !MarkShown; ++y)
                    for (int x = 0; x < R.Width() && !MarkShown; ++x)
                        MarkShown = Focused->Pixel(x, y) != Unfocused->Pixel(x, y);
                QueueKey(Key);
                guitest::PumpUntil([&] { return Dlg.FileCount() == 2; });
                Listed = Dlg.FileCount();
            }
            Dlg.SetModalResult(mrCancel);
        });
        Dlg.ShowModal();
        auto Has = [&](TControl* C) { return std::find(Reached.begin(), Reached.end(), C) != Reached.end(); };
        EXPECT_TRUE(Has(Dlg.btnSelectSourcePath)) << "the source folder's \"...\"";
        EXPECT_TRUE(Has(Dlg.sbRefresh)) << "\"Refresh\"";
        EXPECT_TRUE(MarkShown) << "the focused \"Refresh\" looks as an unfocused one";
        EXPECT_EQ(Listed, 2);
    }
}
