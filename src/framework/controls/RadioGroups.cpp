/*
 * Decides whether Self is its group's tab stop: its own check wins, another's check rules it out,
 * then the front place decides.
 */
#include "framework/controls/RadioGroups.h"

bool IsRadioGroupTabStop(const void* Self, bool SelfChecked, const std::vector<TRadioGroupMember>& Group)
{
    if (SelfChecked) return true;
    for (const TRadioGroupMember& M : Group)
        if (M.Button != Self && M.Checked) return false;
    return !Group.empty() && Group.front().Button == Self;
}
