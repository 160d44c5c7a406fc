/*
 * Generates the RC4 keystream and XORs it onto the data. Init builds a permutation of 0 to 255
 * from the key and keeps a second copy. Encrypt alters the working copy as it runs, and Reset
 * restores it from the saved one.
 */
#include "foundation/crypto/Crypt_RC4.h"

#include <cstring>
#include <utility>

#include "foundation/crypto/Crypt_Bits.h"

using namespace CryptBits;

void TCrypt_rc4::Init(const void* Key, Cardinal Size, const void* InitVector)
{
    // Calls TCrypt_cipher directly, passing over the TCrypt_keyedcipher level.
    TCrypt_cipher::Init(Key, Size, InitVector);
    const uint8_t* k = static_cast<const uint8_t*>(Key);
    const Cardinal Len = Size / 8;
    for (int i = 0; i < 256; ++i) Keys.KeyData[i] = uint8_t(i);
    uint8_t j = 0;
    // Key bytes repeat cyclically: with a 40-bit key, i = 7 uses k[2].
    for (int i = 0; i < 256; ++i) {
        // A key of 4 bits has no byte; it counts as the one-byte key 0.
        j = uint8_t(j + Keys.KeyData[i] + (Len ? k[Cardinal(i) % Len] : 0));
        std::swap(Keys.KeyData[i], Keys.KeyData[j]);
    }
    std::memcpy(Keys.KeyOrg, Keys.KeyData, sizeof Keys.KeyOrg);
}

void TCrypt_rc4::Reset()
{
    std::memcpy(Keys.KeyData, Keys.KeyOrg, sizeof Keys.KeyData);
}

void TCrypt_rc4::Encrypt(const void* InData, void* OutData, Cardinal Size)
{
    if (!fInitialized) throw ECrypt_cipher(u"Cipher not initialized");
    const uint8_t* In = static_cast<const uint8_t*>(InData);
    uint8_t* Out = static_cast<uint8_t*>(OutData);
    uint8_t i = 0, j = 0;
    for (Cardinal n = 0; n < Size; ++n) {
        i = uint8_t(i + 1);
        j = uint8_t(j + Keys.KeyData[i]);
        std::swap(Keys.KeyData[i], Keys.KeyData[j]);
        // Each input byte is read before its output is written, so both pointers may name the same
        // buffer.
        Out[n] = In[n] ^ Keys.KeyData[uint8_t(Keys.KeyData[i] + Keys.KeyData[j])];
    }
}

void TCrypt_rc4::Decrypt(const void* InData, void* OutData, Cardinal Size)
{
    // XOR undoes itself, but only with the same keystream, so the permutation must first be back
    // where encryption began.
    Encrypt(InData, OutData, Size);
}

bool TCrypt_rc4::SelfTest()
{
    // RFC 6229: the first keystream bytes of the 40-bit key 0102030405.
    const AnsiString Key = HexToBytes("0102030405");
    const AnsiString Stream = HexToBytes("b2396305f0");
    TCrypt_rc4 Cipher(nullptr);
    Cipher.Init(Key.data(), 40, nullptr);
    AnsiString Data(5, '\0');
    // Encrypting zero bytes exposes the keystream itself.
    Cipher.Encrypt(Data.data(), Data.data(), 5);
    bool Ok = Data == Stream;
    Cipher.Reset();
    Cipher.Decrypt(Data.data(), Data.data(), 5);
    Ok = Ok && Data == AnsiString(5, '\0');
    Cipher.Burn();
    return Ok;
}
