// The form component's painting: the skinned frame strips and the default
// frame, the client background, the client-mode picture, the icon and logo,
// and the inactive-client effect.
#include "skin/frame/win/SkinFormPainter.h"

#include <windows.h>

#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinFormPaintCore.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

TsfFormPainter::TsfFormPainter(TsfSkinForm& Owner) : TsfFormPart(Owner) {}

TsfFormPainter::~TsfFormPainter() = default;

void TsfFormPainter::DrawLogo(HDC DC, TColor Fill)
{
    TCanvas C;
    C.SetHandle(DC);
    auto Release = ScopeExit([&] { C.SetHandle(nullptr); });
    if (Fill != clNone) {
        C.Brush()->SetColor(Fill);
        C.FillRect(FOwner.FForm->ClientRect());
    }
    TBitmap* Logo = FOwner.FLogoBitMap.get();
    if (Logo->Empty()) return;
    if (Logo->Transparent() != FOwner.LogoBitMapTransparent) Logo->SetTransparent(FOwner.LogoBitMapTransparent);
    const Integer X = IntMax(0, FOwner.FForm->ClientWidth() / 2 - Logo->Width() / 2);
    const Integer Y = IntMax(0, FOwner.FForm->ClientHeight() / 2 - Logo->Height() / 2);
    C.Draw(X, Y, Logo);
}

TSize TsfFormPainter::GetIconSize() const
{
    Integer W = GetSystemMetrics(SM_CXSMICON), H = GetSystemMetrics(SM_CYSMICON);
    if (W == 0) W = GetSystemMetrics(SM_CXSIZE);
    if (H == 0) H = GetSystemMetrics(SM_CYSIZE);
    return {W, H};
}

void TsfFormPainter::DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y)
{
    if (!FIcon) {
        const TSize S = GetIconSize();
        const TIcon* Own = FOwner.FForm->Icon();
        HICON Source = Own && !Own->Empty() ? Own->Handle() : nullptr;
        if (!Source && Application->Icon() && !Application->Icon()->Empty()) Source = Application->Icon()->Handle();
        HICON System = nullptr;
        if (!Source) Source = System = LoadIconW(nullptr, IDI_APPLICATION);
        FIcon = std::make_unique<TIcon>();
        FIcon->SetHandle(static_cast<HICON>(CopyImage(Source, IMAGE_ICON, S.cx, S.cy, LR_COPYFROMRESOURCE)));
        if (System) DestroyIcon(System);
    }
    if (FIcon->Handle()) DrawIconEx(Canvas->Handle(), X, Y, FIcon->Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

bool TsfFormPainter::IconHasAlpha()
{
    const TSize S = GetIconSize();
    TsfBitmap B;
    B.SetSize(S.cx, S.cy);
    B.Clear(0);
    DrawFormIcon(B.Canvas(), 0, 0);
    GdiFlush();
    for (Integer i = 0; i < S.cx * S.cy; ++i)
        if (B.Bits()[i] >> 24) return true;
    return false;
}

void TsfFormPainter::CutCaptionText(TCanvas* Canvas, String& S, Integer Width) { ::CutTextToWidth(Canvas, S, Width); }


namespace {

void ApplyInActiveEffectTo(TsfBitmap& B, TsfInActiveEffect Effect)
{
    if (B.Empty() || !B.Handle()) return;
    GdiFlush();
    auto E = TsfEffectBmp::CreateFromhWnd(B.Handle());
    if (!E) return;
    switch (Effect) {
    case ieBrightness: E->ChangeBrightness(0.5); break;
    case ieDarkness: E->ChangeDarkness(0.3); break;
    case ieGrayScale: E->GrayScale(); break;
    case ieNoise: E->AddMonoNoise(50); break;
    case ieSplitBlur: E->SplitBlur(1); break;
    case ieInvert: E->Invert(); break;
    }
    E->Draw(B.DC(), 0, 0);
}

} // namespace

void TsfFormPainter::ApplyInActiveEffect(TsfBitmap& B) const
{
    if (FOwner.FSD) ApplyInActiveEffectTo(B, FOwner.FSD->InActiveEffect);
}

void TsfFormPainter::PaintNCSkin(HDC ADC, bool AUseExternalDC)
{
    if (!FOwner.HasSkinFrame() || !FOwner.FForm->HandleAllocated()) return;
    FOwner.SyncGeometry();
    TsfFrameGeometry& G = FOwner.FGeometry;
    if (G.FormWidth < G.GetMinWidth() || G.FormHeight < G.GetMinHeight()) return;
    G.CalcFrameRects();
    G.CalcObjectRects(FOwner.FObjects->ObjectPlaces());
    const TsfSkinContent& S = *FOwner.FSD;
    const bool Active = FOwner.GetFormActive();
    const TsfBitmap& Src = Active || G.InActivePicture().Empty() ? G.FramePicture() : G.InActivePicture();
    if (Src.Empty()) return;
    // An inactive frame's effect reads each whole strip: strips of their exact size then.
    const bool Effect = !FOwner.GetFormActive() && FOwner.IsAutoRenderingInActiveImage();
    FStrips.Build(S, G, Src, Effect);
    using TSide = TsfFrameStrips::TSide;
    const bool HasTop = FStrips.Has(TSide::Top), HasBottom = FStrips.Has(TSide::Bottom);
    TsfBitmap &Top = FStrips.Strip(TSide::Top), &Bottom = FStrips.Strip(TSide::Bottom);
    const TRect& Cl = G.NewClRect;
    // Objects go on the top or bottom strip; never on the side strips.
    for (const auto& O : FOwner.FObjects->ObjectList)
        if (O->Kind == TsfFrameObjectKind::MainMenuItem && HasTop)
            O->Draw(Cl.Top < G.NewMainMenuRect.Top ? Bottom.Canvas() : Top.Canvas(), false);
    for (const auto& O : FOwner.FObjects->ObjectList) {
        if (O->Kind == TsfFrameObjectKind::MainMenuItem || !O->Visible || !FOwner.IsObjectInRollUpState(O->RollUp))
            continue;
        if (Cl.Top < O->ObjectRect.Bottom) {
            if (!HasBottom) continue;
            const TRect Saved = O->ObjectRect;
            O->ObjectRect.Top -= Cl.Bottom;
            O->ObjectRect.Bottom -= Cl.Bottom;
            O->Draw(Bottom.Canvas(), false);
            O->ObjectRect = Saved;
        } else if (HasTop) {
            O->Draw(Top.Canvas(), false);
        }
    }
    if (Effect)
        for (TSide Side : {TSide::Left, TSide::Top, TSide::Right, TSide::Bottom})
            if (FStrips.Has(Side)) ApplyInActiveEffectTo(FStrips.Strip(Side), S.InActiveEffect);
    TWindowDC Own(AUseExternalDC ? nullptr : FOwner.FForm->Handle());
    const HDC DC = AUseExternalDC ? ADC : static_cast<HDC>(Own);
    TSavedDC Saved(DC);
    if (Cl.Height() > 0) ExcludeClipRect(DC, Cl.Left, Cl.Top, Cl.Right, Cl.Bottom);
    FStrips.Draw(DC, G.FormWidth, G.FormHeight);
}

void TsfFormPainter::FormFontCharset(TFont* Font)
{
    if (FOwner.FSD && FOwner.FSD->ResourceStrData()) Font->SetCharset(FOwner.FSD->ResourceStrData()->CharSet());
}

void TsfFormPainter::DrawDefaultCaption(TCanvas* C, Integer CaptionHeight)
{
    const TRect& Cap = FOwner.FGeometry.NewDefCaptionRect;
    const Integer L = Cap.Left - 3, R = Cap.Right;
    if (CaptionHeight >= 6) {
        bool Light = true;
        for (Integer y = 2; y <= CaptionHeight - 4; ++y) {
            C->Pen()->SetColor(Light ? clBtnHighlight : clBtnShadow);
            C->MoveTo(L + 2, y);
            C->LineTo(R - 6, y);
            Light = !Light;
        }
    }
    C->Font()->Assign(FOwner.GetFormActive() ? FOwner.FDefCaptionFont.get() : FOwner.FDefInActiveCaptionFont.get());
    FormFontCharset(C->Font());
    String Text = FOwner.FForm->Caption();
    if (FOwner.OnCaptionPaint) {
        FOwner.OnCaptionPaint(C, TRect{L, 0, R - 3, CaptionHeight}, FOwner.GetFormActive());
        return;
    }
    if (Text.empty()) return;
    CutCaptionText(C, Text, R - L);
    const Integer X = TsfFrameGeometry::DefCaptionTextX(L, R, GetWideTextWidth(C, Text));
    const Integer Y = CaptionHeight / 2 - GetWideTextHeight(C, Text) / 2;
    TRect TR{X, Y, X, Y};
    DrawWideText(C, Text, TR, DT_CALCRECT | DT_SINGLELINE);
    const TRect Clear{TR.Left - 2, TR.Top - 2, TR.Right + 2, TR.Bottom + 2};
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Clear);
    C->Brush()->SetStyle(bsClear);
    DrawWideText(C, Text, TR, DT_VCENTER | DT_SINGLELINE);
    C->Brush()->SetStyle(bsSolid);
}

void TsfFormPainter::PaintNCDefault(HDC ADC, bool AUseExternalDC)
{
    if (FOwner.FSD && FOwner.FSD->ChangeSkinDataProcess) return;
    if (!FOwner.FForm->HandleAllocated()) return;
    if (FOwner.FObjects->ObjectList.empty()) FOwner.FObjects->CreateDefaultObjects();
    FOwner.CalcDefRects();
    const TsfFrameGeometry& G = FOwner.FGeometry;
    const Integer W = G.FormWidth, H = G.FormHeight, CH = FOwner.GetDefCaptionHeight();
    if (W <= 6 || H <= 0) return;
    TBitmap Bar(W - 6, CH);
    TCanvas* C = Bar.Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect({0, 0, W - 6, CH});
    DrawDefaultCaption(C, CH);
    for (const auto& O : FOwner.FObjects->ObjectList) {
        if (!O->Visible) continue;
        const TRect Saved = O->ObjectRect;
        O->ObjectRect = {Saved.Left - 3, Saved.Top - 3, Saved.Right - 3, Saved.Bottom - 3};
        O->Draw(C, true);
        O->ObjectRect = Saved;
    }
    TWindowDC Own(AUseExternalDC ? nullptr : FOwner.FForm->Handle());
    const HDC DC = AUseExternalDC ? ADC : static_cast<HDC>(Own);
    TSavedDC Saved(DC);
    ExcludeClipRect(DC, 3, CH + 3, W - 3, H - 3);
    TCanvas Window;
    Window.SetHandle(DC);
    Window.Draw(3, 3, &Bar);
    TRect R{0, 0, W, H};
    Frame3D(&Window, R, cl3DLight, cl3DDkShadow, 1);
    Frame3D(&Window, R, clBtnHighlight, clBtnShadow, 1);
    Frame3D(&Window, R, clBtnFace, clBtnFace, 1);
    Window.SetHandle(nullptr);
}

void TsfFormPainter::PaintTiled(HDC DC, const TsfBitmap* Tile, const TRect& TileRect, bool Stretch,
                             TsfStretchType Type)
{
    const Integer TW = TileRect.Width(), TH = TileRect.Height();
    // A tile with no area draws nothing (the counts below divide by it).
    if (!Tile || !Tile->DC() || TW <= 0 || TH <= 0) return;
    const Integer CW = FOwner.FForm->ClientWidth(), CH = FOwner.FForm->ClientHeight();
    GdiFlush();
    const HDC S = Tile->DC();
    const TsfFrameGeometry& G = FOwner.FGeometry;
    if (Stretch && CW > 0 && CH > 0) {
        SetStretchBltMode(DC, COLORONCOLOR);
        switch (Type) {
        case sfstFull:
            StretchBlt(DC, 0, 0, CW, CH, S, TileRect.Left, TileRect.Top, TW, TH, SRCCOPY);
            return;
        case sfstHorz:
            for (Integer i = 0; i <= G.FormWidth / TW; ++i)
                StretchBlt(DC, i * TW, 0, TW, G.FormHeight, S, TileRect.Left, TileRect.Top, TW, TH, SRCCOPY);
            return;
        case sfstVert:
            for (Integer i = 0; i <= G.FormHeight / TH; ++i)
                StretchBlt(DC, 0, i * TH, G.FormWidth, TH, S, TileRect.Left, TileRect.Top, TW, TH, SRCCOPY);
            return;
        }
    }
    // Only the tiles that meet the context's clip box.
    RECT Box{};
    const bool Clipped = GetClipBox(DC, &Box) != ERROR;
    const TRect Clip{Box.left, Box.top, Box.right, Box.bottom};
    const TsfTileRange T = TilesToPaint(CW, CH, TW, TH, Clipped ? &Clip : nullptr);
    for (Integer y = T.FirstY; y <= T.LastY; ++y)
        for (Integer x = T.FirstX; x <= T.LastX; ++x)
            BitBlt(DC, x * TW, y * TH, TW, TH, S, TileRect.Left, TileRect.Top, SRCCOPY);
}

void TsfFormPainter::PaintBG(HDC DC)
{
    if (!DC || !FOwner.FSkinSupport) return;
    if (IsNullRect(FOwner.FSD->ClRect)) {
        PaintBGDefault(DC);
        return;
    }
    const TsfSkinContent& S = *FOwner.FSD;
    PaintTiled(DC, &FOwner.FGeometry.FramePicture(), S.ClRect, S.StretchEffect, S.StretchType);
    DrawLogo(DC, clNone);
}

bool TsfFormPainter::PaintPicture(HDC DC, Integer Index, bool Stretch, TsfStretchType Type)
{
    const TsfBitmap* P = FOwner.FSD->ActiveBitmap(Index);
    if (!P) return false;
    PaintTiled(DC, P, {0, 0, P->Width(), P->Height()}, Stretch, Type);
    DrawLogo(DC, clNone);
    return true;
}

void TsfFormPainter::PaintBG2(HDC DC)
{
    if (!DC || !FOwner.FSkinSupport) return;
    const TsfSkinContent& S = *FOwner.FSD;
    // A picture the skin does not have: its client part instead.
    if (!PaintPicture(DC, S.BGPictureIndex, S.StretchEffect, S.StretchType)) PaintBG(DC);
}

void TsfFormPainter::PaintBG3(HDC DC)
{
    if (!DC || !FOwner.FSkinSupport) return;
    const TsfSkinContent& S = *FOwner.FSD;
    if (!PaintPicture(DC, S.MDIBGPictureIndex, S.MDIBGStretchEffect, S.MDIBGStretchType)) PaintMDIBGDefault(DC);
}

void TsfFormPainter::PaintBGDefault(HDC DC)
{
    if (DC) DrawLogo(DC, clBtnFace);
}

void TsfFormPainter::PaintMDIBGDefault(HDC DC)
{
    if (DC) DrawLogo(DC, clAppWorkSpace);
}

void TsfFormPainter::Paint(HDC DC)
{
    if (!DC) return;
    FOwner.SyncGeometry();
    const TsfFrameGeometry& G = FOwner.FGeometry;
    TBitmap Buffer(IntMax(1, FOwner.FForm->ClientWidth()), IntMax(1, FOwner.FForm->ClientHeight()));
    TCanvas* C = Buffer.Canvas();
    if (!FOwner.FSkinSupport) {
        C->Brush()->SetColor(clBtnFace);
        C->Pen()->SetColor(clBlack);
        C->Rectangle(FOwner.FForm->ClientRect());
    } else {
        const TsfSkinContent& S = *FOwner.FSD;
        TsfBitmap Image;
        const TsfBitmap& Frame = G.FramePicture();
        if (FOwner.FStates->RollUpState()) {
            // The roll-up picture, its middle stretched to the form's width when it can be.
            const TsfBitmap* Pic = FOwner.FObjects->ObjectPicture(true);
            const Integer L = S.RollUpLeftPoint.X, R = S.RollUpRightPoint.X;
            if (L < R)
                CreateHSkinImage(L, Pic->Width() - R, &Image, Pic, {0, 0, Pic->Width(), Pic->Height()},
                                 FOwner.FForm->ClientWidth(), Pic->Height(), false);
            else
                Image.Assign(const_cast<TsfBitmap*>(Pic));
        } else if (S.LTPoint == TPoint{} && S.RBPoint == TPoint{}) {
            Image.SetSize(IntMax(1, Frame.Width()), IntMax(1, Frame.Height()));
            SkinCopyRect(&Image, {0, 0, Frame.Width(), Frame.Height()}, &Frame, {0, 0, Frame.Width(), Frame.Height()});
        } else {
            CreateSkinImage(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClRect, G.NewLTPoint, G.NewRTPoint,
                            G.NewLBPoint, G.NewRBPoint, G.NewClRect, &Image, &Frame,
                            {0, 0, Frame.Width(), Frame.Height()}, G.FormWidth, G.FormHeight, true, S.LeftStretch,
                            S.TopStretch, S.RightStretch, S.BottomStretch, S.StretchEffect, S.StretchType);
        }
        Image.Draw(C, 0, 0);
        for (const auto& O : FOwner.FObjects->ObjectList)
            if (O->RollUp == FOwner.FStates->RollUpState() && O->Visible) O->Draw(C, false);
        if (FOwner.FWindowStateInit == wsNormal) DrawSizeGrip(C);
    }
    BitBlt(DC, 0, 0, Buffer.Width(), Buffer.Height(), C->Handle(), 0, 0, SRCCOPY);
}

void TsfFormPainter::DrawSizeGrip(TCanvas* C)
{
    const TRect& Area = FOwner.FGeometry.SizeGripArea;
    if (!FOwner.FSkinSupport || IsNullRect(Area)) return;
    const TsfSkinData* SD = FOwner.FSD;
    const Integer Index = SD->GetControlIndex(SD->StatusBarName);
    if (Index < 0) return;
    const auto* Bar = dynamic_cast<const TsfDataSkinPanelControl*>(SD->CtrlList[static_cast<size_t>(Index)].get());
    if (!Bar || Bar->GripperRect.Width() <= 0 || Bar->GripperRect.Height() <= 0) return;
    const TsfBitmap* Picture = SD->ActiveBitmap(Bar->PictureIndex);
    if (!Picture) return;
    const TRect& G = Bar->GripperRect;
    TsfBitmap Piece;
    Piece.SetSize(G.Width(), G.Height());
    SkinCopyRect(&Piece, {0, 0, G.Width(), G.Height()}, Picture, G);
    if (Bar->GripperTransparent) Piece.CheckingTransparent(SkinColorOf(Bar->GripperTransparentColor));
    // Keyed pixels keep the frame painted under the grip.
    TsfBitmap Under;
    Under.SetSize(G.Width(), G.Height());
    BitBlt(Under.DC(), 0, 0, G.Width(), G.Height(), C->Handle(), Area.Left, Area.Top, SRCCOPY);
    Piece.Draw(&Under, 0, 0);
    Under.Draw(C, Area.Left, Area.Top);
}

void TsfFormPainter::DrawSkinObject(TsfActiveSkinObject* AObject)
{
    if (!AObject || !FOwner.IsObjectInRollUpState(AObject->RollUp) || !FOwner.FForm->HandleAllocated()) return;
    if (!FOwner.FSupportNCArea) {
        AObject->Draw(FOwner.FForm->Canvas(), true);
        return;
    }
    if (FOwner.IsMaximizedMDIChild() || FOwner.BorderNone()) return;
    if (FOwner.LayerBorder().FullShown()) {
        FOwner.LayerBorder().Border()->UpdateBorder();
        return;
    }
    TNonClientCanvas C(FOwner.FForm->Handle());
    AObject->Draw(&C, true);
}


void TsfFormPainter::EraseBackground(HDC DC)
{
    // An MDI parent's client is covered by its MDI client, except in its snapshot.
    if (FOwner.FForm->FormStyle() == fsMDIForm && !FClientInActiveDraw) return;
    if (!FOwner.FSupportNCArea) {
        Paint(DC);
    } else if (FOwner.FSkinSupport) {
        if (FOwner.FUseRibbon && FOwner.FSD->MDIBGPictureIndex != -1) PaintBG3(DC);
        else if (FOwner.FSD->BGPictureIndex == -1) PaintBG(DC);
        else PaintBG2(DC);
    } else {
        PaintBGDefault(DC);
    }
}

void TsfFormPainter::NCPaint(TMessage& Message)
{
    Message.Result = 0;
    if (!FOwner.FrameDrawn()) return;
    if (FOwner.FSkinSupport && FOwner.LayerBorder().FullShown()) {
        Message.Result = 1;
        return;
    }
    // Inside a resize from code the platform paints before WM_SIZE lays the
    // frame out for the new size; that paint would be thrown away.
    if (FOwner.FSkinSupport && FrameAwaitsLayout()) return;
    if (FOwner.FSkinSupport) PaintNCSkin(nullptr, false);
    else if (!StopPainting) PaintNCDefault(nullptr, false);
}

bool TsfFormPainter::FrameAwaitsLayout() const
{
    // In a live drag WM_SIZING has laid the frame out for the proposed size.
    const TsfSkinForm& O = FOwner;
    if ((O.FSizeMove && O.FFullDrag) || !O.FSupportNCArea || !O.FSD || O.FGeometry.FormWidth == 0) return false;
    const TRect B = SkinFormWindowBounds(O.FForm->Handle());
    return (B.Width() != O.FGeometry.FormWidth || B.Height() != O.FGeometry.FormHeight) &&
           B.Width() >= FOwner.GetMinWidth() && B.Height() >= FOwner.GetMinHeight();
}

void TsfFormPainter::PaintFrameInto(TMessage& Message, LRESULT Answer)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    if (DC && FOwner.FrameDrawn()) {
        if (FOwner.FSkinSupport) PaintNCSkin(DC, true);
        else if (!StopPainting) PaintNCDefault(DC, true);
    }
    Message.Result = Answer;
}

// ---------------------------------------------------------------------------
// The inactive-client effect

void TsfFormPainter::ShowClientInActiveEffect()
{
    HideClientInActiveEffect();
    FInActivePanel = new TsfClientInActivePanel(&FOwner);
    FClientInActiveDraw = true;
    auto Drawn = ScopeExit([this] { FClientInActiveDraw = false; });
    FInActivePanel->ShowPanel(FOwner.FForm, FOwner.ClientInActiveEffectType);
}

void TsfFormPainter::HideClientInActiveEffect()
{
    if (!FInActivePanel) return;
    FInActivePanel->HidePanel();
    delete FInActivePanel;
    FInActivePanel = nullptr;
}
