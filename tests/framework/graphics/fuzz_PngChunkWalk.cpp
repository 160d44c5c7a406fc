// Fuzz target of the PNG readers' one chunk walk: the first byte says whether
// the walk starts after the header, the rest is the chunks after a PNG's
// signature. Every chunk the walk lets a reader take lies whole in the data,
// with a length and a type a chunk may have, a header before any other
// critical chunk, nothing but image data within its run; the walk ends.
#include <cstring>

#include "FuzzSupport.h"
#include "framework/graphics/PngChunkWalk.h"

using namespace PngChunkRules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1) return 0;
    const bool AfterHeader = Data[0] & 1;
    ++Data, --Size;
    TPngChunkWalk Walk(AfterHeader);
    bool Header = AfterHeader, Ended = false;
    for (size_t At = 0, Steps = 0; !Ended; ++Steps) {
        FuzzCheck(Steps <= Size / 12 + 1, "the walk does not end");
        const TChunkKind Kind = Walk.Next(Data + At, static_cast<int64_t>(Size - At));
        switch (Kind) {
            case TChunkKind::Malformed:
            case TChunkKind::Cut:
            case TChunkKind::Critical:
            case TChunkKind::DataEnded: Ended = true; continue;
            default: break;
        }
        const uint32_t Length = ChunkLength(Data + At);
        FuzzCheck(Size - At >= 12 && Size - At - 12 >= Length, "a chunk taken past the data's end");
        FuzzCheck(ChunkTypeValid(Data + At + 4), "a chunk taken with a type no chunk has");
        FuzzCheck(Header || Kind == TChunkKind::Header || Kind == TChunkKind::Ancillary,
                  "a critical chunk taken before the header");
        FuzzCheck(!Walk.InData() || Kind == TChunkKind::ImageData, "another chunk taken within the image data");
        if (Kind == TChunkKind::Header) FuzzCheck(Length == HeaderLength, "a header of another length");
        Header = Header || Kind == TChunkKind::Header;
        FuzzCheck(Walk.HeaderSeen() == Header, "the walk lost the header");
        At += 12 + size_t(Length);
    }
    return 0;
}
