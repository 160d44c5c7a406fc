#include "document/win/TextFonts_Win.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "document/FontNameTable.h"
#include "foundation/LangTexts.h"
#include "framework/graphics/win/Graphics.h"
#include "framework/runtime/SysUtils.h"

namespace {

std::atomic<Cardinal> Refusals{0};

TGPPtr<IGPFontFamily> FamilyNamed(const String& Name)
{
    if (Name.empty()) return nullptr;
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(Name));
    if (Family->GetNativeHandle()) return Family;
    ++Refusals;
    return nullptr;
}

// Which installed family each name of the installed fonts names. A font
// has its family's name in several languages, and the system lists it by
// the session's: a document made in another language stores another one,
// which the drawing does not take. Made of the fonts of the families the
// drawing lists, once for as long as that list stays the same.
struct TInstalledNames {
    std::mutex Lock;
    bool Made = false;
    std::vector<String> Families;  // the drawing's families it was made of
    struct TEntry {
        String Key;     // a name of the font, upper-cased
        String Family;  // the listed family of that font
        bool Preferred; // the family is listed by the font's name in the session's language
    };
    std::vector<TEntry> Entries;
};
TInstalledNames& InstalledNames()
{
    static TInstalledNames N;
    return N;
}

// The family names of the font the system gives for Family; none when it
// gives another family's font (a stand-in) or one without a name table.
std::vector<TFontFamilyName> NamesOfFont(HDC DC, const String& Family)
{
    LOGFONTW LF{};
    LF.lfCharSet = DEFAULT_CHARSET;
    std::copy_n(Family.begin(), std::min<size_t>(Family.size(), LF_FACESIZE - 1),
                reinterpret_cast<Char*>(LF.lfFaceName));
    const TGdiObject<HFONT> Font(CreateFontIndirectW(&LF));
    if (!Font) return {};
    const TSelectedObject Selected(DC, Font);
    if (!Selected.Selected()) return {};
    constexpr DWORD NameTable = 0x656D616E;  // "name", as the platform reads a tag
    const DWORD Size = GetFontData(DC, NameTable, 0, nullptr, 0);
    if (Size == GDI_ERROR || Size == 0) return {};
    std::vector<Byte> Table(Size);
    if (GetFontData(DC, NameTable, 0, Table.data(), Size) != Size) return {};
    std::vector<TFontFamilyName> Names = FontFamilyNames(Table.data(), Table.size());
    const String Key = AnsiUpperCase(Family);
    const bool Own = std::any_of(Names.begin(), Names.end(),
                                 [&](const TFontFamilyName& N) { return AnsiUpperCase(N.Name) == Key; });
    return Own ? Names : std::vector<TFontFamilyName>();
}

void MakeInstalledNames(TInstalledNames& N, std::vector<String> Families)
{
    N.Entries.clear();
    const TMemoryDC DC;
    const Word Session = GetUserDefaultLangID();
    for (const String& Family : Families) {
        const std::vector<TFontFamilyName> Names = NamesOfFont(DC, Family);
        // The font's name in the session's language, else in English: the
        // one its family is listed by where it is listed by several.
        auto In = [&](Word Language) {
            return std::find_if(Names.begin(), Names.end(),
                                [&](const TFontFamilyName& Name) { return Name.Language == Language; });
        };
        auto Local = In(Session);
        if (Local == Names.end()) Local = In(0x0409);
        const bool Preferred = Local != Names.end() && AnsiUpperCase(Local->Name) == AnsiUpperCase(Family);
        for (const TFontFamilyName& Name : Names)
            N.Entries.push_back({AnsiUpperCase(Name.Name), Family, Preferred});
    }
    N.Families = std::move(Families);
    N.Made = true;
}

// The listed family of the installed font that has Name among its family
// names, in any language; empty when none has.
String InstalledFamilyNamed(const String& Name)
{
    if (Name.empty()) return String();
    std::vector<String> Families = GPInstalledFamilyNames();
    TInstalledNames& N = InstalledNames();
    std::lock_guard<std::mutex> Hold(N.Lock);
    if (!N.Made || N.Families != Families) MakeInstalledNames(N, std::move(Families));
    const String Key = AnsiUpperCase(Name);
    const TInstalledNames::TEntry* Found = nullptr;
    for (const TInstalledNames::TEntry& E : N.Entries)
        if (E.Key == Key && (!Found || (E.Preferred && !Found->Preferred))) Found = &E;
    return Found ? Found->Family : String();
}

std::atomic<Cardinal> FontListGeneration{0};

// The names the drawing refused, each with the family found under another of
// its names: asked at every draw and measure of a text in such a font.
TFontNameAnswers& RefusedNames()
{
    static TFontNameAnswers A;
    return A;
}

// How the drawing takes the font Name.
struct TTaken {
    TGPPtr<IGPFontFamily> Family;  // null: the drawing cannot use the font
    bool ByName = false;           // by Name itself, not by another of its names
};

// The drawing's family of the font Name: by that name, else by the name the
// font is listed under when Name is another of its names.
TTaken InstalledFamily(const String& Name)
{
    if (Name.empty()) return {};
    const TFontListStamp Stamp = TextFontListStamp();
    String Found;
    if (RefusedNames().Find(Name, Stamp, Found)) return {FamilyNamed(Found), false};
    if (TGPPtr<IGPFontFamily> Own = FamilyNamed(Name)) return {Own, true};
    Found = InstalledFamilyNamed(Name);
    // The family found can be Name's own font, listed and refused all the
    // same (a Type 1 font): kept as none found, so that no later draw asks
    // the drawing for it again.
    TGPPtr<IGPFontFamily> Family = Found == Name ? nullptr : FamilyNamed(Found);
    if (!Family) Found.clear();
    RefusedNames().Keep(Name, Stamp, Found);
    return {Family, false};
}

// The text tool's own face when the language table gives one the drawing
// can make (it carries the interface language's letters), else the
// platform's generic families.
TGPPtr<IGPFontFamily> FallbackFamily()
{
    try {
        if (TGPPtr<IGPFontFamily> Own = InstalledFamily(GetLangText(MainText::TextFontFace)).Family) return Own;
    } catch (const Exception&) {
        // No language table (a tool, a test): the generic families.
    }
    for (auto Generic : {&TGPFontFamily::GenericSansSerif, &TGPFontFamily::GenericSerif,
                         &TGPFontFamily::GenericMonospace})
        if (TGPPtr<IGPFontFamily> Family = Generic(); Family && Family->GetNativeHandle()) return Family;
    return nullptr;
}

struct TReplacements {
    std::mutex Lock;
    std::vector<String> Noted;  // upper-cased, every name noted this run
    std::vector<TReplacedFont> Pending;
    std::function<void()> Signal;
};
TReplacements& Replacements()
{
    static TReplacements R;
    return R;
}

void Note(const String& Name, const String& DrawnIn)
{
    if (Name.empty()) return;
    TReplacements& R = Replacements();
    std::function<void()> Signal;
    {
        std::lock_guard<std::mutex> Hold(R.Lock);
        const String Key = AnsiUpperCase(Name);
        for (const String& K : R.Noted)
            if (K == Key) return;
        R.Noted.push_back(Key);
        R.Pending.push_back({Name, DrawnIn});
        Signal = R.Signal;
    }
    if (Signal) Signal();
}

}  // namespace

TFontListStamp TextFontListStamp() { return {FontListGeneration.load(), GPInstalledFamilyCount()}; }

void TextFontListChanged() { ++FontListGeneration; }

Cardinal TextFontRefusals() { return Refusals.load(); }

bool TextFontUsable(const String& Name) { return InstalledFamily(Name).Family != nullptr; }

String TextFontShownName(const String& Name)
{
    const TTaken Taken = InstalledFamily(Name);
    if (!Taken.Family) return String();
    return Taken.ByName ? Name : Taken.Family->GetFamilyName();
}

TGPPtr<IGPFontFamily> TextFontFallback() { return FallbackFamily(); }

TGPPtr<IGPFontFamily> TextFontFamily(const String& Name)
{
    if (TGPPtr<IGPFontFamily> Own = InstalledFamily(Name).Family) return Own;
    TGPPtr<IGPFontFamily> Fallback = FallbackFamily();
    if (Fallback) Note(Name, Fallback->GetFamilyName());
    return Fallback;
}

std::vector<TReplacedFont> TakeReplacedFonts()
{
    TReplacements& R = Replacements();
    std::lock_guard<std::mutex> Hold(R.Lock);
    return std::exchange(R.Pending, {});
}

void SetReplacedFontSignal(std::function<void()> Signal)
{
    TReplacements& R = Replacements();
    bool Waiting;
    {
        std::lock_guard<std::mutex> Hold(R.Lock);
        R.Signal = Signal;
        Waiting = !R.Pending.empty();
    }
    if (Waiting && Signal) Signal();
}
