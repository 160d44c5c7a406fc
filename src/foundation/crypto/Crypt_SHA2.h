// Crypt_SHA2: the compression SHA-256 and SHA-512 share: the message schedule
// and the 64 or 80 rounds over 32- or 64-bit words, each member with its own
// rotations and round constants.
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/crypto/Crypt_Bits.h"

namespace CryptBits {

// The rotation counts of a member: the schedule's sigma0 and sigma1 (two
// rotations, then a shift), the rounds' Sigma1 and Sigma0 (three rotations).
struct TSha2Rotations {
    int s0[3], s1[3], S1[3], S0[3];
};

// Folds the block of 16 big-endian words at Block into the eight chaining words H.
template <class Word, int Rounds>
void Sha2Compress(Word (&H)[8], const uint8_t* Block, const Word (&K)[Rounds], const TSha2Rotations& R)
{
    Word W[Rounds];
    for (int t = 0; t < 16; ++t) {
        W[t] = 0;
        for (size_t k = 0; k < sizeof(Word); ++k) W[t] = Word(W[t] << 8 | Block[sizeof(Word) * t + k]);
    }
    for (int t = 16; t < Rounds; ++t) {
        const Word s0 = std::rotr(W[t - 15], R.s0[0]) ^ std::rotr(W[t - 15], R.s0[1]) ^ (W[t - 15] >> R.s0[2]);
        const Word s1 = std::rotr(W[t - 2], R.s1[0]) ^ std::rotr(W[t - 2], R.s1[1]) ^ (W[t - 2] >> R.s1[2]);
        W[t] = W[t - 16] + s0 + W[t - 7] + s1;
    }
    Word a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];
    for (int t = 0; t < Rounds; ++t) {
        const Word S1 = std::rotr(e, R.S1[0]) ^ std::rotr(e, R.S1[1]) ^ std::rotr(e, R.S1[2]);
        const Word Ch = (e & f) ^ (~e & g);
        const Word T1 = h + S1 + Ch + K[t] + W[t];
        const Word S0 = std::rotr(a, R.S0[0]) ^ std::rotr(a, R.S0[1]) ^ std::rotr(a, R.S0[2]);
        const Word Maj = (a & b) ^ (a & c) ^ (b & c);
        h = g;
        g = f;
        f = e;
        e = d + T1;
        d = c;
        c = b;
        b = a;
        a = T1 + S0 + Maj;
    }
    const Word Working[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) H[i] += Working[i];
    Wipe(W, sizeof W, 0);
}

}  // namespace CryptBits
