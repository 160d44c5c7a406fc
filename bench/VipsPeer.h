// Shared by the benchmarks with libvips as a peer: a result written into
// memory that the caller keeps from run to run, as our destination bitmaps are.
#pragma once

#include <vips/vips.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// W x H pixels (0xAARRGGBB) as a vips picture in B, G, R(, A) order. An
// opaque picture goes as 3 bands (a copy the image owns), as Pillow gets RGB:
// with a fourth band vips takes it for alpha and premultiplies in floating
// point, which no opaque picture needs. Otherwise 4 bands over P, which must
// outlive the image.
inline VipsImage* VipsPictureOf(const std::vector<uint32_t>& P, int W, int H)
{
    VipsImage* In;
    if (std::all_of(P.begin(), P.end(), [](uint32_t C) { return (C >> 24) == 0xFF; })) {
        std::vector<uint8_t> Bgr(P.size() * 3);
        for (size_t I = 0; I < P.size(); ++I) {
            Bgr[3 * I] = static_cast<uint8_t>(P[I]);
            Bgr[3 * I + 1] = static_cast<uint8_t>(P[I] >> 8);
            Bgr[3 * I + 2] = static_cast<uint8_t>(P[I] >> 16);
        }
        In = vips_image_new_from_memory_copy(Bgr.data(), Bgr.size(), W, H, 3, VIPS_FORMAT_UCHAR);
    } else {
        In = vips_image_new_from_memory(P.data(), P.size() * 4, W, H, 4, VIPS_FORMAT_UCHAR);
    }
    In->Type = VIPS_INTERPRETATION_sRGB;
    return In;
}

// 8-bit results of 3 or 4 bands in B, G, R order (as the input) to opaque 0xAARRGGBB.
inline std::vector<uint32_t> VipsWords(const std::vector<uint8_t>& Bytes, int Bands)
{
    std::vector<uint32_t> P(Bytes.size() / size_t(Bands));
    for (size_t I = 0; I < P.size(); ++I) {
        const uint8_t* B = &Bytes[I * size_t(Bands)];
        P[I] = 0xFF000000u | uint32_t(B[2]) << 16 | uint32_t(B[1]) << 8 | B[0];
    }
    return P;
}

// Computes Result into Out (resized to fit) and releases Result; false on an error.
inline bool VipsWriteInto(VipsImage* Result, std::vector<uint8_t>& Out)
{
    Out.resize(VIPS_IMAGE_SIZEOF_IMAGE(Result));
    VipsImage* Memory =
        vips_image_new_from_memory(Out.data(), Out.size(), Result->Xsize, Result->Ysize, Result->Bands, Result->BandFmt);
    const int Failed = vips_image_write(Result, Memory);
    g_object_unref(Memory);
    g_object_unref(Result);
    return Failed == 0;
}
