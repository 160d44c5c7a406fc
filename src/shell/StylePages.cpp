/*
 * Calculates places, sizes, captions and pixels for the style pages, the width buttons, the
 * draggable text panel and the side panels, from nothing but the values passed in. A style page is
 * one row of ColCount images, so the placing, scrolling and height functions all step by
 * StylePitchY.
 */
#include "shell/StylePages.h"

#include <algorithm>

#include "framework/runtime/SysUtils.h"

namespace StylePages {

TStyleImagePlaces StyleImagePlaces(Integer ColCount)
{
    TStyleImagePlaces P{};
    Integer X = StyleLeft, Y = StyleTop;
    for (Integer I = 0; I < StyleImageCount; ++I) {
        P.At[static_cast<size_t>(I)] = TPoint{X, Y};
        X += StylePitchX;
        // The last image never wraps, so a full last row adds no empty one to PanelGrowth; a
        // ColCount of 0 or less keeps one single row.
        if (I < StyleImageCount - 1 && ColCount > 0 && (I + 1) % ColCount == 0) {
            P.PanelGrowth += StylePitchY;
            X = StyleLeft;
            Y += StylePitchY;
        }
    }
    return P;
}

Integer ExpandedHeight(Integer PageCount) { return PageCount * StylePitchY + 15; }

Integer StripViewHeight(Integer ClientHeight)
{
    if (ClientHeight < StyleTop + StylePitchY) return std::max(ClientHeight, 0);
    return (ClientHeight - StyleTop) / StylePitchY * StylePitchY + StyleTop;
}

Integer PageTop(Integer PageIndex) { return -StylePitchY * PageIndex; }

Integer PageCount(Integer VisibleCount, Integer ColCount)
{
    if (ColCount <= 0) return 0;
    // Rounds up: 7 images in 3 columns need 3 pages.
    return (VisibleCount + ColCount - 1) / ColCount;
}

namespace {

// The number padded on the left with blanks to Width characters, or cut to
// its first Width characters.
String Padded(Integer Value, Integer Width)
{
    String S = IntToStr(Value);
    // Must come first: the subtraction below is unsigned and would wrap round for a longer number.
    if (static_cast<Integer>(S.size()) > Width) return S.substr(0, static_cast<size_t>(Width));
    return String(static_cast<size_t>(Width) - S.size(), u' ') + S;
}

}  // namespace

std::array<TWidthButton, 5> WidthPage(Integer PageIndex, Integer ShapeOutWidth)
{
    std::array<TWidthButton, 5> B;
    const Integer V = 5 * PageIndex;
    for (Integer Tag = 1; Tag <= 5; ++Tag) {
        TWidthButton& W = B[static_cast<size_t>(Tag - 1)];
        // Pages 0 and 1 take images 0 to 9; later pages get -1.
        W.ImageIndex = PageIndex <= 1 ? V + Tag - 1 : -1;
        // The fifth button of page 1 shows 10 without its leading blank.
        const Integer Width = Tag == 5 && PageIndex == 1 ? 2 : 3;
        W.Caption = Padded(V + Tag, Width) + u" px";
        W.Down = V + Tag == ShapeOutWidth;
    }
    return B;
}

Cardinal WidthPicturePixel(Integer Index, Integer X, Integer Y)
{
    if (Index < 0 || Index >= WidthPictureCount) return 0;
    const Integer Thickness = Index + 1;
    const Integer Top = (WidthPictureHeight - Thickness) / 2;
    // A pixel clear at either end, so that neighbouring buttons' lines never meet.
    const bool Ink = X >= 1 && X < WidthPictureWidth - 1 && Y >= Top && Y < Top + Thickness;
    return Ink ? 0xFF404040 : 0;
}

TPoint DraggedTextPanel(const TPoint& PanelAt, const TPoint& PanelSize, const TPoint& Moved, const TDragBounds& B)
{
    TPoint P;
    P.X = std::max(B.ImageLeft - PanelSize.X, std::min(PanelAt.X + Moved.X, B.RightLeft));
    // The outer max wins when the panel is taller than the image: with ImageTop 100, ImageHeight
    // 50 and a panel 80 high, Y is 100, not 70.
    P.Y = std::max(B.ImageTop, std::min(PanelAt.Y + Moved.Y, B.ImageTop + B.ImageHeight - PanelSize.Y));
    return P;
}

TSidePanelsOut LayoutSidePanels(const TSidePanelsIn& In, Integer ThumbTop)
{
    TSidePanelsOut O{};
    O.ThumbHeight = In.RightHeight - 56;
    O.EffectsTop = ThumbTop + O.ThumbHeight + 3;
    const Integer RestoreBottom = In.RestoreTop + In.RestoreHeight;
    // With RestoreBottom 530 and LeftHeight 600 the menu goes to 540; with LeftHeight 580 that is
    // too near the bottom, so it is pinned at 532.
    O.MenuTop = RestoreBottom + 10 < In.LeftHeight - 50 ? RestoreBottom + 10 : In.LeftHeight - 48;
    O.LinkTop = O.MenuTop + 26;
    O.RestoreTop = In.MagicToolsBottom + 60;
    O.RulerPanelTop = In.PropHeight + In.ImageHeight - In.RulerPanelHeight - 18;
    O.RulerPanelLeft = (In.ImageWidth - In.RulerPanelWidth) / 2 + In.LeftWidth;
    return O;
}

}  // namespace StylePages
