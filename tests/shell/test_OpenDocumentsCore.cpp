// The open-documents rules without a window: rows and untitled names, the
// stash's view cells, dropped files, and the rules of saving.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/TempFolder.h"
#include "framework/runtime/Classes.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"

namespace {

String Name(const TDataTable& T, Integer I) { return T.GetItem(I)->GetItem(OpenFileCol::FileName)->Text(); }
bool Current(const TDataTable& T, Integer I) { return T.GetItem(I)->GetItem(OpenFileCol::Current)->AsBool(); }

// The platform's answer for a few names of two pictures: a mapped drive, a
// short name and another letter case reach day.png; every other name is a
// file of its own. It counts its questions.
class TFakeIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override
    {
        ++Asked;
        static const std::pair<const char16_t*, const char16_t*> Files[] = {
            {u"C:\\pics\\day.png", u"day"},        {u"Z:\\home\\u\\c\\pics\\day.png", u"day"},
            {u"C:\\PICS\\DAY~1.PNG", u"day"},      {u"C:\\pics\\night.png", u"night"},
            {u"Z:\\home\\u\\c\\pics\\night.png", u"night"},
        };
        for (const auto& [Name, Key] : Files)
            if (AnsiSameText(Name, FileName)) return Key;
        return FileName;
    }
    mutable Integer Asked = 0;
};

}  // namespace

// One file reached by another name finds its row, during a session and
// when the last session's rows are read: the platform is asked only when the
// name itself is not a row's.
TEST(OpenDocumentsCore, AFileReachedByAnotherNameFindsItsRow)
{
    TFakeIdentity Identity;
    TDataTable T;
    RegisterOpenFileRow(T, u"C:\\pics\\night.png", false, 1, 1, Identity);
    RegisterOpenFileRow(T, u"C:\\pics\\day.png", false, 1, 1, Identity);
    struct Case {
        const char16_t* Name;
        Integer Row;
    };
    const Case Cases[] = {
        {u"C:\\pics\\day.png", 0},
        {u"c:\\PICS\\Day.PNG", 0},
        {u"Z:\\home\\u\\c\\pics\\day.png", 0},
        {u"C:\\PICS\\DAY~1.PNG", 0},
        {u"Z:\\home\\u\\c\\pics\\night.png", 1},
        {u"C:\\pics\\noon.png", -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Name));
        Identity.Asked = 0;
        EXPECT_EQ(FindOpenFileRow(T, C.Name, Identity), C.Row);
        EXPECT_EQ(Identity.Asked > 0, !AnsiSameText(C.Name, Name(T, std::max(C.Row, 0))));
        // As text, names are only text.
        EXPECT_EQ(FindOpenFileRow(T, C.Name, TextFileIdentity()),
                  AnsiSameText(C.Name, Name(T, std::max(C.Row, 0))) ? C.Row : -1);
    }
    const TRegisteredRow Again = RegisterOpenFileRow(T, u"Z:\\home\\u\\c\\pics\\day.png", false, 1, 1, Identity);
    EXPECT_FALSE(Again.Added);
    EXPECT_EQ(T.ItemCount(), 2);

    // An older session kept a row per name: the first of each file stays,
    // current when the one that goes was.
    TDataTable Old;
    Old.AddItem(u"0,C:\\pics\\day.png");
    Old.AddItem(u"0,C:\\pics\\night.png");
    Old.AddItem(u"0,Z:\\home\\u\\c\\pics\\day.png,,,,,,,,,,,,,,,,-1");
    Old.AddItem(u"0,C:\\PICS\\DAY~1.PNG");
    Old.AddItem(u"0,Z:\\home\\u\\c\\pics\\night.png");
    PrepareOpenFileRows(
        Old, [](const String&) { return true; }, Identity);
    ASSERT_EQ(Old.ItemCount(), 2);
    EXPECT_EQ(Name(Old, 0), u"C:\\pics\\day.png");
    EXPECT_EQ(Name(Old, 1), u"C:\\pics\\night.png");
    EXPECT_TRUE(Current(Old, 0));
    EXPECT_FALSE(Current(Old, 1));
}

// Unless told otherwise, the rows are found by the system's identity of
// files: a picture reached through ".." (or a link, another letter case)
// finds its row, registers no second one, and an older session's second row
// for it goes; and so does a save notice for a file in the gallery's folder.
TEST(OpenDocumentsCore, RowsAndTheGalleryAreFoundByTheSystemsIdentityUnlessToldOtherwise)
{
    TTempFolder Dir(u"lm_rows_");
    ForceDirectories(Dir / u"sub");
    const String Day = Dir / u"day.png";
    {
        TFileStream S(Day, fmCreate);
        S.WriteBuffer("x", 1);
    }
    const String Other = Dir / u"sub\\..\\day.png";
    TDataTable T;
    RegisterOpenFileRow(T, Dir / u"night.png", false, 1, 1);
    RegisterOpenFileRow(T, Day, false, 1, 1);
    EXPECT_EQ(FindOpenFileRow(T, Other), 0);
    EXPECT_EQ(FindOpenFileRow(T, Other, TextFileIdentity()), -1);
    EXPECT_FALSE(RegisterOpenFileRow(T, Other, false, 1, 1).Added);
    EXPECT_EQ(T.ItemCount(), 2);

    TDataTable Old;
    Old.AddItem(u"0,x");
    Old.GetItem(0)->GetItem(OpenFileCol::FileName)->SetText(Day);
    Old.AddItem(u"0,x");
    Old.GetItem(1)->GetItem(OpenFileCol::FileName)->SetText(Other);
    PrepareOpenFileRows(Old, [](const String& F) { return FileExists(F); });
    ASSERT_EQ(Old.ItemCount(), 1);
    EXPECT_EQ(Name(Old, 0), Day);

    EXPECT_EQ(DecideSaveNotice(0, true, Dir / u"sub\\", Other), TSaveNotice::None);
    EXPECT_EQ(DecideSaveNotice(0, true, Dir / u"sub\\..\\", Day), TSaveNotice::Gallery);
}

TEST(OpenDocumentsCore, UntitledNamesTakeTheLowestFreeNumber)
{
    TDataTable T;
    const String A = UntitledName(T, u"Untitled", 2);
    EXPECT_EQ(A, u"Untitled 1");
    RegisterOpenFileRow(T, A, true, 640, 480);
    EXPECT_EQ(UntitledName(T, u"Untitled", 2), u"Untitled 2");
    RegisterOpenFileRow(T, u"Untitled 2", true, 640, 480);
    // Closing the first frees its name again.
    T.RemoveItemByIndex(FindOpenFileRow(T, u"Untitled 1"));
    EXPECT_EQ(UntitledName(T, u"Untitled", 2), u"Untitled 1");
    // The Chinese interface runs the number on; names compare without case.
    EXPECT_EQ(UntitledName(T, u"未命名", 0), u"未命名1");
    EXPECT_EQ(UntitledName(T, u"UNTITLED", 2), u"UNTITLED 1");
}

TEST(OpenDocumentsCore, RegisteringAddsAtTheTopOrFindsTheRowAndMakesItCurrent)
{
    TDataTable T;
    const TRegisteredRow New = RegisterOpenFileRow(T, u"Untitled 1", true, 800, 600);
    EXPECT_TRUE(New.Added);
    const TRow& R = *T.GetItem(0);
    ASSERT_EQ(R.ItemCount(), OpenFileCells);
    EXPECT_TRUE(R.GetItem(OpenFileCol::New)->AsBool());
    EXPECT_EQ(R.GetItem(OpenFileCol::Width)->Value(), 800);
    EXPECT_EQ(R.GetItem(OpenFileCol::Height)->Value(), 600);
    EXPECT_EQ(R.GetItem(OpenFileCol::Tool)->Value(), OpenFileNewRowTool);
    EXPECT_NE(const_cast<TRow&>(R).Data4().As<TDataTable>(), nullptr);
    EXPECT_NE(const_cast<TRow&>(R).Data5().As<TDataTable>(), nullptr);

    const TRegisteredRow File = RegisterOpenFileRow(T, u"C:\\Pics\\a.jpg", false, 800, 600);
    EXPECT_EQ(File.Index, 0);
    EXPECT_EQ(Name(T, 1), u"Untitled 1");
    EXPECT_FALSE(T.GetItem(0)->GetItem(OpenFileCol::New)->AsBool());
    EXPECT_TRUE(Current(T, 0));
    EXPECT_FALSE(Current(T, 1));

    const TRegisteredRow Again = RegisterOpenFileRow(T, u"c:\\pics\\A.JPG", false, 1, 1);
    EXPECT_FALSE(Again.Added);
    EXPECT_EQ(Again.Index, 0);
    EXPECT_EQ(T.ItemCount(), 2);
    RegisterOpenFileRow(T, u"Untitled 1", true, 1, 1);
    EXPECT_FALSE(Current(T, 0));
    EXPECT_TRUE(Current(T, 1));
    EXPECT_EQ(T.RowIndex(), 1);
}

TEST(OpenDocumentsCore, StashWritesTheScaleWithAPointAndReadsItBack)
{
    TDataTable T;
    RegisterOpenFileRow(T, u"a.png", false, 0, 0);
    TRow& R = *T.GetItem(0);
    StashViewCells(R, {1.5f, 320, -7, true, 3});
    EXPECT_EQ(R.GetItem(OpenFileCol::Scale)->Text(), u"1.5");
    EXPECT_EQ(R.GetItem(OpenFileCol::CenterX)->Value(), 320);
    EXPECT_EQ(R.GetItem(OpenFileCol::CenterY)->Value(), -7);
    EXPECT_TRUE(R.GetItem(OpenFileCol::AntiAlias)->AsBool());
    EXPECT_EQ(R.GetItem(OpenFileCol::UndoIndex)->Value(), 3);
    Single S = 0;
    ASSERT_TRUE(StoredScale(R, S));
    EXPECT_FLOAT_EQ(S, 1.5f);
    // Rows written by older runs with a comma still read; junk does not.
    const struct {
        const char16_t* Text;
        bool Ok;
    } Rows[] = {{u"0,25", true}, {u"", false}, {u"abc", false}, {u"0", false}, {u"-2", false}};
    for (const auto& C : Rows) {
        R.GetItem(OpenFileCol::Scale)->SetText(C.Text);
        EXPECT_EQ(StoredScale(R, S), C.Ok) << UTF8Encode(C.Text);
    }
}

TEST(OpenDocumentsCore, DroppedFilesPassByTheirExtension)
{
    EXPECT_EQ(AcceptedDroppedFiles({u"C:\\a.JPG", u"b.jp", u"c.Jpeg", u"d.txt", u"e.gif", u"f.jpe", u"g.bmp", u"h.PNG"}),
              (std::vector<String>{u"C:\\a.JPG", u"c.Jpeg", u"e.gif", u"f.jpe", u"g.bmp", u"h.PNG"}));
    EXPECT_TRUE(AcceptedDroppedFiles({u"x.jp"}).empty());
    EXPECT_TRUE(AcceptedDroppedFiles({u"jpg"}).empty());
}

TEST(OpenDocumentsCore, CloseMakesTheRightNeighbourOrTheLastRowLive)
{
    EXPECT_EQ(NextLiveRowAfterClose(1, 3), 1);
    EXPECT_EQ(NextLiveRowAfterClose(3, 3), 2);
    EXPECT_EQ(NextLiveRowAfterClose(0, 1), 0);
}

TEST(OpenDocumentsCore, SaveRules)
{
    // The chosen type's extension, unless the name names a format written
    // here: then the name stays and its format is the one meant.
    struct Case {
        const char16_t* Name;
        Integer FilterIndex;
        const char16_t* Saved;
    };
    const Case Cases[] = {
        {u"C:\\p\\a", 1, u"C:\\p\\a.jpg"},
        {u"C:\\p\\a.png", 4, u"C:\\p\\a.png"},
        {u"C:\\p\\x.png", 1, u"C:\\p\\x.png"},
        {u"x.PNG", 1, u"x.PNG"},
        {u"x.jpeg", 2, u"x.jpeg"},
        {u"x.jpe", 4, u"x.jpe"},
        {u"x.BMP", 2, u"x.BMP"},
        {u"a.gif", 3, u"a.gif"},
        {u"a.gif", 5, u"a.gif"},
        {u"a.tif", 2, u"a.png"},
        {u"holiday.2024", 1, u"holiday.jpg"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SaveAsFileName(C.Name, C.FilterIndex), C.Saved) << UTF8Encode(C.Name) << " " << C.FilterIndex;
    EXPECT_EQ(SaveAsOpenRefusal(u"a.png", u"The file", u"is open."), u"The file \"a.png\" is open.");

    EXPECT_EQ(DecideJpgOptions(true, false), TJpgOptionsStep::Quality90);
    EXPECT_EQ(DecideJpgOptions(true, true), TJpgOptionsStep::Quality90);
    EXPECT_EQ(DecideJpgOptions(false, true), TJpgOptionsStep::Stored);
    EXPECT_EQ(DecideJpgOptions(false, false), TJpgOptionsStep::Ask);

    EXPECT_FALSE(BmpOptionsAsked(false, 24));  // a BMP read at 24 bits is written at 24 again
    EXPECT_TRUE(BmpOptionsAsked(false, 0));    // a new image
    EXPECT_TRUE(BmpOptionsAsked(false, -1));
    EXPECT_TRUE(BmpOptionsAsked(true, 24));    // save under a new name
}

TEST(OpenDocumentsCore, SaveNoticeGoesToTheGalleryOrTheCaller)
{
    const struct {
        Integer App;
        bool Gallery;
        const char16_t* Folder;
        TSaveNotice Notice;
    } Rows[] = {
        {0, true, u"C:\\Gallery\\", TSaveNotice::Gallery}, {0, false, u"C:\\Gallery\\", TSaveNotice::None},
        {0, true, u"D:\\Other\\", TSaveNotice::None},      {0, true, u"", TSaveNotice::None},
        {-1, true, u"C:\\Gallery\\", TSaveNotice::Gallery}, {1, true, u"D:\\Other\\", TSaveNotice::Caller},
        {2, false, u"", TSaveNotice::Caller},               {3, true, u"C:\\Gallery\\", TSaveNotice::None},
        // In the folder by another spelling, or in a folder below it; not in
        // a folder whose name only begins alike.
        {0, true, u"c:\\gallery", TSaveNotice::Gallery},         {0, true, u"C:\\", TSaveNotice::Gallery},
        {0, true, u"C:\\Gal", TSaveNotice::None},
    };
    for (const auto& C : Rows)
        EXPECT_EQ(DecideSaveNotice(C.App, C.Gallery, C.Folder, u"C:\\Gallery\\a.png"), C.Notice) << C.App;
    EXPECT_EQ(DecideSaveNotice(0, true, u"C:\\Gallery\\", u"C:\\Gallery\\Files\\1.png"), TSaveNotice::Gallery);
    EXPECT_EQ(DecideSaveNotice(0, true, u"C:\\Gallery\\", u"C:\\Gallery2\\1.png"), TSaveNotice::None);
    EXPECT_EQ(CallerShareRowName(1), u"Gallery");
    EXPECT_EQ(CallerShareRowName(2), u"Trivane");
    EXPECT_EQ(CallerShareRowName(3), u"");
    EXPECT_EQ(StoredWindowHandle(u"132456"), 132456u);
    EXPECT_EQ(StoredWindowHandle(u""), 0u);
    EXPECT_EQ(StoredWindowHandle(u"12ab"), 0u);
}

TEST(OpenDocumentsCore, SizeLabels)
{
    EXPECT_EQ(ImageSizeText(6000, 5000), u"6000 × 5000");
    const std::pair<Integer, const char16_t*> Bits[] = {{24, u"24b"}, {1, u"1b"}, {8, u"8b"}, {-1, u"32b"}, {0, u""}};
    for (const auto& [Depth, Text] : Bits) EXPECT_EQ(ImageBitsText(Depth), Text) << Depth;
}
