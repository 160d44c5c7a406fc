// Crypt_SHA1: the SHA-1 secure hash (160 bits).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_sha1 : public TCrypt_mdhash<TCrypt_sha1, 64, uint32_t, 5, true> {
public:
    using TCrypt_mdhash::TCrypt_mdhash;
    static const TValues Values;

protected:
    void Compress() override;
};
