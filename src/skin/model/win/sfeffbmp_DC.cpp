// The members of TsfEffectBmp that take a bitmap handle or a device context
// (declared in sfeffbmp.h), and its DIB section.
#include "skin/model/sfeffbmp.h"
#include "framework/graphics/win/Graphics.h"
#include "skin/model/win/SFDibSections_Win.h"

namespace {

// The section and the transfers below share this header, so they agree on row order and stride:
// DIB rows are padded to four bytes, so 5 pixels take 16 bytes, not 15.
BITMAPINFO EffectHeader(Integer Width, Integer Height) { return TopDownDibHeader(Width, Height, 24); }

// A 24-bit top-down section, released here only.
class TEffectDibSurface : public TsfEffectSurface {
public:
    TEffectDibSurface(Integer Width, Integer Height)
    {
        const BITMAPINFO Info = EffectHeader(Width, Height);
        void* Bits = nullptr;
        FHandle.Reset(CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0));
        if (!FHandle.Handle() || !Bits) throw Exception(u"Can't allocate the DIB handle");
        FBits = static_cast<uint8_t*>(Bits);
    }
    uint8_t* Bits() const override { return FBits; }
    HBITMAP__* Handle() const override { return FHandle.Handle(); }

private:
    TGdiObject<HBITMAP> FHandle;
    // Points into the section's own memory, so it is valid only while FHandle holds the section
    // and is never freed by itself.
    uint8_t* FBits = nullptr;
};

}  // namespace

// Throws when the section cannot be made, so callers never get null.
std::unique_ptr<TsfEffectSurface> MakeEffectDibSurface(Integer Width, Integer Height)
{
    return std::make_unique<TEffectDibSurface>(Width, Height);
}

// Copies the pixels and leaves hBmp to the caller; GetDIBits requires that it is not selected into
// a device context. A null or unreadable handle gives a 0 x 0 bitmap, not null.
std::unique_ptr<TsfEffectBmp> TsfEffectBmp::CreateFromhWnd(HBITMAP__* hBmp)
{
    BITMAP Info{};
    if (!hBmp || !GetObjectW(hBmp, sizeof Info, &Info)) return std::make_unique<TsfEffectBmp>(0, 0);
    auto B = std::make_unique<TsfEffectBmp>(Info.bmWidth, Info.bmHeight);
    if (!B->Bits) return B;
    TClientDC Screen(nullptr);
    BITMAPINFO Header = EffectHeader(B->Width, B->Height);
    // The pixels of any depth as 24-bit rows.
    GetDIBits(Screen, hBmp, 0, static_cast<UINT>(B->Height), B->Bits, &Header, DIB_RGB_COLORS);
    return B;
}

void TsfEffectBmp::Draw(HDC__* hDC, Integer x, Integer y)
{
    if (!Bits) return;
    const BITMAPINFO Info = EffectHeader(Width, Height);
    SetDIBitsToDevice(hDC, x, y, static_cast<DWORD>(Width), static_cast<DWORD>(Height), 0, 0, 0,
                      static_cast<UINT>(Height), Bits, &Info, DIB_RGB_COLORS);
}

// Scales the whole bitmap to cx by cy, using the stretching mode already set on hDC; a negative cx
// or cy mirrors it.
void TsfEffectBmp::Stretch(HDC__* hDC, Integer x, Integer y, Integer cx, Integer cy)
{
    if (!Bits) return;
    const BITMAPINFO Info = EffectHeader(Width, Height);
    StretchDIBits(hDC, x, y, cx, cy, 0, 0, Width, Height, Bits, &Info, DIB_RGB_COLORS, SRCCOPY);
}

// hx and hy are the place on hDC, x and y the place in this bitmap; both sides use the same
// extents, so nothing is scaled.
void TsfEffectBmp::DrawRect(HDC__* hDC, Integer hx, Integer hy, Integer x, Integer y, Integer cx, Integer cy)
{
    if (!Bits) return;
    const BITMAPINFO Info = EffectHeader(Width, Height);
    StretchDIBits(hDC, hx, hy + cy - 1, cx, 1 - cy, x, Height - y, cx, 1 - cy, Bits, &Info, DIB_RGB_COLORS,
                  SRCCOPY);
}
