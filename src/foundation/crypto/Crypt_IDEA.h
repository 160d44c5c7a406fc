// Crypt_IDEA: IDEA, 64-bit blocks, 128-bit keys (shorter keys are padded with
// zero bytes), 8 rounds and the output transformation.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_ideakeys {
    uint16_t EK[52];  // encryption subkeys
    uint16_t DK[52];  // their inverses, in decryption order
};

class TCrypt_idea : public TCrypt_keyedcipher<TCrypt_idea, TCrypt_blockcipher64, TCrypt_ideakeys, 0> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_idea", 12, u"IDEA", 128};
#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"
};
