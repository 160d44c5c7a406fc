// HeapPeak: what a test program holds on the heap, now and at its peak since
// a mark, for tests that bound the memory an operation takes. It replaces
// the global allocation functions: include it in one source of a program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace HeapPeak {
inline std::atomic<size_t> Live{0}, Peak{0}, Blocks{0};

// The peak counts from here on.
inline size_t Mark()
{
    Peak = Live.load();
    return Peak;
}

// Each block keeps, before its first byte, the block malloc gave and its size.
inline void* Take(size_t Size, size_t Align)
{
    if (Align < alignof(std::max_align_t)) Align = alignof(std::max_align_t);
    const size_t Head = 2 * sizeof(void*);
    auto* Raw = static_cast<unsigned char*>(std::malloc(Size + Head + Align));
    if (!Raw) return nullptr;
    const uintptr_t At = (reinterpret_cast<uintptr_t>(Raw) + Head + Align - 1) & ~(uintptr_t(Align) - 1);
    auto* Slots = reinterpret_cast<void**>(At);
    Slots[-1] = reinterpret_cast<void*>(Size);
    Slots[-2] = Raw;
    ++Blocks;
    const size_t Now = Live += Size;
    for (size_t P = Peak; Now > P && !Peak.compare_exchange_weak(P, Now);) {
    }
    return Slots;
}

inline void Give(void* Block)
{
    if (!Block) return;
    auto* Slots = static_cast<void**>(Block);
    Live -= reinterpret_cast<size_t>(Slots[-1]);
    std::free(Slots[-2]);
}

inline void* TakeOrThrow(size_t Size, size_t Align)
{
    if (void* P = Take(Size, Align)) return P;
    throw std::bad_alloc();
}
}  // namespace HeapPeak

void* operator new(size_t Size) { return HeapPeak::TakeOrThrow(Size, 0); }
void* operator new[](size_t Size) { return HeapPeak::TakeOrThrow(Size, 0); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept { return HeapPeak::Take(Size, 0); }
void* operator new[](size_t Size, const std::nothrow_t&) noexcept { return HeapPeak::Take(Size, 0); }
void* operator new(size_t Size, std::align_val_t A) { return HeapPeak::TakeOrThrow(Size, size_t(A)); }
void* operator new[](size_t Size, std::align_val_t A) { return HeapPeak::TakeOrThrow(Size, size_t(A)); }
void* operator new(size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept
{
    return HeapPeak::Take(Size, size_t(A));
}
void* operator new[](size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept
{
    return HeapPeak::Take(Size, size_t(A));
}
void operator delete(void* P) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P) noexcept { HeapPeak::Give(P); }
void operator delete(void* P, size_t) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P, size_t) noexcept { HeapPeak::Give(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { HeapPeak::Give(P); }
void operator delete(void* P, std::align_val_t) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P, std::align_val_t) noexcept { HeapPeak::Give(P); }
void operator delete(void* P, size_t, std::align_val_t) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P, size_t, std::align_val_t) noexcept { HeapPeak::Give(P); }
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept { HeapPeak::Give(P); }
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept { HeapPeak::Give(P); }
