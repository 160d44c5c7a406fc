#include "Component/Raster32/Ras32_System.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "framework/runtime/SysUtils.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define LM_RAS32_X86 1
#endif

namespace {

// Leaf-1 EDX masks, and the extended-leaf masks of the AMD extensions.
constexpr Cardinal MaskMMX = 0x00800000;
constexpr Cardinal MaskSSE = 0x02000000;
constexpr Cardinal MaskSSE2 = 0x04000000;
constexpr Cardinal MaskEMMX = 0x00400000;      // 0x80000001 EDX
constexpr Cardinal Mask3DNow = 0x80000000;     // 0x80000001 EDX
constexpr Cardinal Mask3DNowExt = 0x40000000;  // 0x80000001 EDX
constexpr Cardinal MaskOSXSAVE = 1u << 27;     // leaf 1 ECX
constexpr Cardinal MaskAVX = 1u << 28;         // leaf 1 ECX
constexpr Cardinal MaskAVX2 = 1u << 5;         // leaf 7 EBX

TCpuIdentity ReadCpuIdentity()
{
    TCpuIdentity Cpu;
#ifdef LM_RAS32_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid_max tests the identification flag on 32-bit processors.
    unsigned MaxLeaf = __get_cpuid_max(0, nullptr);
    if (MaxLeaf == 0) return Cpu;
    Cpu.CpuidAvailable = true;
    __cpuid(1, a, b, c, d);
    Cpu.Signature = a;
    Cpu.FeatureBits = d;
    Cpu.FeatureBitsEcx = c;
    if (MaxLeaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        Cpu.StructuredBitsEbx = b;
    }
    if ((Cpu.FeatureBitsEcx & MaskOSXSAVE) != 0) {
        unsigned Lo = 0, Hi = 0;
        // xgetbv with ECX = 0 reads XCR0; written as bytes so that no target flag is needed.
        __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(Lo), "=d"(Hi) : "c"(0));
        (void)Hi;
        Cpu.OsSavesYmm = (Lo & 6) == 6;
    }
    unsigned MaxExt = __get_cpuid_max(0x80000000, nullptr);
    Cpu.ExtendedCpuidAvailable = MaxExt > 0x80000000;
    if (Cpu.ExtendedCpuidAvailable) {
        __cpuid(0x80000001, a, b, c, d);
        Cpu.ExtendedFeatureBits = d;
    }
#endif
    return Cpu;
}

TCPUFeatures GFeatures = 0;
bool GDetected = false;

Int64 CounterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr Int64 CounterFrequency = 1000000000;  // the counter counts nanoseconds

}  // namespace

const TCpuIdentity& CpuIdentity()
{
    static const TCpuIdentity Cpu = ReadCpuIdentity();
    return Cpu;
}

bool CpuidAvailable() { return CpuIdentity().CpuidAvailable; }
Cardinal CpuSignature() { return CpuIdentity().Signature; }
Cardinal CpuFeatureBits() { return CpuIdentity().FeatureBits; }
bool ExtendedCpuidAvailable() { return CpuIdentity().ExtendedCpuidAvailable; }
Cardinal ExtendedCpuFeatureBits() { return CpuIdentity().ExtendedFeatureBits; }

bool CpuSupportsFor(const TCpuIdentity& Cpu, TCPUInstructionSet Set)
{
    if (!Cpu.CpuidAvailable || ((Cpu.Signature >> 8) & 0xF) < 5) return false;
    switch (Set) {
    case ciMMX: return (Cpu.FeatureBits & MaskMMX) != 0;
    case ciEMMX:
        // SSE implies the MMX extensions.
        if ((Cpu.FeatureBits & MaskSSE) != 0) return true;
        return Cpu.ExtendedCpuidAvailable && (Cpu.ExtendedFeatureBits & MaskEMMX) != 0;
    case ciSSE: return (Cpu.FeatureBits & MaskSSE) != 0;
    case ciSSE2: return (Cpu.FeatureBits & MaskSSE2) != 0;
    case ci3DNow: return Cpu.ExtendedCpuidAvailable && (Cpu.ExtendedFeatureBits & Mask3DNow) != 0;
    case ci3DNowExt: return Cpu.ExtendedCpuidAvailable && (Cpu.ExtendedFeatureBits & Mask3DNowExt) != 0;
    case ciAVX2:
        // The processor must have it and the system must save the YMM registers.
        return (Cpu.FeatureBitsEcx & MaskAVX) != 0 && Cpu.OsSavesYmm &&
               (Cpu.StructuredBitsEbx & MaskAVX2) != 0;
    }
    return false;
}

bool CpuSupports(TCPUInstructionSet Set) { return CpuSupportsFor(CpuIdentity(), Set); }

void DetectCpuFeatures()
{
    if (GDetected) return;
    TCPUFeatures Features = 0;
    for (int s = ciMMX; s <= ciAVX2; ++s)
        if (CpuSupports(static_cast<TCPUInstructionSet>(s))) Features |= CpuFeature(static_cast<TCPUInstructionSet>(s));
    GFeatures = Features;
    GDetected = true;
}

TCPUFeatures GetCpuFeatures()
{
    DetectCpuFeatures();
    return GFeatures;
}

Integer ProcessorCount()
{
    // Asked once: the system reads it from a file on every call (a few
    // microseconds, the larger part of a small stretch's own time), and every
    // pass asks.
    static const Integer Count = [] {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<Integer>(n);
    }();
    return Count;
}

namespace {
// The threads that share whole-picture passes, made once: a thread made for
// each pass costs more than the pass under Wine on a busy machine. One pass
// at a time; a pass asked for while one runs (from another thread, or from
// inside a part) runs on its caller's thread alone.
class TPassPool {
public:
    explicit TPassPool(size_t Helpers)
    {
        for (size_t I = 0; I < Helpers; ++I) {
            try {
                std::thread(&TPassPool::Serve, this).detach();
            } catch (const std::system_error&) {
                break;  // fewer helpers
            }
        }
    }
    // False when a pass is running already.
    bool Run(size_t Parts, const std::function<void(size_t)>& Part)
    {
        bool Expected = false;
        if (!FBusy.compare_exchange_strong(Expected, true)) return false;
        {
            std::lock_guard<std::mutex> Lock(FLock);
            FPart = &Part;
            FParts = Parts;
            FDone = 0;
            FNext.store(0);
            ++FGeneration;
        }
        FWake.notify_all();
        Take();
        // Every helper is out of the part before it goes out of scope, also
        // when a part failed; the first failure is the caller's to handle.
        std::exception_ptr Error;
        {
            std::unique_lock<std::mutex> Lock(FLock);
            FFinished.wait(Lock, [this] { return FDone == FParts && FInside == 0; });
            FPart = nullptr;
            Error = std::move(FError);
            FError = nullptr;
            FFailed.store(false);
        }
        FBusy.store(false);
        if (Error) std::rethrow_exception(Error);
        return true;
    }

private:
    void Serve()
    {
        std::uint64_t Seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> Lock(FLock);
                FWake.wait(Lock, [&] { return FGeneration != Seen; });
                Seen = FGeneration;
                if (!FPart) continue;
                ++FInside;
            }
            Take();
            std::lock_guard<std::mutex> Lock(FLock);
            --FInside;
            FFinished.notify_all();
        }
    }
    // Parts of the running pass, until none is left. A part that fails
    // (low memory in a large picture) is kept for the caller, and the parts
    // after it are passed over: its pass is lost anyway.
    void Take()
    {
        for (;;) {
            const size_t K = FNext.fetch_add(1);
            if (K >= FParts) return;
            if (!FFailed.load()) {
                try {
                    (*FPart)(K);
                } catch (...) {
                    std::lock_guard<std::mutex> Lock(FLock);
                    if (!FError) FError = std::current_exception();
                    FFailed.store(true);
                }
            }
            std::lock_guard<std::mutex> Lock(FLock);
            ++FDone;
            if (FDone == FParts) FFinished.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake, FFinished;
    std::atomic<bool> FBusy{false}, FFailed{false};
    std::exception_ptr FError;
    std::atomic<size_t> FNext{0};
    const std::function<void(size_t)>* FPart = nullptr;
    size_t FParts = 0, FDone = 0, FInside = 0;
    std::uint64_t FGeneration = 0;
};

size_t PoolThreads()
{
    return std::min<size_t>(static_cast<size_t>(ProcessorCount()), static_cast<size_t>(MemoryBudget::PassThreads));
}

std::atomic<size_t> PassThreadLimit{0};

size_t PassThreads()
{
    const size_t Limit = PassThreadLimit.load();
    return Limit ? std::min(PoolThreads(), Limit) : PoolThreads();
}

TPassPool& PassPool()
{
    // Never freed: its threads wait for work until the process ends.
    static TPassPool* Pool = new TPassPool(PoolThreads() - 1);
    return *Pool;
}
}  // namespace

void SetPassThreadLimit(size_t Limit) { PassThreadLimit.store(Limit); }

size_t PassThreadCount() { return PassThreads(); }

void ParallelParts(size_t Count, size_t MinShare, size_t Grain, const std::function<void(size_t, size_t)>& Work)
{
    if (Grain == 0) Grain = 1;
    const size_t Parts = std::min(PassThreads(), std::max<size_t>(Count / std::max<size_t>(MinShare, 1), 1));
    if (Parts < 2) {
        if (Count > 0) Work(0, Count);
        return;
    }
    const size_t Share = (Count / Parts + Grain - 1) / Grain * Grain;
    const size_t Cut = (Count + Share - 1) / Share;
    const std::function<void(size_t)> Part = [&](size_t K) { Work(K * Share, std::min((K + 1) * Share, Count)); };
    if (Cut < 2 || !PassPool().Run(Cut, Part))
        for (size_t K = 0; K < Cut; ++K) Part(K);
}

Cardinal TickCount() { return static_cast<Cardinal>(CounterNow() / 1000000); }

// ---------------------------------------------------------------------------
// TPerfTimer

void TPerfTimer::Start() { FPerformanceCountStart = CounterNow(); }

void TPerfTimer::Stop()
{
    FPerformanceCountStop = CounterNow();
    FFrequency = CounterFrequency;
}

Int64 TPerfTimer::ReadValue()
{
    Stop();
    Assert(FFrequency > 0);
    Int64 Delta = FPerformanceCountStop - FPerformanceCountStart;
    return Round(static_cast<Extended>(Delta) * 1000000 / FFrequency);
}

String TPerfTimer::ReadNanoseconds() { return IntToStr(ReadValue()); }

String TPerfTimer::ReadMilliseconds()
{
    Stop();
    Assert(FFrequency > 0);
    Int64 Delta = FPerformanceCountStop - FPerformanceCountStart;
    return FloatToStrF(static_cast<Extended>(Delta) * 1000 / FFrequency, ffFixed, 15, 3);
}

String TPerfTimer::ReadSeconds()
{
    Stop();
    Int64 Delta = FPerformanceCountStop - FPerformanceCountStart;
    return FloatToStrF(static_cast<Extended>(Delta) / FFrequency, ffFixed, 15, 3);
}
