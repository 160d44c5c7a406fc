// A font family the system lists that the text drawing cannot make (a Type 1
// face, a vertical "@" face), where the machine has one: the first the system
// lists, or empty.
#pragma once

#include <algorithm>
#include <vector>

#include "document/win/TextFonts_Win.h"
#include "framework/graphics/win/Graphics.h"

// The font families the system lists, each once.
inline std::vector<String> ListedFontFamilies()
{
    std::vector<String> Listed;
    LOGFONTW LF{};
    LF.lfCharSet = DEFAULT_CHARSET;
    TClientDC DC(nullptr);
    EnumFontFamiliesExW(
        DC, &LF,
        [](const LOGFONTW* F, const TEXTMETRICW*, DWORD, LPARAM Data) {
            auto& L = *reinterpret_cast<std::vector<String>*>(Data);
            const String Name(reinterpret_cast<const Char*>(F->lfFaceName));
            if (std::find(L.begin(), L.end(), Name) == L.end()) L.push_back(Name);
            return 1;
        },
        reinterpret_cast<LPARAM>(&Listed), 0);
    return Listed;
}

inline String ListedFontTheDrawingCannotUse()
{
    for (const String& Name : ListedFontFamilies())
        if (!TextFontUsable(Name)) return Name;
    return String();
}
