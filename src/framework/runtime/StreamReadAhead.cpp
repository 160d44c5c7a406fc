/*
 * Serves small reads out of a block refilled from the stream, whose own position therefore runs
 * ahead of the reader's until Settle seeks it back. Position is FStreamAt less the unread bytes,
 * so FStreamAt has to move with each refill and seek.
 */
#include "framework/runtime/StreamReadAhead.h"

#include <algorithm>
#include <cstring>

bool TStreamReadAhead::Fill()
{
    Integer Got = 0;
    try {
        Got = FStream->Read(FBlock.get(), static_cast<Integer>(BlockSize));
    } catch (const Exception&) {
        return false;
    }
    if (Got <= 0) return false;
    FAt = 0;
    FFilled = static_cast<size_t>(Got);
    FStreamAt += Got;
    return true;
}

bool TStreamReadAhead::Read(void* Buffer, size_t Count)
{
    auto* Out = static_cast<uint8_t*>(Buffer);
    while (Count > 0) {
        if (FAt == FFilled && !Fill()) return false;
        const size_t N = std::min(Count, FFilled - FAt);
        std::memcpy(Out, FBlock.get() + FAt, N);
        FAt += N;
        Out += N;
        Count -= N;
    }
    return true;
}

bool TStreamReadAhead::Skip(Int64 Count)
{
    if (Count < 0) return false;
    if (Count <= static_cast<Int64>(FFilled - FAt)) {
        FAt += static_cast<size_t>(Count);
        return true;
    }
    try {
        const Int64 To = Position() + Count;
        if (To > FStream->Size() || FStream->Seek(To, soBeginning) != To) return false;
        FStreamAt = To;
    } catch (const Exception&) {
        return false;
    }
    // Emptying the block drops bytes from before the jump; Position then equals FStreamAt, and the
    // next Read refills from there.
    FAt = FFilled = 0;
    return true;
}

bool TStreamReadAhead::Settle()
{
    try {
        const Int64 To = Position();
        return FStream->Seek(To, soBeginning) == To;
    } catch (const Exception&) {
        return false;
    }
}
