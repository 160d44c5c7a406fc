// The nine ciphers against the published known-answer data, their key-size
// rules and class values.
#include "foundation/crypto/Crypt_Blowfish.h"
#include "foundation/crypto/Crypt_Cast128.h"
#include "foundation/crypto/Crypt_Cast256.h"
#include "foundation/crypto/Crypt_DES.h"
#include "foundation/crypto/Crypt_IDEA.h"
#include "foundation/crypto/Crypt_PiTable.h"
#include "foundation/crypto/Crypt_RC4.h"
#include "foundation/crypto/Crypt_Rijndael.h"
#include "foundation/crypto/Crypt_Twofish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "CryptTestData.h"

using namespace CryptTest;

namespace {

// ECB of one block under a key of all its bits.
Bytes Ecb(TCrypt_blockcipher& Cipher, const Bytes& Key, const Bytes& In, bool Decrypting = false)
{
    // Init takes the key size in bits, so the byte count is multiplied by 8. Keying on every call
    // lets one cipher object be reused for unrelated keys, and leaves it keyed with Key when the
    // function returns.
    Cipher.Init(Key.data(), Cardinal(Key.size() * 8), nullptr);
    // No length goes to EncryptECB or DecryptECB, so In has to hold exactly one block of the
    // cipher at hand.
    Bytes Out(In.size());
    if (Decrypting)
        Cipher.DecryptECB(In.data(), Out.data());
    else
        Cipher.EncryptECB(In.data(), Out.data());
    return Out;
}

// Encrypts Plain to Expected and decrypts it back.
void ExpectKnownAnswer(TCrypt_blockcipher& Cipher, const std::string& Key, const std::string& Plain,
                       const std::string& Expected, const std::string& Where)
{
    // Expected goes through Hex and back through ToHex so that both sides have the same spelling,
    // whatever letter case the source data uses.
    EXPECT_EQ(ToHex(Ecb(Cipher, Hex(Key), Hex(Plain))), ToHex(Hex(Expected))) << Where;
    // Decryption starts from Expected rather than from the result above, so a fault in one
    // direction does not hide or cause a failure in the other.
    EXPECT_EQ(ToHex(Ecb(Cipher, Hex(Key), Hex(Expected), true)), ToHex(Hex(Plain))) << Where;
}

// One row of expected class values. Key and block sizes are in bits, as Init and BlockSize() count
// them.
struct TCipherInfo {
    // Returns a new object that the caller owns; the tests put it straight into a unique_ptr.
    std::function<TCrypt_cipher*()> Create;
    Integer Id;
    String Algorithm;
    Integer MaxKeySize;
    Integer BlockSize;  // 0 for the stream cipher
    bool (*SelfTest)();
};

// The order of the rows matters: KeySizeRules picks rows 2, 5 and 7 by index, so a row inserted
// before them would shift its choice to other ciphers.
const TCipherInfo AllCiphers[] = {
    {[] { return new TCrypt_blowfish(nullptr); }, 5, u"Blowfish", 448, 64, &TCrypt_blowfish::SelfTest},
    {[] { return new TCrypt_cast128(nullptr); }, 7, u"Cast128", 128, 64, &TCrypt_cast128::SelfTest},
    {[] { return new TCrypt_cast256(nullptr); }, 15, u"Cast256", 256, 128, &TCrypt_cast256::SelfTest},
    {[] { return new TCrypt_des(nullptr); }, 23, u"DES", 64, 64, &TCrypt_des::SelfTest},
    {[] { return new TCrypt_3des(nullptr); }, 24, u"3DES", 192, 64, &TCrypt_3des::SelfTest},
    {[] { return new TCrypt_rijndael(nullptr); }, 9, u"Rijndael", 256, 128, &TCrypt_rijndael::SelfTest},
    {[] { return new TCrypt_rc4(nullptr); }, 19, u"RC4", 2048, 0, &TCrypt_rc4::SelfTest},
    {[] { return new TCrypt_twofish(nullptr); }, 6, u"Twofish", 256, 128, &TCrypt_twofish::SelfTest},
    {[] { return new TCrypt_idea(nullptr); }, 12, u"IDEA", 128, 64, &TCrypt_idea::SelfTest},
};

}  // namespace

TEST(CryptCiphers, ClassValuesAndSelfTests)
{
    for (const TCipherInfo& c : AllCiphers) {
        std::unique_ptr<TCrypt_cipher> Cipher(c.Create());
        EXPECT_EQ(Cipher->Id(), c.Id);
        EXPECT_EQ(Cipher->Algorithm(), c.Algorithm);
        EXPECT_EQ(Cipher->MaxKeySize(), c.MaxKeySize);
        EXPECT_FALSE(Cipher->Initialized());
        // The cast sorts block ciphers from the stream cipher by their real type. A class that is
        // not a block cipher must have 0 in its row, so table and class hierarchy are checked
        // against each other.
        if (auto* Block = dynamic_cast<TCrypt_blockcipher*>(Cipher.get())) {
            EXPECT_EQ(Block->BlockSize(), c.BlockSize);
            EXPECT_EQ(Block->CipherMode(), cmCBC);
        } else {
            EXPECT_EQ(c.BlockSize, 0);
        }
        EXPECT_TRUE(c.SelfTest()) << Cipher->Id();
    }
}

TEST(CryptCiphers, KeySizeRules)
{
    // 256 bytes are 2048 bits, the largest key size in the table, so Init at MaxKeySize stays
    // inside the array for each cipher. The elements not listed are zero.
    uint8_t Key[256] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (const TCipherInfo& c : AllCiphers) {
        std::unique_ptr<TCrypt_cipher> Cipher(c.Create());
        // 0 is empty, 130 and 6 are not multiples of 4, and the last two are multiples of 4 just
        // above the maximum. For DES, with a maximum of 64, those are 68 and 72.
        for (Cardinal Bad : {0u, 130u, 6u, Cardinal(c.MaxKeySize) + 4, Cardinal(c.MaxKeySize) + 8}) {
            // A valid Init comes first so that the later check on Initialized() means something:
            // the flag has to go from true to false through the rejected call, not merely stay
            // false from construction.
            Cipher->Init(Key, 64 > Cardinal(c.MaxKeySize) ? Cardinal(c.MaxKeySize) : 64, nullptr);
            try {
                Cipher->Init(Key, Bad, nullptr);
                // ADD_FAILURE records the failure without leaving the test, so the remaining sizes
                // and ciphers are still tried.
                ADD_FAILURE() << c.Id << ": key size " << Bad << " accepted";
            } catch (const ECrypt_cipher& E) {
                EXPECT_EQ(E.Message(), u"Invalid key size");
            }
            // The failed Init leaves the cipher burnt.
            EXPECT_FALSE(Cipher->Initialized()) << c.Id << " " << Bad;
        }
        // Multiples of 4 bits pass; the bytes used are the first Size div 8.
        Cipher->Init(Key, 4, nullptr);  // no key byte at all: must not fail
        EXPECT_TRUE(Cipher->Initialized());
        // The maximum itself is accepted, which together with the rejected maximum + 4 fixes the
        // upper limit exactly.
        Cipher->Init(Key, Cardinal(c.MaxKeySize), nullptr);
        EXPECT_TRUE(Cipher->Initialized());
    }
    // 132 bits on a 256-bit cipher: the same 16 key bytes as 128 bits.
    for (int i : {2, 5, 7}) {
        // Rows 2, 5 and 7 are Cast256, Rijndael and Twofish. All three are block ciphers with
        // 128-bit blocks, which is what makes the static_casts below valid and the 16-byte buffers
        // large enough.
        std::unique_ptr<TCrypt_cipher> A(AllCiphers[i].Create()), B(AllCiphers[i].Create());
        auto* a = static_cast<TCrypt_blockcipher*>(A.get());
        auto* b = static_cast<TCrypt_blockcipher*>(B.get());
        uint8_t Block[16] = {9, 8, 7}, OutA[16], OutB[16];
        // Byte 16 is the first one past a 128-bit key. 132 div 8 is 16, so bytes 0 to 15 are used;
        // if the four extra bits pulled in this nonzero byte, the two outputs would differ.
        Key[16] = 0xAB;
        a->Init(Key, 132, nullptr);
        b->Init(Key, 128, nullptr);
        a->EncryptECB(Block, OutA);
        b->EncryptECB(Block, OutB);
        EXPECT_EQ(ToHex(OutA, 16), ToHex(OutB, 16)) << AllCiphers[i].Id;
    }
}

TEST(CryptCiphers, EcbRoundTripsInPlace)
{
    for (const TCipherInfo& c : AllCiphers) {
        // This skip must come before the static_cast below, because the stream cipher is no
        // TCrypt_blockcipher.
        if (!c.BlockSize) continue;
        std::unique_ptr<TCrypt_cipher> Owner(c.Create());
        auto& Cipher = static_cast<TCrypt_blockcipher&>(*Owner);
        // Steps of 40 bits keep the key in whole bytes while varying its length modulo 32 bits: 8,
        // 48, 88, 128 and so on. Blowfish ends exactly on its maximum of 448; DES gets 8 and 48.
        for (Cardinal Bits = 8; Bits <= Cardinal(c.MaxKeySize); Bits += 40) {
            Bytes Key(Bits / 8);
            // The products wrap modulo 256. Adding Bits gives each key size different key bytes,
            // not just a longer run of the same ones.
            for (size_t i = 0; i < Key.size(); ++i) Key[i] = uint8_t(i * 37 + Bits);
            Cipher.Init(Key.data(), Bits, nullptr);
            Bytes Block(size_t(c.BlockSize / 8)), Copy;
            for (size_t i = 0; i < Block.size(); ++i) Block[i] = uint8_t(i * 11 + Bits);
            Copy = Block;
            // Input and output are the same buffer, so a cipher that wrote part of its output
            // before it had read the whole block would fail here.
            Cipher.EncryptECB(Block.data(), Block.data());
            // Without this check a cipher that left the block untouched would pass the round trip.
            EXPECT_NE(Block, Copy);
            Cipher.DecryptECB(Block.data(), Block.data());
            EXPECT_EQ(Block, Copy) << c.Id << " key bits " << Bits;
        }
    }
}

TEST(CryptCiphers, BlowfishPublishedData)
{
    // The initial values are the words of pi the file checks.
    const auto P = Words(Section("blowfish.txt", "P1..P18"));
    // ASSERT stops the test here, since the loop below would index past the end of a shorter list.
    ASSERT_EQ(P.size(), 18u);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(PiFraction[i], std::stoul(P[i], nullptr, 16)) << i;
    const char* Boxes[] = {"S1[0..3]", "S2[0..3]", "S3[0..3]", "S4[0..3]"};
    for (int b = 0; b < 4; ++b) {
        const auto S = Words(Section("blowfish.txt", Boxes[b]));
        // PiFraction holds the 18 P words first and then four boxes of 256 words, so box b starts
        // at 18 + 256 * b: 18, 274, 530 and 786.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(PiFraction[18 + 256 * b + i], std::stoul(S[i], nullptr, 16));
    }
    const auto Last = Words(Section("blowfish.txt", "S4[252..255]"));
    // The four boxes take 1024 words, so the last four of S4 are at 18 + 1020 = 1038 up to 1041.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PiFraction[18 + 1020 + i], std::stoul(Last[i], nullptr, 16));

    TCrypt_blowfish Cipher(nullptr);
    int Rows = 0;
    for (const std::string& Line : Section("blowfish.txt", "ECB test data")) {
        const auto w = Words({Line});
        ExpectKnownAnswer(Cipher, w[0], w[1], w[2], Line);
        ++Rows;
    }
    // The count catches a section that is missing or cut short; with no lines the loop would check
    // nothing and still pass.
    EXPECT_EQ(Rows, 33);
}

// Exposes the round count of CAST-128.
class TCast128Rounds : public TCrypt_cast128 {
public:
    TCast128Rounds() : TCrypt_cast128(nullptr) {}
    // Meaningful only after Init, since the round count depends on the size of the key.
    Integer RoundCount() const { return Keys.Rounds; }
};

TEST(CryptCiphers, Cast128PublishedData)
{
    // One object serves all keys in this test, so each Init must set the round count anew, both
    // from 16 down to 12 and from 12 up to 16.
    TCast128Rounds Cipher;
    for (const std::string& Line : Section("cast128.txt", "B.1")) {
        const std::string Key = Field(Line, "key");
        // This call leaves Cipher keyed with the key of this row, which the round count check
        // after it relies on. A hex digit is 4 bits, so 20 digits are the 80-bit limit.
        ExpectKnownAnswer(Cipher, Key, Field(Line, "plaintext"), Field(Line, "ciphertext"), Line);
        // Keys of at most 80 bits run 12 rounds.
        EXPECT_EQ(Cipher.RoundCount(), Key.size() * 4 <= 80 ? 12 : 16) << Line;
    }
    const Bytes Key = Hex("0123456712345678234567893456789A");
    // 88 bits are 11 key bytes, the first whole-byte size above the 80-bit limit.
    Cipher.Init(Key.data(), 88, nullptr);
    EXPECT_EQ(Cipher.RoundCount(), 16);
    Cipher.Init(Key.data(), 84, nullptr);  // still 10 key bytes
    EXPECT_EQ(Cipher.RoundCount(), 12);

    // B.2: a million rounds of keys enciphering each other.
    const auto Lines = Section("cast128.txt", "B.2");
    std::string A, B, AFinal, BFinal;
    long Iterations = 0;
    for (const std::string& Line : Lines) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The substr argument is the length of that prefix, 11 for "iterations=".
        if (Line.rfind("iterations=", 0) == 0) Iterations = std::stol(Line.substr(11));
        if (Line.rfind("a_initial=", 0) == 0) A = Line.substr(10);
        if (Line.rfind("b_initial=", 0) == 0) B = Line.substr(10);
        if (Line.rfind("a_final=", 0) == 0) AFinal = Line.substr(8);
        if (Line.rfind("b_final=", 0) == 0) BFinal = Line.substr(8);
    }
    // If the line was not found, Iterations is still 0 and the loop would run no rounds, so the
    // test stops here.
    ASSERT_EQ(Iterations, 1000000);
    Bytes a = Hex(A), b = Hex(B);
    for (long i = 0; i < Iterations; ++i) {
        // A and B are 16 bytes each, a full key but two 8-byte blocks, hence two calls per value.
        // The order is essential: b enciphers a first, and the new a is then the key for b. The
        // key changes each time, so both Init calls belong inside the loop.
        Cipher.Init(b.data(), 128, nullptr);
        Cipher.EncryptECB(a.data(), a.data());
        Cipher.EncryptECB(a.data() + 8, a.data() + 8);
        Cipher.Init(a.data(), 128, nullptr);
        Cipher.EncryptECB(b.data(), b.data());
        Cipher.EncryptECB(b.data() + 8, b.data() + 8);
    }
    EXPECT_EQ(ToHex(a), ToHex(Hex(AFinal)));
    EXPECT_EQ(ToHex(b), ToHex(Hex(BFinal)));
}

TEST(CryptCiphers, Cast256)
{
    // The reference folder has no CAST-256 vectors; these are RFC 2612's.
    TCrypt_cast256 Cipher(nullptr);
    // 32 hex digits make 16 zero bytes, one CAST-256 block.
    const std::string Zero(32, '0');
    ExpectKnownAnswer(Cipher, "2342bb9efa38542c0af75647f29f615d", Zero, "c842a08972b43d20836c91d1b7530f6b", "128");
    ExpectKnownAnswer(Cipher, "2342bb9efa38542cbed0ac83940ac298bac77a7717942863", Zero,
                      "1b386c0210dcadcbdd0e41aa08a7a7e8", "192");
    ExpectKnownAnswer(Cipher, "2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604", Zero,
                      "4f6a2038286897b9c9870136553317fa", "256");
    // A 160-bit key is the 256-bit key with zero bytes after it.
    const Bytes Short = Hex("00112233445566778899aabbccddeeff01234567");
    Bytes Padded = Short;
    // resize fills the 12 new bytes with zeros. Ecb takes the key size from the vector, so Short
    // is keyed as 160 bits and Padded as 256.
    Padded.resize(32);
    const Bytes Block = Hex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    EXPECT_EQ(Ecb(Cipher, Short, Block), Ecb(Cipher, Padded, Block));
}

TEST(CryptCiphers, DesKnownAnswerTables)
{
    // The SP 800-20 tables are triple-DES tests with three equal keys, which
    // is single DES: both classes must reproduce every row.
    TCrypt_des Des(nullptr);
    TCrypt_3des TripleDes(nullptr);
    int Rows = 0;
    for (const char* Table : {"SP 800-20 Table A.1", "SP 800-20 Table A.2", "SP 800-20 Table A.3",
                              "SP 800-20 Table A.4"}) {
        for (const std::string& Line : Section("des.txt", Table)) {
            const auto w = Words({Line});
            std::string Key, Plain, Cipher;
            // The first word of a row is not used. Four words give key, plaintext and ciphertext
            // in full; three words leave out a constant, which is the key in Table A.1 and the
            // plaintext in the other tables.
            if (w.size() == 4) {
                Key = w[1], Plain = w[2], Cipher = w[3];
            } else if (std::string(Table).back() == '1') {
                // In this key only the lowest bit of each byte is set. DES ignores those parity
                // bits, so it acts as an all-zero key.
                Key = "0101010101010101", Plain = w[1], Cipher = w[2];
            } else {
                Key = w[1], Plain = "0000000000000000", Cipher = w[2];
            }
            ExpectKnownAnswer(Des, Key, Plain, Cipher, Line);
            // The strings are joined to 48 hex digits, a 192-bit key. With equal keys the
            // decryption in the middle undoes the first encryption and leaves one single DES.
            ExpectKnownAnswer(TripleDes, Key + Key + Key, Plain, Cipher, Line);
            ++Rows;
        }
    }
    EXPECT_EQ(Rows, 171);
}

TEST(CryptCiphers, TripleDesKeyLengths)
{
    const Bytes K = Hex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    const Bytes Block = Hex("4E6F772069732074");
    // Builds the expected values from single DES, so that TCrypt_3des is checked against another
    // class and not against itself. Key must point to at least 8 bytes.
    auto Des = [](const uint8_t* Key, const Bytes& In, bool Decrypting) {
        TCrypt_des d(nullptr);
        return Ecb(d, Bytes(Key, Key + 8), In, Decrypting);
    };
    // Encrypt under K1, decrypt under K2, encrypt under K3; the innermost call runs first.
    auto Ede = [&](const uint8_t* K1, const uint8_t* K2, const uint8_t* K3) {
        return Des(K3, Des(K2, Des(K1, Block, false), true), false);
    };
    TCrypt_3des Cipher(nullptr);
    // 192 bits: three keys; 128 bits: two-key triple DES (K3 = K1).
    EXPECT_EQ(Ecb(Cipher, K, Block), Ede(&K[0], &K[8], &K[16]));
    EXPECT_EQ(Ecb(Cipher, Bytes(K.begin(), K.begin() + 16), Block), Ede(&K[0], &K[8], &K[0]));
    // 160 bits: K3 is key bytes 16-19 and four zero bytes.
    const uint8_t K3[8] = {K[16], K[17], K[18], K[19], 0, 0, 0, 0};
    EXPECT_EQ(Ecb(Cipher, Bytes(K.begin(), K.begin() + 20), Block), Ede(&K[0], &K[8], K3));
    // And decryption inverts each.
    for (size_t Len : {16u, 20u, 24u}) {
        const Bytes Key(K.begin(), K.begin() + Len);
        // The inner Ecb finishes before the outer one keys the same object again, so sharing
        // Cipher is fine here.
        EXPECT_EQ(Ecb(Cipher, Key, Ecb(Cipher, Key, Block), true), Block) << Len;
    }
}

// Exposes the round keys of Rijndael.
class TRijndaelKeys : public TCrypt_rijndael {
public:
    TRijndaelKeys() : TCrypt_rijndael(nullptr) {}
    Integer Rounds() const { return Keys.numrounds; }
    // Returns round key r as 32 hex digits. It takes words 4 * r to 4 * r + 3, so r = 10 reads
    // words 40 to 43, and r may run from 0 to Rounds().
    std::string RoundKey(int r, bool Inverse) const
    {
        uint8_t b[16];
        for (int j = 0; j < 4; ++j) {
            const uint32_t w = (Inverse ? Keys.drk : Keys.rk)[4 * r + j];
            // The most significant byte comes first: the word 0x00010203 gives the bytes 00 01 02
            // 03, the order in which the traces print them.
            for (int i = 0; i < 4; ++i) b[4 * j + i] = uint8_t(w >> (24 - 8 * i));
        }
        return ToHex(b, 16);
    }
};

TEST(CryptCiphers, RijndaelPublishedData)
{
    const auto Box = Words(Section("rijndael.txt", "S-box"));
    const auto InvBox = Words(Section("rijndael.txt", "inverse S-box"));
    ASSERT_EQ(Box.size(), 256u);
    ASSERT_EQ(InvBox.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(TCrypt_rijndael::SBox()[i], std::stoul(Box[i], nullptr, 16)) << i;
        EXPECT_EQ(TCrypt_rijndael::InvSBox()[i], std::stoul(InvBox[i], nullptr, 16)) << i;
    }

    TRijndaelKeys Cipher;
    struct Case {
        const char* Name;
        int Rounds;
    } Cases[] = {{"C.1 AES-128", 10}, {"C.2 AES-192", 12}, {"C.3 AES-256", 14}};
    for (const Case& c : Cases) {
        const std::string Head = c.Name + std::string(" (");
        const auto Params = Section("rijndael.txt", Head);
        // The plaintext is the first line of the section and the key the second; the substr calls
        // drop labels of 10 and 4 characters.
        const Bytes Key = Hex(Params[1].substr(4)), Plain = Hex(Params[0].substr(10));
        Cipher.Init(Key.data(), Cardinal(Key.size() * 8), nullptr);
        EXPECT_EQ(Cipher.Rounds(), c.Rounds);
        // Round keys of the cipher trace and of the equivalent inverse cipher trace.
        auto Check = [&](const std::string& Trace, const std::string& Step, bool Inverse) {
            int Seen = 0;
            for (const std::string& Line : Section("rijndael.txt", std::string(c.Name) + Trace)) {
                // round[ r].step value
                if (Line.find("]." + Step + " ") == std::string::npos) continue;
                // stoi skips leading spaces, so a round number padded as in "[ 3]" reads as 3.
                const int r = std::stoi(Line.substr(Line.find('[') + 1));
                EXPECT_EQ(Cipher.RoundKey(r, Inverse), Words({Line}).back()) << Line;
                ++Seen;
            }
            // There is one more round key than there are rounds, for example 11 for AES-128,
            // because one is added before the first round.
            EXPECT_EQ(Seen, c.Rounds + 1) << c.Name << Trace;
        };
        Check(" cipher trace", "k_sch", false);
        // The inverse trace is compared at the same index r, so drk has to be stored in the order
        // in which decryption uses its round keys, not in that of rk.
        Check(" equivalent inverse cipher trace", "ik_sch", true);
        std::string Output;
        for (const std::string& Line : Section("rijndael.txt", std::string(c.Name) + " cipher trace"))
            if (Line.find(".output") != std::string::npos) Output = Words({Line}).back();
        Bytes Out(16), Back(16);
        // A single Init serves both directions: the object still holds the key set above when it
        // encrypts and then decrypts.
        Cipher.EncryptECB(Plain.data(), Out.data());
        EXPECT_EQ(ToHex(Out), Output) << c.Name;
        Cipher.DecryptECB(Out.data(), Back.data());
        EXPECT_EQ(Back, Plain) << c.Name;
    }

    // 160 bits: six key words (the 20 bytes and four zero bytes) and 12 rounds;
    // 224 bits: eight words and 14 rounds.
    const Bytes Long = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Bytes Block = Hex("00112233445566778899aabbccddeeff");
    for (size_t Len : {20u, 28u}) {
        Bytes Short(Long.begin(), Long.begin() + Len), Padded = Short;
        Padded.resize(Len == 20 ? 24 : 32);
        // A second object takes the padded key, so that Cipher stays keyed with the short one and
        // Rounds() below reports the round count for that key.
        TRijndaelKeys Other;
        EXPECT_EQ(Ecb(Cipher, Short, Block), Ecb(Other, Padded, Block)) << Len;
        EXPECT_EQ(Cipher.Rounds(), Len == 20 ? 12 : 14);
    }
}

// Exposes the round keys of Twofish.
class TTwofishKeys : public TCrypt_twofish {
public:
    TTwofishKeys() : TCrypt_twofish(nullptr) {}
    uint32_t SubKey(int i) const { return Keys.SubKeys[i]; }
};

TEST(CryptCiphers, TwofishPublishedData)
{
    TTwofishKeys Cipher;
    // Appendix A.1: the round subkeys and the ciphertext of each key size.
    for (const char* Size : {"128", "192", "256"}) {
        std::string Key, Plain, Expected;
        std::vector<uint32_t> SubKeys;
        for (const std::string& Line : Section("twofish.txt", std::string("A.1 ecb_ival.txt KEYSIZE=") + Size)) {
            const auto w = Words({Line});
            if (Line.rfind("KEY=", 0) == 0) Key = Line.substr(4);
            else if (Line.rfind("PT=", 0) == 0) Plain = Line.substr(3);
            else if (Line.rfind("CT=", 0) == 0) Expected = Line.substr(3);
            else if (w.size() == 2 && Plain.empty())
                for (const std::string& x : w) SubKeys.push_back(uint32_t(std::stoul(x, nullptr, 16)));
        }
        ASSERT_EQ(SubKeys.size(), 40u) << Size;
        // This must run before the subkey loop, because it is what keys Cipher with Key.
        ExpectKnownAnswer(Cipher, Key, Plain, Expected, Size);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(Cipher.SubKey(i), SubKeys[i]) << Size << " K" << i;
    }
    // Appendix A.2: the printed entries one by one, then the whole chain that
    // leads to them (key = previous block and previous key, block = previous
    // ciphertext).
    for (const char* Size : {"128", "192", "256"}) {
        const auto Lines = Section("twofish.txt", std::string("A.2 ecb_tbl.txt KEYSIZE=") + Size);
        std::map<int, std::string> Printed;
        for (const std::string& Line : Lines) {
            ExpectKnownAnswer(Cipher, Field(Line, "KEY"), Field(Line, "PT"), Field(Line, "CT"), Line);
            // The entry number is kept with its ciphertext so that the chain below can compare
            // just the entries that are printed.
            Printed[std::stoi(Field(Line, "I"))] = Field(Line, "CT");
        }
        const size_t KeyBytes = size_t(std::stoi(Size) / 8);
        Bytes Key(KeyBytes, 0), Plain(16, 0), Out(16);
        for (int i = 1; i <= 49; ++i) {
            Out = Ecb(Cipher, Key, Plain);
            // count looks the entry up without creating it, which operator[] would do for each
            // number that is not printed.
            if (Printed.count(i)) {
                EXPECT_EQ(ToHex(Out), ToHex(Hex(Printed[i]))) << Size << " I=" << i;
            }
            // The next key is the old plaintext followed by the old key, cut to the key size. For
            // 128 bits that is the plaintext alone; for 192 bits the first 8 key bytes follow it,
            // for 256 bits the first 16. It has to be built before Plain is overwritten.
            Bytes Next(Plain);
            Next.insert(Next.end(), Key.begin(), Key.end());
            Next.resize(KeyBytes);
            Key = Next;
            Plain = Out;
        }
    }
}

// Exposes the subkeys of IDEA.
class TIdeaKeys : public TCrypt_idea {
public:
    TIdeaKeys() : TCrypt_idea(nullptr) {}
    uint16_t Encryption(int i) const { return Keys.EK[i]; }
};

TEST(CryptCiphers, Idea)
{
    TIdeaKeys Cipher;
    const auto KeyWords = Words(Section("idea.txt", "user key"));
    // The ninth word of the section holds the key; its first character is skipped and the next 32
    // hex digits give 16 bytes.
    Bytes Key = Hex(KeyWords[8].substr(1, 32));
    Cipher.Init(Key.data(), 128, nullptr);
    int i = 0;
    for (const std::string& Line : Section("idea.txt", "encryption key sub-blocks")) {
        // Cuts out the text between the brackets. The index i runs on across lines, so the
        // sub-blocks must be listed in the order of EK.
        const std::string Inner = Line.substr(Line.find('[') + 1, Line.find(']') - Line.find('[') - 1);
        for (const std::string& w : Words({Inner})) {
            EXPECT_EQ(Cipher.Encryption(i), std::stoul(w, nullptr, 16)) << "Z" << i;
            ++i;
        }
    }
    // IDEA uses six sub-blocks in each of its 8 rounds and four in the output transformation: 48 +
    // 4 = 52.
    EXPECT_EQ(i, 52);
    // The reference folder has no IDEA block vectors; this is the designers' example.
    ExpectKnownAnswer(Cipher, "00010002000300040005000600070008", "0000000100020003", "11FBED2B01986DE5", "IDEA");
    // Words 0 and 1 (the values 2^16 and 1 of the multiplication) in data and key.
    ExpectKnownAnswer(Cipher, "00000000000000000000000000000000", "0000000000000000",
                      ToHex(Ecb(Cipher, Bytes(16, 0), Bytes(8, 0))), "zeros");
    // In IDEA's multiplication modulo 65537 the word 0 stands for 65536. Both 1 and 65536 are
    // their own inverses, which makes these words edge cases for the inverted decryption keys.
    const Bytes Ones = Hex("00010001000100010001000100010001");
    const Bytes Block = Hex("0000000100000001");
    EXPECT_EQ(Ecb(Cipher, Ones, Ecb(Cipher, Ones, Block), true), Block);
}

TEST(CryptCiphers, Rc4PublishedKeystreams)
{
    TCrypt_rc4 Cipher(nullptr);
    int Rows = 0;
    for (int k = 1; k <= 14; ++k) {
        const std::string Head = "key " + std::to_string(k) + " of 14]";
        std::string KeyHex;
        {
            // The key stands in the heading line of each section, so the file is read directly
            // here. LM_TEST_DATA names the data folder; without it the path is relative to the
            // working directory.
            const char* Root = std::getenv("LM_TEST_DATA");
            std::ifstream In(std::string(Root ? Root : "tests/data") + "/crypto/rc4.txt");
            std::string Line;
            while (std::getline(In, Line))
                if (Line.find("[" + Head.substr(0, Head.size() - 1)) == 0) KeyHex = Field(Line, "key");
        }
        ASSERT_FALSE(KeyHex.empty()) << Head;
        const Bytes Key = Hex(KeyHex);
        // The whole keystream in one call: standard RC4.
        Bytes Stream(4096 + 16, 0);
        Cipher.Init(Key.data(), Cardinal(Key.size() * 8), nullptr);
        // RC4 combines data and keystream by XOR, so encrypting zeros yields the keystream itself.
        // The 4096 + 16 bytes cover a 16-byte row at offset 4096.
        Cipher.Encrypt(Stream.data(), Stream.data(), Cardinal(Stream.size()));
        for (const std::string& Line : Section("rc4.txt", Head.substr(0, Head.size() - 1))) {
            const auto w = Words({Line});
            const size_t Offset = std::stoul(w[0]);
            std::string Expected;
            // The bytes after the offset are split into several words, which are joined again for
            // the comparison.
            for (size_t i = 1; i < w.size(); ++i) Expected += w[i];
            EXPECT_EQ(ToHex(&Stream[Offset], 16), Expected) << Head << " offset " << Offset;
            ++Rows;
        }
    }
    // 252 rows over 14 keys, an average of 18 offsets per key.
    EXPECT_EQ(Rows, 252);
}

TEST(CryptCiphers, Rc4RestartsItsIndexesOnEveryCall)
{
    const Bytes Key = Hex("0102030405060708090a0b0c0d0e0f10");
    TCrypt_rc4 Cipher(nullptr);
    Bytes Whole(10, 0), Split(10, 0);
    Cipher.Init(Key.data(), 128, nullptr);
    Cipher.Encrypt(Whole.data(), Whole.data(), 10);
    Cipher.Init(Key.data(), 128, nullptr);
    Cipher.Encrypt(Split.data(), Split.data(), 5);
    Cipher.Encrypt(Split.data() + 5, Split.data() + 5, 5);
    EXPECT_EQ(Bytes(Whole.begin(), Whole.begin() + 5), Bytes(Split.begin(), Split.begin() + 5));
    // The difference shows that a stream split over several calls is not the stream of one call,
    // so both sides of an exchange must cut their data at the same places.
    EXPECT_NE(Bytes(Whole.begin() + 5, Whole.end()), Bytes(Split.begin() + 5, Split.end()));
    // The second call is i = j = 0 over the permutation the first one left: the
    // first five bytes of a fresh call after those five.
    TCrypt_rc4 Again(nullptr);
    Bytes Five(5, 0), Next(5, 0);
    Again.Init(Key.data(), 128, nullptr);
    Again.Encrypt(Five.data(), Five.data(), 5);
    Again.Encrypt(Next.data(), Next.data(), 5);
    EXPECT_EQ(Bytes(Split.begin() + 5, Split.end()), Next);
    // Reset restarts the keystream.
    Cipher.Reset();
    Bytes Restart(10, 0);
    // Ten bytes in one call, as for Whole, since a different split would give other bytes after
    // the first call.
    Cipher.Encrypt(Restart.data(), Restart.data(), 10);
    EXPECT_EQ(Restart, Whole);
    // Uninitialised use raises.
    Cipher.Burn();
    try {
        // One byte is enough, as the check concerns the missing key and not the data.
        Cipher.Encrypt(Restart.data(), Restart.data(), 1);
        ADD_FAILURE() << "RC4 without a key";
    } catch (const ECrypt_cipher& E) {
        EXPECT_EQ(E.Message(), u"Cipher not initialized");
    }
}
