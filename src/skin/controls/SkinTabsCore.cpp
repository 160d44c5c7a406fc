/*
 * Works out the geometry of skinned tabs and their hover state from plain rectangles and flags,
 * with no window calls. A description is first copied with its fallbacks; its borders then shift
 * the display rectangle, from which the frame and the tab strip follow. Close-button flags live in
 * TsfTabCloseStates, while the tracker reaches a tab's flags only through its State hook. Test
 * finds the hovered position that Press and Release work on, so it has to run before them;
 * DropPressed then settles a press that ended somewhere else.
 */
#include "skin/controls/SkinTabsCore.h"

#include <algorithm>

TRect TsfTabSkin::ClientTile() const
{
    // ClRect is relative to SkinRect's corner, so the two are added: SkinRect starting at (10, 20)
    // with ClRect {4, 5, 96, 55} gives {14, 25, 106, 75}.
    return {SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
            SkinRect.Top + ClRect.Bottom};
}

void CopyTabDescription(const TsfDataSkinTabControl& D, TsfTabSkin& S)
{
    S.PictureIndex = D.PictureIndex;
    S.SkinRect = D.SkinRect;
    S.ClRect = D.ClRect;
    S.TabRect = D.TabRect;
    S.MouseInTabRect = D.MouseInTabRect;
    S.TabsBGRect = D.TabsBGRect;
    S.LTPoint = D.LTPoint;
    S.RTPoint = D.RTPoint;
    S.LBPoint = D.LBPoint;
    S.RBPoint = D.RBPoint;
    S.TabLeftOffset = D.TabLeftOffset;
    S.TabRightOffset = D.TabRightOffset;
    S.FontName = D.FontName;
    S.FontStyle = D.FontStyle;
    S.FontHeight = D.FontHeight;
    S.FontColor = D.FontColor;
    S.ActiveFontColor = D.ActiveFontColor;
    S.FocusFontColor = D.FocusFontColor;
    S.MouseInFontColor = D.MouseInFontColor;
    S.UpDown = D.UpDown;
    S.BGPictureIndex = D.BGPictureIndex;
    S.TabStretchEffect = D.TabStretchEffect;
    S.ShowFocus = D.ShowFocus;
    S.FocusOffsetX = D.FocusOffsetX;
    S.FocusOffsetY = D.FocusOffsetY;
    S.LeftStretch = D.LeftStretch;
    S.TopStretch = D.TopStretch;
    S.RightStretch = D.RightStretch;
    S.BottomStretch = D.BottomStretch;
    S.StretchEffect = D.StretchEffect;
    S.StretchType = D.StretchType;
    S.CloseButtonRect = D.CloseButtonRect;
    S.ButtonTransparent = D.ButtonTransparent;
    S.ButtonTransparentColor = D.ButtonTransparentColor;
    S.TabLeftBottomActiveRect = D.TabLeftBottomActiveRect;
    // With no selected picture the ordinary tab stands in, which also makes ActiveRise 0.
    S.ActiveTabRect = IsEmptyRect(D.ActiveTabRect) ? D.TabRect : D.ActiveTabRect;
    S.FocusTabRect = IsEmptyRect(D.FocusTabRect) ? D.ActiveTabRect : D.FocusTabRect;
    S.ClosebuttonActiveRect = IsEmptyRect(D.CloseButtonActiveRect) ? D.CloseButtonRect : D.CloseButtonActiveRect;
    // Reads the copy made just above, not the description, so an empty pressed picture ends at the
    // hover one or, when that is empty too, at the normal one. The two lines must keep this order.
    S.CloseButtonDownRect = IsEmptyRect(D.CloseButtonDownRect) ? S.ClosebuttonActiveRect : D.CloseButtonDownRect;
    S.TabLeftBottomFocusRect =
        IsEmptyRect(D.TabLeftBottomFocusRect) ? D.TabLeftBottomActiveRect : D.TabLeftBottomFocusRect;
}

TRect CorrectTabDisplayRect(TsfTabSide Side, bool Described, const TsfTabBorders& B, Integer CW, Integer CH, TRect R)
{
    // TabFrameRect later adds the borders back, so the frame's outer edge depends on R alone. With
    // tabs on top, R.Top 30 and a top border of 4, the display starts at 28 and the frame at 24;
    // its other three edges fall on the client area's own edges.
    if (Described) {
        switch (Side) {
        case tsdTop: return {B.L, R.Top - 6 + B.T, CW - B.R, CH - B.B};
        case tsdBottom: return {B.L, R.Top - 4 + B.T, CW - B.R, R.Bottom + 4 - B.B};
        case tsdLeft: return {R.Left + B.L - 4, R.Top - 4 + B.T, CW - B.R, CH - B.B};
        case tsdRight: return {B.L, R.Top - 4 + B.T, R.Right - B.R + 4, CH - B.B};
        }
    }
    switch (Side) {
    case tsdTop: return {1, R.Top - 5, CW - 1, CH - 1};
    case tsdBottom: return {1, 1, CW - 1, R.Bottom + 3};
    case tsdLeft: return {R.Left - 3, R.Top - 5, CW - 1, CH - 1};
    case tsdRight: return {R.Left - 3, R.Top - 5, R.Right + 3, CH - 1};
    }
    return R;
}

TRect HiddenTabsDisplayRect(TsfTabSide Side, bool Described, TRect R)
{
    switch (Side) {
    case tsdTop: --R.Top; break;
    case tsdBottom:
        // The bottom side moves only with a skin description; the other sides move in both looks.
        if (Described) ++R.Bottom;
        break;
    case tsdLeft: --R.Left; break;
    case tsdRight: ++R.Right; break;
    }
    return R;
}

TRect CorrectTabItemRect(TsfTabSide Side, bool SingleRow, TRect R)
{
    switch (Side) {
    case tsdTop:
        // The comma puts both edges under the condition. Moving them together keeps the tab's
        // width, and with several rows only the vertical shift is left.
        if (SingleRow) R.Left -= 2, R.Right -= 2;
        R.Top -= 2, R.Bottom -= 2;
        break;
    case tsdBottom:
        if (SingleRow) R.Left -= 2, R.Right -= 2;
        R.Top += 2, R.Bottom += 2;
        break;
    case tsdLeft: R.Left -= 2, R.Right -= 2; break;
    case tsdRight: R.Left += 2, R.Right += 2; break;
    }
    return R;
}

TRect TabStripRect(TsfTabSide Side, const TRect& F, Integer W, Integer H)
{
    // The strip reaches from the control's edge to the frame over the whole side: W 300 and F.Top
    // 24 with tabs on top give {0, 0, 300, 24}.
    switch (Side) {
    case tsdTop: return {0, 0, W, F.Top};
    case tsdBottom: return {0, F.Bottom, W, H};
    case tsdLeft: return {0, 0, F.Left, H};
    case tsdRight: return {F.Right, 0, W, H};
    }
    return {};
}

TRect GrowActiveTabRect(TsfTabSide Side, TRect R, Integer D)
{
    // Only the edge that meets the page moves; the outer edge and the two ends stay.
    switch (Side) {
    case tsdTop: R.Bottom += D; break;
    case tsdBottom: R.Top -= D; break;
    case tsdLeft: R.Right += D; break;
    case tsdRight: R.Left -= D; break;
    }
    return R;
}

Integer CalcTabsStart(Integer TabsOffset, Integer TabWidth, Integer Width, Integer Count)
{
    if (TabsOffset > 0) return TabsOffset;
    if (TabWidth == 0) return 0;
    // Three tabs of 100 on a width of 400 start at 200 - 150 = 50. Five would start at -50, so the
    // row is held at 0 and its first tab stays visible.
    return std::max<Integer>(0, Width / 2 - (TabWidth * Count) / 2);
}

Integer TabCaptionMargin(bool Described, const TsfTabSkin& Skin)
{
    constexpr Integer Plain = 6;
    if (!Described) return Plain;
    // One margin serves both sides, so the wider end decides: offsets 10 and 4 give 10, offsets 3
    // and 4 give 6.
    return std::max({Plain, Skin.TabLeftOffset, Skin.TabRightOffset});
}

void TsfTabCloseStates::Reset(Integer Count)
{
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    FStates.assign(static_cast<size_t>(std::max<Integer>(Count, 0)), TsfCBButtonX{});
}

TsfCBButtonX* TsfTabCloseStates::At(Integer Index)
{
    if (Index < 0) return nullptr;
    // Growing may move the vector's storage, so a pointer from an earlier call must not be kept
    // across this one.
    if (static_cast<size_t>(Index) >= FStates.size()) FStates.resize(static_cast<size_t>(Index) + 1);
    return &FStates[static_cast<size_t>(Index)];
}

void TsfTabCloseStates::ClearFlags(Integer Index)
{
    // Does not grow the list as At does: a tab without an entry has no flags to clear.
    if (Index < 0 || Index >= Count()) return;
    FStates[static_cast<size_t>(Index)].MouseIn = false;
    FStates[static_cast<size_t>(Index)].Down = false;
}

namespace {

bool ValidPos(const std::vector<TRect>& Items, Integer Pos)
{
    return Pos >= 0 && Pos < static_cast<Integer>(Items.size());
}

void ClearState(TsfCBButtonX* S)
{
    if (S) S->MouseIn = S->Down = false;
}

}  // namespace

bool TsfTabTracker::Test(const std::vector<TRect>& Items, Integer X, Integer Y, Integer Selected)
{
    OldActive = Active;
    Active = -1;
    for (Integer i = 0; i < static_cast<Integer>(Items.size()); ++i)
        if (PtInRectX(Items[static_cast<size_t>(i)], X, Y)) {
            // The first match wins should item rectangles overlap.
            Active = i;
            break;
        }
    bool Repaint = false;
    if (Active != OldActive) {
        // The old position is checked again because Items may have become shorter since the last
        // call. Entering or leaving the selected tab does not by itself ask for a repaint.
        if (ValidPos(Items, OldActive) && OldActive != Selected) {
            if (ClearOldFlags && State) ClearState(State(OldActive));
            Repaint = true;
        }
        if (ValidPos(Items, Active) && Active != Selected) Repaint = true;
    }
    if (ShowCloseButtons && ValidPos(Items, Active) && State) {
        TsfCBButtonX* S = State(Active);
        const TRect B = HoveredButton(Items);
        if (S && PtInRectX(B, X, Y)) {
            // Repaint is set only when the flag changes, so moving about inside the button causes
            // no further painting.
            if (!S->MouseIn) S->MouseIn = Repaint = true;
        } else if (S && S->MouseIn) {
            ClearState(S);
            Repaint = true;
        }
    }
    return Repaint;
}

TRect TsfTabTracker::HoveredButton(const std::vector<TRect>& Items, Integer Shift)
{
    if (!ValidPos(Items, Active) || !State) return {};
    TsfCBButtonX* S = State(Active);
    if (!S || IsEmptyRect(S->R)) return {};
    const TRect& I = Items[static_cast<size_t>(Active)];
    // The stored rectangle is relative to the tab: a button at 80 in a tab starting at 100 lies at
    // 180, or at 176 with a Shift of 4.
    return {S->R.Left + I.Left - Shift, S->R.Top + I.Top, S->R.Right + I.Left - Shift, S->R.Bottom + I.Top};
}

bool TsfTabTracker::Press(const std::vector<TRect>& Items, Integer X, Integer Y, Integer Shift)
{
    if (!ShowCloseButtons || !ValidPos(Items, Active) || !State) return false;
    TsfCBButtonX* S = State(Active);
    if (!S) return false;
    if (PtInRectX(HoveredButton(Items, Shift), X, Y)) {
        S->MouseIn = S->Down = true;
        // Kept apart from Active, which the next Test may change while the button is still held.
        FPressed = Active;
        return true;
    }
    ClearState(S);
    return false;
}

bool TsfTabTracker::Release(const std::vector<TRect>& Items, Integer X, Integer Y, Integer Shift)
{
    if (!ShowCloseButtons || !ValidPos(Items, Active) || !State) return false;
    TsfCBButtonX* S = State(Active);
    if (!S) return false;
    if (PtInRectX(HoveredButton(Items, Shift), X, Y)) {
        S->MouseIn = true;
        // FPressed stays set here; a following DropPressed resets it, finds Down already off and
        // asks for no second repaint.
        S->Down = false;
        return true;
    }
    ClearState(S);
    return false;
}

bool TsfTabTracker::DropPressed(const std::vector<TRect>& Items)
{
    const Integer P = FPressed;
    // Forgotten before the checks, so an early return leaves no old press behind.
    FPressed = -1;
    if (!ValidPos(Items, P) || !State) return false;
    TsfCBButtonX* S = State(P);
    if (!S || !S->Down) return false;
    ClearState(S);
    return true;
}

bool TsfTabTracker::Leave(const std::vector<TRect>& Items)
{
    // The held tab goes first, as it may by now be neither Active nor OldActive.
    bool Repaint = DropPressed(Items);
    for (const Integer P : {OldActive, Active}) {
        if (!ValidPos(Items, P)) continue;
        if (P == Active) Repaint = true;  // its hover look goes
        TsfCBButtonX* S = State ? State(P) : nullptr;
        if (S && (S->MouseIn || S->Down)) {
            ClearState(S);
            Repaint = true;
        }
    }
    OldActive = Active = -1;
    return Repaint;
}

Integer TabsScrollPosition(const std::vector<TRect>& Items)
{
    return static_cast<Integer>(std::count_if(Items.begin(), Items.end(), [](const TRect& R) { return R.Right <= 0; }));
}

Integer TabsScrollMax(const std::vector<TRect>& Items, Integer Limit)
{
    // For right edges -10, 60, 130 and 200 with Limit 150 this gives 2, the first and the last
    // tab, while TabsScrollPosition gives 1.
    return static_cast<Integer>(
        std::count_if(Items.begin(), Items.end(), [Limit](const TRect& R) { return R.Right <= 0 || R.Right > Limit; }));
}

Integer TabScrollerTop(TsfTabSide Side, const TsfTabSkin* Skin, const TRect& Display, Integer H, Integer ControlHeight)
{
    if (Side == tsdTop) {
        if (!Skin) return 0;
        // Sits the scroller on the frame's upper edge: Display.Top 30, H 20 and a top border of 4
        // give 6. It never goes above the control.
        return std::max<Integer>(0, Display.Top - H - Skin->ClRect.Top);
    }
    if (!Skin) return ControlHeight - H;
    // Display.Bottom plus the bottom border is the frame's lower edge; the minimum keeps the
    // scroller inside the control.
    return std::min<Integer>(ControlHeight - H, Skin->SkinRect.Height() + Display.Bottom - Skin->ClRect.Bottom);
}

TRect PlaceCloseButton(const TRect& A, Integer BW, Integer BH)
{
    // Halves are cut separately: a height of 21 and a button of 10 give 10 - 5 = 5 below A.Top.
    const Integer Top = A.Top + A.Height() / 2 - BH / 2;
    return {A.Left, Top, A.Left + BW, Top + BH};
}

TRect TurnCloseButtonRect(TsfTabSide Side, const TRect& R, Integer W, Integer H)
{
    // The same turns as the bitmap rotations, but for edges, so there is no - 1. With W 100 and H
    // 20, {80, 4, 92, 16} becomes {4, 8, 16, 20} on the left and {4, 80, 16, 92} on the right.
    if (Side == tsdLeft) return {R.Top, W - R.Right, R.Bottom, W - R.Left};
    if (Side == tsdRight) return {H - R.Bottom, R.Left, H - R.Top, R.Right};
    return R;
}

TsfTabContentPlace PlaceTabImageAndText(Integer W, Integer H, Integer Offset, Integer TextW, Integer TextH, Integer IW,
                                        Integer IH)
{
    TsfTabContentPlace P;
    // The 2 is the gap between image and caption. W 100, TextW 40 and IW 16 put the image at 50 -
    // 29 = 21 and the text at 39 to 79, leaving 21 on both sides. Offset moves the group
    // vertically only.
    P.ImageX = W / 2 - (TextW + IW + 2) / 2;
    P.ImageY = H / 2 - IH / 2 + Offset;
    const Integer TX = P.ImageX + IW + 2;
    const Integer TY = H / 2 - TextH / 2 + Offset;
    P.TextRect = {TX, TY, TX + TextW, TY + TextH};
    return P;
}

namespace {

// Copies B's pixels through Map(x, y) -> destination point into a NW x NH picture.
template <class F>
void Remap(TsfBitmap* B, Integer NW, Integer NH, F Map)
{
    if (!B || B->Empty()) return;
    const Integer W = B->Width(), H = B->Height();
    // Source and destination are the same bitmap, so all pixels are saved before SetSize and the
    // writes replace them.
    std::vector<TsfColor> Pixels(static_cast<size_t>(W) * static_cast<size_t>(H));
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) Pixels[static_cast<size_t>(y) * W + x] = B->GetPixel(x, y);
    B->SetSize(NW, NH);
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            const TPoint P = Map(x, y, W, H);
            B->SetPixel(P.X, P.Y, Pixels[static_cast<size_t>(y) * W + x]);
        }
}

}  // namespace

void RotateBitmapCCW(TsfBitmap* B)
{
    if (!B) return;
    // A 3 x 2 picture becomes 2 x 3, and its corner (0, 0) lands at (0, 2).
    Remap(B, B->Height(), B->Width(), [](Integer x, Integer y, Integer W, Integer) { return TPoint{y, W - 1 - x}; });
}

void RotateBitmapCW(TsfBitmap* B)
{
    if (!B) return;
    Remap(B, B->Height(), B->Width(), [](Integer x, Integer y, Integer, Integer H) { return TPoint{H - 1 - y, x}; });
}

void FlipBitmapVert(TsfBitmap* B)
{
    if (!B) return;
    Remap(B, B->Width(), B->Height(), [](Integer x, Integer y, Integer, Integer H) { return TPoint{x, H - 1 - y}; });
}
