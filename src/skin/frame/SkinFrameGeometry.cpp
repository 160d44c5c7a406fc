/*
 * Lays out a skinned window frame for the form's current size and answers hit tests, size limits
 * and the region's shape from that layout. The caller fills the public inputs first;
 * CalcFrameRects turns them into the New points and rectangles, which CalcObjectRects, the skinned
 * hit tests and UpdateMask then read, so it has to run again after a size or skin change.
 * UpdateMask builds four index maps into the mask picture, and PointInMaskArea and MaskRegionRects
 * read those maps instead of drawn strips. CalcDefRects and CalcDefHitTest serve a default frame
 * with fixed margins that needs no skin.
 */
#include "skin/frame/SkinFrameGeometry.h"

#include "skin/model/SFSkinImage.h"
#include "skin/model/SFUtils.h"

namespace {

// The platform's point test: right and bottom edges outside.
bool PtIn(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

void Offset(TRect& R, Integer DX, Integer DY)
{
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}

// Only the low 24 bits count, so the top byte of a pixel has no say in whether it belongs to the
// shape.
bool Black(TsfColor C) { return (C & 0xFFFFFF) == 0; }

// One copy of the mask resize along one axis, as the rectangle copy does it:
// place d of D0..D1 (within the map) takes the mask's S0 + (d - D0) * SL / DL,
// when that lies within the mask's SrcLen; a copy of no length does nothing.
void MapCopy(std::vector<Integer>& Map, Integer D0, Integer D1, Integer S0, Integer S1, Integer SrcLen)
{
    const Integer DL = D1 - D0, SL = S1 - S0;
    if (DL <= 0 || SL <= 0) return;
    const Integer Z = std::min(D1, static_cast<Integer>(Map.size()));
    // The walk starts at 0 at the earliest while the source is still measured from D0, so a copy
    // beginning left of the map loses its first places instead of shifting.
    for (Integer d = std::max(D0, 0); d < Z; ++d) {
        // The product is taken in 64 bits so that it cannot overflow before the division. Ten
        // places fed from a run of 5 take offsets 0, 0, 1, 1 and so on up to 4.
        const Integer S = S0 + static_cast<Integer>(static_cast<int64_t>(d - D0) * SL / DL);
        if (S >= 0 && S < SrcLen) Map[d] = S;
    }
}

// The piece S0..S1 of the mask tiled from s up to e along the map (the edge of a strip).
void MapTiles(std::vector<Integer>& Map, Integer S0, Integer S1, Integer s, Integer e, Integer SrcLen)
{
    // Source and destination lengths are equal for every tile, so nothing is scaled; a span
    // shorter than the piece takes the piece's first T.Len entries.
    for (const TsfTileSpan& T : SkinTileSpans(s, e, S1 - S0, 0, static_cast<Integer>(Map.size())))
        MapCopy(Map, T.Pos, T.Pos + T.Len, S0, S0 + T.Len, SrcLen);
}

// 0, 1, 2 ... along a strip that copies the mask without moving along that axis.
void MapStraight(std::vector<Integer>& Map, Integer Length, Integer From, Integer SrcLen)
{
    // Places the copy does not reach keep -1, the mark for a pixel that was never written.
    Map.assign(Length, -1);
    MapCopy(Map, 0, Length, From, From + Length, SrcLen);
}

// Placement order of the caption buttons: in a right-aligned row the first one found ends up
// rightmost. The system menu is absent because the layouts place it separately.
const TStdCommand ButtonOrder[] = {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray};

} // namespace

// Running this with no skin gives the three picture pointers their bitmaps at once; HasMask and
// the picture accessors dereference them without a test.
TsfFrameGeometry::TsfFrameGeometry()
{
    SkinChanged();
}

TsfFrameGeometry::~TsfFrameGeometry() = default;

// Keeps the bare pointer and takes no ownership, so the content must outlive its use here or be
// replaced by another SetSkin call.
void TsfFrameGeometry::SetSkin(const TsfSkinContent* ASkin)
{
    FSkin = ASkin;
    SkinChanged();
}

// The strip maps hold row and column numbers of the old mask, so they are dropped together with
// it. The layout results are left alone until CalcFrameRects runs again.
void TsfFrameGeometry::SkinChanged()
{
    const TDibImage None;
    FFrame = SkinPictureToBitmap(FSkin ? FSkin->FPicture : None);
    FInActive = SkinPictureToBitmap(FSkin ? FSkin->FInActivePicture : None);
    FMask = SkinPictureToBitmap(FSkin ? FSkin->FMask : None);
    ClearMaskStrips();
}

Integer TsfFrameGeometry::PictureWidth() const { return FSkin ? FFrame->Width() : 0; }
Integer TsfFrameGeometry::PictureHeight() const { return FSkin ? FFrame->Height() : 0; }
bool TsfFrameGeometry::HasSkinFrame() const { return SupportNCArea && FSkin && !IsNullRect(FSkin->ClRect); }

bool TsfFrameGeometry::HasSkinFrameGeometry() const
{
    return FSkin && FSkin->RBPoint.X != FSkin->LTPoint.X && FSkin->RBPoint.Y != FSkin->LTPoint.Y;
}

// In NC mode an object marked for the rolled-up state never matches, whatever RollUpState says; in
// client mode its mark must equal the current state.
bool TsfFrameGeometry::IsObjectInRollUpState(bool ARollUp) const
{
    return SupportNCArea ? !ARollUp : ARollUp == RollUpState;
}

// ---------------------------------------------------------------------------
// Layout

void TsfFrameGeometry::CalcFrameRects()
{
    // Without a skin all results keep their previous values.
    if (!FSkin) return;
    const TsfSkinContent& S = *FSkin;
    const Integer W0 = PictureWidth(), H0 = PictureHeight();
    // Whatever hangs on the right or bottom edge moves by this growth: a 200 wide picture on a 300
    // wide form gives dx 100, so a top right corner at X 180 lands at 280. Both are negative when
    // the form is smaller than the picture.
    const Integer dx = FormWidth - W0, dy = FormHeight - H0;
    NewLTPoint = S.LTPoint;
    NewRTPoint = {S.RTPoint.X + dx, S.RTPoint.Y};
    NewLBPoint = {S.LBPoint.X, S.LBPoint.Y + dy};
    NewRBPoint = {S.RBPoint.X + dx, S.RBPoint.Y + dy};
    NewClRect = {S.ClRect.Left, S.ClRect.Top, S.ClRect.Right + dx, S.ClRect.Bottom + dy};
    NewCaptionRect = S.CaptionRect;
    // A null rectangle has to stay null, since CalcObjectRects tests NewCaptionRect to learn
    // whether there is a caption row.
    if (!IsNullRect(NewCaptionRect)) NewCaptionRect.Right += dx;
    NewButtonsRect = S.ButtonsRect;
    NewButtonsInLeft = S.CapButtonsInLeft;
    // A buttons area in the left half stays; one right of the middle follows the right edge.
    if (!IsNullRect(S.ButtonsRect) && S.ButtonsRect.Left > W0 / 2) Offset(NewButtonsRect, dx, 0);
    NewButtonsOffset = S.ButtonsOffset;
    NewHitTestLTPoint = S.HitTestLTPoint;
    NewHitTestRTPoint = {S.HitTestRTPoint.X + dx, S.HitTestRTPoint.Y};
    NewHitTestLBPoint = {S.HitTestLBPoint.X, S.HitTestLBPoint.Y + dy};
    NewHitTestRBPoint = {S.HitTestRBPoint.X + dx, S.HitTestRBPoint.Y + dy};
    NewMaskRectArea = {S.MaskRectArea.Left, S.MaskRectArea.Top, S.MaskRectArea.Right + dx,
                       S.MaskRectArea.Bottom + dy};
    // ConvertSkinRect reads NewRBPoint, so this call must come after the corner points are set.
    NewIconRect = ConvertSkinRect(S.IconRect);
    NewMainMenuRect = S.MainMenuRect;
    if (HasSkinFrameGeometry()) {
        NewMainMenuRect.Right = S.MainMenuRect.Right + dx;
        // A menu that starts in the bottom left corner piece follows the bottom edge; elsewhere it
        // keeps its height on the form.
        if (PtIn({0, S.LBPoint.Y, S.LBPoint.X, H0}, TPoint{S.MainMenuRect.Left, S.MainMenuRect.Top})) Offset(NewMainMenuRect, 0, dy);
    }
}

// Sorts R by the corner pieces its top left and bottom right points fall in. Inside one piece it
// moves with that piece; reaching from one piece to another it stretches along the axis between
// them. With 100 pixels of extra width, a rectangle from the top left to the top right piece grows
// by 100, and one wholly in the top right piece moves by 100. A rectangle that matches no case is
// returned as it is.
TRect TsfFrameGeometry::ConvertSkinRect(const TRect& R) const
{
    if (!FSkin) return R;
    const TsfSkinContent& S = *FSkin;
    const Integer W0 = PictureWidth(), H0 = PictureHeight();
    const TRect LT{0, 0, S.LTPoint.X, S.LTPoint.Y};
    const TRect RT{S.RTPoint.X, 0, W0, S.RTPoint.Y};
    const TRect LB{0, S.LBPoint.Y, S.LBPoint.X, H0};
    const TRect RB{S.RBPoint.X, S.RBPoint.Y, W0, H0};
    if (IsNullRect(LT) && IsNullRect(RT) && IsNullRect(LB) && IsNullRect(RB)) return R;
    const Integer ddx = NewRBPoint.X - S.RBPoint.X, ddy = NewRBPoint.Y - S.RBPoint.Y;
    const TPoint TL{R.Left, R.Top}, BR{R.Right, R.Bottom};
    // The bottom right corner is tested as a point and PtIn leaves far edges outside, so a
    // rectangle ending exactly on a piece's right or bottom edge does not lie in it.
    auto LiesIn = [&](const TRect& Piece) { return PtIn(Piece, TL) && PtIn(Piece, BR); };
    TRect Out = R;
    if (LiesIn(LT)) return Out;
    if (LiesIn(RT)) {
        Offset(Out, ddx, 0);
    } else if (LiesIn(LB)) {
        Offset(Out, 0, ddy);
    } else if (LiesIn(RB)) {
        Offset(Out, ddx, ddy);
    } else if (PtIn(LT, TL) && PtIn(RB, BR)) {
        Out.Right += ddx;
        Out.Bottom += ddy;
    } else if (PtIn(LT, TL) && PtIn(RT, BR)) {
        Out.Right += ddx;
    } else if (PtIn(LB, TL) && PtIn(RB, BR)) {
        // The bottom edge moves down as a whole and widens, while its height stays that of the
        // skin.
        Out.Right += ddx;
        Offset(Out, 0, ddy);
    } else if (PtIn(LT, TL) && PtIn(LB, BR)) {
        Out.Bottom += ddy;
    } else if (PtIn(RT, TL) && PtIn(RB, BR)) {
        Offset(Out, ddx, 0);
        Out.Bottom += ddy;
    }
    return Out;
}

// Anchors work per axis: both sides anchored stretches the rectangle, only the far side moves it,
// and the near side alone or neither leaves it. With 100 pixels of extra width, 10..50 becomes
// 10..150, 110..150 or stays 10..50.
TRect TsfFrameGeometry::CalcAreaRect(const TRect& R, bool UseAnchors, bool AnchorLeft, bool AnchorTop,
                                     bool AnchorRight, bool AnchorBottom) const
{
    if (!UseAnchors) return ConvertSkinRect(R);
    if (!FSkin) return R;
    const Integer ddx = NewRBPoint.X - FSkin->RBPoint.X, ddy = NewRBPoint.Y - FSkin->RBPoint.Y;
    TRect Out = R;
    if (AnchorBottom) {
        if (AnchorTop) Out.Bottom += ddy;
        else Offset(Out, 0, ddy);
    }
    if (AnchorRight) {
        if (AnchorLeft) Out.Right += ddx;
        else Offset(Out, ddx, 0);
    }
    return Out;
}

// The first match in list order wins, and null means there is no such visible button. StdOnly
// leaves out animations that carry the same command.
TsfFrameObjectPlace* TsfFrameGeometry::FindCaptionButton(const TsfFrameObjectList& Objects, TStdCommand C,
                                                         bool StdOnly) const
{
    for (TsfFrameObjectPlace* O : Objects) {
        const bool Button = O->Kind == TsfFrameObjectKind::StdButton ||
                            (!StdOnly && O->Kind == TsfFrameObjectKind::Animate);
        if (Button && O->Visible && O->SkinRectInAPicture && O->Command == C) return O;
    }
    return nullptr;
}

TSize TsfFrameGeometry::ButtonSize(const TsfFrameObjectPlace* B) const
{
    if (B->Kind == TsfFrameObjectKind::StdButton && B->Command == cmSysMenu && ShowIcon) return IconSize;
    return {B->SkinRect.Width(), B->SkinRect.Height()};
}

void TsfFrameGeometry::CalcObjectRects(const TsfFrameObjectList& Objects)
{
    // Object rectangles and the size grip keep their earlier values while a layered border is in
    // use.
    if (LayerBorderFull) return;
    // Every object first gets its plain converted place; the row layout below then overwrites
    // buttons and trims the caption in NC mode.
    for (TsfFrameObjectPlace* O : Objects) O->ObjectRect = ConvertSkinRect(O->SkinRect);
    SizeGripArea = FSkin && !IsNullRect(FSkin->SizeGripArea) ? ConvertSkinRect(FSkin->SizeGripArea) : TRect{};
    if (!SupportNCArea) return;
    const bool UseButtonsRect = !IsNullRect(NewButtonsRect);
    TRect Row;
    if (UseButtonsRect) Row = NewButtonsRect;
    else if (!IsNullRect(NewCaptionRect)) Row = NewCaptionRect;
    else return;
    const Integer Y = Row.Top, Gap = NewButtonsOffset;
    // The row's buttons in their order: the standard commands, then the custom ones.
    std::vector<TsfFrameObjectPlace*> InRow;
    for (TStdCommand C : ButtonOrder)
        if (TsfFrameObjectPlace* B = FindCaptionButton(Objects, C, false)) InRow.push_back(B);
    // Buttons with cmDefault have no standard place, so they follow in list order and, unlike the
    // standard ones, can be many.
    for (TsfFrameObjectPlace* O : Objects)
        if ((O->Kind == TsfFrameObjectKind::StdButton || O->Kind == TsfFrameObjectKind::Animate) && O->Visible &&
            O->SkinRectInAPicture && O->Command == cmDefault)
            InRow.push_back(O);
    TsfFrameObjectPlace* Caption = nullptr;
    for (TsfFrameObjectPlace* O : Objects)
        if (O->Kind == TsfFrameObjectKind::Caption) {
            Caption = O;
            break;
        }
    TsfFrameObjectPlace* SysMenu = FindCaptionButton(Objects, cmSysMenu, false);
    if (!NewButtonsInLeft) {
        Integer X = Row.Right;
        for (TsfFrameObjectPlace* B : InRow) {
            const TSize S = ButtonSize(B);
            // From Row.Right 300 with gap 2, two buttons 20 wide take 280..300 and 258..278.
            B->ObjectRect = {X - S.cx, Y, X, Y + S.cy};
            X -= S.cx + Gap;
        }
        // X already has one gap taken off after the last button, so adding it back ends the
        // caption at that button's left edge: 256 + 2 = 258 in a row ending at 300.
        if (!UseButtonsRect && Caption) Caption->ObjectRect.Right = X + Gap;
        X = NewCaptionRect.Left;
        if (SysMenu) {
            const TSize S = ButtonSize(SysMenu);
            // Centres the button on the caption's height: top 4, height 22 and a 16 high icon give
            // 4 + 11 - 8 = 7.
            const Integer Top = NewCaptionRect.Top + NewCaptionRect.Height() / 2 - S.cy / 2;
            SysMenu->ObjectRect = {X, Top, X + S.cx, Top + S.cy};
            X += S.cx + Gap;
            if (Caption) Caption->ObjectRect.Left = X - Gap;
        }
    } else {
        Integer X = Row.Left;
        // In a left-aligned row without its own buttons area, the system menu goes last; with such
        // an area it keeps its converted rectangle.
        if (!UseButtonsRect && SysMenu) InRow.push_back(SysMenu);
        for (TsfFrameObjectPlace* B : InRow) {
            const TSize S = ButtonSize(B);
            B->ObjectRect = {X, Y, X + S.cx, Y + S.cy};
            X += S.cx + Gap;
        }
        if (!UseButtonsRect && Caption) Caption->ObjectRect.Left = X + Gap;
    }
}

void TsfFrameGeometry::CalcDefRects(const TsfFrameObjectList& Objects)
{
    // The caption bar ends where the client area starts (3 + caption height),
    // so all of it drags the window.
    Integer X = FormWidth - 3;
    // Buttons stand side by side without a gap. On a 200 wide form with 17 pixel buttons, X starts
    // at 197, so close takes 180..197 and maximize 163..180.
    const Integer Y = 4, S = DefButtonSize();
    NewDefCaptionRect = {3, 3, X, 3 + DefCaptionHeight()};
    if (Objects.empty()) return;
    for (TStdCommand C : ButtonOrder)
        if (TsfFrameObjectPlace* B = FindCaptionButton(Objects, C, true)) {
            B->ObjectRect = {X - S, Y, X, Y + S};
            X -= S;
        }
    // Cutting the caption at both ends keeps the buttons out of the rectangle that CalcDefHitTest
    // reports as caption.
    NewDefCaptionRect.Right = X;
    X = NewDefCaptionRect.Left;
    if (TsfFrameObjectPlace* B = FindCaptionButton(Objects, cmSysMenu, true)) {
        const TSize Size = ShowIcon ? IconSize : TSize{S, S};
        B->ObjectRect = {X, Y, X + Size.cx, Y + Size.cy};
        X += Size.cx;
        NewDefCaptionRect.Left = X;
    }
}

// The skin's margins keep their size whatever the window's: a 200 wide picture with its client at
// 10..190 takes 10 pixels off each side of R.
TRect TsfFrameGeometry::CalcNCClientRect(const TRect& R) const
{
    TRect Out = R;
    if (HasSkinFrame()) {
        const TRect& CL = FSkin->ClRect;
        Out.Left += CL.Left;
        Out.Top += CL.Top;
        Out.Right -= PictureWidth() - CL.Right;
        Out.Bottom -= PictureHeight() - CL.Bottom;
    } else {
        Out.Left += 3;
        Out.Top += DefCaptionHeight() + 3;
        Out.Right -= 3;
        Out.Bottom -= 3;
    }
    // A window smaller than its margins gets an empty client area rather than an inverted one.
    if (Out.Right < Out.Left) Out.Right = Out.Left;
    if (Out.Bottom < Out.Top) Out.Bottom = Out.Top;
    return Out;
}

// Centres the text together with 5 extra pixels: 0..100 with a text 45 wide starts at 50 - 25 =
// 25. Text wider than the room gives a start left of L.
Integer TsfFrameGeometry::DefCaptionTextX(Integer L, Integer R, Integer TextWidth)
{
    return L + (R - L) / 2 - (TextWidth + 5) / 2;
}

// ---------------------------------------------------------------------------
// Size limits

Integer TsfFrameGeometry::GetMinWidth() const
{
    const bool Minimized = WindowState == sfwsMinimized;
    const Integer W0 = PictureWidth();
    if (!SupportNCArea) {
        if (!FSkin) return 0;
        // In client mode MinWidth can only lower the limit below the picture's width, while in NC
        // mode it can raise it.
        return MinWidth == 0 ? W0 : IntMin(W0, MinWidth);
    }
    if (!FSkin) return MinWidth > 0 ? MinWidth : 130;
    // A minimized form ignores MinWidth here and below, so it can shrink to the skin's own minimum
    // or the picture's width.
    if (W0 < MinWidth && !Minimized) return MinWidth;
    if (FSkin->FormMinWidth > 0)
        return FSkin->FormMinWidth >= MinWidth || Minimized ? FSkin->FormMinWidth : MinWidth;
    return W0;
}

Integer TsfFrameGeometry::GetMinHeight() const
{
    // Rolled up or minimized forms ignore MinHeight in NC mode, otherwise they could not shrink to
    // the bare frame.
    const bool Small = RollUpState || WindowState == sfwsMinimized;
    const Integer H0 = PictureHeight();
    if (!SupportNCArea) {
        if (!FSkin) return 0;
        return MinHeight == 0 ? H0 : IntMin(H0, MinHeight);
    }
    if (!FSkin) {
        // The default caption plus 3 pixels above and below: 25, or 21 for a tool window.
        const Integer H = DefCaptionHeight() + 6;
        return H >= MinHeight || Small ? H : MinHeight;
    }
    // The height left when the client area is taken out of the picture, which is the least that
    // still shows the whole frame.
    const Integer Frame = H0 - FSkin->ClRect.Height();
    if (LayerBorderFull) return Frame >= MinHeight || Small ? 10 : MinHeight;
    if (FSkin->FormMinHeight != 0) return FSkin->FormMinHeight < MinHeight && !Small ? MinHeight : FSkin->FormMinHeight;
    return Frame >= MinHeight || Small ? Frame : MinHeight;
}

Integer TsfFrameGeometry::GetMaxWidth() const { return MaxWidth != 0 ? MaxWidth : MonitorSize.cx; }
Integer TsfFrameGeometry::GetMaxHeight() const { return MaxHeight != 0 ? MaxHeight : MonitorSize.cy; }

// ---------------------------------------------------------------------------
// Hit tests

bool TsfFrameGeometry::PointInCaption(const TPoint& P, const TsfFrameObjectList& Objects) const
{
    if (!NCDraggAble) return false;
    // The first caption that contains P decides, even if its quick buttons claim the point: two
    // buttons with 16 pixel images take 2 * (16 + 8) = 48 pixels.
    for (const TsfFrameObjectPlace* O : Objects) {
        if (O->Kind != TsfFrameObjectKind::Caption || !IsObjectInRollUpState(O->RollUp)) continue;
        if (!PtIn(O->ObjectRect, P)) continue;
        // The quick buttons take a strip at the caption's left.
        if (QuickButtonCount > 0) return P.X > O->ObjectRect.Left + QuickButtonCount * (QuickImageWidth + 8);
        return true;
    }
    return false;
}

// Picks the strip by where P lies around the inner rectangle and turns P into that strip's own
// coordinates. It relies on UpdateMask having made the maps for the current size; a strip without
// a map counts as outside.
bool TsfFrameGeometry::PointInMaskArea(const TPoint& P) const
{
    const TRect& M = NewMaskRectArea;
    if (PtIn(M, P)) return true;
    if (P.Y <= M.Top) return InsideStrip(FMapTop, P.X, P.Y);
    if (P.Y < M.Bottom) {
        // Points in the inner rectangle have already returned, so at this height an X beyond
        // M.Left means right of the rectangle.
        if (P.X > M.Left) return InsideStrip(FMapRight, P.X - M.Right, P.Y - M.Top);
        return InsideStrip(FMapLeft, P.X, P.Y - M.Top);
    }
    return InsideStrip(FMapBottom, P.X, P.Y - M.Bottom);
}

// Looks BorderW pixels left, up, right and down of P and calls it near the edge when a probe
// leaves the shape. With BorderW 4, a point at X 3 probes X -1 and is near. Without a skin the
// distance is 0, so only points outside the form qualify.
bool TsfFrameGeometry::PointNearFrameEdge(const TPoint& P) const
{
    const Integer B = FSkin ? FSkin->BorderW : 0;
    const TPoint Probes[] = {{P.X - B, P.Y}, {P.X, P.Y - B}, {P.X + B, P.Y}, {P.X, P.Y + B}};
    if (!HasMask()) {
        const TRect Form{0, 0, FormWidth, FormHeight};
        for (const TPoint& Q : Probes)
            if (!PtIn(Form, Q)) return true;
        return false;
    }
    // The inner rectangle counts as interior however close to the border P is, which also spares
    // the strip lookups.
    if (PtIn(NewMaskRectArea, P)) return false;
    for (const TPoint& Q : Probes)
        if (!PointInMaskArea(Q)) return true;
    return false;
}

// Corners are tested before edges, so they win where zones overlap. The result 0 means no sizing
// zone, and callers then fall back to another code.
Integer TsfFrameGeometry::SizingCode(const TPoint& P) const
{
    const Integer W = FormWidth, H = FormHeight;
    if (P.X <= NewHitTestLTPoint.X && P.Y <= NewHitTestLTPoint.Y) return sfhtTopLeft;
    if (P.X >= NewHitTestRTPoint.X && P.Y <= NewHitTestRTPoint.Y) return sfhtTopRight;
    if (P.X <= NewHitTestLBPoint.X && P.Y >= NewHitTestLBPoint.Y) return sfhtBottomLeft;
    if (P.X >= NewHitTestRBPoint.X && P.Y >= NewHitTestRBPoint.Y) return sfhtBottomRight;
    if (PtIn({NewHitTestLTPoint.X, 0, NewHitTestRTPoint.X, NewClRect.Top}, P)) return sfhtTop;
    if (PtIn({NewHitTestLBPoint.X, NewClRect.Bottom, NewHitTestRBPoint.X, H}, P)) return sfhtBottom;
    if (PtIn({0, NewHitTestLTPoint.Y, NewClRect.Left, NewHitTestLBPoint.Y}, P)) return sfhtLeft;
    if (PtIn({NewClRect.Right, NewHitTestRTPoint.Y, W, NewHitTestRBPoint.Y}, P)) return sfhtRight;
    return 0;
}

Integer TsfFrameGeometry::CalcNCHitTest(const TPoint& P, const TsfFrameObjectList& Objects) const
{
    const bool Small = RollUpState || WindowStateInit == sfwsMinimized;
    if (!Small) {
        // An object under the mouse claims the point only outside caption and client, and not
        // during a move or size loop.
        if (ObjectHot && !PointInCaption(P, Objects) && !PtIn(NewClRect, P) && !SizeMove) return sfhtObject;
        if (WindowStateInit != sfwsMaximized && Sizeable) {
            if (!PointNearFrameEdge(P)) {
                if (PtIn(NewClRect, P)) return sfhtClient;
                return PointInCaption(P, Objects) ? sfhtCaption : sfhtObject;
            }
            // A point near the edge but in no sizing zone goes on to the client and caption tests
            // below.
            if (const Integer Code = SizingCode(P)) return Code;
        }
        if (PtIn(NewClRect, P)) return sfhtClient;
    }
    return PointInCaption(P, Objects) ? sfhtCaption : sfhtObject;
}

Integer TsfFrameGeometry::CalcDefHitTest(const TPoint& P) const
{
    const Integer W = FormWidth, H = FormHeight;
    if (WindowStateInit != sfwsMaximized && WindowStateInit != sfwsMinimized && !RollUpState && Sizeable) {
        if (ObjectHot) return sfhtObject;
        // On a form 100 wide the left zone is X up to 2 and the right zone starts at 98. Corners
        // are asked first because a corner point also satisfies both of its sides.
        const bool L = P.X <= 2, T = P.Y <= 2, R = P.X >= W - 2, B = P.Y >= H - 2;
        if (L && T) return sfhtTopLeft;
        if (R && T) return sfhtTopRight;
        if (L && B) return sfhtBottomLeft;
        if (R && B) return sfhtBottomRight;
        if (L) return sfhtLeft;
        if (T) return sfhtTop;
        if (R) return sfhtRight;
        if (B) return sfhtBottom;
    }
    if (PtIn(NewDefCaptionRect, P)) return sfhtCaption;
    if (PtIn({3, DefCaptionHeight() + 3, W - 3, H - 3}, P)) return sfhtClient;
    return sfhtObject;
}

Integer TsfFrameGeometry::CalcClientHitTest(const TPoint& P) const
{
    if (!Sizeable || WindowStateInit == sfwsMaximized || RollUpState || ObjectHot || !FSkin) return sfhtClient;
    // The grip acts as the bottom right corner wherever the skin puts it, so it is tested before
    // the distance to the edge.
    if (!IsNullRect(SizeGripArea) && PtIn(SizeGripArea, P)) return sfhtBottomRight;
    if (!PointNearFrameEdge(P)) return sfhtClient;
    const Integer Code = SizingCode(P);
    return Code ? Code : sfhtClient;
}

// ---------------------------------------------------------------------------
// Window region

void TsfFrameGeometry::ClearMaskStrips()
{
    for (TMaskStripMap* M : {&FMapTop, &FMapBottom, &FMapLeft, &FMapRight}) *M = {};
    // An empty key equals no key UpdateMask builds, so the next call is sure to make the maps
    // again.
    FMaskKey.clear();
    FStripPicturesMade = false;
}

// The maps follow the mask resize (CreateSkinMask) copy by copy: each of its
// copies into a strip spans the strip's whole height (top, bottom) or width
// (sides) with the same rows or columns, so a strip pixel is the mask pixel at
// its column's and its row's place, the last copy along each axis winning.
void TsfFrameGeometry::UpdateMask()
{
    if (!FSkin || !HasMask()) {
        ClearMaskStrips();
        return;
    }
    const TsfSkinContent& S = *FSkin;
    const TPoint NLT = NewLTPoint, NRT = NewRTPoint, NLB = NewLBPoint, NRB = NewRBPoint;
    const TRect& NCL = NewMaskRectArea;
    // FormHeight is not listed because the bottom of the inner rectangle moves with it.
    // StripPictures reads these entries by index, so their order must stay the same in both
    // places.
    std::vector<Integer> Key{FormWidth, NLT.X, NRT.X, NLB.X, NRB.X, NCL.Left, NCL.Top, NCL.Right, NCL.Bottom};
    if (Key == FMaskKey) return;
    ClearMaskStrips();
    // Stored after ClearMaskStrips, which empties the key.
    FMaskKey = std::move(Key);
    const TRect& CL = S.MaskRectArea;
    const Integer W = FormWidth, MW = FMask->Width(), MH = FMask->Height(), NH = NCL.Height();
    // Fills one side strip: columns copy straight, rows get the tiled middle first and then the
    // pieces above and below it, which overwrite the tiles.
    auto Side = [&](TMaskStripMap& M, Integer X, Integer X0, Integer X1, Integer Y0, Integer Y1) {
        M.X = X;
        M.Y = NCL.Top;
        MapStraight(M.Cols, X1 - X0, X0, MW);
        M.Rows.assign(NH, -1);
        if (Y1 != Y0) MapTiles(M.Rows, Y0, Y1, 0, NH, MH);
        if (Y0 > CL.Top) MapCopy(M.Rows, 0, Y0 - CL.Top, CL.Top, Y0, MH);
        // The lower piece is aligned to the strip's end: with Y1 150, CL.Bottom 180 and NH 260,
        // mask rows 150..180 go to strip rows 230..260.
        if (CL.Bottom > Y1) MapCopy(M.Rows, NH - (CL.Bottom - Y1), NH, Y1, CL.Bottom, MH);
    };
    if (CL.Left > 0 && NH > 0) Side(FMapLeft, 0, 0, CL.Left, S.LTPoint.Y, S.LBPoint.Y);
    if (MW - CL.Right > 0 && NH > 0) Side(FMapRight, NCL.Right, CL.Right, MW, S.RTPoint.Y, S.RBPoint.Y);
    // The top and bottom strips: the edge tiled between the new corners, the
    // corner pieces copied over its ends.
    auto Edge = [&](TMaskStripMap& M, Integer Y, Integer Height, Integer Y0, TPoint L, TPoint R, TPoint NL, TPoint NR) {
        M.X = 0;
        M.Y = Y;
        MapStraight(M.Rows, Height, Y0, MH);
        M.Cols.assign(W, -1);
        if (R.X != L.X) MapTiles(M.Cols, L.X, R.X, NL.X, NR.X, MW);
        // The corner pieces come after the tiles because the last write to a column wins; on a
        // very narrow form the right corner also overwrites the left.
        MapCopy(M.Cols, 0, L.X, 0, L.X, MW);
        MapCopy(M.Cols, NR.X, W, R.X, MW, MW);
    };
    if (W > 0 && CL.Top > 0) Edge(FMapTop, 0, CL.Top, 0, S.LTPoint, S.RTPoint, NLT, NRT);
    if (W >= 1 && MH - CL.Bottom >= 1)
        Edge(FMapBottom, NCL.Bottom, MH - CL.Bottom, CL.Bottom, S.LBPoint, S.RBPoint, NLB, NRB);
}

const TsfFrameGeometry::TStripPictures& TsfFrameGeometry::StripPictures() const
{
    if (FStripPicturesMade) return FStripPictures;
    TStripPictures& P = FStripPictures;
    // Fresh bitmaps replace the old ones here, so a strip reference or pointer handed out earlier
    // ends with the first request after the maps change. Without a key the four stay empty.
    for (auto* B : {&P.Top, &P.Bottom, &P.Left, &P.Right}) *B = std::make_unique<TsfBitmap>();
    FStripPicturesMade = true;
    if (FMaskKey.empty()) return P;
    // For the size the maps were made for (the resize reads only the new
    // corners' X and the inner rectangle).
    const TsfSkinContent& S = *FSkin;
    const std::vector<Integer>& K = FMaskKey;
    CreateSkinMask(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.MaskRectArea, {K[1], 0}, {K[2], 0}, {K[3], 0},
                   {K[4], 0}, {K[5], K[6], K[7], K[8]}, FMask.get(), P.Top.get(), P.Left.get(), P.Right.get(),
                   P.Bottom.get(), K[0], 0);
    return P;
}

bool TsfFrameGeometry::InsideStrip(const TMaskStripMap& M, Integer X, Integer Y) const
{
    if (M.Empty() || X < 0 || Y < 0 || X >= M.Width() || Y >= M.Height()) return false;
    const Integer SX = M.Cols[X], SY = M.Rows[Y];
    // The tests for -1 come first, so an unwritten place never indexes the mask.
    return SX < 0 || SY < 0 || Black(FMask->ScanLineAddress(SY)[SX]);
}

// Scans the strip row by row into runs of inside pixels and stretches the open band's rectangles
// downwards while the runs stay the same. Five equal rows with one run at 3..10 give a single
// rectangle 5 high.
void TsfFrameGeometry::AppendStripBands(const TMaskStripMap& M, std::vector<TRect>& Out) const
{
    if (M.Empty()) return;
    const Integer W = M.Width();
    // The rectangles of the band now open start at Band in Out.
    size_t Band = Out.size();
    std::vector<std::pair<Integer, Integer>> Runs, Prev;
    for (Integer y = 0; y < M.Height(); ++y) {
        const Integer SY = M.Rows[y];
        // A row that copies the same mask row as the one above it is the same row.
        if (y > 0 && SY >= 0 && SY == M.Rows[y - 1]) {
            // The same mask row gives the same runs, so the pixel scan is skipped; Prev still
            // holds the runs of this band.
            for (size_t i = Band; i < Out.size(); ++i) ++Out[i].Bottom;
            continue;
        }
        Runs.clear();
        const TsfColor* Row = SY >= 0 ? FMask->ScanLineAddress(SY) : nullptr;
        Integer x = 0;
        while (x < W) {
            auto Inside = [&](Integer X) { return !Row || M.Cols[X] < 0 || Black(Row[M.Cols[X]]); };
            if (!Inside(x)) {
                ++x;
                continue;
            }
            const Integer x0 = x;
            while (x < W && Inside(x)) ++x;
            Runs.emplace_back(x0, x);
        }
        // Catches rows that differ in the mask but have the same outline, and repeated unwritten
        // rows, which the shortcut above does not take.
        if (y > 0 && Runs == Prev) {
            for (size_t i = Band; i < Out.size(); ++i) ++Out[i].Bottom;
            continue;
        }
        // A row without runs also opens a band, an empty one, so rectangles above a hole are not
        // stretched across it.
        Band = Out.size();
        for (const auto& R : Runs) Out.push_back({M.X + R.first, M.Y + y, M.X + R.second, M.Y + y + 1});
        std::swap(Runs, Prev);
    }
}

// The order of tests matters: the layered border is handled before the plain rectangle and mask
// cases, and a borderless form loses its region only in NC mode, while in client mode it can still
// take the mask's shape.
TsfFormRegionKind TsfFrameGeometry::FormRegionKind(bool Skinnable, bool BorderNone, bool PlainRect,
                                                   bool AUpdateMask) const
{
    if (!Skinnable) return TsfFormRegionKind::Remove;
    if (FSkin && !BorderNone && SupportNCArea && LayerBorderFull) return TsfFormRegionKind::Rectangle;
    if (BorderNone && SupportNCArea) return TsfFormRegionKind::Remove;
    if (!FSkin || !HasMask() || PlainRect) return TsfFormRegionKind::Rectangle;
    return AUpdateMask ? TsfFormRegionKind::Strips : TsfFormRegionKind::WholeMask;
}

// The pointers refer to bitmaps this object owns, and the places come from the maps, so UpdateMask
// has to run first.
std::vector<TsfFrameGeometry::TStripPlace> TsfFrameGeometry::MaskStripPlaces() const
{
    const TStripPictures& P = StripPictures();
    const TStripPlace All[] = {{P.Top.get(), FMapTop.X, FMapTop.Y},
                               {P.Bottom.get(), FMapBottom.X, FMapBottom.Y},
                               {P.Left.get(), FMapLeft.X, FMapLeft.Y},
                               {P.Right.get(), FMapRight.X, FMapRight.Y}};
    std::vector<TStripPlace> Out;
    for (const TStripPlace& S : All)
        if (!S.Strip->Empty() && S.Strip->Width() > 0 && S.Strip->Height() > 0) Out.push_back(S);
    return Out;
}

std::vector<TRect> TsfFrameGeometry::MaskRegionRects() const
{
    // The inner rectangle is the first entry; the strip rectangles after it are already in window
    // coordinates, since AppendStripBands adds each strip's place.
    std::vector<TRect> Out{NewMaskRectArea};
    for (const TMaskStripMap* M : {&FMapTop, &FMapBottom, &FMapLeft, &FMapRight}) AppendStripBands(*M, Out);
    return Out;
}
