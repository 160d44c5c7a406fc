// An 88-byte RLE8 BMP of 243 x 262,149 pixels: six rows of one run, then the
// end of the picture; the rest of its 63.7 million pixels are implied. More
// than a document takes, under what a decoder makes: decoded, it took 13 s
// and 366 MB.
#pragma once

#include <cstdint>
#include <string>

inline std::string TallRleBmp()
{
    std::string B;
    auto Put = [&B](uint32_t V, int Bytes) {
        for (int K = 0; K < Bytes; ++K) B += static_cast<char>((V >> (8 * K)) & 0xFF);
    };
    Put(0x4D42, 2), Put(88, 4), Put(0, 4), Put(62, 4);
    Put(40, 4), Put(243, 4), Put(262149, 4), Put(1, 2), Put(8, 2), Put(1 /* RLE8 */, 4), Put(26, 4);
    Put(0, 4), Put(0, 4), Put(2, 4), Put(0, 4);
    Put(0x000000, 4), Put(0xFFFFFF, 4);
    for (int Row = 0; Row < 6; ++Row) Put(243, 1), Put(1, 1), Put(0, 2);
    Put(0x0100, 2);
    return B;
}
