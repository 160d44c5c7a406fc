// A picture a window test reads back (a DIB of the screen or of a paint)
// compared pixel for pixel with its golden picture, tests/data/<Path>.bmp
// (LM_TEST_DATA names another data folder). With LM_UPDATE_GOLDEN set the
// picture is written instead: only on purpose, and looked at before it is
// committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "framework/graphics/BmpFormat.h"

namespace guitest {

// Format is how a written golden keeps its pixels: pf24bit, or pf8bit
// (without loss) for a picture of at most 256 colours.
inline void ExpectGoldenDib(const TDib& Dib, const std::string& Path, TPixelFormat Format = pf24bit)
{
    const char* Root = std::getenv("LM_TEST_DATA");
    const String File = UTF8ToString(std::string(Root ? Root : "tests/data") + "/" + Path + ".bmp");
    if (std::getenv("LM_UPDATE_GOLDEN")) {
        TDibImage Image;
        Image.Allocate(Dib.Width(), Dib.Height(), pf24bit);
        for (int y = 0; y < Dib.Height(); ++y)
            for (int x = 0; x < Dib.Width(); ++x) {
                const DWORD P = Dib.Pixel(x, y);
                uint8_t* Q = Image.ScanLine(y) + x * 3;
                Q[0] = P & 0xFF;
                Q[1] = (P >> 8) & 0xFF;
                Q[2] = (P >> 16) & 0xFF;
            }
        TFileStream S(File, fmCreate);
        WriteBmp(&S, Format == pf24bit ? Image : ConvertDib(Image, Format));
        return;
    }
    TDibImage Golden;
    {
        TFileStream S(File, fmOpenRead);
        ReadBmp(&S, Golden);
    }
    ASSERT_EQ(Golden.Width, Dib.Width()) << Path;
    ASSERT_EQ(Golden.Height, Dib.Height()) << Path;
    std::vector<uint32_t> Row(Golden.Width);
    int Differ = 0;
    for (int y = 0; y < Golden.Height; ++y) {
        DecodeScanline(Golden.ScanLine(y), Golden.PixelFormat, Golden.Palette, Golden.Width, Row.data());
        for (int x = 0; x < Golden.Width; ++x)
            if ((Row[x] & 0xFFFFFF) != Dib.Pixel(x, y) && Differ++ < 5)
                ADD_FAILURE() << Path << " differs at " << x << ',' << y << ": " << std::hex << Dib.Pixel(x, y);
    }
    EXPECT_EQ(Differ, 0) << Path;
}

}  // namespace guitest
