#include "document/FontNameTable.h"

#include <unordered_map>

namespace {

Word ReadWord(const Byte* P) { return static_cast<Word>(P[0] << 8 | P[1]); }

constexpr Word FamilyId = 1, TypographicFamilyId = 16;
constexpr Word UnicodePlatform = 0, MacintoshPlatform = 1, WindowsPlatform = 3;
constexpr Word MacRomanEncoding = 0;
constexpr size_t HeaderSize = 6, RecordSize = 12;

// The name stored in Bytes by the record's platform and encoding; empty
// when it cannot be read.
String DecodeName(Word Platform, Word Encoding, const Byte* Bytes, size_t Length)
{
    String Name;
    if (Platform == UnicodePlatform || Platform == WindowsPlatform) {
        if (Length % 2 != 0) return String();
        for (size_t I = 0; I < Length; I += 2) Name += static_cast<Char>(ReadWord(Bytes + I));
    } else if (Platform == MacintoshPlatform && Encoding == MacRomanEncoding) {
        // Beyond ASCII the Roman letters need the platform's own table:
        // such a name is no name any listing gives in this form.
        for (size_t I = 0; I < Length; ++I) {
            if (Bytes[I] >= 0x80) return String();
            Name += static_cast<Char>(Bytes[I]);
        }
    }
    return Name;
}

}  // namespace

std::vector<TFontFamilyName> FontFamilyNames(const Byte* Data, size_t Size)
{
    std::vector<TFontFamilyName> Names;
    if (!Data || Size < HeaderSize) return Names;
    // Where each name stands in Names: a table can hold 65,535 records, and
    // a search of Names for each took seconds.
    std::unordered_map<String, size_t> Known;
    const size_t Count = ReadWord(Data + 2), Storage = ReadWord(Data + 4);
    for (size_t R = 0; R < Count; ++R) {
        const size_t At = HeaderSize + R * RecordSize;
        if (At + RecordSize > Size) break;
        const Byte* Record = Data + At;
        const Word Platform = ReadWord(Record), Encoding = ReadWord(Record + 2), Language = ReadWord(Record + 4),
                   Id = ReadWord(Record + 6);
        const size_t Length = ReadWord(Record + 8), Offset = ReadWord(Record + 10);
        if (Id != FamilyId && Id != TypographicFamilyId) continue;
        if (Storage + Offset > Size || Length > Size - Storage - Offset) continue;
        String Name = DecodeName(Platform, Encoding, Data + Storage + Offset, Length);
        if (Name.empty()) continue;
        const Word WindowsLanguage = Platform == WindowsPlatform ? Language : 0;
        const auto [Slot, New] = Known.try_emplace(Name, Names.size());
        if (New) Names.push_back({std::move(Name), WindowsLanguage});
        else if (Names[Slot->second].Language == 0) Names[Slot->second].Language = WindowsLanguage;
    }
    return Names;
}
