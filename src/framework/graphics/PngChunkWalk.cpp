/*
 * Classifies PNG chunks from their heads alone; two flags, header seen and image data begun, make
 * the answer depend on what came before.
 */
#include "framework/graphics/PngChunkWalk.h"

#include <cstring>

namespace PngChunkRules {

TChunkKind TPngChunkWalk::Next(const uint8_t* Head, int64_t Left)
{
    if (Left < 8) return FInData ? TChunkKind::DataEnded : TChunkKind::Cut;
    const uint8_t* Type = Head + 4;
    auto Is = [Type](const char* Name) { return std::memcmp(Type, Name, 4) == 0; };
    // Tested before length and type, so a damaged chunk after the image data still ends the
    // picture instead of spoiling it.
    if (FInData && !Is("IDAT")) return TChunkKind::DataEnded;
    const uint32_t Length = ChunkLength(Head);
    if (Length > MaxChunkLength || !ChunkTypeValid(Type) || (Is("IHDR") && Length != HeaderLength))
        return TChunkKind::Malformed;
    // The 12 are length, type and check sum: a 13-byte header needs Left of 25. With Left 8 to 11
    // the signed difference is negative, so even an empty chunk is Cut.
    if (Left - 12 < int64_t(Length)) return TChunkKind::Cut;
    if (!FHeaderSeen) {
        if (Is("IHDR")) {
            FHeaderSeen = true;
            return TChunkKind::Header;
        }
        return ChunkIsCritical(Type) ? TChunkKind::Critical : TChunkKind::Ancillary;
    }
    if (Is("IDAT")) {
        FInData = true;
        return TChunkKind::ImageData;
    }
    if (Is("IHDR")) return TChunkKind::Header;
    if (Is("PLTE")) return TChunkKind::Palette;
    if (Is("IEND")) return TChunkKind::End;
    if (Is("tRNS")) return TChunkKind::Transparency;
    return ChunkIsCritical(Type) ? TChunkKind::Critical : TChunkKind::Ancillary;
}

}  // namespace PngChunkRules
