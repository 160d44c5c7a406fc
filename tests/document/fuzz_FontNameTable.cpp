// Fuzz target of the reader of a font's name table (FontFamilyNames): the
// input is the table as the system hands it over for an installed font. It
// is read from a copy of exactly its size, so the sanitizers see any read
// past it. Whatever the table, the names read are neither empty nor twice
// there, no more than the whole records it holds; a count claiming more
// records than there are reads as the whole records; and more bytes after
// the table lose none of the names (what lay within the data still does).
// Its corpus holds the name tables of fonts installed on a build machine,
// cut down by font_name_seeds.py beside this file.
#include <algorithm>
#include <memory>
#include <set>

#include "FuzzSupport.h"
#include "document/FontNameTable.h"

namespace {
std::vector<TFontFamilyName> Read(const std::vector<Byte>& Bytes)
{
    // A buffer of exactly the table's bytes: a vector's spare capacity would
    // hide a read past the end.
    const std::unique_ptr<Byte[]> Exact(new Byte[std::max<size_t>(Bytes.size(), 1)]);
    std::copy(Bytes.begin(), Bytes.end(), Exact.get());
    return FontFamilyNames(Exact.get(), Bytes.size());
}

std::set<String> NamesOf(const std::vector<TFontFamilyName>& Names)
{
    std::set<String> S;
    for (const TFontFamilyName& N : Names) S.insert(N.Name);
    return S;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > 65536) return 0;
    const std::vector<Byte> Table(Data, Data + Size);
    const std::vector<TFontFamilyName> Names = Read(Table);
    const std::set<String> Set = NamesOf(Names);
    FuzzCheck(Set.size() == Names.size(), "a name read twice");
    FuzzCheck(Set.count(String()) == 0, "an empty name read");
    const size_t WholeRecords = Size < 6 ? 0 : (Size - 6) / 12;
    FuzzCheck(Names.size() <= WholeRecords, "more names than whole records");
    if (Size >= 6) {
        const size_t Count = static_cast<size_t>(Table[2] << 8 | Table[3]),
                     Storage = static_cast<size_t>(Table[4] << 8 | Table[5]);
        // The count set to the whole records (unless the strings begin
        // inside the header, where that would change them too).
        if (Count > WholeRecords && Storage >= 4) {
            std::vector<Byte> Counted = Table;
            Counted[2] = static_cast<Byte>(WholeRecords >> 8);
            Counted[3] = static_cast<Byte>(WholeRecords & 0xFF);
            const std::vector<TFontFamilyName> Whole = Read(Counted);
            FuzzCheck(Whole.size() == Names.size() &&
                          std::equal(Whole.begin(), Whole.end(), Names.begin(),
                                     [](const TFontFamilyName& A, const TFontFamilyName& B) {
                                         return A.Name == B.Name && A.Language == B.Language;
                                     }),
                      "a count past the records read otherwise than the whole records");
        }
    }
    std::vector<Byte> Longer = Table;
    Longer.resize(Size + 64, 0x41);
    const std::set<String> More = NamesOf(Read(Longer));
    FuzzCheck(std::includes(More.begin(), More.end(), Set.begin(), Set.end()),
              "bytes after the table lost a name");
    return 0;
}
