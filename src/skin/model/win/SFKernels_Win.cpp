#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SFUtils_Win.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/graphics/win/Graphics.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/sfeffbmp.h"

namespace {

// DIB sections of bitmaps that went, kept for the next bitmap of the same
// size: a control's paint makes its buffer and pieces anew each time, and
// under Wine every new section maps fresh memory and every freed one unmaps
// it, which costs more than the drawing. Small sections only, a few of them.
class TDibPool {
public:
    // A kept section of exactly Width x Height, its pixels cleared, or none.
    TGdiObject<HBITMAP> Take(Integer Width, Integer Height, TsfColor*& Bits)
    {
        std::lock_guard<std::mutex> Lock(FMutex);
        for (auto It = FKept.begin(); It != FKept.end(); ++It) {
            if (It->Width != Width || It->Height != Height) continue;
            TGdiObject<HBITMAP> Section = std::move(It->Section);
            Bits = It->Bits;
            FPixels -= size_t(Width) * size_t(Height);
            FKept.erase(It);
            GdiFlush();  // nothing may still be drawing into the pixels
            std::memset(Bits, 0, size_t(Width) * size_t(Height) * sizeof(TsfColor));
            return Section;
        }
        return {};
    }
    // Keeps a section no longer selected anywhere, or lets it go when it is
    // too large to keep; the oldest kept ones make room.
    void Give(TGdiObject<HBITMAP> Section, TsfColor* Bits, Integer Width, Integer Height)
    {
        const size_t Pixels = size_t(Width) * size_t(Height);
        if (Pixels > MaxSectionPixels) return;
        std::lock_guard<std::mutex> Lock(FMutex);
        while (!FKept.empty() && (FKept.size() >= MaxSections || FPixels + Pixels > MaxPoolPixels)) {
            FPixels -= size_t(FKept.front().Width) * size_t(FKept.front().Height);
            FKept.erase(FKept.begin());
        }
        FKept.push_back({std::move(Section), Bits, Width, Height});
        FPixels += Pixels;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> Lock(FMutex);
        FKept.clear();
        FPixels = 0;
    }

private:
    static constexpr size_t MaxSections = 32;
    static constexpr size_t MaxSectionPixels = 256 * 256;
    static constexpr size_t MaxPoolPixels = 1024 * 1024;
    struct TKept {
        TGdiObject<HBITMAP> Section;
        TsfColor* Bits;
        Integer Width, Height;
    };
    std::mutex FMutex;
    std::vector<TKept> FKept;
    size_t FPixels = 0;
};

TDibPool& DibPool()
{
    static TDibPool* Pool = new TDibPool;  // outlives every bitmap
    return *Pool;
}

// A DIB section selected into a memory device context for the bitmap's whole
// life; the context goes with the bitmap, the section back to the pool.
class TDibSurface : public TsfBitmapSurface {
public:
    TDibSurface(Integer Width, Integer Height) : FWidth(Width), FHeight(Height)
    {
        void* Bits = nullptr;
        FHandle = DibPool().Take(Width, Height, FBits);
        if (FHandle.Handle()) {
            Bits = FBits;
        } else {
            const BITMAPINFO Info = TopDownDibHeader(Width, Height, 32);
            FHandle.Reset(CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0));
        }
        if (!FHandle.Handle() || !Bits) throw Exception(u"Can't allocate the DIB handle");
        FBits = static_cast<TsfColor*>(Bits);
        try {
            FDC = std::make_unique<TMemoryDC>();
        } catch (EOutOfResources&) {
            throw Exception(u"Can't create compatible DC");
        }
        FSelected = std::make_unique<TSelectedObject>(FDC->Handle(), FHandle.Handle());
        if (!FSelected->Selected()) throw Exception(u"Can't bslect an object into DC");
    }
    ~TDibSurface() override
    {
        // The section leaves the context and the context goes before the section is kept.
        FSelected.reset();
        FDC.reset();
        DibPool().Give(std::move(FHandle), FBits, FWidth, FHeight);
    }
    TsfColor* Bits() const override { return FBits; }
    HDC__* DC() const override { return FDC->Handle(); }
    HBITMAP__* Handle() const override { return FHandle.Handle(); }

private:
    // The section is given to the pool once it left the context and the context went.
    TGdiObject<HBITMAP> FHandle;
    std::unique_ptr<TMemoryDC> FDC;
    std::unique_ptr<TSelectedObject> FSelected;
    TsfColor* FBits = nullptr;
    Integer FWidth, FHeight;
};

std::unique_ptr<TsfBitmapSurface> MakeDibSurface(Integer Width, Integer Height)
{
    return std::make_unique<TDibSurface>(Width, Height);
}

bool GInstalled = false;
HMODULE GMsImg = nullptr;
TsfKeyedCopy GTransparentBlt = nullptr;
FARPROC GAlphaBlend = nullptr;  // stored, never called
Integer GScreenDepth = 0;

void ShutdownWin()
{
    if (GMsImg) FreeLibrary(GMsImg);
    GMsImg = nullptr;
    GTransparentBlt = nullptr;
    SkinKeyedCopy = nullptr;  // the library that had it is gone
    GAlphaBlend = nullptr;
    FreeSkinBitmapRegistry();
    DibPool().Clear();
    FreeSkinPlatformFunctions();
    GInstalled = false;
}

void RebindCanvas(TPersistent* Canvas, HDC__* DC) { static_cast<TCanvas*>(Canvas)->SetHandle(DC); }

}  // namespace

// The effect bitmap's section (sfeffbmp_DC.cpp).
std::unique_ptr<TsfEffectSurface> MakeEffectDibSurface(Integer Width, Integer Height);
// Assign and AssignTo with the platform's pictures (SFBitmap_DC.cpp).
bool SkinBitmapAssignFrom(TsfBitmap* Bitmap, TPersistent* Source);
bool SkinBitmapAssignTo(TsfBitmap* Bitmap, TPersistent* Dest);

void InstallSkinKernelsWin()
{
    InstallSkinKernels();
    if (GInstalled) return;
    GInstalled = true;
    SfSurfaceFactory = MakeDibSurface;
    SfEffectSurfaceFactory = MakeEffectDibSurface;
    SfPlatformAssignFrom = SkinBitmapAssignFrom;
    SfPlatformAssignTo = SkinBitmapAssignTo;
    SfCanvasRebind = RebindCanvas;
    SkinPlatformShutdown = ShutdownWin;
    LoadSkinPlatformFunctions();

    // The transparent copy came with Windows 2000 (5.0).
    const DWORD Version = GetVersion();
    const Integer Major = Version & 0xFF, Minor = (Version >> 8) & 0xFF;
    if (Major > 5 || (Major == 5 && Minor <= 2)) {
        GMsImg = LoadLibraryW(L"msimg32.dll");
        if (GMsImg) {
            GTransparentBlt = reinterpret_cast<TsfKeyedCopy>(
                reinterpret_cast<void*>(GetProcAddress(GMsImg, "TransparentBlt")));
            GAlphaBlend = GetProcAddress(GMsImg, "AlphaBlend");
        }
    }
    TClientDC Screen(nullptr);
    GScreenDepth = GetDeviceCaps(Screen, BITSPIXEL) * GetDeviceCaps(Screen, PLANES);
    BindDCKeyedRoute(true);
}

void BindDCKeyedRoute(bool UseTransparentBlt)
{
    SkinKeyedCopy = UseTransparentBlt && GMsImg && GTransparentBlt && IsTrueColorScreen() ? GTransparentBlt : nullptr;
}

Integer ScreenColorDepth() { return GScreenDepth; }
bool IsTrueColorScreen() { return GScreenDepth >= 24; }
bool IsMsImgLoaded() { return GMsImg != nullptr; }
