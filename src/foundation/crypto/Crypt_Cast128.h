// Crypt_Cast128: CAST-128, 64-bit blocks, keys of up to 128 bits; keys of at
// most 80 bits run 12 rounds, longer ones 16.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_cast128keys {
    uint32_t KeyData[32];  // masking keys Km1..Km16, then rotation keys Kr1..Kr16
    Integer Rounds;
};

class TCrypt_cast128 : public TCrypt_keyedcipher<TCrypt_cast128, TCrypt_blockcipher64, TCrypt_cast128keys, 0xFF> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_cast128", 7, u"Cast128", 128};
#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"
};
