#include "document/win/TextFonts_Win.h"

#include <mutex>
#include <utility>

#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace {

TGPPtr<IGPFontFamily> FamilyNamed(const String& Name)
{
    if (Name.empty()) return nullptr;
    TGPPtr<IGPFontFamily> Family(new TGPFontFamily(Name));
    return Family->GetNativeHandle() ? Family : nullptr;
}

// The text tool's own face when the language table gives one the drawing
// can make (it carries the interface language's letters), else the
// platform's generic families.
TGPPtr<IGPFontFamily> FallbackFamily()
{
    try {
        if (TGPPtr<IGPFontFamily> Own = FamilyNamed(GetLangText(MainText::TextFontFace))) return Own;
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

bool TextFontUsable(const String& Name) { return FamilyNamed(Name) != nullptr; }

TGPPtr<IGPFontFamily> TextFontFamily(const String& Name)
{
    if (TGPPtr<IGPFontFamily> Own = FamilyNamed(Name)) return Own;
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
