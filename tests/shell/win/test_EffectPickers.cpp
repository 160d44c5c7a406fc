// The main window's shadow and reflection pickers with real input: the
// preview images open their dialogs, which edit the selected object live;
// Cancel gives the object back with nothing recorded for undo, OK stores the
// tool's defaults (opacity in 0..255) and records the new mode.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#include "../../dialogs/win/DialogTest.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/CustomGradientForm.h"
#include "dialogs/win/GradientEditorForm.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "dialogs/win/ThumbGrid.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "framework/graphics/win/Clipbrd.h"
#include "foundation/Global.h"
#include "shell/win/BrushPanel.h"
#include "shell/win/GradientPanel.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/ThumbDropDown.h"
#include "shell/win/CanvasInput.h"
#include "document/ImageDraw.h"
#include "document/ImagePaint.h"
#include "document/win/ImageDraw_Win.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "shell/ToolSelection.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/EffectPickers.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/SkinButtonCore.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/frame/win/SkinFormMenus.h"
#include "skin/frame/win/SkinMenus.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Pickers : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        for (Integer k = 0; k < PropertyTable->ItemCount(); ++k)
            for (auto [Col, Value] : {std::pair{14, 0x0000FF}, {16, 255}, {18, 2}, {20, -1}, {21, 0}, {27, -1},
                                      {28, -1}})
                PropertyTable->GetItem(k)->GetItem(Col)->SetValue(Value);
        ViewAtFullSize();
    }
    TPoint Screen(TPoint Image) { return CanvasScreenPoint(*Form, Image); }
    void Drag(TPoint From, TPoint To) { DragOnCanvas(*Form, From, To); }
    // A rectangle drawn by the mouse, selected.
    TImgShape* DrawRectangle()
    {
        Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbShape3)));
        Drag({40, 40}, {140, 100});
        return ShapeCount(*Doc()->DT()) == 1 ? Doc()->Shape() : nullptr;
    }
    // Opens Image's dialog by a click and runs Script in it.
    template <class D, class F>
    void WithDialog(TImage32* Image, F Script)
    {
        Form->EffectPickers().OnDialogShown = [Script](TForm& Dialog) {
            auto* Typed = dynamic_cast<D*>(&Dialog);
            ASSERT_NE(Typed, nullptr);
            WhenModal(Typed, [Typed, Script] { Script(*Typed); });
        };
        Click(ScreenCentre(Image));
        guitest::Pump();
        Form->EffectPickers().OnDialogShown = nullptr;
    }
    // The document's picture around the rectangle, where its shadow falls.
    std::vector<TColor32> UnderShadow()
    {
        const TPoint A = Screen({30, 30}), B = Screen({190, 150});
        auto Shot = guitest::CaptureScreen(TRect{A.X, A.Y, B.X, B.Y});
        std::vector<TColor32> Out;
        for (Integer y = 0; y < B.Y - A.Y; ++y)
            for (Integer x = 0; x < B.X - A.X; ++x) Out.push_back(Shot->Pixel(x, y) & 0xFFFFFF);
        return Out;
    }
};


// The angle dial as the screen shows it, after a press at (DX, DY) pixels
// from its centre: its pixels that blend black into the background (a
// smooth drawing has many, a plain one none), the pixel 10 pixels from the
// centre towards the press and the one away from it, and the background.
struct TDialSeen {
    Integer Blended = 0;
    DWORD Towards = 0, Away = 0, Back = 0;
};
TDialSeen PressDial(TControl* Dial, Integer DX, Integer DY)
{
    POINT Origin{Dial->Left(), Dial->Top()};
    ::ClientToScreen(Dial->Parent()->Handle(), &Origin);
    Click(TPoint{Origin.x + 18 + DX, Origin.y + 18 + DY});
    guitest::Pump();
    auto Shot = guitest::CaptureScreen(TRect{Origin.x, Origin.y, Origin.x + 36, Origin.y + 36});
    TDialSeen Seen;
    Seen.Back = Shot->Pixel(0, 0);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            const DWORD P = Shot->Pixel(x, y);
            if (P == Seen.Back || P == 0) continue;
            bool Between = true;
            for (int Shift : {0, 8, 16})
                if (((P >> Shift) & 255) > ((Seen.Back >> Shift) & 255)) Between = false;
            if (Between) ++Seen.Blended;
        }
    const double L = std::hypot(double(DX), double(DY));
    const int TX = 18 + int(std::lround(10 * DX / L)), TY = 18 + int(std::lround(10 * DY / L));
    Seen.Towards = Shot->Pixel(TX, TY);
    Seen.Away = Shot->Pixel(36 - TX, 36 - TY);
    return Seen;
}

// A TColor (0x00BBGGRR) as the screen gives it (0x00RRGGBB).
DWORD OnScreen(TColor C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

bool Dark(DWORD P) { return ((P >> 16) & 255) < 0x90 && ((P >> 8) & 255) < 0x90 && (P & 255) < 0x90; }

}  // namespace

TEST_F(Pickers, CancelGivesTheObjectBackWithNoUndoStep)
{
    TImgShape* S = DrawRectangle();
    ASSERT_NE(S, nullptr);
    ASSERT_TRUE(Form->EffectPickers().imgShadow->Visible());
    S->Effects().SetShadowDistance(4);
    S->Effects().SetShadowColor(0x00FF00);
    const Integer Undo = Doc()->UndoHistory().UndoCount();
    const std::vector<TColor32> Before = UnderShadow();
    bool SawShadow = false;
    WithDialog<TfrmCustomShadow>(Form->EffectPickers().imgShadow, [&](TfrmCustomShadow& D) {
        EXPECT_FALSE(D.chkEnable->Checked());
        EXPECT_FALSE(D.sliderDistance->Visible());
        Click(ScreenCentre(D.chkEnable));
        EXPECT_TRUE(guitest::PumpUntil([&] { return S->Effects().ShadowMode() == 0; }))
            << "timed out waiting for the shadow to be previewed";
        EXPECT_TRUE(D.sliderDistance->Visible());
        D.sliderDistance->SetValue(20);
        D.sliderOpacity->SetValue(100);
        D.ApplyShadow(0x0000FF);
        SawShadow = S->Effects().ShadowMode() == 0 && S->Effects().ShadowDistance() == 20 && S->Effects().ShadowColor() == 0x0000FF;
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_TRUE(SawShadow);
    EXPECT_EQ(S->Effects().ShadowMode(), -1);
    EXPECT_EQ(S->Effects().ShadowDistance(), 4);
    EXPECT_EQ(S->Effects().ShadowColor(), 0x00FF00);
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undo);
    EXPECT_EQ(PropertyTable->GetItem(shRectangle)->GetItem(27)->Value(), -1);
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return UnderShadow() == Before; }))
        << "timed out waiting for the canvas without the shadow";
    EXPECT_EQ(UnderShadow(), Before);
}

TEST_F(Pickers, OkStoresTheToolDefaultsAndRecordsTheNewMode)
{
    TImgShape* S = DrawRectangle();
    ASSERT_NE(S, nullptr);
    const Integer Undo = Doc()->UndoHistory().UndoCount();
    WithDialog<TfrmCustomShadow>(Form->EffectPickers().imgShadow, [&](TfrmCustomShadow& D) {
        Click(ScreenCentre(D.chkEnable));
        D.sliderOpacity->SetValue(69);
        ClickToClose(&D, D.btnOk);
    });
    TRow* Row = PropertyTable->GetItem(shRectangle);
    EXPECT_EQ(Row->GetItem(27)->Value(), 0);
    EXPECT_EQ(Row->GetItem(75)->Value(), 176);
    EXPECT_EQ(S->Effects().ShadowMode(), 0);
    EXPECT_EQ(Form->ToolPanels().Props().ShadowMode, 0);
    EXPECT_GT(Doc()->UndoHistory().UndoCount(), Undo);

    // The reflection likewise; a second OK with the mode unchanged records nothing.
    WithDialog<TfrmCustomReflect>(Form->EffectPickers().imgReflect, [&](TfrmCustomReflect& D) {
        Click(ScreenCentre(D.chkEnable));
        D.sliderHeight->SetValue(90);
        ClickToClose(&D, D.btnOk);
    });
    EXPECT_EQ(Row->GetItem(28)->Value(), 0);
    EXPECT_EQ(Row->GetItem(86)->Value(), 90);
    EXPECT_EQ(S->Effects().ReflectMode(), 0);
    const Integer After = Doc()->UndoHistory().UndoCount();
    WithDialog<TfrmCustomReflect>(Form->EffectPickers().imgReflect,
                                  [&](TfrmCustomReflect& D) { ClickToClose(&D, D.btnOk); });
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), After);
}

// The shadow dialog's dial is drawn smooth on the panel colour, and a press
// on it turns the hand towards the pointer.
TEST_F(Pickers, TheShadowDialIsSmoothAndFollowsAPress)
{
    ASSERT_NE(DrawRectangle(), nullptr);
    TDialSeen Right, Down;
    Integer RightAngle = -1, DownAngle = -1;
    WithDialog<TfrmCustomShadow>(Form->EffectPickers().imgShadow, [&](TfrmCustomShadow& D) {
        Click(ScreenCentre(D.chkEnable));
        EXPECT_TRUE(guitest::PumpUntil([&] { return D.imgAngle->Visible(); }))
            << "timed out waiting for the angle dial";
        Right = PressDial(D.imgAngle, 14, 0);
        RightAngle = static_cast<Integer>(D.editAngle->Value());
        Down = PressDial(D.imgAngle, 0, 14);
        DownAngle = static_cast<Integer>(D.editAngle->Value());
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_NE(RightAngle, DownAngle);
    for (const TDialSeen& Seen : {Right, Down}) {
        EXPECT_EQ(Seen.Back, OnScreen(Form->PanelBackColor()));
        EXPECT_GT(Seen.Blended, 20) << "the circle's edge blends into the background";
        EXPECT_TRUE(Dark(Seen.Towards)) << std::hex << Seen.Towards;
        EXPECT_EQ(Seen.Away, Seen.Back);
    }
}

// The colour previews of the drop-down and of the colour dialog reach the
// object in the Chinese interface too.
TEST_F(Pickers, TheShadowColourPreviewsApplyInTheChineseInterface)
{
    TImgShape* S = DrawRectangle();
    ASSERT_NE(S, nullptr);
    const Integer Column = LangColumn;
    LangColumn = 0;
    TColor Hovered = 0, Tracked = 0, Ignored = 0;
    WithDialog<TfrmCustomShadow>(Form->EffectPickers().imgShadow, [&](TfrmCustomShadow& D) {
        Click(ScreenCentre(D.chkEnable));
        EXPECT_TRUE(guitest::PumpUntil([&] { return S->Effects().ShadowMode() == 0; }))
            << "timed out waiting for the shadow to be previewed";
        SendMessageW(D.Handle(), WM_COLORPREVIEWHOVER, 0x0000FF, 3);
        Hovered = S->Effects().ShadowColor();
        SendMessageW(D.Handle(), WM_COLORPREVIEWTRACK, 0x00FF00, 0);
        Tracked = S->Effects().ShadowColor();
        SendMessageW(D.Handle(), WM_COLORPREVIEWHOVER, 0, 12);  // one of the menu's own items
        Ignored = S->Effects().ShadowColor();
        ClickToClose(&D, D.btnCancel);
    });
    LangColumn = Column;
    EXPECT_EQ(Hovered, 0x0000FF);
    EXPECT_EQ(Tracked, 0x00FF00);
    EXPECT_EQ(Ignored, 0x00FF00);
}

// With no packs beside the program the previews show the flat bar colour and
// nothing fails.
TEST_F(Pickers, MissingPacksLeaveFlatPreviews)
{
    ASSERT_NE(DrawRectangle(), nullptr);
    EXPECT_EQ(Form->EffectPickers().ShadowThumbs()->ItemCount(), 0);
    Form->EffectPickers().DrawShadowPreview();
    Form->EffectPickers().DrawReflectPreview();
    TBitmap32* B = Form->EffectPickers().imgShadow->Bitmap();
    EXPECT_EQ(B->Pixel(0, 0), B->Pixel(31, 31));
    EXPECT_EQ(B->Pixel(16, 16), B->Pixel(0, 0));
}

namespace {

class GradientMenus : public Pickers {
protected:
    void SetUp() override
    {
        Pickers::SetUp();
        if (HasFatalFailure()) return;
        for (Integer k = 0; k < PropertyTable->ItemCount(); ++k) PropertyTable->GetItem(k)->GetItem(29)->SetValue(-1);
        // A thick arrow: room for the fill inside its shaft.
        PropertyTable->GetItem(shArrow)->GetItem(18)->SetValue(16);
        PropertyTable->GetItem(shArrow)->GetItem(50)->SetValue(0);
    }
    TImgShape* DrawArrow()
    {
        Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbShape2)));
        Drag({30, 100}, {270, 100});
        return ShapeCount(*Doc()->DT()) == 1 ? Doc()->Shape() : nullptr;
    }
    // Opens the bar's gradient menu by a click and clicks its item Item;
    // Script runs in the dialog the custom item opens.
    void ChooseGradientItem(Integer Item, std::function<void(TfrmCustomGradient&)> Script = nullptr)
    {
        TEffectPickers& P = Form->EffectPickers();
        P.OnDialogShown = [Script](TForm& Dialog) {
            auto* Typed = dynamic_cast<TfrmCustomGradient*>(&Dialog);
            ASSERT_NE(Typed, nullptr);
            WhenModal(Typed, [Typed, Script] {
                if (Script) Script(*Typed);
            });
        };
        Click(ScreenCentre(P.sbGradient));
        TsfSkinImagesMenu* M = P.ImagesMenuGradient;
        ASSERT_TRUE(guitest::PumpUntil([&] { return M->PopupWindow() && IsWindowVisible(M->PopupWindow()->Handle()); }));
        TsfSkinImagesMenuPopupWindow* W = M->PopupWindow();
        const TRect R = M->ImagesItems()->GetItem(Item)->ItemRect;
        const TPoint At{W->Left() + (R.Left + R.Right) / 2, W->Top() + (R.Top + R.Bottom) / 2};
        guitest::MovePointer(At);
        guitest::Pump();
        Click(At);
        guitest::Pump();
        P.OnDialogShown = nullptr;
    }
    // The screen colours along the arrow's shaft (picture row 100).
    std::vector<TColor32> Shaft()
    {
        const TPoint A = Screen({60, 98}), B = Screen({220, 103});
        auto Shot = guitest::CaptureScreen(TRect{A.X, A.Y, B.X, B.Y});
        std::vector<TColor32> Out;
        for (Integer y = 0; y < B.Y - A.Y; ++y)
            for (Integer x = 0; x < B.X - A.X; ++x) Out.push_back(Shot->Pixel(x, y) & 0xFFFFFF);
        return Out;
    }
    static Integer CountNear(const std::vector<TColor32>& Pixels, TColor32 Colour, Integer Tolerance = 40)
    {
        Integer N = 0;
        for (TColor32 P : Pixels) {
            const Integer DR = Integer((P >> 16) & 255) - Integer((Colour >> 16) & 255);
            const Integer DG = Integer((P >> 8) & 255) - Integer((Colour >> 8) & 255);
            const Integer DB = Integer(P & 255) - Integer(Colour & 255);
            if (std::abs(DR) <= Tolerance && std::abs(DG) <= Tolerance && std::abs(DB) <= Tolerance) ++N;
        }
        return N;
    }
};

// A 16 x 16 green picture for the texture kind.
String GreenTexture()
{
    const std::string Path = "gradient_texture_green.bmp";
    std::ofstream F(Path, std::ios::binary);
    const uint32_t W = 16, H = 16, Row = W * 3, Size = 54 + Row * H;
    unsigned char Head[54] = {'B', 'M'};
    auto Put32 = [&](int At, uint32_t V) {
        for (int i = 0; i < 4; ++i) Head[At + i] = static_cast<unsigned char>(V >> (8 * i));
    };
    Put32(2, Size);
    Put32(10, 54);
    Put32(14, 40);
    Put32(18, W);
    Put32(22, H);
    Head[26] = 1;
    Head[28] = 24;
    F.write(reinterpret_cast<const char*>(Head), 54);
    for (uint32_t i = 0; i < W * H; ++i) F.write("\x00\xC0\x00", 3);  // blue, green, red
    F.close();
    wchar_t Full[MAX_PATH];
    GetFullPathNameW(L"gradient_texture_green.bmp", MAX_PATH, Full, nullptr);
    return String(reinterpret_cast<const char16_t*>(Full));
}

}  // namespace

TEST_F(GradientMenus, TheArrowOffersLinearHatchAndTextureAndPaintsEach)
{
    TImgShape* S = DrawArrow();
    ASSERT_NE(S, nullptr);
    ASSERT_TRUE(Form->EffectPickers().sbGradient->Visible());
    const std::vector<TColor32> Solid = Shaft();

    // Hatch: black on white across the shaft; the tool's defaults follow.
    Integer Undo = Doc()->UndoHistory().UndoCount();
    bool Offered[GradientKind::Count] = {};
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
        for (Integer k = 0; k < GradientKind::Count; ++k) Offered[k] = D.rbMode[k]->Visible();
        Click(ScreenCentre(D.rbMode[GradientKind::Hatch]));
        EXPECT_TRUE(guitest::PumpUntil([&] { return S->Gradient().GradientFillMode() == GradientKind::Hatch; }))
            << "timed out waiting for the hatch fill to be previewed";
        D.clHatchForeColor->SetColorValue(0);
        D.clHatchBackColor->SetColorValue(0xFFFFFF);
        ClickToClose(&D, D.btnOk);
    });
    const bool Expected[GradientKind::Count] = {true, false, false, false, true, true};
    for (Integer k = 0; k < GradientKind::Count; ++k) EXPECT_EQ(Offered[k], Expected[k]) << k;
    EXPECT_EQ(S->Gradient().GradientMode(), 0);
    EXPECT_EQ(S->Gradient().GradientFillMode(), GradientKind::Hatch);
    EXPECT_GT(Doc()->UndoHistory().UndoCount(), Undo);
    TRow* Row = PropertyTable->GetItem(shArrow);
    EXPECT_EQ(Row->GetItem(29)->Value(), 0);
    EXPECT_EQ(Row->GetItem(95)->Value(), GradientKind::Hatch);
    ASSERT_TRUE(guitest::PumpUntilShown([&] { return CountNear(Shaft(), 0x000000) > 50; }));
    std::vector<TColor32> Hatch = Shaft();
    EXPECT_GT(CountNear(Hatch, 0xFFFFFF), 50);
    EXPECT_LT(CountNear(Hatch, 0xFF0000), 20);

    // Linear: red at the start, blue at the end.
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
        Click(ScreenCentre(D.rbMode[GradientKind::Linear]));
        D.Stops().Load(u"255/16711680", u"100/100", u"0/1");
        D.DrawGradientBar();
        D.editAngle->SetValue(0);
        ClickToClose(&D, D.btnOk);
    });
    EXPECT_EQ(S->Gradient().GradientFillMode(), GradientKind::Linear);
    auto Column = [&](Integer X) {
        const TPoint P = Screen({X, 100});
        return guitest::CaptureScreen(TRect{P.X, P.Y, P.X + 1, P.Y + 1})->Pixel(0, 0) & 0xFFFFFF;
    };
    // The red-to-blue blend spans the rectangle grown by three pen widths:
    // red leads at the start, blue at the end, no green anywhere.
    auto RedLeads = [](TColor32 C) { return ((C >> 16) & 255) > (C & 255) + 40 && ((C >> 8) & 255) < 40; };
    auto BlueLeads = [](TColor32 C) { return (C & 255) > ((C >> 16) & 255) + 40 && ((C >> 8) & 255) < 40; };
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return RedLeads(Column(60)); }))
        << "timed out waiting for the red end of the gradient on the screen";
    EXPECT_TRUE(RedLeads(Column(60))) << std::hex << Column(60);
    EXPECT_TRUE(BlueLeads(Column(220))) << std::hex << Column(220);

    // Texture: the chosen picture tiles the shaft; without a file OK is refused.
    const String Texture = GreenTexture();
    std::vector<String> Messages;
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
        D.OnMessage = [&](const String& Text, Cardinal) {
            Messages.push_back(Text);
            return IDOK;
        };
        D.OnChooseFile = [&](const String&) { return Texture; };
        Click(ScreenCentre(D.rbMode[GradientKind::Texture]));
        D.editFile->SetText(String());
        Click(ScreenCentre(D.btnOk));
        EXPECT_TRUE(D.Visible());
        Click(ScreenCentre(D.btnFile));
        EXPECT_EQ(D.editFile->Text(), Texture);
        ClickToClose(&D, D.btnOk);
    });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], GetLangText(2, 62));
    EXPECT_EQ(S->Gradient().GradientFillMode(), GradientKind::Texture);
    EXPECT_EQ(S->Gradient().GradientTextureFileName(), Texture);
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return CountNear(Shaft(), 0x00C000) > 200; }));
    std::remove("gradient_texture_green.bmp");
}

TEST_F(GradientMenus, CancelGivesTheGradientBackAndTheNoneItemRecordsOnce)
{
    TImgShape* S = DrawRectangle();
    ASSERT_NE(S, nullptr);
    S->Gradient().SetGradientMode(-1);
    const Integer Undo = Doc()->UndoHistory().UndoCount();
    bool SawLive = false;
    bool Offered[GradientKind::Count] = {};
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
        for (Integer k = 0; k < GradientKind::Count; ++k) Offered[k] = D.rbMode[k]->Visible();
        Click(ScreenCentre(D.rbMode[GradientKind::Radial]));
        SawLive = guitest::PumpUntil([&] { return S->Gradient().GradientMode() == 0 && S->Gradient().GradientFillMode() == 1; });
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_TRUE(SawLive);
    for (bool Shown : Offered) EXPECT_TRUE(Shown);
    EXPECT_EQ(S->Gradient().GradientMode(), -1);
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undo);
    EXPECT_EQ(PropertyTable->GetItem(shRectangle)->GetItem(29)->Value(), -1);

    // No gradient when there is none: nothing happens.
    ChooseGradientItem(0);
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undo);
    // OK sets the tool's mode to the object's own and records a step.
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) { ClickToClose(&D, D.btnOk); });
    EXPECT_EQ(S->Gradient().GradientMode(), 0);
    EXPECT_EQ(PropertyTable->GetItem(shRectangle)->GetItem(29)->Value(), 0);
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undo + 1);
    // Back to none: one more step.
    ChooseGradientItem(0);
    EXPECT_EQ(S->Gradient().GradientMode(), -1);
    EXPECT_EQ(Doc()->UndoHistory().UndoCount(), Undo + 2);
}

// The edging notice has one button: Return and Escape, typed as a user types
// them, both close it, and the keys are back on the mode the click chose.
TEST_F(GradientMenus, TheEdgingNoticeClosesByReturnAndByEscapeAndGivesTheKeysBack)
{
    TImgShape* S = DrawRectangle();
    ASSERT_NE(S, nullptr);
    // Filled: edging, which follows an outline, says so.
    S->SetIsOutline(false);
    for (const WORD Key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(Key == VK_RETURN ? "Return" : "Escape");
        Settings::Program().NoEdgingNotice.Set(false);
        bool Shown = false, Closed = false, KeysBack = false;
        ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
            TTimer Watch(nullptr);
            Watch.SetInterval(1);
            Watch.OnTimer = [&](TObject*) {
                TfrmRemindConfirm* N = nullptr;
                for (Integer I = 0; I < ::Screen->FormCount() && !N; ++I)
                    N = dynamic_cast<TfrmRemindConfirm*>(::Screen->Forms(I));
                if (!N || !IsWindowVisible(N->Handle())) return;
                Watch.SetEnabled(false);
                Shown = true;
                WaitShown(N);
                WaitTakesKeys(N);
                QueueKey(Key);
                Closed = guitest::PumpUntil(
                    [&] { return N->ModalResult() != mrNone || !IsWindowVisible(N->Handle()); });
                // Closed for the user who could not: the test goes on.
                if (!Closed) N->SetModalResult(mrCancel);
            };
            TsfSkinCheckRadioBox* Edging = D.rbMode[GradientKind::Edging];
            // The notice comes and goes inside the click's handling.
            Click(ScreenCentre(Edging));
            guitest::PumpUntil([&] { return Shown; });
            KeysBack = guitest::PumpUntil([&] { return GetFocus() == Edging->Handle(); });
            ClickToClose(&D, D.btnCancel);
        });
        EXPECT_TRUE(Shown) << "no notice came";
        EXPECT_TRUE(Closed) << "the key did not close the notice";
        EXPECT_TRUE(KeysBack) << "the keys are not back on the mode";
    }
}

// The gradient tool with the "Transparent Stripes" preset chosen from the
// panel's list paints hard bands: every pixel of the row is the fore colour
// or the picture, with no blend between.
TEST_F(GradientMenus, TransparentStripesPaintHardBands)
{
    ConfigTable->GetItem(1)->GetItem(23)->SetValue(0x0000FF);
    GradientTable->GetProp(2)->SetValue(0);
    Integer Stripes = -1;
    for (Integer i = 0; i < GradientTable->ItemCount(); ++i)
        if (GradientTable->GetItem(i)->GetItem(12)->Text() == u"Transparent Stripes") Stripes = i;
    ASSERT_GE(Stripes, 0);
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbSelection6)));
    TGradientPanel& G = Form->GradientPanel();
    ASSERT_TRUE(guitest::PumpUntil([&] { return G.pnlPropGradient->Visible(); }));
    Click(ScreenCentre(G.sbGradientList));
    ASSERT_TRUE(guitest::PumpUntil([&] { return G.GradientList().List->Visible(); }));
    TImage32* Tile = G.GradientList().Grid().Tiles()[static_cast<size_t>(Stripes)];
    TsfSkinScrollBar* Bar = G.GradientList().Grid().ScrollBar();
    if (Bar->Visible()) Bar->SetPosition(Bar->Max());
    ASSERT_TRUE(guitest::PumpUntil([&] { return Tile->Visible() && Tile->Top() >= 0; }));
    Click(ScreenCentre(Tile));
    EXPECT_EQ(GradientTable->GetProp(1)->Value(), Stripes);
    EXPECT_EQ(G.GradientIndex(), Stripes);
    Click(ScreenCentre(G.sbGradientList));
    ASSERT_TRUE(guitest::PumpUntil([&] { return !G.GradientList().List->Visible(); }));

    Drag({20, 150}, {280, 150});
    const TPoint A = Screen({20, 150}), B = Screen({280, 151});
    std::vector<TColor32> Row;
    EXPECT_TRUE(guitest::PumpUntilShown(
        [&] {
            auto Shot = guitest::CaptureScreen(TRect{A.X, A.Y, B.X, B.Y});
            Row.clear();
            for (Integer x = 0; x < B.X - A.X; ++x) Row.push_back(Shot->Pixel(x, 0) & 0xFFFFFF);
            return CountNear(Row, 0xFF0000, 8) > 60;
        }))
        << "timed out waiting for the dragged gradient's red on the screen";
    Integer Red = 0, White = 0, Between = 0, Runs = 0;
    for (size_t i = 0; i < Row.size(); ++i) {
        const bool IsRed = CountNear({Row[i]}, 0xFF0000, 8) == 1;
        const bool IsWhite = CountNear({Row[i]}, 0xFFFFFF, 8) == 1;
        Red += IsRed;
        White += IsWhite;
        Between += !IsRed && !IsWhite;
        if (IsRed && (i == 0 || CountNear({Row[i - 1]}, 0xFF0000, 8) == 0)) ++Runs;
    }
    EXPECT_GT(Red, 60);
    EXPECT_GT(White, 60);
    EXPECT_EQ(Runs, 4);  // four opaque bands, then the clear end
    // At most one blended pixel at each edge of a band.
    EXPECT_LE(Between, 2 * (2 * Runs + 1));
}

namespace {

// The brush panel over a small pack of three tips made here (the test
// profile has no pack).
class BrushPanelTest : public Pickers {
protected:
    void SetUp() override
    {
        Pickers::SetUp();
        if (HasFatalFailure()) return;
        const TColor32 Colours[3] = {0xFF000000, 0xFFFF0000, 0xFF00A000};
        const Integer Sides[3][2] = {{20, 10}, {10, 10}, {30, 30}};
        for (Integer i = 0; i < 3; ++i) {
            TRow* Row = BrushTable->AddItem(String(u",,,,,,,,,,,,,,,,,,,"));
            Row->GetItem(2 + LangColumn)->SetText(u"Tip " + IntToStr(i));
            auto Tip = std::make_unique<TBitmap32>();
            Tip->SetSize(Sides[i][0], Sides[i][1]);
            Tip->Clear(Colours[i]);
            Row->Data2().Own(std::move(Tip));
        }
        // A stored tip past the end of the pack.
        ConfigTable->GetItem(1)->GetItem(22)->SetValue(3);
        PropertyTable->GetItem(shCloneStamp)->GetItem(18)->SetValue(40);
        PropertyTable->GetItem(shCloneStamp)->GetItem(40)->SetValue(60);
    }
    void TearDown() override
    {
        while (BrushTable->ItemCount() > 0) BrushTable->RemoveItemByIndex(BrushTable->ItemCount() - 1);
        Pickers::TearDown();
    }
    TColor32 ScreenAt(TControl* C, Integer X, Integer Y)
    {
        const TPoint P = C->ClientToScreen(TPoint{X, Y});
        return guitest::CaptureScreen(TRect{P.X, P.Y, P.X + 1, P.Y + 1})->Pixel(0, 0);
    }
};

}  // namespace

TEST_F(BrushPanelTest, TheStoredTipPastTheEndIsTheLastAndTheListChoosesAnother)
{
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolCloneStamp)));
    TBrushPanel& B = Form->BrushPanel();
    ASSERT_EQ(Form->ToolPanels().Tools().ShapeType(), shCloneStamp);
    ASSERT_TRUE(guitest::PumpUntil([&] { return B.pnlPropBrush->Visible(); }));
    EXPECT_EQ(B.BrushIndex(), 2);
    EXPECT_EQ(Form->CanvasInput().Tool().BrushIndex, 2);
    EXPECT_EQ(std::lround(B.editBrushDiameter->Value()), 40);
    EXPECT_EQ(std::lround(B.editBrushFlow->Value()), 60);
    EXPECT_EQ(B.imgBrush->Hint(), u"Tip 2");
    // The square green tip fills the preview's height, centred.
    const Integer Mid = B.imgBrush->Width() / 2;
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return ScreenAt(B.imgBrush, Mid, 13) == 0x00A000; }))
        << std::hex << ScreenAt(B.imgBrush, Mid, 13);
    EXPECT_NE(ScreenAt(B.imgBrush, 2, 13), 0x00A000u);

    // The list: three tiles, the current one framed; a click on the first.
    Click(ScreenCentre(B.sbBrushList));
    ASSERT_TRUE(guitest::PumpUntil([&] { return B.BrushList().List->Visible(); }));
    const std::vector<TImage32*>& Tiles = B.BrushList().Grid().Tiles();
    ASSERT_EQ(Tiles.size(), 3u);
    EXPECT_EQ(Tiles[2]->Bitmap()->Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Tiles[0]->Bitmap()->Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Tiles[1]->Left(), 35);
    Click(ScreenCentre(Tiles[0]));
    EXPECT_EQ(B.BrushIndex(), 0);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(22)->Value(), 0);
    EXPECT_EQ(Form->CanvasInput().Tool().BrushIndex, 0);
    EXPECT_EQ(B.imgBrush->Hint(), u"Tip 0");
    EXPECT_EQ(Tiles[0]->Bitmap()->Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Tiles[2]->Bitmap()->Pixel(1, 1), 0xFFFFFFFFu);
    // Clicking the current tile changes nothing.
    ConfigTable->GetItem(1)->GetItem(22)->SetValue(7);
    Click(ScreenCentre(Tiles[0]));
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(22)->Value(), 7);
    ConfigTable->GetItem(1)->GetItem(22)->SetValue(0);
    // The pointer away from the list and the panel closes it.
    guitest::MovePointer(Screen({150, 190}));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !B.BrushList().List->Visible(); }));
    EXPECT_FALSE(B.sbBrushList->Down());
}

// The tip list's button draws its arrow (no font at hand has a glyph for one).
TEST_F(BrushPanelTest, TheTipListButtonDrawsItsArrow)
{
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolCloneStamp)));
    TBrushPanel& B = Form->BrushPanel();
    ASSERT_TRUE(guitest::PumpUntil([&] { return B.pnlPropBrush->Visible(); }));
    guitest::MovePointer(Screen({150, 190}));
    const TsfArrowTriangle T = ArrowTriangle(2, B.sbBrushList->Width(), B.sbBrushList->Height(), 0);
    const Integer X = (T.P[0].X + T.P[1].X + T.P[2].X) / 3, Y = (T.P[0].Y + T.P[1].Y + T.P[2].Y) / 3;
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return ScreenAt(B.sbBrushList, X, Y) == 0x808080u; }))
        << std::hex << ScreenAt(B.sbBrushList, X, Y);
    EXPECT_TRUE(B.sbBrushList->Caption().empty());
}

TEST_F(BrushPanelTest, DiameterAndFlowReachTheToolAndTheDocument)
{
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolCloneStamp)));
    TBrushPanel& B = Form->BrushPanel();
    ASSERT_TRUE(guitest::PumpUntil([&] { return B.pnlPropBrush->Visible(); }));
    B.editBrushDiameter->SetValue(64);
    EXPECT_EQ(PropertyTable->GetItem(shCloneStamp)->GetItem(18)->Value(), 64);
    EXPECT_EQ(Form->ToolPanels().Props().OutWidth, 64);
    EXPECT_EQ(Doc()->PaintTools().ProcessWidth(), 64);
    B.editBrushFlow->SetValue(25);
    EXPECT_EQ(PropertyTable->GetItem(shCloneStamp)->GetItem(40)->Value(), 25);
    EXPECT_EQ(Doc()->PaintTools().ProcessBrushFlow(), 25);
    // Another tool hides the panel.
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbShape3)));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !B.pnlPropBrush->Visible(); }));
}

// A diameter, flow or fill tolerance typed beyond its range is refused with
// a message naming the range when the edit is left or Enter pressed, never
// while digits are typed; the tool keeps the value it had before the typing
// began and the field shows it again. A number within the range is taken.
TEST_F(BrushPanelTest, ANumberTypedBeyondItsRangeIsRefusedOnLeavingOrEnter)
{
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolCloneStamp)));
    TBrushPanel& B = Form->BrushPanel();
    ASSERT_TRUE(guitest::PumpUntil([&] { return B.pnlPropBrush->Visible(); }));
    B.editBrushDiameter->SetValue(40);
    guitest::TMessageBoxCatcher Catcher;
    size_t Seen = 0;  // the messages met so far
    auto TypeInto = [&](TsfSkinSpinEdit* E, const char16_t* Text) {
        Click(ScreenCentre(E->Edit()));
        ASSERT_TRUE(guitest::PumpUntil([&] { return E->Edit()->Focused(); }));
        E->Edit()->SelectAll();
        if (*Text)
            guitest::TypeUnicode(Text);
        else
            QueueKey(VK_BACK);
        ASSERT_TRUE(guitest::PumpUntil([&] { return E->Edit()->Text() == Text; })) << UTF8Encode(E->Edit()->Text());
        guitest::Pump();
        EXPECT_EQ(Catcher.Boxes().size(), Seen) << "a message while typing " << UTF8Encode(Text);
    };
    auto Refused = [&](const char16_t* Min, const char16_t* Max) {
        // A refusal on leaving waits for the click on the skin clock.
        EXPECT_TRUE(guitest::PumpUntil([&] {
            Clock.Clock.Advance(50);
            return Catcher.Boxes().size() == Seen + 1;
        })) << "timed out waiting for the refusal";
        guitest::Pump();
        Clock.Clock.Advance(200);
        guitest::Pump();
        EXPECT_EQ(Catcher.Boxes().size(), ++Seen) << "one message";
        const String Text = Catcher.Boxes().empty() ? String() : FromWStr(Catcher.Boxes().back().Text.c_str());
        EXPECT_EQ(Text, Format(GetLangText(CommonText::WholeNumberOutOfRange), {Min, Max}));
    };

    // Left by a click into the flow: the diameter of 4 to 1000. The 200 on
    // the way to 2000 is taken back.
    TypeInto(B.editBrushDiameter, u"2000");
    EXPECT_EQ(Form->ToolPanels().Props().OutWidth, 40);
    Click(ScreenCentre(B.editBrushFlow->Edit()));
    Refused(u"4", u"1000");
    EXPECT_EQ(B.editBrushDiameter->Edit()->Text(), u"40");
    EXPECT_EQ(Form->ToolPanels().Props().OutWidth, 40);
    EXPECT_EQ(Doc()->PaintTools().ProcessWidth(), 40);
    EXPECT_TRUE(B.editBrushFlow->Edit()->Focused()) << "the click that left the field";

    // Emptied and left: refused, and the field shows the diameter again.
    TypeInto(B.editBrushDiameter, u"");
    Click(ScreenCentre(B.editBrushFlow->Edit()));
    Refused(u"4", u"1000");
    EXPECT_EQ(B.editBrushDiameter->Edit()->Text(), u"40");
    EXPECT_EQ(Form->ToolPanels().Props().OutWidth, 40);

    // Enter in the flow of 1 to 100.
    TypeInto(B.editBrushFlow, u"150");
    QueueKey(VK_RETURN);
    Refused(u"1", u"100");
    EXPECT_EQ(B.editBrushFlow->Edit()->Text(), u"60");
    EXPECT_EQ(Doc()->PaintTools().ProcessBrushFlow(), 60);
    // Mended, it is taken, and leaving says nothing.
    TypeInto(B.editBrushFlow, u"50");
    QueueKey(VK_RETURN);
    guitest::Pump();
    EXPECT_EQ(Doc()->PaintTools().ProcessBrushFlow(), 50);
    TypeInto(B.editBrushDiameter, u"200");
    EXPECT_EQ(Doc()->PaintTools().ProcessWidth(), 200);

    // Enter in the fill tolerance of 0 to 255; mended, it is taken.
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbToolFill)));
    TPropertyPanels& P = Form->PropertyPanels();
    ASSERT_TRUE(guitest::PumpUntil([&] { return P.editFillTolerance->Visible(); }));
    Clock.Clock.Advance(200);
    guitest::Pump();
    EXPECT_EQ(Catcher.Boxes().size(), Seen) << "the diameter of 200 was taken on leaving";
    EXPECT_EQ(Doc()->PaintTools().ProcessWidth(), 200);
    const Integer Tolerance = Doc()->FillTools().FillTolerance();
    TypeInto(P.editFillTolerance, u"300");
    QueueKey(VK_RETURN);
    Refused(u"0", u"255");
    EXPECT_EQ(P.editFillTolerance->Edit()->Text(), IntToStr(Tolerance));
    EXPECT_EQ(Doc()->FillTools().FillTolerance(), Tolerance);
    TypeInto(P.editFillTolerance, u"200");
    QueueKey(VK_RETURN);
    guitest::Pump();
    EXPECT_EQ(Doc()->FillTools().FillTolerance(), 200);
    Clock.Clock.Advance(200);
    guitest::Pump();
    EXPECT_EQ(Catcher.Boxes().size(), Seen);
}

namespace {

// The number fields of the tool panels, each with the tool that shows it.
struct TTypedField {
    const char* Name;
    MainControl Tool, Other;  // the tool showing the field, and another one
    TsfSkinSpinEdit* (*Field)(TfrmZezavEzazer&);
    TControl* (*Panel)(TfrmZezavEzazer&);
    // Where the tool keeps the value: what is stored and what it works with.
    std::vector<Integer> (*Values)(TfrmZezavEzazer&);
    Integer Before;
    const char16_t* Typed;
    const char16_t *Min, *Max;
};

enum class TTypedEnd { Enter, CanvasClick, ToolClick, MenuClick };

TsfSkinSpinEdit* Diameter(TfrmZezavEzazer& F) { return F.BrushPanel().editBrushDiameter; }
TsfSkinSpinEdit* Flow(TfrmZezavEzazer& F) { return F.BrushPanel().editBrushFlow; }
TsfSkinSpinEdit* WandTolerance(TfrmZezavEzazer& F) { return F.PropertyPanels().editSelectionTolerance; }
TsfSkinSpinEdit* FillTolerance(TfrmZezavEzazer& F) { return F.PropertyPanels().editFillTolerance; }
TControl* BrushPanelOf(TfrmZezavEzazer& F) { return F.BrushPanel().pnlPropBrush; }
TControl* SelectionPanelOf(TfrmZezavEzazer& F) { return F.PropertyPanels().pnlPropSelection0; }
TControl* FillPanelOf(TfrmZezavEzazer& F) { return F.PropertyPanels().pnlPropFill; }

// The clone stamp's row; while it is the tool, also what it works with.
std::vector<Integer> DiameterValues(TfrmZezavEzazer& F)
{
    std::vector<Integer> V{PropertyTable->GetItem(shCloneStamp)->GetItem(18)->Value()};
    if (F.ToolPanels().Tools().ShapeType() == shCloneStamp)
        V.insert(V.end(), {F.ToolPanels().Props().OutWidth, F.CanvasInput().Tool().OutWidth,
                           F.Documents().Live()->PaintTools().ProcessWidth()});
    return V;
}
std::vector<Integer> FlowValues(TfrmZezavEzazer& F)
{
    std::vector<Integer> V{PropertyTable->GetItem(shCloneStamp)->GetItem(40)->Value()};
    if (F.ToolPanels().Tools().ShapeType() == shCloneStamp)
        V.push_back(F.Documents().Live()->PaintTools().ProcessBrushFlow());
    return V;
}
std::vector<Integer> WandValues(TfrmZezavEzazer&) { return {SelectionTable->GetItem(5)->GetItem(1)->Value()}; }
std::vector<Integer> FillValues(TfrmZezavEzazer& F)
{
    return {ConfigTable->GetItem(1)->GetItem(14)->Value(), F.Documents().Live()->FillTools().FillTolerance()};
}

const TTypedField TypedFields[] = {
    {"clone diameter 12.5", MainControl::sbToolCloneStamp, MainControl::sbSelection5, Diameter, BrushPanelOf,
     DiameterValues, 50, u"12.5", u"4", u"1000"},
    {"clone diameter 100.5", MainControl::sbToolCloneStamp, MainControl::sbSelection5, Diameter, BrushPanelOf,
     DiameterValues, 50, u"100.5", u"4", u"1000"},
    {"clone flow 75.5", MainControl::sbToolCloneStamp, MainControl::sbSelection5, Flow, BrushPanelOf, FlowValues, 50,
     u"75.5", u"1", u"100"},
    {"wand tolerance 35.5", MainControl::sbSelection5, MainControl::sbToolFill, WandTolerance, SelectionPanelOf,
     WandValues, 20, u"35.5", u"0", u"255"},
    {"fill tolerance 60.5", MainControl::sbToolFill, MainControl::sbSelection5, FillTolerance, FillPanelOf,
     FillValues, 40, u"60.5", u"0", u"255"},
};

// The fields over a canvas with a left half of red, so that a click shows
// what it did: the clone stamp copies the red half's middle, the fill and
// the wand work from the white half.
class TypedFieldTest : public BrushPanelTest {
protected:
    void SetUp() override
    {
        BrushPanelTest::SetUp();
        if (HasFatalFailure()) return;
        // The fill paints green; the tips paint their whole square.
        PropertyTable->GetItem(shFill)->GetItem(15)->SetValue(0x00A000);
        for (Integer i = 0; i < BrushTable->ItemCount(); ++i) {
            auto Mask = std::make_unique<TBitmap32>();
            Mask->SetSize(10, 10);
            Mask->Clear(0xFF000000);
            BrushTable->GetItem(i)->Data().Own(std::move(Mask));
        }
        Repaint();
    }
    void TearDown() override
    {
        StampSourceBitmap.reset();
        BrushPanelTest::TearDown();
    }
    // The halves again, without a selection.
    void Repaint()
    {
        if (Doc()->SelectionExists()) Form->Commands().DropSelectionShape(false);
        Doc()->SelectShape(selNone, -1);
        TCustomBitmap32* Raster = Doc()->SrcBmp();
        Raster->FillRectS(0, 0, 100, Raster->Height(), 0xFFFF0000);
        Raster->FillRectS(100, 0, Raster->Width(), Raster->Height(), 0xFFFFFFFF);
        Doc()->Draw();
        // The stamp copies from the red half's middle, wherever its stroke starts.
        Doc()->PaintTools().TakeStampSource(50, 100);
        guitest::Pump();
    }
    // The screen's pixel at a point of the picture.
    TColor32 At(TPoint Image)
    {
        const TPoint S = Screen(Image);
        return guitest::CaptureScreen(TRect{S.X, S.Y, S.X + 1, S.Y + 1})->Pixel(0, 0) & 0xFFFFFF;
    }
    // Which tool buttons are drawn pressed.
    std::vector<std::string> PressedTools()
    {
        std::vector<std::string> Names;
        for (const TToolButtonDef& D : ToolButtonDefs())
            if (TsfSkinSpeedButton* B = Form->ToolPanels().Button(D.Name); B && B->Visible() && B->Down())
                Names.push_back(UTF8Encode(B->Name()));
        return Names;
    }
};

}  // namespace

// A decimal typed into any number field of the tool panels changes nothing:
// refused once, with the field's range, whether Enter ends it or a click on
// the canvas, on another tool or on the "Menu" button; the tool keeps the
// value it had before the typing began, the field shows it, and the click
// that ended the typing does what it was meant to do. The Menu button takes
// no keyboard: its menu stays open until the user closes it, the keys are
// then back in the field and Enter refuses the value. Later clicks bring no
// message back.
TEST_F(TypedFieldTest, ADecimalTypedIntoAToolFieldIsRefusedOnceAndChangesNothing)
{
    const TPoint Work{200, 100};  // in the white half
    TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
    for (const TTypedField& R : TypedFields)
        for (const TTypedEnd End :
             {TTypedEnd::Enter, TTypedEnd::CanvasClick, TTypedEnd::ToolClick, TTypedEnd::MenuClick}) {
            const char* EndName[] = {"Enter", "a click on the canvas", "a click on another tool",
                                     "a click on the Menu button"};
            SCOPED_TRACE(std::string(R.Name) + ", then " + EndName[int(End)]);
            Repaint();
            Click(ScreenCentre(Form->ToolPanels().Button(R.Tool)));
            TsfSkinSpinEdit* E = R.Field(*Form);
            ASSERT_TRUE(guitest::PumpUntil([&] { return E->Visible() && R.Panel(*Form)->Visible(); }));
            E->SetValue(R.Before);
            // Every place of the value holds Before.
            auto HoldBefore = [&] {
                const std::vector<Integer> V = R.Values(*Form);
                return V == std::vector<Integer>(V.size(), R.Before);
            };
            ASSERT_TRUE(HoldBefore()) << ::testing::PrintToString(R.Values(*Form));
            const TColor32 WorkBefore = At(Work);

            guitest::TMessageBoxCatcher Catcher(guitest::TMessageBoxCatcher::ByInput);
            Click(ScreenCentre(E->Edit()));
            ASSERT_TRUE(guitest::PumpUntil([&] { return E->Edit()->Focused(); }));
            E->Edit()->SelectAll();
            guitest::TypeUnicode(R.Typed);
            ASSERT_TRUE(guitest::PumpUntil([&] { return E->Edit()->Text() == R.Typed; }))
                << UTF8Encode(E->Edit()->Text());
            EXPECT_TRUE(Catcher.Boxes().empty()) << "a message while typing";

            switch (End) {
                case TTypedEnd::Enter:
                    QueueKey(VK_RETURN);
                    EXPECT_TRUE(guitest::PumpUntil([&] { return !Catcher.Boxes().empty(); }))
                        << "timed out waiting for the refusal";
                    break;
                case TTypedEnd::CanvasClick:
                    Click(Screen(Work));
                    // The fill fills, the wand selects, the stamp copies the red.
                    EXPECT_TRUE(guitest::PumpUntilShown([&] {
                        return R.Tool == MainControl::sbSelection5 ? Doc()->SelectionExists()
                                                                   : At(Work) != WorkBefore;
                    })) << "the click on the canvas did nothing";
                    break;
                case TTypedEnd::ToolClick:
                    Click(ScreenCentre(Form->ToolPanels().Button(R.Other)));
                    EXPECT_TRUE(guitest::PumpUntil([&] { return !R.Panel(*Form)->Visible(); }))
                        << "the other tool's click did not take";
                    break;
                case TTypedEnd::MenuClick:
                    Click(ScreenCentre(Form->Controls().As<TControl>(MainControl::btnMenu)));
                    EXPECT_TRUE(guitest::PumpUntil([&] { return Engine->Visible(); })) << "the click opened no menu";
                    // The menu stays open, with no message over it, while the clock runs on.
                    for (Integer i = 0; i < 5; ++i) {
                        Clock.Clock.Advance(50);
                        guitest::Pump();
                    }
                    EXPECT_TRUE(Engine->Visible()) << "the menu closed before the user chose";
                    EXPECT_TRUE(Catcher.Boxes().empty()) << "a message over the open menu";
                    QueueKey(VK_ESCAPE);
                    EXPECT_TRUE(guitest::PumpUntil([&] { return !Engine->Visible(); })) << "Escape left the menu open";
                    // The Menu button takes no keyboard: it is back in the field,
                    // the value as typed and not refused yet; Enter there refuses it.
                    EXPECT_TRUE(guitest::PumpUntil([&] { return E->Edit()->Focused(); })) << "the menu kept the keyboard";
                    EXPECT_TRUE(Catcher.Boxes().empty()) << "a message before the field was left";
                    QueueKey(VK_RETURN);
                    break;
            }
            // The refusal of a click waits for the click to be over, on the skin clock.
            EXPECT_TRUE(guitest::PumpUntil([&] {
                Clock.Clock.Advance(50);
                return !Catcher.Boxes().empty();
            })) << "timed out waiting for the refusal";
            // More clicks on the canvas bring nothing back.
            if (End != TTypedEnd::Enter)
                for (Integer i = 0; i < 2; ++i) {
                    Click(Screen({250, 40 + i * 20}));
                    Clock.Clock.Advance(200);
                    guitest::Pump();
                }
            Clock.Clock.Advance(200);
            guitest::Pump();
            ASSERT_EQ(Catcher.Boxes().size(), 1u) << "one message";
            EXPECT_EQ(FromWStr(Catcher.Boxes()[0].Text.c_str()),
                      Format(GetLangText(CommonText::WholeNumberOutOfRange), {R.Min, R.Max}));
            EXPECT_TRUE(HoldBefore()) << "the tool's value changed: " << ::testing::PrintToString(R.Values(*Form));
            EXPECT_EQ(E->Edit()->Text(), IntToStr(R.Before)) << "the field does not show the tool's value";

            if (End == TTypedEnd::ToolClick) {
                const MainControl OtherName = R.Other;
                EXPECT_EQ(PressedTools(),
                          std::vector<std::string>{UTF8Encode(Form->ToolPanels().Button(OtherName)->Name())});
                EXPECT_FALSE(R.Panel(*Form)->Visible()) << "two panels shown";
            }
            if (End == TTypedEnd::CanvasClick && R.Tool == MainControl::sbToolCloneStamp) {
                // The stamp worked with the diameter it had: 50 across, not 12.
                EXPECT_EQ(At({Work.X + 18, Work.Y}), At(Work)) << "the stamp's diameter";
            }
        }
}

// The gradient tool's preset editor through real clicks: a tile chosen and a
// stop added on the strip; Cancel keeps the tool's preset and the rows, OK
// makes the chosen preset the tool's.
TEST_F(GradientMenus, TheGradientEditorChoosesAPresetByRealClicks)
{
    GradientTable->GetProp(1)->SetValue(0);
    Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbSelection6)));
    TGradientPanel& G = Form->GradientPanel();
    ASSERT_TRUE(guitest::PumpUntil([&] { return G.pnlPropGradient->Visible(); }));
    ASSERT_GT(GradientTable->ItemCount(), 3);
    const String Row3 = GradientTable->GetItem(3)->GetItem(1)->Text();
    auto WithEditor = [&](std::function<void(TfrmGradientEditor&)> Script) {
        G.OnDialogShown = [Script](TForm& Dialog) {
            auto* E = dynamic_cast<TfrmGradientEditor*>(&Dialog);
            ASSERT_NE(E, nullptr);
            WhenModal(E, [E, Script] { Script(*E); });
        };
        Click(ScreenCentre(G.sbGradientEdit));
        guitest::Pump();
        G.OnDialogShown = nullptr;
    };
    Integer Before = 0, After = 0, Chosen = -1;
    WithEditor([&](TfrmGradientEditor& E) {
        Click(ScreenCentre(E.Thumbs().Tiles()[3]));
        Chosen = E.GradientIndex();
        Before = E.Stops().Count();
        const TRect Strip = E.Stops().Strip();
        const TPoint At = E.gbEditor->ClientToScreen(TPoint{(Strip.Left + Strip.Right) / 2 + 7, Strip.Top + 3});
        Click(At);
        After = E.Stops().Count();
        ClickToClose(&E, E.btnCancel);
    });
    EXPECT_EQ(Chosen, 3);
    EXPECT_EQ(After, Before + 1);
    EXPECT_EQ(GradientTable->GetProp(1)->Value(), 0);
    EXPECT_EQ(G.GradientIndex(), 0);
    EXPECT_EQ(GradientTable->GetItem(3)->GetItem(1)->Text(), Row3);

    WithEditor([&](TfrmGradientEditor& E) {
        Click(ScreenCentre(E.Thumbs().Tiles()[3]));
        ClickToClose(&E, E.btnOk);
    });
    EXPECT_EQ(GradientTable->GetProp(1)->Value(), 3);
    EXPECT_EQ(G.GradientIndex(), 3);
}

// The object gradient dialog's dial likewise, on its group's colour.
TEST_F(GradientMenus, TheGradientDialIsSmoothAndFollowsAPress)
{
    ASSERT_NE(DrawArrow(), nullptr);
    TDialSeen Left;
    DWORD Group = 0;
    ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
        Click(ScreenCentre(D.rbMode[GradientKind::Linear]));
        EXPECT_TRUE(guitest::PumpUntil([&] { return D.imgAngle->Visible(); }))
            << "timed out waiting for the angle dial";
        Group = OnScreen(D.gbMode->Color());
        Left = PressDial(D.imgAngle, -14, 0);
        ClickToClose(&D, D.btnCancel);
    });
    EXPECT_EQ(Left.Back, Group);
    EXPECT_GT(Left.Blended, 20);
    EXPECT_TRUE(Dark(Left.Towards)) << std::hex << Left.Towards;
    EXPECT_EQ(Left.Away, Left.Back);
}

// In the developer's build a click on the dialog's background copies the
// object's gradient as a preset row; never for hatch or texture, never in
// the user's program.
TEST_F(GradientMenus, TheDevelopersBuildCopiesTheGradientAsAPresetRowOnABackgroundClick)
{
    TImgShape* S = DrawArrow();
    ASSERT_NE(S, nullptr);
    S->Gradient().SetGradientColor(u"255/65280");
    S->Gradient().SetGradientOpacity(u"100/100");
    S->Gradient().SetGradientPosition(u"0/1");
    S->Gradient().SetGradientFillMode(GradientKind::Linear);
    S->Gradient().SetGradientLinearAngle(45);
    const bool Was = IsZezavEzazerExe;
    std::vector<String> Messages;
    auto Background = [](TfrmCustomGradient& D) {
        POINT P{350, 380};  // between the stop editor and the buttons
        ::ClientToScreen(D.Handle(), &P);
        Click(TPoint{P.x, P.y});
    };
    for (bool Developer : {false, true}) {
        IsZezavEzazerExe = Developer;
        Clipboard()->SetAsText(u"before");
        ChooseGradientItem(1, [&](TfrmCustomGradient& D) {
            D.OnMessage = [&](const String& Text, Cardinal) {
                Messages.push_back(Text);
                return IDOK;
            };
            Background(D);
            Click(ScreenCentre(D.rbMode[GradientKind::Hatch]));
            EXPECT_TRUE(guitest::PumpUntil([&] { return S->Gradient().GradientFillMode() == GradientKind::Hatch; }))
                << "timed out waiting for the hatch fill to be previewed";
            Background(D);
            ClickToClose(&D, D.btnCancel);
        });
        if (!Developer) {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(Clipboard()->AsText(), u"before");
        }
    }
    IsZezavEzazerExe = Was;
    ASSERT_EQ(Messages.size(), 1u) << "the hatch fill is not copied";
    EXPECT_EQ(Messages[0], u"255/65280,100/100,0/1,,,0,45,,15,0");
    EXPECT_EQ(Clipboard()->AsText(), Messages[0]);
}
