// Crypt_Cast256: CAST-256, 128-bit blocks, keys of up to 256 bits (shorter
// keys are padded with zero bytes).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_cast256 : public TCrypt_cipherof<TCrypt_cast256, TCrypt_blockcipher128> {
public:
    using TCrypt_cipherof::TCrypt_cipherof;
    ~TCrypt_cast256() override;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_cast256", 15, u"Cast256", 256};
    static bool SelfTest();

    void Burn() override;
    void EncryptECB(const void* InBlock, void* OutBlock) override;
    void DecryptECB(const void* InBlock, void* OutBlock) override;

protected:
    void ExpandKey(const void* Key, Cardinal Size) override;

private:
    uint32_t Kr[12][4] = {};  // rotation keys of the 12 quad-rounds
    uint32_t Km[12][4] = {};  // masking keys
};
