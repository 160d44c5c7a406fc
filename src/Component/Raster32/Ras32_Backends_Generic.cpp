#include "Component/Raster32/Ras32_Backends_Generic.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "framework/runtime/SysUtils.h"

namespace {
// Rows start on cache-line boundaries for the wide row routines.
constexpr std::align_val_t SurfaceAlignment{64};

// Surfaces freed lately, kept for the next surface of the same size or a
// little smaller: the first write to every page of fresh memory faults, which
// for a 96 MB picture costs from a quarter of a second to a second under
// Wine, against a few milliseconds for memory written before, and for a small
// picture (a thumbnail, a small file's picture, a reduced decode) costs more
// than decoding it. Pictures of one size come and go in turn (copies for
// undo, effect previews' working copies, documents switched, thumbnails of
// one box), so a few suffice; the oldest goes first. A preview that changes
// the size a little each time (a frame's width) takes the block of the one
// before when it is at most a quarter larger. Whole pictures and small ones
// are kept apart, so that a run of thumbnails never pushes out a photo's block.
class TSpareSurfaces {
public:
    // Blocks of KeptFrom bytes and more, below KeptBelow: at most MaxBlocks of
    // them, MaxTotal bytes in all.
    TSpareSurfaces(size_t KeptFrom, size_t KeptBelow, size_t MaxBlocks, size_t MaxTotal)
        : KeptFrom(KeptFrom), KeptBelow(KeptBelow), MaxBlocks(MaxBlocks), MaxTotal(MaxTotal)
    {
    }
    // Whether blocks of Bytes are this store's.
    bool Keeps(size_t Bytes) const { return Bytes >= KeptFrom && Bytes < KeptBelow && Bytes <= MaxTotal; }
    // A kept block of at least Bytes (its size in Got), or null.
    void* Take(size_t Bytes, size_t& Got)
    {
        if (!Keeps(Bytes)) return nullptr;
        std::lock_guard<std::mutex> Lock(FLock);
        size_t Best = FBlocks.size();
        for (size_t I = FBlocks.size(); I-- > 0;) {
            const size_t Size = FBlocks[I].Bytes;
            if (Size < Bytes || Size - Bytes > Bytes / 4) continue;
            if (Best == FBlocks.size() || Size < FBlocks[Best].Bytes) Best = I;
            if (Size == Bytes) break;
        }
        if (Best == FBlocks.size()) return nullptr;
        void* Memory = FBlocks[Best].Memory;
        Got = FBlocks[Best].Bytes;
        FTotal -= Got;
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(Best));
        return Memory;
    }
    // Keeps Memory or frees it.
    void Give(void* Memory, size_t Bytes)
    {
        if (Keeps(Bytes)) {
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
    const size_t KeptFrom, KeptBelow, MaxBlocks, MaxTotal;
    struct TBlock {
        void* Memory;
        size_t Bytes;
    };
    std::mutex FLock;
    std::vector<TBlock> FBlocks;
    size_t FTotal = 0;
};

// The store for blocks of Bytes: whole pictures from 8 MB (four of them, up
// to the memory budget's share), small ones from 64 KB (eight, 16 MB in all);
// smaller blocks the heap keeps anyway.
TSpareSurfaces& SpareSurfaces(size_t Bytes)
{
    // Never freed: bitmaps of static lifetime may release their surfaces after
    // any other static object has gone.
    constexpr size_t Whole = size_t(8) << 20;
    static TSpareSurfaces* Large =
        new TSpareSurfaces(Whole, SIZE_MAX, 4, static_cast<size_t>(MemoryBudget::SpareSurfaces));
    static TSpareSurfaces* Small =
        new TSpareSurfaces(size_t(64) << 10, Whole, 8, static_cast<size_t>(MemoryBudget::SmallSurfaces));
    return Bytes >= Whole ? *Large : *Small;
}
}  // namespace

void TMemoryBackend::AllocateSurface(Integer NewWidth, Integer NewHeight, bool ClearBuffer)
{
    Int64 Pixels = static_cast<Int64>(NewWidth) * NewHeight;
    if (NewWidth <= 0 || NewHeight <= 0 || Pixels > MaxBitmapPixels) throw EOutOfMemory(u"Out of memory");
    const size_t Bytes = static_cast<size_t>(Pixels) * sizeof(TColor32);
    size_t Got = Bytes;
    void* Block = SpareSurfaces(Bytes).Take(Bytes, Got);
    if (!Block) Block = ::operator new(Bytes, SurfaceAlignment, std::nothrow);
    if (!Block) throw EOutOfMemory(u"Out of memory");
    FBits = static_cast<PColor32Array>(Block);
    FBytes = Got;  // the whole block goes back when the surface is freed
    if (ClearBuffer) FillDwordsWide(FBits, Pixels, 0xFF000000);
}

void TMemoryBackend::ReleaseSurface()
{
    if (FBits) SpareSurfaces(FBytes).Give(FBits, FBytes);
    FBits = nullptr;
    FBytes = 0;
}
