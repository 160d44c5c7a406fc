#include "framework/runtime/System.h"

#include <algorithm>
#include <chrono>

bool TObject::ClassNameIs(const String& Name) const
{
    // Class names are ASCII: compared without regard to the case of a to z.
    auto Upper = [](Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; };
    const String Own = ClassName();
    return Own.size() == Name.size() &&
           std::equal(Own.begin(), Own.end(), Name.begin(), [&](Char A, Char B) { return Upper(A) == Upper(B); });
}

Cardinal& RandSeed()
{
    thread_local Cardinal Seed = 0;
    return Seed;
}

void Randomize()
{
    auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    RandSeed() = static_cast<Cardinal>(t ^ (t >> 32));
}

static Cardinal NextRandom()
{
    // Multiplier and increment of the classic 32-bit generator.
    Cardinal& s = RandSeed();
    s = s * 0x08088405u + 1u;
    return s;
}

Integer Random(Integer Range)
{
    Cardinal r = NextRandom();
    if (Range <= 0) return 0;
    // The high bits of the product are the best-distributed ones.
    return static_cast<Integer>((static_cast<UInt64>(r) * static_cast<UInt64>(Range)) >> 32);
}

Double Random()
{
    return static_cast<Double>(NextRandom()) / 4294967296.0;
}
