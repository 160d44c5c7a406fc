// Crypt_Blowfish: Blowfish, 64-bit blocks, 16 rounds, keys of up to 448 bits.
#pragma once

#include "foundation/crypto/Crypt_Base.h"

class TCrypt_blowfish : public TCrypt_cipherof<TCrypt_blowfish, TCrypt_blockcipher64> {
public:
    using TCrypt_cipherof::TCrypt_cipherof;
    ~TCrypt_blowfish() override;
    static constexpr TCrypt_ciphervalues Values{u"TCrypt_blowfish", 5, u"Blowfish", 448};
    static bool SelfTest();

    void Burn() override;
    void EncryptECB(const void* InBlock, void* OutBlock) override;
    void DecryptECB(const void* InBlock, void* OutBlock) override;

protected:
    void ExpandKey(const void* Key, Cardinal Size) override;

private:
    uint32_t SBox[4][256] = {};
    uint32_t PBox[18] = {};

    uint32_t F(uint32_t x) const
    {
        return ((SBox[0][x >> 24] + SBox[1][(x >> 16) & 0xFF]) ^ SBox[2][(x >> 8) & 0xFF]) +
               SBox[3][x & 0xFF];
    }
    void EncryptWords(uint32_t& L, uint32_t& R) const;
};
