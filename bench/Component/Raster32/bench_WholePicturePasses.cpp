// Whole-picture fills and copies of a 6000 x 4000 raster under Wine, on one
// thread and split among the processors as the raster engine now does them,
// into fresh memory (every page faulted on its first write) and into memory
// used before: run by scripts/bench-user-waits.sh.
//   bench_WholePicturePasses [REPEATS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Component/Raster32/Ras32_LowLevel.h"
#include "Component/Raster32/Ras32_System.h"
#include "WinTiming.h"

namespace {
constexpr size_t Count = size_t(6000) * 4000;

Cardinal* Fresh() { return static_cast<Cardinal*>(::operator new(Count * sizeof(Cardinal), std::align_val_t{64})); }
void Free(Cardinal* P) { ::operator delete(P, std::align_val_t{64}); }

void Row(const char* Name, std::pair<double, double> T)
{
    std::printf("  %-44s %8.1f / %8.1f\n", Name, T.first, T.second);
    std::fflush(stdout);
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int Repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    std::printf("whole-picture passes over 6000 x 4000 (96 MB), %d processors, %d repeats (ms: median / fastest)\n",
                static_cast<int>(ProcessorCount()), Repeats);
    Cardinal* Src = Fresh();
    FillDwordsWide(Src, Int64(Count), 0xFF102030);
    Cardinal* Used = Fresh();
    FillDwordsWide(Used, Int64(Count), 0);
    Row("fill, fresh memory, one thread", TimeRepeats(Repeats, [] {
            Cardinal* P = Fresh();
            for (size_t I = 0; I < Count; I += 1 << 28) FillDwords(P + I, Integer(std::min<size_t>(Count - I, 1 << 28)), 7);
            Free(P);
        }));
    Row("fill, fresh memory, split", TimeRepeats(Repeats, [] {
            Cardinal* P = Fresh();
            FillDwordsWide(P, Int64(Count), 7);
            Free(P);
        }));
    Row("copy, fresh memory, one thread", TimeRepeats(Repeats, [Src] {
            Cardinal* P = Fresh();
            std::memcpy(P, Src, Count * sizeof(Cardinal));
            Free(P);
        }));
    Row("copy, fresh memory, split", TimeRepeats(Repeats, [Src] {
            Cardinal* P = Fresh();
            MoveDwordsWide(Src, P, Int64(Count));
            Free(P);
        }));
    Row("copy, memory used before, one thread",
        TimeRepeats(Repeats, [Src, Used] { std::memcpy(Used, Src, Count * sizeof(Cardinal)); }));
    Row("copy, memory used before, split", TimeRepeats(Repeats, [Src, Used] { MoveDwordsWide(Src, Used, Int64(Count)); }));
    Free(Src);
    Free(Used);
    return 0;
}
