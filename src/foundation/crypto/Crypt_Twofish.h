// Crypt_Twofish: Twofish, 128-bit blocks, 16 rounds, keys of up to 256 bits
// (padded with zero bytes to 128, 192 or 256 bits).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_twofishkeys {
    uint32_t SubKeys[40];    // K0..K7 whitening, K8..K39 round keys
    uint32_t sbox[4][256];   // the key-dependent S-boxes fused with the MDS matrix
};

class TCrypt_twofish : public TCrypt_keyedcipher<TCrypt_twofish, TCrypt_blockcipher128, TCrypt_twofishkeys, 0xFF> {
public:
    // The first construction in the process builds the MDS tables.
    explicit TCrypt_twofish(TComponent* AOwner = nullptr);
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_twofish", 6, u"Twofish", 256};
#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"

private:
    uint32_t G(uint32_t x) const
    {
        return Keys.sbox[0][x & 0xFF] ^ Keys.sbox[1][(x >> 8) & 0xFF] ^ Keys.sbox[2][(x >> 16) & 0xFF] ^
               Keys.sbox[3][x >> 24];
    }
};
