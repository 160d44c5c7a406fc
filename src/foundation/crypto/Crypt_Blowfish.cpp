/*
 * Implements the Blowfish key schedule and block transform on two big-endian 32-bit halves.
 * ExpandKey fills the tables in Keys and then rewrites them by running EncryptWords over its own
 * output; EncryptWords makes no check for initialisation, while the two ECB methods check before
 * they touch the tables.
 */
#include "foundation/crypto/Crypt_Blowfish.h"

#include <cstring>

#include "foundation/crypto/Crypt_Bits.h"
#include "foundation/crypto/Crypt_PiTable.h"

using namespace CryptBits;

void TCrypt_blowfish::ExpandKey(const void* Key, Cardinal Size)
{
    // The P-array and then the four S-boxes start as consecutive words of pi.
    std::memcpy(Keys.PBox, PiFraction, sizeof Keys.PBox);
    // The first 18 words went to the P-array, so the table has to supply 18 + 4 * 256 = 1042
    // words.
    std::memcpy(Keys.SBox, PiFraction + 18, sizeof Keys.SBox);
    const uint8_t* k = static_cast<const uint8_t*>(Key);
    const Cardinal Len = Size / 8;
    // A key of 4 bits has no byte; it then leaves the P-array as it is, like a key of zeros.
    if (Len > 0) {
        Cardinal j = 0;
        for (uint32_t& p : Keys.PBox) {
            uint32_t Word = 0;
            // The key bytes repeat cyclically across the P-array: a 5-byte key gives the words k0
            // k1 k2 k3, then k4 k0 k1 k2, and so on.
            for (int b = 0; b < 4; ++b, j = (j + 1) % Len) Word = Word << 8 | k[j];
            p ^= Word;
        }
    }
    // L and R carry over from one call to the next, and each call already uses the entries
    // replaced so far, so neither the order nor the P-array-first sequence can change.
    uint32_t L = 0, R = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptWords(L, R);
        Keys.PBox[i] = L;
        Keys.PBox[i + 1] = R;
    }
    for (auto& Box : Keys.SBox) {
        for (int i = 0; i < 256; i += 2) {
            EncryptWords(L, R);
            Box[i] = L;
            Box[i + 1] = R;
        }
    }
}

// Each pass does two rounds with the roles of l and r alternating, which saves the exchange after
// every round; the crossed assignment at the end puts the halves in their output order.
void TCrypt_blowfish::EncryptWords(uint32_t& L, uint32_t& R) const
{
    uint32_t l = L, r = R;
    for (int i = 0; i < 16; i += 2) {
        l ^= Keys.PBox[i];
        r ^= F(l);
        r ^= Keys.PBox[i + 1];
        l ^= F(r);
    }
    L = r ^ Keys.PBox[17];
    R = l ^ Keys.PBox[16];
}

void TCrypt_blowfish::EncryptECB(const void* InBlock, void* OutBlock)
{
    CheckInitialized();
    const uint8_t* In = static_cast<const uint8_t*>(InBlock);
    uint32_t L = LoadBE32(In), R = LoadBE32(In + 4);
    EncryptWords(L, R);
    uint8_t* Out = static_cast<uint8_t*>(OutBlock);
    StoreBE32(Out, L);
    StoreBE32(Out + 4, R);
}

void TCrypt_blowfish::DecryptECB(const void* InBlock, void* OutBlock)
{
    CheckInitialized();
    const uint8_t* In = static_cast<const uint8_t*>(InBlock);
    uint32_t l = LoadBE32(In), r = LoadBE32(In + 4);
    // The same network with the P-array read backwards, 17 down to 2 here and then 1 and 0 in the
    // output step.
    for (int i = 17; i > 1; i -= 2) {
        l ^= Keys.PBox[i];
        r ^= F(l);
        r ^= Keys.PBox[i - 1];
        l ^= F(r);
    }
    uint8_t* Out = static_cast<uint8_t*>(OutBlock);
    StoreBE32(Out, r ^ Keys.PBox[0]);
    StoreBE32(Out + 4, l ^ Keys.PBox[1]);
}

bool TCrypt_blowfish::SelfTest()
{
    TCrypt_blowfish Cipher(nullptr);
    return BlockMatches(Cipher, "0000000000000000", "0000000000000000", "4EF997456198DD78") &&
           BlockMatches(Cipher, "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D");
}
