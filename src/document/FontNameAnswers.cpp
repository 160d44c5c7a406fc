/*
 * Remembers answers for one list stamp at a time, under a mutex: Find misses on any other stamp,
 * and Keep empties the map when the stamp changes or MaxNames is reached.
 */
#include "document/FontNameAnswers.h"

bool TFontNameAnswers::Find(const String& Name, const TFontListStamp& Stamp, String& Answer)
{
    std::lock_guard<std::mutex> Hold(FLock);
    if (!(Stamp == FStamp)) return false;
    const auto Found = FAnswers.find(Name);
    if (Found == FAnswers.end()) return false;
    Answer = Found->second;
    return true;
}

void TFontNameAnswers::Keep(const String& Name, const TFontListStamp& Stamp, const String& Answer)
{
    std::lock_guard<std::mutex> Hold(FLock);
    if (!(Stamp == FStamp) || FAnswers.size() >= MaxNames) {
        FAnswers.clear();
        FStamp = Stamp;
    }
    FAnswers[Name] = Answer;
}
