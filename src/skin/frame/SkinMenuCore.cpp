/*
 * Does the geometry and keyboard stepping of popup menus and image grids, and tells which window
 * messages close them. For a menu level, Size fixes the window size and the scroll flags, then
 * Arrange places the rows from FVisibleStartIndex on; hit tests, scrolling and key steps work on
 * that result. Scrolling changes the start index and calls Arrange again. For a grid,
 * LayoutImagesGrid makes one rectangle per item, and ImagesGridItemAt and ImagesGridMove read
 * these by the same index. The placing functions take an anchor rectangle and an area and return
 * the window's top-left corner.
 */
#include "skin/frame/SkinMenuCore.h"

#include <algorithm>

namespace {

bool InRect(const TRect& R, const TPoint& P)  // right and bottom edges excluded
{
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// With the edges included, the one-pixel gap between grid rows leaves no dead line; on an edge
// shared by two cells the search takes the lower index.
bool InRectEdges(const TRect& R, const TPoint& P)
{
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

}  // namespace

// UseSkinSize matters only for ordinary skinned rows; a skinned separator takes DividerHeight
// either way.
Integer MenuRowHeight(bool Skinned, bool Separator, Integer DividerHeight, bool UseSkinSize, Integer SkinRowHeight,
                      Integer DefaultHeight)
{
    // Heights come from skin files: a negative one counts as none.
    if (Skinned) {
        if (Separator) return std::max(0, DividerHeight);
        return std::max(0, UseSkinSize ? SkinRowHeight : DefaultHeight);
    }
    return Separator ? 4 : std::max(0, DefaultHeight);
}

// ---------------------------------------------------------------------------

void TsfMenuLevelLayout::Size(const TsfMenuLevelMetrics& M, const std::vector<Integer>& RowHeights,
                              Integer MaxTextWidth, Integer RowHeight)
{
    // A new size drops the scroll position and leaves all rows hidden with empty rectangles, so
    // Arrange must run before the rows can be drawn or hit.
    FHeights = RowHeights;
    FRects.assign(FHeights.size(), TRect{});
    FVisible.assign(FHeights.size(), 0);
    FVisibleStartIndex = 0;
    FVisibleCount = 0;
    FScroll = FScroll2 = false;

    Integer W = MaxTextWidth + 16 + M.GlyphWidth;
    Integer Border = 6;
    if (M.Skinned) {
        // Adds the row's margins beside its text and the picture's margins beside the items' area.
        W += M.TextLeft + (M.RowSkinWidth - M.TextRight) + M.ItemsRect.Left + (M.PictureWidth - M.ItemsRect.Right);
        // The skin's top and bottom margins together: a picture 100 high with an items' area of 90
        // gives 10, so five rows of 20 need a window of 110.
        Border = M.PictureHeight - M.ItemsRect.Height();
    } else {
        // A default row draws its caption right of its glyph column and ends
        // its short cut 19 pixels before its right edge, inside the row's 2
        // and the level's 3 pixels on each side: the widest text (with the two
        // spaces between caption and short cut) fits between them, as it does
        // in a skinned row.
        W = MaxTextWidth + (M.Images ? M.GlyphWidth : 19) + 19 + 2 * 2 + 2 * 3;
    }
    Integer H = Border;
    for (Integer h : FHeights) H += h;
    // A limit on the number of rows sets both scroll flags and reserves room for two markers. The
    // work area check below still applies to that height, but on its own sets only FScroll.
    if (M.MaxMenuItemsInWindow > 0 && M.MaxMenuItemsInWindow < Count()) {
        H = RowHeight * M.MaxMenuItemsInWindow + Border + 2 * MarkerHeight;
        FScroll = FScroll2 = true;
    }
    if (M.WorkAreaHeight > 0 && H > M.WorkAreaHeight) {
        H = M.WorkAreaHeight;
        FScroll = true;
    }
    // A skin's margins may add up to nothing or less: the window keeps a pixel.
    FWidth = std::max(1, W);
    FHeight = std::max(1, H);
    // The items' area must be derived from the limited size, not the raw sums.
    W = FWidth;
    H = FHeight;
    if (M.Skinned)
        FItemsRect = {M.ItemsRect.Left, M.ItemsRect.Top, W + M.ItemsRect.Right - M.PictureWidth,
                      H + M.ItemsRect.Bottom - M.PictureHeight};
    else
        FItemsRect = {3, 3, W - 3, H - 3};
}

void TsfMenuLevelLayout::Arrange()
{
    // When scrolling, both markers are reserved even at the ends of the list, so rows do not jump
    // as the view moves.
    const Integer Limit = FItemsRect.Bottom - (FScroll ? MarkerHeight : 0);
    Integer Y = FItemsRect.Top + (FScroll ? MarkerHeight : 0);
    std::fill(FVisible.begin(), FVisible.end(), 0);
    FVisibleCount = 0;
    // Keeps the start on an existing row, or at 0 for an empty level.
    FVisibleStartIndex = std::clamp(FVisibleStartIndex, 0, std::max(0, Count() - 1));
    for (Integer i = FVisibleStartIndex; i < Count(); ++i) {
        const TRect R{FItemsRect.Left, Y, FItemsRect.Right, Y + FHeights[size_t(i)]};
        // The first row that does not fit still gets a rectangle, and rows beyond it keep those of
        // an earlier call, so FVisible has to be checked before FRects is used.
        FRects[size_t(i)] = R;
        if (R.Bottom > Limit) break;
        FVisible[size_t(i)] = 1;
        ++FVisibleCount;
        Y = R.Bottom;
    }
}

Integer TsfMenuLevelLayout::RowAt(const TPoint& P) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (FVisible[size_t(i)] && InRect(FRects[size_t(i)], P)) return i;
    return -1;
}

TRect TsfMenuLevelLayout::TopMarker() const
{
    return {FItemsRect.Left, FItemsRect.Top, FItemsRect.Right, FItemsRect.Top + MarkerHeight};
}

TRect TsfMenuLevelLayout::BottomMarker() const
{
    return {FItemsRect.Left, FItemsRect.Bottom - MarkerHeight, FItemsRect.Right, FItemsRect.Bottom};
}

bool TsfMenuLevelLayout::CanScroll(Integer Code) const
{
    if (Code == 1) return FVisibleStartIndex > 0;
    // Compares the last shown row with the last row: start 2 with five of ten rows shown gives 6 <
    // 9, so there is more below.
    if (Code == 2) return FVisibleStartIndex + FVisibleCount - 1 < Count() - 1;
    return false;
}

// Moves up one row, or with Wrap from the top to the last page. The result is false when the view
// did not move, which ends the loop in PrevUsable.
bool TsfMenuLevelLayout::ScrollUp(bool Wrap)
{
    if (FVisibleStartIndex > 0) --FVisibleStartIndex;
    else if (Wrap && GetLastPageStartIndex() != FVisibleStartIndex) FVisibleStartIndex = GetLastPageStartIndex();
    else return false;
    Arrange();
    return true;
}

bool TsfMenuLevelLayout::ScrollDown(bool Wrap)
{
    // The test below indexes the last row, so an empty level must leave here.
    if (Count() == 0) return false;
    // (A last row too tall to show at all ends the scrolling too.)
    if (!FVisible[size_t(Count() - 1)] && FVisibleStartIndex < Count() - 1) ++FVisibleStartIndex;
    else if (Wrap && FVisibleStartIndex != 0) FVisibleStartIndex = 0;
    else return false;
    Arrange();
    return true;
}

Integer TsfMenuLevelLayout::GetLastPageStartIndex() const
{
    // The page must fit where Arrange puts rows: below the top marker, above the
    // bottom one (counting down to the bare marker height would take one row
    // too many, and the last row would then not show).
    Integer Rest = FItemsRect.Bottom - MarkerHeight;
    const Integer Floor = FItemsRect.Top + MarkerHeight;
    // Counts the rows that fit from the end upwards: with twelve rows of 20 and room for 100, N is
    // 5 and the page starts at row 7.
    Integer N = 0;
    for (Integer i = Count() - 1; i >= 0; --i) {
        Rest -= FHeights[size_t(i)];
        if (Rest < Floor) break;
        ++N;
    }
    // Counts at least one row, so the start stays a valid index even when the last row is taller
    // than the room.
    return std::max(0, Count() - std::max(N, 1));
}

// Returns the next usable row after Active and, unless the mouse is scrolling, moves the view to
// show it. Active comes back when the search finds none; rows beyond the end of Usable count as
// unusable.
Integer TsfMenuLevelLayout::NextUsable(Integer Active, const std::vector<bool>& Usable, bool MouseScrolling)
{
    const Integer N = Count();
    if (N == 0) return Active;
    const bool Scrolls = FScroll && !MouseScrolling;
    // Scrolls before the search so that the next row is in view; from the last row this wraps the
    // view to the top, as Start does below.
    if (Scrolls && Active != -1 && Active == LastShown()) ScrollDown(true);
    Integer Start = Active == -1 ? 0 : Active + 1;
    if (Start >= N) Start = 0;
    for (Integer i = Start; i < N; ++i) {
        if (i < Integer(Usable.size()) && Usable[size_t(i)]) {
            // A row below the shown part comes into view.
            while (Scrolls && !RowVisible(i) && i > LastShown() && ScrollDown(false)) {
            }
            // After wrapping to the start, the row found can lie above the view, which then begins
            // at that row.
            if (Scrolls && !RowVisible(i) && i < FVisibleStartIndex) {
                FVisibleStartIndex = i;
                Arrange();
            }
            return i;
        }
        // Keeps the view moving along while unusable rows are passed over.
        if (Scrolls && i == LastShown()) ScrollDown(true);
    }
    return Active;
}

// The mirror of NextUsable: with no active row, or from row 0, the search starts at the last row.
Integer TsfMenuLevelLayout::PrevUsable(Integer Active, const std::vector<bool>& Usable, bool MouseScrolling)
{
    const Integer N = Count();
    if (N == 0) return Active;
    const bool Scrolls = FScroll && !MouseScrolling;
    if (Scrolls && Active != -1 && Active == FVisibleStartIndex) ScrollUp(true);
    Integer Start = Active == -1 ? N - 1 : Active - 1;
    if (Start < 0) Start = N - 1;
    for (Integer i = Start; i >= 0; --i) {
        if (i < Integer(Usable.size()) && Usable[size_t(i)]) {
            while (Scrolls && !RowVisible(i) && i < FVisibleStartIndex && ScrollUp(false)) {
            }
            if (Scrolls && !RowVisible(i) && i > LastShown()) {
                // Starts no later than the last page, so the window stays filled: for row 10 of
                // twelve with the last page at 7, the view starts at 7.
                FVisibleStartIndex = std::min(i, GetLastPageStartIndex());
                Arrange();
            }
            return i;
        }
        if (Scrolls && i == FVisibleStartIndex) ScrollUp(true);
    }
    return Active;
}

// ---------------------------------------------------------------------------

bool OpeningRowUnchosen(bool FirstLevel, bool ClickedOpen) { return FirstLevel && ClickedOpen; }

TPoint PlaceMenuLevel(const TRect& R, Integer W, Integer H, const TRect& A, bool ScreenScroll, bool PopupByItem,
                      bool PopupUp, Integer ItemsTop)
{
    // Set when the level fits neither of the places tried above or below R and is pushed against
    // the area's edge. It may then overlap R vertically, so X is chosen beside R.
    bool Shifted = false;
    const bool UpperHalf = R.Top < A.Top + A.Height() / 2;
    Integer Y;
    if (ScreenScroll) {
        Y = A.Top;
    } else if (PopupByItem) {
        // ItemsTop lines the first row up with R: for R.Top 100 and ItemsTop 3 the window starts
        // at 97. If its bottom would pass the area, it is moved up instead.
        if (R.Top + H - ItemsTop > A.Bottom) {
            if (UpperHalf) Y = A.Bottom - H;
            else Y = std::max(R.Bottom - H + ItemsTop, A.Top);
        } else {
            Y = R.Top - ItemsTop;
        }
    } else if (PopupUp) {
        if (R.Top - H >= A.Top) {
            Y = R.Top - H;
        } else if (UpperHalf) {
            if (R.Bottom + H <= A.Bottom) {
                Y = R.Bottom;
            } else {
                Y = A.Bottom - H;
                Shifted = true;
            }
        } else {
            Y = A.Top;
            Shifted = true;
        }
    } else {
        if (R.Bottom + H <= A.Bottom) {
            Y = R.Bottom;
        } else if (UpperHalf) {
            // In the upper half the space above R is not tried; the level moves up from the area's
            // bottom edge.
            Y = A.Bottom - H;
            Shifted = true;
        } else if (R.Top - H < A.Top) {
            Y = A.Top;
            Shifted = true;
        } else {
            Y = R.Top - H;
        }
    }
    Integer X;
    if (PopupByItem || ScreenScroll || Shifted) {
        // Leaves one pixel between R and the level, and changes to the left side when the right
        // one is too narrow: R.Right 700 and W 200 give 901, past an area ending at 800.
        X = R.Right + W + 1 > A.Right ? R.Left - W - 1 : R.Right + 1;
    } else {
        X = R.Left;
        if (R.Left + W > A.Right) X = A.Right - W;
        else if (R.Left < A.Left) X = A.Left;
    }
    return {X, Y};
}

// Covers moving, sizing, changes of activation or focus, and button presses. Mouse moves, button
// releases and key messages are not included, so they leave the menu open.
bool IsMenuCloseMessage(Cardinal Msg)
{
    switch (Msg) {
    case 0x0003:  // WM_MOVE
    case 0x0005:  // WM_SIZE
    case 0x0006:  // WM_ACTIVATE
    case 0x0008:  // WM_KILLFOCUS
    case 0x001F:  // WM_CANCELMODE
    case 0x0021:  // WM_MOUSEACTIVATE
    case 0x00A1:  // WM_NCLBUTTONDOWN
    case 0x00A4:  // WM_NCRBUTTONDOWN
    case 0x00A7:  // WM_NCMBUTTONDOWN
    case 0x0201:  // WM_LBUTTONDOWN
    case 0x0204:  // WM_RBUTTONDOWN
    case 0x0207:  // WM_MBUTTONDOWN
    case 0x0210:  // WM_PARENTNOTIFY
        return true;
    default:
        return false;
    }
}

// Differs from the plain menu's list in three messages: the two system key messages close the
// grid, and a left press does not by itself.
bool IsImagesMenuCloseMessage(Cardinal Msg)
{
    switch (Msg) {
    case 0x0104:  // WM_SYSKEYDOWN
    case 0x0106:  // WM_SYSCHAR
        return true;
    case 0x0201:  // WM_LBUTTONDOWN: only outside the grid, which the caller decides
        return false;
    default:
        return IsMenuCloseMessage(Msg);
    }
}

// ---------------------------------------------------------------------------

TsfImagesGridLayout LayoutImagesGrid(const std::vector<TsfGridItemKind>& Kinds, Integer CellW, Integer CellH,
                                     Integer Columns, Integer L, Integer T, Integer HeaderH, bool Skinned,
                                     Integer PictureWidth, Integer PictureHeight, const TRect& ItemsRect)
{
    TsfImagesGridLayout G;
    const Integer RW = Columns * CellW;
    Integer X = L, Y = T;
    for (TsfGridItemKind K : Kinds) {
        if (K == TsfGridItemKind::Cell) {
            G.ItemRects.push_back({X, Y, X + CellW, Y + CellH});
            X += CellW;
            // Starts a new row when another cell would not fit: with three cells of 20 from L = 5,
            // X reaches 65 and 85 passes the limit of 65.
            if (X + CellW > L + RW) {
                X = L;
                Y += CellH + 1;
            }
            continue;
        }
        // Ends a partly filled row before a full-width item. After a full row X is already back at
        // L, so no empty row appears.
        if (X != L) {
            Y += CellH + 1;
            X = L;
        }
        const Integer H = K == TsfGridItemKind::Header ? HeaderH : CellH;
        G.ItemRects.push_back({L, Y, L + RW, Y + H});
        Y += H + 1;
    }
    if (!G.ItemRects.empty())
        G.Content = {G.ItemRects.front().Left, G.ItemRects.front().Top, G.ItemRects.front().Left + RW,
                     G.ItemRects.back().Bottom};
    else
        G.Content = {L, T, L + RW, T};
    // Keeps the picture's margins around its items' area and replaces only the inner size.
    if (Skinned) {
        G.Width = PictureWidth + RW - ItemsRect.Width();
        G.Height = PictureHeight + G.Content.Height() - ItemsRect.Height();
    } else {
        G.Width = RW + 10;
        G.Height = G.Content.Height() + 10;
    }
    return G;
}

Integer ImagesGridItemAt(const std::vector<TsfGridItemKind>& Kinds, const std::vector<TRect>& Rects,
                         const TPoint& P)
{
    // Kinds and Rects are parallel; the shorter length keeps the index valid in both.
    const size_t N = std::min(Kinds.size(), Rects.size());
    for (size_t i = 0; i < N; ++i)
        if (Kinds[i] != TsfGridItemKind::Header && InRectEdges(Rects[i], P)) return Integer(i);
    return -1;
}

Integer ImagesGridMove(const std::vector<TsfGridItemKind>& Kinds, const std::vector<TRect>& Rects, Integer Current,
                       Integer Key)
{
    const Integer N = Integer(std::min(Kinds.size(), Rects.size()));
    if (N == 0) return Current;
    auto Header = [&](Integer i) { return Kinds[size_t(i)] == TsfGridItemKind::Header; };
    // Skips a leading header unless it is the only item.
    const Integer First = (Header(0) && N > 1) ? 1 : 0;
    // An index left over from a longer list counts as no selection.
    if (Current >= N) Current = -1;
    switch (Key) {
    case 39:  // right
        // Right wraps from the last item to the first, and left does the reverse; up and down do
        // not wrap.
        if (Current == -1 || Current == N - 1) return First;
        for (Integer i = Current + 1; i < N; ++i)
            if (!Header(i)) return i;
        return Current;
    case 37:  // left
        if (Current == -1 || Current == 0 || (Current == 1 && Header(0) && N >= 2)) return N - 1;
        for (Integer i = Current - 1; i >= 0; --i)
            if (!Header(i)) return i;
        return Current;
    case 40: {  // down
        if (Current == -1) return First;
        const TRect& C = Rects[size_t(Current)];
        // Looks for a lower item in the same column, or any button. With three columns, cells 0 to
        // 4 and button 5, down from 1 gives 4, but from 2 gives 5 as no cell lies below.
        for (Integer i = Current + 1; i < N; ++i)
            if (!Header(i) && Rects[size_t(i)].Top > C.Top &&
                (Kinds[size_t(i)] == TsfGridItemKind::Button || Rects[size_t(i)].Left == C.Left))
                return i;
        return Current;
    }
    case 38: {  // up
        if (Current == -1) return N - 1;
        const TRect& C = Rects[size_t(Current)];
        // Searches backwards under the same column rule, so up from a button at the left edge
        // reaches a first-column cell unless another button comes first.
        for (Integer i = Current - 1; i >= 0; --i)
            if (!Header(i) && Rects[size_t(i)].Top < C.Top &&
                (Kinds[size_t(i)] == TsfGridItemKind::Button || Rects[size_t(i)].Left == C.Left))
                return i;
        return Current;
    }
    default:
        return Current;
    }
}

TPoint PlaceImagesGrid(const TRect& R, Integer W, Integer H, const TRect& A)
{
    Integer X = R.Left, Y = R.Bottom;
    if (Y + H > A.Bottom) Y = R.Top - H;
    if (X + W > A.Right) X = A.Right - W;
    // The left and top limits come last, so a grid larger than the area keeps its top-left corner
    // inside.
    if (X < A.Left) X = A.Left;
    if (Y < A.Top) Y = A.Top;
    return {X, Y};
}

TsfMovedFrame MoveFrameToSize(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB,
                              const TRect& ItemsRect, Integer PW, Integer PH, Integer W, Integer H)
{
    TsfMovedFrame F;
    F.LT = LT;
    // Each point keeps its distance from the nearest picture edges: with PW 100 and W 300, an RT.X
    // of 90 becomes 290. LT needs no change because the origin stays put.
    F.RT = {W + RT.X - PW, RT.Y};
    F.LB = {LB.X, H + LB.Y - PH};
    F.RB = {W + RB.X - PW, H + RB.Y - PH};
    F.ItemsRect = {ItemsRect.Left, ItemsRect.Top, W + ItemsRect.Right - PW, H + ItemsRect.Bottom - PH};
    return F;
}
