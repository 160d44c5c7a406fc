// Crypt_Blowfish: Blowfish, 64-bit blocks, 16 rounds, keys of up to 448 bits.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

// The tables derived from the key, 4096 bytes of S-boxes and 72 of P-array, kept in one record so
// that Burn overwrites both together.
struct TCrypt_blowfishkeys {
    uint32_t SBox[4][256];
    uint32_t PBox[18];
};

class TCrypt_blowfish
    : public TCrypt_keyedcipher<TCrypt_blowfish, TCrypt_blockcipher64, TCrypt_blowfishkeys, 0xFF> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_blowfish", 5, u"Blowfish", 448};
#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"

private:
    // Each byte of x, highest first, selects from its own box. The additions wrap modulo 2^32 and
    // alternate with an XOR, so the grouping matters.
    uint32_t F(uint32_t x) const
    {
        return ((Keys.SBox[0][x >> 24] + Keys.SBox[1][(x >> 16) & 0xFF]) ^ Keys.SBox[2][(x >> 8) & 0xFF]) +
               Keys.SBox[3][x & 0xFF];
    }
    void EncryptWords(uint32_t& L, uint32_t& R) const;
};
