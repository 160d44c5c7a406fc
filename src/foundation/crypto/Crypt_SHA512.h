// Crypt_SHA512: the SHA-512 secure hash (512 bits).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_sha512 : public TCrypt_mdhash<TCrypt_sha512, 128, uint64_t, 8, true> {
public:
    using TCrypt_mdhash::TCrypt_mdhash;
    static const TValues Values;

protected:
    void Compress() override;
};
