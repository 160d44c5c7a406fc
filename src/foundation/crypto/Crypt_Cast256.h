// Crypt_Cast256: CAST-256, 128-bit blocks, keys of up to 256 bits (shorter
// keys are padded with zero bytes).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_cast256keys {
    uint32_t Kr[12][4];  // rotation keys of the 12 quad-rounds
    uint32_t Km[12][4];  // masking keys
};

class TCrypt_cast256 : public TCrypt_keyedcipher<TCrypt_cast256, TCrypt_blockcipher128, TCrypt_cast256keys, 0xFF> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_cast256", 15, u"Cast256", 256};
#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"
};
