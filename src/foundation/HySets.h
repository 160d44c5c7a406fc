// HySets: the sets the tables and the text routines pass: a set of column
// indexes and a set of byte values.
#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>

#include "framework/runtime/System.h"

// Sets: a set of column indexes 0..103 (13 bytes' worth of bits) and a set
// of 0..255.
using TColumnSet = std::bitset<104>;
using TByteSet = std::bitset<256>;

template <size_t N>
std::bitset<N> MakeSet(std::initializer_list<Integer> Members)
{
    std::bitset<N> S;
    for (Integer M : Members)
        if (M >= 0 && static_cast<size_t>(M) < N) S.set(static_cast<size_t>(M));
    return S;
}
inline TColumnSet ColumnSet(std::initializer_list<Integer> Members) { return MakeSet<104>(Members); }
inline TByteSet ByteSet(std::initializer_list<Integer> Members) { return MakeSet<256>(Members); }
