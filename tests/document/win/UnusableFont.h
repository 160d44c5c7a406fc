// A font family the system lists that the text drawing cannot make (a Type 1
// face, a vertical "@" face), where the machine has one: the first the system
// lists, or empty.
#pragma once

#include <vector>

#include "document/win/TextFonts_Win.h"
#include "framework/graphics/win/Graphics.h"

inline String ListedFontTheDrawingCannotUse()
{
    std::vector<String> Listed;
    LOGFONTW LF{};
    LF.lfCharSet = DEFAULT_CHARSET;
    TClientDC DC(nullptr);
    EnumFontFamiliesExW(
        DC, &LF,
        [](const LOGFONTW* F, const TEXTMETRICW*, DWORD, LPARAM Data) {
            reinterpret_cast<std::vector<String>*>(Data)->push_back(String(reinterpret_cast<const Char*>(F->lfFaceName)));
            return 1;
        },
        reinterpret_cast<LPARAM>(&Listed), 0);
    for (const String& Name : Listed)
        if (!TextFontUsable(Name)) return Name;
    return String();
}
