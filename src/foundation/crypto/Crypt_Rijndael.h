// Crypt_Rijndael: Rijndael with 128-bit blocks (AES). Keys of up to 128 bits
// run 10 rounds, up to 192 bits 12, longer ones 14; a key between the defined
// lengths is padded with zero bytes to the next one.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_rijndaelkeys {
    Integer numrounds;
    uint32_t rk[60];   // encryption round keys
    uint32_t drk[60];  // round keys of the equivalent inverse cipher
};

class TCrypt_rijndael
    : public TCrypt_keyedcipher<TCrypt_rijndael, TCrypt_blockcipher128, TCrypt_rijndaelkeys, 0> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_rijndael", 9, u"Rijndael", 256};

    // The forward and inverse S-boxes, built from their definition.
    static const uint8_t* SBox();
    static const uint8_t* InvSBox();

#include "foundation/crypto/Crypt_BlockCipherOverrides.inc"
};
