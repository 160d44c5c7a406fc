// Helpers of the skinned controls' window tests: the skin kernels' start-up,
// the program's four skins ("Rire" built in, "Charm", "Laconic", "Cool") as the
// build packs them, a form on the virtual display, pixels of a control read
// back from the screen, and screenshots kept as test output (screenshots/ in
// the test's build folder; never compared byte for byte).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/win/Forms.h"
#include "framework/controls/win/GuiTest.h"
#include "framework/controls/win/InkTest.h"
#include "framework/graphics/win/PngImage.h"
#include "framework/runtime/SysUtils.h"
#include "skin/controls/SkinClock.h"
#include "skin/model/SkinData.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

#ifndef LM_SKIN_FOLDER
#error "LM_SKIN_FOLDER: the folder of the packed test skins"
#endif

namespace skintest {

class TSkinControlsEnvironment : public testing::Environment {
public:
    void SetUp() override { InstallSkinKernelsWin(); }
    void TearDown() override { UninstallSkinKernels(); }
};

// One per test program: gtest owns the environment.
inline testing::Environment* const GSkinControlsEnvironment =
    testing::AddGlobalTestEnvironment(new TSkinControlsEnvironment);

// The four skins of the program, the built-in one first.
inline const char16_t* const SkinNames[] = {u"Rire", u"Charm", u"Laconic", u"Cool"};

// A skin model with one of the packed skins loaded.
inline std::unique_ptr<TsfSkinData> LoadSkin(const String& Name)
{
    auto sd = std::make_unique<TsfSkinData>(nullptr);
    const String file = String(u"" LM_SKIN_FOLDER) + Name + u".skn";
    EXPECT_TRUE(sd->LoadFromCompressedFile(file)) << "cannot load " << UTF8Encode(file) << ": "
                                                  << UTF8Encode(sd->LoadError());
    return sd;
}

// An in-memory skin made by a test: pictures of solid colours and rectangles,
// and the descriptions the test adds. Not Empty.
class TTestSkin {
public:
    TTestSkin() : SD(std::make_unique<TsfSkinData>(nullptr)) { SD->Empty = false; }
    // A new 24-bit picture of W x H in Fill; its index.
    Integer AddPicture(Integer W, Integer H, TColor Fill)
    {
        TDibImage pic;
        pic.Allocate(W, H, pf24bit);
        SD->FActivePictures.push_back(std::move(pic));
        const Integer index = Integer(SD->FActivePictures.size()) - 1;
        FillRect(index, {0, 0, W, H}, Fill);
        return index;
    }
    void FillRect(Integer Picture, const TRect& R, TColor C)
    {
        TDibImage& pic = SD->FActivePictures[size_t(Picture)];
        for (Integer y = std::max(R.Top, 0); y < std::min(R.Bottom, pic.Height); ++y)
            for (Integer x = std::max(R.Left, 0); x < std::min(R.Right, pic.Width); ++x) {
                uint8_t* p = pic.ScanLine(y) + 3 * x;
                p[0] = uint8_t(C >> 16);
                p[1] = uint8_t(C >> 8);
                p[2] = uint8_t(C);
            }
    }
    template <class T>
    T* Add(const String& Name)
    {
        auto d = std::make_unique<T>(Name);
        T* raw = d.get();
        SD->CtrlList.push_back(std::move(d));
        return raw;
    }
    std::unique_ptr<TsfSkinData> SD;
};

// A colour as the screen pixels of guitest::TDib give it (0xRRGGBB).
inline DWORD ScreenRGB(TColor C)
{
    const TColor c = ColorToRGB(C);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The screen's pixels under a rectangle (screen coordinates), once it shows
// the windows' own.
using guitest::CaptureScreen;

// The screen rectangle of a control (windowed or not).
inline TRect ScreenRect(TControl* C)
{
    const TPoint p = C->ClientToScreen({0, 0});
    return {p.X, p.Y, p.X + C->Width(), p.Y + C->Height()};
}

// The control's pixels as the screen shows them, after pending paints.
inline std::unique_ptr<guitest::TDib> CaptureControl(TControl* C)
{
    guitest::Pump();
    if (auto* w = dynamic_cast<TWinControl*>(C)) {
        if (w->HandleAllocated()) UpdateWindow(w->Handle());
    } else if (C->Parent() && C->Parent()->HandleAllocated()) {
        UpdateWindow(C->Parent()->Handle());
    }
    GdiFlush();
    return CaptureScreen(ScreenRect(C));
}

// Writes the screen under R to screenshots/<Name>.png in the working folder.
inline void SaveScreenshot(const TRect& R, const String& Name)
{
    CreateDir(u"screenshots");
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(R.Width(), R.Height());
    guitest::WaitForScreen(R);
    HDC screen = GetDC(nullptr);
    BitBlt(bmp.Canvas()->Handle(), 0, 0, R.Width(), R.Height(), screen, R.Left, R.Top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    TPngImage png;
    png.Assign(&bmp);
    png.SaveToFile(u"screenshots/" + Name + u".png");
}

// A form's client area as the screen shows it, after pending paints.
inline std::unique_ptr<guitest::TDib> CaptureClientArea(TCustomForm* Form)
{
    guitest::Pump();
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    guitest::Pump();
    GdiFlush();
    const TPoint P = Form->ClientToScreen({0, 0});
    return CaptureScreen(TRect{P.X, P.Y, P.X + Form->ClientWidth(), P.Y + Form->ClientHeight()});
}

inline void SaveScreenshot(TControl* C, const String& Name)
{
    CaptureControl(C);
    SaveScreenshot(ScreenRect(C), Name);
}

// Captions as a user sees them. A caption's ink is what differs between the
// screen with the caption and with it taken away; it has the size of the
// text's ink in the control's font (within the platform's smoothing). A
// caption drawn in another font (the stock bitmap font is wider), or cut by
// its box, has not.

using guitest::DifferenceBox;
using guitest::InkSize;

// Fails, naming What, unless the ink box lies inside Box (the caption's
// cell, control or item) and has the size of Text's ink in Font (unless
// Font is null).
inline void ExpectCaptionInk(const TRect& Ink, const TRect& Box, TFont* Font, const String& Text, const std::string& What)
{
    std::string Shown = What + " \"" + UTF8Encode(Text) + "\"";
    if (Font) {
        const TSize Want = InkSize(Font, Text);
        Shown += " in " + UTF8Encode(Font->Name()) + " " + std::to_string(Font->Size());
        EXPECT_NEAR(Ink.Width(), Want.cx, 2) << Shown << ": its ink is not as wide as the font draws it";
        EXPECT_NEAR(Ink.Height(), Want.cy, 2) << Shown << ": its ink is not as high as the font draws it";
    }
    EXPECT_TRUE(Ink.Left > Box.Left && Ink.Top > Box.Top && Ink.Right < Box.Right && Ink.Bottom < Box.Bottom)
        << Shown << ": its ink reaches its box's edge";
}

// A caption on a form: its box in the form's client area, its text and font
// (null: any).
struct TCaptionShown {
    TRect Box;
    String Text;
    TFont* Font;
    std::string What;
};

// Checks each caption's ink as above, on the screen with the captions and
// the screen once Blank has taken them away; the ink boxes.
template <class F>
std::vector<TRect> ExpectCaptions(TCustomForm* Form, const std::vector<TCaptionShown>& Captions, F Blank)
{
    const auto With = CaptureControl(Form);
    Blank();
    const auto Without = CaptureControl(Form);
    std::vector<TRect> Inks;
    for (const TCaptionShown& C : Captions) {
        Inks.push_back(DifferenceBox(*With, *Without, C.Box));
        ExpectCaptionInk(Inks.back(), C.Box, C.Font, C.Text, C.What);
    }
    return Inks;
}

// A form test with the skins at hand (each loaded once per test) and a
// manual clock for the timers.
class SkinFormTest : public guitest::FormTest {
protected:
    TsfSkinData* Skin(const String& Name)
    {
        auto& slot = FSkins[Name];
        if (!slot) slot = LoadSkin(Name);
        return slot.get();
    }
    void TearDown() override
    {
        guitest::FormTest::TearDown();
        FSkins.clear();
    }
    TSkinClockScope FClock;

private:
    std::map<String, std::unique_ptr<TsfSkinData>> FSkins;
};

}  // namespace skintest
