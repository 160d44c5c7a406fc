#include "Component/Raster32/Ras32_Backends_Generic.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "framework/runtime/SysUtils.h"

namespace {
// Rows start on cache-line boundaries for the wide row routines.
constexpr std::align_val_t SurfaceAlignment{64};

// Surfaces of whole pictures freed lately, kept for the next surface of the
// same size: the first write to every page of fresh memory faults, which for
// a 96 MB picture costs from a quarter of a second to a second under Wine,
// against a few milliseconds for memory written before. Pictures of one size
// come and go in turn (copies for undo, effect previews' working copies,
// documents switched), so a few suffice; the oldest goes first.
class TSpareSurfaces {
public:
    void* Take(size_t Bytes)
    {
        if (Bytes < KeptFrom) return nullptr;
        std::lock_guard<std::mutex> Lock(FLock);
        for (size_t I = FBlocks.size(); I-- > 0;)
            if (FBlocks[I].Bytes == Bytes) {
                void* Memory = FBlocks[I].Memory;
                FTotal -= Bytes;
                FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(I));
                return Memory;
            }
        return nullptr;
    }
    // Keeps Memory or frees it.
    void Give(void* Memory, size_t Bytes)
    {
        if (Bytes >= KeptFrom && Bytes <= MaxTotal) {
            std::vector<TBlock> Dropped;
            {
                std::lock_guard<std::mutex> Lock(FLock);
                FBlocks.push_back({Memory, Bytes});
                FTotal += Bytes;
                while (FBlocks.size() > MaxBlocks || FTotal > MaxTotal) {
                    Dropped.push_back(FBlocks.front());
                    FTotal -= FBlocks.front().Bytes;
                    FBlocks.erase(FBlocks.begin());
                }
            }
            for (const TBlock& B : Dropped) ::operator delete(B.Memory, SurfaceAlignment);
            return;
        }
        ::operator delete(Memory, SurfaceAlignment);
    }

private:
    static constexpr size_t KeptFrom = size_t(8) << 20, MaxBlocks = 4, MaxTotal = size_t(400) << 20;
    struct TBlock {
        void* Memory;
        size_t Bytes;
    };
    std::mutex FLock;
    std::vector<TBlock> FBlocks;
    size_t FTotal = 0;
};

TSpareSurfaces& SpareSurfaces()
{
    // Never freed: bitmaps of static lifetime may release their surfaces after
    // any other static object has gone.
    static TSpareSurfaces* Spares = new TSpareSurfaces;
    return *Spares;
}
}  // namespace

void TMemoryBackend::AllocateSurface(Integer NewWidth, Integer NewHeight, bool ClearBuffer)
{
    Int64 Pixels = static_cast<Int64>(NewWidth) * NewHeight;
    if (NewWidth <= 0 || NewHeight <= 0 || Pixels > MaxBitmapPixels) throw EOutOfMemory(u"Out of memory");
    const size_t Bytes = static_cast<size_t>(Pixels) * sizeof(TColor32);
    void* Block = SpareSurfaces().Take(Bytes);
    if (!Block) Block = ::operator new(Bytes, SurfaceAlignment, std::nothrow);
    if (!Block) throw EOutOfMemory(u"Out of memory");
    FBits = static_cast<PColor32Array>(Block);
    FBytes = Bytes;
    if (ClearBuffer) FillDwordsWide(FBits, Pixels, 0xFF000000);
}

void TMemoryBackend::ReleaseSurface()
{
    if (FBits) SpareSurfaces().Give(FBits, FBytes);
    FBits = nullptr;
    FBytes = 0;
}
