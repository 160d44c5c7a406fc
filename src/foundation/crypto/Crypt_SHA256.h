// Crypt_SHA256: the SHA-256 secure hash (256 bits).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_sha256 : public TCrypt_mdhash<TCrypt_sha256, 64, uint32_t, 8, true> {
public:
    using TCrypt_mdhash::TCrypt_mdhash;
    static const TValues Values;

protected:
    void Compress() override;
};
