/*
 * Reads and writes a skin body as one forward pass over a stream, and converts its description
 * text between stored bytes and lines. Reading shares one pixel budget among the fixed pictures
 * and the list, and claims each picture's size from its BMP header before the decoder runs.
 * Whatever follows the last picture is the description, kept as raw bytes until it is split into
 * lines. Size limits raise exceptions, so a failed read can leave its target partly filled.
 */
#include "skin/model/SFSkinBody.h"

#include <cstdlib>
#include <cstring>

// A header asking for more pixels than MaxSkinPicturePixels is refused before
// anything is made: run-length data can claim a picture of hundreds of
// megabytes in a few bytes of a skin.
void TsfSkinPixelBudget::Claim(int64_t Pixels)
{
    // Subtracting from the limit instead of adding to FClaimed keeps a huge Pixels from
    // overflowing the sum. Exactly reaching the limit is allowed, and a refused claim leaves
    // FClaimed as it was.
    if (Pixels > MaxSkinPixels - FClaimed)
        throw EInvalidGraphic(u"The skin's pictures hold more than " + IntToStr(MaxSkinPixels) + u" pixels");
    FClaimed += Pixels;
}

void ClaimSkinPicture(int64_t Width, int64_t Height, TsfSkinPixelBudget* Budget)
{
    // A BMP height is negative for top-down rows, hence the absolute values. Two 32-bit sizes
    // multiply to at most 2^62, which fits.
    const int64_t pixels = std::llabs(Width) * std::llabs(Height);
    if (pixels > MaxSkinPicturePixels)
        throw EInvalidGraphic(u"The skin picture is too large (" + IntToStr(MaxSkinPicturePixels) +
                              u" pixels at most)");
    // With a budget the shared limit is the tighter one: 4096 x 4096 is 16777216 pixels and passes
    // the check above, but Claim stops at 8388608.
    if (Budget) Budget->Claim(pixels);
}

void ReadSkinPicture(TStream* Stream, TDibImage& Picture, TsfSkinPixelBudget* Budget)
{
    const Int64 at = Stream->Position();
    // 26 bytes cover the 14-byte file header, the info header's size field and both forms of width
    // and height.
    uint8_t head[26];
    if (Stream->Read(head, sizeof head) == sizeof head && head[0] == 'B' && head[1] == 'M') {
        uint32_t infoSize;
        std::memcpy(&infoSize, head + 14, 4);
        int64_t width, height;
        if (infoSize == 12) {  // the old core header: 16-bit sizes
            uint16_t w, h;
            std::memcpy(&w, head + 18, 2);
            std::memcpy(&h, head + 20, 2);
            width = w, height = h;
        } else {
            int32_t w, h;
            std::memcpy(&w, head + 18, 4);
            std::memcpy(&h, head + 22, 4);
            width = w, height = h;
        }
        ClaimSkinPicture(width, height, Budget);
    }
    // ReadBmp parses the file from its first byte, so the peek at the header must be undone.
    Stream->SetPosition(at);
    ReadBmp(Stream, Picture);
}

bool SkinBodyHasPicture(Integer Version, TsfFixedPicture Picture)
{
    switch (Picture) {
        case fpInActivePicture: return Version == 2 || Version == 3;
        case fpRollUpPicture:
        case fpRollUpMask: return Version == 1 || Version == 2;
        default: return true;
    }
}

const char16_t* SkinPictureKey(TsfFixedPicture Picture)
{
    static const char16_t* const keys[FixedPictureCount] = {u"picture", u"inactivepicture", u"mask",
                                                            u"rolluppicture", u"rollupmask"};
    return keys[Picture];
}

void ReadSkinBody(TStream* Stream, TsfSkinBody& Body)
{
    Body.Version = Stream->ReadValue<int32_t>();
    if (Body.Version > MaxSkinBodyLayoutVersion)
        throw ESkinBodyError(u"Unsupported skin layout version " + IntToStr(Body.Version));
    TsfSkinPixelBudget budget;
    for (Integer i = 0; i < FixedPictureCount; ++i) {
        Body.Fixed[i] = TDibImage();
        // A picture the version lacks has no flag byte either: version 3 stores three flags,
        // version 2 all five.
        if (!SkinBodyHasPicture(Body.Version, static_cast<TsfFixedPicture>(i))) continue;
        // Any flag but 0 means no picture.
        if (Stream->ReadValue<uint8_t>() == 0) ReadSkinPicture(Stream, Body.Fixed[i], &budget);
    }
    const int32_t count = Stream->ReadValue<int32_t>();
    // A zero or negative count leaves the list empty.
    Body.Pictures.clear();
    // No reserve: the count is the file's word; each picture must be there
    // before the next one is made, so a false count ends at the data's end.
    for (int32_t i = 0; i < count; ++i) ReadSkinPicture(Stream, Body.Pictures.emplace_back(), &budget);
    const Int64 rest = Stream->Size() - Stream->Position();
    // Must come before the assign, which allocates rest bytes; it also keeps the cast to Integer
    // in range.
    CheckSkinDescriptionSize(rest);
    Body.IniText.assign(static_cast<size_t>(rest > 0 ? rest : 0), '\0');
    if (rest > 0) Stream->ReadBuffer(Body.IniText.data(), static_cast<Integer>(rest));
}

void WriteSkinBody(TStream* Stream, const TsfSkinBody& Body)
{
    Stream->WriteValue<int32_t>(SkinBodyLayoutVersion);
    // Layout version 2 carries all five pictures, so none is skipped here; another version would
    // need the test ReadSkinBody makes.
    for (const TDibImage& picture : Body.Fixed) {
        Stream->WriteValue<uint8_t>(picture.Empty() ? 1 : 0);
        if (!picture.Empty()) WriteBmp(Stream, picture);
    }
    Stream->WriteValue<int32_t>(static_cast<int32_t>(Body.Pictures.size()));
    for (const TDibImage& picture : Body.Pictures) WriteBmp(Stream, picture);
    if (!Body.IniText.empty()) Stream->WriteBuffer(Body.IniText.data(), static_cast<Integer>(Body.IniText.size()));
}

RawByteString SkinIniTextBytes(const TStrings* Lines)
{
    TStringStream out;
    // The line break and byte-order mark settings are changed on a copy, so the caller's list
    // keeps its own.
    TStringList copy;
    copy.Assign(const_cast<TStrings*>(Lines));
    copy.SetLineBreak(u"\r\n");
    copy.SetWriteBOM(false);
    copy.SaveToStream(&out, TEncoding::Default());
    return out.Bytes();
}

void CheckSkinDescriptionSize(int64_t Bytes)
{
    if (Bytes > MaxSkinDescriptionSize)
        throw ESkinBodyError(u"The skin description holds more than " + IntToStr(MaxSkinDescriptionSize) + u" bytes");
}

namespace {

void CheckSkinDescriptionLines(const TStrings* Lines)
{
    // Counts UTF-16 units: a line of 1024 passes, one of 1025 raises. Lines are numbered from 1 in
    // the message.
    for (Integer i = 0, n = Lines->Count(); i < n; ++i)
        if (Lines->Strings(i).size() > size_t(MaxSkinDescriptionLine))
            throw ESkinBodyError(u"Line " + IntToStr(i + 1) + u" of the skin description holds more than " +
                                 IntToStr(MaxSkinDescriptionLine) + u" characters");
}

}  // namespace

void SkinIniTextLines(const RawByteString& Text, TStrings* Lines)
{
    CheckSkinDescriptionSize(static_cast<int64_t>(Text.size()));
    TStringStream in{Text};
    Lines->LoadFromStream(&in, TEncoding::Default());
    // Line lengths are known only after decoding, so Lines is already filled when this raises.
    CheckSkinDescriptionLines(Lines);
}

void LoadSkinIniFile(const String& FileName, TStrings* Lines)
{
    // Denying writers keeps the file from growing between the size check and the read.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    CheckSkinDescriptionSize(file.Size());
    Lines->LoadFromStream(&file);
    CheckSkinDescriptionLines(Lines);
}
