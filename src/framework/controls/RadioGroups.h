// RadioGroups: the keyboard's rule for a radio group, as the platform's
// dialogs work it, kept once for every radio control (the framework's radio
// button and the skinned radio box). Portable.
#pragma once

#include <vector>

// A button of a radio group as the rule sees it.
struct TRadioGroupMember {
    const void* Button;
    bool Checked;
};

// A radio group is one tab stop: Tab reaches it once, at its checked button,
// or at its first when none is checked. Group: the group's buttons that can
// take the focus, in tab order (Self among them when it can). Whether Self,
// checked or not, is the group's stop. A checked button that cannot take the
// focus is not in Group, so the group stays reachable at its first.
bool IsRadioGroupTabStop(const void* Self, bool SelfChecked, const std::vector<TRadioGroupMember>& Group);
