// TextFonts_Win: the font family a text's letters are drawn in. A font is
// the installed one by any of its family's names, in any language: the
// session lists a font by the name of its language, and a document from a
// session in another language stores another. The
// platform's drawing makes families of some installed fonts only: not of
// Type 1 fonts, nor of the vertical "@" faces the system lists beside their
// fonts (Wine's of a few other families neither). A text whose font it
// cannot make, or whose font is not installed at all (a document from
// another computer), is drawn in a fallback family instead of losing its
// letters, and each such font is noted once a run, so that the user can be
// told.
#pragma once

#include <functional>
#include <vector>

#include "document/FontNameAnswers.h"
#include "gdiplus/win/GdiPlus.h"

// Whether the drawing can make a family of the font Name: the fonts the
// text tool offers. A font is the installed one by any of its family's
// names, in any language its file gives (a document from a session in
// another language stores another of them).
bool TextFontUsable(const String& Name);

// The name the text tool's font box shows for a text in the font Name: Name
// itself wherever the drawing takes that name (a stand-in the platform maps
// it to keeps the name picked), the name the drawing lists the installed
// font under only where it refuses Name and Name is another of that font's
// names (another language); empty when the drawing cannot use the font.
String TextFontShownName(const String& Name);

// The stamp of the installed families the answers for refused names are
// kept under; TextFontListChanged (the system's notice that fonts were
// added or removed) makes a new one, as does another count of families.
TFontListStamp TextFontListStamp();
void TextFontListChanged();

// How many times this process asked the drawing for a family by a name it
// refused: each such name is asked once per list of families, not at every
// draw and measure of its texts.
Cardinal TextFontRefusals();

// The family a text in the font Name is drawn in: Name's, else the fallback
// (the text tool's own face of the interface language, else the platform's
// generic sans-serif, serif or monospace family), noted for TakeReplacedFonts.
// Null only when the drawing can make no family at all.
TGPPtr<IGPFontFamily> TextFontFamily(const String& Name);

// The fallback itself: the family a text in a font the drawing cannot use
// is drawn in (null only when the drawing can make no family at all).
TGPPtr<IGPFontFamily> TextFontFallback();

// A font replaced by the fallback, and the family drawn in instead.
struct TReplacedFont {
    String Name, DrawnIn;
};
// The fonts replaced since the last call, each (its letter case aside) once
// a run; a text with no font name at all is drawn in the fallback unnoted.
std::vector<TReplacedFont> TakeReplacedFonts();
// Called, on the thread that draws, each time TakeReplacedFonts gets a font
// to give, and at once when it has one waiting; none by default.
void SetReplacedFontSignal(std::function<void()> Signal);
