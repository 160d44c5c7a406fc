// The ink of a text on the screen: the box of what differs between a
// picture with the text and one without it (or from the ground it is drawn
// on), and the size of the text's ink drawn in a font on a plain ground, to
// tell which face drew it.
#pragma once

#include <algorithm>

#include "framework/graphics/win/Graphics.h"
#include "framework/controls/win/GuiTest.h"

namespace guitest {

// The size of Text's ink drawn in Font on a plain ground.
inline TSize InkSize(TFont* Font, const String& Text)
{
    const auto* Chars = reinterpret_cast<const wchar_t*>(Text.c_str());
    SIZE Extent = {};
    {
        TDib Probe(1, 1);
        HGDIOBJ Old = SelectObject(Probe.DC(), Font->Handle());
        GetTextExtentPoint32W(Probe.DC(), Chars, int(Text.size()), &Extent);
        SelectObject(Probe.DC(), Old);
    }
    TDib Dib(Extent.cx + 40, Extent.cy + 40);
    PatBlt(Dib.DC(), 0, 0, Dib.Width(), Dib.Height(), WHITENESS);
    HGDIOBJ Old = SelectObject(Dib.DC(), Font->Handle());
    SetBkMode(Dib.DC(), TRANSPARENT);
    SetTextColor(Dib.DC(), RGB(0, 0, 0));
    TextOutW(Dib.DC(), 20, 20, Chars, int(Text.size()));
    SelectObject(Dib.DC(), Old);
    Integer L = Dib.Width(), T = Dib.Height(), R = -1, B = -1;
    for (Integer Y = 0; Y < Dib.Height(); ++Y)
        for (Integer X = 0; X < Dib.Width(); ++X)
            if (Dib.Pixel(X, Y) != 0xFFFFFF) {
                L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y);
            }
    return R < 0 ? TSize{0, 0} : TSize{R - L + 1, B - T + 1};
}

// The box (in the pictures' coordinates) of the pixels within Area that
// differ between two pictures of one size; empty when none do.
inline TRect DifferenceBox(const TDib& A, const TDib& B, const TRect& Area)
{
    Integer L = Area.Right, T = Area.Bottom, R = Area.Left - 1, Bo = Area.Top - 1;
    for (Integer Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom, Integer(A.Height())); ++Y)
        for (Integer X = std::max(Area.Left, 0); X < std::min(Area.Right, Integer(A.Width())); ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, Y)) {
                L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), Bo = std::max(Bo, Y);
            }
    return R < L ? TRect{} : TRect{L, T, R + 1, Bo + 1};
}

// The box of the pixels within Area that differ from the pixel at its
// top-left corner (the ground a text is drawn on, as a highlight behind it);
// empty when none do.
inline TRect InkOnGround(const TDib& A, const TRect& Area)
{
    if (Area.Left < 0 || Area.Top < 0 || Area.Left >= Area.Right || Area.Top >= Area.Bottom ||
        Area.Left >= A.Width() || Area.Top >= A.Height())
        return TRect{};
    const DWORD Ground = A.Pixel(Area.Left, Area.Top);
    Integer L = Area.Right, T = Area.Bottom, R = Area.Left - 1, Bo = Area.Top - 1;
    for (Integer Y = Area.Top; Y < std::min(Area.Bottom, Integer(A.Height())); ++Y)
        for (Integer X = Area.Left; X < std::min(Area.Right, Integer(A.Width())); ++X)
            if (A.Pixel(X, Y) != Ground) {
                L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), Bo = std::max(Bo, Y);
            }
    return R < L ? TRect{} : TRect{L, T, R + 1, Bo + 1};
}

}  // namespace guitest
