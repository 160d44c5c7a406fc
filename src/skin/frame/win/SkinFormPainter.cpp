// The form component's painting: the skinned frame strips and the default
// frame, the client background, the client-mode picture, the icon and logo,
// and the inactive-client effect.
#include "skin/frame/win/SkinFormPainter.h"

#include <windows.h>

#include "framework/controls/win/Messages.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinFormPaintCore.h"
#include "skin/frame/SkinFrameGeometry.h"
#include "skin/frame/win/SkinFormLayerBorderHost.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFUtils_Win.h"

// Paints a form's frame, client background, icon, logo and inactive effect, either from the skin's
// pictures or in a plain system look. BeforeForm routes the erase and frame messages to their
// handlers, which choose between the skinned and the default painter. Frame geometry is brought up
// to date first, then the frame objects are drawn onto strips or a caption bar in memory, and
// those go to the window in one step. Background painting ends in PaintTiled and DrawLogo, falling
// back to a plain fill where the skin has no client part or MDI picture. When the form has no
// skinned non-client area, Paint draws frame and client together into the client context.
TsfFormPainter::TsfFormPainter(TsfFormPainterHost& Host) : TsfFormPart(Host) {}

TsfFormPainter::~TsfFormPainter() = default;

// With clNone as Fill the existing background stays, so skin pictures can be painted first and the
// logo laid over them. Another colour fills the whole client area, even when there is no logo.
void TsfFormPainter::DrawLogo(HDC DC, TColor Fill)
{
    TCanvas C;
    C.SetHandle(DC);
    // The context belongs to the caller, so the canvas lets go of it on each way out, the early
    // return for an empty logo included.
    auto Release = ScopeExit([&] { C.SetHandle(nullptr); });
    if (Fill != clNone) {
        C.Brush()->SetColor(Fill);
        C.FillRect(FHost.Form()->ClientRect());
    }
    TBitmap* Logo = FHost.LogoBitMap();
    if (Logo->Empty()) return;
    if (Logo->Transparent() != FHost.LogoBitMapTransparent()) Logo->SetTransparent(FHost.LogoBitMapTransparent());
    // Centres the logo but never starts left of or above the client. In a client 400 wide, a logo
    // of 100 starts at 200 - 50 = 150, while one of 500 would give -50 and starts at 0, so its
    // left part is the part that shows.
    const Integer X = IntMax(0, FHost.Form()->ClientWidth() / 2 - Logo->Width() / 2);
    const Integer Y = IntMax(0, FHost.Form()->ClientHeight() / 2 - Logo->Height() / 2);
    C.Draw(X, Y, Logo);
}

// GetSystemMetrics answers 0 on failure, so width and height each fall back separately to the
// caption button size.
TSize TsfFormPainter::GetIconSize() const
{
    Integer W = GetSystemMetrics(SM_CXSMICON), H = GetSystemMetrics(SM_CYSMICON);
    if (W == 0) W = GetSystemMetrics(SM_CXSIZE);
    if (H == 0) H = GetSystemMetrics(SM_CYSIZE);
    return {W, H};
}

// The icon is prepared on the first call and kept in FIcon. While FIcon is set, later calls draw
// that copy and do not look at the form's or application's icon again.
void TsfFormPainter::DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y)
{
    if (!FIcon) {
        const TSize S = GetIconSize();
        const TIcon* Own = FHost.Form()->Icon();
        // Sources are tried in order: the form's own icon, the application's, then the system's
        // default application icon.
        HICON Source = Own && !Own->Empty() ? Own->Handle() : nullptr;
        if (!Source && Application->Icon() && !Application->Icon()->Empty()) Source = Application->Icon()->Handle();
        HICON System = nullptr;
        if (!Source) Source = System = LoadIconW(nullptr, IDI_APPLICATION);
        FIcon = std::make_unique<TIcon>();
        // The icon is copied at small icon size, so the form's or application's original handle
        // stays with its owner and FIcon holds a separate one.
        FIcon->SetHandle(static_cast<HICON>(CopyImage(Source, IMAGE_ICON, S.cx, S.cy, LR_COPYFROMRESOURCE)));
        if (System) DestroyIcon(System);
    }
    // Zero width and height with DI_NORMAL draw the icon at its actual size, which is the size
    // chosen when it was copied. If the copy failed there is no handle and nothing is drawn.
    if (FIcon->Handle()) DrawIconEx(Canvas->Handle(), X, Y, FIcon->Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

// Finds out by drawing: the icon goes onto a bitmap cleared to zero, so a nonzero top byte in a
// pixel can only have come from the icon. A pixel of 0x80FF0000 shifted by 24 gives 0x80 and
// answers true; an icon that leaves the top byte zero throughout answers false.
bool TsfFormPainter::IconHasAlpha()
{
    const TSize S = GetIconSize();
    TsfBitmap B;
    B.SetSize(S.cx, S.cy);
    B.Clear(0);
    DrawFormIcon(B.Canvas(), 0, 0);
    // GDI may still hold batched drawing; without the flush the loop could read pixels the icon
    // has not reached yet.
    GdiFlush();
    for (Integer i = 0; i < S.cx * S.cy; ++i)
        if (B.Bits()[i] >> 24) return true;
    return false;
}

// Shortens S in place, so a caller that needs the full caption afterwards must keep its own copy.
void TsfFormPainter::CutCaptionText(TCanvas* Canvas, String& S, Integer Width) { ::CutTextToWidth(Canvas, S, Width); }


namespace {

// Works on the bitmap's pixels in place: the effect object is made from the bitmap's handle,
// changed, and drawn back over the same bitmap. An empty bitmap, or one no effect object can be
// made for, stays as it was.
void ApplyInActiveEffectTo(TsfBitmap& B, TsfInActiveEffect Effect)
{
    if (B.Empty() || !B.Handle()) return;
    // Drawing still batched by GDI has to be in the bitmap before its pixels are read, or the
    // effect would miss it.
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

// Without skin data there is no effect to choose, and the bitmap is left unchanged.
void TsfFormPainter::ApplyInActiveEffect(TsfBitmap& B) const
{
    if (FHost.SkinData()) ApplyInActiveEffectTo(B, FHost.SkinData()->InActiveEffect);
}

// Composes the frame in strips, draws the objects on them, applies the inactive effect, and only
// then touches the window. The order matters: the effect has to cover the objects too. With
// AUseExternalDC the result goes to ADC, otherwise to the form's own window context.
void TsfFormPainter::PaintNCSkin(HDC ADC, bool AUseExternalDC)
{
    if (!FHost.HasSkinFrame() || !FHost.Form()->HandleAllocated()) return;
    FHost.SyncGeometry();
    TsfFrameGeometry& G = FHost.Geometry();
    // Below the skin's minimum size nothing is painted, before any rectangles are worked out.
    if (G.FormWidth < G.GetMinWidth() || G.FormHeight < G.GetMinHeight()) return;
    // The object places are worked out after the frame's rectangles, and both before the strips
    // are built and the objects drawn.
    G.CalcFrameRects();
    G.CalcObjectRects(FHost.Objects().ObjectPlaces());
    const TsfSkinContent& S = *FHost.SkinData();
    const bool Active = FHost.GetFormActive();
    // An inactive form uses the inactive picture if the skin has one; otherwise it shares the
    // active frame picture.
    const TsfBitmap& Src = Active || G.InActivePicture().Empty() ? G.FramePicture() : G.InActivePicture();
    if (Src.Empty()) return;
    // An inactive frame's effect reads each whole strip: strips of their exact size then.
    const bool Effect = !FHost.GetFormActive() && FHost.IsAutoRenderingInActiveImage();
    FStrips.Build(S, G, Src, Effect);
    using TSide = TsfFrameStrips::TSide;
    const bool HasTop = FStrips.Has(TSide::Top), HasBottom = FStrips.Has(TSide::Bottom);
    TsfBitmap &Top = FStrips.Strip(TSide::Top), &Bottom = FStrips.Strip(TSide::Bottom);
    const TRect& Cl = G.NewClRect;
    // Objects go on the top or bottom strip; never on the side strips.
    for (const auto& O : FHost.Objects().FrameObjects())
        if (O->Kind == TsfFrameObjectKind::MainMenuItem && HasTop)
            O->Draw(Cl.Top < G.NewMainMenuRect.Top ? Bottom.Canvas() : Top.Canvas(), false);
    for (const auto& O : FHost.Objects().FrameObjects()) {
        // Menu items were drawn by the loop above. Of the rest, hidden objects and those that do
        // not belong to the present rolled-up or normal state are left out.
        if (O->Kind == TsfFrameObjectKind::MainMenuItem || !O->Visible || !FHost.IsObjectInRollUpState(O->RollUp))
            continue;
        // An object reaching below the client's top edge belongs to the bottom strip. With a
        // client from 30 to 270, an object at 5 to 25 goes on the top strip unmoved, and one at
        // 275 to 290 goes on the bottom strip.
        if (Cl.Top < O->ObjectRect.Bottom) {
            if (!HasBottom) continue;
            // The bottom strip's own origin is at the client's bottom edge, so the object is moved
            // there for the drawing: 275 to 290 becomes 5 to 20 with the client ending at 270. Its
            // window rectangle is put back right after, since other code reads it as window
            // coordinates.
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
    TWindowDC Own(AUseExternalDC ? nullptr : FHost.Form()->Handle());
    const HDC DC = AUseExternalDC ? ADC : static_cast<HDC>(Own);
    TSavedDC Saved(DC);
    // The client area is cut out of the clip so the strips cannot paint over it. A client without
    // height, as in a form that is all frame, needs no cut.
    if (Cl.Height() > 0) ExcludeClipRect(DC, Cl.Left, Cl.Top, Cl.Right, Cl.Bottom);
    FStrips.Draw(DC, G.FormWidth, G.FormHeight);
}

// Takes the character set from the skin's string resources; when the skin has none, the font keeps
// its own.
void TsfFormPainter::FormFontCharset(TFont* Font)
{
    if (FHost.SkinData() && FHost.SkinData()->ResourceStrData()) Font->SetCharset(FHost.SkinData()->ResourceStrData()->CharSet());
}

// Draws stripes, then the text on a cleared patch over them. It works in the coordinates of the
// caption bar bitmap, which PaintNCDefault puts 3 pixels into the window, hence the 3 taken off
// the caption's left edge.
void TsfFormPainter::DrawDefaultCaption(TCanvas* C, Integer CaptionHeight)
{
    const TRect& Cap = FHost.Geometry().NewDefCaptionRect;
    const Integer L = Cap.Left - 3, R = Cap.Right;
    if (CaptionHeight >= 6) {
        bool Light = true;
        // Light and dark lines alternate from row 2 to CaptionHeight - 4. A height of 6 gives just
        // row 2, and a height of 18 gives rows 2 to 14.
        for (Integer y = 2; y <= CaptionHeight - 4; ++y) {
            C->Pen()->SetColor(Light ? clBtnHighlight : clBtnShadow);
            C->MoveTo(L + 2, y);
            C->LineTo(R - 6, y);
            Light = !Light;
        }
    }
    C->Font()->Assign(FHost.GetFormActive() ? FHost.DefCaptionFont() : FHost.DefInActiveCaptionFont());
    FormFontCharset(C->Font());
    String Text = FHost.Form()->Caption();
    // A handler takes over the text completely; the stripes are already drawn and the font is
    // already set on the canvas when it is called.
    if (FHost.OnCaptionPaint()) {
        FHost.OnCaptionPaint()(C, TRect{L, 0, R - 3, CaptionHeight}, FHost.GetFormActive());
        return;
    }
    if (Text.empty()) return;
    CutCaptionText(C, Text, R - L);
    const Integer X = TsfFrameGeometry::DefCaptionTextX(L, R, GetWideTextWidth(C, Text));
    const Integer Y = CaptionHeight / 2 - GetWideTextHeight(C, Text) / 2;
    TRect TR{X, Y, X, Y};
    // This call only measures: DT_CALCRECT widens TR to the text without drawing. The patch
    // cleared behind the text is that rectangle grown by 2 pixels on each side.
    DrawWideText(C, Text, TR, DT_CALCRECT | DT_SINGLELINE);
    const TRect Clear{TR.Left - 2, TR.Top - 2, TR.Right + 2, TR.Bottom + 2};
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Clear);
    C->Brush()->SetStyle(bsClear);
    DrawWideText(C, Text, TR, DT_VCENTER | DT_SINGLELINE);
    // The frame objects are drawn on the same canvas next, so the brush is made solid again.
    C->Brush()->SetStyle(bsSolid);
}

// Draws the frame used without a skin: a caption bar composed in memory with the objects on it,
// and a border 3 pixels wide. It stays out of the way while skin data is being changed.
void TsfFormPainter::PaintNCDefault(HDC ADC, bool AUseExternalDC)
{
    if (FHost.SkinData() && FHost.SkinData()->ChangeSkinDataProcess) return;
    if (!FHost.Form()->HandleAllocated()) return;
    // The default objects are made at the first paint that finds none, and before CalcDefRects, so
    // that they exist when the rectangles are worked out.
    if (FHost.Objects().FrameObjects().empty()) FHost.Objects().CreateDefaultObjects();
    FHost.CalcDefRects();
    const TsfFrameGeometry& G = FHost.Geometry();
    const Integer W = G.FormWidth, H = G.FormHeight, CH = FHost.GetDefCaptionHeight();
    if (W <= 6 || H <= 0) return;
    TBitmap Bar(W - 6, CH);
    TCanvas* C = Bar.Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect({0, 0, W - 6, CH});
    DrawDefaultCaption(C, CH);
    for (const auto& O : FHost.Objects().FrameObjects()) {
        if (!O->Visible) continue;
        const TRect Saved = O->ObjectRect;
        // The bar lies at 3, 3 in the window, so an object at 103 to 121 is drawn at 100 to 118 on
        // the bar and then gets its window rectangle back.
        O->ObjectRect = {Saved.Left - 3, Saved.Top - 3, Saved.Right - 3, Saved.Bottom - 3};
        O->Draw(C, true);
        O->ObjectRect = Saved;
    }
    TWindowDC Own(AUseExternalDC ? nullptr : FHost.Form()->Handle());
    const HDC DC = AUseExternalDC ? ADC : static_cast<HDC>(Own);
    TSavedDC Saved(DC);
    // Leaves only the 3 pixel border and the caption bar open to drawing; the area below the
    // caption belongs to the client.
    ExcludeClipRect(DC, 3, CH + 3, W - 3, H - 3);
    TCanvas Window;
    Window.SetHandle(DC);
    Window.Draw(3, 3, &Bar);
    TRect R{0, 0, W, H};
    // Three rings of one pixel each, from the outside in, fill the 3 pixel border around the bar.
    Frame3D(&Window, R, cl3DLight, cl3DDkShadow, 1);
    Frame3D(&Window, R, clBtnHighlight, clBtnShadow, 1);
    Frame3D(&Window, R, clBtnFace, clBtnFace, 1);
    Window.SetHandle(nullptr);
}

// Fills the client from one tile of a picture, stretched whole, stretched along one axis and
// repeated along the other, or simply repeated. A stretch asked for while the client has no area
// falls through to plain tiling.
void TsfFormPainter::PaintTiled(HDC DC, const TsfBitmap* Tile, const TRect& TileRect, bool Stretch,
                             TsfStretchType Type)
{
    const Integer TW = TileRect.Width(), TH = TileRect.Height();
    // A tile with no area draws nothing (the counts below divide by it).
    if (!Tile || !Tile->DC() || TW <= 0 || TH <= 0) return;
    const Integer CW = FHost.Form()->ClientWidth(), CH = FHost.Form()->ClientHeight();
    GdiFlush();
    const HDC S = Tile->DC();
    const TsfFrameGeometry& G = FHost.Geometry();
    if (Stretch && CW > 0 && CH > 0) {
        SetStretchBltMode(DC, COLORONCOLOR);
        switch (Type) {
        case sfstFull:
            StretchBlt(DC, 0, 0, CW, CH, S, TileRect.Left, TileRect.Top, TW, TH, SRCCOPY);
            return;
        case sfstHorz:
            // The count includes one tile past the whole ones to cover the remainder: a form 250
            // wide with tiles of 100 gives i from 0 to 2, reaching 300. The step uses the form's
            // size, not the client's, and the context's clip cuts what runs over.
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
    // If the clip box cannot be had, no clip is passed and the tile range rests on the client and
    // tile sizes alone.
    const bool Clipped = GetClipBox(DC, &Box) != ERROR;
    const TRect Clip{Box.left, Box.top, Box.right, Box.bottom};
    const TsfTileRange T = TilesToPaint(CW, CH, TW, TH, Clipped ? &Clip : nullptr);
    for (Integer y = T.FirstY; y <= T.LastY; ++y)
        for (Integer x = T.FirstX; x <= T.LastX; ++x)
            BitBlt(DC, x * TW, y * TH, TW, TH, S, TileRect.Left, TileRect.Top, SRCCOPY);
}

// Paints the client part of the frame picture; a skin that defines no client rectangle gets the
// plain fill instead. The SkinSupport check comes first because the skin data is read without
// another test.
void TsfFormPainter::PaintBG(HDC DC)
{
    if (!DC || !FHost.SkinSupport()) return;
    if (IsNullRect(FHost.SkinData()->ClRect)) {
        PaintBGDefault(DC);
        return;
    }
    const TsfSkinContent& S = *FHost.SkinData();
    PaintTiled(DC, &FHost.Geometry().FramePicture(), S.ClRect, S.StretchEffect, S.StretchType);
    DrawLogo(DC, clNone);
}

// Tiles the whole picture and lays the logo over it. False means the skin has no picture at Index
// and nothing was drawn, so the caller must paint something else.
bool TsfFormPainter::PaintPicture(HDC DC, Integer Index, bool Stretch, TsfStretchType Type)
{
    const TsfBitmap* P = FHost.SkinData()->ActiveBitmap(Index);
    if (!P) return false;
    PaintTiled(DC, P, {0, 0, P->Width(), P->Height()}, Stretch, Type);
    DrawLogo(DC, clNone);
    return true;
}

void TsfFormPainter::PaintBG2(HDC DC)
{
    if (!DC || !FHost.SkinSupport()) return;
    const TsfSkinContent& S = *FHost.SkinData();
    // A picture the skin does not have: its client part instead.
    if (!PaintPicture(DC, S.BGPictureIndex, S.StretchEffect, S.StretchType)) PaintBG(DC);
}

// Unlike PaintBG2, a missing picture leads to the MDI workspace colour and not to the skin's
// client part.
void TsfFormPainter::PaintBG3(HDC DC)
{
    if (!DC || !FHost.SkinSupport()) return;
    const TsfSkinContent& S = *FHost.SkinData();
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

// Draws frame, objects and size grip in that order into a buffer and copies it to DC in one go, so
// half-finished stages are not seen. Used where the form has no non-client area of its own for the
// skin.
void TsfFormPainter::Paint(HDC DC)
{
    if (!DC) return;
    FHost.SyncGeometry();
    const TsfFrameGeometry& G = FHost.Geometry();
    // The size is kept to at least 1 by 1 so that a form without client area still yields a usable
    // bitmap.
    TBitmap Buffer(IntMax(1, FHost.Form()->ClientWidth()), IntMax(1, FHost.Form()->ClientHeight()));
    TCanvas* C = Buffer.Canvas();
    if (!FHost.SkinSupport()) {
        C->Brush()->SetColor(clBtnFace);
        C->Pen()->SetColor(clBlack);
        C->Rectangle(FHost.Form()->ClientRect());
    } else {
        const TsfSkinContent& S = *FHost.SkinData();
        TsfBitmap Image;
        const TsfBitmap& Frame = G.FramePicture();
        if (FHost.WindowStates().RollUpState()) {
            // The roll-up picture, its middle stretched to the form's width when it can be.
            const TsfBitmap* Pic = FHost.Objects().ObjectPicture(true);
            const Integer L = S.RollUpLeftPoint.X, R = S.RollUpRightPoint.X;
            // Only the part between the two points is stretched. With points at 20 and 80 in a
            // picture 100 wide, 20 pixels on the left and 100 - 80 = 20 on the right keep their
            // width. If the points do not leave a middle, the picture is used as it is.
            if (L < R)
                CreateHSkinImage(L, Pic->Width() - R, &Image, Pic, {0, 0, Pic->Width(), Pic->Height()},
                                 FHost.Form()->ClientWidth(), Pic->Height(), false);
            else
                Image.Assign(const_cast<TsfBitmap*>(Pic));
        } else if (S.LTPoint == TPoint{} && S.RBPoint == TPoint{}) {
            // A skin with neither a left top nor a right bottom point has nothing to stretch by,
            // so its picture is copied at its own size.
            Image.SetSize(IntMax(1, Frame.Width()), IntMax(1, Frame.Height()));
            SkinCopyRect(&Image, {0, 0, Frame.Width(), Frame.Height()}, &Frame, {0, 0, Frame.Width(), Frame.Height()});
        } else {
            // The skin's corner points and client rectangle are paired with the ones the geometry
            // worked out for the present size, which is why SyncGeometry has to run first.
            CreateSkinImage(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClRect, G.NewLTPoint, G.NewRTPoint,
                            G.NewLBPoint, G.NewRBPoint, G.NewClRect, &Image, &Frame,
                            {0, 0, Frame.Width(), Frame.Height()}, G.FormWidth, G.FormHeight, true, S.LeftStretch,
                            S.TopStretch, S.RightStretch, S.BottomStretch, S.StretchEffect, S.StretchType);
        }
        Image.Draw(C, 0, 0);
        for (const auto& O : FHost.Objects().FrameObjects())
            if (O->RollUp == FHost.WindowStates().RollUpState() && O->Visible) O->Draw(C, false);
        if (FHost.WindowState() == wsNormal) DrawSizeGrip(C);
    }
    BitBlt(DC, 0, 0, Buffer.Width(), Buffer.Height(), C->Handle(), 0, 0, SRCCOPY);
}

// Borrows the gripper picture of the skin's status bar. If the skin has no such control, or no
// gripper or picture for it, nothing is drawn.
void TsfFormPainter::DrawSizeGrip(TCanvas* C)
{
    const TRect& Area = FHost.Geometry().SizeGripArea;
    if (!FHost.SkinSupport() || IsNullRect(Area)) return;
    const TsfSkinData* SD = FHost.SkinData();
    const Integer Index = SD->GetControlIndex(SD->StatusBarName);
    if (Index < 0) return;
    // The name may lead to a control of another kind, which the cast turns into null.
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

// Repaints one object without the rest of the frame, choosing the surface by how the form is
// shown. An object that does not belong to the present roll-up state is skipped.
void TsfFormPainter::DrawSkinObject(TsfActiveSkinObject* AObject)
{
    if (!AObject || !FHost.IsObjectInRollUpState(AObject->RollUp) || !FHost.Form()->HandleAllocated()) return;
    if (!FHost.SupportNCArea()) {
        AObject->Draw(FHost.Form()->Canvas(), true);
        return;
    }
    if (FHost.IsMaximizedMDIChild() || FHost.BorderNone()) return;
    // When the layered border is fully shown, it is the border that is visible, so it is updated
    // as a whole instead of drawing the object on the window's frame.
    if (FHost.LayerBorder().FullShown()) {
        FHost.LayerBorder().Border()->UpdateBorder();
        return;
    }
    TNonClientCanvas C(FHost.Form()->Handle());
    AObject->Draw(&C, true);
}


// A message outside the table gets no answer from this part. For one in it, true lets the form's
// own procedure run as well and false ends the handling here.
std::optional<bool> TsfFormPainter::BeforeForm(TMessage& Message)
{
    static constexpr TsfMessageRow<TAnswer (TsfFormPainter::*)(TMessage&)> Rows[] = {
        {WM_ERASEBKGND, &TsfFormPainter::WMEraseBkgnd},
        {WM_NCPAINT, &TsfFormPainter::WMNCPaint},
        {WM_SYNCPAINT, &TsfFormPainter::WMSyncPaint},
        {WM_PAINTFRAMEINTO, &TsfFormPainter::WMPaintFrameInto},
        {WM_PAINTFRAMEINTO2, &TsfFormPainter::WMPaintFrameInto2},
    };
    return AnswerMessage(*this, Rows, Message);
}

TsfFormPainter::TAnswer TsfFormPainter::WMEraseBkgnd(TMessage& Message)
{
    // A nonzero result tells Windows the background is erased. It is given even when
    // EraseBackground leaves an MDI parent untouched.
    Message.Result = 1;
    EraseBackground(reinterpret_cast<HDC>(Message.WParam));
    return false;
}

TsfFormPainter::TAnswer TsfFormPainter::WMNCPaint(TMessage& Message)
{
    if (!FHost.GetSkinnableForm()) return true;
    NCPaint(Message);
    return false;
}

TsfFormPainter::TAnswer TsfFormPainter::WMSyncPaint(TMessage& Message)
{
    // A rolled-up form repaints its frame only.
    if (!(FHost.GetSkinnableForm() && FHost.WindowStates().RollUpState() && FHost.SupportNCArea())) return true;
    // A WPARAM of 1 stands for the whole frame instead of an update region.
    SendMessageW(FHost.Form()->Handle(), WM_NCPAINT, 1, 0);
    Message.Result = 0;
    return false;
}

TsfFormPainter::TAnswer TsfFormPainter::WMPaintFrameInto(TMessage& Message)
{
    if (!FHost.GetSkinnableForm()) return true;
    PaintFrameInto(Message, PaintFrameIntoAnswer);
    return false;
}

TsfFormPainter::TAnswer TsfFormPainter::WMPaintFrameInto2(TMessage& Message)
{
    // The key in LParam must match; any other message with this number goes on to the form. The
    // same key is the answer, so the sender can tell that the request was taken.
    if (!FHost.GetSkinnableForm() || Message.LParam != PaintIntoKey) return true;
    PaintFrameInto(Message, PaintIntoKey);
    return false;
}

void TsfFormPainter::EraseBackground(HDC DC)
{
    // An MDI parent's client is covered by its MDI client, except in its snapshot.
    if (FHost.Form()->FormStyle() == fsMDIForm && !FClientInActiveDraw) return;
    if (!FHost.SupportNCArea()) {
        Paint(DC);
    } else if (FHost.SkinSupport()) {
        // The MDI picture comes first, but only with a ribbon; otherwise the choice is the
        // background picture or, when its index is -1, the frame picture's client part.
        if (FHost.UseRibbon() && FHost.SkinData()->MDIBGPictureIndex != -1) PaintBG3(DC);
        else if (FHost.SkinData()->BGPictureIndex == -1) PaintBG(DC);
        else PaintBG2(DC);
    } else {
        PaintBGDefault(DC);
    }
}

void TsfFormPainter::NCPaint(TMessage& Message)
{
    Message.Result = 0;
    if (!FHost.FrameDrawn()) return;
    // With the layered border fully shown there is nothing to draw on the window itself, and the
    // result is 1 instead of 0.
    if (FHost.SkinSupport() && FHost.LayerBorder().FullShown()) {
        Message.Result = 1;
        return;
    }
    // Inside a resize from code the platform paints before WM_SIZE lays the
    // frame out for the new size; that paint would be thrown away.
    if (FHost.SkinSupport() && FrameAwaitsLayout()) return;
    // StopPainting holds back the default frame only; a skinned frame is painted regardless of it.
    if (FHost.SkinSupport()) PaintNCSkin(nullptr, false);
    else if (!StopPainting) PaintNCDefault(nullptr, false);
}

// Compares the window's real size with the size the geometry was laid out for. With a layout of
// 400 by 300 and a window already 500 by 300 it answers true and the paint is skipped. A window
// below the minimum size, or a geometry with no width yet, answers false.
bool TsfFormPainter::FrameAwaitsLayout() const
{
    // In a live drag WM_SIZING has laid the frame out for the proposed size.
    TsfFormPainterHost& O = FHost;
    if (O.InFullDragSizeMove() || !O.SupportNCArea() || !O.SkinData() || O.Geometry().FormWidth == 0) return false;
    const TRect B = SkinFormWindowBounds(O.Form()->Handle());
    return (B.Width() != O.Geometry().FormWidth || B.Height() != O.Geometry().FormHeight) &&
           B.Width() >= FHost.GetMinWidth() && B.Height() >= FHost.GetMinHeight();
}

void TsfFormPainter::PaintFrameInto(TMessage& Message, LRESULT Answer)
{
    const HDC DC = reinterpret_cast<HDC>(Message.WParam);
    if (DC && FHost.FrameDrawn()) {
        if (FHost.SkinSupport()) PaintNCSkin(DC, true);
        else if (!StopPainting) PaintNCDefault(DC, true);
    }
    // The answer is given even if no context came or the frame is not drawn, so it confirms the
    // message and not that anything was painted.
    Message.Result = Answer;
}

// ---------------------------------------------------------------------------
// The inactive-client effect

void TsfFormPainter::ShowClientInActiveEffect()
{
    // An earlier panel is removed first, so FInActivePanel never has to hold two.
    HideClientInActiveEffect();
    FInActivePanel = new TsfClientInActivePanel(&FHost.Component());
    // While the panel is being shown, EraseBackground also paints an MDI parent's client, which it
    // otherwise skips. The flag is cleared on leaving, even by an exception, so normal erasing
    // returns to skipping it.
    FClientInActiveDraw = true;
    auto Drawn = ScopeExit([this] { FClientInActiveDraw = false; });
    FInActivePanel->ShowPanel(FHost.Form(), FHost.ClientInActiveEffectType());
}

void TsfFormPainter::HideClientInActiveEffect()
{
    if (!FInActivePanel) return;
    FInActivePanel->HidePanel();
    delete FInActivePanel;
    // Clearing the pointer makes a repeated call do nothing.
    FInActivePanel = nullptr;
}
