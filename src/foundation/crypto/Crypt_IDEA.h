// Crypt_IDEA: IDEA, 64-bit blocks, 128-bit keys (shorter keys are padded with
// zero bytes), 8 rounds and the output transformation.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_idea : public TCrypt_cipherof<TCrypt_idea, TCrypt_blockcipher64> {
public:
    using TCrypt_cipherof::TCrypt_cipherof;
    ~TCrypt_idea() override;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_idea", 12, u"IDEA", 128};
    static bool SelfTest();

    void Burn() override;
    void EncryptECB(const void* InBlock, void* OutBlock) override;
    void DecryptECB(const void* InBlock, void* OutBlock) override;

protected:
    void ExpandKey(const void* Key, Cardinal Size) override;
    uint16_t EK[52] = {};  // encryption subkeys
    uint16_t DK[52] = {};  // their inverses, in decryption order
};
