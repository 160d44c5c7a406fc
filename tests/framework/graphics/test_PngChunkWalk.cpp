// The PNG readers' one chunk walk: what each chunk of a file is to every
// reader (the picture class, the image-file routines, the size reader), from
// the first chunk or from the one after the header. The readers' verdicts
// over whole files are in tests/PngVerdicts.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureClaims.h"
#include "framework/graphics/PngChunkWalk.h"

using namespace PngChunkRules;
using PictureClaims::TBytes;

namespace {

// Describes one chunk to build: its type, how many filler bytes it carries and, for damaged files,
// a false length.
struct TChunk {
    const char* Type;
    size_t Bytes = 0;
    // Signed and 64 bits wide, so that -1 can mean "no claim" while 0x80000000 still fits.
    int64_t Claim = -1;  // the length the head claims, when not the data's
};

// Joins the chunks in list order. The data is all filler, even in a header, so the expected kinds
// rest on type, length and order rather than on content.
TBytes Chunks(const std::vector<TChunk>& List)
{
    TBytes F;
    for (const TChunk& C : List)
        PictureClaims::PngChunk(F, C.Type, TBytes(C.Bytes, 7),
                                C.Claim >= 0 ? static_cast<uint32_t>(C.Claim) : static_cast<uint32_t>(C.Bytes));
    return F;
}

// Works on its own copy. Bytes must not exceed the size, or the unsigned subtraction wraps.
// Cutting 2 from a lone 20-byte IDAT leaves 30 of 32 bytes: the data is whole but its check sum is
// not.
TBytes Cut(TBytes F, size_t Bytes)
{
    F.resize(F.size() - Bytes);
    return F;
}

// The kinds the walk gives, up to and including the first that ends it.
std::string Walk(const TBytes& F, bool AfterHeader)
{
    // Indexed by the numeric value of TChunkKind, so the order here must follow that enumeration.
    static const char* const Names[] = {"Malformed", "Cut", "DataEnded", "Header", "Palette",
                                        "Transparency", "ImageData", "End", "Critical", "Ancillary"};
    // One walker serves the whole file, because the kind of a chunk depends on those before it.
    TPngChunkWalk W(AfterHeader);
    std::string Out;
    // Only a kind that ends the walk leaves this loop. End is not among them, since an end chunk
    // before the data is followed by more chunks.
    for (size_t At = 0;;) {
        const TChunkKind K = W.Next(F.data() + At, static_cast<int64_t>(F.size() - At));
        Out += std::string(Out.empty() ? "" : " ") + Names[static_cast<int>(K)];
        if (K == TChunkKind::Malformed || K == TChunkKind::Cut || K == TChunkKind::DataEnded ||
            K == TChunkKind::Critical)
            return Out;
        // Skips length, type and check sum, 4 bytes each, plus the data: a 13-byte header moves At
        // by 25. This relies on Next having ended the walk for a chunk that does not fit,
        // otherwise the remaining size above would wrap.
        At += 12 + ChunkLength(F.data() + At);
    }
}

}  // namespace

// Several cases come in pairs, because the same damage reads differently once image data has been
// seen: a digit in a type is Malformed before it, but merely gives DataEnded after it.
TEST(PngChunkWalk, EachChunkIsWhatTheRulesMakeIt)
{
    const TChunk H{"IHDR", 13}, D{"IDAT", 20}, E{"IEND"}, Text{"tEXt", 3};
    const struct {
        const char* What;
        TBytes File;
        bool AfterHeader;
        const char* Kinds;
    } Cases[] = {
        {"a whole picture", Chunks({H, D, D, E}), false, "Header ImageData ImageData DataEnded"},
        {"no end chunk", Chunks({H, D}), false, "Header ImageData DataEnded"},
        {"a text chunk before the header", Chunks({Text, H, D}), false, "Ancillary Header ImageData DataEnded"},
        {"the transparency before the header is one more ancillary chunk", Chunks({{"tRNS", 6}, H}), false,
         "Ancillary Header Cut"},
        {"a critical chunk before the header", Chunks({{"PLTE", 6}, H, D}), false, "Critical"},
        {"the image data before the header", Chunks({D, H}), false, "Critical"},
        {"a header of another length", Chunks({{"IHDR", 12}, D}), false, "Malformed"},
        {"a palette, the transparency, a second header and the end chunk before the data",
         Chunks({H, {"PLTE", 900}, {"tRNS", 2}, H, E, D}), false, "Header Palette Transparency Header End ImageData DataEnded"},
        {"a critical chunk of no known type", Chunks({H, {"QUAL", 1}, D}), false, "Header Critical"},
        {"a digit in a type before the data", Chunks({H, {"tE5t", 3}, D}), false, "Header Malformed"},
        {"a digit in a type after the data", Chunks({H, D, {"tE5t", 3}}), false, "Header ImageData DataEnded"},
        {"a claim past the end before the data", Chunks({H, {"tEXt", 4, 5000}, D}), false, "Header Cut"},
        {"a claim past the end after the data", Chunks({H, D, {"tEXt", 4, 5000}}), false,
         "Header ImageData DataEnded"},
        {"a length no chunk has", Chunks({H, {"tEXt", 4, 0x80000000}}), false, "Header Malformed"},
        {"a text chunk cuts the data apart", Chunks({H, D, Text, D}), false, "Header ImageData DataEnded"},
        {"from after the header", Chunks({Text, D, D, E}), true, "Ancillary ImageData ImageData DataEnded"},
        {"the data's check sum cut off", Cut(Chunks({D}), 2), true, "Cut"},
        {"no whole head before the data", TBytes(7, 0), true, "Cut"},
        {"no chunk at all", TBytes(), false, "Cut"},
    };
    for (const auto& C : Cases) EXPECT_EQ(Walk(C.File, C.AfterHeader), C.Kinds) << C.What;
}
