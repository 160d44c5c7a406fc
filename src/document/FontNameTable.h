// FontNameTable: the family names a font file's name table holds. A font
// carries its family's name in several languages (a Chinese face its
// Chinese and its English name), and the system lists it by the one of the
// session's language: a document made in another language stores another
// of them. These are the names by which a stored font is the installed one.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/runtime/System.h"

struct TFontFamilyName {
    String Name;
    // The Windows language of the first Windows record giving the name; 0
    // when only another platform's records give it.
    Word Language = 0;
};

// The family names (the family and the typographic family) of the name
// table in Data, in every language and platform encoding it has them in
// that can be read (Unicode, and the Macintosh Roman names in ASCII), each
// once, in the table's order. A record reaching past the data, a string of
// an odd length in a Unicode encoding and an empty name are left out; a
// table too short for its header or its records gives what its whole
// records hold.
std::vector<TFontFamilyName> FontFamilyNames(const Byte* Data, size_t Size);
