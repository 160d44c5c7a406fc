// Processor features, function registries, the low-level span and wrap
// routines and the fixed-point helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "Component/Raster32/Ras32_Bindings.h"
#include "Component/Raster32/Ras32_LowLevel.h"
#include "Component/Raster32/Ras32_Math.h"
#include "Component/Raster32/Ras32_System.h"
#include "framework/runtime/SysUtils.h"

// Most checks run on hand-built identities passed to CpuSupportsFor, so they give the same answer
// on any machine. Only the last loop and ProcessorCount look at the processor the test runs on.
TEST(Ras32_System, FeatureRules)
{
    TCpuIdentity None;
    for (int s = ciMMX; s <= ciAVX2; ++s) EXPECT_FALSE(CpuSupportsFor(None, TCPUInstructionSet(s)));

    TCpuIdentity Pentium;  // family 5, MMX only
    Pentium.CpuidAvailable = true;
    // The family sits in bits 8 to 11 of the signature: 0x543 gives 5, and the 0x480 and 0x6F0
    // used below give 4 and 6.
    Pentium.Signature = 0x543;
    Pentium.FeatureBits = 0x00800000;
    EXPECT_TRUE(CpuSupportsFor(Pentium, ciMMX));
    EXPECT_FALSE(CpuSupportsFor(Pentium, ciEMMX));
    EXPECT_FALSE(CpuSupportsFor(Pentium, ciSSE));

    // The copy keeps the MMX bit and changes only the signature, so the refusal can come from
    // nothing but the family.
    TCpuIdentity Old = Pentium;  // family 4 reports nothing
    Old.Signature = 0x480;
    EXPECT_FALSE(CpuSupportsFor(Old, ciMMX));

    TCpuIdentity Sse = Pentium;  // SSE implies the MMX extensions
    Sse.Signature = 0x6F0;
    // Bits 23, 25 and 26: MMX, SSE and SSE2. No bit names the MMX extensions, so ciEMMX has to
    // follow from SSE.
    Sse.FeatureBits = 0x06800000;
    EXPECT_TRUE(CpuSupportsFor(Sse, ciEMMX));
    EXPECT_TRUE(CpuSupportsFor(Sse, ciSSE2));
    EXPECT_FALSE(CpuSupportsFor(Sse, ci3DNow));  // needs the extended leaf

    TCpuIdentity Amd = Pentium;
    Amd.ExtendedCpuidAvailable = true;
    // Bits 22, 30 and 31 of the extended leaf, one for each of the three sets expected below.
    // FeatureBits still holds MMX alone, so here ciEMMX does not come from SSE.
    Amd.ExtendedFeatureBits = 0xC0400000;
    EXPECT_TRUE(CpuSupportsFor(Amd, ciEMMX));
    EXPECT_TRUE(CpuSupportsFor(Amd, ci3DNow));
    EXPECT_TRUE(CpuSupportsFor(Amd, ci3DNowExt));

    TCpuIdentity Avx2 = Sse;  // AVX2 also needs the system to save the YMM registers
    Avx2.FeatureBitsEcx = 1u << 28;
    Avx2.StructuredBitsEbx = 1u << 5;
    EXPECT_FALSE(CpuSupportsFor(Avx2, ciAVX2));
    // The processor bits stay as they were. This flag alone turns the answer from false to true.
    Avx2.OsSavesYmm = true;
    EXPECT_TRUE(CpuSupportsFor(Avx2, ciAVX2));

    // The running processor: the feature set agrees with the rules.
    for (int s = ciMMX; s <= ciAVX2; ++s)
        EXPECT_EQ(HasCpuFeature(GetCpuFeatures(), TCPUInstructionSet(s)), CpuSupports(TCPUInstructionSet(s)));
    EXPECT_GE(ProcessorCount(), 1);
}

TEST(Ras32_System, PerfTimer)
{
    TPerfTimer Timer;
    Timer.Start();
    Int64 Us = Timer.ReadValue();
    EXPECT_GE(Us, 0);
    EXPECT_NE(Timer.ReadMilliseconds().find(u'.'), String::npos);
    // The size less the index of the point counts the point and three decimals: "0.012" has size 5
    // and its point at 1, which gives 4.
    EXPECT_EQ(Timer.ReadSeconds().size() - Timer.ReadSeconds().find(u'.'), 4u);
}

namespace {
int Proc1() { return 1; }
int Proc2() { return 2; }
int Proc3() { return 3; }
}  // namespace

TEST(Ras32_Bindings, FindFunctionAndRebind)
{
    TFunctionRegistry Registry;
    int (*Bound)() = nullptr;
    int (*Other)() = nullptr;
    // The registry is given the address of the pointer variable, so a later rebind can write the
    // chosen function into it. Bound and Other must therefore live as long as the registry
    // rebinds.
    Registry.RegisterBinding(7, &Bound);
    Registry.RegisterBinding(8, &Other);
    Registry.Add(7, Proc1);
    Registry.Add(7, Proc2);  // same priority, added later: wins
    Registry.Add(8, Proc3, 0x80);  // needs a set no processor has
    EXPECT_EQ(reinterpret_cast<int (*)()>(Registry.FindFunction(7)), Proc2);
    // Id 8 has a function that no processor can run and id 9 has none at all; both lookups give
    // null.
    EXPECT_EQ(Registry.FindFunction(8), nullptr);
    EXPECT_EQ(Registry.FindFunction(9), nullptr);

    Registry.RebindAll();
    // ASSERT rather than EXPECT: the next line calls through the pointer, so the test has to stop
    // here if it is null.
    ASSERT_NE(Bound, nullptr);
    EXPECT_EQ(Bound(), 2);
    EXPECT_EQ(Other, nullptr);

    // A priority callback: lower is better, the unusable value never binds.
    Registry.Rebind(7, [](const TFunctionInfo& Info) {
        // Proc1 is rated 5 and Proc2 9, so Proc1 is bound although the default order had chosen
        // Proc2.
        return reinterpret_cast<int (*)()>(Info.Proc) == Proc1 ? 5 : 9;
    });
    EXPECT_EQ(Bound(), 1);
    // With each candidate rated unusable the pointer goes back to null; it does not keep Proc1
    // from the rebind before.
    Registry.Rebind(7, [](const TFunctionInfo&) { return UnusablePriority; });
    EXPECT_EQ(Bound, nullptr);

    Registry.Clear();
    EXPECT_EQ(Registry.ItemCount(), 0);
    EXPECT_EQ(Registry.BindingCount(), 0);
}

TEST(Ras32_Bindings, UnitsRegisterTheirRegistries)
{
    bool LowLevel = false;
    for (auto& R : FunctionRegistries()) LowLevel |= R->Name() == u"Ras32_LowLevel bindings";
    EXPECT_TRUE(LowLevel);
    // The test switch binds the portable form, and back.
    BindForCpuFeatures(NoCpuFeatures);
    EXPECT_EQ(FillDwords, FillDwords_Store);  // the string store beats the plain loop
    // The bound pointers are shared by the whole process, so the processor's own choice is put
    // back before other tests run.
    BindForProcessor();
    if (CpuSupports(ciAVX2)) {
        EXPECT_EQ(FillDwords, FillDwords_AVX2);
    } else if (CpuSupports(ciSSE2)) {
        EXPECT_EQ(FillDwords, FillDwords_SSE2);
    }
}

TEST(Ras32_LowLevel, FillDwordsEveryForm)
{
    // The order matters: AVX2 stands last so that a smaller FormCount drops it, and the SIMD forms
    // start at index 2, where the large fills below begin.
    TFillDwordsProc* Forms[] = {FillDwords_Pas, FillDwords_Store, FillDwords_SSE2, FillDwords_AVX2};
    int FormCount = CpuSupports(ciAVX2) ? 4 : 3;
    Integer Compared = 0;
    for (int f = 0; f < FormCount; ++f)
        for (Integer Offset = 0; Offset < 8; ++Offset)
            for (Integer Count : {0, 1, 3, 4, 31, 32, 33, 63, 64, 65, 100, 257}) {
                // Eight successive offsets of 4 bytes meet each dword alignment within 32 bytes.
                // The furthest fill ends at 7 + 257 = 264, so at least 36 marked dwords remain
                // behind it to show an overrun.
                std::vector<Cardinal> Buf(300, 0xDEADBEEF);
                Forms[f](Buf.data() + Offset, Count, 0x12345678);
                for (Integer i = 0; i < 300; ++i) {
                    bool Inside = i >= Offset && i < Offset + Count;
                    ASSERT_EQ(Buf[i], Inside ? 0x12345678u : 0xDEADBEEFu) << f << " " << Offset << " " << Count;
                }
                ++Compared;
            }
    // Large fills take another path (around the caches) in the SIMD forms.
    std::vector<Cardinal> Big((4 << 20) + 40, 0xDEADBEEF);
    for (int f = 2; f < FormCount; ++f) {
        // The marker is written again for each form; otherwise the result of the form before would
        // hide dwords that this one missed.
        Big.assign(Big.size(), 0xDEADBEEF);
        // The fill covers indexes 3 to (4 << 20) + 35, which leaves three marked dwords in front
        // and four behind.
        Forms[f](Big.data() + 3, (4 << 20) + 33, 0xA5A5A5A5);
        for (size_t i = 0; i < Big.size(); ++i)
            ASSERT_EQ(Big[i], (i >= 3 && i < (4u << 20) + 36) ? 0xA5A5A5A5u : 0xDEADBEEFu) << f << " " << i;
        ++Compared;
    }
    std::printf("compared %d fills\n", Compared);
}

TEST(Ras32_LowLevel, MoveClipConstrain)
{
    Cardinal A[4] = {1, 2, 3, 4}, B[4] = {};
    MoveDwords(A, B, 3);
    EXPECT_EQ(B[2], 3u);
    EXPECT_EQ(B[3], 0u);
    // Source and destination may be the same block. This only asks that the call returns; the
    // contents are not compared.
    MoveDwords(A, A, 4);
    Integer x = 1, y = 2;
    SwapValues(x, y);
    EXPECT_EQ(x, 2);

    // The ends come in the wrong order and are sorted to -3 and 9. The limit 5 is excluded while
    // the returned end is included, so the span becomes 0 to 4.
    Integer a = 9, b = -3;
    EXPECT_TRUE(ClipSpan(a, b, 0, 5));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    a = 7, b = 9;
    EXPECT_FALSE(ClipSpan(a, b, 0, 5));

    EXPECT_EQ(ConstrainLow(-1, 0, 9), 0);
    EXPECT_EQ(ConstrainLow(12, 0, 9), 9);
    EXPECT_EQ(ConstrainUnordered(12, 9, 0), 9);
    EXPECT_EQ(ClampRange(5, 0, 3), 3);
    EXPECT_EQ(ClampByte(-4), 0);
    EXPECT_EQ(ClampByte(300), 255);
    EXPECT_EQ(MaxOf3(1, 7, 3), 7);
    EXPECT_EQ(MinOf3(4, 7, -3), -3);
}

TEST(Ras32_System, ParallelPartsCoverEachIndexOnce)
{
    struct TCase {
        size_t Count, MinShare, Grain;
    };
    // In the case {4096, 1, 4096} the only multiple of the grain below the count is 0, so all the
    // work has to fall into one part even though the minimum share is 1.
    const TCase Cases[] = {{0, 10, 1}, {1, 10, 1}, {9, 10, 1}, {100, 10, 1}, {1000, 7, 64}, {12345, 1000, 1024},
                           {4096, 1, 4096}, {100003, 1, 1}};
    for (const TCase& C : Cases) {
        // Parts may run on several threads at once, so the counters are atomic. The vector
        // value-initialises them to 0.
        std::vector<std::atomic<int>> Seen(C.Count);
        std::atomic<int> Calls{0};
        ParallelParts(C.Count, C.MinShare, C.Grain, [&](size_t From, size_t To) {
            ++Calls;
            EXPECT_LE(From, To);
            EXPECT_LE(To, C.Count);
            // Every part but the last starts on a multiple of the grain.
            EXPECT_EQ(From % C.Grain, 0u) << C.Count;
            for (size_t I = From; I < To; ++I) ++Seen[I];
        });
        // A count of 0 would be a gap between parts and 2 an overlap.
        for (size_t I = 0; I < C.Count; ++I) ASSERT_EQ(Seen[I], 1) << C.Count << " at " << I;
        EXPECT_EQ(Calls > 0, C.Count > 0) << C.Count;
        // Two parts need at least two minimum shares: 9 items with a share of 10 stay below 20 and
        // may not be split.
        if (C.Count < C.MinShare * 2) EXPECT_LE(Calls, 1) << C.Count;
    }
}

TEST(Ras32_System, PassesInsidePassesAndFromOtherThreadsRunWhole)
{
    // A pass asked for inside a part, and passes from several threads at once.
    constexpr size_t Outer = 64, Inner = 5000;
    std::vector<std::atomic<int>> Seen(Outer * Inner);
    auto Pass = [&](size_t Base) {
        ParallelParts(Outer, 1, 1, [&](size_t From, size_t To) {
            for (size_t K = From; K < To; ++K)
                ParallelParts(Inner, 100, 1, [&, K](size_t A, size_t B) {
                    for (size_t I = A; I < B; ++I) ++Seen[(K * Inner + I + Base) % Seen.size()];
                });
        });
    };
    std::vector<std::thread> Callers;
    for (size_t T = 0; T < 3; ++T) Callers.emplace_back(Pass, T * 7);
    // The test's own thread runs a fourth pass beside the three callers, hence the 4 expected
    // below.
    Pass(0);
    // The callers use Seen and Pass by reference, so they must be joined before the counters are
    // read and the locals go away.
    for (std::thread& T : Callers) T.join();
    for (size_t I = 0; I < Seen.size(); ++I) ASSERT_EQ(Seen[I], 4) << I;
}

namespace {
using TDeadline = std::chrono::steady_clock::time_point;
TDeadline In30Seconds() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

// Waits until Ready holds or the deadline passed; false when it never held.
template <class TReady>
bool WaitUntil(const TReady& Ready, TDeadline Deadline = In30Seconds())
{
    // Ready is asked before the clock, so a condition that already holds gives true even after the
    // deadline. The default deadline is worked out anew at each call.
    while (!Ready())
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        else
            std::this_thread::yield();
    return true;
}

// How many threads share a pass whose parts each wait for a second thread.
size_t ThreadsOfAPass()
{
    // Lock guards Seen. Distinct is atomic because the waiting parts read it without the lock.
    std::mutex Lock;
    std::vector<std::thread::id> Seen;
    std::atomic<size_t> Distinct{0};
    const TDeadline Deadline = In30Seconds();  // one for the pass: a pool left busy runs every part here
    ParallelParts(16, 1, 1, [&](size_t, size_t) {
        {
            std::lock_guard<std::mutex> Guard(Lock);
            if (std::find(Seen.begin(), Seen.end(), std::this_thread::get_id()) == Seen.end()) {
                Seen.push_back(std::this_thread::get_id());
                ++Distinct;
            }
        }
        // Holding the first thread here gives a second one time to take a part; otherwise one
        // thread could finish all 16 first. The guard's block has ended by now, since a second
        // thread needs the lock to register. With no second thread the deadline ends the wait and
        // the result is 1.
        WaitUntil([&] { return Distinct.load() >= 2; }, Deadline);
    });
    return Distinct.load();
}
}  // namespace

TEST(Ras32_System, APartThatFailsOnEitherSideIsRaisedAndThePoolRunsOn)
{
    if (ThreadsOfAPass() < 2) GTEST_SKIP() << "one processor: no helpers";
    // Low memory in a part on the caller's thread, then on a helper: the
    // caller gets the exception once every helper has left the part (the
    // helpers still read the pass's locals), and later passes are shared.
    for (const bool OnCaller : {true, false}) {
        const std::thread::id Caller = std::this_thread::get_id();
        std::atomic<bool> HelperIn{false}, Thrown{false};
        std::atomic<int> Finished{0};
        const auto Work = [&](size_t, size_t) {
            const bool Here = std::this_thread::get_id() == Caller;
            // True on the side that has to fail in this round; parts on the other side go on below
            // and outlast the throw.
            if (Here == OnCaller) {
                // Without this wait the caller could throw before a helper had entered a part, and
                // the case of a helper still at work would go untested.
                if (OnCaller) WaitUntil([&] { return HelperIn.load(); });
                // Set before the throw, because the parts on the other side wait for it and
                // nothing after the throw runs.
                Thrown = true;
                throw std::bad_alloc();
            }
            if (!Here) HelperIn = true;
            WaitUntil([&] { return Thrown.load(); });
            // Keeps the part busy for a while after the throw, so that a pass returning too early
            // is noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++Finished;
        };
        EXPECT_THROW(ParallelParts(16, 1, 1, Work), std::bad_alloc) << OnCaller;
        const int Seen = Finished.load();
        // Longer than the 20 ms a part sleeps, so a part left running would raise Finished within
        // this time.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Finished.load(), Seen) << "a part still ran after the pass ended, on caller " << OnCaller;
        EXPECT_GE(ThreadsOfAPass(), 2u) << OnCaller;
    }
}

TEST(Ras32_LowLevel, WideFillsAndCopiesMatchTheRowForms)
{
    // Around the size from which the work is split, ending off a page.
    for (Int64 Count : {Int64(0), Int64(1), Int64(1000), WideDwords - 1, WideDwords, WideDwords * 3 + 517}) {
        // One extra dword at each end serves as a guard; the calls get the address of the second
        // element.
        std::vector<Cardinal> Src(static_cast<size_t>(Count) + 2), Dst(Src.size(), 7);
        // The multiplier is odd, so the low 32 bits differ for each index and a block copied to
        // the wrong place cannot match.
        for (size_t I = 0; I < Src.size(); ++I) Src[I] = static_cast<Cardinal>(I * 2654435761u);
        MoveDwordsWide(Src.data() + 1, Dst.data() + 1, Count);
        EXPECT_EQ(Dst.front(), 7u);
        EXPECT_EQ(Dst.back(), 7u);
        EXPECT_TRUE(std::equal(Dst.begin() + 1, Dst.end() - 1, Src.begin() + 1)) << Count;
        FillDwordsWide(Dst.data() + 1, Count, 0xFF123456);
        EXPECT_EQ(Dst.front(), 7u);
        EXPECT_EQ(Dst.back(), 7u);
        // The guards hold 7, so the number of filled dwords has to equal Count exactly; for Count
        // 0 it is 0.
        EXPECT_EQ(std::count(Dst.begin(), Dst.end(), 0xFF123456u), Count) << Count;
    }
}

TEST(Ras32_LowLevel, WrapAndMirror)
{
    EXPECT_EQ(WrapRange(-1, 0, 9), 9);
    EXPECT_EQ(WrapRange(10, 0, 9), 0);
    EXPECT_EQ(WrapRange(-11, 0, 9), 9);
    // Both limits belong to the range, so 5 to 9 has a period of 5: 25 - 5 = 20 leaves no
    // remainder and gives the low limit.
    EXPECT_EQ(WrapRange(25, 5, 9), 5);
    // The end values are repeated at each turn (8, 9, 9, 8), so the period for 0 to 9 is 20 and 21
    // gives the same as 1.
    EXPECT_EQ(MirrorRange(10, 0, 9), 9);
    EXPECT_EQ(MirrorRange(-1, 0, 9), 0);
    EXPECT_EQ(MirrorRange(-2, 0, 9), 1);
    EXPECT_EQ(MirrorRange(21, 0, 9), 1);
    // The power-of-two forms agree with the general ones on their ranges.
    for (Integer v = -40; v < 40; ++v) {
        EXPECT_EQ(WrapRangePow2(v, 0, 7), WrapRange(v, 0, 7)) << v;
        EXPECT_EQ(MirrorRangePow2(v, 0, 7), MirrorRange(v, 0, 7)) << v;
        EXPECT_EQ(WrapRangePow2(v, 8, 15), WrapRange(v, 8, 15)) << v;
    }
    // Far-out values and empty ranges neither overflow nor divide by zero.
    EXPECT_EQ(WrapRange(INT32_MIN, 0, 9), WrapRange(INT32_MIN % 10 + 10, 0, 9));
    EXPECT_EQ(MirrorRange(INT32_MAX, 0, 0), 0);
    // An empty range, with its high limit below the low one, gives the low limit: 0 here and 3 in
    // the mirror case.
    EXPECT_EQ(WrapRange(5, 0, -1), 0);
    EXPECT_EQ(MirrorRange(5, 3, 2), 3);

    EXPECT_EQ(OptimalWrapProcFor(wmRepeat, 0, 7), WrapRangePow2);
    // 0 to 6 holds 7 values, which is no power of two, so the general form is chosen; 0 to 7 holds
    // 8.
    EXPECT_EQ(OptimalWrapProcFor(wmRepeat, 0, 6), WrapRange);
    EXPECT_EQ(OptimalWrapProcFor(wmMirror, 0, 15), MirrorRangePow2);
    EXPECT_EQ(OptimalWrapProcFor(wmClamp, 0, 7), ClampRange);
    EXPECT_EQ(WrapProcFor(wmMirror), MirrorRange);

    EXPECT_FLOAT_EQ(WrapFloat(7.5f, 3), 1.5f);
    // The result lies from 0 up to the limit also for negative input: -0.5 + 3 = 2.5.
    EXPECT_FLOAT_EQ(WrapFloat(-0.5f, 3), 2.5f);

    Integer R;
    EXPECT_EQ(DivRem(-7, 2, R), -3);
    // The quotient is cut toward zero and the remainder takes the sign of the dividend: -3 * 2 - 1
    // = -7.
    EXPECT_EQ(R, -1);
    EXPECT_EQ(DivRem(INT32_MIN, -1, R), INT32_MIN);  // no trap
    EXPECT_THROW(DivRem(1, 0, R), EInvalidArgument);
}

TEST(Ras32_LowLevel, ByteDivisions)
{
    // 255 * 255 is the largest product of two bytes, so the loop proves the shortcut for each
    // product that blending can give.
    for (Cardinal v = 0; v <= 255 * 255; ++v) ASSERT_EQ(DivBy255(v), Integer(v / 255)) << v;
    // Division toward zero, unlike an arithmetic shift, which would give -1 here and -2 for -513 /
    // 512.
    EXPECT_EQ(DivTrunc256(-1), 0);
    EXPECT_EQ(DivTrunc256(-256), -1);
    EXPECT_EQ(DivTrunc256(511), 1);
    EXPECT_EQ(DivTrunc512(-513), -1);
}

TEST(Ras32_Math, FixedPoint)
{
    // 0x10000 stands for one, so this is -0.5, and its floor is -1.
    EXPECT_EQ(FixedFloorInt(-0x8000), -1);
    EXPECT_EQ(FixedCeilInt(0x10001), 2);
    EXPECT_EQ(FixedCeilInt(0x7FFFFFFF), 0x8000);  // no overflow near the top
    EXPECT_EQ(FixedRoundInt(0x8000), 0);  // a half rounds down
    EXPECT_EQ(FixedRoundInt(0x8001), 1);
    EXPECT_EQ(FixedMultiply(0x18000, -0x20000), -0x30000);
    EXPECT_EQ(FixedDivide(0x30000, 0x20000), 0x18000);
    // -1 / 3 is -0x5555.55... in these units; rounding down would give -0x5556.
    EXPECT_EQ(FixedDivide(-0x10000, 0x30000), -0x5555);  // truncated toward zero
    EXPECT_THROW(FixedDivide(1, 0), EInvalidArgument);
    // The factor weighs the first value: a quarter of 4.0 and three quarters of 0 give 1.0.
    EXPECT_EQ(FixedLerp(0x4000, 0x40000, 0), 0x10000);
    EXPECT_EQ(FixedLerp(0x8000, 0, 0x20000), 0x10000);
}

TEST(Ras32_Math, IntegerAndTrigonometry)
{
    EXPECT_EQ(MulDivRounded(5, 1, 2), 3);
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    EXPECT_EQ(MulDivRounded(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRounded(5, -1, -2), 3);
    EXPECT_EQ(MulDivRounded(7, 3, 4), 5);
    EXPECT_EQ(MulDivRounded(1, 1, 0), -1);
    // The product 0x100000000 does not fit 32 bits. As with a divisor of 0, the answer is -1,
    // which a caller cannot tell from a true result of -1.
    EXPECT_EQ(MulDivRounded(0x40000000, 4, 1), -1);  // overflow
    EXPECT_EQ(MulDivRounded(INT32_MIN, 1, 1), INT32_MIN);
    EXPECT_EQ(HypotRounded(3, 4), 5);
    EXPECT_EQ(HypotRounded(1, 1), 1);
    EXPECT_FLOAT_EQ(HypotFloat(3, 4), 5);
    Single S, C;
    SinCosOf(0, S, C);
    EXPECT_FLOAT_EQ(C, 1);
    SinCosScaled(1.5707963f, 2, S, C);
    EXPECT_FLOAT_EQ(S, 2);
}
