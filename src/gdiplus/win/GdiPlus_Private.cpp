// The GDI+ object layer's module-wide state (gdiplus/win/GdiPlus_Private.h):
// the wrapper counters and the cached objects, the start-up and shut-down that
// make and release them, and the base wrapper's allocation that counts.
#include "gdiplus/win/GdiPlus_Private.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/runtime/SysUtils.h"

namespace GdiPlusPrivate {

std::atomic<Int64> WrappersCreated{0};
std::atomic<Int64> WrappersFreed{0};

TCaches& Caches()
{
    // Never destroyed: the static objects of other units may still ask for it.
    static TCaches* Instance = new TCaches;
    return *Instance;
}

}  // namespace GdiPlusPrivate

namespace {

Integer StartupCount = 0;  // constant-initialised before any start-up runs
ULONG_PTR StartupToken = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Start-up and shut-down

TGdiplusStartup::TGdiplusStartup()
{
    if (StartupCount++ != 0) return;
    Caches().EncodersEnumerated = false;
    gp::GdiplusStartupInput Input;  // version 1, no debug callback, background thread and external codecs on
    gp::GdiplusStartup(&StartupToken, &Input, nullptr);
}

TGdiplusStartup::~TGdiplusStartup()
{
    if (--StartupCount != 0) return;
    Caches().Release();
    gp::GdiplusShutdown(StartupToken);
}

TGPObjectCounts GPObjectCounts() { return TGPObjectCounts{WrappersCreated.load(), WrappersFreed.load()}; }

// ---------------------------------------------------------------------------
// TGdiplusBase

void* TGdiplusBase::operator new(size_t Size)
{
    void* P = GdipAlloc(Size);
    if (!P) throw EOutOfMemory(u"Out of memory");
    ++WrappersCreated;
    return P;
}

void TGdiplusBase::operator delete(void* P) noexcept
{
    if (!P) return;
    ++WrappersFreed;
    GdipFree(P);
}

bool TGdiplusBase::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGdiplusBase>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}
