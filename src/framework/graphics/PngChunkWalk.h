// PngChunkWalk: the one walk over a PNG's chunks that every reader of the
// program takes (the picture class, the image-file routines, the size
// reader), so that a file gets one verdict and the same pixels wherever it
// is opened. Each reader reads the bytes its own way (a stream, memory) and
// hands each chunk's head to the walk, which says what the chunk is by these
// rules:
// - a chunk type is four letters, a length at most MaxChunkLength, the
//   header's 13 bytes; a chunk the reading reaches that breaks any of these
//   is damage (Malformed), as is one whose claim (with its check sum) goes
//   past the data's end (Cut);
// - ancillary chunks before the header are passed over, a critical one is
//   damage;
// - the picture ends with its image data: nothing after the first run of
//   image-data chunks is read (an end chunk, or none; a chunk of any claim or
//   type: DataEnded), as libpng reads no further for the pixels;
// - the pixels come from the critical chunks and the transparency chunk
//   alone: every other ancillary chunk, whether libpng knows its type or not,
//   is passed over unread (libpng would take a chunk it reads whole, cleared,
//   as long as its header claims, gigabytes in a file of a few hundred bytes);
// - a palette in a picture that is not indexed is only a suggestion, passed
//   over unread whatever its length (its check sum still counts: the chunk is
//   critical); an indexed picture's holds at most 256 entries, and entries
//   past what its depth can index are never used.
// What libpng refuses (two palettes in a truecolour picture, a palette's bad
// check sum) is left to it on every road, and so is damage on every road.
// Portable, no library.
#pragma once

#include <cstdint>

namespace PngChunkRules {

constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;
// The most a palette holds, and so the most of one read.
constexpr uint32_t MaxPaletteBytes = 3 * 256;
constexpr uint32_t HeaderLength = 13;

inline bool ChunkTypeValid(const uint8_t* Type)
{
    for (int I = 0; I < 4; ++I)
        if (!((Type[I] >= 'A' && Type[I] <= 'Z') || (Type[I] >= 'a' && Type[I] <= 'z'))) return false;
    return true;
}

inline bool ChunkIsCritical(const uint8_t* Type) { return (Type[0] & 0x20) == 0; }

inline uint32_t ChunkLength(const uint8_t* Head)
{
    return uint32_t(Head[0]) << 24 | uint32_t(Head[1]) << 16 | uint32_t(Head[2]) << 8 | Head[3];
}

// What a chunk is to the readers.
enum class TChunkKind : uint8_t {
    Malformed,     // a length or type no chunk has (or a header of another length): damage
    Cut,           // its claim and check sum go past the data's end (or no whole head is left): damage
    DataEnded,     // the first chunk after the image data, or the data's end there: the picture is whole
    Header,        // IHDR
    Palette,       // PLTE
    Transparency,  // tRNS
    ImageData,     // IDAT of the first run
    End,           // IEND before the image data
    Critical,      // a critical chunk no reader reads, or any critical chunk but the header before it: damage
    Ancillary,     // any other ancillary chunk: passed over unread
};

class TPngChunkWalk {
public:
    // A walk from the first chunk after the signature; AfterHeader: from the
    // chunk after the header, which the reader has taken itself.
    explicit TPngChunkWalk(bool AfterHeader = false) : FHeaderSeen(AfterHeader) {}

    // The chunk at hand: Head its first 8 bytes (length and type; only read
    // when Left is at least 8), Left the bytes of the data from its start on.
    // The walk moves past it.
    TChunkKind Next(const uint8_t* Head, int64_t Left);

    bool HeaderSeen() const { return FHeaderSeen; }
    bool InData() const { return FInData; }

private:
    bool FHeaderSeen, FInData = false;
};

}  // namespace PngChunkRules
