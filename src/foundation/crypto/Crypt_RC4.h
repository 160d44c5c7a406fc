// Crypt_RC4: the RC4 key schedule and generator, keys of up to 2048 bits.
// Every Encrypt or Decrypt call restarts the generator's two indexes at 0
// over the permutation the previous call left, so a message is standard RC4
// only when processed in one call; the stored formats depend on this.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

struct TCrypt_rc4keys {
    uint8_t KeyData[256];  // the current permutation
    uint8_t KeyOrg[256];   // the permutation right after the key schedule
};

class TCrypt_rc4 : public TCrypt_keyedcipher<TCrypt_rc4, TCrypt_cipher, TCrypt_rc4keys, 0xFF> {
public:
    using TCrypt_keyedcipher::TCrypt_keyedcipher;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_rc4", 19, u"RC4", 2048};
    static bool SelfTest();

    // InitVector is ignored.
    void Init(const void* Key, Cardinal Size, const void* InitVector) override;
    // Restarts the keystream from the beginning.
    void Reset() override;
    void Encrypt(const void* InData, void* OutData, Cardinal Size) override;
    void Decrypt(const void* InData, void* OutData, Cardinal Size) override;
};
