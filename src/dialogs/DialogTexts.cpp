/*
 * Cuts a trailing "..." or single ellipsis character, then the blanks before it; other texts come
 * back unchanged.
 */
#include "dialogs/DialogTexts.h"

String WindowCaption(const String& CommandText)
{
    String S = CommandText;
    if (S.size() >= 3 && S.compare(S.size() - 3, 3, u"...") == 0) S.resize(S.size() - 3);
    else if (!S.empty() && S.back() == u'\u2026') S.pop_back();
    else return S;
    while (!S.empty() && S.back() == u' ') S.pop_back();
    return S;
}
