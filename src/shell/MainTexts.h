// MainTexts: what the main window's localisation sets, as tables: every
// caption and hint by control with its language text, the fonts of each
// interface, and the parts the skin colours paint. The window walks the
// tables over the controls it keeps (win/MainLocale).
#pragma once

#include <vector>

#include "foundation/LangTexts.h"
#include "shell/MainControls.h"
#include "framework/runtime/System.h"

// A text of the language table, named by its group's enumeration (LangTexts).
struct TLangText {
    Integer Group, Number;
    bool Colon = false;  // fetched with ":" appended
};
template <class TText, Integer Group = TLangGroupOf<TText>::Group>
constexpr TLangText Lang(TText Text)
{
    return {Group, static_cast<Integer>(Text), false};
}
template <class TText, Integer Group = TLangGroupOf<TText>::Group>
constexpr TLangText LangColon(TText Text)
{
    return {Group, static_cast<Integer>(Text), true};
}

enum class TMainTextTarget : Byte { Caption, Hint };

struct TMainText {
    MainControl Component;
    TMainTextTarget Target;
    TLangText Text;
};
// In the order they are set.
const std::vector<TMainText>& MainWindowTexts();

// Fonts, step by step. A size of 0 leaves that font alone.
enum class TMainFontTarget : Byte {
    Font,         // the control's own font
    DefaultFont,  // the font a skinned control uses when the skin gives none
    MenuFont,     // the font of a colour button's drop-down (with its default font)
};
struct TMainFont {
    MainControl Component;
    TMainFontTarget Target;
    Integer ChineseSize;  // the "微软雅黑" set
    Integer OtherSize;    // the "Tahoma" set
};
const std::vector<TMainFont>& MainWindowFonts();
extern const char16_t* const ChineseFontFace;  // "微软雅黑"
extern const char16_t* const OtherFontFace;    // "Tahoma"

// The window frame's caption font: the face, size and whether the skin's
// own caption font is used.
struct TCaptionFont {
    const char16_t* Face;
    Integer Size;
    bool UseSkinFont;
};
TCaptionFont MainCaptionFont(bool ChineseSet);

// The labels moved to the top of PropertyLabelTop.
const std::vector<MainControl>& PropertyLabels();
// The labels that take the skin's label colour, and the panels that take its
// back colour.
const std::vector<MainControl>& SkinLabelParts();
const std::vector<MainControl>& SkinBackParts();
