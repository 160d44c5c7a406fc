/*
 * Answers the skin menu's questions from the skin table and a file test supplied by the caller,
 * and picks titles, label positions and the font set by edition or language. A name is first
 * matched to a table row ignoring case; its exact spelling then decides between the stored skin
 * and a file. SkinMenuState tests the files for the opening menu, and DecideSkinChoice tests again
 * when an item is chosen. The functions only return decisions and load no skin.
 */
#include "shell/SkinChoice.h"

#include <algorithm>

#include "foundation/ConfigSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

namespace SkinChoice {

const char16_t* const StoredSkinName = u"Rire";

const TColor LabelColors[SkinCount] = {0xE9D6C9, 0xC0C0C0, 0xD6CFC9, 0xD3CBC5};
const TColor BackColors[SkinCount] = {0xEEE7E1, 0xE6E6E6, 0xE8E6E3, 0xEAE7E3};

Integer SkinRowOf(const TDataTable& Skins, const String& Name)
{
    for (Integer I = 0; I < Skins.ItemCount(); ++I)
        if (SameText(Skins.GetItem(I)->GetItem(SkinCell::Name)->Text(), Name)) return I;
    return -1;
}

String SkinFileName(const String& ProgramFolder, const String& Name)
{
    // No separator is added after ProgramFolder, so it must already end with a backslash.
    return ProgramFolder + u"Skin\\" + Name + u".skn";
}

String SkinUnreadableText(const String& FileName, const String& Reason)
{
    return FileMessage(GetLangText(MainText::SkinUnreadable), FileName, Reason);
}

String SkinUnreadableAtStartText(const String& Name, const String& FileName, const String& Reason)
{
    return FileMessage(Format(GetLangText(MainText::SkinUnreadableAtStart), {Name}), FileName, Reason);
}

TSkinSource SkinSourceOf(const TDataTable& Skins, const String& Name)
{
    if (SkinRowOf(Skins, Name) < 0) return TSkinSource::None;
    // Only the exact name means the stored skin; another spelling of it
    // looks for a file of that spelling.
    return Name == StoredSkinName ? TSkinSource::Stored : TSkinSource::File;
}

TSkinMenuState SkinMenuState(const TDataTable& Skins, const String& CurrentName, const String& ProgramFolder,
                             const TFileExists& Exists)
{
    TSkinMenuState State;
    // The loop is bounded by both the menu and the table, so an item without a row stays disabled.
    for (Integer I = 0; I < SkinCount && I < Skins.ItemCount(); ++I)
        State.Enabled[I] =
            I == StoredSkinRow ||
            Exists(SkinFileName(ProgramFolder, Skins.GetItem(I)->GetItem(SkinCell::Name)->Text()));
    const Integer Row = SkinRowOf(Skins, CurrentName);
    // A skin beyond the menu's rows has no item to check; the -1 of an unknown name passes through
    // unchanged.
    State.Checked = Row < SkinCount ? Row : -1;
    return State;
}

TSkinChoiceStep DecideSkinChoice(const TDataTable& Skins, Integer ChosenRow, Integer CheckedRow,
                                 const String& ProgramFolder, const TFileExists& Exists)
{
    if (ChosenRow < 0 || ChosenRow >= Skins.ItemCount() || ChosenRow == CheckedRow) return TSkinChoiceStep::Nothing;
    const String Name = Skins.GetItem(ChosenRow)->GetItem(SkinCell::Name)->Text();
    if (SkinSourceOf(Skins, Name) == TSkinSource::File && !Exists(SkinFileName(ProgramFolder, Name)))
        return TSkinChoiceStep::Missing;
    return TSkinChoiceStep::Switch;
}

bool RecordsWornSkin(const TDataTable& Skins, Integer ChosenRow, Integer WornRow, const String& StoredName)
{
    // A StoredName outside the table gives -1, which differs from a valid ChosenRow, so the choice
    // is recorded then too.
    return ChosenRow >= 0 && ChosenRow < Skins.ItemCount() && ChosenRow == WornRow &&
           SkinRowOf(Skins, StoredName) != ChosenRow;
}

TTextId EditionTitleText(Integer EditionCode)
{
    auto Title = [](CommonText T) { return TTextId{TLangGroupOf<CommonText>::Group, LangRow(T)}; };
    switch (EditionCode) {
        case 3: return Title(CommonText::EditorTitlePro);
        case 4: return Title(CommonText::EditorTitleCapture);
        case 5: return Title(CommonText::EditorTitleStandard);
        default: return Title(CommonText::EditorTitle);
    }
}

Integer PropertyLabelTop(Integer LangColumn) { return LangColumn != 0 ? 2 : 3; }

std::vector<Integer> PropertyLabelTops(const std::vector<TPropertyLabelPlace>& Labels, Integer LangColumn)
{
    std::vector<Integer> Tops;
    Tops.reserve(Labels.size());
    // Shift is 1 for column 0 and 0 otherwise: in column 0 a shared label at 20 moves to 21, while
    // a lone one goes to 3 whatever its designed top.
    const Integer Shift = PropertyLabelTop(LangColumn) - PropertyLabelTop(2);
    for (const TPropertyLabelPlace& L : Labels) {
        // The count includes the label itself, so more than 1 means a shared panel.
        const auto Sharing = std::count_if(Labels.begin(), Labels.end(),
                                           [&](const TPropertyLabelPlace& O) { return O.Panel == L.Panel; });
        Tops.push_back(Sharing > 1 ? L.Top + Shift : PropertyLabelTop(LangColumn));
    }
    return Tops;
}

bool UsesChineseFontSet(Integer LangColumn, Integer WindowsMajorVersion)
{
    return LangColumn == 0 && WindowsMajorVersion >= 6;
}

}  // namespace SkinChoice
