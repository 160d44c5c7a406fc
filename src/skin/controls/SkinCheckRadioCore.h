// SkinCheckRadioCore: what a check or radio box does apart from its window:
// the checked and grayed state, exclusive groups, the events each change
// fires and in which order, and how a press, a drag off the box and a
// release toggle it. Portable.
#pragma once

#include <functional>
#include <vector>

#include "framework/runtime/Types.h"

// The order of the platform's check-box states.
enum class TsfCheckState : Byte { Unchecked, Checked, Grayed };

class TsfCheckRadioCore {
public:
    virtual ~TsfCheckRadioCore() = default;

    bool Radio = false;
    bool AllowGrayed = false;
    Integer GroupIndex = 0;

    bool Checked() const { return FChecked; }
    TsfCheckState State() const { return FState; }
    bool Down() const { return FDown; }
    bool MouseIn() const { return FMouseIn; }

    // Checked := V. True makes the state checked and unchecks the other
    // checked boxes of the group (each with its own events) first; False turns
    // a checked state into unchecked (grayed stays grayed). Then OnClick:
    // always for a check box, for a radio box only when V is True. The same
    // value fires again.
    void SetChecked(bool Value);
    // State := V: Checked follows (without the group rule); OnClick always.
    void SetState(TsfCheckState Value);
    // The click action: a check box flips (with AllowGrayed: unchecked,
    // grayed, checked, unchecked); a radio box gets checked when it is not,
    // and one already checked fires OnChosenAgain instead of OnClick.
    virtual void Toggle();

    // The mouse, in the box's terms. A left press starts a click and marks
    // the box hovered; while held, the window moves the hover with the
    // pointer (SetMouseIn); a left release while hovered ends the click.
    void LeftDown();
    void LeftUp();
    void SetMouseIn(bool Value);

    // The keyboard within a radio group, as the platform's dialogs work it.
    // Members: the boxes of the parent that can take the focus, in tab order
    // (this one among them when it can). A radio box with a GroupIndex is one
    // of a group; Tab reaches a group once, at its checked box, or at its
    // first when none is checked. Any other box is a stop of its own.
    bool InGroupWith(const TsfCheckRadioCore& Other) const
    {
        return Radio && GroupIndex != 0 && Other.Radio && Other.GroupIndex == GroupIndex;
    }
    bool IsGroupTabStop(const std::vector<TsfCheckRadioCore*>& Members) const;
    // The box of the group an arrow moves to (Forward: right or down), round
    // from the last to the first; nullptr outside a group or alone in it.
    TsfCheckRadioCore* ArrowTarget(const std::vector<TsfCheckRadioCore*>& Members, bool Forward) const;

    // What the window does for the core.
    std::function<void()> OnClick;
    // The user clicked a radio box that was checked already (the mouse, Space,
    // its accelerator): nothing changed, but it is the user's choice.
    std::function<void()> OnChosenAgain;
    std::function<void()> OnRepaint;
    // The other boxes of the same group (same parent, same GroupIndex).
    std::function<std::vector<TsfCheckRadioCore*>()> GroupPeers;

private:
    void Repaint()
    {
        if (OnRepaint) OnRepaint();
    }
    void Click()
    {
        if (OnClick) OnClick();
    }
    bool FChecked = false;
    TsfCheckState FState = TsfCheckState::Unchecked;
    bool FDown = false;
    bool FMouseIn = false;
};
