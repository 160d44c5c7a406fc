// Crypt_MD5: the MD5 message digest (128 bits).
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_md5 : public TCrypt_mdhash<TCrypt_md5, 64, uint32_t, 4, false> {
public:
    using TCrypt_mdhash::TCrypt_mdhash;
    static const TValues Values;

protected:
    void Compress() override;
};
