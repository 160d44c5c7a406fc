// PngChunkRules: the chunks the program's PNG readers let libpng read. The
// pixels come from the critical chunks and the transparency chunk alone (no
// reader asks libpng for gamma, background or shifts): every other chunk,
// whether libpng knows its type or not, is passed over unread. libpng would
// take a chunk it reads whole, cleared, as long as its header claims
// (gigabytes in a file of a few hundred bytes) before it finds the bytes
// missing. As a second line, libpng gets no block larger than the rows of
// the widest picture it reads need. Header only: both readers link libpng.
//
// Every road walks a file's chunks by the one walk of PngChunkWalk.h.
#pragma once

#include <cstdint>
#include <cstdlib>

#include <png.h>

#include "framework/graphics/PngChunkWalk.h"

namespace PngChunkRules {

// libpng's rows of its widest picture (1,000,000 pixels of up to 8 bytes,
// the row and the one before it) and its inflater fit well within this.
constexpr png_alloc_size_t MaxBlock = png_alloc_size_t(32) << 20;

inline png_voidp Allocate(png_structp, png_alloc_size_t Size)
{
    return Size <= MaxBlock ? std::malloc(Size) : nullptr;
}

inline void Free(png_structp, png_voidp Block) { std::free(Block); }

// A read structure under these rules; null when libpng cannot make one.
inline png_structp CreateReader(png_voidp ErrorPointer, png_error_ptr Error, png_error_ptr Warning)
{
    png_structp Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, ErrorPointer, Error, Warning, nullptr,
                                               Allocate, Free);
    if (!Png) return nullptr;
    // Every chunk unknown to libpng, and every ancillary one it knows, unread
    // (a negative count); then what is read named: the transparency.
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte Read[] = "tRNS";
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_AS_DEFAULT, Read, 1);
    return Png;
}

}  // namespace PngChunkRules
