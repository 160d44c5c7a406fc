// Checks of what a user reads in the Chinese interface: punctuated as Chinese
// text is (full-width marks, no full stop closing a bracket the sentence goes
// on after), and no word of the program's own English in it.
#pragma once

#include <string>

#include "framework/runtime/System.h"

namespace chinese_text {

inline bool IsHan(char16_t C) { return C >= 0x4E00 && C <= 0x9FFF; }
// A Chinese character or a full-width mark (brackets, quotes, the ideographic full stop).
inline bool IsWide(char16_t C)
{
    return IsHan(C) || (C >= 0x3000 && C <= 0x303F) || (C >= 0xFF00 && C <= 0xFFEF) || C == u'“' || C == u'”';
}

// What is wrong with the punctuation of Text (empty: nothing): an ASCII
// comma, colon, semicolon, bracket, question or exclamation mark beside a
// Chinese character (a space between counts as beside), an ASCII double
// quote anywhere (a name is quoted “so”), or a full stop before a closing
// bracket, or three full stops on a line of their own (a list cut short
// ends in "……"). A text without Chinese characters is not checked; the three
// dots of a menu item that opens a dialog are no full stop.
inline std::string PunctuationFaults(const String& Text)
{
    bool Chinese = false;
    for (char16_t C : Text) Chinese = Chinese || IsHan(C);
    if (!Chinese) return std::string();
    std::string Faults;
    // The first character other than a space after (Forward) or before I is wide.
    const auto Beside = [&](size_t I, bool Forward) {
        while (Forward ? I + 1 < Text.size() : I > 0) {
            I = Forward ? I + 1 : I - 1;
            if (Text[I] != u' ') return IsWide(Text[I]);
        }
        return false;
    };
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (String(u",:;()?!").find(C) != String::npos && (Beside(I, true) || Beside(I, false)))
            Faults += "ASCII '" + std::string(1, static_cast<char>(C)) + "' at " + std::to_string(I) + "; ";
        if (C == u'"') Faults += "ASCII '\"' at " + std::to_string(I) + "; ";
        if ((C == u'。' || C == u'.') && I + 1 < Text.size() && (Text[I + 1] == u'）' || Text[I + 1] == u')') &&
            !(C == u'.' && I > 0 && Text[I - 1] == u'.'))
            Faults += "a full stop closes a bracket at " + std::to_string(I) + "; ";
        if (Text.compare(I, 3, u"...") == 0 && (I == 0 || Text[I - 1] == u'\n') &&
            (I + 3 == Text.size() || Text[I + 3] == u'\n'))
            Faults += "ASCII '...' ends a list at " + std::to_string(I) + "; ";
    }
    return Faults;
}

// Text without Detail (a file name, a path: no words of the program) holds no
// Latin letter: nothing of the program's own English reached it.
inline bool HasNoEnglish(String Text, const String& Detail = String())
{
    if (!Detail.empty())
        for (size_t At; (At = Text.find(Detail)) != String::npos;) Text.erase(At, Detail.size());
    for (char16_t C : Text)
        if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z')) return false;
    return true;
}

}  // namespace chinese_text
