// The gallery window on a real window over a gallery folder in a temporary
// place: added files come newest first and their thumbnails are drawn (read
// back from the screen), the tile grid follows the size slider, the selection
// is inserted into the editor last selected first, dragged tiles land before
// the tile they are dropped on, deletion asks first, tiles dropped on another
// category move there, a deleted category remembered as shown is passed
// over, the size slider shows its size in a balloon, a rubber band selects
// the tiles it crosses and scrolls the grid when dragged past its edge (on
// the skin clock), the category menu makes, renames and deletes
// categories, a table another program takes while the window is open is
// named with why and what the user did there is kept or plainly refused,
// a stored file the open refuses shows a tile that says it cannot be read
// and Edit refuses it without the memory climb of another reader,
// only the tiles in view have windows: tiles scrolled into
// view come with their thumbnails and take clicks, and a dragged tile
// scrolled out of view keeps its drag, the wheel over the tiles scrolls
// the grid whatever has the focus, an add is on disk when it ends, what an
// add left unnamed goes when the window opens and nothing else does (a lost
// catalogue's pictures stay), an add past the highest item id says which
// file holds it and adds once it is gone, a file held while its tile or
// category is deleted is said and goes once let go, the category panel of
// the maximised window is painted in every skin, and the first run imports
// no pictures from outside the cliparts.
#include "DialogTest.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include <psapi.h>

#include "../../PictureClaims.h"
#include "../../PngVerdicts.h"
#include "../../framework/controls/win/ModalDriver.h"
#include "HeldFile.h"
#include "framework/controls/win/InkTest.h"

#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/GalleryPlatform.h"
#include "dialogs/win/ImageGalleryForm.h"
#include "dialogs/win/HyThread.h"
#include "document/win/PictureReadAhead.h"
#include "foundation/PictureFault.h"
#include "foundation/HyFileUtils.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Hints.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/model/SkinData.h"

using namespace guitest;
using namespace Gallery;

namespace {

using MenuKeys = std::vector<std::vector<WORD>>;

void RightClick()
{
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, In, sizeof(INPUT));
}

void TypeKey(WORD Vk, bool Down)
{
    INPUT In = {};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = Vk;
    In.ki.dwFlags = Down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &In, sizeof(INPUT));
    Pump();
}

class TServices : public TMainWindowServices {
public:
    std::uintptr_t MainWindowHandle() const override { return 0; }
    bool OpenImageFile(const String& FileName) override
    {
        if (OnOpen) return OnOpen(FileName);
        Opened = FileName;
        return true;
    }
    void InsertImageFiles(const String& Folder, const String& Files) override
    {
        InsertFolder = Folder;
        Inserted = Files;
    }
    void AddWatermark(bool, const String&, Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer, bool,
                      TColor) override
    {
    }
    void AfterModalDialog() override {}
    void clColorShowTrackMenu(TObject*) override {}
    void clColorHideTrackMenu(TObject*) override {}
    void clColorColorDialogClose(TObject*) override {}
    TColor PanelBackColor() const override { return clBtnFace; }
    String Opened, InsertFolder, Inserted;
    // In place of the editor's open, when set.
    std::function<bool(const String&)> OnOpen;
};

// The most memory the process has held.
Int64 PeakMemory()
{
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return static_cast<Int64>(std::max(C.PeakPagefileUsage, C.PeakWorkingSetSize));
}

// A gallery disk that takes Room pictures, then refuses every write as a full
// disk does (the bare stream error). Every name decodes to a 40 x 30 picture,
// and a ".tif" is stored as PNG: each added file is written through here.
class TFullDiskPlatform : public TGalleryPlatform {
public:
    std::unique_ptr<TCustomBitmap32> DecodeImage(const String&) override
    {
        if (OnDecode) OnDecode();
        auto B = std::make_unique<TCustomBitmap32>();
        B->SetSize(40, 30);
        B->Clear(0xFF3060C0);
        return B;
    }
    void WriteImage(TCustomBitmap32* Bitmap, const String& FileName, TImageFormat Type) override
    {
        if (Writes++ >= Room) throw EWriteError(u"Stream write error");
        WinGalleryPlatform().WriteImage(Bitmap, FileName, Type);
    }
    std::shared_ptr<void> LockIdCounter(const String& Folder) override
    {
        return WinGalleryPlatform().LockIdCounter(Folder);
    }
    Integer Room = 1000, Writes = 0;
    std::function<void()> OnDecode;
};

const TColor32 Colours[] = {0xFFE01010, 0xFF10C010, 0xFF1010E0, 0xFFE0E010, 0xFF10E0E0, 0xFFE010E0};

class GalleryTest : public GlobalsTest {
protected:
    TSkinClockScope Clock;
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SendPointer(Point(Screen->Width() - 1, Screen->Height() - 1));
        Folder = Dir / u"Gallery\\";
        Source = Dir / u"Source\\";
        ForceDirectories(Source);
    }
    void TearDown() override
    {
        if (GetAsyncKeyState(VK_LBUTTON) < 0) LeftButton(false);
        Pump();
        delete Form;
        Form = nullptr;
        TfrmImageGallery::ThumbWorkers = 0;
        GlobalsTest::TearDown();
    }
    // Files "a.bmp", "b.bmp" ... of one colour each, 40 x 30.
    std::vector<String> MakeFiles(Integer N)
    {
        std::vector<String> Files;
        for (Integer I = 0; I < N; ++I) {
            TCustomBitmap32 B;
            B.SetSize(40, 30);
            B.Clear(Colours[I % 6]);
            const String F = Source + String(1, static_cast<char16_t>(u'a' + I)) + u".bmp";
            WinGalleryPlatform().WriteImage(&B, F, ifBmp);
            Files.push_back(F);
        }
        return Files;
    }
    // JPEG photos "p00.jpg" ... of 320 x 240, a different gradient each: their
    // thumbnails come through the reduced decode and the shrink.
    std::vector<String> MakePhotos(Integer N)
    {
        std::vector<String> Files;
        for (Integer I = 0; I < N; ++I) {
            TBitmap32 B;
            B.SetSize(320, 240);
            for (Integer Y = 0; Y < 240; ++Y)
                for (Integer X = 0; X < 320; ++X)
                    B.SetPixel(X, Y, 0xFF000000 | TColor32((X * 7 / 9 + I * 13) & 0xFF) << 16 |
                                         TColor32((Y + I * 5) & 0xFF) << 8 | TColor32(((X ^ Y) + I) & 0xFF));
            const String F = Source + u"p" + IntToStr(10 + I) + u".jpg";
            SaveBitmap32ToFile(&B, F, ifJpg, 9);
            Files.push_back(F);
        }
        return Files;
    }
    void Open(TGalleryPlatform& Platform = WinGalleryPlatform())
    {
        Form = new TfrmImageGallery(nullptr, Skin.get(), &Services, Folder, Platform);
        Form->SetFormStyle(fsStayOnTop);
        Form->SetBounds(0, 0, 800, 560);
        Form->Confirm = [this](const String&) {
            ++Asked;
            return Answer;
        };
        Form->Inform = [this](const String& T) { Informed.push_back(T); };
        Form->Show();
        WaitShown(Form);
        // A new folder shows its set-up panel until the cliparts are in, 1.5 s on.
        if (Form->pnlInit->Visible()) {
            Clock.Clock.Advance(1499);
            EXPECT_TRUE(Form->pnlInit->Visible());
            Clock.Clock.Advance(1);
        }
        EXPECT_FALSE(Form->pnlInit->Visible());
        EXPECT_FALSE(Form->InitTimerRunning());
        Pump();
    }
    String Names()
    {
        String S;
        for (Integer I = 0; I < Form->Table()->ItemCount(); ++I)
            S += Form->Table()->GetItem(I)->GetItem(icName)->Text() + u" ";
        return S;
    }
    bool AllThumbs()
    {
        for (Integer I = 0; I < Form->Table()->ItemCount(); ++I)
            if (!Form->Table()->GetItem(I)->Data()) return false;
        return true;
    }
    // A point of the tile area, in its own coordinates, on the screen.
    TPoint BoxAt(Integer X, Integer Y) { return Form->boxScroll->ClientToScreen(Point(X, Y)); }
    String BalloonText()
    {
        wchar_t Text[128] = {};
        TTTOOLINFOW Tool = {};
        Tool.cbSize = sizeof(Tool);
        Tool.uId = 1;
        Tool.lpszText = Text;
        SendMessageW(Form->Hint1->Handle(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&Tool));
        return FromWStr(Text);
    }
    bool BalloonShown() { return Form->Hint1->Handle() && IsWindowVisible(Form->Hint1->Handle()); }
    // A right click on a category's node, whose menu the driver works.
    void RightClickNode(Integer Row)
    {
        TTreeNode* N = Form->tvType->NodeOfRow(Row);
        ASSERT_NE(N, nullptr);
        const TRect R = N->DisplayRect(true);
        SendPointer(Form->tvType->ClientToScreen(Point(R.Left + 4, (R.Top + R.Bottom) / 2)));
        // Both at once: the tree waits for the release inside its handling of the press.
        RightClick();
        // The menu opens under the pointer; left there, a late move over its first item takes
        // the highlight back from the keys the driver types. Queued behind the click, this move
        // reaches the menu before those keys.
        SendPointer(Point(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1));
        Pump();
    }
    // A left click on a category's node, press and release at once (the tree
    // waits for the release inside its handling of the press).
    void ClickNode(Integer Row)
    {
        TTreeNode* N = Form->tvType->NodeOfRow(Row);
        ASSERT_NE(N, nullptr);
        const TRect R = N->DisplayRect(true);
        SendPointer(Form->tvType->ClientToScreen(Point(R.Left + 4, (R.Top + R.Bottom) / 2)));
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_MOUSE;
        In[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        In[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, In, sizeof(INPUT));
    }
    // Add pressed and File given to the system's open dialog: true once the
    // dialog came and was answered.
    bool AddThroughTheButton(const String& File)
    {
        guitest::TModalDriver Driver(L"#32770", [&](HWND D) {
            // The name box of either layout of the system's dialog.
            SetDlgItemTextW(D, 0x480, WStr(File));
            SetDlgItemTextW(D, 0x47C, WStr(File));
            SendMessageW(D, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(D, IDOK)));
        });
        Click(ScreenCentre(Form->sbAdd));
        return PumpUntil([&] { return Driver.Found(); }, DisplayBound);
    }
    // A file's bytes; none when it is not there.
    static std::string FileBytes(const String& F)
    {
        TMemoryStream M;
        if (FileExists(F)) M.LoadFromFile(F);
        return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    }
    // Sets a file's last write Hours hours back.
    static void WrittenHoursAgo(const String& F, Integer Hours)
    {
        HANDLE H = CreateFileW(WStr(F), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(H, INVALID_HANDLE_VALUE);
        FILETIME Now;
        GetSystemTimeAsFileTime(&Now);
        ULARGE_INTEGER T{{Now.dwLowDateTime, Now.dwHighDateTime}};
        T.QuadPart -= ULONGLONG(Hours) * 3600 * 10000000;
        const FILETIME Written{T.LowPart, T.HighPart};
        SetFileTime(H, nullptr, nullptr, &Written);
        CloseHandle(H);
    }
    TPoint TileAt(Integer I, Integer DX, Integer DY)
    {
        return Form->Tile(I)->ClientToScreen(Point(DX, DY));
    }
    void ClickTile(Integer I, WORD Held = 0)
    {
        SendPointer(TileAt(I, 20, 20));
        if (Held) TypeKey(Held, true);
        LeftButton(true);
        Pump();
        LeftButton(false);
        ASSERT_TRUE(PumpUntil([] { return !ActiveDragObject(); }));
        if (Held) TypeKey(Held, false);
        Pump();
    }

    String Folder, Source;
    TServices Services;
    // A platform the window may use up to its end (it saves through it when it goes).
    TFullDiskPlatform Disk;
    TfrmImageGallery* Form = nullptr;
    // The skin the window wears (none unless a test loads one), as the main window gives it its own.
    std::unique_ptr<TsfSkinData> Skin;
    bool Answer = true;
    Integer Asked = 0;
    std::vector<String> Informed;
};

}  // namespace

TEST_F(GalleryTest, AddedFilesComeNewestFirstWithTheirThumbnails)
{
    const std::vector<String> Files = MakeFiles(3);
    Open();
    ASSERT_EQ(Form->TypeIndex(), 1);  // a new folder opens its second default category
    Form->CreateFromImageFiles(Files, true);
    EXPECT_EQ(Names(), u"c b a ");
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    // Each tile shows its picture: the thumbnail's middle has the file's colour.
    for (Integer I = 0; I < 3; ++I) {
        TRow* R = Form->Table()->GetItem(I);
        EXPECT_EQ(R->GetItem(icThumbW)->Value(), 40);
        const TPoint O = ThumbOrigin(40, 30, Form->Geometry());
        const TPoint P = TileAt(I, O.X + 20, O.Y + 15);
        const TColor32 Want = Colours[2 - I];
        const COLORREF Expect = RGB((Want >> 16) & 0xFF, (Want >> 8) & 0xFF, Want & 0xFF);
        EXPECT_TRUE(PumpUntilShown([&] { return ScreenPixelNow(P.X, P.Y) == Expect; })) << I;
    }
    // A file that cannot be read is reported and the rest still come in.
    const String Bad = Source + u"bad.png";
    TStringList L;
    L.Add(u"not a picture");
    L.SaveToFile(Bad);
    Form->CreateFromImageFiles({Bad, Files[0]}, true);
    EXPECT_EQ(Informed.size(), 1u);
    EXPECT_EQ(Names(), u"a c b a ");
}

TEST_F(GalleryTest, TheGridFollowsTheSlider)
{
    MakeFiles(4);
    Open();
    Form->CreateFromImageFiles(MakeFiles(4), true);
    Form->SetThumbSize(60);
    const TThumbGeometry& G = Form->Geometry();
    EXPECT_EQ(Form->Tile(0)->Width(), 75);
    EXPECT_EQ(Form->Tile(0)->Height(), 76);
    // Four tiles fill less than the view: they start at the grid's margin.
    EXPECT_EQ(Form->Tile(0)->Top(), 12);
    ASSERT_GE(Form->ColCount(), 2);
    EXPECT_EQ(Form->Tile(1)->Left() - Form->Tile(0)->Left(), 87);
    EXPECT_EQ(G.DisplayHeight, 88);
    // The thumbnails are read again for the new size.
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    EXPECT_EQ(Form->Table()->GetItem(0)->GetItem(icThumbW)->Value(), 40);
    Form->SetThumbSize(200);
    EXPECT_EQ(Form->Tile(0)->Width(), 215);
    EXPECT_EQ(Form->Tile(0)->Height(), 181);
    EXPECT_EQ(Form->Tile(0)->Top(), 12);
}

TEST_F(GalleryTest, InsertPassesTheSelectionLastSelectedFirst)
{
    const std::vector<String> Files = MakeFiles(6);
    Open();
    Form->CreateFromImageFiles(Files, true);
    Form->SetThumbSize(60);
    ClickTile(2);
    ClickTile(5, VK_CONTROL);
    ASSERT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{2, 5}));
    const String N2 = Form->Table()->GetItem(2)->GetItem(icFile)->Text();
    const String N5 = Form->Table()->GetItem(5)->GetItem(icFile)->Text();
    Click(ScreenCentre(Form->sbInsert));
    ASSERT_TRUE(PumpUntil([&] { return !Services.Inserted.empty(); }));
    EXPECT_EQ(Services.Inserted, N5 + u"|" + N2 + u"|");
    EXPECT_EQ(Services.InsertFolder, Folder + u"Files\\");
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(Form->Handle()); }));
}

TEST_F(GalleryTest, DraggedTilesLandBeforeTheTileDroppedOn)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(6), true);
    Form->SetThumbSize(60);
    EXPECT_EQ(Names(), u"f e d c b a ");
    ClickTile(1);
    ClickTile(2, VK_SHIFT);
    ASSERT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{1, 2}));
    SendPointer(TileAt(1, 30, 30));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return Form->Tile(1)->Dragging(); }));
    SendPointer(TileAt(1, 40, 40));
    SendPointer(TileAt(5, 30, 30));
    SendPointer(TileAt(5, 10, 30));  // left half of row 5
    ASSERT_TRUE(PumpUntil([&] { return Form->pnlMove->Visible(); }));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([] { return !ActiveDragObject(); }));
    EXPECT_EQ(Names(), u"f c b e d a ");
    EXPECT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{3, 4}));
    EXPECT_FALSE(Form->pnlMove->Visible());
}

TEST_F(GalleryTest, DeletingAsksFirstAndTakesTheFiles)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(3), true);
    Form->SelectImage(1);
    const String Stored = Folder + u"Files\\" + Form->Table()->GetItem(1)->GetItem(icFile)->Text();
    ASSERT_TRUE(FileExists(Stored));
    Answer = false;
    Form->DeleteSelected(true);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Names(), u"c b a ");
    Answer = true;
    Form->DeleteSelected(true);
    EXPECT_EQ(Names(), u"c a ");
    EXPECT_FALSE(FileExists(Stored));
}

TEST_F(GalleryTest, TilesDroppedOnACategoryMoveThere)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(3), true);
    Form->SelectImage(0);
    const Integer Id = Form->Table()->GetItem(0)->GetItem(icId)->Value();
    TTreeNode* Target = Form->tvType->NodeOfRow(2);
    ASSERT_NE(Target, nullptr);
    Form->tvType->OnDragDropFinished(Form->Tile(0), nullptr, Target);
    EXPECT_EQ(Names(), u"b a ");
    TDataTable* T2 = Form->Store()->ImageTable(2);
    ASSERT_EQ(T2->ItemCount(), 1);
    EXPECT_EQ(T2->GetItem(0)->GetItem(icId)->Value(), Id);
    EXPECT_EQ(Form->Store()->CategoryOfItem(Id), 2);
    EXPECT_TRUE(T2->GetProp(ImagePropNeedsSort)->AsBool());
    EXPECT_EQ(Target->Text().substr(Target->Text().size() - 3), u"(1)");
}

// Tiles dragged by the mouse onto another category go there with their
// selection: nothing is left selected, so Edit and Insert are disabled and a
// click on either does nothing. They stayed enabled, Edit doing nothing and
// Insert hiding the window with nothing inserted.
TEST_F(GalleryTest, TilesDraggedOntoACategoryLeaveNothingToEditOrInsert)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(3), true);
    Form->SetThumbSize(60);
    for (const bool Two : {false, true}) {
        SCOPED_TRACE(Two ? "two tiles" : "one tile");
        ClickTile(0);
        if (Two) ClickTile(1, VK_CONTROL);
        ASSERT_EQ(SelectedRows(Form->Table()).size(), Two ? 2u : 1u);
        EXPECT_EQ(Form->sbEdit->Enabled(), !Two);
        EXPECT_TRUE(Form->sbInsert->Enabled());
        const Integer Before = Form->Table()->ItemCount();
        TTreeNode* Target = Form->tvType->NodeOfRow(2);
        ASSERT_NE(Target, nullptr);
        const TRect R = Target->DisplayRect(true);
        const TPoint Over = Form->tvType->ClientToScreen(Point(R.Left + 4, (R.Top + R.Bottom) / 2));
        SendPointer(TileAt(0, 30, 30));
        LeftButton(true);
        ASSERT_TRUE(PumpUntil([&] { return Form->Tile(0)->Dragging(); }));
        SendPointer(TileAt(0, 40, 40));
        SendPointer(Over);
        ASSERT_TRUE(PumpUntil([&] {
            TDragObject* D = ActiveDragObject();
            return D && D->DragTarget() == Form->tvType && D->DragPos() == Over;
        }));
        LeftButton(false);
        ASSERT_TRUE(PumpUntil([] { return !ActiveDragObject(); }));
        ASSERT_EQ(Form->Table()->ItemCount(), Before - (Two ? 2 : 1));
        EXPECT_TRUE(SelectedRows(Form->Table()).empty());
        EXPECT_FALSE(Form->sbEdit->Enabled());
        EXPECT_FALSE(Form->sbInsert->Enabled());
        // The buttons as the user meets them: clicks that change nothing.
        for (TControl* Button : {static_cast<TControl*>(Form->sbEdit), static_cast<TControl*>(Form->sbInsert)}) {
            Click(ScreenCentre(Button));
            Pump();
            EXPECT_TRUE(IsWindowVisible(Form->Handle()));
        }
        EXPECT_EQ(Services.Opened, String());
        EXPECT_EQ(Services.Inserted, String());
        if (Two) break;
        // Back, to drag two.
        Form->CreateFromImageFiles(MakeFiles(1), true);
    }
}

TEST_F(GalleryTest, ADeletedCategoryRememberedAsShownIsPassedOver)
{
    {
        Open();
        Form->Store()->Catalog()->GetItem(1)->GetItem(ccDeleted)->SetAsBool(true);
        Form->Store()->SetShownCategory(1);
        Form->Store()->Catalog()->GetProp(CatalogPropShown)->SetValue(1);
        Form->Store()->Save();
        delete Form;
        Form = nullptr;
    }
    Open();
    EXPECT_EQ(Form->TypeIndex(), 0);
    EXPECT_EQ(Form->tvType->NodeOfRow(1), nullptr);
}

TEST_F(GalleryTest, TheSizeSliderShowsItsSizeInABalloonAndSetsTheGridOnRelease)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(4), true);
    TsfSkinSlider* S = Form->sliderImageSize;
    ASSERT_EQ(S->Value(), 110);
    const TRect T = S->Core().ThumbRect();
    const TPoint Grip = S->ClientToScreen(Point((T.Left + T.Right) / 2, (T.Top + T.Bottom) / 2));
    const Integer BalloonY = S->ClientToScreen(Point(0, 0)).Y + 35;
    // Entering the slider shows the size it stands at.
    SendPointer(Grip);
    ASSERT_TRUE(PumpUntil([&] { return BalloonShown(); }));
    EXPECT_EQ(BalloonText(), u"Thumbnail size: 110 \u00d7 82");
    // Dragging the thumb shows each size on the way, below the slider at the pointer.
    LeftButton(true);
    Pump();
    SendPointer(Point(Grip.X - 20, Grip.Y));
    ASSERT_LT(S->Value(), 110);
    const Integer V = S->Value();
    EXPECT_EQ(BalloonText(), u"Thumbnail size: " + IntToStr(V) + u" \u00d7 " + IntToStr(V * 3 / 4));
    RECT R;
    GetWindowRect(Form->Hint1->Handle(), &R);
    EXPECT_LE(std::abs(R.left - (Grip.X - 20)), 400);
    EXPECT_TRUE(R.top >= BalloonY - 5 || R.bottom <= BalloonY + 5) << R.top << " " << R.bottom;
    // The grid keeps its size until the thumb is let go, at the smallest size here.
    EXPECT_EQ(Form->Tile(0)->Width(), 125);
    SendPointer(Point(S->ClientToScreen(Point(0, 0)).X - 30, Grip.Y));
    ASSERT_EQ(S->Value(), 60);
    LeftButton(false);
    Pump();
    EXPECT_EQ(Form->Tile(0)->Width(), 75);
    EXPECT_EQ(Form->Tile(0)->Height(), 76);
    EXPECT_EQ(Form->Tile(1)->Left() - Form->Tile(0)->Left(), 87);
    EXPECT_EQ(Form->Geometry().DisplayHeight, 88);
    EXPECT_EQ(ConfigTable->GetItem(6)->GetItem(2)->Value(), 60);
    // Leaving the slider hides the balloon.
    SendPointer(ScreenCentre(Form->lblMsg));
    EXPECT_TRUE(PumpUntil([&] { return !BalloonShown(); }));
    EXPECT_FALSE(Form->Hint1->ShowingHint());
}

TEST_F(GalleryTest, ARubberBandSelectsTheTilesItCrossesAndAClickBesideThemNone)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(6), true);
    Form->SetThumbSize(60);
    ASSERT_EQ(Form->ColCount(), 6);
    // A category shorter than the view starts at its top.
    EXPECT_EQ(Form->ScrollBar1->Position(), 0);
    EXPECT_EQ(Form->Tile(0)->Top(), 12);
    // From below tile 4 up into tile 1: tiles 1 to 4 are crossed by more than a quarter.
    const Integer Y0 = 12 + Form->Geometry().ImageHeight + 40;
    const TPoint From = BoxAt(Form->Tile(4)->Left() + 40, Y0);
    const TPoint To = BoxAt(Form->Tile(1)->Left() + 30, 40);
    SendPointer(From);
    LeftButton(true);
    Pump();
    EXPECT_TRUE(Form->DragTimerRunning());
    SendPointer(Point(From.X - 10, From.Y - 10));
    SendPointer(To);
    EXPECT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{1, 2, 3, 4}));
    EXPECT_EQ(Form->lblMsg->Caption(), GetLangText(6, 40) + u" 4 " + GetLangText(6, 41));
    // The band's dotted outline is on the screen while it is dragged, and gone after.
    auto BandEdge = [&] {
        return ScreenPixelNow(From.X - 20, From.Y - 1) != RGB(255, 255, 255) ||
               ScreenPixelNow(From.X - 21, From.Y - 1) != RGB(255, 255, 255);
    };
    EXPECT_TRUE(PumpUntilShown(BandEdge));
    LeftButton(false);
    Pump();
    EXPECT_FALSE(Form->DragTimerRunning());
    EXPECT_TRUE(PumpUntilShown([&] { return !BandEdge(); }));
    EXPECT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{1, 2, 3, 4}));
    // A plain click on the empty area lets every tile go.
    Click(From);
    EXPECT_TRUE(SelectedRows(Form->Table()).empty());
    EXPECT_EQ(Form->lblMsg->Caption(), u"");
}

TEST_F(GalleryTest, ARubberBandDraggedPastTheEdgeScrollsTheGridOnItsClock)
{
    Open();
    std::vector<String> Files = MakeFiles(20);
    Form->CreateFromImageFiles(Files, true);
    Form->SetThumbSize(200);
    Pump();
    TsfSkinScrollBar* Bar = Form->ScrollBar1;
    const Integer Step = Form->Geometry().DisplayHeight / 2;
    const Integer Last = Bar->Max() - Form->boxScroll->Height();
    ASSERT_EQ(Form->ColCount(), 2);
    ASSERT_GT(Last, 3 * Step);
    ASSERT_EQ(Bar->Position(), 0);
    // The band starts in the margin left of the first tile.
    SendPointer(BoxAt(4, 4));
    LeftButton(true);
    Pump();
    SendPointer(BoxAt(60, 60));
    // The press and the move reach the grid in their own time on a busy machine.
    ASSERT_TRUE(PumpUntil([&] { return Form->DragTimerRunning(); }));
    // Inside the area nothing scrolls.
    Clock.Clock.Advance(400);
    EXPECT_EQ(Bar->Position(), 0);
    // Below it, one small step every 200 ms.
    const TPoint Below = BoxAt(60, Form->boxScroll->Height() + 8);
    SendPointer(Below);
    Clock.Clock.Advance(199);
    EXPECT_EQ(Bar->Position(), 0);
    Clock.Clock.Advance(1);
    EXPECT_EQ(Bar->Position(), Step);
    Clock.Clock.Advance(400);
    EXPECT_EQ(Bar->Position(), 3 * Step);
    // The band still reaches from where it began: the rows scrolled away stay picked.
    SendPointer(Point(Below.X + 1, Below.Y));
    const std::vector<Integer> Picked = SelectedRows(Form->Table());
    ASSERT_FALSE(Picked.empty());
    EXPECT_EQ(Picked.front(), 0);
    EXPECT_GE(Picked.back(), 2 * ((3 * Step + Form->boxScroll->Height()) / Form->Geometry().DisplayHeight));
    // It stops at the end, and goes back up above the area.
    Clock.Clock.Advance(200 * 40);
    EXPECT_EQ(Bar->Position(), Last);
    SendPointer(BoxAt(60, -8));
    Clock.Clock.Advance(200);
    EXPECT_EQ(Bar->Position(), Last - Step);
    LeftButton(false);
    Pump();
    EXPECT_FALSE(Form->DragTimerRunning());
    Clock.Clock.Advance(1000);
    EXPECT_EQ(Bar->Position(), Last - Step);
}

TEST_F(GalleryTest, TheCategoryMenuMakesRenamesAndDeletesCategories)
{
    Open();
    TDataTable* Cat = Form->Store()->Catalog();
    ASSERT_EQ(Cat->ItemCount(), 5);
    Form->tvType->NodeOfRow(0)->Expand(false);
    Pump();
    // Over a category with children: delete is offered disabled; closing takes the highlight away.
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_ESCAPE}});
        RightClickNode(0);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    Pump();
    EXPECT_FALSE(Form->muTypeDelete->Enabled());
    EXPECT_EQ(Form->tvType->DropTarget(), nullptr);
    // New child of the last category, named as it is typed.
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        RightClickNode(4);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return Cat->ItemCount() == 6 && Form->tvType->IsEditing(); }));
    for (WORD K : {'T', 'R', 'I', 'P', 'S'}) {
        TypeKey(K, true);
        TypeKey(K, false);
    }
    TypeKey(VK_RETURN, true);
    TypeKey(VK_RETURN, false);
    ASSERT_TRUE(PumpUntil([&] { return !Form->tvType->IsEditing(); }));
    EXPECT_EQ(Cat->GetItem(5)->GetItem(ccParent)->Value(), 4);
    EXPECT_EQ(Cat->GetItem(5)->GetItem(ccName)->Text(), u"trips");
    // Rename it (a new category has no children, so delete is offered).
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        RightClickNode(5);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    EXPECT_TRUE(Form->muTypeDelete->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->IsEditing(); }));
    TypeKey(VK_END, true);
    TypeKey(VK_END, false);
    TypeKey('2', true);
    TypeKey('2', false);
    TypeKey(VK_RETURN, true);
    TypeKey(VK_RETURN, false);
    ASSERT_TRUE(PumpUntil([&] { return !Form->tvType->IsEditing(); }));
    EXPECT_EQ(Cat->GetItem(5)->GetItem(ccName)->Text(), u"trips2");
    // The category shown is the renamed one: its path and the caption say the new name at once.
    const String Path = Form->tvType->GetNodePathString(Form->tvType->NodeOfRow(5), u" >> ");
    ASSERT_GE(Path.size(), 10u);
    EXPECT_EQ(Path.substr(Path.size() - 10), u" >> trips2");
    EXPECT_EQ(Form->lblPath->Caption(), Path);
    EXPECT_EQ(Form->Caption(), Path);
    // Delete asks; No keeps it, Yes takes it away.
    Answer = false;
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_UP}, {VK_RETURN}});
        RightClickNode(5);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return Asked == 1; }));
    EXPECT_NE(Form->tvType->NodeOfRow(5), nullptr);
    Answer = true;
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_UP}, {VK_RETURN}});
        RightClickNode(5);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return Asked == 2; }));
    EXPECT_EQ(Form->tvType->NodeOfRow(5), nullptr);
    EXPECT_TRUE(Cat->GetItem(5)->GetItem(ccDeleted)->AsBool());
}

// A rename given up with Escape, and another category clicked at once: the
// row renamed shows its name with its count again, as before the rename, and
// the row clicked keeps its own. The tree's refresh after a rename once wrote
// back whichever row was chosen when it came, and the row renamed stayed
// without its count.
TEST_F(GalleryTest, ARenameGivenUpWithEscapeGetsItsCountBackWhenAnotherRowIsClicked)
{
    Open();
    TDataTable* Cat = Form->Store()->Catalog();
    Form->tvType->NodeOfRow(0)->Expand(false);
    Pump();
    const Integer Renamed = Form->Store()->ShownCategory(), Clicked = 3;
    ASSERT_NE(Renamed, Clicked);
    Form->CreateFromImageFiles(MakeFiles(2), true);
    const String Name = Cat->GetItem(Renamed)->GetItem(ccName)->Text();
    const String ClickedName = Cat->GetItem(Clicked)->GetItem(ccName)->Text();
    ASSERT_EQ(Form->tvType->NodeOfRow(Renamed)->Text(), CategoryNodeText(Name, 2));
    // The renamed row as it shows with the other row chosen.
    ClickNode(Clicked);
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->Selected() == Form->tvType->NodeOfRow(Clicked); }));
    const TRect Shown = Form->tvType->NodeOfRow(Renamed)->DisplayRect(false);
    const TPoint At = Form->tvType->ClientToScreen(Point(Shown.Left, Shown.Top));
    const TRect Row{At.X, At.Y, At.X + Shown.Width(), At.Y + Shown.Height()};
    const TRect Whole{0, 0, Row.Width(), Row.Height()};
    auto Before = CaptureScreen(Row);
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        RightClickNode(Renamed);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->IsEditing(); }));
    TypeKey(VK_ESCAPE, true);
    TypeKey(VK_ESCAPE, false);
    ASSERT_TRUE(PumpUntil([&] { return !Form->tvType->IsEditing(); }));
    ClickNode(Clicked);
    ASSERT_TRUE(PumpUntil([&] {
        return Form->tvType->Selected() == Form->tvType->NodeOfRow(Clicked) && Form->lblPath->Caption().ends_with(ClickedName);
    }));
    // The refresh comes 300 ms after the rename began.
    Clock.Clock.Advance(300);
    EXPECT_FALSE(Form->tvType->EditTimerRunning());
    EXPECT_TRUE(Form->tvType->ReadOnly());
    EXPECT_EQ(Cat->GetItem(Renamed)->GetItem(ccName)->Text(), Name);
    EXPECT_EQ(Cat->GetItem(Clicked)->GetItem(ccName)->Text(), ClickedName);
    EXPECT_EQ(std::string(UTF8Encode(Form->tvType->NodeOfRow(Renamed)->Text())),
              std::string(UTF8Encode(CategoryNodeText(Name, 2))));
    EXPECT_EQ(std::string(UTF8Encode(Form->tvType->NodeOfRow(Clicked)->Text())),
              std::string(UTF8Encode(CategoryNodeText(ClickedName, 0))));
    // And the screen shows it so.
    EXPECT_TRUE(PumpUntilShown([&] { return DifferenceBox(*CaptureScreen(Row), *Before, Whole).Width() <= 0; }));
}

// A disk that fills up during an add: the add stops at the file that could
// not be written and says which it was and that the disk is full; what was
// stored is shown, and the window works on (another category opens by a
// click, the capture may go on).
TEST_F(GalleryTest, AFullDiskEndsTheAddSayingWhyAndShowsWhatWasStored)
{
    Disk.Room = 2;
    Open(Disk);
    std::vector<bool> Adding;
    Form->OnAddingImages = [&](bool A) { Adding.push_back(A); };
    Form->FreeBytes = [](const String&) -> Int64 { return 4096; };
    std::vector<String> Files;
    for (Integer I = 1; I <= 5; ++I) Files.push_back(Source + u"p" + IntToStr(I) + u".tif");
    Form->CreateFromImageFiles(Files, true);
    const String Stored = Folder + u"Files\\";
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_NE(Informed[0].find(u"\"" + Files[2] + u"\""), String::npos) << std::string(UTF8Encode(Informed[0]));
    EXPECT_NE(Informed[0].find(Format(GetLangText(6, 125), {ExtractFileDrive(Stored), Stored})), String::npos);
    EXPECT_NE(Informed[0].find(Format(GetLangText(6, 126), {2, 5})), String::npos);
    EXPECT_EQ(Names(), u"p2 p1 ");
    EXPECT_FALSE(Form->Pending());
    EXPECT_EQ(Adding, (std::vector<bool>{true, false}));
    EXPECT_EQ(Form->lblMsg->Caption().find(GetLangText(6, 43)), String::npos);
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    // Another category opens by a click on its node.
    ClickNode(2);
    ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 2; }));
    EXPECT_EQ(Form->Table()->ItemCount(), 0);
    // With room left on the disk, the failure is told in the user's words
    // (the platform's "Stream write error" is no message of theirs).
    Disk.Writes = 0;
    Disk.Room = 0;
    Form->FreeBytes = [](const String&) -> Int64 { return Int64(1) << 40; };
    Form->CreateFromImageFiles({Source + u"q.tif"}, true);
    ASSERT_EQ(Informed.size(), 2u);
    // The folder named quoted, as every message names a file or a folder.
    EXPECT_NE(Informed[1].find(u"\"" + Stored + u"\": " + GetLangText(1, 561)), String::npos) << UTF8Encode(Informed[1]);
    EXPECT_NE(Informed[1].find(Format(GetLangText(6, 126), {0, 1})), String::npos);
    EXPECT_FALSE(Form->Pending());
}

// A click on another category while images are being added leaves the tree
// on the category the images go into, the one the grid shows, until they are
// in; then the category clicked opens.
TEST_F(GalleryTest, ACategoryClickedDuringAnAddLeavesTreeAndGridTogether)
{
    Open(Disk);
    ASSERT_EQ(Form->TypeIndex(), 1);
    Integer Changes = 0, Decoded = 0;
    auto Handler = Form->tvType->OnChange;
    Form->tvType->OnChange = [&](TObject* S, TTreeNode* N) {
        ++Changes;
        Handler(S, N);
    };
    bool TogetherDuringAdd = false;
    Disk.OnDecode = [&] {
        ++Decoded;
        if (Decoded == 3)
            TogetherDuringAdd = Form->TypeIndex() == 1 && Form->tvType->Selected() == Form->tvType->NodeOfRow(1);
        if (Decoded != 2) return;
        ClickNode(4);
        ASSERT_TRUE(PumpUntil([&] { return Changes > 0; }));
        Pump();
    };
    Form->CreateFromImageFiles({Source + u"x.tif", Source + u"y.tif", Source + u"z.tif"}, true);
    Pump();
    EXPECT_GT(Changes, 0);
    EXPECT_TRUE(TogetherDuringAdd);
    EXPECT_EQ(Form->Store()->ImageTable(1)->ItemCount(), 3);
    // The click is not lost: the category clicked opens once the images are in.
    ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 4; }));
    EXPECT_EQ(Form->tvType->Selected(), Form->tvType->NodeOfRow(4));
    EXPECT_EQ(Form->Table()->ItemCount(), 0);
    EXPECT_EQ(Form->lblPath->Caption(), Form->tvType->GetNodePathString(Form->tvType->NodeOfRow(4), u" >> "));
    // Once the add is over, a click opens the category (another node: no double click).
    ClickNode(3);
    ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 3; }));
    EXPECT_EQ(Form->tvType->Selected(), Form->tvType->NodeOfRow(3));
}

// What an add stored is on disk once the add ends, before the window goes
// (a program that ends then, the power gone, loses nothing): the rows naming
// the stored files, and the catalogue with the category's count, and no add's
// marker. Stored files that an add left unnamed (its marker beside them) are
// cleared when the window opens, once they are an hour old (younger ones may
// be another window's add under way).
TEST_F(GalleryTest, AnAddIsOnDiskWhenItEndsAndUnnamedFilesGoOnOpen)
{
    const std::vector<String> Files = MakeFiles(3);
    Open();
    const Integer Shown = Form->TypeIndex();
    Form->CreateFromImageFiles(Files, true);
    ASSERT_EQ(Names(), u"c b a ");
    auto Table = NewImageTable();
    Table->Load(Folder + IntToStr(Shown) + u".dat");
    ASSERT_EQ(Table->ItemCount(), 3);
    for (Integer I = 0; I < 3; ++I) {
        const String F = Folder + u"Files\\" + Table->GetItem(I)->GetItem(icFile)->Text();
        EXPECT_TRUE(FileExists(F)) << I;
        EXPECT_FALSE(FileExists(UnfinishedAddMarker(F))) << I;
    }
    auto Catalog = NewCatalogTable();
    Catalog->Load(Folder + u"Catalog.dat");
    EXPECT_EQ(Catalog->GetItem(Shown)->GetItem(ccCount)->Text(), u"3");
    delete Form;
    Form = nullptr;

    // Two files an add left without their rows, one of them two hours old.
    auto LeftByAnAdd = [&](const String& Name, Integer HoursAgo) {
        const String F = Folder + u"Files\\" + Name;
        { TFileStream Marker(UnfinishedAddMarker(F), fmCreate); }
        WrittenHoursAgo(UnfinishedAddMarker(F), HoursAgo);
        WrittenHoursAgo(F, HoursAgo);
        return F;
    };
    const String Old = LeftByAnAdd(u"2.bmp", 2), Young = LeftByAnAdd(u"3.bmp", 0);
    Table->RemoveItemByIndex(1);  // "b", item 2
    Table->RemoveItemByIndex(0);  // "c", item 3
    Table->SaveAs(Folder + IntToStr(Shown) + u".dat");
    Open();
    EXPECT_EQ(Names(), u"a ");
    EXPECT_FALSE(FileExists(Old));
    EXPECT_FALSE(FileExists(UnfinishedAddMarker(Old)));
    EXPECT_TRUE(FileExists(Young));
    EXPECT_TRUE(FileExists(UnfinishedAddMarker(Young)));
    EXPECT_TRUE(FileExists(Folder + u"Files\\1.bmp"));
}

// A new gallery imports the cliparts its list names, and no pictures from a
// folder the list names outside them.
TEST_F(GalleryTest, TheFirstRunImportsNoPicturesFromOutsideTheCliparts)
{
    const String Cliparts = DataFolder + u"Media\\Cliparts\\";
    const String Outside = DataFolder + u"Media\\Outside\\";
    ForceDirectories(Cliparts + u"0");
    ForceDirectories(Outside);
    TCustomBitmap32 B;
    B.SetSize(8, 8);
    B.Clear(Colours[0]);
    WinGalleryPlatform().WriteImage(&B, Cliparts + u"0\\in.bmp", ifBmp);
    WinGalleryPlatform().WriteImage(&B, Outside + u"out.bmp", ifBmp);
    TDataTable List;
    List.AddItem(u"0,Inside,,,,,,,,");
    List.AddItem(u"..\\Outside,Outside,,,,,,,,");
    List.SaveAs(Cliparts + u"IEStamp.db");
    // A table of the index the first new category would take (its catalogue
    // and pictures' folder lost): the import's category passes over it.
    ForceDirectories(Folder);
    auto Old = NewImageTable();
    Old->AddItem(u"old,0,1,,1,1,old.bmp,,,,,,,,1,1");
    Old->SaveAs(Folder + u"5.dat");
    Open();
    TDataTable* Catalog = Form->Store()->Catalog();
    std::vector<String> Categories;
    for (Integer I = 0; I < Catalog->ItemCount(); ++I) Categories.push_back(Catalog->GetItem(I)->GetItem(ccName)->Text());
    const auto Inside = std::find(Categories.begin(), Categories.end(), String(u"Inside"));
    ASSERT_NE(Inside, Categories.end());
    EXPECT_EQ(Inside - Categories.begin(), 6);
    EXPECT_TRUE(Catalog->GetItem(5)->GetItem(ccDeleted)->AsBool());
    EXPECT_EQ(std::find(Categories.begin(), Categories.end(), String(u"Outside")), Categories.end());
    TSearchRec F;
    std::vector<String> Stored;
    if (FindFirst(Folder + u"Files\\*", faAnyFile, F) == 0) {
        do
            if (!(F.Attr & faDirectory)) Stored.push_back(F.Name);
        while (FindNext(F) == 0);
        FindClose(F);
    }
    EXPECT_EQ(Stored, (std::vector<String>{u"1.bmp"}));
}

// The first run's import of the cliparts, the gallery opened three times: a
// good folder gets its categories once; an import that cannot store (a file
// where the pictures' folder goes, a full disk) says so at each opening while
// it cannot, adds no category it could not fill, and is finished at the
// first opening whose disk takes the pictures. A file named so in the
// gallery folder once gave three empty categories and three boxes at every
// start, kept by the catalogue; an import stopped by a full disk was never
// finished, as the folder was no longer new.
TEST_F(GalleryTest, TheClipartImportIsFinishedOnceTheDiskTakesItAndAddsNoCategoryItCouldNotFill)
{
    const String Cliparts = DataFolder + u"Media\\Cliparts\\";
    TDataTable List;
    for (Integer K = 0; K < 3; ++K) {
        ForceDirectories(Cliparts + IntToStr(K));
        for (const char16_t* Name : {u"a.tif", u"b.tif"}) {
            TFileStream F(Cliparts + IntToStr(K) + u"\\" + Name, fmCreate);
            F.WriteBuffer("tif", 3);
        }
        List.AddItem(IntToStr(K) + u",Stock" + IntToStr(K) + u",,,,,,,,");
    }
    List.SaveAs(Cliparts + u"IEStamp.db");
    struct TStart {
        Integer Room;                   // pictures the disk takes
        std::vector<Integer> Pictures;  // of each category the import added, after it
        Integer Said;                   // boxes since the first opening
        Integer Added, Of;              // the last box's count: of the pictures the add stopped in
    };
    struct Case {
        const char* Name;
        bool FileInTheWay;
        TStart Starts[3];
    };
    const Case Cases[] = {
        {"a good folder", false, {{1000, {2, 2, 2}, 0, 0, 0}, {1000, {2, 2, 2}, 0, 0, 0}, {1000, {2, 2, 2}, 0, 0, 0}}},
        {"a file named Files", true, {{1000, {}, 1, 0, 0}, {1000, {}, 2, 0, 0}, {1000, {}, 3, 0, 0}}},
        {"a disk full at once, then room",
         false,
         {{0, {}, 1, 0, 2}, {1000, {2, 2, 2}, 1, 0, 0}, {1000, {2, 2, 2}, 1, 0, 0}}},
        {"a disk full after three pictures, full again, then room",
         false,
         {{3, {2, 1}, 1, 1, 2}, {0, {2, 1}, 2, 0, 1}, {1000, {2, 2, 2}, 2, 0, 0}}},
    };
    const String Stored = Folder + u"Files\\";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ForceDirectories(Folder);
        if (C.FileInTheWay) {
            TFileStream F(Folder + u"Files", fmCreate);
            F.WriteBuffer("x", 1);
        }
        Informed.clear();
        for (Integer Start = 0; Start < 3; ++Start) {
            SCOPED_TRACE(Start + 1);
            const TStart& S = C.Starts[Start];
            Disk.Writes = 0;
            Disk.Room = S.Room;
            const size_t Before = Informed.size();
            Open(Disk);
            ASSERT_EQ(Informed.size(), static_cast<size_t>(S.Said));
            if (C.FileInTheWay)
                EXPECT_EQ(Informed.back(), SaveFailureMessage(Stored, GetLangText(MainText::FolderNotWritable)));
            else if (Informed.size() > Before)
                EXPECT_NE(Informed.back().find(Format(GetLangText(6, 126), {S.Added, S.Of})), String::npos)
                    << UTF8Encode(Informed.back());
            // The default catalogue's five, then the categories filled.
            TDataTable* Catalog = Form->Store()->Catalog();
            ASSERT_EQ(Catalog->ItemCount(), 5 + static_cast<Integer>(S.Pictures.size()));
            EXPECT_EQ(Form->tvType->Items()->Count(), Catalog->ItemCount());
            for (size_t K = 0; K < S.Pictures.size(); ++K) {
                const Integer Row = 5 + static_cast<Integer>(K);
                EXPECT_EQ(Catalog->GetItem(Row)->GetItem(ccName)->Text(), u"Stock" + IntToStr(static_cast<Integer>(K)));
                EXPECT_EQ(Form->Store()->ImageTable(Row)->ItemCount(), S.Pictures[K]);
            }
            EXPECT_TRUE(Form->Store()->IsLiveCategory(Form->TypeIndex()));
            delete Form;  // the window saves its tables as it goes
            Form = nullptr;
            TDataTable OnDisk;
            OnDisk.Load(Folder + u"Catalog.dat");
            EXPECT_EQ(OnDisk.ItemCount(), 5 + static_cast<Integer>(S.Pictures.size()));
            EXPECT_FALSE(FileExists(Folder + IntToStr(5 + static_cast<Integer>(S.Pictures.size())) + u".dat"));
        }
        TTempFolder::RemoveTree(Folder);
    }
}

TEST_F(GalleryTest, SeveralWorkersGiveTheThumbnailsOneWorkerGives)
{
    const std::vector<String> Files = MakePhotos(12);
    struct TThumb {
        Integer W, H, TW, TH;
        bool Failed;
        String Written;
        std::vector<TColor32> Pixels;
        bool operator==(const TThumb&) const = default;
    };
    // Every thumbnail by item id, read by a window of Workers workers.
    auto Read = [&](Integer Workers) {
        TfrmImageGallery::ThumbWorkers = Workers;
        Open();
        EXPECT_EQ(Form->WorkerCount(), Workers);
        if (Form->Table()->ItemCount() == 0) Form->CreateFromImageFiles(Files, true);
        EXPECT_TRUE(PumpUntil([&] { return AllThumbs(); }));
        std::map<Integer, TThumb> Out;
        for (Integer I = 0; I < Form->Table()->ItemCount(); ++I) {
            TRow* R = Form->Table()->GetItem(I);
            const TBitmap32* B = R->Data().As<TBitmap32>();
            if (!B) continue;
            Out[static_cast<Integer>(R->GetItem(icId)->Value())] = {
                static_cast<Integer>(R->GetItem(icWidth)->Value()), static_cast<Integer>(R->GetItem(icHeight)->Value()),
                static_cast<Integer>(R->GetItem(icThumbW)->Value()), static_cast<Integer>(R->GetItem(icThumbH)->Value()),
                R->GetItem(icThumbFailed)->Value() != 0, R->GetItem(icWritten)->Text(),
                std::vector<TColor32>(B->Bits(), B->Bits() + B->Width() * B->Height())};
        }
        delete Form;
        Form = nullptr;
        return Out;
    };
    const std::map<Integer, TThumb> One = Read(1), Four = Read(4);
    ASSERT_EQ(One.size(), Files.size());
    ASSERT_EQ(Four.size(), Files.size());
    for (const auto& [Id, T] : One) {
        const TThumb& F = Four.at(Id);
        EXPECT_EQ(T.W, 320) << Id;
        EXPECT_FALSE(T.Failed) << Id;
        EXPECT_FALSE(T.Written.empty()) << Id;
        EXPECT_TRUE(T == F) << Id << ": " << F.W << "x" << F.H << " " << F.TW << "x" << F.TH;
    }
}

TEST_F(GalleryTest, TheTilesInViewGetTheirThumbnailsFirst)
{
    TfrmImageGallery::ThumbWorkers = 1;
    Open();
    Form->CreateFromImageFiles(MakeFiles(26), true);
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    // Scrolled to the end, the first rows are out of view.
    TsfSkinScrollBar* Bar = Form->ScrollBar1;
    Bar->SetPosition(Bar->Max() - Form->boxScroll->Height());
    Pump();
    TDataTable* T = Form->Table();
    const std::pair<Integer, Integer> View =
        TilesInView(T->ItemCount(), Form->ColCount(), Form->Geometry(), Bar->Position(), Form->boxScroll->Height());
    ASSERT_GT(View.first, 0);
    ASSERT_GT(View.second, View.first);
    ASSERT_TRUE(Form->Tile(View.first)->Top() < Form->boxScroll->Height() && Form->Tile(View.first)->Top() +
                Form->Tile(View.first)->Height() > 0);
    // Every thumbnail is needed again: none out of view comes before all in view have come.
    for (Integer I = 0; I < T->ItemCount(); ++I) T->GetItem(I)->Data().Clear();
    Form->DoReadImage();
    bool Early = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            bool InView = true, OutOfView = false;
            for (Integer I = 0; I < T->ItemCount(); ++I) {
                const bool Read = static_cast<bool>(T->GetItem(I)->Data());
                if (I >= View.first && I < View.second) InView = InView && Read;
                else OutOfView = OutOfView || Read;
            }
            Early = Early || (OutOfView && !InView);
            return AllThumbs();
        }));
    EXPECT_FALSE(Early);
}

// Only the tiles in view have windows: those scrolled into view by the bar's
// thumb come with their thumbnails and take clicks, those scrolled out hide.
TEST_F(GalleryTest, TilesScrolledIntoViewComeWithTheirThumbnailsAndTakeInput)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(26), true);
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    TDataTable* T = Form->Table();
    TsfSkinScrollBar* Bar = Form->ScrollBar1;
    auto InView = [&] {
        return TilesInView(T->ItemCount(), Form->ColCount(), Form->Geometry(), Bar->Position(),
                           Form->boxScroll->Height());
    };
    // Checks that the tiles of the view show, and no other tile.
    auto OnlyViewShown = [&](const char* Where) {
        const std::pair<Integer, Integer> View = InView();
        for (Integer I = 0; I < T->ItemCount(); ++I) {
            const bool In = I >= View.first && I < View.second;
            EXPECT_EQ(Form->Tile(I)->Visible(), In) << Where << " " << I;
            if (In) EXPECT_TRUE(Form->Tile(I)->HandleAllocated()) << Where << " " << I;
        }
    };
    ASSERT_EQ(Bar->Position(), 0);
    ASSERT_LT(InView().second, T->ItemCount());
    OnlyViewShown("at the top");
    // Never shown, the last tiles have no window yet.
    EXPECT_FALSE(Form->Tile(T->ItemCount() - 1)->HandleAllocated());

    // The bar's thumb dragged past its end scrolls to the last row.
    const TRect Thumb = Bar->Core().ThumbRect();
    const TPoint Grip = Bar->ClientToScreen(Point((Thumb.Left + Thumb.Right) / 2, (Thumb.Top + Thumb.Bottom) / 2));
    SendPointer(Grip);
    LeftButton(true);
    Pump();
    SendPointer(Point(Grip.X, Grip.Y + 20));
    SendPointer(Point(Grip.X, Bar->ClientToScreen(Point(0, Bar->Height())).Y + 40));
    LeftButton(false);
    const Integer Last = Bar->Max() + 1 - Bar->PageSize();
    ASSERT_TRUE(PumpUntil([&] { return Bar->Position() == Last; })) << Bar->Position() << " " << Last;
    Pump();
    ASSERT_GT(InView().first, 0);
    OnlyViewShown("at the end");
    // Each tile of the view shows its own file's thumbnail (the files were
    // added a first, so row I holds file 25 - I).
    const std::pair<Integer, Integer> View = InView();
    for (Integer I = View.first; I < View.second; ++I) {
        const TPoint O = ThumbOrigin(40, 30, Form->Geometry());
        const TPoint P = TileAt(I, O.X + 20, O.Y + 15);
        if (P.Y >= Form->boxScroll->ClientToScreen(Point(0, Form->boxScroll->Height())).Y) continue;
        const TColor32 Want = Colours[(25 - I) % 6];
        const COLORREF Expect = RGB((Want >> 16) & 0xFF, (Want >> 8) & 0xFF, Want & 0xFF);
        EXPECT_TRUE(PumpUntilShown([&] { return ScreenPixelNow(P.X, P.Y) == Expect; })) << I;
    }
    // The tiles that came into view take the pointer: a click, a ctrl+click.
    const Integer A = T->ItemCount() - 1, B = T->ItemCount() - 2;
    ClickTile(A);
    EXPECT_EQ(SelectedRows(T), (std::vector<Integer>{A}));
    EXPECT_EQ(T->RowIndex(), A);
    EXPECT_EQ(Form->lblMsg->Caption().substr(0, T->GetItem(A)->GetItem(icFile)->Text().size()),
              UpperCase(T->GetItem(A)->GetItem(icFile)->Text()));
    ClickTile(B, VK_CONTROL);
    EXPECT_EQ(SelectedRows(T), (std::vector<Integer>{B, A}));
}

// A tile dragged past the grid's edge keeps its drag while the grid scrolls
// it out of view and hides it, and lands where it is dropped.
TEST_F(GalleryTest, ATileDraggedPastTheEdgeKeepsItsDragWhileItScrollsAway)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(20), true);
    Form->SetThumbSize(200);
    Pump();
    ASSERT_EQ(Form->ColCount(), 2);
    TsfSkinScrollBar* Bar = Form->ScrollBar1;
    std::vector<String> Order;
    for (Integer I = 0; I < Form->Table()->ItemCount(); ++I)
        Order.push_back(Form->Table()->GetItem(I)->GetItem(icName)->Text());
    SendPointer(TileAt(0, 30, 30));
    LeftButton(true);
    ASSERT_TRUE(PumpUntil([&] { return Form->Tile(0)->Dragging(); }));
    SendPointer(TileAt(0, 40, 40));
    ASSERT_TRUE(PumpUntil([&] { return Form->DragTimerRunning(); }));
    // Below the grid it scrolls a small step every 200 ms, past the dragged tile.
    SendPointer(BoxAt(60, Form->boxScroll->Height() + 8));
    Integer Ticks = 0;
    while (Bar->Position() < Form->Geometry().ImageHeight + 12 && Ticks++ < 20) Clock.Clock.Advance(200);
    ASSERT_GE(Bar->Position(), Form->Geometry().ImageHeight + 12);
    EXPECT_FALSE(Form->Tile(0)->Visible());
    EXPECT_TRUE(Form->Tile(0)->Dragging());
    // Dropped on the left half of the first whole tile in view.
    const Integer To = (Bar->Position() / Form->Geometry().DisplayHeight + 1) * 2;
    SendPointer(TileAt(To, 30, 30));
    SendPointer(TileAt(To, 10, 30));
    ASSERT_TRUE(PumpUntil([&] { return Form->pnlMove->Visible(); }));
    LeftButton(false);
    ASSERT_TRUE(PumpUntil([] { return !ActiveDragObject(); }));
    Order.insert(Order.begin() + To, Order.front());
    Order.erase(Order.begin());
    String Want;
    for (const String& N : Order) Want += N + u" ";
    EXPECT_EQ(Names(), Want);
    EXPECT_EQ(SelectedRows(Form->Table()), (std::vector<Integer>{To - 1}));
}

// A notch of the wheel over the tiles steps the grid by the bar's small
// change whatever has the focus; over a tree longer than its view the tree
// scrolls and the grid stays. Wine gives a notch to the window under the
// pointer; Windows gives it to the focus, as the posted notches do.
TEST_F(GalleryTest, TheWheelOverTheTilesScrollsTheGridWhateverHasTheFocus)
{
    Open();
    // Categories enough that the tree scrolls; each new one is opened.
    TTreeNode* First = Form->tvType->Items()->GetFirstNode();
    while (Form->tvType->ClientHeight() / TreeView_GetItemHeight(Form->tvType->Handle()) + 4 >
           Form->tvType->Items()->Count())
        Form->tvType->CreateNode(First, u"c" + IntToStr(Form->tvType->Items()->Count()), true, 0, 0);
    Form->CreateFromImageFiles(MakeFiles(26), true);
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    TsfSkinScrollBar* Bar = Form->ScrollBar1;
    const Integer Step = Bar->SmallChange();
    ASSERT_EQ(Step, Form->Geometry().DisplayHeight / 2);
    const HWND Tree = Form->tvType->Handle();
    // The tile of the second row's first column, where the screen shows it.
    auto TileTop = [&] {
        RECT R;
        GetWindowRect(Form->Tile(Form->ColCount())->Handle(), &R);
        return Integer(R.top) - Form->boxScroll->ClientToScreen(Point(0, 0)).Y;
    };
    const Integer Top = TileTop();
    struct {
        const char* Focus;
        std::function<void()> Take;
        HWND Focused;
    } Cases[] = {
        {"the tree", [&] { ClickNode(Form->TypeIndex()); }, Tree},
        {"a tile", [&] { ClickTile(0); }, Form->boxScroll->Handle()},
        {"the slider", [&] { Form->sliderImageSize->SetFocus(); }, Form->sliderImageSize->Handle()},
        {"the form", [&] { ::SetFocus(Form->Handle()); }, Form->Handle()},
    };
    for (const bool ToFocus : {false, true})
        for (const auto& C : Cases) {
            SCOPED_TRACE(std::string(C.Focus) + (ToFocus ? ", posted to the focus" : ""));
            auto Notch = [&](Integer Delta) {
                if (!ToFocus) return guitest::WheelNotch(Delta);
                POINT P;
                GetCursorPos(&P);
                PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(Delta)), Pos(P.x, P.y));
            };
            Bar->SetPosition(0);
            C.Take();
            ASSERT_TRUE(PumpUntil([&] { return GetFocus() == C.Focused; }));
            ASSERT_EQ(Bar->Position(), 0);
            SendPointer(BoxAt(Form->boxScroll->Width() / 2, Form->boxScroll->Height() / 2));
            for (Integer Delta : {-WHEEL_DELTA, -WHEEL_DELTA, WHEEL_DELTA}) {
                const Integer Want = Bar->Position() + (Delta < 0 ? Step : -Step);
                Notch(Delta);
                EXPECT_TRUE(PumpUntil([&] { return Bar->Position() == Want && TileTop() == Top - Want; }))
                    << Bar->Position() << " " << Want << " " << TileTop();
            }
            // Over the tree the tree scrolls, not the grid.
            const Integer Grid = Bar->Position();
            TreeView_SelectSetFirstVisible(Tree, TreeView_GetRoot(Tree));
            Pump();
            const HTREEITEM Shown = TreeView_GetFirstVisible(Tree);
            SendPointer(Form->tvType->ClientToScreen(Point(40, Form->tvType->ClientHeight() / 2)));
            Notch(-WHEEL_DELTA);
            EXPECT_TRUE(PumpUntil([&] { return TreeView_GetFirstVisible(Tree) != Shown; }));
            EXPECT_EQ(Bar->Position(), Grid);
        }
}

// An add that is refused names the cause as opening does: a kind of JPEG the
// program does not read is no damaged file; an empty file, text named as a
// picture and a PNG cut in its header each get their own words.
TEST_F(GalleryTest, ARefusedAddNamesItsCause)
{
    auto Write = [&](const String& Name, const std::string& Bytes) {
        TFileStream F(Source + Name, fmCreate);
        if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        return Source + Name;
    };
    TCustomBitmap32 B;
    B.SetSize(40, 30);
    B.Clear(Colours[0]);
    WinGalleryPlatform().WriteImage(&B, Source + u"eight.jpg", ifJpg);
    std::string Jpeg;
    {
        TFileStream F(Source + u"eight.jpg", fmOpenRead);
        Jpeg.resize(static_cast<size_t>(F.Size()));
        F.ReadBuffer(Jpeg.data(), static_cast<Integer>(Jpeg.size()));
    }
    // The baseline frame becomes an extended one of 12-bit samples.
    const size_t Sof = Jpeg.find("\xFF\xC0");
    ASSERT_NE(Sof, std::string::npos);
    Jpeg[Sof + 1] = '\xC1';
    Jpeg[Sof + 4] = 12;
    const struct {
        const char* Name;
        String File;
        Integer Group, Index;  // the cause's language text
    } Cases[] = {
        {"a 12-bit JPEG", Write(u"twelve.jpg", Jpeg), 1, 252},
        {"an empty file", Write(u"empty.bmp", ""), 0, 203},
        {"text named .png", Write(u"text.png", "not a picture"), 0, 204},
        {"ten bytes of a PNG", Write(u"ten.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10)), 0, 205},
    };
    Open();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Informed.clear();
        Form->CreateFromImageFiles({C.File}, true);
        ASSERT_EQ(Informed.size(), 1u);
        EXPECT_NE(Informed[0].find(u"\"" + C.File + u"\"\n\n" + GetLangText(C.Group, C.Index)), String::npos)
            << std::string(UTF8Encode(Informed[0]));
        EXPECT_EQ(Informed[0].find(GetLangText(6, 51)), String::npos);
        EXPECT_EQ(Names(), u"");
    }
    // In the Chinese interface, punctuated as Chinese: a full-width colon
    // after the label, the name in “…”, no blank beside them.
    const Integer Column = LangColumn;
    LangColumn = 0;
    Informed.clear();
    Form->CreateFromImageFiles({Cases[1].File}, true);
    const String Want = u"错误：无法添加图片“" + Cases[1].File + u"”\n\n" + GetLangText(0, 203);
    LangColumn = Column;
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_EQ(std::string(UTF8Encode(Informed[0])), std::string(UTF8Encode(Want)));
}

// A category named in Chinese in an English session shows its name in
// letters in the category tree, its row chosen and not, and in the path above
// the tiles, as the window's caption shows it: the ink of the text drawn in
// the caption's face for those letters, never the empty boxes of the
// control's own face. Named by typing, as a user names it, in the skin the
// program starts with.
TEST_F(GalleryTest, AChineseCategoryNameShowsInLettersInTheTreeAndThePathAboveTheTiles)
{
    Skin = std::make_unique<TsfSkinData>(nullptr);
    ASSERT_TRUE(Skin->LoadFromCompressedFile(u"" LM_SKIN_FOLDER u"Rire.skn")) << UTF8Encode(Skin->LoadError());
    Open();
    TDataTable* Cat = Form->Store()->Catalog();
    const String Name = u"\u98CE\u666F\u7167";
    {
        guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        RightClickNode(4);
        ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return Cat->ItemCount() == 6 && Form->tvType->IsEditing(); }));
    TypeUnicode(Name);
    TypeKey(VK_RETURN, true);
    TypeKey(VK_RETURN, false);
    // The rename is done once the tree's timer after an edit has written the
    // row's text again from the catalogue: still pending, it would put the
    // name back into the row that the checks below blank to see its ink.
    ASSERT_TRUE(PumpUntil([&] { return !Form->tvType->IsEditing(); }, DisplayBound));
    Clock.Clock.Advance(300);
    ASSERT_FALSE(Form->tvType->EditTimerRunning());
    ASSERT_EQ(Cat->GetItem(5)->GetItem(ccName)->Text(), Name);
    TTreeNode* Node = Form->tvType->NodeOfRow(5);
    ASSERT_NE(Node, nullptr);
    ClickNode(5);
    const String Path = Form->tvType->GetNodePathString(Node, u" >> ");
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->Selected() == Node && Form->lblPath->Caption() == Path; }));
    // Text's ink in Control (within Area, its own coordinates) is that of
    // Text drawn in Face in Font's size: what Blank takes away. On a
    // highlight that goes with the text, the ink is what differs from the
    // highlight within it (its edge, where a focus mark runs, left out).
    auto ExpectLetters = [&](TControl* Control, const TRect& Area, const String& Text, TFont* Font,
                             const std::function<void()>& Blank, bool OnHighlight, const char* What) {
        SCOPED_TRACE(What);
        const TPoint At = Control->ClientToScreen(Point(0, 0));
        const TRect Screen{At.X, At.Y, At.X + Control->Width(), At.Y + Control->Height()};
        // The screen, once it shows the window's last drawing (it lags under
        // load): the same twice in a row; then until the text has gone.
        auto With = CaptureScreen(Screen);
        PumpUntilShown([&] {
            auto Now = CaptureScreen(Screen);
            const bool Still = DifferenceBox(*Now, *With, Area).Width() <= 0;
            With = std::move(Now);
            return Still;
        });
        Blank();
        auto Without = CaptureScreen(Screen);
        PumpUntilShown([&] {
            Without = CaptureScreen(Screen);
            return DifferenceBox(*With, *Without, Area).Width() > 2;
        });
        TRect Ink = DifferenceBox(*With, *Without, Area);
        if (OnHighlight) {
            ASSERT_GT(Ink.Width(), 2);
            ASSERT_GT(Ink.Height(), 2);
            Ink = InkOnGround(*With, TRect{Ink.Left + 1, Ink.Top + 1, Ink.Right - 1, Ink.Bottom - 1});
        }
        TFont InLetters;
        InLetters.Assign(Font);
        InLetters.SetName(u"\u5FAE\u8F6F\u96C5\u9ED1");
        const TSize Want = InkSize(&InLetters, Text), Boxes = InkSize(Font, Text);
        // The comparison tells letters from boxes.
        ASSERT_GT(std::abs(Want.cx - Boxes.cx) + std::abs(Want.cy - Boxes.cy), 4);
        EXPECT_NEAR(Ink.Width(), Want.cx, 2) << "not the letters' ink";
        EXPECT_NEAR(Ink.Height(), Want.cy, 2) << "not the letters' ink";
    };
    TFont LabelFont;
    Form->lblPath->GetTextFont(&LabelFont);
    ExpectLetters(Form->lblPath, Form->lblPath->ClientRect(), Path, &LabelFont, [&] {
        Form->lblPath->SetCaption(u"");
        Form->lblPath->Repaint();
    }, false, "the path above the tiles");
    // The tree's row, chosen (the tree has the keys) and then not.
    const String Shown = Node->Text();
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->Focused(); }));
    auto Blank = [&] {
        Node->SetText(u"");
        Form->tvType->Repaint();
    };
    ExpectLetters(Form->tvType, Node->DisplayRect(false), Shown, Form->tvType->Font(), Blank, true,
                  "the tree's chosen row");
    Node->SetText(Shown);
    TTreeNode* First = Form->tvType->NodeOfRow(0);
    ASSERT_NE(First, nullptr);
    ClickNode(0);
    ASSERT_TRUE(PumpUntil([&] { return Form->tvType->Selected() == First; }));
    Form->tvType->Repaint();
    ExpectLetters(Form->tvType, Node->DisplayRect(false), Shown, Form->tvType->Font(), Blank, false,
                  "the tree's row");
}

// A tile whose stored file was deleted outside the program: Insert, a double
// click on the tile and Edit each say that the file could not be found,
// naming it, insert and open nothing, and leave the gallery open for another
// choice (Insert and the double click once hid it and inserted nothing,
// saying nothing). With a second tile chosen, only the gone file is named.
TEST_F(GalleryTest, ATileWhoseFileIsGoneIsSaidByInsertDoubleClickAndEditAndTheGalleryStays)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(4), true);
    Form->SetThumbSize(60);
    ASSERT_EQ(Names(), u"d c b a ");
    enum TAct { InsertButton, DoubleClick, EditButton };
    const struct {
        const char* Name;
        TAct Act;
        Integer Gone, Also;  // the tile whose file is gone; another chosen with it (-1 none)
    } Cases[] = {
        {"the Insert button", InsertButton, 0, -1},
        {"the Insert button, another tile chosen too", InsertButton, 1, 3},
        {"a double click on the tile", DoubleClick, 2, -1},
        {"the Edit button", EditButton, 3, -1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Informed.clear();
        Services.Inserted.clear();
        Services.Opened.clear();
        const String Gone = Folder + u"Files\\" + Form->Table()->GetItem(C.Gone)->GetItem(icFile)->Text();
        ASSERT_TRUE(DeleteFile(Gone));
        ClickTile(C.Gone);
        if (C.Also >= 0) ClickTile(C.Also, VK_CONTROL);
        // The tiles are chosen before the command is given.
        std::vector<Integer> Chosen{C.Gone};
        if (C.Also >= 0) Chosen.push_back(C.Also);
        std::sort(Chosen.begin(), Chosen.end());
        ASSERT_TRUE(PumpUntil([&] { return SelectedRows(Form->Table()) == Chosen; }, 30000));
        switch (C.Act) {
        case InsertButton: Click(ScreenCentre(Form->sbInsert)); break;
        case EditButton: Click(ScreenCentre(Form->sbEdit)); break;
        case DoubleClick: {
            SendPointer(TileAt(C.Gone, 20, 20));
            INPUT In[4] = {};
            for (INPUT& I : In) I.type = INPUT_MOUSE;
            In[0].mi.dwFlags = In[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            In[1].mi.dwFlags = In[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(4, In, sizeof(INPUT));
            break;
        }
        }
        ASSERT_TRUE(PumpUntil([&] { return !Informed.empty(); }, 30000)) << "nothing was said";
        ASSERT_TRUE(PumpUntil([] { return !ActiveDragObject() && GetAsyncKeyState(VK_LBUTTON) >= 0; }, 30000));
        Pump();
        ASSERT_EQ(Informed.size(), 1u);
        EXPECT_EQ(Informed[0], u"\"" + Gone + u"\"\n\n" + GetLangText(0, 200));
        EXPECT_EQ(Services.Inserted, u"");
        EXPECT_EQ(Services.Opened, u"");
        EXPECT_TRUE(IsWindowVisible(Form->Handle()));
        EXPECT_EQ(Names(), u"d c b a ");
    }
}

// A stored picture replaced outside the program by a PNG of a few hundred
// bytes whose text chunk claims 1.6 GB: the open, Insert and the gallery's
// add call it damaged, and so does its tile, which says that it cannot be
// read. The tile's reader once handed it to the system's reader, which read
// it for minutes into 1.6 GB (a 32-bit process would run out of room) and
// showed an empty frame; Edit on it then climbed to 1.66 GB before its box.
TEST_F(GalleryTest, AStoredFileTheOpenRefusesSaysItCannotBeReadAndEditRefusesIt)
{
    Open();
    Form->CreateFromImageFiles(MakeFiles(2), true);
    ASSERT_EQ(Names(), u"b a ");
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    const String Stored = Folder + u"Files\\" + Form->Table()->GetItem(0)->GetItem(icFile)->Text();
    delete Form;
    Form = nullptr;
    {
        const PictureClaims::TBytes Png = PictureClaims::PngWithChunk(
            PngVerdicts::Cases().front().File, "tEXt", PictureClaims::PngChunkClaim, {'k', 0, 'v'});
        TFileStream F(Stored, fmCreate);
        F.WriteBuffer(Png.data(), static_cast<Integer>(Png.size()));
    }
    // Edit opens as the editor does: the file read and judged by the open's own verdict.
    String Said;
    Services.OnOpen = [&](const String& File) {
        const TReadPicture Read = ReadPicture(File);
        const TPictureRefusal Refusal = PictureRefusal(File, Read.Status, Read.Picture.get());
        Said = Refusal.Text;
        return !Refusal.Refused();
    };
    const Int64 Before = PeakMemory();
    Open();
    ASSERT_EQ(Names(), u"b a ");
    ASSERT_TRUE(PumpUntil([&] { return AllThumbs(); }));
    TRow* R = Form->Table()->GetItem(0);
    EXPECT_NE(R->GetItem(icThumbFailed)->Value(), 0);
    EXPECT_EQ(Form->Table()->GetItem(1)->GetItem(icThumbFailed)->Value(), 0);
    // The tile's words, dark on its white box, from the top of the tile.
    const Integer TileW = Form->Geometry().ImageWidth;
    auto DarkWords = [&] {
        const TPoint O = TileAt(0, 0, 12);
        const std::unique_ptr<TDib> Band = ReadScreen(TRect{O.X, O.Y, O.X + TileW, O.Y + 16});
        Integer Dark = 0;
        for (Integer Y = 0; Y < Band->Height(); ++Y)
            for (Integer X = 0; X < Band->Width(); ++X) {
                const DWORD P = Band->Pixel(X, Y);
                if (((P >> 16) & 0xFF) < 0x70 && ((P >> 8) & 0xFF) < 0x70 && (P & 0xFF) < 0x70) ++Dark;
            }
        return Dark;
    };
    EXPECT_TRUE(PumpUntilShown([&] { return DarkWords() >= 20; })) << DarkWords() << " dark pixels";
    // Edit on it: refused with the open's words, the gallery stays.
    ClickTile(0);
    ASSERT_TRUE(PumpUntil([&] { return SelectedRows(Form->Table()) == std::vector<Integer>{0}; }));
    Click(ScreenCentre(Form->sbEdit));
    ASSERT_TRUE(PumpUntil([&] { return !Said.empty(); })) << "Edit opened nothing";
    EXPECT_EQ(Said, u"\"" + Stored + u"\"\n\n" + GetLangText(CommonText::PictureDamaged));
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    // What the process held at its most, from the gallery's start to the box,
    // over what it had held before: the open's own refusal took 35 MB.
    const Int64 Rise = PeakMemory() - Before;
    EXPECT_LT(Rise, Int64(64) << 20) << Rise / 1048576 << " MB";
}

// A catalogue damaged outside the program (random bytes): the gallery opens
// on its first categories and says so once, naming the file, why, and where it
// was kept; the copy kept aside holds the damaged bytes and nothing writes over
// it. The new catalogue hands out no item id of a stored picture (a picture
// added once took the id 1 and was copied over the user's first picture) and
// no index of an old category's table (a new category showed the old one's
// pictures, and deleting it deleted them). The damage once went unsaid.
TEST_F(GalleryTest, ADamagedCatalogueIsSaidOnceAndNothingOfTheFolderIsWrittenOver)
{
    const std::vector<String> Files = MakeFiles(3);
    std::string Damaged(700, '\0');
    for (size_t I = 0; I < Damaged.size(); ++I) Damaged[I] = static_cast<char>((I * 131 + 7) % 251);
    // Bytes that do not decipher, and none at all, which no save leaves.
    for (const std::string& Bad : {Damaged, std::string()}) {
        SCOPED_TRACE(Bad.size());
        delete Form;
        Form = nullptr;
        Informed.clear();
        Folder = Dir / (u"Damaged" + IntToStr(Integer(Bad.size())) + u"\\");
        {
            TGalleryStore Store(Folder, WinGalleryPlatform());
            Store.Open();
            const Integer Mine = Store.AddCategory(u"Mine", -1, 2);
            ASSERT_EQ(Mine, 5);
            ASSERT_EQ(Store.CreateImageData(Files[0], 1), 1);
            ASSERT_EQ(Store.CreateImageData(Files[1], Mine), 2);
            Store.Save();
        }
        const String Catalog = Folder + u"Catalog.dat";
        {
            TFileStream F(Catalog, fmCreate);
            if (!Bad.empty()) F.WriteBuffer(Bad.data(), static_cast<Integer>(Bad.size()));
        }
        const std::string First = FileBytes(Folder + u"Files\\1.bmp"), Second = FileBytes(Folder + u"Files\\2.bmp");
        const std::string MineTable = FileBytes(Folder + u"5.dat");
        Open();
        ASSERT_TRUE(PumpUntil([&] { return !Informed.empty(); }, 30000)) << "the damage was not said";
        Pump();
        ASSERT_EQ(Informed.size(), 1u);
        const String Kept = Catalog + u".bad";
        EXPECT_EQ(Informed[0], GetLangText(6, 127) + u"\n\"" + Catalog + u"\"\n\n" +
                                   Format(GetLangText(6, 128), {Kept}))
            << std::string(UTF8Encode(Informed[0]));
        ASSERT_TRUE(FileExists(Kept));
        EXPECT_EQ(FileBytes(Kept), Bad);
        // Its first categories, the pictures of the first ones' tables in them.
        EXPECT_EQ(Form->tvType->Items()->Count(), 5);
        EXPECT_EQ(Names(), u"a ");
        // A picture added takes an id no stored file has.
        Form->CreateFromImageFiles({Files[2]}, true);
        EXPECT_EQ(Names(), u"c a ");
        EXPECT_EQ(Form->Table()->GetItem(0)->GetItem(icFile)->Text(), u"3.bmp");
        EXPECT_EQ(FileBytes(Folder + u"Files\\1.bmp"), First);
        EXPECT_EQ(FileBytes(Folder + u"Files\\2.bmp"), Second);
        // A new category takes an index no table has.
        EXPECT_EQ(Form->Store()->AddCategory(u"New", -1, 3), 6);
        delete Form;  // the window saves its tables as it goes
        Form = nullptr;
        EXPECT_EQ(FileBytes(Folder + u"5.dat"), MineTable);
        // Opened again, nothing more is said; the copy kept is as it was, and no other was made.
        Open();
        Pump();
        EXPECT_EQ(Informed.size(), 1u);
        EXPECT_EQ(FileBytes(Kept), Bad);
        EXPECT_FALSE(FileExists(Kept + u"2"));
    }
}

// A catalogue lost (deleted, or never there beside the folder's tables and
// pictures) as the gallery opens: every picture of the folder stays, a
// picture no table names too (the user's only copy, older than the hour an
// add under way is given: such pictures were deleted once as the gallery
// opened), and what the new catalogue keeps clear costs what the folder
// holds: a table numbered 100000 gave it a row for every number below (a
// 999999 one took a start 15 s and 1.7 GB, and every later one the same).
// A category made from the menu passes over the index of a table there.
TEST_F(GalleryTest, ALostCatalogueLeavesEveryPictureOfTheFolderAndCostsWhatItHolds)
{
    const std::vector<String> Files = MakeFiles(3);
    {
        TGalleryStore Store(Folder, WinGalleryPlatform());
        Store.Open();
        const Integer Mine = Store.AddCategory(u"Mine", -1, 2);
        ASSERT_EQ(Store.CreateImageData(Files[0], 1), 1);
        ASSERT_EQ(Store.CreateImageData(Files[1], Mine), 2);
        Store.Save();
    }
    const String Stored = Folder + u"Files\\";
    ASSERT_TRUE(DeleteFile(Folder + u"Catalog.dat"));
    ASSERT_TRUE(CopyFileW(WStr(Folder + u"5.dat"), WStr(Folder + u"100000.dat"), TRUE));
    ASSERT_TRUE(CopyFileW(WStr(Files[2]), WStr(Stored + u"40.bmp"), TRUE));
    WrittenHoursAgo(Stored + u"40.bmp", 2);
    std::map<String, std::string> Before;
    for (const char16_t* Name : {u"1.bmp", u"2.bmp", u"40.bmp"}) Before[Name] = FileBytes(Stored + Name);
    for (Integer Opening = 1; Opening <= 2; ++Opening) {
        SCOPED_TRACE(Opening);
        Open();
        Pump();
        EXPECT_TRUE(Informed.empty());
        EXPECT_EQ(Form->tvType->Items()->Count(), Opening == 1 ? 5 : 6);
        EXPECT_EQ(Names(), u"a ");
        EXPECT_LT(FileSizeOf(Folder + u"Catalog.dat"), 1000);
        for (const auto& [Name, Bytes] : Before) EXPECT_EQ(FileBytes(Stored + Name), Bytes) << UTF8Encode(Name);
        if (Opening == 1) {
            // A category made from the menu passes over the index whose table
            // the folder holds: it shows none of its pictures.
            TDataTable* Cat = Form->Store()->Catalog();
            {
                guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_RETURN}});
                RightClickNode(4);
                ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }));
            }
            ASSERT_TRUE(PumpUntil([&] { return Cat->ItemCount() == 7 && Form->tvType->IsEditing(); }));
            TypeKey(VK_RETURN, true);
            TypeKey(VK_RETURN, false);
            ASSERT_TRUE(PumpUntil([&] { return !Form->tvType->IsEditing() && Form->TypeIndex() == 6; }));
            EXPECT_TRUE(Cat->GetItem(5)->GetItem(ccDeleted)->AsBool());
            EXPECT_EQ(Form->tvType->NodeOfRow(5), nullptr);
            EXPECT_EQ(Names(), u"");
            ClickNode(1);
            ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 1; }));
        }
        delete Form;
        Form = nullptr;
    }
}

// An add from the Add button when the item ids are used up (a stored file
// numbered 2147483647 in the folder as its catalogue was made): the box says
// why, and nothing is left in the folder. The add once stored the picture as
// "-2147483648.bmp", left it there and called it damaged.
TEST_F(GalleryTest, AnAddPastTheHighestItemIdSaysWhyAndLeavesNothing)
{
    const std::vector<String> Files = MakeFiles(1);
    const String Stored = Folder + u"Files\\";
    ForceDirectories(Stored);
    ASSERT_TRUE(CopyFileW(WStr(Files[0]), WStr(Stored + u"2147483647.bmp"), TRUE));
    Open();
    ASSERT_EQ(Form->TypeIndex(), 1);
    ASSERT_TRUE(AddThroughTheButton(Files[0]));
    ASSERT_TRUE(PumpUntil([&] { return !Form->Pending() && !Informed.empty(); }, DisplayBound));
    Pump();
    ASSERT_EQ(Informed.size(), 1u);
    const String Cause = FileMessage(GetLangText(6, 132), Stored + u"2147483647.bmp", GetLangText(6, 133));
    EXPECT_EQ(Informed[0], StoreFailureMessage(Files[0], Cause, 0, 1)) << UTF8Encode(Informed[0]);
    std::unique_ptr<TStringList> Left = GetFileList(Stored, u"*", false);
    ASSERT_TRUE(Left);
    ASSERT_EQ(Left->Count(), 1);
    EXPECT_EQ(Left->Strings(0), u"2147483647.bmp");
    EXPECT_EQ(Form->Table()->ItemCount(), 0);
    // The user moves that file away, as the box says: the next add takes
    // the first id, as nothing holds one now. Every later add was refused once.
    ASSERT_TRUE(DeleteFile(Stored + u"2147483647.bmp"));
    Informed.clear();
    ASSERT_TRUE(AddThroughTheButton(Files[0]));
    ASSERT_TRUE(PumpUntil([&] { return !Form->Pending() && Form->Table()->ItemCount() == 1; }, DisplayBound));
    Pump();
    EXPECT_TRUE(Informed.empty()) << (Informed.empty() ? std::string() : std::string(UTF8Encode(Informed[0])));
    EXPECT_EQ(Form->Table()->GetItem(0)->GetItem(icFile)->Text(), u"1.bmp");
}

// A stored file that another program holds (a viewer, a backup tool) as its
// tile or its category is deleted: the rows go, one box names the file, and
// the file goes once it is let go, at the next opening; a picture of the
// folder that no table names and no delete marked stays. Such a file once
// stayed for good, said nowhere.
TEST_F(GalleryTest, AFileHeldWhileItsTileOrCategoryIsDeletedIsSaidAndGoesOnceLetGo)
{
    enum TRoad { TileDeleted, CategoryDeleted };
    const std::vector<String> Files = MakeFiles(2);
    for (const TRoad Road : {TileDeleted, CategoryDeleted}) {
        SCOPED_TRACE(Road == TileDeleted ? "a tile deleted" : "a category deleted");
        delete Form;
        Form = nullptr;
        Informed.clear();
        Asked = 0;
        Folder = Dir / (Road == TileDeleted ? u"Tile\\" : u"Category\\");
        const String Stored = Folder + u"Files\\";
        {
            TGalleryStore Store(Folder, WinGalleryPlatform());
            Store.Open();
            ASSERT_EQ(Store.CreateImageData(Files[0], 3), 1);
            ASSERT_EQ(Store.CreateImageData(Files[1], 3), 2);
            Store.Save();
        }
        ASSERT_TRUE(CopyFileW(WStr(Files[0]), WStr(Stored + u"40.bmp"), TRUE));
        WrittenHoursAgo(Stored + u"40.bmp", 2);
        Open();
        Form->tvType->NodeOfRow(0)->Expand(false);
        Pump();
        ClickNode(3);
        ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 3; }, DisplayBound));
        ASSERT_EQ(Form->Table()->ItemCount(), 2);
        // The first tile's file is held; the other's goes with its row.
        const String Held = Form->Table()->GetItem(0)->GetItem(icFile)->Text();
        const String Other = Form->Table()->GetItem(1)->GetItem(icFile)->Text();
        const String OtherName = Form->Table()->GetItem(1)->GetItem(icName)->Text();
        auto Holder = std::make_unique<THeldFile>(Stored + Held);
        ASSERT_TRUE(Holder->Held());
        if (Road == TileDeleted) {
            guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_RETURN}});
            SendPointer(TileAt(0, 20, 20));
            RightClick();
            ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }, DisplayBound));
        } else {
            guitest::TModalDriver Driver(MenuKeys{{VK_UP}, {VK_RETURN}});
            RightClickNode(3);
            ASSERT_TRUE(PumpUntil([&] { return Driver.Found(); }, DisplayBound));
        }
        ASSERT_TRUE(PumpUntil([&] { return Asked == 1 && !Informed.empty(); }, DisplayBound)) << Asked;
        Pump();
        ASSERT_EQ(Informed.size(), 1u);
        EXPECT_EQ(Informed[0], FilesNotDeletedMessage({Stored + Held})) << UTF8Encode(Informed[0]);
        if (Road == TileDeleted) {
            EXPECT_EQ(Names(), OtherName + u" ");
            EXPECT_TRUE(FileExists(Stored + Other));
        } else {
            EXPECT_EQ(Form->tvType->NodeOfRow(3), nullptr);
            EXPECT_FALSE(FileExists(Stored + Other));
        }
        EXPECT_TRUE(FileExists(Stored + Held));
        // The window goes while the file is still held; the next opening
        // finds it let go.
        delete Form;
        Form = nullptr;
        EXPECT_TRUE(FileExists(Stored + Held));
        Holder.reset();
        Open();
        Pump();
        EXPECT_EQ(Informed.size(), 1u);
        std::unique_ptr<TStringList> Left = GetFileList(Stored, u"*", false);
        ASSERT_TRUE(Left);
        std::vector<String> Names;
        for (Integer I = 0; I < Left->Count(); ++I) Names.push_back(Left->Strings(I));
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(Names, (Road == TileDeleted ? std::vector<String>{Other, u"40.bmp"} : std::vector<String>{u"40.bmp"}));
    }
}

// A table of the folder that another program (a backup or sync tool) takes
// while the gallery is open, on each road that reads or writes it: one box
// names the file and says it is in use by another program, the window stays
// open and usable, nothing of the folder is written over or lost, and once
// the file is let go the same input does what it does. A category renamed,
// which the rename chooses, keeps its new name. Each road once ended in the
// platform's error box with an exception's text (a category chosen, tiles
// dropped on one, a category deleted or renamed), deleted the pictures of a
// category whose table could not go, or said the add's failure twice,
// blaming the pictures' folder instead of naming the table.
TEST_F(GalleryTest, ATableAnotherProgramTakesWhileTheGalleryIsOpenIsNamedAndNothingIsLost)
{
    enum TRoad { Choose, Drop, Delete, Rename, Add };
    const struct {
        const char* Name;
        TRoad Road;
        const char16_t* Held;
        bool ReadBefore;  // the table was read before it was taken
    } Cases[] = {
        {"a category chosen", Choose, u"2.dat", false},
        {"tiles dropped on a category", Drop, u"2.dat", false},
        {"a category deleted", Delete, u"3.dat", false},
        {"a category deleted whose table was read before", Delete, u"3.dat", true},
        {"a category renamed", Rename, u"3.dat", false},
        {"a picture added to the category shown", Add, u"1.dat", true},
        {"a picture added while the catalogue is taken", Add, u"Catalog.dat", true},
    };
    const std::vector<String> Files = MakeFiles(5);
    auto Bytes = [](const String& F) {
        TMemoryStream M;
        if (FileExists(F)) M.LoadFromFile(F);
        return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    };
    auto Rows = [](const String& F) {
        TDataTable T(String(), ColumnSet({icName, icFile}));
        T.Load(F);
        return T.ItemCount();
    };
    auto StoredFiles = [this] {
        std::unique_ptr<TStringList> L = GetFileList(Folder + u"Files\\", u"bmp", false);
        return L ? L->Count() : 0;
    };
    // The road as a user takes it; true once the window has done with it.
    auto Take = [&](TRoad Road) {
        const size_t Said = Informed.size();
        switch (Road) {
            case Choose:
                ClickNode(2);
                return PumpUntil([&] { return Informed.size() > Said || Form->TypeIndex() == 2; }, DisplayBound);
            case Drop: {
                ClickTile(0);
                const TRect R = Form->tvType->NodeOfRow(2)->DisplayRect(true);
                const TPoint Over = Form->tvType->ClientToScreen(Point(R.Left + 4, (R.Top + R.Bottom) / 2));
                SendPointer(TileAt(0, 30, 30));
                LeftButton(true);
                if (!PumpUntil([&] { return Form->Tile(0)->Dragging(); }, DisplayBound)) return false;
                SendPointer(TileAt(0, 40, 40));
                SendPointer(Over);
                if (!PumpUntil(
                        [&] {
                            TDragObject* D = ActiveDragObject();
                            return D && D->DragTarget() == Form->tvType && D->DragPos() == Over;
                        },
                        DisplayBound))
                    return false;
                const Integer Before = Form->Table()->ItemCount();
                LeftButton(false);
                return PumpUntil(
                    [&] { return !ActiveDragObject() && (Informed.size() > Said || Form->Table()->ItemCount() < Before); },
                    DisplayBound);
            }
            case Delete: {
                const Integer Asked0 = Asked;
                {
                    guitest::TModalDriver Driver(MenuKeys{{VK_UP}, {VK_RETURN}});
                    RightClickNode(3);
                    if (!PumpUntil([&] { return Driver.Found(); }, DisplayBound)) return false;
                }
                return PumpUntil([&] { return Asked > Asked0 && (Informed.size() > Said || !Form->tvType->NodeOfRow(3)); },
                                 DisplayBound);
            }
            case Rename: {
                {
                    guitest::TModalDriver Driver(MenuKeys{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
                    RightClickNode(3);
                    if (!PumpUntil([&] { return Driver.Found(); }, DisplayBound)) return false;
                }
                if (!PumpUntil([&] { return Form->tvType->IsEditing(); }, DisplayBound)) return false;
                for (WORD K : {WORD(VK_END), WORD('X'), WORD(VK_RETURN)}) {
                    TypeKey(K, true);
                    TypeKey(K, false);
                }
                if (!PumpUntil([&] { return !Form->tvType->IsEditing(); }, DisplayBound)) return false;
                // The name shows with its count 300 ms after the rename began.
                Clock.Clock.Advance(300);
                return PumpUntil([&] { return !Form->tvType->EditTimerRunning(); }, DisplayBound);
            }
            case Add: {
                const Integer Before = Form->Table()->ItemCount();
                if (!AddThroughTheButton(Files[4])) return false;
                return PumpUntil(
                    [&] { return !Form->Pending() && (Informed.size() > Said || Form->Table()->ItemCount() > Before); },
                    DisplayBound);
            }
        }
        return false;
    };
    Integer N = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        delete Form;
        Form = nullptr;
        Informed.clear();
        Folder = Dir / (u"Taken" + IntToStr(++N) + u"\\");
        ForceDirectories(Folder + u"Files\\");
        {
            TGalleryStore Store(Folder, WinGalleryPlatform());
            Store.Open();
            ASSERT_GE(Store.CreateImageData(Files[0], 1), 0);
            ASSERT_GE(Store.CreateImageData(Files[1], 1), 0);
            ASSERT_GE(Store.CreateImageData(Files[2], 2), 0);
            ASSERT_GE(Store.CreateImageData(Files[3], 3), 0);
            Store.Save();
        }
        Open();
        ASSERT_EQ(Form->TypeIndex(), 1);
        Form->tvType->NodeOfRow(0)->Expand(false);
        Pump();
        if (C.ReadBefore && C.Road == Delete) {
            ClickNode(3);
            ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 3; }, DisplayBound));
            ClickNode(1);
            ASSERT_TRUE(PumpUntil([&] { return Form->TypeIndex() == 1; }, DisplayBound));
        }
        const String Held = Folder + C.Held;
        const std::string HeldBytes = Bytes(Held);
        const Integer Shown = Form->Table()->ItemCount(), Stored = StoredFiles();
        auto Holder = std::make_unique<THeldFile>(Held);
        ASSERT_TRUE(Holder->Held());
        std::vector<std::wstring> Raw;
        {
            // The system's file dialog of an add is no box: the catcher would close it.
            std::unique_ptr<TMessageBoxCatcher> Boxes;
            if (C.Road != Add) Boxes = std::make_unique<TMessageBoxCatcher>();
            ASSERT_TRUE(Take(C.Road) || (Boxes && !Boxes->Boxes().empty()));
            Pump();
            if (Boxes)
                for (const auto& B : Boxes->Boxes()) Raw.push_back(B.Text);
        }
        // One box of the window's own, naming the file and why.
        std::string All;
        for (const String& T : Informed) All += UTF8Encode(T) + " | ";
        for (const std::wstring& T : Raw) All += "raw: " + UTF8Encode(String(T.begin(), T.end())) + " | ";
        EXPECT_TRUE(Raw.empty()) << All;
        ASSERT_EQ(Informed.size(), 1u) << All;
        EXPECT_NE(Informed[0].find(QuotedName(Held)), String::npos) << All;
        EXPECT_NE(Informed[0].find(GetLangText(MainText::FileInUse)), String::npos) << All;
        if (C.Road == Rename) EXPECT_EQ(Form->Store()->Catalog()->GetItem(3)->GetItem(ccName)->Text().back(), u'x');
        // Nothing changed: the category shown, its pictures, the tree, the folder.
        EXPECT_TRUE(IsWindowVisible(Form->Handle()));
        EXPECT_EQ(Form->TypeIndex(), 1);
        EXPECT_EQ(Form->tvType->Selected(), Form->tvType->NodeOfRow(1));
        EXPECT_EQ(Form->Table()->ItemCount(), Shown);
        EXPECT_NE(Form->tvType->NodeOfRow(3), nullptr);
        EXPECT_EQ(StoredFiles(), Stored);
        Holder.reset();
        EXPECT_EQ(Bytes(Held), HeldBytes);
        // Let go: the same input does its work, saying nothing. The user read
        // the box meanwhile: the click again is no double click.
        Informed.clear();
        Sleep(GetDoubleClickTime() + 100);
        ASSERT_TRUE(Take(C.Road));
        Pump();
        EXPECT_TRUE(Informed.empty()) << (Informed.empty() ? std::string() : std::string(UTF8Encode(Informed[0])));
        switch (C.Road) {
            case Choose:
                EXPECT_EQ(Form->TypeIndex(), 2);
                EXPECT_EQ(Form->Table()->ItemCount(), 1);
                break;
            case Drop:
                EXPECT_EQ(Form->Table()->ItemCount(), Shown - 1);
                EXPECT_EQ(Form->Store()->ImageTable(2)->ItemCount(), 2);
                break;
            case Delete:
                EXPECT_EQ(Form->tvType->NodeOfRow(3), nullptr);
                EXPECT_FALSE(FileExists(Folder + u"3.dat"));
                EXPECT_EQ(StoredFiles(), Stored - 1);
                break;
            case Rename: {
                // Its picture counted now that its table reads.
                const String Name = Form->Store()->Catalog()->GetItem(3)->GetItem(ccName)->Text();
                EXPECT_EQ(Name.substr(Name.size() - 2), u"xx");
                EXPECT_EQ(Form->tvType->NodeOfRow(3)->Text(), CategoryNodeText(Name, 1));
                break;
            }
            case Add:
                EXPECT_EQ(Form->Table()->ItemCount(), Shown + 1);
                // On disk once the add ends.
                EXPECT_EQ(Rows(Folder + u"1.dat"), Shown + 1);
                EXPECT_EQ(StoredFiles(), Stored + 1);
                break;
        }
    }
}

// The gallery maximised by a double click on its caption, in each of the
// four skins, with pictures shown: the category panel below its last node
// shows the tree's colour, in every pixel, as soon as the window is
// maximised and after the tiles change. The part of the tree that had not
// been on the screen once stayed black (about 180 x 420 pixels on a screen
// of 1600 x 1000) until something else repainted it.
TEST_F(GalleryTest, TheCategoryPanelIsPaintedInTheSkinsColoursWhenMaximised)
{
    const std::vector<String> Files = MakeFiles(3);
    for (const char16_t* Name : {u"Rire", u"Charm", u"Laconic", u"Cool"}) {
        SCOPED_TRACE(UTF8Encode(Name));
        delete Form;
        Form = nullptr;
        Skin = std::make_unique<TsfSkinData>(nullptr);
        ASSERT_TRUE(Skin->LoadFromCompressedFile(u"" LM_SKIN_FOLDER + String(Name) + u".skn"))
            << UTF8Encode(Skin->LoadError());
        Folder = Dir / (String(Name) + u"\\");
        Open();
        Form->CreateFromImageFiles(Files, true);
        Pump();
        const Integer NormalWidth = Form->Width();
        SendPointer(Point(Form->Left() + Form->Width() / 2, Form->Top() + 8));
        for (Integer Click = 0; Click < 2; ++Click) {
            LeftButton(true);
            LeftButton(false);
        }
        ASSERT_TRUE(PumpUntil([&] { return Form->Width() > NormalWidth && Form->tvType->ClientHeight() > 600; }));
        // Below the last node shown, down to the panel's foot.
        Integer Last = 0;
        for (Integer I = 0; I < Form->tvType->Items()->Count(); ++I) {
            TTreeNode* N = Form->tvType->Items()->Item(I);
            if (N->IsVisible()) Last = std::max(Last, N->DisplayRect(false).Bottom);
        }
        const TPoint From = Form->tvType->ClientToScreen(Point(0, Last + 2));
        const TPoint To = Form->tvType->ClientToScreen(Point(Form->tvType->ClientWidth(), Form->tvType->ClientHeight()));
        const TRect Below{From.X, From.Y, To.X, To.Y};
        ASSERT_GT(Below.Height(), 400);
        const DWORD Want = ColorToRGB(Form->tvType->Color());
        auto Unpainted = [&] {
            std::unique_ptr<TDib> Dib = CaptureScreen(Below);
            Integer Count = 0;
            for (Integer Y = 0; Y < Dib->Height(); ++Y)
                for (Integer X = 0; X < Dib->Width(); ++X) {
                    const DWORD P = Dib->Pixel(X, Y);
                    Count += RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF) != Want;
                }
            return Count;
        };
        EXPECT_EQ(Unpainted(), 0);
        // More tiles redraw the grid, and leave the panel as it is.
        Form->CreateFromImageFiles(Files, true);
        Pump();
        EXPECT_EQ(Unpainted(), 0);
    }
}
