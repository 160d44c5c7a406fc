/*
 * Enciphers text or bytes under a password and puts in front of the result what a reader needs
 * besides that password. Both writers take one path: draw a salt, hash salt and password, key a
 * cipher with the digest and a random IV, then write salt, index marks, IV and body in that order.
 * The readers walk the same layout from the front, since the marks must be decoded before the IV
 * length is known. The text form subtracts its indexes from salt characters, the stream form adds
 * them to salt bytes. KeyEncryptStr stands apart, with a fixed phrase and IV.
 */
#include "foundation/HyCrypUtils.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/HyStrUtils.h"
#include "foundation/crypto/Crypt_Base64.h"
#include "foundation/crypto/Crypt_Bits.h"
#include "foundation/crypto/Crypt_Blowfish.h"
#include "foundation/crypto/Crypt_Cast128.h"
#include "foundation/crypto/Crypt_Cast256.h"
#include "foundation/crypto/Crypt_DES.h"
#include "foundation/crypto/Crypt_Haval.h"
#include "foundation/crypto/Crypt_IDEA.h"
#include "foundation/crypto/Crypt_MD5.h"
#include "foundation/crypto/Crypt_RC4.h"
#include "foundation/crypto/Crypt_Rijndael.h"
#include "foundation/crypto/Crypt_SHA1.h"
#include "foundation/crypto/Crypt_SHA256.h"
#include "foundation/crypto/Crypt_SHA512.h"
#include "foundation/crypto/Crypt_Twofish.h"

using namespace CryptBits;

namespace {

// CipherCount and HashCount must equal the lengths of the Makers arrays in CreateCipher and
// CreateHash: the text functions test indexes and draw random ones against these counts before
// they use the created objects.
constexpr Byte CipherCount = 9;
constexpr Byte HashCount = 5;
constexpr int SaltLength = 8;

// The fixed pass phrase of KeyEncryptStr, and the offset of its IV bytes
// (byte i of the IV is i + KeyIVOffset).
const char16_t KeyPhrase[] = u"+k7r:42w";
constexpr uint8_t KeyIVOffset = 0x5C;

// Salts, IVs and random indexes come from a per-thread generator seeded from
// the system's entropy source, so that every process and thread draws fresh
// salts (the runtime's own generator starts from a fixed seed).
std::mt19937& SaltGenerator()
{
    // The lambda runs once per thread, at the first call; later calls carry on the same sequence
    // and need no lock. The clock value is split into its low and high halves because seed_seq
    // works on 32-bit words.
    thread_local std::mt19937 Generator = [] {
        std::random_device Device;
        const auto Clock = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::seed_seq Seed{Device(), Device(), uint32_t(Clock), uint32_t(uint64_t(Clock) >> 32)};
        return std::mt19937(Seed);
    }();
    return Generator;
}

}  // namespace

void SeedSalts(uint32_t Seed)
{
    SaltGenerator().seed(Seed);
}

namespace {

// Uniform in 0 .. Range - 1.
uint32_t RandomBelow(uint32_t Range)
{
    // Both ends of the distribution are included, hence the - 1. Range must be at least 1, since 0
    // would wrap the upper end to 4294967295.
    return std::uniform_int_distribution<uint32_t>(0, Range - 1)(SaltGenerator());
}

// The block length in bytes of a cipher, 0 for the stream cipher.
size_t BlockBytes(TCrypt_cipher& Cipher)
{
    // BlockSize counts bits, so a 128-bit block gives 16. A result of 0 also tells the callers
    // that the format holds no IV at this place.
    auto* Block = dynamic_cast<TCrypt_blockcipher*>(&Cipher);
    return Block ? size_t(Block->BlockSize() / 8) : 0;
}

// Both sizes are in bits. CAST-128 takes at most 128, so from the 160 bits of SHA-1 it gets the
// first 16 bytes; Rijndael under MD5 is held to the 128 bits the digest has. Without the smaller
// of the two, Init could be told of more key than the digest holds.
Cardinal KeyBits(TCrypt_cipher& Cipher, TCrypt_hash& Hash)
{
    return Cardinal(std::min(Cipher.MaxKeySize(), Hash.HashSize()));
}

// Keys Cipher with the digest and IV (ignored by the stream cipher); block
// ciphers are set to CBC, which the string operations ignore.
void KeyCipher(TCrypt_cipher& Cipher, TCrypt_hash& Hash, const std::vector<uint8_t>& Digest,
               const uint8_t* IV)
{
    Cipher.Init(Digest.data(), KeyBits(Cipher, Hash), BlockBytes(Cipher) ? IV : nullptr);
    if (auto* Block = dynamic_cast<TCrypt_blockcipher*>(&Cipher)) Block->SetCipherMode(cmCBC);
}

std::vector<uint8_t> Finish(TCrypt_hash& Hash)
{
    std::vector<uint8_t> Digest(size_t(Hash.HashSize() / 8));
    Hash.Final(Digest.data());
    return Digest;
}

// Widens byte by byte, which is right for ASCII such as salt and IV characters but is no UTF-8
// decoding.
String Widen(const std::string& s) { return String(s.begin(), s.end()); }

// The text writer; a CipherIndex of -1 is drawn at random after the hash has
// been fed, as the random-choice writer does.
String EncryptText(const String& S, const String& Password, int CipherIndex, Byte HashIndex)
{
    // The index is tested as a whole number, so 128, which CreateCipher would take as 0, is
    // refused here: PwdDecryptStr accepts only differences from 0 to 8.
    if (S.empty() || HashIndex >= HashCount || CipherIndex >= CipherCount) return String();
    try {
        std::unique_ptr<TCrypt_hash> Hash = CreateHash(HashIndex);
        Hash->Init();
        const String Salt = Widen(RandomStr(SaltLength, 0));
        Hash->UpdateStr(Salt + Password);
        std::vector<uint8_t> Digest = Finish(*Hash);
        if (CipherIndex < 0) CipherIndex = int(RandomBelow(CipherCount));
        std::unique_ptr<TCrypt_cipher> Cipher = CreateCipher(Byte(CipherIndex));
        const size_t B = BlockBytes(*Cipher);
        const std::string IVText = RandomStr(int32_t(B), 0);
        KeyCipher(*Cipher, *Hash, Digest, reinterpret_cast<const uint8_t*>(IVText.data()));
        Wipe(Digest.data(), Digest.size(), 0);
        // The index characters lie between "(" and "z": salt characters are at
        // least "0", indexes at most 8.
        String Result = Salt;
        // With "A" (65) as Salt[3] and cipher 5 the mark is "<" (60), and the reader gets 65 - 60
        // = 5 back. The stream form uses bytes 4 and 5 of its salt instead, so the two layouts
        // must not be mixed.
        Result += char16_t(Salt[3] - CipherIndex);
        Result += char16_t(Salt[4] - HashIndex);
        Result += Widen(IVText);
        Result += Cipher->EncryptString(S);
        Cipher->Burn();
        return Result;
    } catch (...) {
        return String();
    }
}

// The cipher and hash classes by the number a stored text keeps (its low
// seven bits); null for a number no class has.
template <class TBase>
using TMake = std::unique_ptr<TBase>();

template <class TBase, class T>
std::unique_ptr<TBase> Make()
{
    return std::make_unique<T>(nullptr);
}

template <class TBase, size_t N>
std::unique_ptr<TBase> MadeBy(TMake<TBase>* const (&Makers)[N], Byte Index)
{
    // The top bit is dropped before the range test: 135 becomes 7 and gives Twofish, while 9 gives
    // null.
    const size_t I = Index & 0x7F;
    return I < N ? Makers[I]() : nullptr;
}

}  // namespace

std::unique_ptr<TCrypt_cipher> CreateCipher(Byte Index)
{
    // The position in this array is the number kept in stored data. Reordering or removing an
    // entry would make existing texts and streams open with the wrong cipher; a new one belongs at
    // the end. The same holds for the hashes below.
    static constexpr TMake<TCrypt_cipher>* Makers[] = {
        Make<TCrypt_cipher, TCrypt_blowfish>, Make<TCrypt_cipher, TCrypt_cast128>, Make<TCrypt_cipher, TCrypt_cast256>,
        Make<TCrypt_cipher, TCrypt_des>, Make<TCrypt_cipher, TCrypt_3des>, Make<TCrypt_cipher, TCrypt_rijndael>,
        Make<TCrypt_cipher, TCrypt_rc4>, Make<TCrypt_cipher, TCrypt_twofish>, Make<TCrypt_cipher, TCrypt_idea>};
    return MadeBy(Makers, Index);
}

std::unique_ptr<TCrypt_hash> CreateHash(Byte Index)
{
    static constexpr TMake<TCrypt_hash>* Makers[] = {Make<TCrypt_hash, TCrypt_haval>, Make<TCrypt_hash, TCrypt_md5>,
                                                     Make<TCrypt_hash, TCrypt_sha1>, Make<TCrypt_hash, TCrypt_sha256>,
                                                     Make<TCrypt_hash, TCrypt_sha512>};
    return MadeBy(Makers, Index);
}

String PwdEncryptStr(const String& S, const String& Password, Byte CipherIndex, Byte HashIndex)
{
    return EncryptText(S, Password, CipherIndex, HashIndex);
}

String PwdEncryptStrRandom(const String& S, const String& Password)
{
    return EncryptText(S, Password, -1, Byte(RandomBelow(HashCount)));
}

String PwdDecryptStr(const String& Text, const String& Password)
{
    // Eight salt characters, two marks and at least one more make 11, so the fixed positions read
    // below exist.
    if (Text.size() < 11) return String();
    const int HashIndex = int(Text[4]) - int(Text[9]);
    const int CipherIndex = int(Text[3]) - int(Text[8]);
    if (HashIndex < 0 || HashIndex >= HashCount || CipherIndex < 0 || CipherIndex >= CipherCount)
        return String();
    try {
        std::unique_ptr<TCrypt_hash> Hash = CreateHash(Byte(HashIndex));
        Hash->Init();
        Hash->UpdateStr(Text.substr(0, SaltLength) + Password);
        std::vector<uint8_t> Digest = Finish(*Hash);
        std::unique_ptr<TCrypt_cipher> Cipher = CreateCipher(Byte(CipherIndex));
        const size_t B = BlockBytes(*Cipher);
        const AnsiString IV = Base64Narrow(Text.substr(10, B));
        // A text that ends inside the IV gives fewer than B characters and stops here, which also
        // keeps the later substr(10 + B) inside the text.
        if (IV.size() != B) return String();
        KeyCipher(*Cipher, *Hash, Digest, reinterpret_cast<const uint8_t*>(IV.data()));
        Wipe(Digest.data(), Digest.size(), 0);
        String Result = Cipher->DecryptString(Text.substr(10 + B));
        Cipher->Burn();
        return Result;
    } catch (...) {
        return String();
    }
}

bool PwdEncryptStream(const RawByteString& Data, const String& Password, Byte CipherIndex,
                      Byte HashIndex, TStream* OutStream)
{
    // The size limit comes from WriteBuffer, which takes a signed 32-bit count.
    if (Data.empty() || !OutStream || Data.size() > size_t(INT32_MAX)) return false;
    try {
        std::unique_ptr<TCrypt_cipher> Cipher = CreateCipher(CipherIndex);
        std::unique_ptr<TCrypt_hash> Hash = CreateHash(HashIndex);
        // An index that names nothing fails before anything is written.
        if (!Cipher || !Hash) return false;
        uint8_t Header[SaltLength + 2];
        // The highest salt byte, 241, plus the highest cipher number, 8, is 249, so the sum fits a
        // byte. An index of 128 may wrap, and the byte subtraction in PwdDecryptStream undoes
        // that.
        for (int i = 0; i < SaltLength; ++i) Header[i] = uint8_t(RandomBelow(242));
        Header[8] = uint8_t(Header[4] + CipherIndex);
        Header[9] = uint8_t(Header[5] + HashIndex);
        Hash->Init();
        Hash->Update(Header, SaltLength);
        Hash->UpdateStr(Password);
        std::vector<uint8_t> Digest = Finish(*Hash);
        std::vector<uint8_t> IV(BlockBytes(*Cipher));
        for (uint8_t& b : IV) b = uint8_t(RandomBelow(256));
        KeyCipher(*Cipher, *Hash, Digest, IV.data());
        Wipe(Digest.data(), Digest.size(), 0);
        OutStream->WriteBuffer(Header, sizeof Header);
        if (!IV.empty()) OutStream->WriteBuffer(IV.data(), Integer(IV.size()));
        // The cipher reads from a stream, so the data is copied into one and rewound; the copy
        // holds plain bytes and is wiped after use.
        TMemoryStream Plain;
        Plain.WriteBuffer(Data.data(), Integer(Data.size()));
        Plain.SetPosition(0);
        Cipher->EncryptStream(&Plain, OutStream, Cardinal(Data.size()));
        Wipe(Plain.Memory(), size_t(Plain.Size()), 0);
        Cipher->Burn();
        return true;
    } catch (...) {
        return false;
    }
}

UTF8String PwdDecryptStream(const String& Password, TStream* InStream)
{
    if (!InStream) return UTF8String();
    try {
        if (InStream->Size() < SaltLength + 2) return UTF8String();
        uint8_t Header[SaltLength + 2];
        InStream->ReadBuffer(Header, sizeof Header);
        // The cast brings the difference back into 0 to 255: salt byte 200 with index 128 was
        // stored as 72, and 72 - 200 gives 128 again, which CreateCipher takes as 0.
        std::unique_ptr<TCrypt_cipher> Cipher = CreateCipher(uint8_t(Header[8] - Header[4]));
        std::unique_ptr<TCrypt_hash> Hash = CreateHash(uint8_t(Header[9] - Header[5]));
        if (!Cipher || !Hash) return UTF8String();
        Hash->Init();
        Hash->Update(Header, SaltLength);
        Hash->UpdateStr(Password);
        std::vector<uint8_t> Digest = Finish(*Hash);
        std::vector<uint8_t> IV(BlockBytes(*Cipher));
        if (!IV.empty()) InStream->ReadBuffer(IV.data(), Integer(IV.size()));
        KeyCipher(*Cipher, *Hash, Digest, IV.data());
        Wipe(Digest.data(), Digest.size(), 0);
        const Int64 Left = InStream->Size() - InStream->Position();
        if (Left < 0 || Left > Int64(INT32_MAX)) return UTF8String();
        TMemoryStream Plain;
        Cipher->DecryptStream(InStream, &Plain, Cardinal(Left));
        Cipher->Burn();
        // The result is copied out before the stream's memory is wiped; the other order would
        // return zeros.
        UTF8String Result(static_cast<const char*>(Plain.Memory()), size_t(Plain.Size()));
        Wipe(Plain.Memory(), size_t(Plain.Size()), 0);
        return Result;
    } catch (...) {
        return UTF8String();
    }
}

String KeyEncryptStr(const String& Key)
{
    if (Key.empty()) return String();
    try {
        // The phrase, hash 0, cipher 7 and the IV rule together fix the password of each table
        // key. Changing one of them changes the passwords, and table files enciphered earlier
        // would no longer open.
        std::unique_ptr<TCrypt_hash> Hash = CreateHash(0);
        Hash->Init();
        Hash->UpdateStr(String(KeyPhrase));
        std::vector<uint8_t> Digest = Finish(*Hash);
        std::unique_ptr<TCrypt_cipher> Cipher = CreateCipher(7);
        uint8_t IV[16];
        // Gives the bytes 0x5C to 0x6B, one for each of the 16 bytes in a Twofish block.
        for (int i = 0; i < 16; ++i) IV[i] = uint8_t(i + KeyIVOffset);
        Cipher->Init(Digest.data(), 256, IV);
        static_cast<TCrypt_blockcipher&>(*Cipher).SetCipherMode(cmCBC);
        Wipe(Digest.data(), Digest.size(), 0);
        String Result = Cipher->EncryptString(Key);
        Cipher->Burn();
        return Result;
    } catch (...) {
        return String();
    }
}
