// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// TGPFontFamily

TGPFontFamily::TGPFontFamily(const String& Name, const TGPPtr<IGPFontCollection>& FontCollection)
{
    // F starts null, so a name GDI+ refuses leaves a null handle, which IsAvailable later reports
    // as false.
    gp::GpFontFamily* F = nullptr;
    GdipCreateFontFamilyFromName(W(Name), Nat<gp::GpFontCollection>(FontCollection), &F);
    FNativeHandle = F;
}

// A wrapper owns its native family, also one handed to it as a raw pointer by CachedFamily, Clone
// or GetFamily. The pointers listed in GPInstalledFamilyNames belong to the collection and must
// not be wrapped, or they would be deleted here.
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(Nat<gp::GpFontFamily>(this)); }

// The family's own interface is tried first; other ids go down to TGdiplusBase, which answers for
// IGdiplusBase and then for TInterfacedObject.
bool TGPFontFamily::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPFontFamily>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
// Cell is a pointer to member that picks which family of TCaches to fill, so one body serves the
// three generic families. The first request makes the wrapper and later ones return the same
// object, until TCaches::Release empties the cell at the last shut-down.
template <class TGet>
TGPPtr<IGPFontFamily> CachedFamily(TGPPtr<IGPFontFamily> TCaches::*Cell, TGet Get)
{
    TCaches& C = Caches();
    // The lock is held until the returned pointer has been copied, so Release on another thread
    // cannot empty the cell between the test and the return. The mutex is not recursive: Get must
    // not ask for another cached object.
    std::lock_guard<std::mutex> Guard(C.Lock);
    if (!(C.*Cell)) {
        gp::GpFontFamily* F = nullptr;
        Get(&F);
        C.*Cell = TGPPtr<IGPFontFamily>(new TGPFontFamily(F));
    }
    return C.*Cell;
}
}  // namespace

// Callers share one wrapper, and a reference kept beyond the last TGdiplusStartup would delete its
// native family after GDI+ has shut down.
TGPPtr<IGPFontFamily> TGPFontFamily::GenericSansSerif()
{
    return CachedFamily(&TCaches::SansSerif, GdipGetGenericFontFamilySansSerif);
}

TGPPtr<IGPFontFamily> TGPFontFamily::GenericSerif()
{
    return CachedFamily(&TCaches::Serif, GdipGetGenericFontFamilySerif);
}

TGPPtr<IGPFontFamily> TGPFontFamily::GenericMonospace()
{
    return CachedFamily(&TCaches::Monospace, GdipGetGenericFontFamilyMonospace);
}

namespace {
// The methods below are bodies of the interface itself, so they reach the native object through
// GetNativeHandle instead of the wrapper's FNativeHandle field.
gp::GpFontFamily* FamilyOf(IGPFontFamily* Family) { return Nat<gp::GpFontFamily>(Family); }

// Style matters because the faces of one family can have different metrics. The values are in the
// font's design units, so a caller scales them by the font size over GetEmHeight; a failed call
// reads as 0, which must not be used as that divisor.
template <class TGet>
Word ReadMetric(IGPFontFamily* Family, TGPFontStyle Style, TGet Get)
{
    UINT16 R = 0;
    Get(FamilyOf(Family), Style, &R);
    return R;
}
}  // namespace

Integer GPInstalledFamilyCount()
{
    gp::GpFontCollection* Installed = nullptr;
    INT Count = 0;
    // The tests run left to right: the count is asked for once the collection is known to exist,
    // and a failure at either step gives 0.
    if (GdipNewInstalledFontCollection(&Installed) != gp::Ok || !Installed ||
        GdipGetFontCollectionFamilyCount(Installed, &Count) != gp::Ok)
        return 0;
    return Count;
}

// Names come in the collection's order. A family whose name cannot be read is left out, so the
// list can be shorter than GPInstalledFamilyCount says.
std::vector<String> GPInstalledFamilyNames()
{
    std::vector<String> Names;
    // The installed collection is GDI+'s own: it is neither copied nor freed.
    gp::GpFontCollection* Installed = nullptr;
    INT Count = 0;
    // A count of zero or less leaves here, before the cast to size_t below could turn a negative
    // number into a huge vector size.
    if (GdipNewInstalledFontCollection(&Installed) != gp::Ok || !Installed ||
        GdipGetFontCollectionFamilyCount(Installed, &Count) != gp::Ok || Count <= 0)
        return Names;
    // The families stay the collection's.
    std::vector<gp::GpFontFamily*> Families(static_cast<size_t>(Count));
    INT Found = 0;
    if (GdipGetFontCollectionFamilyList(Installed, Count, Families.data(), &Found) != gp::Ok) return Names;
    // Both bounds matter: with Count 200 and Found 198 the last two entries were never filled, and
    // a Found above Count would read past the vector.
    for (INT I = 0; I < std::min(Found, Count); ++I) {
        // LF_FACESIZE is 32, so the buffer has 33 characters. Index 32 is set to 0 after the call,
        // which ends the string even when the name fills all 32 places before it.
        WCHAR Name[LF_FACESIZE + 1] = {};
        if (!Families[static_cast<size_t>(I)] ||
            GdipGetFamilyName(Families[static_cast<size_t>(I)], Name, 0) != gp::Ok)
            continue;
        Name[LF_FACESIZE] = 0;
        Names.push_back(FromWStr(Name));
    }
    return Names;
}

// The buffer starts zeroed, so a call that fails without writing gives an empty string.
String IGPFontFamily::GetFamilyName(Word Language)
{
    WCHAR Name[LF_FACESIZE + 1] = {};
    GdipGetFamilyName(FamilyOf(this), Name, Language);
    Name[LF_FACESIZE] = 0;
    return FromWStr(Name);
}

// The clone has a native family of its own, so either wrapper can go first without touching the
// other's handle.
TGPPtr<IGPFontFamily> IGPFontFamily::Clone()
{
    gp::GpFontFamily* F = nullptr;
    GdipCloneFontFamily(FamilyOf(this), &F);
    return TGPPtr<IGPFontFamily>(new TGPFontFamily(F));
}

// Looks at the handle alone and makes no GDI+ call.
bool IGPFontFamily::IsAvailable() { return GetNativeHandle() != nullptr; }

bool IGPFontFamily::IsStyleAvailable(TGPFontStyle Style)
{
    BOOL R = FALSE;
    // A failed query counts as a missing style, so the caller cannot tell the two apart.
    if (GdipIsStyleAvailable(FamilyOf(this), Style, &R) != gp::Ok) return false;
    return R != FALSE;
}

Word IGPFontFamily::GetEmHeight(TGPFontStyle Style) { return ReadMetric(this, Style, GdipGetEmHeight); }
Word IGPFontFamily::GetCellAscent(TGPFontStyle Style) { return ReadMetric(this, Style, GdipGetCellAscent); }
Word IGPFontFamily::GetCellDescent(TGPFontStyle Style) { return ReadMetric(this, Style, GdipGetCellDescent); }
Word IGPFontFamily::GetLineSpacing(TGPFontStyle Style) { return ReadMetric(this, Style, GdipGetLineSpacing); }

// ---------------------------------------------------------------------------
// TGPFont

TGPFont::TGPFont(const TGPPtr<IGPFontFamily>& Family, Single EmSize, TGPFontStyle Style, TGPUnit MeasureUnit)
{
    // EmSize is measured in MeasureUnit. A null Family passes a null native pointer, which GDI+
    // refuses, and the font is left without a handle.
    gp::GpFont* F = nullptr;
    GdipCreateFont(Nat<gp::GpFontFamily>(Family), EmSize, Style, MeasureUnit, &F);
    FNativeHandle = F;
}

TGPFont::TGPFont(const String& FamilyName, Single EmSize, TGPFontStyle Style, TGPUnit MeasureUnit,
                 const TGPPtr<IGPFontCollection>& FontCollection)
{
    TGPPtr<IGPFontFamily> Family;
    try {
        Family = TGPPtr<IGPFontFamily>(new TGPFontFamily(FamilyName, FontCollection));
    } catch (const Exception&) {
        Family = TGPFontFamily::GenericSansSerif();
    }
    // Family is a local reference that goes when the constructor returns; the font needs it just
    // for this call, and GetFamily asks the font itself later.
    gp::GpFont* F = nullptr;
    GdipCreateFont(Nat<gp::GpFontFamily>(Family), EmSize, Style, MeasureUnit, &F);
    FNativeHandle = F;
}

TGPFont::TGPFont(HDC DC)
{
    // Takes the font now selected into DC, so the caller must select the wanted one first.
    gp::GpFont* F = nullptr;
    GdipCreateFontFromDC(DC, &F);
    FNativeHandle = F;
}

TGPFont::TGPFont(HDC DC, const LOGFONTA& LogFont)
{
    gp::GpFont* F = nullptr;
    GdipCreateFontFromLogfontA(DC, &LogFont, &F);
    FNativeHandle = F;
}

TGPFont::TGPFont(HDC DC, const LOGFONTW& LogFont)
{
    gp::GpFont* F = nullptr;
    GdipCreateFontFromLogfontW(DC, &LogFont, &F);
    FNativeHandle = F;
}

TGPFont::TGPFont(HDC DC, HFONT FontHandle)
{
    gp::GpFont* F = nullptr;
    LOGFONTA LogFont{};
    // GetObjectA returns the number of bytes it stored. Anything but a full LOGFONTA, as for a
    // null handle or one of another kind, falls back to the font selected in DC.
    if (FontHandle && GetObjectA(FontHandle, sizeof(LogFont), &LogFont) == sizeof(LogFont))
        GdipCreateFontFromLogfontA(DC, &LogFont, &F);
    else
        GdipCreateFontFromDC(DC, &F);
    FNativeHandle = F;
}

// Frees the native font made by a constructor or handed over by Clone.
TGPFont::~TGPFont() { GdipDeleteFont(Nat<gp::GpFont>(this)); }

bool TGPFont::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPFont>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
gp::GpFont* FontOf(IGPFont* Font) { return Nat<gp::GpFont>(Font); }
}  // namespace

// As in the getters below, the result starts at 0 and a failed call returns that: style 0 reads as
// regular.
TGPFontStyle IGPFont::GetFontStyle()
{
    INT R = 0;
    GdipGetFontStyle(FontOf(this), &R);
    return R;
}

Single IGPFont::GetFontSize()
{
    Single R = 0;
    GdipGetFontSize(FontOf(this), &R);
    return R;
}

TGPUnit IGPFont::GetFontUnit()
{
    // UnitWorld is what a caller sees when GDI+ cannot say the unit.
    gp::Unit R = UnitWorld;
    GdipGetFontUnit(FontOf(this), &R);
    return R;
}

// Each call makes a new wrapper that owns the family GDI+ returns, so the result may outlive this
// font.
TGPPtr<IGPFontFamily> IGPFont::GetFamily()
{
    gp::GpFontFamily* F = nullptr;
    GdipGetFamily(FontOf(this), &F);
    return TGPPtr<IGPFontFamily>(new TGPFontFamily(F));
}

TGPPtr<IGPFont> IGPFont::Clone()
{
    gp::GpFont* F = nullptr;
    GdipCloneFont(FontOf(this), &F);
    return TGPPtr<IGPFont>(new TGPFont(F));
}

// The graphics supplies the resolution and the transform that turn the font's size into LOGFONT's
// height; the status comes back unraised.
TGPStatus IGPFont::GetLogFontA(const TGPPtr<IGPGraphics>& Graphics, LOGFONTA& LogFont)
{
    return GdipGetLogFontA(FontOf(this), Nat<gp::GpGraphics>(Graphics), &LogFont);
}

TGPStatus IGPFont::GetLogFontW(const TGPPtr<IGPGraphics>& Graphics, LOGFONTW& LogFont)
{
    return GdipGetLogFontW(FontOf(this), Nat<gp::GpGraphics>(Graphics), &LogFont);
}

bool IGPFont::IsAvailable() { return GetNativeHandle() != nullptr; }

Single IGPFont::GetFontHeight(const TGPPtr<IGPGraphics>& Graphics)
{
    Single R = 0;
    GdipGetFontHeight(FontOf(this), Nat<gp::GpGraphics>(Graphics), &R);
    return R;
}

// Takes the resolution as a number, so no graphics is needed, unlike GetFontHeight.
Single IGPFont::GetFontHeightGivenDPI(Single Dpi)
{
    Single R = 0;
    GdipGetFontHeightGivenDPI(FontOf(this), Dpi, &R);
    return R;
}

// ---------------------------------------------------------------------------
// TGPStringFormat

TGPStringFormat::TGPStringFormat(TGPStringFormatFlags FormatFlags, Word Language)
{
    gp::GpStringFormat* F = nullptr;
    GdipCreateStringFormat(FormatFlags, Language, &F);
    FNativeHandle = F;
}

// Clones the native format, so later changes to the new object leave Format as it was.
TGPStringFormat::TGPStringFormat(const TGPPtr<IGPStringFormat>& Format)
{
    gp::GpStringFormat* F = nullptr;
    GdipCloneStringFormat(Nat<gp::GpStringFormat>(Format), &F);
    FNativeHandle = F;
}

TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(Nat<gp::GpStringFormat>(this)); }

bool TGPStringFormat::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPStringFormat>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
// Works as CachedFamily does, under the same lock. The cached object is shared: a setter called on
// it changes the format for every holder, so a caller that wants its own settings should Clone it
// first.
template <class TGet>
TGPPtr<IGPStringFormat> CachedFormat(TGPPtr<IGPStringFormat> TCaches::*Cell, TGet Get)
{
    TCaches& C = Caches();
    std::lock_guard<std::mutex> Guard(C.Lock);
    if (!(C.*Cell)) {
        gp::GpStringFormat* F = nullptr;
        Get(&F);
        C.*Cell = TGPPtr<IGPStringFormat>(new TGPStringFormat(F));
    }
    return C.*Cell;
}

gp::GpStringFormat* FormatOf(IGPStringFormat* Format) { return Nat<gp::GpStringFormat>(Format); }
}  // namespace

TGPPtr<IGPStringFormat> TGPStringFormat::GenericDefault()
{
    return CachedFormat(&TCaches::GenericDefault, GdipStringFormatGetGenericDefault);
}

TGPPtr<IGPStringFormat> TGPStringFormat::GenericTypographic()
{
    return CachedFormat(&TCaches::GenericTypographic, GdipStringFormatGetGenericTypographic);
}

TGPStringFormatFlags IGPStringFormat::GetStringFormatFlags()
{
    INT R = 0;
    GdipGetStringFormatFlags(FormatOf(this), &R);
    return R;
}

TGPStatus IGPStringFormat::SetStringFormatFlags(TGPStringFormatFlags Flags)
{
    return GdipSetStringFormatFlags(FormatOf(this), Flags);
}

// The interface carries GDI+'s enumerations as plain integers: ReadEnum converts on the way out
// and the setter casts back. A failed read gives 0, which is StringAlignmentNear.
Integer IGPStringFormat::GetStringFormatAlign()
{
    return ReadEnum<gp::StringAlignment>(
        [this](gp::StringAlignment* R) { return GdipGetStringFormatAlign(FormatOf(this), R); });
}

TGPStatus IGPStringFormat::SetStringFormatAlign(Integer Align)
{
    return GdipSetStringFormatAlign(FormatOf(this), static_cast<gp::StringAlignment>(Align));
}

Integer IGPStringFormat::GetStringFormatLineAlign()
{
    return ReadEnum<gp::StringAlignment>(
        [this](gp::StringAlignment* R) { return GdipGetStringFormatLineAlign(FormatOf(this), R); });
}

TGPStatus IGPStringFormat::SetStringFormatLineAlign(Integer Align)
{
    return GdipSetStringFormatLineAlign(FormatOf(this), static_cast<gp::StringAlignment>(Align));
}

Integer IGPStringFormat::GetStringFormatHotkeyPrefix()
{
    INT R = 0;
    GdipGetStringFormatHotkeyPrefix(FormatOf(this), &R);
    return R;
}

TGPStatus IGPStringFormat::SetStringFormatHotkeyPrefix(Integer HotkeyPrefix)
{
    return GdipSetStringFormatHotkeyPrefix(FormatOf(this), HotkeyPrefix);
}

// One GDI+ call reports both language and method; each getter passes null for the half it does not
// want.
Word IGPStringFormat::GetDigitSubstitutionLanguage()
{
    LANGID R = 0;
    GdipGetStringFormatDigitSubstitution(FormatOf(this), &R, nullptr);
    return R;
}

Integer IGPStringFormat::GetDigitSubstitutionMethod()
{
    return ReadEnum<gp::StringDigitSubstitute>([this](gp::StringDigitSubstitute* R) {
        return GdipGetStringFormatDigitSubstitution(FormatOf(this), nullptr, R);
    });
}

Integer IGPStringFormat::GetStringFormatTrimming()
{
    return ReadEnum<gp::StringTrimming>(
        [this](gp::StringTrimming* R) { return GdipGetStringFormatTrimming(FormatOf(this), R); });
}

TGPStatus IGPStringFormat::SetStringFormatTrimming(Integer Trimming)
{
    return GdipSetStringFormatTrimming(FormatOf(this), static_cast<gp::StringTrimming>(Trimming));
}

Integer IGPStringFormat::GetStringFormatMeasurableCharacterRangeCount()
{
    INT R = 0;
    GdipGetStringFormatMeasurableCharacterRangeCount(FormatOf(this), &R);
    return R;
}

TGPPtr<IGPStringFormat> IGPStringFormat::Clone()
{
    gp::GpStringFormat* F = nullptr;
    GdipCloneStringFormat(FormatOf(this), &F);
    return TGPPtr<IGPStringFormat>(new TGPStringFormat(F));
}

// Asks for the count first to size the array. With no tab stops the second call is skipped, and
// the caller gets an empty array and an offset of 0.
TGPPtr<IGPArray<Single>> IGPStringFormat::GetStringFormatTabStops(Single& FirstTabOffset)
{
    INT Count = 0;
    GdipGetStringFormatTabStopCount(FormatOf(this), &Count);
    auto Result = NewGPArray<Single>(Count);
    FirstTabOffset = 0;
    if (Count > 0) GdipGetStringFormatTabStops(FormatOf(this), Count, &FirstTabOffset, Result->GetItems());
    return Result;
}

TGPStatus IGPStringFormat::SetStringFormatTabStops(Single FirstTabOffset, std::span<const Single> TabStops)
{
    // An empty span fails the assertion, so this method cannot be used to clear the tab stops. The
    // failure names this line, because the location default is evaluated at the call.
    NotEmpty(TabStops);
    return GdipSetStringFormatTabStops(FormatOf(this), FirstTabOffset, Len(TabStops), TabStops.data());
}

TGPStatus IGPStringFormat::SetStringFormatDigitSubstitution(Word Language, Integer Substitute)
{
    return GdipSetStringFormatDigitSubstitution(FormatOf(this), Language,
                                                static_cast<gp::StringDigitSubstitute>(Substitute));
}

TGPStatus IGPStringFormat::SetStringFormatMeasurableCharacterRanges(
    const TGPPtr<IGPArray<TGPCharacterRange>>& Ranges)
{
    // Checked first because the pointer is dereferenced below. The array is passed by a cast, so
    // TGPCharacterRange must keep the layout of GDI+'s CharacterRange.
    GPAssert(Ranges != nullptr);
    return GdipSetStringFormatMeasurableCharacterRanges(
        FormatOf(this), Ranges->GetCount(), reinterpret_cast<const gp::CharacterRange*>(Ranges->GetItems()));
}
