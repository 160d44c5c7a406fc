// The gallery folder's files: the default catalogue of a new folder, images
// added from files and from a capture, the item id counter shared with the
// other program that uses the folder and its end at the highest id, names
// with the table's separators, the tables saved as one set, what an add left
// unnamed removed and nothing else, a catalogue damaged or lost over the
// folder's tables and pictures, and the backup and its restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "HeldFile.h"
#include "SaveFaults.h"
#include "TempFolder.h"

#include "Component/Raster32/Ras32.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "foundation/HyFileUtils_Pack.h"
#include "foundation/HyFileUtils.h"
#include "foundation/LangTexts.h"

using namespace Gallery;

namespace {

// Pictures are small text files "W H"; a written picture is "kind W H".
class TFakePlatform : public TGalleryPlatform {
public:
    std::unique_ptr<TCustomBitmap32> DecodeImage(const String& FileName) override
    {
        TStringList L;
        if (!FileExists(FileName)) return nullptr;
        L.LoadFromFile(FileName);
        Integer W = 0, H = 0;
        if (L.Count() == 0 || !ParseSize(L[0], W, H) || W < 0 || H < 0) return nullptr;
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(W, H);
        return B;
    }
    void WriteImage(TCustomBitmap32* Bitmap, const String& FileName, TImageFormat Type) override
    {
        String Ext;
        GetImageTypeExt(Type, Ext);
        if (OnWrite) OnWrite(FileName);
        TStringList L;
        L.Add(Ext + u" " + IntToStr(Bitmap->Width()) + u" " + IntToStr(Bitmap->Height()));
        L.SaveToFile(FileName);
    }
    std::shared_ptr<void> LockIdCounter(const String& Folder) override
    {
        ++Locks;
        // On release the counter on disk must already hold the new id: the
        // read, the increment and the write all happen inside the lock.
        return std::shared_ptr<void>(nullptr, [this, Folder](void*) {
            TDataTable T(String(), ColumnSet({2}));
            T.Load(Folder + u"Catalog.dat");
            CounterAtRelease.push_back(T.GetProp(3)->Text());
        });
    }
    String LangText(Integer Group, Integer Index) override
    {
        return u"T" + IntToStr(Group) + u"_" + IntToStr(Index);
    }

    Integer Locks = 0;
    std::vector<String> CounterAtRelease;
    std::function<void(const String& FileName)> OnWrite;

private:
    static bool ParseSize(const String& S, Integer& W, Integer& H)
    {
        const size_t Blank = S.find(u' ');
        if (Blank == String::npos) return false;
        return TryStrToInt(S.substr(0, Blank), W) && TryStrToInt(S.substr(Blank + 1), H);
    }
};

void WritePicture(const String& FileName, Integer W, Integer H)
{
    TStringList L;
    L.Add(IntToStr(W) + u" " + IntToStr(H));
    L.SaveToFile(FileName);
}

Integer CountEntries(const String& Folder)
{
    Integer N = 0;
    TSearchRec F;
    if (FindFirst(Folder + u"*", faAnyFile, F) == 0) {
        do
            if (F.Name != u"." && F.Name != u"..") ++N;
        while (FindNext(F) == 0);
        FindClose(F);
    }
    return N;
}

String ReadFirstLine(const String& FileName)
{
    TStringList L;
    L.LoadFromFile(FileName);
    return L.Count() ? L[0] : String();
}

TEST(GalleryStore, ANewFolderGetsTheFiveDefaultCategoriesAndAnEmptyFilesFolder)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"Gallery\\";
    TGalleryStore S(Folder, P);
    EXPECT_TRUE(S.Open());
    EXPECT_TRUE(DirectoryExists(Folder + u"Files"));
    EXPECT_EQ(CountEntries(Folder + u"Files\\"), 0);

    TDataTable C(String(), ColumnSet({2}));
    C.Load(Folder + u"Catalog.dat");
    ASSERT_EQ(C.ItemCount(), 5);
    struct {
        const char16_t *Position, *Parent, *Name;
    } Expected[] = {{u"0", u"-1", u"T6_30"}, {u"0", u"0", u"T6_31"}, {u"1", u"0", u"T6_32"},
                    {u"2", u"0", u"T6_33"}, {u"1", u"-1", u"T6_37"}};
    for (Integer I = 0; I < 5; ++I) {
        TRow* R = C.GetItem(I);
        ASSERT_EQ(R->ItemCount(), 10) << I;
        EXPECT_EQ(R->GetItem(0)->Text(), Expected[I].Position) << I;
        EXPECT_EQ(R->GetItem(1)->Text(), Expected[I].Parent) << I;
        EXPECT_EQ(R->GetItem(2)->Text(), Expected[I].Name) << I;
        for (Integer Cell : {3, 4, 5}) EXPECT_EQ(R->GetItem(Cell)->Text(), u"0") << I << "," << Cell;
    }
    EXPECT_EQ(C.GetProp(0)->Text(), u"1");
    EXPECT_EQ(C.GetProp(3)->Text(), u"0");
    EXPECT_EQ(S.ShownCategory(), 1);

    // A second opening finds the folder as it was left: not new, same rows.
    TGalleryStore Again(Folder, P);
    EXPECT_FALSE(Again.Open());
    EXPECT_EQ(Again.CategoryCount(), 5);
}

// A damaged catalogue of which no copy can be kept aside (every name it
// would be kept under taken) is left as it is: the gallery works on its
// default catalogue and writes its other tables, never that file, until a
// name is free again and the copy is kept.
TEST(GalleryStore, ADamagedCatalogueThatCannotBeKeptAsideIsNotWrittenOver)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"Gallery\\";
    ForceDirectories(Folder + u"Files");
    const String Catalog = Folder + u"Catalog.dat";
    {
        TFileStream F(Catalog, fmCreate);
        F.WriteBuffer("\x0a\x14\x1e damaged \x12\x77\x29", 15);
    }
    TMemoryStream Before;
    Before.LoadFromFile(Catalog);
    const auto SameAsBefore = [&] {
        TMemoryStream Now;
        Now.LoadFromFile(Catalog);
        return Now.Size() == Before.Size() && std::memcmp(Now.Memory(), Before.Memory(), size_t(Now.Size())) == 0;
    };
    for (Integer K = 1; K <= 1000; ++K) ASSERT_TRUE(CreateDir(Catalog + u".bad" + (K == 1 ? String() : IntToStr(K))));
    TGalleryStore S(Folder, P);
    S.Open();
    EXPECT_EQ(S.CategoryCount(), 5);
    EXPECT_TRUE(SameAsBefore());
    const Integer Added = S.AddCategory(u"New", -1, 2);
    ASSERT_GE(Added, 0);
    S.ImageTable(Added);
    EXPECT_NO_THROW(S.Save());
    EXPECT_TRUE(SameAsBefore());
    EXPECT_TRUE(FileExists(S.ImageTableFileName(Added)));
    RemoveDir(Catalog + u".bad3");
    S.Save();
    EXPECT_FALSE(SameAsBefore());
    TMemoryStream Kept;
    Kept.LoadFromFile(Catalog + u".bad3");
    EXPECT_EQ(Kept.Size(), Before.Size());
    for (Integer K = 1; K <= 1000; ++K) RemoveDir(Catalog + u".bad" + (K == 1 ? String() : IntToStr(K)));
}

// A catalogue damaged (a 0-byte one too, which no save leaves) or lost while
// the folder keeps its tables and stored pictures: the opening says whether
// it was damaged and where it was kept (or why it could not be), and the new
// catalogue hands out no id of a picture of the folder (a table's row or a
// stored file no row names) and no index of a table: a new category that
// would take an old table's index passes over it, leaving it a deleted row,
// never opened. The new catalogue once started its ids at 1, copying the
// next picture over the user's first, and gave its next category the index
// of an old table, whose pictures it then showed. What is kept clear costs
// what the folder holds: a table numbered 100000 once gave the catalogue
// 100,001 rows (a 999999 one took a start 15 s and 1.7 GB).
TEST(GalleryStore, ACatalogueDamagedOrLostKeepsClearOfThePicturesAndTablesOfTheFolder)
{
    const struct {
        const char* Name;
        std::string Bytes;  // of the catalogue; none: it is gone
        bool Damaged, NoRoomAside;
    } Cases[] = {
        {"damaged", std::string("\x0a\x14\x1e damaged \x12\x77\x29", 15), true, false},
        {"damaged, no copy can be kept", std::string("\x0a\x14\x1e damaged \x12\x77\x29", 15), true, true},
        {"0 bytes", std::string(), true, false},
        {"0 bytes, no copy can be kept", std::string(), true, true},
        {"gone", std::string(), false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempFolder Dir;
        TFakePlatform P;
        const String Folder = Dir / u"Gallery\\";
        const String Catalog = Folder + u"Catalog.dat";
        {
            TGalleryStore S(Folder, P);
            S.Open();
            for (Integer K = 5; K <= 7; ++K) ASSERT_EQ(S.AddCategory(u"C" + IntToStr(K), -1, K), K);
            const String Picture = Dir / u"p.bmp";
            WritePicture(Picture, 4, 3);
            ASSERT_EQ(S.CreateImageData(Picture, 1), 1);
            ASSERT_EQ(S.CreateImageData(Picture, 7), 2);
            ASSERT_EQ(S.CreateImageData(Picture, 7), 3);
            S.Save();
        }
        // A stored picture no table names (another program adding it).
        WritePicture(Folder + u"Files\\12.png", 1, 1);
        // Categories 5 and 6 held nothing: their tables were never written.
        ASSERT_FALSE(FileExists(Folder + u"6.dat"));
        // A table of a far number (another program's, or a copy put there).
        ASSERT_TRUE(CopyFileNoOverwrite(Folder + u"7.dat", Folder + u"100000.dat"));
        if (C.Damaged) {
            TFileStream F(Catalog, fmCreate);
            if (!C.Bytes.empty()) F.WriteBuffer(C.Bytes.data(), static_cast<Integer>(C.Bytes.size()));
        } else {
            ASSERT_TRUE(DeleteFile(Catalog));
        }
        if (C.NoRoomAside)
            for (Integer K = 1; K <= 1000; ++K)
                ASSERT_TRUE(CreateDir(Catalog + u".bad" + (K == 1 ? String() : IntToStr(K))));
        TGalleryStore S(Folder, P);
        EXPECT_FALSE(S.Open());
        EXPECT_EQ(S.CatalogDamage().Damaged, C.Damaged);
        EXPECT_EQ(S.CatalogDamage().KeptAs, C.Damaged && !C.NoRoomAside ? Catalog + u".bad" : String());
        EXPECT_EQ(S.CatalogDamage().Why.empty(), !C.NoRoomAside);
        if (C.Damaged && !C.NoRoomAside) {
            TMemoryStream Kept;
            Kept.LoadFromFile(S.CatalogDamage().KeptAs);
            EXPECT_EQ(std::string(static_cast<const char*>(Kept.Memory()), size_t(Kept.Size())), C.Bytes);
        }
        ASSERT_EQ(S.CategoryCount(), 5);
        if (!C.NoRoomAside) EXPECT_LT(FileSizeOf(Catalog), 1000);
        EXPECT_EQ(S.ShownCategory(), 1);
        // 5 and 6 have no table; 7 has.
        EXPECT_EQ(S.AddCategory(u"Five", -1, 2), 5);
        EXPECT_EQ(S.AddCategory(u"Six", -1, 3), 6);
        EXPECT_EQ(S.AddCategory(u"New", -1, 4), 8);
        ASSERT_EQ(S.CategoryCount(), 9);
        for (Integer K = 0; K < 9; ++K) EXPECT_EQ(S.IsLiveCategory(K), K != 7) << K;
        EXPECT_FALSE(S.IsImageTableLoaded(7));
        // (The item id counter lives in the catalogue: while it can be
        // neither read nor kept aside, no picture can be added.)
        if (!C.NoRoomAside) {
            const String Picture = Dir / u"q.bmp";
            WritePicture(Picture, 2, 2);
            EXPECT_EQ(S.CreateImageData(Picture, 8), 13);
        }
        S.Save();
        EXPECT_EQ(ReadFirstLine(Folder + u"Files\\12.png"), u"1 1");
        auto Old = NewImageTable();
        Old->Load(Folder + u"7.dat");
        EXPECT_EQ(Old->ItemCount(), 2);
        if (!C.NoRoomAside) {
            // Opened again, the catalogue made is read, rows and all.
            TGalleryStore Again(Folder, P);
            Again.Open();
            EXPECT_FALSE(Again.CatalogDamage().Damaged);
            EXPECT_EQ(Again.CategoryCount(), 9);
            EXPECT_FALSE(Again.IsLiveCategory(7));
        }
        if (C.NoRoomAside)
            for (Integer K = 1; K <= 1000; ++K) RemoveDir(Catalog + u".bad" + (K == 1 ? String() : IntToStr(K)));
    }
}

// An import of the stock pictures cut short is finished by what remains: a
// category of the list is the child of the import's parent that bears its
// name; a live one gets only the files its table lacks (by name and stored
// type), a deleted one stays deleted, and one of the name elsewhere in the
// tree is no part of the import.
TEST(GalleryImport, WhatRemainsOfAnImportCutShort)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"Gallery\\";
    TGalleryStore S(Folder, P);
    S.Open();
    const String Source = Dir / u"Stock\\";
    ForceDirectories(Source);
    for (const char16_t* Name : {u"a.bmp", u"b.bmp", u"c.tif"}) WritePicture(Source + Name, 2, 2);
    // "Half": a.bmp in; "Gone": deleted by the user; "Elsewhere": a top-level category.
    const Integer Half = S.AddCategory(u"Half", 0, 0);
    const Integer Gone = S.AddCategory(u"Gone", 0, 1);
    S.AddCategory(u"Elsewhere", -1, 2);
    ASSERT_EQ(S.CreateImageData(Source + u"a.bmp", Half), 1);
    S.Catalog()->GetItem(Gone)->GetItem(ccDeleted)->SetAsBool(true);
    // "Whole": every file in, the tif stored as PNG.
    const Integer Whole = S.AddCategory(u"Whole", 0, 2);
    for (const char16_t* Name : {u"a.bmp", u"b.bmp", u"c.tif"}) S.CreateImageData(Source + Name, Whole);
    // "Other kind": a picture of the name "b" stored as another type.
    const Integer OtherKind = S.AddCategory(u"Other kind", 0, 3);
    WritePicture(Dir / u"b.gif", 2, 2);
    S.CreateImageData(Dir / u"b.gif", OtherKind);
    const std::vector<TClipartCategory> List = {{u"Half", Source},       {u"Gone", Source},
                                                {u"Elsewhere", Source},  {u"Whole", Source},
                                                {u"Other kind", Source}, {u"New", Source}};
    const auto FilesOf = [](const String& Dir) {
        // Given out of order: the steps take them sorted.
        return std::vector<String>{Dir + u"c.tif", Dir + u"a.bmp", Dir + u"b.bmp"};
    };
    const std::vector<TClipartStep> Steps = ClipartImportSteps(S, 0, List, FilesOf);
    const struct {
        Integer Category;
        const char16_t* Name;
        std::vector<String> Files;
    } Want[] = {
        {Half, u"Half", {Source + u"b.bmp", Source + u"c.tif"}},
        {-1, u"Elsewhere", {Source + u"a.bmp", Source + u"b.bmp", Source + u"c.tif"}},
        {OtherKind, u"Other kind", {Source + u"a.bmp", Source + u"b.bmp", Source + u"c.tif"}},
        {-1, u"New", {Source + u"a.bmp", Source + u"b.bmp", Source + u"c.tif"}},
    };
    ASSERT_EQ(Steps.size(), std::size(Want));
    for (size_t I = 0; I < Steps.size(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Steps[I].Category, Want[I].Category);
        EXPECT_EQ(Steps[I].Name, Want[I].Name);
        EXPECT_EQ(Steps[I].Files, Want[I].Files);
    }
}

// Only the category added last, holding no image, is taken back, with its
// table's file: the catalogue is as it was before it.
TEST(GalleryStore, OnlyAnEmptyCategoryAddedLastIsTakenBack)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"Gallery\\";
    TGalleryStore S(Folder, P);
    S.Open();
    const Integer First = S.AddCategory(u"First", -1, 2), Last = S.AddCategory(u"Last", -1, 3);
    S.ImageTable(First);
    S.ImageTable(Last);
    S.Save();
    ASSERT_TRUE(FileExists(S.ImageTableFileName(Last)));
    EXPECT_FALSE(S.TakeBackCategory(First));
    EXPECT_FALSE(S.TakeBackCategory(-1));
    WritePicture(Dir / u"p.txt", 4, 3);
    ASSERT_GT(S.CreateImageData(Dir / u"p.txt", Last), 0);
    EXPECT_FALSE(S.TakeBackCategory(Last));
    S.ImageTable(Last)->RemoveItemByIndex(0);
    EXPECT_TRUE(S.TakeBackCategory(Last));
    EXPECT_EQ(S.CategoryCount(), 6);
    EXPECT_FALSE(S.IsImageTableLoaded(Last));
    EXPECT_FALSE(FileExists(S.ImageTableFileName(Last)));
    S.Save();
    TGalleryStore Again(Folder, P);
    Again.Open();
    EXPECT_EQ(Again.CategoryCount(), 6);
}

TEST(GalleryStore, TheFirstImageBecomesItemOneStoredAsJpg)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"photo.jpeg", 40, 30);
    TGalleryStore S(Folder, P);
    S.Open();
    EXPECT_EQ(S.CreateImageData(Dir / u"photo.jpeg"), 1);
    EXPECT_EQ(S.LastCreatedFile(), Folder + u"Files\\1.jpg");
    // The source file itself is stored, byte for byte.
    EXPECT_EQ(ReadFirstLine(Folder + u"Files\\1.jpg"), u"40 30");
    ASSERT_EQ(P.CounterAtRelease.size(), 1u);
    EXPECT_EQ(P.CounterAtRelease[0], u"1");

    auto T = NewImageTable();
    T->Load(Folder + u"1.dat");
    ASSERT_EQ(T->ItemCount(), 1);
    TRow* R = T->GetItem(0);
    ASSERT_EQ(R->ItemCount(), 16);
    EXPECT_EQ(R->GetItem(icName)->Text(), u"photo");
    EXPECT_EQ(R->GetItem(icType)->Text(), u"2");
    EXPECT_EQ(R->GetItem(icFile)->Text(), u"1.jpg");
    EXPECT_EQ(R->GetItem(icId)->Text(), u"1");
    EXPECT_EQ(R->GetItem(icWidth)->Text(), u"40");
    EXPECT_EQ(R->GetItem(icHeight)->Text(), u"30");
    EXPECT_EQ(R->GetItem(icSize)->Text(), IntToStr(FileSizeOf(Folder + u"Files\\1.jpg")));
    EXPECT_EQ(S.CategoryOfItem(1), 1);
}

TEST(GalleryStore, KindsOtherThanTheFourAreStoredAsPng)
{
    struct {
        const char16_t* Source;
        const char16_t* Stored;
        const char16_t* Type;
        const char16_t* Content;  // a copy keeps "W H"; a written PNG says so
    } Cases[] = {
        {u"icon.ico", u"1.png", u"1", u"png 16 16"},
        {u"scan.tif", u"2.png", u"1", u"png 16 16"},
        {u"a.BMP", u"3.bmp", u"0", u"16 16"},
        {u"b.gif", u"4.gif", u"3", u"16 16"},
        {u"c.png", u"5.png", u"1", u"16 16"},
        {u"d.jpe", u"6.jpg", u"2", u"16 16"},
    };
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    TGalleryStore S(Folder, P);
    S.Open();
    Integer Row = 0;
    for (const auto& C : Cases) {
        WritePicture(Dir / C.Source, 16, 16);
        ASSERT_GT(S.CreateImageData(Dir / C.Source, 2), 0) << testing::PrintToString(String(C.Source));
        EXPECT_EQ(ReadFirstLine(Folder + u"Files\\" + C.Stored), C.Content) << testing::PrintToString(String(C.Source));
        TRow* R = S.ImageTable(2)->GetItem(Row++);
        EXPECT_EQ(R->GetItem(icFile)->Text(), C.Stored) << testing::PrintToString(String(C.Source));
        EXPECT_EQ(R->GetItem(icType)->Text(), C.Type) << testing::PrintToString(String(C.Source));
    }
}

TEST(GalleryStore, AnUndecodableOrEmptyPictureAddsNothing)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"flat.png", 10, 0);
    TStringList Junk;
    Junk.Add(u"not a picture");
    Junk.SaveToFile(Dir / u"junk.jpg");
    TGalleryStore S(Folder, P);
    S.Open();
    for (const char16_t* Name : {u"flat.png", u"junk.jpg", u"missing.png"}) {
        EXPECT_EQ(S.CreateImageData(Dir / Name), -1) << testing::PrintToString(String(Name));
        EXPECT_TRUE(S.LastCreatedFile().empty());
    }
    EXPECT_EQ(S.ImageTable(1)->ItemCount(), 0);
    EXPECT_EQ(P.Locks, 0);  // no id handed out
    TDataTable C(String(), ColumnSet({2}));
    C.Load(Folder + u"Catalog.dat");
    EXPECT_EQ(C.GetProp(3)->Text(), u"0");
}

TEST(GalleryStore, IdsTakenByTheOtherProgramAreNotHandedOutAgain)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"a.png", 5, 5);
    WritePicture(Dir / u"b.png", 6, 6);
    TGalleryStore Ours(Folder, P);
    Ours.Open();
    // The other program opens the same folder and adds an image meanwhile.
    TGalleryStore Theirs(Folder, P);
    Theirs.Open();
    EXPECT_EQ(Theirs.CreateImageData(Dir / u"a.png", 4), 1);
    // Our counter in memory still says 0; the stored 1.png must survive.
    EXPECT_EQ(Ours.CreateImageData(Dir / u"b.png", 1), 2);
    EXPECT_EQ(ReadFirstLine(Folder + u"Files\\1.png"), u"5 5");
    EXPECT_EQ(ReadFirstLine(Folder + u"Files\\2.png"), u"6 6");
    EXPECT_EQ(P.CounterAtRelease, (std::vector<String>{u"1", u"2"}));
}

TEST(GalleryStore, ImagesAreInsertedWhereAsked)
{
    TTempFolder Dir;
    TFakePlatform P;
    WritePicture(Dir / u"x.png", 2, 2);
    TGalleryStore S(Dir / u"G\\", P);
    S.Open();
    for (Integer I = 0; I < 3; ++I) S.CreateImageData(Dir / u"x.png");
    S.CreateImageData(Dir / u"x.png", -1, 1);
    TDataTable* T = S.ImageTable(1);
    std::vector<String> Ids;
    for (Integer I = 0; I < T->ItemCount(); ++I) Ids.push_back(T->GetItem(I)->GetItem(icId)->Text());
    EXPECT_EQ(Ids, (std::vector<String>{u"1", u"4", u"2", u"3"}));
    EXPECT_TRUE(T->GetProp(ImagePropNeedsSort)->AsBool());
}

TEST(GalleryStore, NamesWithTheSeparatorsSurviveSavingAndReading)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    const String Category = u"Trips, 2024 | summer";
    // A file name cannot hold "|": the row is renamed to one that does.
    const String Source = u"beach, sunset";
    const String Image = u"beach, sunset|late";
    WritePicture(Dir / (Source + u".png"), 3, 3);
    {
        TGalleryStore S(Folder, P);
        S.Open();
        const Integer C = S.AddCategory(Category, 0, 3);
        ASSERT_EQ(C, 5);
        ASSERT_EQ(S.CreateImageData(Dir / (Source + u".png"), C), 1);
        EXPECT_EQ(S.ImageTable(C)->GetItem(0)->GetItem(icName)->Text(), Source);
        S.ImageTable(C)->GetItem(0)->GetItem(icName)->SetText(Image);
        S.Save();
    }
    TGalleryStore S(Folder, P);
    S.Open();
    ASSERT_EQ(S.CategoryCount(), 6);
    TRow* Row = S.Catalog()->GetItem(5);
    EXPECT_EQ(Row->ItemCount(), 10);
    EXPECT_EQ(Row->GetItem(ccName)->Text(), Category);
    EXPECT_EQ(Row->GetItem(ccParent)->Text(), u"0");
    EXPECT_EQ(Row->GetItem(ccPosition)->Text(), u"3");
    TDataTable* T = S.ImageTable(5);
    ASSERT_EQ(T->ItemCount(), 1);
    EXPECT_EQ(T->GetItem(0)->GetItem(icName)->Text(), Image);
    EXPECT_EQ(T->GetItem(0)->ItemCount(), 16);
}

TEST(GalleryStore, CategoryNamesOfOneToThirtyCharacters)
{
    struct {
        String Name;
        bool Valid;
    } Cases[] = {{u"", false}, {u"a", true}, {String(30, u'x'), true}, {String(31, u'x'), false}};
    TTempFolder Dir;
    TFakePlatform P;
    TGalleryStore S(Dir / u"G\\", P);
    S.Open();
    for (const auto& C : Cases) {
        EXPECT_EQ(IsValidCategoryName(C.Name), C.Valid) << C.Name.size();
        const Integer Before = S.CategoryCount();
        EXPECT_EQ(S.AddCategory(C.Name, -1, 9) >= 0, C.Valid) << C.Name.size();
        EXPECT_EQ(S.CategoryCount(), Before + (C.Valid ? 1 : 0));
    }
    // A parent that does not exist or is deleted takes no children.
    EXPECT_EQ(S.AddCategory(u"orphan", 99, 0), -1);
    S.Catalog()->GetItem(4)->GetItem(ccDeleted)->SetAsBool(true);
    EXPECT_EQ(S.AddCategory(u"orphan", 4, 0), -1);
}

TEST(GalleryStore, TheShownCategoryFallsBackToTheFirstLiveOne)
{
    TTempFolder Dir;
    TFakePlatform P;
    TGalleryStore S(Dir / u"G\\", P);
    S.Open();
    struct {
        const char16_t* Prop;
        Integer DeletedRow;  // -1 none
        Integer Shown;
    } Cases[] = {{u"3", -1, 3}, {u"3", 3, 0}, {u"77", -1, 0}, {u"", -1, 0}, {u"x", -1, 0}, {u"0", 0, 1}};
    for (const auto& C : Cases) {
        for (Integer I = 0; I < S.CategoryCount(); ++I) S.Catalog()->GetItem(I)->GetItem(ccDeleted)->SetAsBool(false);
        if (C.DeletedRow >= 0) S.Catalog()->GetItem(C.DeletedRow)->GetItem(ccDeleted)->SetAsBool(true);
        S.Catalog()->GetProp(CatalogPropShown)->SetText(C.Prop);
        EXPECT_EQ(S.ShownCategory(), C.Shown) << testing::PrintToString(String(C.Prop)) << " " << C.DeletedRow;
    }
}

TEST(GalleryStore, LoadingAnImageTableClearsWindowStateAndConvertsOldDates)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    {
        TGalleryStore S(Folder, P);
        S.Open();
    }
    // An old table: dates not converted, window state saved as set, one row
    // short of cells.
    auto T = NewImageTable();
    T->AddItem(u"a,2,10,,1.5,1.5,7.jpg,0,0,-1,-1,7,0,-1,4,4");
    T->AddItem(u"b,1,10,,2.5,2.5,8.png");
    T->SaveAs(Folder + u"2.dat");
    const TDateTime Before = Now();
    TGalleryStore S(Folder, P);
    S.Open();
    TDataTable* L = S.ImageTable(2);
    ASSERT_EQ(L->ItemCount(), 2);
    for (Integer I = 0; I < 2; ++I) {
        TRow* R = L->GetItem(I);
        ASSERT_EQ(R->ItemCount(), 16);
        for (Integer Cell : {icSelected, icHot, icOpened}) EXPECT_FALSE(R->GetItem(Cell)->AsBool()) << I;
        for (Integer Cell : {icAdded, icWritten}) EXPECT_GE(DateTimeCellValue(R->GetItem(Cell)->Text(), 0), Before - 1e-6);
    }
    EXPECT_TRUE(L->GetProp(ImagePropDatesConverted)->AsBool());
    EXPECT_EQ(S.CategoryOfItem(7), 2);
    EXPECT_EQ(S.CategoryOfItem(8), -1);  // row b has no id cell: id 0
    EXPECT_EQ(S.CategoryOfItem(0), 2);
    // Converted dates are kept on the next load.
    L->GetItem(0)->GetItem(icAdded)->SetText(u"45000.25");
    S.Save();
    TGalleryStore Again(Folder, P);
    Again.Open();
    EXPECT_EQ(Again.ImageTable(2)->GetItem(0)->GetItem(icAdded)->Text(), u"45000.25");
    EXPECT_EQ(Again.ImageTable(99), nullptr);
}

TEST(GalleryStore, TimeCellsReadTheSameInEveryLocale)
{
    EXPECT_EQ(DateTimeCellText(45000.5).find(u','), String::npos);
    EXPECT_DOUBLE_EQ(DateTimeCellValue(DateTimeCellText(45000.125), 0), 45000.125);
    EXPECT_DOUBLE_EQ(DateTimeCellValue(u"45000,5", 0), 45000.5);
    EXPECT_DOUBLE_EQ(DateTimeCellValue(u"", 7), 7);
    EXPECT_DOUBLE_EQ(DateTimeCellValue(u"soon", 7), 7);
}

TEST(GalleryStore, ACaptureGoesToTheTopOfTheCategoryShownLast)
{
    struct {
        Integer Code;
        const char16_t* Stored;
    } Cases[] = {{0, u"jpg"}, {1, u"png"}, {2, u"gif"}, {3, u"bmp"}};
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"x.png", 2, 2);
    TGalleryStore S(Folder, P);
    S.Open();
    S.SetShownCategory(3);
    S.CreateImageData(Dir / u"x.png", 3);
    TCustomBitmap32 B;
    B.SetSize(7, 5);
    Integer Id = 1;
    for (const auto& C : Cases) {
        ASSERT_EQ(S.AddCapturedImage(&B, CaptureStoredType(C.Code), u"2024-05-01 10:00"), ++Id);
        const String File = IntToStr(Id) + u"." + C.Stored;
        EXPECT_EQ(ReadFirstLine(Folder + u"Files\\" + File), String(C.Stored) + u" 7 5");
        auto T = NewImageTable();
        T->Load(Folder + u"3.dat");
        ASSERT_EQ(T->ItemCount(), Id);
        EXPECT_EQ(T->GetItem(0)->GetItem(icFile)->Text(), File);
        EXPECT_EQ(T->GetItem(0)->GetItem(icName)->Text(), u"2024-05-01 10:00");
        EXPECT_EQ(T->GetItem(Id - 1)->GetItem(icId)->Text(), u"1");
    }
}

TEST(GalleryStore, SortingByEachKeyBreaksTiesByItemId)
{
    // Rows: id, type, size, added, modified, width, height.
    auto T = NewImageTable();
    T->AddItem(u"a,2,300,,3,1,3.jpg,,,,,3,,,10,10");
    T->AddItem(u"b,1,100,,1,3,1.png,,,,,1,,,2,2");
    T->AddItem(u"c,2,300,,2,2,2.jpg,,,,,2,,,10,10");
    struct {
        Integer Key;
        bool Ascending;
        const char16_t* Order;
    } Cases[] = {{0, true, u"bca"},  {0, false, u"acb"}, {1, true, u"acb"}, {2, true, u"bca"},
                 {2, false, u"cab"}, {3, true, u"bca"},  {3, false, u"cab"}, {4, false, u"cab"}};
    for (const auto& C : Cases) {
        T->GetProp(ImagePropNeedsSort)->SetAsBool(true);
        SortImageTable(T.get(), C.Key, C.Ascending);
        String Order;
        for (Integer I = 0; I < 3; ++I) Order += T->GetItem(I)->GetItem(0)->Text();
        EXPECT_EQ(Order, C.Order) << C.Key << C.Ascending;
        EXPECT_FALSE(T->GetProp(ImagePropNeedsSort)->AsBool());
    }
}

// Every file of a folder with its bytes, to compare a folder before and after.
std::map<String, std::string> FolderFiles(const String& Folder)
{
    std::map<String, std::string> Files;
    TSearchRec F;
    if (FindFirst(Folder + u"*", faAnyFile, F) == 0) {
        do {
            if (F.Name == u"." || F.Name == u".." || (F.Attr & faDirectory)) continue;
            TMemoryStream M;
            M.LoadFromFile(Folder + F.Name);
            Files[F.Name].assign(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
        } while (FindNext(F) == 0);
        FindClose(F);
    }
    return Files;
}

TEST(GalleryStore, TheBackupRestoresTablesAndLeavesNewerOnes)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"x.png", 2, 2);
    {
        TGalleryStore S(Folder, P);
        S.Open();
        S.CreateImageData(Dir / u"x.png");
        S.Save();
    }
    EXPECT_FALSE(RestoreGalleryBackup(Folder));  // nothing to restore yet
    ASSERT_TRUE(WriteGalleryBackup(Folder));
    ASSERT_TRUE(FileExists(Folder + u"Backup.db"));
    // After the backup: the image is lost from its table and a category's
    // table is added.
    auto T = NewImageTable();
    T->SaveAs(Folder + u"1.dat");
    T->AddItem(u"n,1,1,,1,1,9.png");
    T->SaveAs(Folder + u"4.dat");
    ASSERT_TRUE(RestoreGalleryBackup(Folder));
    TGalleryStore S(Folder, P);
    S.Open();
    ASSERT_EQ(S.ImageTable(1)->ItemCount(), 1);
    EXPECT_EQ(S.ImageTable(1)->GetItem(0)->GetItem(icFile)->Text(), u"1.png");
    EXPECT_EQ(S.ImageTable(4)->ItemCount(), 1);
    EXPECT_FALSE(WriteGalleryBackup(Dir / u"nowhere\\"));
}


// A backup restored brings back its catalogue's id counter, below the
// pictures stored since: those stay in Files\ (no table names them now, and
// they may be the user's only copies). The next add, from a file or a
// capture, takes an id no stored file has, and the pictures there keep their
// bytes. The add after a restore once copied its picture over the first of
// them.
TEST(GalleryStore, AnAddAfterARestoredBackupWritesOverNoStoredPicture)
{
    for (const bool Capture : {false, true}) {
        SCOPED_TRACE(Capture ? "a capture" : "a file");
        TTempFolder Dir;
        TFakePlatform P;
        const String Folder = Dir / u"G\\";
        WritePicture(Dir / u"x.png", 2, 2);
        WritePicture(Dir / u"y.png", 3, 3);
        WritePicture(Dir / u"z.png", 4, 4);
        {
            TGalleryStore S(Folder, P);
            S.Open();
            ASSERT_EQ(S.CreateImageData(Dir / u"x.png", 1), 1);
            S.Save();
            ASSERT_TRUE(WriteGalleryBackup(Folder));
            ASSERT_EQ(S.CreateImageData(Dir / u"y.png", 1), 2);
            ASSERT_EQ(S.CreateImageData(Dir / u"y.png", 1), 3);
            S.Save();
        }
        ASSERT_TRUE(RestoreGalleryBackup(Folder));
        const auto Stored = FolderFiles(Folder + u"Files\\");
        ASSERT_EQ(Stored.size(), 3u);
        TGalleryStore S(Folder, P);
        S.Open();
        ASSERT_EQ(S.ImageTable(1)->ItemCount(), 1);
        Integer Id = 0;
        if (Capture) {
            TCustomBitmap32 B;
            B.SetSize(4, 4);
            S.SetShownCategory(1);
            Id = S.AddCapturedImage(&B, ifPng, u"shot");
        } else {
            Id = S.CreateImageData(Dir / u"z.png", 1);
        }
        EXPECT_EQ(Id, 4);
        auto After = FolderFiles(Folder + u"Files\\");
        EXPECT_EQ(After.size(), 4u);
        for (const auto& [Name, Bytes] : Stored) EXPECT_EQ(After[Name], Bytes) << UTF8Encode(Name);
        EXPECT_EQ(S.ImageTable(1)->ItemCount(), 2);
    }
}

// A disk that fills while the backup is restored: at every fill level the
// restore either puts the whole set back or leaves every table as it was
// (never a catalogue of one set beside image tables of the other), and no
// temporary stays behind.
TEST(GalleryStore, ARestoreOnAFullDiskChangesAllTablesOrNone)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"x.png", 2, 2);
    {
        TGalleryStore S(Folder, P);
        S.Open();
        S.CreateImageData(Dir / u"x.png", 1);
        S.CreateImageData(Dir / u"x.png", 2);
        S.Save();
    }
    ASSERT_TRUE(WriteGalleryBackup(Folder));
    const auto Backup = FolderFiles(Folder);
    // The tables change after the backup.
    {
        TGalleryStore S(Folder, P);
        S.Open();
        S.CreateImageData(Dir / u"x.png", 1);
        S.CreateImageData(Dir / u"x.png", 2);
        S.AddCategory(u"New", -1, 9);
        S.Save();
    }
    const auto Current = FolderFiles(Folder);
    ASSERT_NE(Current.at(u"1.dat"), Backup.at(u"1.dat"));
    bool SawFailure = false, SawSuccess = false;
    for (Int64 Limit = 0; !SawSuccess && Limit < 4096; Limit += 16) {
        bool Restored = false;
        try {
            TScopedSaveFault Fault(Limit);
            Restored = RestoreGalleryBackup(Folder);
        } catch (const Exception&) {
            SawFailure = true;
        }
        auto Want = Restored ? Backup : Current;
        if (Restored) Want.insert(Current.begin(), Current.end());  // tables the backup lacks stay
        ASSERT_EQ(FolderFiles(Folder), Want) << "limit " << Limit << (Restored ? " restored" : " refused");
        SawSuccess = Restored;
    }
    EXPECT_TRUE(SawFailure);
    EXPECT_TRUE(SawSuccess);
}

// The ids after a stored file of a high number, in a folder whose catalogue
// was made again over it: the next id passes it while one is left; at the
// highest, an add (from a file or a capture) is refused, worded for the user,
// and nothing is written: no stored file, no row, the counter as it was. A
// name past the highest is no id of the gallery's. At 2147483647 the next
// add once wrote "-2147483648.jpg", left it there and called the picture
// damaged.
TEST(GalleryStore, NoItemIdPassesTheHighest)
{
    const struct {
        const char16_t* Stored;  // in Files\ as the catalogue is made
        Integer Next;           // 0: refused
        Integer After;          // the add after it; 0: refused
    } Cases[] = {
        {u"99999999.png", 100000000, 100000001},
        {u"2147483646.png", 2147483647, 0},
        {u"2147483647.png", 0, 0},
        {u"2147483648.png", 1, 2},
        {u"4000000000.png", 1, 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(UTF8Encode(C.Stored));
        TTempFolder Dir;
        TFakePlatform P;
        const String Folder = Dir / u"G\\";
        ForceDirectories(Folder + u"Files");
        WritePicture(Folder + u"Files\\" + C.Stored, 7, 7);
        WritePicture(Dir / u"a.png", 5, 5);
        TGalleryStore S(Folder, P);
        S.Open();
        for (const Integer Want : {C.Next, C.After}) {
            const auto Before = FolderFiles(Folder + u"Files\\");
            const auto Tables = FolderFiles(Folder);
            for (const bool Capture : {false, true}) {
                if (Want > 0 && Capture) continue;
                TCustomBitmap32 B;
                B.SetSize(2, 2);
                if (Want > 0) {
                    EXPECT_EQ(S.CreateImageData(Dir / u"a.png", 1), Want);
                } else {
                    try {
                        if (Capture) S.AddCapturedImage(&B, ifPng, u"shot");
                        else S.CreateImageData(Dir / u"a.png", 1);
                        ADD_FAILURE() << "an id past the highest was handed out";
                    } catch (const EItemIdsUsedUp& E) {
                        EXPECT_TRUE(WordedForUser(E));
                        EXPECT_EQ(E.Message(), FileMessage(u"T6_132", Folder + u"Files\\2147483647.png", u"T6_133"));
                    }
                    EXPECT_EQ(FolderFiles(Folder + u"Files\\"), Before);
                    EXPECT_EQ(FolderFiles(Folder), Tables);
                    EXPECT_EQ(S.ImageTable(1)->ItemCount(), C.Next > 0 ? 1 : 0);
                }
            }
        }
        EXPECT_EQ(ReadFirstLine(Folder + u"Files\\" + C.Stored), u"7 7");
    }
}

// After a file of the highest number refused an add, the user takes it away:
// the next add takes the id after the highest that Files\ and the tables (on
// disk or in memory) hold now, never one of theirs, and the counter saved
// says so. While a file or a row holds the highest, the refusal names it.
// The counter once stayed at the highest, and every later add was refused
// naming no file.
TEST(GalleryStore, TheIdsStartAgainPastWhatTheFolderHoldsOnceTheHighestIsFreed)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    const String Files = Folder + u"Files\\";
    ForceDirectories(Files);
    WritePicture(Files + u"7.png", 7, 7);
    WritePicture(Files + u"2147483646.png", 7, 7);
    WritePicture(Dir / u"a.png", 5, 5);
    TGalleryStore S(Folder, P);
    S.Open();
    ASSERT_EQ(S.CreateImageData(Dir / u"a.png", 1), 2147483647);
    auto Refused = [&](const String& Holder) {
        const auto Before = FolderFiles(Files);
        try {
            S.CreateImageData(Dir / u"a.png", 1);
            ADD_FAILURE() << "an id past the highest was handed out";
        } catch (const EItemIdsUsedUp& E) {
            EXPECT_EQ(E.Message(), FileMessage(u"T6_132", Holder, u"T6_133"));
        }
        EXPECT_EQ(FolderFiles(Files), Before);
    };
    auto TakeOut = [&](Integer Category, Integer Id) {
        TDataTable* T = S.ImageTable(Category);
        const Integer Row = T->IndexOfValue(icId, Id);
        ASSERT_GE(Row, 0);
        S.DeleteStoredFile(T->GetItem(Row)->GetItem(icFile)->Text());
        T->RemoveItemByIndex(Row);
    };
    Refused(Files + u"2147483647.png");
    // Its file deleted outside the gallery: its row still holds the number,
    // and so does the table on disk until it is saved without the row.
    ASSERT_TRUE(DeleteFile(Files + u"2147483647.png"));
    Refused(Files + u"2147483647.png");
    TakeOut(1, 2147483647);
    Refused(Files + u"2147483647.png");
    S.Save();
    EXPECT_EQ(S.CreateImageData(Dir / u"a.png", 1), 2147483647);
    Refused(Files + u"2147483647.png");
    // Both high files gone: past 7.png; then past a row of another category
    // whose file is gone.
    TakeOut(1, 2147483647);
    S.Save();
    ASSERT_TRUE(DeleteFile(Files + u"2147483646.png"));
    EXPECT_EQ(S.CreateImageData(Dir / u"a.png", 3), 8);
    S.ImageTable(3)->GetItem(0)->GetItem(icId)->SetValue(100);
    S.ImageTable(3)->GetItem(0)->GetItem(icFile)->SetText(u"100.png");
    S.Save();
    ASSERT_TRUE(DeleteFile(Files + u"8.png"));
    auto Catalog = NewCatalogTable();
    Catalog->Load(Folder + u"Catalog.dat");
    Catalog->GetProp(CatalogPropLastId)->SetValue(2147483647);
    Catalog->SaveAs(Folder + u"Catalog.dat");
    TGalleryStore Again(Folder, P);
    Again.Open();
    EXPECT_EQ(Again.CreateImageData(Dir / u"a.png", 1), 101);
    Catalog->Load(Folder + u"Catalog.dat");
    EXPECT_EQ(Catalog->GetProp(CatalogPropLastId)->Text(), u"101");
}

// The program ends after an add wrote its stored file and before the row
// naming it was saved (what the folder holds then is taken as the table's
// save starts), on each road that stores a picture: the file left is marked,
// and the clean-up at the next opening removes it and nothing else.
TEST(GalleryStore, AProgramEndingBetweenAStoredFileAndItsRowLeavesItToTheCleanUp)
{
    const struct {
        const char16_t* Source;  // null: a capture
        const char16_t* Stored;
    } Cases[] = {{u"x.png", u"2.png"}, {u"odd.tga", u"2.png"}, {nullptr, u"2.png"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Source ? UTF8Encode(C.Source) : "a capture");
        TTempFolder Dir;
        TFakePlatform P;
        const String Folder = Dir / u"G\\";
        const String Ended = Dir / u"Ended\\";
        WritePicture(Dir / u"x.png", 2, 2);
        WritePicture(Dir / u"odd.tga", 3, 3);
        TGalleryStore S(Folder, P);
        S.Open();
        ASSERT_EQ(S.CreateImageData(Dir / u"x.png", 1), 1);
        bool Taken = false;
        SaveStreamFactory = [&](const String& TempName) -> std::unique_ptr<TFileStream> {
            if (!Taken && ExtractFileName(TempName).find(u"1.dat") != String::npos) {
                Taken = true;
                for (const String& Sub : {String(), String(u"Files\\")}) {
                    ForceDirectories(Ended + Sub);
                    for (const auto& [Name, Bytes] : FolderFiles(Folder + Sub)) {
                        TFileStream F(Ended + Sub + Name, fmCreate);
                        if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
                    }
                }
            }
            return std::make_unique<TFileStream>(TempName, fmCreate | fmShareExclusive);
        };
        struct TReset {
            ~TReset() { SaveStreamFactory = nullptr; }
        } Reset;
        if (C.Source) {
            ASSERT_EQ(S.CreateImageData(Dir / C.Source, 1), 2);
        } else {
            TCustomBitmap32 B;
            B.SetSize(4, 4);
            S.SetShownCategory(1);
            ASSERT_EQ(S.AddCapturedImage(&B, ifPng, u"shot"), 2);
        }
        ASSERT_TRUE(Taken);
        ASSERT_TRUE(FileExists(Ended + u"Files\\" + C.Stored));
        TGalleryStore After(Ended, P);
        After.Open();
        EXPECT_EQ(After.RemoveUnnamedFiles(Now() + 1), 1);
        std::vector<String> Left;
        for (const auto& [Name, Bytes] : FolderFiles(Ended + u"Files\\")) Left.push_back(Name);
        EXPECT_EQ(Left, std::vector<String>{u"1.png"});
        // Where the program went on, the row names the file and no marker is left.
        EXPECT_EQ(FolderFiles(Folder + u"Files\\").size(), 2u);
    }
}

// A stored file (or its document file) that another program holds as its
// row is deleted stays, marked, and the delete names it; it goes once it is
// let go: at the window's next save, or at the next opening after the
// program ended. A file whose row came back (the program ended before the
// table without it was saved) stays and loses its mark; a file without a
// mark stays whatever names it; a row's name that is a path deletes nothing
// outside Files\. Such files once stayed for good, said nowhere.
TEST(GalleryStore, WhatADeleteCouldNotRemoveGoesOnceItCanAndNothingElse)
{
    enum TFreed { AtTheSave, AtTheNextOpening, RowCameBack };
    for (const TFreed Freed : {AtTheSave, AtTheNextOpening, RowCameBack}) {
        SCOPED_TRACE(Freed);
        TTempFolder Dir;
        TFakePlatform P;
        const String Folder = Dir / u"G\\";
        const String Files = Folder + u"Files\\";
        WritePicture(Dir / u"a.png", 5, 5);
        auto S = std::make_unique<TGalleryStore>(Folder, P);
        S->Open();
        for (Integer I = 0; I < 3; ++I) ASSERT_EQ(S->CreateImageData(Dir / u"a.png", 1), I + 1);
        WritePicture(Files + u"2.png.vuxa", 1, 1);
        WritePicture(Files + u"9.png", 1, 1);
        S->Save();
        // Names only: a held file does not open for reading.
        auto Stored = [&] {
            std::vector<String> Names;
            TSearchRec F;
            if (FindFirst(Files + u"*", faAnyFile, F) == 0) {
                do
                    if (!(F.Attr & faDirectory)) Names.push_back(F.Name);
                while (FindNext(F) == 0);
                FindClose(F);
            }
            std::sort(Names.begin(), Names.end());
            return Names;
        };
        auto First = std::make_unique<THeldFile>(Files + u"1.png");
        auto Second = std::make_unique<THeldFile>(Files + u"2.png.vuxa");
        if (!First->Held()) GTEST_SKIP() << "no file can be held by another program here";
        TDataTable* T = S->ImageTable(1);
        std::vector<String> Left;
        for (Integer Id : {1, 2}) {
            const Integer Row = T->IndexOfValue(icId, Id);
            const std::vector<String> L = S->DeleteStoredFile(T->GetItem(Row)->GetItem(icFile)->Text());
            Left.insert(Left.end(), L.begin(), L.end());
            T->RemoveItemByIndex(Row);
        }
        EXPECT_EQ(Left, (std::vector<String>{Files + u"1.png", Files + u"2.png.vuxa"}));
        EXPECT_TRUE(S->DeleteStoredFile(u"..\\Catalog.dat").empty());
        EXPECT_TRUE(FileExists(Folder + u"Catalog.dat"));
        EXPECT_EQ(Stored(), (std::vector<String>{u"1.png", u"1.png.deleting", u"2.png.deleting", u"2.png.vuxa",
                                                 u"3.png", u"9.png"}));
        if (Freed == RowCameBack) {
            S.reset();
        } else {
            // Still held at a save: all stays.
            S->Save();
            EXPECT_EQ(Stored().size(), 6u);
        }
        First.reset();
        Second.reset();
        if (Freed == AtTheSave) {
            S->Save();
        } else {
            S = std::make_unique<TGalleryStore>(Folder, P);
            S->Open();
            // No hour's grace: no add of another program is under way there.
            EXPECT_EQ(S->RemoveUnnamedFiles(Now() - 1.0 / 24), Freed == RowCameBack ? 0 : 2);
        }
        if (Freed == RowCameBack)
            EXPECT_EQ(Stored(), (std::vector<String>{u"1.png", u"2.png.vuxa", u"3.png", u"9.png"}));
        else
            EXPECT_EQ(Stored(), (std::vector<String>{u"3.png", u"9.png"}));
    }
}

// A full disk while a picture is added: the stored copy is written but the
// table cannot be saved. The copy goes again, and the table in memory and on
// disk names no such file.
TEST(GalleryStore, AnAddThatCannotSaveItsTableLeavesNoStoredFile)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"x.png", 2, 2);
    WritePicture(Dir / u"odd.tga", 3, 3);
    TGalleryStore S(Folder, P);
    S.Open();
    ASSERT_EQ(S.CreateImageData(Dir / u"x.png", 1), 1);
    const std::string TableBefore = FolderFiles(Folder).at(u"1.dat");
    // The stored copy and the catalogue's id counter are saved; the image
    // table of category 1 is not.
    struct {
        const char16_t* Source;
        bool Capture;
    } const Cases[] = {{u"x.png", false}, {u"odd.tga", false}, {nullptr, true}};
    for (const auto& C : Cases) {
        {
            SaveStreamFactory = [](const String& TempName) -> std::unique_ptr<TFileStream> {
                const bool Table = ExtractFileName(TempName).find(u"1.dat") != String::npos;
                return std::make_unique<TFailingSaveStream>(TempName, Table ? 0 : INT64_MAX, false);
            };
            struct TReset {
                ~TReset() { SaveStreamFactory = nullptr; }
            } Reset;
            if (C.Capture) {
                TCustomBitmap32 B;
                B.SetSize(4, 4);
                S.SetShownCategory(1);
                EXPECT_THROW(S.AddCapturedImage(&B, ifPng, u"shot"), Exception);
            } else {
                EXPECT_THROW(S.CreateImageData(Dir / C.Source, 1), Exception);
            }
        }
        EXPECT_EQ(CountEntries(Folder + u"Files\\"), 1) << (C.Source ? UTF8Encode(C.Source) : "capture");
        EXPECT_EQ(S.ImageTable(1)->ItemCount(), 1);
        EXPECT_EQ(FolderFiles(Folder).at(u"1.dat"), TableBefore);
        EXPECT_TRUE(S.LastCreatedFile().empty());
    }
}

// Saving the window's tables (when an add ends, when it closes) after the
// other program took ids: the counter on disk stays where it went, so no id
// is handed out twice. The tables go as one set: a disk that fills at any
// point leaves all of them as they were, or all saved.
TEST(GalleryStore, SavingKeepsTheOtherProgramsIdsAndWritesTheTablesAsOneSet)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    WritePicture(Dir / u"a.png", 5, 5);
    TGalleryStore Ours(Folder, P);
    Ours.Open();
    ASSERT_EQ(Ours.CreateImageData(Dir / u"a.png", 1), 1);
    TGalleryStore Theirs(Folder, P);
    Theirs.Open();
    EXPECT_EQ(Theirs.CreateImageData(Dir / u"a.png", 2), 2);
    EXPECT_EQ(Theirs.CreateImageData(Dir / u"a.png", 2), 3);
    Ours.Save();
    auto Catalog = NewCatalogTable();
    Catalog->Load(Folder + u"Catalog.dat");
    EXPECT_EQ(Catalog->GetProp(CatalogPropLastId)->Text(), u"3");
    EXPECT_EQ(Ours.CreateImageData(Dir / u"a.png", 1), 4);

    // Two tables and the catalogue change in memory, then a disk that fills.
    Ours.ImageTable(2);
    Ours.ImageTable(1)->GetItem(0)->GetItem(icName)->SetText(u"renamed");
    Ours.ImageTable(2)->GetItem(0)->GetItem(icName)->SetText(u"renamed too");
    Ours.AddCategory(u"New", -1, 9);
    const auto Before = FolderFiles(Folder);
    bool SawFailure = false, SawSuccess = false;
    for (Int64 Limit = 0; !SawSuccess && Limit < 8192; Limit += 16) {
        try {
            TScopedSaveFault Fault(Limit);
            Ours.Save();
            SawSuccess = true;
        } catch (const Exception&) {
            SawFailure = true;
            ASSERT_EQ(FolderFiles(Folder), Before) << "limit " << Limit;
        }
    }
    EXPECT_TRUE(SawFailure);
    ASSERT_TRUE(SawSuccess);
    const auto After = FolderFiles(Folder);
    for (const char16_t* Name : {u"Catalog.dat", u"1.dat", u"2.dat"}) EXPECT_NE(After.at(Name), Before.at(Name));
}

// What an add left when the program ended between a stored file and its row
// goes when the gallery opens: the file, its document file and the add's
// marker, which lies beside the file from before it is written until its row
// is saved. What stays: every named file (a marker left beside one goes),
// and every file without a marker whatever its name, as the user's pictures
// are when their catalogue was lost (they were deleted once, an hour old);
// a marked file written after the given time; and everything when a table of
// the folder does not read (an empty category's does).
TEST(GalleryStore, WhatAnAddLeftUnnamedIsRemovedAndNothingElse)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String Folder = Dir / u"G\\";
    const String Files = Folder + u"Files\\";
    WritePicture(Dir / u"a.png", 5, 5);
    WritePicture(Dir / u"b.jpg", 5, 5);
    WritePicture(Dir / u"c.tga", 5, 5);
    {
        TGalleryStore S(Folder, P);
        S.Open();
        // The marker is there while the file is written, and gone with the row.
        Integer MarkedWrites = 0;
        P.OnWrite = [&](const String& FileName) { MarkedWrites += FileExists(UnfinishedAddMarker(FileName)); };
        for (Integer Category : {1, 1, 2, 2}) S.CreateImageData(Dir / u"a.png", Category);
        S.CreateImageData(Dir / u"b.jpg", 3);  // 5.jpg
        S.CreateImageData(Dir / u"c.tga", 3);  // 6.png, written as a picture
        TCustomBitmap32 B;
        B.SetSize(3, 3);
        S.SetShownCategory(2);
        S.AddCapturedImage(&B, ifPng, u"shot");  // 7.png
        EXPECT_EQ(MarkedWrites, 2);
        P.OnWrite = nullptr;
        // A category opened and left empty: its table is saved without rows.
        S.ImageTable(4);
        S.Save();
    }
    ASSERT_TRUE(FileExists(Folder + u"4.dat"));
    for (const auto& [Name, Bytes] : FolderFiles(Files)) EXPECT_NE(ExtractFileExt(Name), u".adding") << UTF8Encode(Name);
    // The program ended before the rows of 2.png and 5.jpg were saved, and
    // after 1.png's row was saved but before its marker went.
    auto Cut = [&](const String& Table, Integer Id) {
        auto T = NewImageTable();
        T->Load(Folder + Table);
        for (Integer I = T->ItemCount() - 1; I >= 0; --I)
            if (T->GetItem(I)->GetItem(icId)->Text() == IntToStr(Id)) T->RemoveItemByIndex(I);
        T->SaveAs(Folder + Table);
    };
    Cut(u"1.dat", 2);
    Cut(u"3.dat", 5);
    // Pictures no table names, without a marker: the user's (3 and 4 named
    // in a catalogue lost since, 9 of an id not handed out), or not of the
    // gallery's naming; markers not of the gallery's naming.
    Cut(u"2.dat", 3);
    for (const char16_t* Name : {u"2.png.vuxa", u"3.png.vuxa", u"9.png", u"02.png", u"7.txt", u"notes.txt", u"4.PNG.vuxa",
                                 u"2.png.adding", u"5.jpg.adding", u"1.png.adding", u"02.png.adding", u"8.txt.adding",
                                 u"9.png.vuxa.adding"})
        WritePicture(Files + Name, 1, 1);
    auto Survivors = [&] {
        std::vector<String> Names;
        for (const auto& [Name, Bytes] : FolderFiles(Files)) Names.push_back(Name);
        return Names;
    };
    const std::vector<String> All = Survivors();
    {
        // Marked just now: perhaps an add of another window under way.
        TGalleryStore S(Folder, P);
        S.Open();
        EXPECT_EQ(S.RemoveUnnamedFiles(Now() - 1.0 / 24), 0);
        EXPECT_EQ(Survivors(), All);
    }
    // A damaged table: its files would look unnamed.
    const auto Good = FolderFiles(Folder).at(u"2.dat");
    {
        TStringList L;
        L.Add(u"garbage that deciphers to nothing");
        L.SaveToFile(Folder + u"2.dat");
        TGalleryStore S(Folder, P);
        S.Open();
        EXPECT_EQ(S.RemoveUnnamedFiles(Now() + 1), 0);
        EXPECT_EQ(Survivors(), All);
    }
    {
        TFileStream F(Folder + u"2.dat", fmCreate);
        F.WriteBuffer(Good.data(), static_cast<Integer>(Good.size()));
    }
    TGalleryStore S(Folder, P);
    S.Open();
    EXPECT_EQ(S.RemoveUnnamedFiles(Now() + 1), 3);
    EXPECT_EQ(Survivors(), (std::vector<String>{u"02.png", u"02.png.adding", u"1.png", u"3.png", u"3.png.vuxa",
                                                u"4.PNG.vuxa", u"4.png", u"6.png", u"7.png", u"7.txt", u"8.txt.adding",
                                                u"9.png", u"9.png.vuxa.adding", u"notes.txt"}));
}

// The temporaries that saves of the folder leave when the program ends
// midway go when the gallery opens: those of a stored file's copy, of a
// table's save and of the set of tables saved together, once written before
// the given time. Other files stay, and so does an old table set aside whose
// new one never came.
TEST(GalleryStore, TemporariesASaveLeftBehindAreRemoved)
{
    TTempFolder Dir;
    TFakePlatform P;
    TGalleryStore S(Dir / u"G\\", P);
    S.Open();
    S.Save();
    const String& Folder = S.Folder();
    struct Case {
        const char16_t* Name;  // in the gallery folder, or in Files\ with "Files\"
        bool Removed;
    };
    const Case Cases[] = {
        {u"Files\\~12.jpg.0A1B2C3D.tmp", true},       // a photo's copy
        {u"Files\\~12.jpg.vuxa.00ff00ff.tmp", true},  // its document file's
        {u"~3.dat.1234ABCD.tmp", true},               // a table's save
        {u"~Catalog.dat.new.tmp", true},              // a member of the set saved together
        {u"~~3.dat.new.tmp.0000FFFF.tmp", true},      // the temporary of that member
        {u"~Catalog.dat.old.tmp", true},              // set aside, and Catalog.dat is there
        {u"~Backup.db.89ABCDEF.tmp", true},           // the daily backup's
        {u"~7.dat.old.tmp", false},                   // set aside, and 7.dat is gone: the only copy
        {u"~notes.txt.0A1B2C3D.tmp", false},          // not a file of the gallery
        {u"Files\\~photo.jpg.0A1B2C3D.tmp", false},
        {u"~3.dat.XYZ.tmp", false},                   // not a save's name
        {u"3.dat.1234ABCD.tmp", false},
        {u"Files\\~12.jpg.tmp", false},
    };
    for (const Case& C : Cases) WritePicture(Folder + C.Name, 1, 1);
    // Written just now: perhaps the other program's save under way.
    EXPECT_EQ(S.RemoveLeftoverTemporaries(Now() - 1.0 / 24), 0);
    EXPECT_EQ(S.RemoveLeftoverTemporaries(Now() + 1), 7);
    for (const Case& C : Cases) EXPECT_EQ(FileExists(Folder + C.Name), !C.Removed) << UTF8Encode(C.Name);
    EXPECT_TRUE(FileExists(Folder + u"Catalog.dat"));
}

TEST(GalleryStore, TheClipartListGetsItsThreeRowsOnce)
{
    TTempFolder Dir;
    TFakePlatform P;
    const String C = Dir / u"Media\\Cliparts\\";
    EnsureClipartList(C, P);
    TDataTable L;
    L.Load(C + u"IEStamp.db");
    ASSERT_EQ(L.ItemCount(), 3);
    for (Integer I = 0; I < 3; ++I) {
        EXPECT_EQ(L.GetItem(I)->ItemCount(), 10);
        EXPECT_EQ(L.GetItem(I)->GetItem(0)->Text(), IntToStr(I));
        EXPECT_EQ(L.GetItem(I)->GetItem(1)->Text(), u"T1_" + IntToStr(140 + I));
    }
    L.Empty();
    L.AddItem(u"mine,Mine,,,,,,,,");
    L.SaveAs(C + u"IEStamp.db");
    EnsureClipartList(C, P);
    L.Load(C + u"IEStamp.db");
    EXPECT_EQ(L.ItemCount(), 1);
}

// The clipart list names folders right inside the cliparts only: a row that
// points elsewhere (a path, a drive, "..", nothing) would import whatever
// pictures lie there into the user's gallery.
TEST(GalleryStore, TheClipartListNamesOnlyFoldersOfTheCliparts)
{
    TTempFolder Dir;
    const String C = Dir / u"Media\\Cliparts\\";
    ForceDirectories(C);
    TDataTable L;
    for (const char16_t* Row : {u"0,Animals", u"..,Up", u"..\\..\\Pictures,Out", u"C:,Drive", u"a/b,Slash", u",Empty",
                                u".,Here", u"x*,Star", u"only one cell", u"flowers,Flowers,,,"})
        L.AddItem(Row);
    L.SaveAs(C + u"IEStamp.db");
    const std::vector<TClipartCategory> Got = ReadClipartList(C);
    ASSERT_EQ(Got.size(), 2u);
    EXPECT_EQ(Got[0].Name, u"Animals");
    EXPECT_EQ(Got[0].Folder, C + u"0\\");
    EXPECT_EQ(Got[1].Name, u"Flowers");
    EXPECT_EQ(Got[1].Folder, C + u"flowers\\");
    EXPECT_TRUE(ReadClipartList(Dir / u"nowhere\\").empty());
}

TEST(GalleryFolder, TheSuggestionIsTheFirstDriveFromDToHThatIsNotTheSystemOne)
{
    struct {
        const char16_t* System;
        const char16_t* Drives;  // roots that exist
        const char16_t* Suggested;
    } Cases[] = {
        {u"C:\\windows\\system32\\", u"CD", u"D:\\Gallery\\"},
        {u"D:\\windows\\system32\\", u"CDE", u"E:\\Gallery\\"},
        {u"d:\\windows\\", u"CD", u"C:\\Gallery\\"},
        {u"C:\\windows\\", u"C", u"C:\\Gallery\\"},
        {u"C:\\windows\\", u"CIJ", u"C:\\Gallery\\"},  // only D to H count
        {u"C:\\windows\\", u"CGH", u"G:\\Gallery\\"},
        {u"", u"DE", u"D:\\Gallery\\"},
    };
    for (const auto& C : Cases) {
        const String Drives = C.Drives;
        auto Exists = [&](Char D) { return Drives.find(D) != String::npos; };
        EXPECT_EQ(SuggestGalleryFolder(C.System, Exists, u"Gallery"), C.Suggested)
            << testing::PrintToString(String(C.System)) << testing::PrintToString(Drives);
    }
}

TEST(GalleryFolder, PathsThatWouldSplitTheSharedRowAreNotStorable)
{
    EXPECT_TRUE(IsStorableGalleryFolder(u"D:\\My Pictures (2024)\\"));
    EXPECT_FALSE(IsStorableGalleryFolder(u"D:\\Trips, summer\\"));
    EXPECT_FALSE(IsStorableGalleryFolder(u"D:\\a|b\\"));
    EXPECT_FALSE(IsStorableGalleryFolder(u""));
}

TEST(GalleryFolder, TheClipartsAreUnpackedOnceWithTheirList)
{
    TTempFolder Dir;
    TFakePlatform P;
    // A clipart pack holding one picture in the first category's folder.
    ForceDirectories(Dir / u"src\\Media\\Cliparts\\0\\");
    WritePicture(Dir / u"src\\Media\\Cliparts\\0\\star.png", 4, 4);
    TDataTable Index(String(), ColumnSet({1}));
    Index.AddItem(u"Media\\Cliparts\\0\\,star.png,0,0,0,0");
    WriteFilePack(Dir / u"Cliparts.dat", Dir / u"src\\", String(), &Index);

    const String Data = Dir / u"data\\";
    EXPECT_TRUE(PrepareCliparts(Data, Dir / u"Cliparts.dat", P));
    EXPECT_EQ(ReadFirstLine(Data + u"Media\\Cliparts\\0\\star.png"), u"4 4");
    TDataTable L;
    L.Load(Data + u"Media\\Cliparts\\IEStamp.db");
    EXPECT_EQ(L.ItemCount(), 3);
    // Once there, it is left alone.
    DeleteFile(Data + u"Media\\Cliparts\\IEStamp.db");
    EXPECT_FALSE(PrepareCliparts(Data, Dir / u"Cliparts.dat", P));
    EXPECT_FALSE(FileExists(Data + u"Media\\Cliparts\\IEStamp.db"));
    // Without a pack: an empty folder and the default list.
    const String Bare = Dir / u"bare\\";
    EXPECT_TRUE(PrepareCliparts(Bare, Dir / u"none.dat", P));
    EXPECT_EQ(CountEntries(Bare + u"Media\\Cliparts\\"), 1);
    // A damaged pack: the list still gets its rows.
    TStringList Junk;
    Junk.Add(u"no pack");
    Junk.SaveToFile(Dir / u"bad.dat");
    const String Damaged = Dir / u"damaged\\";
    EXPECT_TRUE(PrepareCliparts(Damaged, Dir / u"bad.dat", P));
    L.Load(Damaged + u"Media\\Cliparts\\IEStamp.db");
    EXPECT_EQ(L.ItemCount(), 3);
}

}  // namespace
