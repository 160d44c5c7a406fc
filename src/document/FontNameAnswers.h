// FontNameAnswers: what the drawing answered for the font names it refused.
// A name the platform's drawing does not take is looked up among every name
// of every installed font, which lists all installed families and scans
// their names: done at each draw and measure of a text, it made a document
// of texts in such a font markedly slower. The answer holds for as long as
// the list of installed families stays the same, so it is kept with the
// stamp of that list and forgotten when the list changes.
#pragma once

#include <mutex>
#include <unordered_map>

#include "framework/runtime/System.h"

// What tells one list of installed families from another: the generation
// the system's notices of a changed list count up, and the families listed.
struct TFontListStamp {
    Cardinal Generation = 0;
    Integer Families = 0;
    bool operator==(const TFontListStamp&) const = default;
};

class TFontNameAnswers {
public:
    // Whether the drawing refused Name (as written, letter case counted)
    // under the list Stamp; then Answer is the installed family found under
    // another of its names, empty when none was that the drawing takes.
    bool Find(const String& Name, const TFontListStamp& Stamp, String& Answer);
    // Keeps that the drawing refused Name under the list Stamp and what was
    // found for it. What was kept under another list is forgotten.
    void Keep(const String& Name, const TFontListStamp& Stamp, const String& Answer);

    // More names than any document holds fonts: past it the answers are
    // gathered anew.
    static constexpr size_t MaxNames = 4096;

private:
    std::mutex FLock;
    TFontListStamp FStamp;
    std::unordered_map<String, String> FAnswers;
};
