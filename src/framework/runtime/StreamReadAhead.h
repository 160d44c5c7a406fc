// StreamReadAhead: a stream read through a block of its own. A reader that
// takes a few bytes at a time (a GIF's sub-block lengths and bytes, whether
// giflib, the picture class's size check or the size reader asks) costs one
// stream read a block instead of one (and a seek) a call: a file of one-byte
// sub-blocks took seconds a megabyte under Wine. Portable; never raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/runtime/Classes.h"

class TStreamReadAhead {
public:
    static constexpr size_t BlockSize = 64 * 1024;

    explicit TStreamReadAhead(TStream* Stream) : FStream(Stream) {}

    // Count bytes into Buffer: false at the end of the data or on a read
    // error (what was there is taken all the same).
    bool Read(void* Buffer, size_t Count);
    // Passes over Count bytes: false (nothing passed over) when fewer are left
    // or the stream cannot seek there.
    bool Skip(Int64 Count);
    // Where the reader has read to in the stream (the stream itself is ahead).
    Int64 Position() const { return FStreamAt - static_cast<Int64>(FFilled - FAt); }
    // Puts the stream where the reader has read to; false when it cannot.
    bool Settle();

private:
    bool Fill();

    TStream* FStream;
    std::unique_ptr<uint8_t[]> FBlock{new uint8_t[BlockSize]};
    size_t FAt = 0, FFilled = 0;
    Int64 FStreamAt = FStream->Position();
};
