/*
 * Holds what the hashes and ciphers share, while the algorithms themselves plug in through
 * Compress, ExpandKey, EncryptECB and DecryptECB. A hash is initialized, fed through Update and
 * closed by Final; the buffered ones collect bytes in HashBuffer and compress it whenever it is
 * full. A cipher takes its key through Init, or through InitStr, which hashes a text into one.
 * Block ciphers then chain from call to call through CV, which starts as a copy of IV and returns
 * to it on Reset. The stream functions work through Encrypt and Decrypt.
 */
#include "foundation/crypto/Crypt_Base.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/crypto/Crypt_Base64.h"
#include "foundation/crypto/Crypt_Bits.h"

using namespace CryptBits;

namespace {

// A multiple of both block lengths used here, 8 and 16, so a full chunk leaves no tail in the
// middle of a stream.
constexpr Cardinal ChunkSize = 8192;

}  // namespace

// ---------------------------------------------------------------------------
// TCrypt_hash

void TCrypt_hash::UpdateStream(TStream* Stream, Cardinal Size)
{
    uint8_t Buffer[ChunkSize];
    // A Size of 20000 is read as two chunks of 8192 and a rest of 3616. Only the bytes really read
    // are hashed, and a negative count is taken as none.
    for (Cardinal i = 0; i < Size / ChunkSize; ++i) {
        Integer Read = Stream->Read(Buffer, ChunkSize);
        Update(Buffer, Cardinal(std::max(Read, 0)));
    }
    if (Size % ChunkSize != 0) {
        Integer Read = Stream->Read(Buffer, Integer(Size % ChunkSize));
        Update(Buffer, Cardinal(std::max(Read, 0)));
    }
    Wipe(Buffer, sizeof Buffer, 0);
}

void TCrypt_hash::UpdateStr(const AnsiString& Str)
{
    Update(Str.data(), Cardinal(Str.size()));
}

void TCrypt_hash::UpdateStr(const String& Str)
{
    // The text is hashed as its UTF-16LE bytes, so the same letters give another digest here than
    // through the AnsiString overload. The converted copy is wiped because the text may be a
    // secret.
    AnsiString Bytes = Utf16LeBytes(Str);
    Update(Bytes.data(), Cardinal(Bytes.size()));
    Wipe(Bytes.data(), Bytes.size(), 0);
}

bool TCrypt_hash::DigestMatches(TCrypt_hash& Hash, const AnsiString& Message, const char* HexDigest)
{
    AnsiString Expected = HexToBytes(HexDigest);
    // HashSize counts bits, so a 160-bit hash needs 20 bytes here. Comparing whole strings also
    // makes a digest of another length a mismatch.
    AnsiString Digest(size_t(Hash.HashSize() / 8), '\0');
    Hash.Init();
    Hash.UpdateStr(Message);
    Hash.Final(Digest.data());
    return Digest == Expected;
}

// ---------------------------------------------------------------------------
// TCrypt_bufferedhash

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::Burn()
{
    Wipe(&LenHi, sizeof LenHi, 0);
    Wipe(&LenLo, sizeof LenLo, 0);
    Index = 0;
    Wipe(CurrentHash, sizeof CurrentHash, 0);
    Wipe(HashBuffer, sizeof HashBuffer, 0);
    // From here on Update and Pad throw until the hash is initialized again.
    fInitialized = false;
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::CheckInitialized() const
{
    if (!fInitialized) throw ECrypt_hash(u"Hash not initialized");
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::Update(const void* Buffer,
                                                                             Cardinal Size)
{
    CheckInitialized();
    // The bit count Size * 8 can exceed 32 bits; it is added with its carry.
    const uint64_t Bits = uint64_t(Size) * 8;
    if constexpr (sizeof(LenWord) == 4) {
        const uint32_t Lo = uint32_t(Bits);
        LenLo += Lo;
        // A sum that wrapped is smaller than what was added. With LenLo at 0xFFFFFFF8 and 2 more
        // bytes, Lo is 16 and LenLo becomes 8, so 1 is carried into LenHi.
        LenHi += uint32_t(Bits >> 32) + (LenLo < Lo ? 1u : 0u);
    } else {
        LenLo += Bits;
        // The bit count fits whole in a 64-bit word, so LenHi takes nothing but the carry.
        if (LenLo < Bits) ++LenHi;
    }
    const uint8_t* p = static_cast<const uint8_t*>(Buffer);
    while (Size > 0) {
        // With 64-byte blocks, Index at 60 and 100 bytes to add, the copies are 4, 64 and 32 bytes
        // long. A full block is compressed at once, so Index is below BlockBytes whenever Update
        // returns, and Pad relies on that.
        Cardinal n = std::min<Cardinal>(Size, BlockBytes - Index);
        std::memcpy(HashBuffer + Index, p, n);
        Index += n;
        p += n;
        Size -= n;
        if (Index == BlockBytes) CompressBuffer();
    }
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::CompressBuffer()
{
    Compress();
    Index = 0;
    // Pad and FinishDigest write only the mark and the length; the padding between them is these
    // zeros.
    std::memset(HashBuffer, 0, sizeof HashBuffer);
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::Pad(uint8_t Mark,
                                                                          Cardinal FieldStart)
{
    CheckInitialized();
    HashBuffer[Index] = Mark;
    // A mark at or past FieldStart leaves no room for the length, which then goes into a further
    // block of zeros. With 64-byte blocks and FieldStart 56, a rest of 55 bytes still fits, and
    // one of 56 takes the extra block.
    if (Index >= FieldStart) CompressBuffer();
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::FinishDigest(void* Digest,
                                                                                   Cardinal FieldStart,
                                                                                   bool BigEndian)
{
    // One word in the byte order asked for.
    auto Store = [BigEndian](uint8_t* p, auto V) {
        constexpr size_t n = sizeof V;
        // 0x0A0B0C0D is stored as 0A 0B 0C 0D when BigEndian is set, and as 0D 0C 0B 0A when not.
        for (size_t k = 0; k < n; ++k) p[BigEndian ? n - 1 - k : k] = uint8_t(V >> (8 * k));
    };
    // The two length words form one number of double width, so their order follows the byte order
    // as well.
    Store(HashBuffer + FieldStart, BigEndian ? LenHi : LenLo);
    Store(HashBuffer + FieldStart + sizeof(LenWord), BigEndian ? LenLo : LenHi);
    CompressBuffer();
    // Digest must have room for all StateWords words. They are copied out before Burn, which
    // clears CurrentHash.
    for (int i = 0; i < StateWords; ++i) Store(static_cast<uint8_t*>(Digest) + sizeof(StateWord) * i, CurrentHash[i]);
    Burn();
}

template <int BlockBytes, class LenWord, class StateWord, int StateWords>
void TCrypt_bufferedhash<BlockBytes, LenWord, StateWord, StateWords>::AddToState(
    std::initializer_list<StateWord> Working)
{
    int i = 0;
    // The additions wrap at the width of StateWord. Working may hold at most StateWords values.
    for (StateWord w : Working) CurrentHash[i++] += w;
}

// The template bodies are in this source file, so a hash with another block or state shape needs
// its own line here to link.
template class TCrypt_bufferedhash<64, uint32_t, uint32_t, 4>;    // MD5
template class TCrypt_bufferedhash<64, uint32_t, uint32_t, 5>;    // SHA-1
template class TCrypt_bufferedhash<64, uint32_t, uint32_t, 8>;    // SHA-256
template class TCrypt_bufferedhash<128, uint64_t, uint64_t, 8>;   // SHA-512
template class TCrypt_bufferedhash<128, uint32_t, uint32_t, 8>;   // HAVAL

// ---------------------------------------------------------------------------
// TCrypt_cipher

void TCrypt_cipher::Init(const void* Key, Cardinal Size, const void* InitVector)
{
    (void)Key, (void)InitVector;
    // The earlier key is burned before the new size is checked, so a refused size does not leave
    // the cipher running on the old key.
    if (fInitialized) Burn();
    // Size counts bits, not bytes: a 16-byte key is passed as 128.
    if (Size == 0 || Size % 4 != 0 || Int64(Size) > Int64(MaxKeySize()))
        throw ECrypt_cipher(u"Invalid key size");
    fInitialized = true;
}

// The base version leaves OutData untouched. CryptStream works through this and Decrypt, so a
// cipher has to bring its own pair.
void TCrypt_cipher::Encrypt(const void* InData, void* OutData, Cardinal Size)
{
    (void)InData, (void)OutData, (void)Size;
}

void TCrypt_cipher::Decrypt(const void* InData, void* OutData, Cardinal Size)
{
    (void)InData, (void)OutData, (void)Size;
}

void TCrypt_cipher::InitDigest(const AnsiString& Key, TCrypt_hashclass HashType)
{
    if (fInitialized) Burn();
    // Declared outside the try block so that the handler can wipe it too; the digest is the key
    // itself.
    std::vector<uint8_t> Digest;
    try {
        if (!HashType) throw ECrypt_hash(u"Hash not initialized");
        Digest.resize(size_t(std::max(HashType->GetHashSize(), 0) / 8));
        std::unique_ptr<TCrypt_hash> Hash(HashType->Create(nullptr));
        Hash->Init();
        Hash->Update(Key.data(), Cardinal(Key.size()));
        Hash->Final(Digest.data());
        Hash.reset();
        // The key is the digest, cut to what the cipher takes: of a 256-bit digest, a cipher with
        // a maximum of 128 bits uses the first 16 bytes, and one with a maximum of 448 uses all
        // 32.
        Integer Bits = std::min<Integer>(MaxKeySize(), Integer(Digest.size() * 8));
        Init(Digest.data(), Cardinal(Bits), nullptr);
        Wipe(Digest.data(), Digest.size(), 0xFF);
    } catch (...) {
        Wipe(Digest.data(), Digest.size(), 0xFF);
        // Whatever failed above, a null hash class and a refused key size included, reaches the
        // caller as this one exception.
        throw ECrypt_cipher(u"Unable to allocate sufficient memory for hash digest");
    }
}

void TCrypt_cipher::InitStr(const AnsiString& Key, TCrypt_hashclass HashType)
{
    InitDigest(Key, HashType);
}

void TCrypt_cipher::InitStr(const String& Key, TCrypt_hashclass HashType)
{
    // The key text is hashed as two bytes per UTF-16 unit, so "ab" gives 4 bytes here and 2
    // through the AnsiString overload. Data must be decrypted with the same kind of string as it
    // was encrypted with.
    AnsiString Bytes = Utf16LeBytes(Key);
    InitDigest(Bytes, HashType);
    Wipe(Bytes.data(), Bytes.size(), 0);
}

Cardinal TCrypt_cipher::CryptStream(TStream* InStream, TStream* OutStream, Cardinal Size,
                                    bool Decrypting)
{
    uint8_t Buffer[ChunkSize];
    Cardinal Total = 0;
    // Whole chunks first, then the remainder: a block mode's tail can only be
    // at the very end.
    auto Chunk = [&](Integer Count) {
        // A short read passes on just the bytes it got, so the returned total can be below Size.
        Integer Read = std::max(InStream->Read(Buffer, Count), 0);
        Total += Cardinal(Read);
        // Input and output are the same buffer, so every mode has to work in place.
        if (Decrypting)
            Decrypt(Buffer, Buffer, Cardinal(Read));
        else
            Encrypt(Buffer, Buffer, Cardinal(Read));
        OutStream->WriteBuffer(Buffer, Read);
    };
    {
        // The guard wipes the buffer also when a read or a write throws.
        auto Wiped = ScopeExit([&] { Wipe(Buffer, sizeof Buffer, 0); });
        for (Cardinal i = 0; i < Size / ChunkSize; ++i) Chunk(Integer(ChunkSize));
        if (Size % ChunkSize != 0) Chunk(Integer(Size % ChunkSize));
    }
    return Total;
}

Cardinal TCrypt_cipher::EncryptStream(TStream* InStream, TStream* OutStream, Cardinal Size)
{
    return CryptStream(InStream, OutStream, Size, false);
}

Cardinal TCrypt_cipher::DecryptStream(TStream* InStream, TStream* OutStream, Cardinal Size)
{
    return CryptStream(InStream, OutStream, Size, true);
}

AnsiString TCrypt_cipher::EncryptString(const AnsiString& Str)
{
    AnsiString Data = Str;
    EncryptStringBytes(Data.data(), Cardinal(Data.size()));
    // Encrypted bytes are no text, so the result is given as Base64, which DecryptString undoes
    // first.
    return EncodeBase64Ansi(Data);
}

AnsiString TCrypt_cipher::DecryptString(const AnsiString& Str)
{
    AnsiString Data = DecodeBase64Ansi(Str);
    DecryptStringBytes(Data.data(), Cardinal(Data.size()));
    return Data;
}

String TCrypt_cipher::EncryptString(const String& Str)
{
    AnsiString Data = Utf16LeBytes(Str);
    EncryptStringBytes(Data.data(), Cardinal(Data.size()));
    AnsiString Text = EncodeBase64Ansi(Data);
    // Base64 is plain ASCII, so widening it character by character loses nothing.
    return String(Text.begin(), Text.end());
}

String TCrypt_cipher::DecryptString(const String& Str)
{
    AnsiString Data = DecodeBase64Ansi(Base64Narrow(Str));
    // An odd last byte is no character and is left out.
    Data.resize(Data.size() / 2 * 2);
    DecryptStringBytes(Data.data(), Cardinal(Data.size()));
    return FromUtf16LeBytes(reinterpret_cast<const uint8_t*>(Data.data()), Data.size() / 2);
}

// ---------------------------------------------------------------------------
// TCrypt_blockcipher

void TCrypt_blockcipher::CheckInitialized() const
{
    if (!fInitialized) throw ECrypt_blockcipher(u"Cipher not initialized");
}

bool TCrypt_blockcipher::BlockMatches(TCrypt_blockcipher& Cipher, const char* HexKey,
                                      const char* HexPlain, const char* HexCipher)
{
    const AnsiString Key = HexToBytes(HexKey);
    const AnsiString Plain = HexToBytes(HexPlain);
    const AnsiString Expected = HexToBytes(HexCipher);
    AnsiString Block(Plain.size(), '\0');
    Cipher.Init(Key.data(), Cardinal(Key.size() * 8), nullptr);
    Cipher.EncryptECB(Plain.data(), Block.data());
    bool Ok = Block == Expected;
    // Decryption starts from the expected cipher block, not from the one just made, so each
    // direction is checked by itself. The plain and cipher texts must each be exactly one block.
    Cipher.DecryptECB(Expected.data(), Block.data());
    Ok = Ok && Block == Plain;
    Cipher.Burn();
    return Ok;
}

void TCrypt_blockcipher::Encrypt(const void* InData, void* OutData, Cardinal Size)
{
    // No mode pads: the output is as long as the input, and a last part shorter than a block is
    // handled within the mode.
    switch (fCipherMode) {
    case cmCBC: EncryptCBC(InData, OutData, Size); break;
    case cmCFB8bit: EncryptCFB8bit(InData, OutData, Size); break;
    case cmCFBblock: EncryptCFBblock(InData, OutData, Size); break;
    case cmOFB: EncryptOFB(InData, OutData, Size); break;
    case cmCTR: EncryptCTR(InData, OutData, Size); break;
    }
}

void TCrypt_blockcipher::Decrypt(const void* InData, void* OutData, Cardinal Size)
{
    switch (fCipherMode) {
    case cmCBC: DecryptCBC(InData, OutData, Size); break;
    case cmCFB8bit: DecryptCFB8bit(InData, OutData, Size); break;
    case cmCFBblock: DecryptCFBblock(InData, OutData, Size); break;
    case cmOFB: DecryptOFB(InData, OutData, Size); break;
    case cmCTR: DecryptCTR(InData, OutData, Size); break;
    }
}

// ---------------------------------------------------------------------------
// TCrypt_blockcipherN

template <int B>
void TCrypt_blockcipherN<B>::CryptFillBlocks()
{
    std::memset(IV, 0xFF, B);
    std::memset(CV, 0xFF, B);
}

template <int B>
void TCrypt_blockcipherN<B>::Init(const void* Key, Cardinal Size, const void* InitVector)
{
    // The order matters: the base checks the size and sets fInitialized, ExpandKey makes the key
    // ready for EncryptECB below, and Reset throws unless fInitialized is set.
    TCrypt_cipher::Init(Key, Size, InitVector);
    ExpandKey(Key, Size);
    if (InitVector) {
        std::memcpy(IV, InitVector, B);
    } else {
        // The default initial value is the encryption of the zero block.
        std::memset(IV, 0, B);
        EncryptECB(IV, IV);
    }
    Reset();
}

template <int B>
void TCrypt_blockcipherN<B>::Burn()
{
    Wipe(IV, B, 0xFF);
    Wipe(CV, B, 0xFF);
    TCrypt_blockcipher::Burn();
}

template <int B>
void TCrypt_blockcipherN<B>::Reset()
{
    CheckInitialized();
    // Back to the start of the chain: the next data is treated as the beginning of a message under
    // the same key and IV.
    std::memcpy(CV, IV, B);
}

template <int B>
void TCrypt_blockcipherN<B>::SetIV(const void* Value)
{
    CheckInitialized();
    std::memcpy(IV, Value, B);
    Reset();
}

template <int B>
void TCrypt_blockcipherN<B>::GetIV(void* Value)
{
    CheckInitialized();
    // This gives the present chaining value, not the IV that was set. Handed to SetIV after whole
    // blocks, it resumes the chain at that point.
    std::memcpy(Value, CV, B);
}

template <int B>
void TCrypt_blockcipherN<B>::IncrementCounter()
{
    // The block counts as one big-endian number: an end of 00 FF becomes 01 00, and a block of all
    // FF wraps to zeros.
    for (int i = B - 1; i >= 0; --i)
        if (++CV[i] != 0) break;
}

template <int B>
void TCrypt_blockcipherN<B>::ChainedTail(const uint8_t* In, uint8_t* Out, Cardinal r)
{
    // The tail is XORed with the encrypted CV, so the same step serves both directions. CV is left
    // as that keystream and not as cipher text, so a tail has to be the end of a message.
    EncryptECB(CV, CV);
    for (Cardinal k = 0; k < r; ++k) Out[k] = In[k] ^ CV[k];
}

template <int B>
template <class TStep>
void TCrypt_blockcipherN<B>::ChainBlocks(const void* InData, void* OutData, Cardinal Size, const TStep& Step)
{
    CheckInitialized();
    const uint8_t* In = static_cast<const uint8_t*>(InData);
    uint8_t* Out = static_cast<uint8_t*>(OutData);
    // With 16-byte blocks a Size of 37 makes two steps and a tail of 5 bytes. A message split over
    // several calls must therefore be cut at whole blocks, save for its last part.
    for (Cardinal i = 0; i < Size / B; ++i, In += B, Out += B) Step(In, Out);
    if (Size % B) ChainedTail(In, Out, Size % B);
}

template <int B>
void TCrypt_blockcipherN<B>::EncryptCBC(const void* InData, void* OutData, Cardinal Size)
{
    ChainBlocks(InData, OutData, Size, [this](const uint8_t* In, uint8_t* Out) {
        uint8_t Block[B];
        // The XOR goes into a block of its own, so the input stays unchanged when Out is another
        // buffer.
        for (int k = 0; k < B; ++k) Block[k] = In[k] ^ CV[k];
        EncryptECB(Block, Out);
        std::memcpy(CV, Out, B);
    });
}

template <int B>
void TCrypt_blockcipherN<B>::DecryptCBC(const void* InData, void* OutData, Cardinal Size)
{
    // The tail is the same keystream as when encrypting: E(CV), not D(CV).
    ChainBlocks(InData, OutData, Size, [this](const uint8_t* In, uint8_t* Out) {
        uint8_t Cipher[B];
        uint8_t Plain[B];
        std::memcpy(Cipher, In, B);  // In and Out may be one buffer
        DecryptECB(Cipher, Plain);
        for (int k = 0; k < B; ++k) Out[k] = Plain[k] ^ CV[k];
        // The next block chains on the cipher text, which Out may already have overwritten in the
        // input; hence the saved copy.
        std::memcpy(CV, Cipher, B);
    });
}

template <int B>
void TCrypt_blockcipherN<B>::CFB8bit(const uint8_t* In, uint8_t* Out, Cardinal Size,
                                     bool Decrypting)
{
    CheckInitialized();
    for (Cardinal i = 0; i < Size; ++i) {
        uint8_t Key[B];
        // A whole block is encrypted for every single byte, and only its first byte is used. In
        // return, data may be split between calls at any byte.
        EncryptECB(CV, Key);
        // Kept before Out is written, since decryption needs the cipher byte again below and both
        // may be one buffer.
        const uint8_t InByte = In[i];
        const uint8_t OutByte = InByte ^ Key[0];
        Out[i] = OutByte;
        std::memmove(CV, CV + 1, B - 1);
        // The cipher byte enters the register in both directions: it is the input when decrypting
        // and the output when encrypting. That keeps the two sides in step.
        CV[B - 1] = Decrypting ? InByte : OutByte;
    }
}

template <int B>
void TCrypt_blockcipherN<B>::EncryptCFB8bit(const void* InData, void* OutData, Cardinal Size)
{
    CFB8bit(static_cast<const uint8_t*>(InData), static_cast<uint8_t*>(OutData), Size, false);
}

template <int B>
void TCrypt_blockcipherN<B>::DecryptCFB8bit(const void* InData, void* OutData, Cardinal Size)
{
    CFB8bit(static_cast<const uint8_t*>(InData), static_cast<uint8_t*>(OutData), Size, true);
}

template <int B>
void TCrypt_blockcipherN<B>::EncryptCFBblock(const void* InData, void* OutData, Cardinal Size)
{
    ChainBlocks(InData, OutData, Size, [this](const uint8_t* In, uint8_t* Out) {
        EncryptECB(CV, CV);
        for (int k = 0; k < B; ++k) Out[k] = In[k] ^ CV[k];
        // The cipher block just written becomes the next input to the block encryption, so
        // decryption must feed back its input instead.
        std::memcpy(CV, Out, B);
    });
}

template <int B>
void TCrypt_blockcipherN<B>::DecryptCFBblock(const void* InData, void* OutData, Cardinal Size)
{
    ChainBlocks(InData, OutData, Size, [this](const uint8_t* In, uint8_t* Out) {
        uint8_t Cipher[B];
        // Saved first, because writing Out may destroy the cipher block that CV needs afterwards.
        std::memcpy(Cipher, In, B);
        EncryptECB(CV, CV);
        for (int k = 0; k < B; ++k) Out[k] = Cipher[k] ^ CV[k];
        std::memcpy(CV, Cipher, B);
    });
}

template <int B>
void TCrypt_blockcipherN<B>::EncryptOFB(const void* InData, void* OutData, Cardinal Size)
{
    ChainBlocks(InData, OutData, Size, [this](const uint8_t* In, uint8_t* Out) {
        // CV is encrypted over and over and never takes in data, so the keystream depends only on
        // key and IV. DecryptOFB can therefore be the same call.
        EncryptECB(CV, CV);
        for (int k = 0; k < B; ++k) Out[k] = In[k] ^ CV[k];
    });
}

template <int B>
void TCrypt_blockcipherN<B>::DecryptOFB(const void* InData, void* OutData, Cardinal Size)
{
    EncryptOFB(InData, OutData, Size);
}

template <int B>
void TCrypt_blockcipherN<B>::EncryptCTR(const void* InData, void* OutData, Cardinal Size)
{
    CheckInitialized();
    const uint8_t* In = static_cast<const uint8_t*>(InData);
    uint8_t* Out = static_cast<uint8_t*>(OutData);
    Cardinal Pos = 0;
    while (Pos < Size) {
        uint8_t Key[B];
        EncryptECB(CV, Key);
        // The counter moves on even when only part of the keystream block is used. With 16-byte
        // blocks a Size of 20 spends two counter values and drops 12 keystream bytes, so here too
        // only the last call may end within a block.
        IncrementCounter();
        const Cardinal n = std::min<Cardinal>(B, Size - Pos);
        for (Cardinal k = 0; k < n; ++k) Out[Pos + k] = In[Pos + k] ^ Key[k];
        Pos += n;
    }
}

template <int B>
void TCrypt_blockcipherN<B>::DecryptCTR(const void* InData, void* OutData, Cardinal Size)
{
    EncryptCTR(InData, OutData, Size);
}

// Block lengths of 8 and 16 bytes are built here; a cipher with another length needs a line of its
// own.
template class TCrypt_blockcipherN<8>;
template class TCrypt_blockcipherN<16>;
