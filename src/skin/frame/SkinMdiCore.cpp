/*
 * Computes child rectangles for tiling and cascading, turns child names into item names and back,
 * and keeps the state of two scroll bars. The tiling and cascading functions hold no state: they
 * return one rectangle per child in child order, or an empty vector for no children.
 * TsfMDIScrollBars does keep state between calls. Its Update decides from the children's bounds
 * which bars show, has Place set their bounds, and sets the ranges last because they depend on
 * which bars are visible.
 */
#include "skin/frame/SkinMdiCore.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/System.h"

std::vector<TRect> MDITileHorizontal(Integer Count, Integer W, Integer H)
{
    std::vector<TRect> Out(size_t(std::max<Integer>(Count, 0)));
    Integer Cols = Integer(std::sqrt(double(std::max<Integer>(Count, 0))));
    if (Cols < 1) return {};
    Integer Rows = Count / Cols;
    if (Count > Rows * Cols) ++Rows;
    const Integer ColW = W / Cols;
    Integer RowH = H / Rows;
    Integer Right = W, Bottom = H;
    // Five children in 900 x 600 start with 2 columns and 3 rows: children 5, 4 and 3 fill the
    // right column at 200 high, then 2 and 1 share the left one at 300 high.
    for (Integer I = Count; I >= 1; --I) {
        const Integer L = std::max<Integer>(Right - ColW, 0), T = std::max<Integer>(Bottom - RowH, 0);
        Out[size_t(I - 1)] = {L, T, L + ColW, T + RowH};
        Bottom -= RowH;
        if (Bottom - RowH < 0) {
            Bottom = H;
            Right -= ColW;
            Cols = std::max<Integer>(Cols - 1, 1);
            // Rounds up the I - 1 children still to place over the columns left; the lower bound
            // of 1 keeps the division below valid after the last child.
            Rows = std::max<Integer>((I - 1 + Cols - 1) / Cols, 1);
            RowH = H / Rows;
        }
    }
    return Out;
}

std::vector<TRect> MDITileVertical(Integer Count, Integer W, Integer H)
{
    const Integer N = Integer(std::sqrt(double(std::max<Integer>(Count, 0))));
    if (N < 1) return {};
    std::vector<TRect> Out;
    // N is the whole square root of Count, so Count / N is at least 1 and the width division is
    // valid.
    Integer Cols = Count / N;
    const Integer ColW = W / Cols;
    Integer RowH = H / N;
    Integer X = 0, Y = 0;
    for (Integer I = 1; I <= Count; ++I) {
        Out.push_back({X, Y, X + ColW, Y + RowH});
        Y += RowH;
        if (Y + RowH > H) {
            Y = 0;
            X += ColW;
            Cols = std::max<Integer>(Cols - 1, 1);
            // Rounds down, so later columns take the surplus: five children in 900 x 600 give two
            // of 300 high, then three of 200.
            const Integer Rows = std::max<Integer>((Count - I) / Cols, 1);
            RowH = H / Rows;
        }
    }
    return Out;
}

std::vector<TRect> MDICascade(const std::vector<TsfMDICascadeChild>& Children, Integer W, Integer H, Integer Step,
                              Integer MinW, Integer MinH)
{
    const Integer Count = Integer(Children.size());
    // A skin whose client rectangle starts at 0 would give no step at all.
    Step = std::max<Integer>(Step, 1);
    const Integer K = (W - Integer(Round(W * 0.8))) / Step;
    // Limits how many steps the common size gives up. With W 1000, Step 20 and three children, K
    // is 10 and Shift 2, so windows are 960 wide and the one at offset 40 ends exactly at 1000.
    const Integer Shift = K <= Count ? K : Count - 1;
    const Integer CW = std::max(W - Shift * Step, MinW), CH = std::max(H - Shift * Step, MinH);
    std::vector<TRect> Out(Children.size());
    Integer Pos = 0;
    for (Integer I = Count - 1; I >= 0; --I) {
        const TsfMDICascadeChild& C = Children[size_t(I)];
        const Integer CWI = C.KeepSize ? C.Width : CW, CHI = C.KeepSize ? C.Height : CH;
        if (Pos + CWI > W || Pos + CHI > H) Pos = 0;
        Out[size_t(I)] = {Pos, Pos, Pos + CWI, Pos + CHI};
        Pos += Step;
    }
    return Out;
}

const char16_t* const MDIChildItemSuffix = u"_DSFCHILDITEM";

String MDIChildItemName(const String& ChildName) { return ChildName + MDIChildItemSuffix; }

String MDIChildNameOfItem(const String& ItemName)
{
    String S = ItemName;
    const size_t P = S.find(MDIChildItemSuffix);
    if (P != String::npos) S.erase(P, std::char_traits<char16_t>::length(MDIChildItemSuffix));
    return S;
}

bool MDIIsChildItem(const String& ItemName) { return ItemName.find(MDIChildItemSuffix) != String::npos; }

void TsfMDIScrollBars::Place(const TRect& R)
{
    if (!H.Visible && !V.Visible) return;
    // The horizontal bar spans the full width, corner included, and the vertical one stops above
    // it. With neither visible, Both and the bounds keep their former values.
    Both = V.Visible;
    H.Bounds = {R.Left, R.Bottom - HHeight, R.Right, R.Bottom};
    V.Bounds = {R.Right - VWidth, R.Top, R.Right, R.Bottom - (H.Visible ? HHeight : 0)};
}

void TsfMDIScrollBars::Update(const TRect& R, const std::vector<TRect>& Children, bool RecalcRange, bool Suppressed)
{
    if (Suppressed) {
        H.Visible = V.Visible = false;
        return;
    }
    for (int Pass = 0; Pass < 2; ++Pass) {
        // With no children these start values ask for no bar, so both are hidden.
        Integer MinL = 100000, MinT = 100000, MaxR = -100000, MaxB = -100000;
        for (const TRect& C : Children) {
            MinL = std::min(MinL, C.Left);
            MinT = std::min(MinT, C.Top);
            MaxR = std::max(MaxR, C.Right);
            MaxB = std::max(MaxB, C.Bottom);
        }
        // Children are in MDI client coordinates, so they are compared with R's size, not its
        // edges.
        const Integer RW = R.Width(), RH = R.Height();
        bool NeedH = MinL < 0 || MaxR > RW;
        bool NeedV = MinT < 0 || MaxB > RH;
        // One bar takes room from the other's side.
        if (NeedV && !NeedH) NeedH = MinL < 0 || MaxR > RW - VWidth;
        else if (NeedH && !NeedV) NeedV = MinT < 0 || MaxB > RH - HHeight;
        bool Changed = false;
        if (NeedH != H.Visible) {
            H.Visible = NeedH;
            if (NeedH) H.Bounds = {R.Left, R.Bottom - HHeight, R.Right, R.Bottom};
            Changed = true;
        }
        if (NeedV != V.Visible) {
            V.Visible = NeedV;
            if (NeedV) V.Bounds = {R.Right - VWidth, R.Top, R.Right, R.Bottom - (NeedH ? HHeight : 0)};
            Changed = true;
        }
        Place(R);
        // A shown bar's range: from the children's near edge (scrolled to it when
        // before the client's) to their far edge or the client's, whichever is further.
        auto SetRange = [RecalcRange](TsfMDIScrollBar& Bar, Integer Min, Integer Max, Integer Client, Integer Page) {
            if (!Bar.Visible) return;
            // Without RecalcRange the range and position stay as they are; only LargeChange is
            // refreshed.
            if (RecalcRange) {
                const Integer P = Min < 0 ? -Min : 0;
                // For children from -50 to 700 in a client of 800, P is 50 and Max 849; with a
                // page of 800 the furthest position is 50, where the bar starts.
                Bar.Max = std::max(Max, Client) + P - 1;
                Bar.PageSize = Page;
                Bar.Position = Bar.Saved = P;
            }
            Bar.LargeChange = Bar.PageSize;
        };
        SetRange(H, MinL, MaxR, RW, RW - (V.Visible ? VWidth : 0));
        SetRange(V, MinT, MaxB, RH, RH - (H.Visible ? HHeight : 0));
        // A second pass runs only after a bar was shown or hidden and at least one is visible.
        if (!Changed || (!H.Visible && !V.Visible)) return;
    }
}
