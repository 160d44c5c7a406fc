/*
 * Folds 64-byte blocks into the five chaining words of SHA-1. Compress expands the block in
 * HashBuffer to 80 words, runs 80 steps and adds the result to CurrentHash, which starts from
 * Values.
 */
#include "foundation/crypto/Crypt_SHA1.h"

#include "foundation/crypto/Crypt_Bits.h"

using namespace CryptBits;

// The second message has 56 bytes, so padding and length spill into a second block.
const TCrypt_sha1::TValues TCrypt_sha1::Values = {
    u"TCrypt_sha1", 2, u"SHA1", 160,
    {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0},
    {{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
     {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"}},
};

void TCrypt_sha1::Compress()
{
    uint32_t W[80];
    for (int t = 0; t < 16; ++t) W[t] = LoadBE32(HashBuffer + 4 * t);
    // W[16], for example, mixes W[13], W[8], W[2] and W[0].
    for (int t = 16; t < 80; ++t) W[t] = Rol32(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);
    uint32_t a = CurrentHash[0], b = CurrentHash[1], c = CurrentHash[2], d = CurrentHash[3],
             e = CurrentHash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            // Majority: each bit takes the value at least two inputs share.
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t Temp = Rol32(a, 5) + f + e + k + W[t];
        e = d;
        d = c;
        c = Rol32(b, 30);
        b = a;
        a = Temp;
    }
    AddToState({a, b, c, d, e});
    Wipe(W, sizeof W, 0);
}
