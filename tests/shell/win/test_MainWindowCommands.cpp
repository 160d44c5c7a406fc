// The main window itself with real input: the zoom controls of the status
// bar and the wheel, the rulers beside the canvas with the pointer mark, the
// canvas's edit menu with its rules and commands, the keys of the edit
// commands with undo, the rotation menu, guides and the canvas-edge drag,
// the developers' pixel test; the new-image, canvas, image-size and
// watermark commands with their real dialogs.
// Pixels are read back from the screen.
#include "MainWindowFixture.h"

#include "../../dialogs/win/DialogTest.h"
#include "SaveFaults.h"

#include <cmath>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/GalleryPlatform.h"
#include "dialogs/win/ImageGalleryForm.h"
#include "dialogs/win/InitGalleryDirForm.h"
#include "dialogs/win/ImageCanvasForm.h"
#include "dialogs/win/ImageMosaic.h"
#include "dialogs/win/ImageNewForm.h"
#include "dialogs/win/ImageSizeForm.h"
#include "dialogs/win/ImageWatermarkForm.h"
#include "document/ImageClipboard.h"
#include "document/ImageSmall.h"
#include "document/ObjectCounts.h"
#include "document/win/ImageDraw_Win.h"
#include "filters/FiltersStartup.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "foundation/PictureFault.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/RulerLayout.h"
#include "shell/ToolPanelsCore.h"
#include "shell/ZoomSteps.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/CanvasZoom.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/EffectLauncher.h"
#include "shell/win/ImageDialogs.h"
#include "shell/win/MainLayout.h"
#include "shell/win/StylePanel.h"
#include "shell/win/MainLocale.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), Black = RGB(0, 0, 0);

void Keys(std::initializer_list<WORD> Down)
{
    std::vector<INPUT> In;
    for (WORD K : Down) {
        INPUT I = {};
        I.type = INPUT_KEYBOARD;
        I.ki.wVk = K;
        In.push_back(I);
    }
    for (auto It = std::rbegin(Down); It != std::rend(Down); ++It) {
        INPUT I = {};
        I.type = INPUT_KEYBOARD;
        I.ki.wVk = *It;
        I.ki.dwFlags = KEYEVENTF_KEYUP;
        In.push_back(I);
    }
    SendInput(UINT(In.size()), In.data(), sizeof(INPUT));
    guitest::Pump();
}

void Wheel(Integer Delta)
{
    guitest::WheelNotch(Delta);
    guitest::Pump();
}

void Button(DWORD Flag)
{
    INPUT I = {};
    I.type = INPUT_MOUSE;
    I.mi.dwFlags = Flag;
    SendInput(1, &I, sizeof(INPUT));
}

class MainWindowCommands : public GlobalsTest {
protected:
    TfrmZezavEzazer* F = nullptr;
    TQuietPrompts Prompts;
    String Picture;

    void SetUp() override
    {
        GlobalsTest::SetUp();
        static const bool Installed = (InstallFilters(), InstallImageControls(), InstallImageDrawHooks(), true);
        (void)Installed;
        TRow& S = *ConfigTable->GetItem(1);
        S.GetItem(17)->SetAsBool(true);  // rulers shown
        S.GetItem(35)->SetValue(0);      // the wheel zooms while the picture fits
        // A 200 x 100 picture: red on the left half, blue on the right.
        TBitmap32 B;
        B.SetSize(200, 100);
        B.Clear(0xFFFF0000);
        B.FillRect(100, 0, 200, 100, 0xFF0000FF);
        Picture = Dir / u"halves.png";
        SaveBitmap32ToFile(&B, Picture, ifPng, 0);

        F = NewForm<TfrmZezavEzazer>(0, 0, 1100, 700);
        F->Documents().SetPrompts(&Prompts);
        F->SetPosition(poDesigned);
        F->SetBounds(0, 0, 1100, 700);
        ShowAndWait(F);
        WaitShown(F);
        ASSERT_TRUE(F->OpenImageFile(Picture));
        ASSERT_NE(Doc(), nullptr);
        F->Zoom().SetZoom(100, true);
        Settle();
    }
    void TearDown() override
    {
        F->Documents().SetPrompts(nullptr);
        GlobalsTest::TearDown();
    }
    TImageDraw* Doc() { return F->Documents().Live(); }
    // The rectangle of the topmost object that is not a crop or selection.
    TRect LastObjectRect()
    {
        for (Integer I = Doc()->DT()->ItemCount() - 1; I >= 0; --I)
            if (TImgShape* S = ImageDrawRows::RowShape(Doc()->DT()->GetItem(I))) return S->SRect();
        return TRect{};
    }
    // Lets every part repaint and the screen show it.
    void Settle()
    {
        RedrawWindow(F->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        guitest::Pump();
    }
    // A screen point of an image point of the live document.
    TPoint ScreenOf(TPoint Image) { return CanvasScreenPoint(*F, Image); }
    COLORREF CanvasPixel(TPoint Image)
    {
        const TPoint P = ScreenOf(Image);
        return guitest::ScreenPixel(P.X, P.Y);
    }
    void ClickControl(TControl* C) { Click(ScreenCentre(C)); }
    // The screen point of an item in the open levels of the skinned menu.
    bool FindMenuItem(TMenuItem* Item, TPoint& At)
    {
        TsfSkinMenu* Engine = F->SkinForm()->Menus().SkinMenu();
        for (Integer L = 0; Engine->Visible() && L < Engine->LevelCount(); ++L) {
            TsfSkinPopupWindow* Level = Engine->Level(L);
            for (auto& I : Level->ItemList)
                if (I->MenuItem == Item) {
                    const TRect& R = I->ObjectRect;
                    At = Level->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
                    return true;
                }
        }
        return false;
    }
    // A real click on a menu item of an open skinned menu; an item of a
    // sub-menu is reached through the item that opens it.
    bool ClickMenuItem(TMenuItem* Item)
    {
        TsfSkinMenu* Engine = F->SkinForm()->Menus().SkinMenu();
        TPoint At;
        if (!guitest::PumpUntil([&] { return FindMenuItem(Item, At); }, 1000)) {
            TMenuItem* Parent = Item->Parent();
            if (!Parent || !FindMenuItem(Parent, At)) return false;
            Click(At);
            if (!guitest::PumpUntil([&] { return FindMenuItem(Item, At); })) return false;
        }
        Click(At);
        return guitest::PumpUntil([&] { return !Engine->Visible(); });
    }
    // A right click on the canvas at an image point: the edit menu opens.
    void RightClick(TPoint Image)
    {
        guitest::MovePointer(ScreenOf(Image));
        Button(MOUSEEVENTF_RIGHTDOWN);
        guitest::Pump();
        Button(MOUSEEVENTF_RIGHTUP);
        guitest::Pump();
    }
    // A drag with the left button between two image points by real input.
    void Drag(TPoint From, TPoint To) { DragOnCanvas(*F, From, To); }
    void FocusCanvas()
    {
        F->Image()->SetFocus();
        EXPECT_TRUE(guitest::PumpUntil([&] { return GetFocus() == F->Image()->Handle(); }))
            << "timed out waiting for the canvas to take the focus";
    }
    // The ruler's pixels in one row, as black or not, over its width.
    std::vector<Integer> BlackColumns(Integer Row)
    {
        TPaintBox32* Box = F->Rulers().FRulerPaintBox[0];
        const TPoint O = Box->ClientToScreen(TPoint{0, 0});
        auto Shot = guitest::CaptureScreen(TRect{O.X, O.Y + Row, O.X + Box->Width(), O.Y + Row + 1});
        std::vector<Integer> Xs;
        for (Integer X = RulerThickness; X < Box->Width(); ++X)
            if (Shot->Pixel(X, 0) == 0) Xs.push_back(X);
        return Xs;
    }
    // Where the labelled ticks of the ruler lie at the view's zoom and scroll.
    std::vector<Integer> LabelledTicks()
    {
        std::vector<Integer> Xs;
        const Integer W = F->Rulers().FRulerPaintBox[0]->Width();
        for (const TRulerTick& T : RulerTicks(CalcRulerSpacing(F->Image()->ScaleX()), F->Image()->OffsetHorz(), W))
            if (T.Top == 0 && T.X >= RulerThickness && T.X < W) Xs.push_back(T.X);
        std::sort(Xs.begin(), Xs.end());
        return Xs;
    }
};

TEST_F(MainWindowCommands, ZoomButtonsMenuAndWheelChangeTheCanvasScale)
{
    TCanvasZoom& Z = F->Zoom();
    EXPECT_EQ(CanvasPixel({10, 50}), Red);
    EXPECT_EQ(CanvasPixel({150, 50}), Blue);

    ClickControl(Z.sbZoomInc);
    EXPECT_EQ(Z.CurrentZoom(), 400);
    EXPECT_EQ(Z.trbZoom->Value(), 120);
    EXPECT_EQ(Z.sbZoom->Caption(), u"400%");
    EXPECT_EQ(Doc()->Scale(), 4.0f);
    Settle();
    // The picture is four times as large on the screen: a point 30 image
    // pixels in shows the left half, 120 pixels the right.
    EXPECT_EQ(F->Image()->BitmapToControl(TPoint{30, 0}).X - F->Image()->BitmapToControl(TPoint{0, 0}).X, 120);
    F->Image()->ScrollToCenter(100, 50);
    Settle();
    EXPECT_EQ(CanvasPixel({90, 50}), Red);
    EXPECT_EQ(CanvasPixel({110, 50}), Blue);

    ClickControl(Z.sbZoomDec);
    EXPECT_EQ(Z.CurrentZoom(), 100);

    // The wheel over a picture that fits the view zooms: down out, up in.
    guitest::MovePointer(ScreenOf({50, 50}));
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Z.CurrentZoom(), 50);
    EXPECT_EQ(Z.sbZoom->Caption(), u"50%");
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Z.CurrentZoom(), 100);

    // The zoom menu, opened by its button, checks the zoom shown; an item sets it.
    ClickControl(Z.sbZoom);
    TMenuItem* Item800 = nullptr;
    for (Integer I = 0; I < Z.pmZoom->Items()->Count(); ++I) {
        TMenuItem* Item = Z.pmZoom->Items()->Items(I);
        EXPECT_EQ(Item->Checked(), Item->Caption() == u"100%") << UTF8Encode(Item->Caption());
        if (Item->Tag() == 800) Item800 = Item;
    }
    ASSERT_NE(Item800, nullptr);
    ASSERT_TRUE(ClickMenuItem(Item800));
    EXPECT_EQ(Z.CurrentZoom(), 800);
    EXPECT_EQ(Z.trbZoom->Value(), 147);

    // F3 toggles between 100 % and 1600 %.
    FocusCanvas();
    Keys({VK_F3});
    EXPECT_EQ(Z.CurrentZoom(), 100);
    Keys({VK_F3});
    EXPECT_EQ(Z.CurrentZoom(), 1600);
    EXPECT_EQ(Z.sbZoom->Caption(), u"1600%");

    // Fit: a 200 x 100 picture by the view's tighter side.
    ClickControl(Z.sbFittoWindow);
    const Integer Expected = FitZoomIn(*F->Image(), *Doc());
    EXPECT_EQ(Z.CurrentZoom(), Expected);
    ClickControl(Z.sbActualSize);
    EXPECT_EQ(Z.CurrentZoom(), 100);

    // A zoom between the track bar's steps keeps its value; the track bar
    // moved by its user sets the zoom it stands for.
    Z.SetZoom(150, true);
    EXPECT_EQ(Z.trbZoom->Value(), 103);
    EXPECT_EQ(Z.CurrentZoom(), 150);
    Z.trbZoom->SetValue(120);
    EXPECT_EQ(Z.CurrentZoom(), 400);
}

TEST_F(MainWindowCommands, RulersShowTicksAtTheZoomAndMarkThePointer)
{
    TCanvasRulers& R = F->Rulers();
    ASSERT_TRUE(R.RulersShown());
    Settle();
    // Row 10 is below the labels and above the minor ticks: only labelled
    // ticks are black there.
    std::vector<Integer> Ticks = LabelledTicks();
    ASSERT_GE(Ticks.size(), 3u);
    EXPECT_EQ(Ticks[1] - Ticks[0], 50);
    EXPECT_EQ(BlackColumns(10), Ticks);
    EXPECT_EQ(R.Spacing().Spacing, 50);

    F->Zoom().SetZoom(200, true);
    Settle();
    Ticks = LabelledTicks();
    ASSERT_GE(Ticks.size(), 3u);
    EXPECT_EQ(Ticks[1] - Ticks[0], 40);
    EXPECT_EQ(BlackColumns(10), Ticks);
    EXPECT_EQ(R.Spacing().Value, 20);

    // The pointer over the canvas puts a red mark in the ruler above it.
    F->Zoom().SetZoom(100, true);
    Settle();
    const TPoint View = F->Image()->BitmapToControl(TPoint{60, 40});
    guitest::MovePointer(ScreenOf({60, 40}));
    TPaintBox32* Top = R.FRulerPaintBox[0];
    const TPoint O = Top->ClientToScreen(TPoint{View.X + RulerThickness, 10});
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixel(O.X, O.Y) == Red; }));
    // Off the canvas the mark goes.
    guitest::MovePointer(ScreenCentre(F->Zoom().sbActualSize));
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixel(O.X, O.Y) != Red; }));

    // Millimetres, chosen on the ruler's own menu by a right click: the
    // labelled ticks stand 10 mm (37.8 pixels) apart, rounded from the
    // exact distance.
    F->Image()->ScrollToCenter(0, 0);
    Settle();
    const TPoint OnRuler = Top->ClientToScreen(TPoint{200, 8});
    guitest::MovePointer(OnRuler);
    Button(MOUSEEVENTF_RIGHTDOWN);
    guitest::Pump();
    Button(MOUSEEVENTF_RIGHTUP);
    guitest::Pump();
    ASSERT_TRUE(ClickMenuItem(R.muRulerUnit[2]));
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(18)->Value(), 2);
    EXPECT_DOUBLE_EQ(R.UnitSpacing().Value, 10);
    EXPECT_EQ(R.Spacing().Spacing, 0) << "no pixel layout is drawn in millimetres";
    Settle();
    std::vector<Integer> Millimetres;
    for (const TRulerTick& T :
         UnitRulerTicks(R.UnitSpacing(), F->Image()->OffsetHorz(), Top->Width(), u'.'))
        if (T.Top == 0 && T.X >= RulerThickness) Millimetres.push_back(T.X);
    std::sort(Millimetres.begin(), Millimetres.end());
    ASSERT_GE(Millimetres.size(), 3u);
    EXPECT_NEAR(Millimetres[1] - Millimetres[0], 38, 1);
    EXPECT_EQ(BlackColumns(10), Millimetres);
    // Back to pixels by the same menu.
    guitest::MovePointer(OnRuler);
    Button(MOUSEEVENTF_RIGHTDOWN);
    guitest::Pump();
    Button(MOUSEEVENTF_RIGHTUP);
    guitest::Pump();
    EXPECT_TRUE(R.muRulerUnit[2]->Checked());
    ASSERT_TRUE(ClickMenuItem(R.muRulerUnit[0]));
    EXPECT_EQ(R.Spacing().Spacing, 50);

    // Hidden rulers give their room to the canvas.
    const Integer Left = F->Image()->Left();
    R.ShowRulers(false);
    guitest::Pump();
    EXPECT_FALSE(ConfigTable->GetItem(1)->GetItem(17)->AsBool());
    EXPECT_EQ(F->Image()->Left(), Left - RulerThickness);
}

TEST_F(MainWindowCommands, TheEditMenuFollowsWhatIsSelectedAndRunsItsCommands)
{
    TEditorCommands& C = F->Commands();
    // Nothing selected: no cut or flip, but the guides.
    RightClick({50, 50});
    EXPECT_TRUE(C.Item(MainControl::muGuides)->Visible());
    EXPECT_FALSE(C.Item(MainControl::muCut)->Enabled());
    EXPECT_FALSE(C.Item(MainControl::muFlip)->Visible());
    EXPECT_FALSE(C.Item(MainControl::muCrop)->Visible());
    // A horizontal guide through the point of the right click.
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muHorzGuides)));
    ASSERT_EQ(Doc()->Guides().HorzGuidesRow()->ItemCount(), 1);
    EXPECT_EQ(Doc()->Guides().HorzGuidesRow()->GetItem(0)->Value(), 50);

    // The picture copied becomes a bitmap object in the middle of the view.
    C.muCopyImageClick(nullptr);
    ASSERT_NE(ImageClipboard(), nullptr);
    C.muPasteImageClick(nullptr);
    ASSERT_EQ(ShapeSelectedCount(*Doc()->DT(), *Doc()->SelectedIds()), 1);
    const Integer Undo0 = Doc()->UndoIndex();

    RightClick({100, 30});
    EXPECT_TRUE(C.Item(MainControl::muCut)->Enabled());
    EXPECT_TRUE(C.Item(MainControl::muFlip)->Visible());
    EXPECT_TRUE(C.Item(MainControl::muOrder)->Visible());
    EXPECT_FALSE(C.Item(MainControl::muGuides)->Visible());
    // Delete, from the menu.
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muDelete)));
    EXPECT_EQ(ShapeEditableCount(*Doc()->DT()), 0);
    EXPECT_EQ(Doc()->UndoIndex(), Undo0 + 1);

    // Ctrl+Z brings it back; Ctrl+Shift+Z takes it away again.
    FocusCanvas();
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
    Keys({VK_CONTROL, VK_SHIFT, 'Z'});
    EXPECT_EQ(ShapeEditableCount(*Doc()->DT()), 0);
    Keys({VK_CONTROL, 'Z'});
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);

    // Copy and paste with the pointer inside the picture: the copy's corner
    // goes to the pointer; with the pointer on the left edge (x = 0) it goes
    // to the middle of the view.
    Keys({VK_CONTROL, 'A'});
    ASSERT_EQ(ShapeSelectedCount(*Doc()->DT(), *Doc()->SelectedIds()), 1);
    Keys({VK_CONTROL, 'C'});
    guitest::MovePointer(ScreenOf({20, 30}));
    ASSERT_EQ(F->CanvasInput().Core().LastImagePoint(), (TPoint{20, 30}));
    Keys({VK_CONTROL, 'V'});
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 2);
    EXPECT_EQ(Doc()->Shape()->SRect().Left, 20);
    EXPECT_EQ(Doc()->Shape()->SRect().Top, 30);
    guitest::MovePointer(ScreenOf({0, 30}));
    ASSERT_EQ(F->CanvasInput().Core().LastImagePoint().X, 0);
    Keys({VK_CONTROL, 'V'});
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 3);
    const TRect Pasted = Doc()->Shape()->SRect();
    const Integer CX = F->Documents().GetViewCenterX(), CY = F->Documents().GetViewCenterY();
    EXPECT_NE(Pasted.Left, 0);
    EXPECT_TRUE(Pasted.Left <= CX && CX <= Pasted.Right && Pasted.Top <= CY && CY <= Pasted.Bottom)
        << Pasted.Left << "," << Pasted.Top << " " << Pasted.Right << "," << Pasted.Bottom << " centre " << CX << ","
        << CY;

    // Select all and merge them into the picture; then nothing is left to cut.
    Keys({VK_CONTROL, 'A'});
    EXPECT_EQ(ShapeSelectedCount(*Doc()->DT(), *Doc()->SelectedIds()), 3);
    Keys({VK_CONTROL, 'M'});
    EXPECT_EQ(ShapeEditableCount(*Doc()->DT()), 0);
}

// A document holding as many objects as its file can be read back with: the
// keys that paste (an object, then a picture) are refused with the message
// naming the limit, and the document keeps what it had. Before, the pastes
// were taken, and the document saved then did not open again with them.
// The keyboard opens the canvas's edit menu as the right button does: the
// menu key and Shift+F10 on the focused canvas show it on the screen, at the
// centre of the view when nothing is selected; Escape closes it.
TEST_F(MainWindowCommands, TheMenuKeyAndShiftF10OpenTheEditMenuOnTheCanvas)
{
    TEditorCommands& C = F->Commands();
    TsfSkinMenu* Engine = F->SkinForm()->Menus().SkinMenu();
    const TPoint ViewCentre =
        F->Image()->ClientToScreen(TPoint{F->Image()->ClientWidth() / 2, F->Image()->ClientHeight() / 2});
    const struct {
        const char* Name;
        std::vector<std::pair<WORD, bool>> Keys;  // key, released
    } Cases[] = {
        {"the menu key", {{VK_APPS, false}, {VK_APPS, true}}},
        {"Shift+F10", {{VK_SHIFT, false}, {VK_F10, false}, {VK_F10, true}, {VK_SHIFT, true}}},
    };
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Name);
        FocusCanvas();
        std::vector<INPUT> In(K.Keys.size());
        for (size_t I = 0; I < K.Keys.size(); ++I) {
            In[I].type = INPUT_KEYBOARD;
            In[I].ki.wVk = K.Keys[I].first;
            In[I].ki.dwFlags = K.Keys[I].second ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(UINT(In.size()), In.data(), sizeof(INPUT));
        // Seen on the screen: the level is the window found at its own centre.
        RECT R{};
        const bool Shown = guitest::PumpUntil(
            [&] {
                if (!Engine->Visible() || !Engine->LevelCount()) return false;
                const HWND Level = Engine->Level(0)->Handle();
                GetWindowRect(Level, &R);
                return IsWindowVisible(Level) &&
                       WindowFromPoint({(R.left + R.right) / 2, (R.top + R.bottom) / 2}) == Level;
            });
        ASSERT_TRUE(Shown) << "no menu opened";
        TPoint At;
        EXPECT_TRUE(FindMenuItem(C.Item(MainControl::muGuides), At)) << "not the edit menu";
        EXPECT_NEAR(R.left, ViewCentre.X, 2);
        EXPECT_NEAR(R.top, ViewCentre.Y, 2);
        QueueKey(VK_ESCAPE);
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Engine->Visible(); })) << "Escape left the menu open";
        guitest::Pump();
    }
}

TEST_F(MainWindowCommands, PastingIntoAFullDocumentIsRefusedNamingTheLimit)
{
    // One object short of the limit (rows of rectangles without their
    // objects: counted, never drawn), then a picture pasted makes it full.
    for (Integer I = 1; I < MaxDocumentObjects; ++I) Doc()->DT()->AddItem(u"0,3,,,,,,,,,5,5,9,9");
    F->Commands().muCopyImageClick(nullptr);
    ASSERT_NE(ImageClipboard(), nullptr);
    F->Commands().muPasteImageClick(nullptr);
    ASSERT_EQ(Doc()->DT()->ItemCount(), MaxDocumentObjects);
    ASSERT_TRUE(Prompts.Messages.empty());
    Settle();
    const std::vector<String> Refusal{u"A document holds at most 10000 objects: no more can be added."};
    // The pasted picture is selected: copied and pasted by the keys.
    FocusCanvas();
    Keys({VK_CONTROL, 'C'});
    Keys({VK_CONTROL, 'V'});
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty(); })) << "no word of the refused paste";
    EXPECT_EQ(Prompts.Messages, Refusal);
    EXPECT_EQ(Doc()->DT()->ItemCount(), MaxDocumentObjects);
    // The picture again from the image clipboard, by the menu's command.
    Prompts.Messages.clear();
    F->Commands().muPasteImageClick(nullptr);
    EXPECT_EQ(Prompts.Messages, Refusal);
    EXPECT_EQ(Doc()->DT()->ItemCount(), MaxDocumentObjects);
}

TEST_F(MainWindowCommands, RotationMenuFlipsAndTurnsThePicture)
{
    TEditorCommands& C = F->Commands();
    C.pmRotate->Popup(ScreenCentre(F->Zoom().sbActualSize).X, 300);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muFlipHorz)));
    Settle();
    EXPECT_EQ(CanvasPixel({10, 50}), Blue);
    EXPECT_EQ(CanvasPixel({190, 50}), Red);

    C.pmRotate->Popup(ScreenCentre(F->Zoom().sbActualSize).X, 300);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muRotateRight90)));
    EXPECT_EQ(Doc()->Width(), 100);
    EXPECT_EQ(Doc()->Height(), 200);
    Settle();
    // Blue was on the left: a clockwise quarter turn puts it on top.
    EXPECT_EQ(CanvasPixel({50, 10}), Blue);
    EXPECT_EQ(CanvasPixel({50, 190}), Red);

    FocusCanvas();
    Keys({VK_CONTROL, 'Z'});
    Keys({VK_CONTROL, 'Z'});
    Settle();
    EXPECT_EQ(Doc()->Width(), 200);
    EXPECT_EQ(CanvasPixel({10, 50}), Red);
}

TEST_F(MainWindowCommands, DraggingTheTopLeftCanvasHandleGrowsTheCanvasAndMovesTheObjects)
{
    F->Commands().muCopyImageClick(nullptr);
    F->Commands().muPasteImageClick(nullptr);
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
    const TRect Before = LastObjectRect();
    F->Commands().DropSelectionShape(false);
    Settle();

    Doc()->Overlay().CalcCanvasCtrRects();
    const TRect H = Doc()->Overlay().CanvasCtrRect(1);
    const TPoint From = F->Image()->ClientToScreen(TPoint{(H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2});
    guitest::MovePointer(From);
    guitest::MovePointer({From.X + 1, From.Y});
    guitest::MovePointer(From);
    const TCanvasHit& Hovered = F->CanvasInput().Core().Hit();
    ASSERT_TRUE(Hovered.Is(TCanvasHitKind::CanvasHandle));
    ASSERT_EQ(Hovered.Index, 1);
    guitest::LeftButton(true);
    guitest::Pump();
    guitest::MovePointer({From.X - 5, From.Y - 10});
    guitest::MovePointer({From.X - 10, From.Y - 20});
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->Width() != 200; }));
    EXPECT_EQ(Doc()->Width(), 210);
    EXPECT_EQ(Doc()->Height(), 120);
    const TRect After = LastObjectRect();
    EXPECT_EQ(After.Left - Before.Left, 10);
    EXPECT_EQ(After.Top - Before.Top, 20);
    // The picture moved with the new room on its left and top.
    Settle();
    EXPECT_NE(CanvasPixel({5, 50}), Red);
    EXPECT_EQ(CanvasPixel({15, 50}), Red);
}

// A canvas handle dragged where the picture would pass the picture limit:
// while dragging, the frame and its size stay at the picture's own; the
// release changes nothing, records nothing and says why, naming the limit;
// what is saved then opens again. Before, a 6000 x 5000 photo grew to
// 6363 x 5000 without a word, was saved so, and was refused when opened.
TEST_F(MainWindowCommands, DraggingACanvasHandlePastThePictureLimitIsRefused)
{
    const String Photo = Dir / u"limit.png";
    {
        TBitmap32 B;
        B.SetSize(6000, 5000);
        B.Clear(0xFF3070A0);
        SaveBitmap32ToFile(&B, Photo, ifPng, 0);
    }
    ASSERT_TRUE(F->OpenImageFile(Photo));
    ASSERT_EQ(Doc()->Width(), 6000);
    F->Zoom().sbFittoWindowClick(nullptr);
    Settle();
    ASSERT_FALSE(Doc()->Changed());
    const Integer UndoStates = Doc()->UndoHistory().UndoCount();

    // The right middle handle, dragged 40 pixels of the screen to the right.
    Doc()->Overlay().CalcCanvasCtrRects();
    const TRect H = Doc()->Overlay().CanvasCtrRect(8);
    const TPoint From = F->Image()->ClientToScreen(TPoint{(H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2});
    guitest::MovePointer(From);
    guitest::MovePointer({From.X + 1, From.Y});
    guitest::MovePointer(From);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->CanvasInput().Core().Hit().Is(TCanvasHitKind::CanvasHandle); }));
    ASSERT_EQ(F->CanvasInput().Core().Hit().Index, 8);
    guitest::LeftButton(true);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->Pointer().Keys.LeftDown; }))
        << "the canvas did not take the pressed button; there is " << guitest::WindowAt(From);
    const Integer PressedAt = Doc()->Pointer().Moved.X;
    guitest::MovePointer({From.X + 20, From.Y});
    guitest::MovePointer({From.X + 40, From.Y});
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->Pointer().Moved.X > PressedAt + 100; }));
    guitest::Pump();
    const TSize Shown = Doc()->Overlay().CanvasDragSize();
    EXPECT_EQ(Shown.cx, 6000) << "the drag shows a size past the limit";
    EXPECT_EQ(Shown.cy, 5000);
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !F->CanvasInput().Core().MouseDownLeft(); }));
    Settle();
    ASSERT_NO_FATAL_FAILURE(ExpectLeftAtThePictureLimit(Doc(), UndoStates, Prompts));

    // Saved and opened again: the picture and its document file open.
    Prompts.SaveName = Dir / u"dragged.png";
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(*F, Prompts));
    EXPECT_EQ(Doc()->Width(), 6000);
}

// Right-click a picture object > Replace the Picture... with a picture the
// document cannot take: a 6000 x 5000 file beside another picture object
// would take the picture objects past the room they share; a 6001 x 5000
// file is past the picture limit itself. Each is refused at the command,
// naming the limit, with the object, the history and the change mark as
// they were; a picture that fits is taken, and the status bar says the
// object's new size; what is saved then opens again.
// Before, the first was taken without a word (Save then refused the whole
// document), and the second said only that the file could not be read.
TEST_F(MainWindowCommands, ReplacingAPictureObjectsPicturePastTheRoomIsRefusedNamingTheLimit)
{
    TEditorCommands& C = F->Commands();
    auto Plain = [](Integer W, Integer H) {
        auto B = std::make_unique<TBitmap32>();
        B->SetSize(W, H);
        B->Clear(0xFF3070A0);
        return B;
    };
    auto SavedAs = [&](const char* Name, Integer W, Integer H) {
        const String File = Dir / UTF8ToString(Name);
        SaveBitmap32ToFile(Plain(W, H).get(), File, ifPng, 0);
        return File;
    };
    // Another picture object, then the one replaced (the current one).
    Doc()->Clipboard().Paste(150, 70, Plain(10, 10).get(), false, false);
    Doc()->Clipboard().Paste(20, 20, Plain(100, 60).get(), false, false);
    auto* Worked = dynamic_cast<TImgSmall*>(ImageDrawRows::RowShape(Doc()->DT()->GetItem(1)));
    ASSERT_NE(Worked, nullptr);
    Doc()->Draw();
    Doc()->SaveUndo();
    Prompts.SaveName = Dir / u"objects.png";
    ASSERT_TRUE(F->Documents().SaveAs());
    ASSERT_FALSE(Doc()->Changed());
    Settle();

    struct TCase {
        const char* File;
        Integer W, H;
        String Said;  // empty: taken
    };
    const String Room = PictureLimitRow(MainText::PictureObjectsFull);
    const TCase Cases[] = {
        {"room.png", 6000, 5000, Room},
        {"over.png", 6001, 5000, PictureLimitRow(MainText::PictureTooLarge)},
        {"fits.png", 120, 80, String()},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.File);
        Prompts.OpenName = SavedAs(K.File, K.W, K.H);
        Prompts.Messages.clear();
        const Integer UndoStates = Doc()->UndoHistory().UndoCount();
        RightClick({70, 50});
        ASSERT_TRUE(C.Item(MainControl::muReplaceBy)->Visible());
        ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muReplaceBy)));
        ASSERT_TRUE(guitest::PumpUntil([&] { return !Prompts.Messages.empty() || Doc()->Changed(); }));
        guitest::Pump();
        if (K.Said.empty()) {
            EXPECT_TRUE(Prompts.Messages.empty());
            EXPECT_EQ(Worked->SrcBmp()->Width(), K.W);
            EXPECT_EQ(Doc()->UndoHistory().UndoCount(), UndoStates + 1);
            // The status bar says the object's new size, not the old one's.
            const String Status = F->ToolPanels().lblObject->Caption();
            EXPECT_EQ(Status, ObjectText(*Worked));
            EXPECT_NE(Status.find(u"   120 \u00D7 80"), String::npos) << UTF8Encode(Status);
            continue;
        }
        ASSERT_EQ(Prompts.Messages.size(), 1u);
        EXPECT_NE(Prompts.Messages[0].find(K.Said), String::npos) << UTF8Encode(Prompts.Messages[0]);
        EXPECT_NE(Prompts.Messages[0].find(u"30,000,000"), String::npos);
        EXPECT_EQ(Worked->SrcBmp()->Width(), 100);
        EXPECT_EQ(Worked->SrcBmp()->Height(), 60);
        EXPECT_FALSE(Doc()->Changed()) << "Save is offered";
        EXPECT_EQ(Doc()->UndoHistory().UndoCount(), UndoStates) << "an undo state was kept";
    }
    // A picture file pasted says the same of a file past the limit.
    Prompts.OpenName = Dir / u"over.png";
    Prompts.Messages.clear();
    C.muPasteImageFromFileClick(nullptr);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].find(PictureLimitRow(MainText::PictureTooLarge)), String::npos)
        << UTF8Encode(Prompts.Messages[0]);
    EXPECT_EQ(Doc()->DT()->ItemCount(), 2);

    // Saved under a new name and opened again: both objects come back with their pictures.
    Prompts.SaveName = Dir / u"again.png";
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(*F, Prompts));
    ASSERT_EQ(Doc()->DT()->ItemCount(), 2);
    EXPECT_EQ(ObjectPicturePixels(*Doc()->DT()), 10 * 10 + 120 * 80);
}

TEST_F(MainWindowCommands, TheMeasuringToolShowsAngleAndLength)
{
    TCanvasRulers& R = F->Rulers();
    F->ToolPanels().SelectTool(shRuler);
    Drag({10, 10}, {20, 0});
    ASSERT_TRUE(Doc()->Guides().RulerEnabled());
    EXPECT_EQ(R.lblRulerX->Caption(), u"X: 10");
    EXPECT_EQ(R.lblRulerY->Caption(), u"Y: 10");
    EXPECT_EQ(R.lblRulerW->Caption(), u"W: 10");
    EXPECT_EQ(R.lblRulerH->Caption(), u"H: -10");
    wchar_t Sep[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Sep, 8);
    EXPECT_EQ(R.lblRulerA->Caption(), u"A: 45" + String(1, char16_t(Sep[0])) + u"0°");
    EXPECT_EQ(R.lblRulerD->Caption(), u"D: 14" + String(1, char16_t(Sep[0])) + u"14");
    // The clear button takes the line away and the read-out back to its captions.
    R.pnlPropRuler->SetVisible(true);
    guitest::Pump();
    ClickControl(R.btnRulerClear);
    EXPECT_FALSE(Doc()->Guides().RulerEnabled());
    EXPECT_EQ(R.lblRulerA->Caption(), u"A: ");
}

TEST_F(MainWindowCommands, ACropFrameTakesARatioAndASavedSizeAndEnterCrops)
{
    TEditorCommands& C = F->Commands();
    F->ToolPanels().SelectTool(shCrop);
    Drag({20, 5}, {120, 95});
    ASSERT_TRUE(Doc()->CropExists());
    // The frame covers the pixels dragged over, both ends included.
    const Integer W = Doc()->Shape()->SRect().Width(), H16x9 = static_cast<Integer>(std::nearbyint(W * 9.0 / 16));
    ASSERT_EQ(W, 101);
    ASSERT_EQ(Doc()->Shape()->SRect().Height(), 91);

    // With a crop frame the menu offers cropping and its sizes, not the clipboard.
    RightClick({60, 50});
    EXPECT_TRUE(C.Item(MainControl::muCrop)->Visible());
    EXPECT_TRUE(C.Item(MainControl::muCropRestrainRatio)->Visible());
    EXPECT_TRUE(C.Item(MainControl::muSaveCropSize)->Visible());
    EXPECT_FALSE(C.Item(MainControl::muCut)->Visible());
    EXPECT_FALSE(C.Item(MainControl::muPaste)->Visible());
    EXPECT_TRUE(C.Item(MainControl::muCropNoRestraint)->Checked());
    // 16:9 keeps the width.
    TMenuItem* Ratio8 = C.Item(MainControl::muCropRestrainRatio)->Items(7);
    ASSERT_EQ(Ratio8->Name(), u"muCropRatio8");
    ASSERT_TRUE(ClickMenuItem(Ratio8));
    EXPECT_EQ(C.CropRatioIndex(), 8);
    EXPECT_EQ(Doc()->Shape()->SRect().Width(), W);
    EXPECT_EQ(Doc()->Shape()->SRect().Height(), H16x9);
    // The size saved goes on top of the list.
    const Integer Before = F->CropSizes().ItemCount();
    RightClick({60, 30});
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muSaveCropSize)));
    EXPECT_EQ(F->CropSizes().ItemCount(), std::min(Before + 1, 8));
    EXPECT_EQ(F->CropSizes().GetItem(0)->GetItem(0)->Value(), W);
    EXPECT_EQ(F->CropSizes().GetItem(0)->GetItem(1)->Value(), H16x9);

    // Enter crops the picture to the frame.
    FocusCanvas();
    Keys({VK_RETURN});
    EXPECT_FALSE(Doc()->CropExists());
    EXPECT_EQ(Doc()->Width(), W);
    EXPECT_EQ(Doc()->Height(), H16x9);
    Settle();
    // The frame lay across both halves: red from 20 to 100, blue beyond.
    EXPECT_EQ(CanvasPixel({5, 30}), Red);
    EXPECT_EQ(CanvasPixel({W - 5, 30}), Blue);
}

}  // namespace

TEST_F(MainWindowCommands, TheCommandButtonsOpenTheirMenusAndTheSliderDialogTurnsAndSkews)
{
    TEditorCommands& C = F->Commands();
    // The four menu buttons sit in the top bar inside the window.
    RECT Window;
    GetWindowRect(F->Handle(), &Window);
    for (TControl* B : {static_cast<TControl*>(C.sbCopy), static_cast<TControl*>(C.sbPaste),
                        static_cast<TControl*>(C.sbRotate), static_cast<TControl*>(C.sbMore)}) {
        ASSERT_TRUE(B->Visible()) << UTF8Encode(B->Name());
        const TPoint P = ScreenCentre(B);
        EXPECT_TRUE(P.X > Window.left && P.X < Window.right && P.Y > Window.top && P.Y < ScreenOf({0, 0}).Y)
            << UTF8Encode(B->Name());
    }

    // Custom rotation by a quarter turn through the slider dialog.
    // The dialog's own buttons are its tests' matter: here it is confirmed
    // with the slider set.
    Integer Slider = 0, Shown = 0;
    F->Effects().OnDialogShown = [&](TForm& D) {
        auto& M = dynamic_cast<TfrmImageMosaic&>(D);
        ++Shown;
        WhenModal(&M, [&, P = &M] {
            // As a slider let go at the value.
            P->sliderSize->SetValue(Slider);
            P->sliderSizeChanged(nullptr);
            P->btnOkClick(nullptr);
        });
    };
    const Integer Undo = Doc()->UndoIndex();
    Slider = 90;
    ClickControl(C.sbRotate);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muRotateCustom)));
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->Height() > Doc()->Width(); })) << Shown;
    EXPECT_NEAR(Doc()->Width(), 100, 2);
    EXPECT_NEAR(Doc()->Height(), 200, 2);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);
    EXPECT_EQ(Doc()->EffectMode(), emNone);

    // Skew from the "more" menu: the picture leans and grows wider.
    const Integer Wide = Doc()->Width();
    Slider = 50;
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muImageSkew)));
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc()->Width() > Wide; }))
        << Shown;
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 2);
    F->Effects().OnDialogShown = nullptr;

    // The copy and paste buttons open their menus.
    ClickControl(C.sbCopy);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muCopyImage)));
    EXPECT_NE(ImageClipboard(), nullptr);
    ClickControl(C.sbPaste);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muPasteImage)));
    EXPECT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
}

// The open button and the save button's drop-down, clicked: a picture opens
// from the open dialog and, once changed, is saved under a new name as PNG
// beside its document file; the button's face saves in place.
TEST_F(MainWindowCommands, TheOpenButtonOpensAPictureAndTheSaveMenuSavesItUnderANewName)
{
    TBitmap32 B;
    B.SetSize(120, 80);
    B.Clear(0xFF00C000);
    const String Green = Dir / u"green.png";
    SaveBitmap32ToFile(&B, Green, ifPng, 0);
    ConfigTable->GetItem(1)->GetItem(49)->SetAsBool(false);  // the document file is written
    TEditorCommands& C = F->Commands();
    TToolPanels& T = F->ToolPanels();
    // The idle pass keeps the save button current.
    auto SaveEnabled = [&] {
        T.IdleUpdate();
        return T.sbSave->Enabled();
    };
    ASSERT_TRUE(C.sbOpen->Visible());
    Prompts.OpenName = Green;
    ClickControl(C.sbOpen);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Documents().FileName() == Green; }));
    // Nothing changed yet: the save button's face waits, its drop-down does
    // not: the unchanged picture is saved under a new name as JPEG.
    ASSERT_TRUE(guitest::PumpUntil([&] { return !SaveEnabled(); }));
    ConfigTable->GetItem(1)->GetItem(48)->SetAsBool(true);  // JPEG at 90 without the options window
    const String AsJpeg = Dir / u"green.jpg";
    Prompts.SaveName = Dir / u"green";
    Prompts.SaveFilterIndex = 1;
    Click(T.sbSave->ClientToScreen(TPoint{10, T.sbSave->Height() / 2}));  // the face: nothing
    guitest::Pump();
    EXPECT_FALSE(F->SkinForm()->Menus().SkinMenu()->Visible());
    Click(T.sbSave->ClientToScreen(TPoint{T.sbSave->Width() - 3, T.sbSave->Height() / 2}));
    ASSERT_TRUE(ClickMenuItem(T.muSaveAs));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Documents().FileName() == AsJpeg; }));
    {
        bool HasAlpha;
        Integer Depth;
        auto Saved = LoadImageToBitmap32(AsJpeg, HasAlpha, Depth);
        ASSERT_TRUE(Saved && Saved->Width() == 120);
        EXPECT_LT(std::abs(static_cast<int>((Saved->Pixel(60, 40) >> 8) & 0xFF) - 0xC0), 8);
    }
    EXPECT_FALSE(SaveEnabled());

    F->CanvasInput().Tool().Type = shRectangle;
    Drag({20, 20}, {80, 60});
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
    ASSERT_TRUE(guitest::PumpUntil([&] { return SaveEnabled(); }));
    const String Copy = Dir / u"copy.png";
    Prompts.SaveName = Dir / u"copy";
    Prompts.SaveFilterIndex = 2;
    Click(T.sbSave->ClientToScreen(TPoint{T.sbSave->Width() - 3, T.sbSave->Height() / 2}));
    ASSERT_TRUE(ClickMenuItem(T.muSaveAs));
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->Documents().FileName() == Copy; }));
    EXPECT_TRUE(FileExists(Copy));
    EXPECT_TRUE(FileExists(Copy + u".vuxa"));
    bool HasAlpha;
    Integer Depth;
    auto Saved = LoadImageToBitmap32(Copy, HasAlpha, Depth);
    ASSERT_EQ(Saved->Width(), 120);
    EXPECT_EQ(Saved->Pixel(100, 70), 0xFF00C000u);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !SaveEnabled(); }));

    // Changed again, the face saves under the same name without a dialog:
    // the document file holds the second rectangle now.
    auto Bytes = [](const String& File) {
        TFileStream F(File, fmOpenRead);
        std::string B(static_cast<size_t>(F.Size()), '\0');
        F.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
        return B;
    };
    const std::string Before = Bytes(Copy + u".vuxa");
    Prompts.SaveName = Dir / u"other";
    F->CanvasInput().Tool().Type = shRectangle;
    Drag({90, 10}, {110, 30});
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 2);
    ASSERT_TRUE(guitest::PumpUntil([&] { return SaveEnabled(); }));
    Click(T.sbSave->ClientToScreen(TPoint{10, T.sbSave->Height() / 2}));
    ASSERT_TRUE(guitest::PumpUntil([&] { return !SaveEnabled(); }));
    EXPECT_EQ(F->Documents().FileName(), Copy);
    EXPECT_FALSE(FileExists(Dir / u"other.png"));
    EXPECT_NE(Bytes(Copy + u".vuxa"), Before);
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(MainWindowCommands, ImageCommandsWithoutTheirDialogAreNotOfferedAndWithOneRunThem)
{
    TEditorCommands& C = F->Commands();
    // Without dialogs: hidden items and buttons.
    // The window's own dialogs are set aside for the fixtures of this test.
    struct THooks {
        TEditorCommands& C;
        decltype(C.OnImageSizeDialog) Size = std::move(C.OnImageSizeDialog);
        decltype(C.OnCanvasDialog) Canvas = std::move(C.OnCanvasDialog);
        decltype(C.OnWatermarkDialog) Watermark = std::move(C.OnWatermarkDialog);
        decltype(C.OnTransformDialog) Transform = std::move(C.OnTransformDialog);
        decltype(C.OnNewImageDialog) New = std::move(C.OnNewImageDialog);
        ~THooks()
        {
            C.OnImageSizeDialog = std::move(Size), C.OnCanvasDialog = std::move(Canvas);
            C.OnWatermarkDialog = std::move(Watermark), C.OnTransformDialog = std::move(Transform);
            C.OnNewImageDialog = std::move(New);
        }
    } Saved{C};
    C.OnImageSizeDialog = nullptr, C.OnCanvasDialog = nullptr, C.OnWatermarkDialog = nullptr;
    C.OnTransformDialog = nullptr, C.OnNewImageDialog = nullptr;
    C.ShowOfferedCommands();
    for (MainControl Name : {MainControl::muImageSize, MainControl::muImageTransform, MainControl::muWatermark})
        EXPECT_FALSE(C.Item(Name)->Visible()) << UTF8Encode(MainControlName(Name));
    EXPECT_FALSE(C.sbCanvas->Visible());
    EXPECT_FALSE(C.sbNew->Visible());

    // Image size: a new size is applied and recorded; the same size is not.
    Integer AskW = 100, AskH = 50;
    C.OnImageSizeDialog = [&](Integer& W, Integer& H) {
        EXPECT_EQ(W, Doc()->Width());
        W = AskW, H = AskH;
        return true;
    };
    Integer Margin = 0;
    C.OnCanvasDialog = [&](TCanvasRequest& R) {
        R.Relative = Margin >= 0;
        R.Left = R.Top = R.Right = R.Bottom = Margin;
        R.Width = 140, R.Height = 90;
        return true;
    };
    Integer Result = mrCancel;
    C.OnWatermarkDialog = [&](TImageDraw&) { return Result; };
    C.ShowOfferedCommands();
    EXPECT_TRUE(C.sbCanvas->Visible());

    // Watermark Cancel keeps the changed flag; OK sets it.
    ASSERT_FALSE(Doc()->Changed());
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muWatermark)));
    EXPECT_FALSE(Doc()->Changed());
    EXPECT_FALSE(Doc()->Watermark().Enabled());
    Result = mrOk;
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muWatermark)));
    EXPECT_TRUE(Doc()->Changed());

    Integer Undo = Doc()->UndoIndex();
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muImageSize)));
    EXPECT_EQ(Doc()->Width(), 100);
    EXPECT_EQ(Doc()->Height(), 50);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muImageSize)));
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1) << "the same size changes nothing";

    // Canvas: margins of 0 still record a state; margins of 10 grow every side.
    ClickControl(C.sbCanvas);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 2);
    Margin = 10;
    ClickControl(C.sbCanvas);
    EXPECT_EQ(Doc()->Width(), 120);
    EXPECT_EQ(Doc()->Height(), 70);
    // A new size keeps the picture centred: 140 x 90 adds 10 on each side.
    Margin = -1;
    ClickControl(C.sbCanvas);
    EXPECT_EQ(Doc()->Width(), 140);
    EXPECT_EQ(Doc()->Height(), 90);
    Settle();
    EXPECT_NE(CanvasPixel({5, 45}), Red);
    EXPECT_EQ(CanvasPixel({25, 45}), Red);
    EXPECT_NE(CanvasPixel({25, 15}), Red);
}

TEST_F(MainWindowCommands, TheWheelScrollsThePanelUnderThePointerBeforeTheCanvas)
{
    TCanvasZoom& Z = F->Zoom();
    const Integer Zoom = Z.CurrentZoom();

    // The preset panel with a scroll bar that has room to move.
    TsfSkinScrollBar* Presets = F->Presets().ScrollBar1;
    F->pnlRight()->SetVisible(true);
    Presets->SetVisible(true);
    Presets->SetEnabled(true);
    Presets->SetRange(0, 100, 0, 10);
    Presets->SetSmallChange(7);
    guitest::Pump();
    guitest::MovePointer(ScreenCentre(F->pnlRight()));
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Presets->Position(), 7);
    Wheel(WHEEL_DELTA);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Presets->Position(), 0) << "the bar clamps at its start";
    EXPECT_EQ(Z.CurrentZoom(), Zoom);
    // A disabled bar stays where it is, and the canvas still gets nothing.
    Presets->SetEnabled(false);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Presets->Position(), 0);
    EXPECT_EQ(Z.CurrentZoom(), Zoom);
    Presets->SetEnabled(true);

    // The open-documents strip's scroll bar.
    ASSERT_NE(F->Documents().Strip(), nullptr);
    TsfSkinScrollBar* Strip = F->Documents().Strip()->ScrollBar2;
    Strip->SetVisible(true);
    Strip->SetEnabled(true);
    Strip->SetRange(0, 50, 0, 10);
    Strip->SetSmallChange(3);
    guitest::Pump();
    TPoint OverStrip = ScreenCentre(F->pnlOpenFile());
    guitest::MovePointer(OverStrip);
    Wheel(-WHEEL_DELTA);
    EXPECT_GT(Strip->Position(), 0);
    EXPECT_EQ(Presets->Position(), 0);
    EXPECT_EQ(Z.CurrentZoom(), Zoom);
    Strip->SetVisible(false);

    // With the strip's bar hidden the canvas takes the wheel again.
    guitest::MovePointer(ScreenOf({50, 50}));
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Z.CurrentZoom(), ZoomStepOut(Zoom));
}

TEST_F(MainWindowCommands, TheProgramMenuOpensTheWebPagesAndTheOptionsApplyTheirSettings)
{
    TEditorCommands& C = F->Commands();
    TMenuItem* Menu = F->Locale().pmMenu->Items();
    const MainControl Order[4] = {MainControl::muSettings, MainControl::muHelp, MainControl::muForum,
                                  MainControl::muAbout};
    for (Integer I = 0; I < 4; ++I) EXPECT_EQ(Menu->Items(I), C.Item(Order[I])) << I;

    std::vector<std::pair<String, bool>> Opened;
    C.OnOpenWebPage = [&](const String& Link, bool Help) { Opened.push_back({Link, Help}); };
    C.muHelpClick(nullptr);
    C.muForumClick(nullptr);
    C.OnOpenWebPage = nullptr;
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_TRUE(Opened[0].second);
    EXPECT_TRUE(Opened[0].first.ends_with(u"&a=faq")) << UTF8Encode(Opened[0].first);
    EXPECT_FALSE(Opened[1].second);
    EXPECT_TRUE(Opened[1].first.ends_with(u"&a=home")) << UTF8Encode(Opened[1].first);

    // No options dialog: no options item. With one, what it stored applies.
    auto Saved = std::move(C.OnOptionsDialog);
    C.OnOptionsDialog = nullptr;
    C.ShowOfferedCommands();
    EXPECT_FALSE(C.Item(MainControl::muSettings)->Visible());
    TRow& S = *ConfigTable->GetItem(1);
    C.OnOptionsDialog = [&] {
        S.GetItem(49)->SetAsBool(true);
        S.GetItem(34)->SetText(EscapeCellText(u"Hello, world"));
        S.GetItem(47)->SetAsBool(false);
    };
    C.ShowOfferedCommands();
    EXPECT_TRUE(C.Item(MainControl::muSettings)->Visible());
    C.muSettingsClick(nullptr);
    EXPECT_TRUE(Doc()->File().NotSaveDataFile());
    EXPECT_EQ(Doc()->NewObjects().DefaultText, u"Hello, world");
    EXPECT_FALSE(F->Layout().Part(MainControl::bevelARGB)->Visible());
    C.OnOptionsDialog = std::move(Saved);
    C.ShowOfferedCommands();
}

TEST_F(MainWindowCommands, TheGalleryButtonOpensOneGalleryWindowThatSavesNotify)
{
    const String Folder = Dir / u"Gallery\\";
    ForceDirectories(Folder);
    TStringList Table;
    Table.Add(u"x");
    Table.SaveToFile(Folder + u"9.dat");
    Gallery::SetGalleryFolderInMemory(Folder);
    ASSERT_TRUE(F->Commands().sbGallery->Visible());
    RECT Window;
    GetWindowRect(F->Handle(), &Window);
    ASSERT_LT(ScreenCentre(F->Commands().sbGallery).X, Window.right);
    ClickControl(F->Commands().sbGallery);
    ASSERT_TRUE(guitest::PumpUntil([] { return frmImageGallery && IsWindowVisible(frmImageGallery->Handle()); }));
    TfrmImageGallery* First = frmImageGallery;
    EXPECT_EQ(F->Documents().GalleryWindow(), reinterpret_cast<std::uintptr_t>(First->Handle()));
    // The day's backup of the gallery's tables is written before it shows.
    EXPECT_TRUE(FileExists(Folder + u"Backup.db"));
    First->Close();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !IsWindowVisible(First->Handle()); }));
    ClickControl(F->Commands().sbGallery);
    ASSERT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(First->Handle()); }));
    EXPECT_EQ(frmImageGallery, First);
    delete frmImageGallery;
    EXPECT_EQ(frmImageGallery, nullptr);
    EXPECT_EQ(F->Documents().GalleryWindow(), 0u);
}

// The gallery's button on a gallery folder that refuses every write (a full
// disk): the gallery opens all the same with what the folder holds, or with
// the first categories of a folder without a catalogue; a day's backup that
// could not be written is said in a box naming it and why, once in the
// session (each press of the button once said it again), and nothing on the
// disk is changed. The catalogue kept in memory is written by the next
// save the disk takes. The button once ended in the platform's error box and
// no gallery: the backup's and the first catalogue's writes were unguarded.
TEST_F(MainWindowCommands, TheGalleryOpensOnAFolderThatRefusesWritesAndSaysWhatItCouldNotWrite)
{
    const struct {
        const char* Name;
        bool Tables;  // the folder holds a catalogue and a category's table
        bool BackupDue;
    } Cases[] = {
        {"tables there, the day's backup due", true, true},
        {"tables there, the backup done today", true, false},
        {"no catalogue yet, the day's backup due", false, true},
        {"no catalogue yet, the backup done today", false, false},
    };
    Integer N = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String Folder = Dir / (u"Refusing" + IntToStr(++N) + u"\\");
        // Its pictures' folder is there: no first run's import of the stock pictures.
        ForceDirectories(Folder + u"Files\\");
        String CatalogBefore;
        if (C.Tables) {
            Gallery::TGalleryStore Store(Folder, Gallery::WinGalleryPlatform());
            Store.Open();
            Store.ImageTable(1);
            Store.Save();
            TStringList L;
            L.LoadFromFile(Folder + u"Catalog.dat");
            CatalogBefore = L.Text();
        }
        Gallery::SetGalleryFolderInMemory(Folder);
        TSetting<String>(*Settings::GalleryRow(), GalleryCell::BackupDate)
            .Set(C.BackupDue ? String() : DateToStr(Date()));
        {
            TScopedSaveFault Refusing(0, false, Folder);
            guitest::TMessageBoxCatcher Boxes;
            ClickControl(F->Commands().sbGallery);
            const bool Opened =
                guitest::PumpUntil([] { return frmImageGallery && IsWindowVisible(frmImageGallery->Handle()); });
            std::vector<std::wstring> Said;
            for (const auto& B : Boxes.Boxes()) Said.push_back(B.Text);
            if (!Opened) {
                // The other cases still run.
                const String First = Said.empty() ? String() : String(Said[0].begin(), Said[0].end());
                ADD_FAILURE() << "the gallery did not open; " << Said.size() << " box(es): "
                              << std::string(UTF8Encode(First));
                continue;
            }
            EXPECT_GE(frmImageGallery->tvType->Items()->Count(), 5);
            if (C.BackupDue) {
                ASSERT_EQ(Said.size(), 1u);
                EXPECT_NE(Said[0].find(WStr(QuotedName(Folder + u"Backup.db"))), std::wstring::npos) << Said[0];
                EXPECT_NE(Said[0].find(WStr(GetLangText(MainText::DiskNotWritten))), std::wstring::npos) << Said[0];
            } else {
                EXPECT_TRUE(Said.empty());
            }
            // The button pressed again in the session: the gallery shows again,
            // and the backup it tries again is not said again.
            TfrmImageGallery* Shown = frmImageGallery;
            Shown->Close();
            ASSERT_TRUE(guitest::PumpUntil([&] { return !IsWindowVisible(Shown->Handle()); }, 30000));
            ClickControl(F->Commands().sbGallery);
            ASSERT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(Shown->Handle()); }, 30000));
            guitest::Pump();
            EXPECT_EQ(Boxes.Boxes().size(), Said.size());
            // Nothing on the disk changed; a backup not written is tried again.
            EXPECT_FALSE(FileExists(Folder + u"Backup.db"));
            if (C.Tables) {
                TStringList L;
                L.LoadFromFile(Folder + u"Catalog.dat");
                EXPECT_EQ(L.Text(), CatalogBefore);
            } else {
                EXPECT_FALSE(FileExists(Folder + u"Catalog.dat"));
            }
            const String BackupDate = TSetting<String>(*Settings::GalleryRow(), GalleryCell::BackupDate).Get();
            if (C.BackupDue) EXPECT_NE(BackupDate, DateToStr(Date()));
            else EXPECT_EQ(BackupDate, DateToStr(Date()));
        }
        // The disk takes writes again: the catalogue shown is the one written.
        ASSERT_TRUE(frmImageGallery->SaveReported());
        const auto Catalog = Gallery::NewCatalogTable();
        Catalog->Load(Folder + u"Catalog.dat");
        EXPECT_EQ(Catalog->ItemCount(), frmImageGallery->Store()->CategoryCount());
        EXPECT_GE(Catalog->ItemCount(), 5);
        delete frmImageGallery;
        EXPECT_EQ(frmImageGallery, nullptr);
    }
}

// A table of the gallery's folder that another program holds (opened with
// no sharing) as the gallery's button is pressed: one box names the file and
// says it is in use by another program; no gallery opens, nothing in the
// folder is written (the day's backup waits too) and the editor stays usable;
// once the file is let go the button opens the gallery. The button once ended
// in the platform's box with an exception's text, after a box that blamed
// the backup for the table it could not read.
TEST_F(MainWindowCommands, ATableAnotherProgramHoldsIsNamedAndNoGalleryOpensOverIt)
{
    const struct {
        const char* Name;
        const char16_t* Held;
    } Cases[] = {
        {"the catalogue", u"Catalog.dat"},
        {"the shown category's table", u"1.dat"},
        {"another category's table", u"2.dat"},
    };
    auto Bytes = [](const String& File) {
        TStringList L;
        if (FileExists(File)) L.LoadFromFile(File);
        return L.Text();
    };
    Integer N = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String Folder = Dir / (u"Held" + IntToStr(++N) + u"\\");
        ForceDirectories(Folder + u"Files\\");
        {
            Gallery::TGalleryStore Store(Folder, Gallery::WinGalleryPlatform());
            Store.Open();
            Store.ImageTable(1);
            Store.ImageTable(2);
            Store.Save();
        }
        const String Held = Folder + C.Held;
        const String Before = Bytes(Held), CatalogBefore = Bytes(Folder + u"Catalog.dat");
        Gallery::SetGalleryFolderInMemory(Folder);
        TSetting<String>(*Settings::GalleryRow(), GalleryCell::BackupDate).Set(String());
        HANDLE Holder = CreateFileW(WStr(Held), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
        {
            guitest::TMessageBoxCatcher Boxes;
            ClickControl(F->Commands().sbGallery);
            ASSERT_TRUE(guitest::PumpUntil([&] { return !Boxes.Boxes().empty() || frmImageGallery; }, 30000));
            // The button's handling is over once the first box is: whatever it
            // said or opened is here.
            guitest::Pump();
            std::string All;
            for (const auto& B : Boxes.Boxes()) All += UTF8Encode(String(B.Text.begin(), B.Text.end())) + " | ";
            ASSERT_EQ(Boxes.Boxes().size(), 1u) << All;
            const std::wstring& Said = Boxes.Boxes()[0].Text;
            EXPECT_NE(Said.find(WStr(QuotedName(Held))), std::wstring::npos) << All;
            EXPECT_NE(Said.find(WStr(GetLangText(MainText::FileInUse))), std::wstring::npos) << All;
            EXPECT_EQ(frmImageGallery, nullptr);
        }
        CloseHandle(Holder);
        EXPECT_EQ(Bytes(Held), Before);
        EXPECT_EQ(Bytes(Folder + u"Catalog.dat"), CatalogBefore);
        EXPECT_FALSE(FileExists(Folder + u"Backup.db"));
        EXPECT_TRUE(IsWindowEnabled(F->Handle()));
        // Let go: the button opens the gallery, saying nothing, with its backup.
        {
            guitest::TMessageBoxCatcher Boxes;
            ClickControl(F->Commands().sbGallery);
            ASSERT_TRUE(guitest::PumpUntil(
                [] { return frmImageGallery && IsWindowVisible(frmImageGallery->Handle()); }, 30000));
            guitest::Pump();
            EXPECT_TRUE(Boxes.Boxes().empty());
        }
        EXPECT_TRUE(FileExists(Folder + u"Backup.db"));
        delete frmImageGallery;
        EXPECT_EQ(frmImageGallery, nullptr);
    }
}

// The gallery folder the user chose is gone (its drive removed): the
// gallery's button names it in a box before the set-up dialog offers another,
// and the dialog's Cancel keeps it, so that once it is back the button opens
// the gallery there. The button once offered another folder without a word
// and forgot the user's for the session.
TEST_F(MainWindowCommands, AGalleryFolderThatIsGoneIsNamedAndKeptUnlessAnotherIsChosen)
{
    const String Folder = Dir / u"Removed\\";
    Gallery::StoreGalleryFolder(Folder);
    ASSERT_FALSE(DirectoryExists(Folder));
    // The set-up dialog, once its modal loop runs, is cancelled by a click.
    Integer Dialogs = 0;
    auto* Watch = new TTimer(F);
    Watch->SetInterval(50);
    Watch->OnTimer = [&](TObject*) {
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            auto* Dlg = dynamic_cast<TfrmInitGalleryDir*>(Screen->Forms(I));
            if (!Dlg || Dlg->Tag() != 0) continue;
            Dlg->SetTag(1);
            ++Dialogs;
            WhenModal(Dlg, [Dlg] { ClickToClose(Dlg, Dlg->btnCancel); });
        }
    };
    {
        guitest::TMessageBoxCatcher Boxes;
        ClickControl(F->Commands().sbGallery);
        ASSERT_TRUE(guitest::PumpUntil(
            [&] {
                for (Integer I = 0; I < Screen->FormCount(); ++I)
                    if (dynamic_cast<TfrmInitGalleryDir*>(Screen->Forms(I))) return false;
                return Dialogs == 1;
            },
            30000))
            << "the set-up dialog did not come and go";
        guitest::Pump();
        // Said before the dialog, naming the folder.
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(WStr(QuotedName(Folder))), std::wstring::npos) << Boxes.Boxes()[0].Text;
    }
    EXPECT_EQ(frmImageGallery, nullptr);
    EXPECT_EQ(Gallery::GalleryFolder(), Folder);
    EXPECT_EQ(GetShareCell(ProductName, 14), Folder);
    // The drive is back: the button opens the gallery on the user's folder, asking nothing.
    ForceDirectories(Folder + u"Files\\");
    ClickControl(F->Commands().sbGallery);
    ASSERT_TRUE(
        guitest::PumpUntil([] { return frmImageGallery && IsWindowVisible(frmImageGallery->Handle()); }, 30000));
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(frmImageGallery->Store()->Folder(), Folder);
    delete Watch;
    delete frmImageGallery;
}

TEST_F(MainWindowCommands, TheCommandButtonsStayWholeInANarrowWindow)
{
    TEditorCommands& C = F->Commands();
    Integer Galleries = 0;
    auto Saved = C.OnGalleryCommand;
    C.OnGalleryCommand = [&] { ++Galleries; };
    C.ShowOfferedCommands();
    auto ExpectWhole = [&](const char* Case) {
        RECT Bar, Styles, Switch, Commands;
        GetWindowRect(F->pnlProp()->Handle(), &Bar);
        GetWindowRect(F->pnlStyles()->Handle(), &Styles);
        GetWindowRect(F->pnlShowRight()->Handle(), &Switch);
        GetWindowRect(C.pnlCommands->Handle(), &Commands);
        EXPECT_LE(Commands.right, Bar.right) << Case;
        EXPECT_GE(Commands.left, Switch.right) << Case;
        EXPECT_GE(Switch.left, Styles.right) << Case;
        // Each button is the first thing under its centre.
        for (TControl* B : {static_cast<TControl*>(C.sbCopy), static_cast<TControl*>(C.sbMore),
                            static_cast<TControl*>(C.sbNew), static_cast<TControl*>(C.sbPrint),
                            static_cast<TControl*>(C.sbGallery)}) {
            if (!B->Visible()) continue;
            const TPoint P = ScreenCentre(B);
            EXPECT_EQ(WindowFromPoint(POINT{P.X, P.Y}), C.pnlCommands->Handle()) << Case << " " << std::string(UTF8Encode(B->Name()).c_str());
        }
    };
    F->SetBounds(0, 0, 1024, 700);
    Settle();
    EXPECT_LT(F->StylePanel().ColCount(), 6);
    ExpectWhole("1024");
    F->SetBounds(0, 0, 900, 700);
    Settle();
    ExpectWhole("900");
    ClickControl(C.sbGallery);
    EXPECT_EQ(Galleries, 1);
    // A tool's option panel takes its room from the styles, not from the buttons.
    F->SetBounds(0, 0, 1024, 700);
    ClickControl(F->ToolPanels().Button(MainControl::sbSelection0));
    Settle();
    ASSERT_TRUE(F->Layout().Part(MainControl::pnlPropSelection0)->Visible());
    ExpectWhole("1024 with the selection's panel");
    ClickControl(F->ToolPanels().Button(MainControl::sbShape3));
    F->SetBounds(0, 0, std::min<Integer>(Screen->Width(), 1260), 700);
    Settle();
    EXPECT_EQ(F->StylePanel().ColCount(), 6);
    ExpectWhole("wide");
    C.OnGalleryCommand = Saved;
    C.ShowOfferedCommands();
}

TEST_F(MainWindowCommands, BatchProcessingIsOfferedInTheMoreMenuAndGetsTheLiveDocument)
{
    TEditorCommands& C = F->Commands();
    // The window binds the batch dialog itself.
    C.ShowOfferedCommands();
    EXPECT_TRUE(C.Item(MainControl::muBatchProcess)->Visible());
    EXPECT_EQ(C.Item(MainControl::muBatchProcess)->Caption(), GetLangText(1, 323));
    auto Saved = std::move(C.OnBatchDialog);
    std::vector<TImageDraw*> Shown;
    C.OnBatchDialog = [&](TImageDraw& D) { Shown.push_back(&D); };
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muBatchProcess)));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], Doc());
    C.OnBatchDialog = nullptr;
    C.ShowOfferedCommands();
    EXPECT_FALSE(C.Item(MainControl::muBatchProcess)->Visible());
    C.OnBatchDialog = std::move(Saved);
    C.ShowOfferedCommands();
}

// The pixel test is a developer build's: hidden in the program, offered when
// the program file has the developer's name; it switches the document's
// display and says what the document has to say.
TEST_F(MainWindowCommands, ThePixelTestIsOfferedToDevelopersAndSwitchesTheDisplay)
{
    TEditorCommands& C = F->Commands();
    ClickControl(C.sbMore);
    ASSERT_TRUE(guitest::PumpUntil([&] { return F->SkinForm()->Menus().SkinMenu()->Visible(); }));
    EXPECT_FALSE(C.Item(MainControl::muPixelsTest)->Visible());
    Keys({VK_ESCAPE});
    ASSERT_TRUE(guitest::PumpUntil([&] { return !F->SkinForm()->Menus().SkinMenu()->Visible(); }));

    // A document whose sidecar file cannot be read: the document has words for it.
    const String Damaged = Dir / u"damaged.png";
    ASSERT_TRUE(CopyFile(WStr(Picture), WStr(Damaged), FALSE));
    {
        TFileStream Sidecar(Damaged + u".vuxa", fmCreate);
        const std::string Junk(64, 'x');
        Sidecar.WriteBuffer(Junk.data(), static_cast<Integer>(Junk.size()));
    }
    ASSERT_TRUE(F->OpenImageFile(Damaged));
    ASSERT_FALSE(Doc()->MsgString().empty());
    const size_t Said = Prompts.Messages.size();

    const bool Was = IsZezavEzazerExe;
    auto Restore = ScopeExit([&] { IsZezavEzazerExe = Was; });
    IsZezavEzazerExe = true;
    ASSERT_FALSE(Doc()->PixelsTesting());
    for (bool Expected : {true, false}) {
        ClickControl(C.sbMore);
        ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muPixelsTest)));
        EXPECT_EQ(Doc()->PixelsTesting(), Expected);
    }
    ASSERT_EQ(Prompts.Messages.size(), Said + 2);
    EXPECT_EQ(Prompts.Messages.back(), Doc()->MsgString());
    // A document with nothing to say shows no message.
    ASSERT_TRUE(F->OpenImageFile(Picture));
    ASSERT_TRUE(Doc()->MsgString().empty());
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muPixelsTest)));
    EXPECT_TRUE(Doc()->PixelsTesting());
    EXPECT_EQ(Prompts.Messages.size(), Said + 2);
}

// ---------------------------------------------------------------------------
// The new-image, canvas, image-size and watermark commands with their real
// dialogs: typed sizes, real clicks, the document afterwards.

namespace {

// Clicks into the edit, selects its whole text by keys (Home, Shift+End) and
// types Text over it; each step waits until the edit shows it took effect.
void TypeInto(TWinControl* Edit, const String& Text)
{
    Click(ScreenCentre(Edit));
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetFocus() == Edit->Handle(); }))
        << "timed out waiting for the edit to take the focus";
    QueueKey(VK_HOME);
    Keys({VK_SHIFT, VK_END});
    const auto Length = SendMessageW(Edit->Handle(), WM_GETTEXTLENGTH, 0, 0);
    ASSERT_TRUE(guitest::PumpUntil([&] {
        DWORD From = 0, To = 0;
        SendMessageW(Edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&From), reinterpret_cast<LPARAM>(&To));
        return From == 0 && LRESULT(To) == Length;
    })) << "timed out waiting for the edit's text to be selected";
    guitest::TypeUnicode(Text);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Edit->Text() == Text; }))
        << "timed out waiting for the typed text in the edit";
}

// Ends the modal loops a dialog's script left running (its own and a message
// box's over it), so that the test fails instead of hanging: a dialog still
// open Ms milliseconds after its script began is cancelled.
void CancelIfStillOpen(TCustomForm* Dialog, Cardinal Ms)
{
    auto* Watch = new TTimer(Dialog);
    Watch->SetInterval(Ms);
    Watch->OnTimer = [Dialog, Watch](TObject*) {
        Watch->SetEnabled(false);
        if (!Dialog->Visible()) return;
        ADD_FAILURE() << "the dialog was still open " << Watch->Interval() << " ms after its script began";
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND Wnd, LPARAM) CALLBACK -> BOOL {
                wchar_t Name[16] = {};
                GetClassNameW(Wnd, Name, 16);
                if (IsWindowVisible(Wnd) && wcscmp(Name, L"#32770") == 0) PostMessageW(Wnd, WM_COMMAND, IDCANCEL, 0);
                else if (auto* Form = dynamic_cast<TCustomForm*>(FindControl(Wnd));
                         Form && (Form->FormState() & fsModal))
                    Form->SetModalResult(mrCancel);
                return TRUE;
            },
            0);
        Dialog->SetModalResult(mrCancel);
    };
}

class MainWindowImageDialogs : public MainWindowCommands {
protected:
    void TearDown() override
    {
        BindImageDialogs(*F);
        MainWindowCommands::TearDown();
    }
    // The commands show their real dialogs; Script runs in the one of type D
    // once its modal loop runs.
    template <class D>
    void Drive(std::function<void(D&)> Script)
    {
        BindImageDialogs(*F, [this, Script](TForm& Dialog) {
            CancelIfStillOpen(&Dialog, 20000);
            auto* Typed = dynamic_cast<D*>(&Dialog);
            ASSERT_NE(Typed, nullptr);
            ++Shown;
            WhenModal(Typed, [Typed, Script] { Script(*Typed); });
        });
    }
    Integer Shown = 0;
};

}  // namespace

TEST_F(MainWindowImageDialogs, TheNewButtonMakesTheImageTypedIntoItsDialog)
{
    TRow& Editor = *ConfigTable->GetItem(1);
    Editor.GetItem(2)->SetValue(0xC08030);  // the stored background colour
    Editor.GetItem(3)->SetValue(0);
    bool Panel = false;
    Drive<TfrmImageNew>([&](TfrmImageNew& D) {
        Panel = D.imgPattern->Color() == F->PanelBackColor();
        TypeInto(D.editWidth, u"320");
        TypeInto(D.editHeight, u"240");
        ClickToClose(&D, D.btnOk);
    });
    TImageDraw* Old = Doc();
    ClickControl(F->Commands().sbNew);
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Panel);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc(), Old);
    EXPECT_EQ(Doc()->Width(), 320);
    EXPECT_EQ(Doc()->Height(), 240);
    EXPECT_EQ(Editor.GetItem(0)->Value(), 320);
    EXPECT_EQ(Editor.GetItem(1)->Value(), 240);
    Settle();
    EXPECT_EQ(CanvasPixel({160, 120}), RGB(0x30, 0x80, 0xC0));

    // Cancel makes nothing.
    Drive<TfrmImageNew>([&](TfrmImageNew& D) {
        TypeInto(D.editWidth, u"50");
        ClickToClose(&D, D.btnCancel);
    });
    TImageDraw* Made = Doc();
    ClickControl(F->Commands().sbNew);
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Doc(), Made);
    EXPECT_EQ(Doc()->Width(), 320);
}

TEST_F(MainWindowImageDialogs, TheCanvasButtonAddsTheTypedMarginsAndMovesTheObjects)
{
    F->Commands().muCopyImageClick(nullptr);
    F->Commands().muPasteImageClick(nullptr);
    ASSERT_EQ(ShapeEditableCount(*Doc()->DT()), 1);
    const TRect Before = LastObjectRect();
    F->Commands().DropSelectionShape(false);
    Doc()->DT()->GetProp(ObjProp::CanvasColor)->SetValue(0x00FF00);
    Doc()->DT()->GetProp(ObjProp::CanvasTransparent)->SetAsBool(false);
    bool Panel = false;
    Drive<TfrmImageCanvas>([&](TfrmImageCanvas& D) {
        Panel = D.gbCanvasSize->Color() == F->PanelBackColor();
        TypeInto(D.editLeft, u"10");
        TypeInto(D.editRight, u"10");
        TypeInto(D.editTop, u"-20");
        ClickToClose(&D, D.btnOk);
    });
    ClickControl(F->Commands().sbCanvas);
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Panel);
    EXPECT_EQ(Doc()->Width(), 220);
    EXPECT_EQ(Doc()->Height(), 80);
    const TRect After = LastObjectRect();
    EXPECT_EQ(After.Left - Before.Left, 10);
    EXPECT_EQ(After.Top - Before.Top, -20);
    F->Commands().DropSelectionShape(false);
    Settle();
    EXPECT_EQ(CanvasPixel({5, 40}), RGB(0, 255, 0)) << "the new margin in the canvas colour";
    EXPECT_EQ(CanvasPixel({15, 40}), Red);
    EXPECT_EQ(CanvasPixel({150, 40}), Blue);
    EXPECT_EQ(CanvasPixel({215, 40}), RGB(0, 255, 0));
}

TEST_F(MainWindowImageDialogs, TheImageSizeItemResamplesToTheTypedSizeWithTheRatioKept)
{
    TEditorCommands& C = F->Commands();
    bool Kept = false;
    Drive<TfrmImageSize>([&](TfrmImageSize& D) {
        TypeInto(D.editImageWidth, u"150");
        Kept = guitest::PumpUntil([&] { return D.editImageHeight->Value() == 75; });
        ClickToClose(&D, D.btnOk);
    });
    const Integer Undo = Doc()->UndoIndex();
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muImageSize)));
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Kept);
    EXPECT_EQ(Doc()->Width(), 150);
    EXPECT_EQ(Doc()->Height(), 75);
    EXPECT_EQ(Doc()->UndoIndex(), Undo + 1);
    Settle();
    EXPECT_EQ(CanvasPixel({30, 40}), Red);
    EXPECT_EQ(CanvasPixel({120, 40}), Blue);
}

TEST_F(MainWindowImageDialogs, TheWatermarkItemShowsThePictureChosenInItsDialogAndCancelTakesItAway)
{
    TEditorCommands& C = F->Commands();
    TBitmap32 Mark;
    Mark.SetSize(20, 20);
    Mark.Clear(0xFF00FF00);
    const String File = Dir / u"mark.bmp";
    Mark.SaveToFile(File, false);
    TRow& WM = *ConfigTable->GetItem(3);
    // The dialog away from the canvas, whose pixels are read while it is open.
    F->DialogPlaces().Watermark = {740, 350};
    WM.GetItem(0)->SetAsBool(false);
    WM.GetItem(11)->SetText(String());
    bool Live = false;
    auto Script = [&](TModalResult Result) {
        return [&, Result](TfrmImageWatermark& D) {
            D.ChooseFile = [File](const String&) { return File; };
            Click(ScreenCentre(D.chkEnable));
            EXPECT_TRUE(guitest::PumpUntil([&] { return D.btnFile->Visible(); }))
                << "timed out waiting for the file button";
            Click(ScreenCentre(D.btnFile));
            EXPECT_TRUE(guitest::PumpUntil([&] { return D.editFile->Text() == File; }))
                << "timed out waiting for the chosen file in the box";
            D.sliderOpacity->SetValue(255);
            Settle();
            // The document shows it at the bottom right while the dialog is open.
            Live = Doc()->Watermark().Enabled() && CanvasPixel({170, 80}) == RGB(0, 255, 0);
            ClickToClose(&D, Result == mrOk ? D.btnOk : D.btnCancel);
        };
    };
    Drive<TfrmImageWatermark>(Script(mrCancel));
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muWatermark)));
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Live);
    EXPECT_FALSE(Doc()->Watermark().Enabled());
    EXPECT_FALSE(WM.GetItem(0)->AsBool());
    EXPECT_FALSE(Doc()->Changed());
    Settle();
    EXPECT_EQ(CanvasPixel({170, 80}), Blue);

    Live = false;
    Drive<TfrmImageWatermark>(Script(mrOk));
    ClickControl(C.sbMore);
    ASSERT_TRUE(ClickMenuItem(C.Item(MainControl::muWatermark)));
    EXPECT_TRUE(Live);
    EXPECT_TRUE(Doc()->Watermark().Enabled());
    EXPECT_TRUE(WM.GetItem(0)->AsBool());
    EXPECT_EQ(WM.GetItem(9)->Value(), 255);
    EXPECT_TRUE(Doc()->Changed());
    Settle();
    EXPECT_EQ(CanvasPixel({170, 80}), RGB(0, 255, 0));
    EXPECT_EQ(CanvasPixel({150, 80}), Blue);
}


// A popup the dialog opened by a click (the colour grid, a drop-down list)
// closes at a click on the main window behind the dialog, and the keyboard
// is the dialog's again: Tab moves the focus, digits go into the focused
// field, Escape closes the dialog.
TEST_F(MainWindowImageDialogs, AClickBehindTheDialogClosesItsPopupAndTheKeysWorkOn)
{
    struct TCase {
        const char* Name;
        std::function<void(TfrmImageNew&)> Open;
        std::function<bool(TfrmImageNew&)> IsOpen;
    };
    // A list's arrow, at its right end.
    const auto Arrow = [](TsfSkinComboBox* L) { return L->ClientToScreen(TPoint{L->Width() - 8, L->Height() / 2}); };
    const TCase Cases[] = {
        {"the colour grid", [](TfrmImageNew& D) { Click(ScreenCentre(D.cbNewColor)); },
         [](TfrmImageNew& D) { return D.cbNewColor->MenuTracked(); }},
        // The drop-down lists: a press on their arrow.
        {"the list of presets", [Arrow](TfrmImageNew& D) { Click(Arrow(D.cbPresets)); },
         [](TfrmImageNew& D) { return D.cbPresets->IsPopupVisible(); }},
        {"the list of units", [Arrow](TfrmImageNew& D) { Click(Arrow(D.cbUnit)); },
         [](TfrmImageNew& D) { return D.cbUnit->IsPopupVisible(); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        bool Opened = false, PopupClosed = false, TabMoved = false, Typed = false, Escaped = false;
        Drive<TfrmImageNew>([&](TfrmImageNew& D) {
            C.Open(D);
            Opened = guitest::PumpUntil([&] { return C.IsOpen(D); });
            // The main window's corner, far from the dialog.
            Click({F->Left() + F->Width() - 30, F->Top() + F->Height() - 30});
            PopupClosed = guitest::PumpUntil([&] { return !C.IsOpen(D); });
            HWND Was = GetFocus();
            guitest::PressKey(VK_TAB);
            TabMoved = guitest::PumpUntil([&] { return GetFocus() != Was && IsChild(D.Handle(), GetFocus()); });
            // Round to the width field by Tab, then a digit at its end.
            for (int I = 0; I < 30 && GetFocus() != D.editWidth->Handle(); ++I) {
                Was = GetFocus();
                guitest::PressKey(VK_TAB);
                guitest::PumpUntil([&] { return GetFocus() != Was; });
            }
            const String Before = D.editWidth->Text();
            guitest::PressKey(VK_END);
            guitest::PressKey('7');
            Typed = guitest::PumpUntil([&] { return D.editWidth->Text() == Before + u"7"; });
            guitest::PressKey(VK_ESCAPE);
            Escaped = guitest::PumpUntil([&] { return D.ModalResult() == mrCancel; });
        });
        ClickControl(F->Commands().sbNew);
        EXPECT_TRUE(Opened) << "the popup did not open";
        EXPECT_TRUE(PopupClosed) << "the popup stayed open";
        EXPECT_TRUE(TabMoved) << "Tab did not move the focus";
        EXPECT_TRUE(Typed) << "the digit did not reach the field";
        EXPECT_TRUE(Escaped) << "Escape did not close the dialog";
    }
}
