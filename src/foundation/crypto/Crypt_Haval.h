// Crypt_Haval: HAVAL with 5 passes and a 256-bit digest. The padding starts
// with the byte 0x80 instead of the published 0x01; stored data (file-pack
// indexes, the fixed-key password) depends on this variant.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_haval : public TCrypt_mdhash<TCrypt_haval, 128, uint32_t, 8, false> {
public:
    using TCrypt_mdhash::TCrypt_mdhash;
    // Its initial chaining words are the first words of pi, not Values'.
    static const TValues Values;

    void Init() override;
    void Final(void* Digest) override;

protected:
    void Compress() override;
    // Final with the first padding byte given (the published algorithm uses 0x01).
    void FinalPadded(void* Digest, uint8_t Mark);
};
