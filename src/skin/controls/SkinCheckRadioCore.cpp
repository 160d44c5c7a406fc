/*
 * Each change updates the state fields first, then repaints, then raises the click, so handlers
 * see the new values. A mouse release ends in Toggle, which goes through SetChecked and from there
 * may uncheck the peers. The keyboard queries change nothing and work on the member list the
 * caller passes in.
 */
#include "skin/controls/SkinCheckRadioCore.h"

#include <algorithm>

#include "framework/controls/RadioGroups.h"

void TsfCheckRadioCore::SetChecked(bool Value)
{
    FChecked = Value;
    if (Value)
        FState = TsfCheckState::Checked;
    else if (FState == TsfCheckState::Checked)
        FState = TsfCheckState::Unchecked;
    Repaint();
    // The recursion stops after one level, since a peer set to false never enters this branch. A
    // radio peer unchecked here repaints but raises no click.
    if (Value && GroupIndex != 0 && GroupPeers)
        for (TsfCheckRadioCore* peer : GroupPeers())
            if (peer != this && peer->GroupIndex == GroupIndex && peer->Checked()) peer->SetChecked(false);
    if (!Radio || Value) Click();
}

void TsfCheckRadioCore::SetState(TsfCheckState Value)
{
    FState = Value;
    FChecked = Value == TsfCheckState::Checked;
    Repaint();
    Click();
}

void TsfCheckRadioCore::Toggle()
{
    if (!Radio)
        SetChecked(!FChecked);
    else if (!FChecked)
        SetChecked(true);
    else if (OnChosenAgain)
        OnChosenAgain();
}

void TsfCheckRadioCore::LeftDown()
{
    FDown = true;
    if (!FMouseIn) SetMouseIn(true);
}

void TsfCheckRadioCore::SetMouseIn(bool Value)
{
    if (FMouseIn == Value) return;
    FMouseIn = Value;
    Repaint();
}

void TsfCheckRadioCore::LeftUp()
{
    // A release after the pointer left the box, or without a press before it, only ends the press.
    if (!FMouseIn || !FDown) {
        FDown = false;
        return;
    }
    FDown = false;
    // FChecked stays false while grayed, so the next release reaches Toggle and makes the box
    // checked.
    if (!Radio && AllowGrayed && FState == TsfCheckState::Unchecked) {
        FState = TsfCheckState::Grayed;
        Repaint();
        Click();
        return;
    }
    Toggle();
}

bool TsfCheckRadioCore::IsGroupTabStop(const std::vector<TsfCheckRadioCore*>& Members) const
{
    if (!Radio || GroupIndex == 0) return true;
    std::vector<TRadioGroupMember> Group;
    for (const TsfCheckRadioCore* M : Members)
        if (M == this || InGroupWith(*M)) Group.push_back({M, M->Checked()});
    return IsRadioGroupTabStop(this, FChecked, Group);
}

TsfCheckRadioCore* TsfCheckRadioCore::ArrowTarget(const std::vector<TsfCheckRadioCore*>& Members,
                                                  bool Forward) const
{
    if (!Radio || GroupIndex == 0) return nullptr;
    std::vector<TsfCheckRadioCore*> Group;
    for (TsfCheckRadioCore* M : Members)
        if (M == this || InGroupWith(*M)) Group.push_back(M);
    const auto Self = std::find(Group.begin(), Group.end(), this);
    if (Group.size() < 2 || Self == Group.end()) return nullptr;
    const size_t I = size_t(Self - Group.begin()), N = Group.size();
    // Adding N first keeps the unsigned index from wrapping below zero: with N = 3 and I = 0,
    // backward gives (0 + 3 - 1) % 3 = 2, the last box.
    return Group[Forward ? (I + 1) % N : (I + N - 1) % N];
}
