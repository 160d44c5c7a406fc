// MainControlSlots: the main window's listed controls (MainControls) by
// enumerator, one slot each. The code that makes a listed control names it
// through Put, which keeps it in its slot: no control is looked up by name.
#pragma once

#include <array>
#include <optional>

#include "shell/MainControls.h"

class TComponent;

class TMainControlSlots {
public:
    // Names the control after its enumerator and keeps it in that slot;
    // raises EComponentError when another control holds the slot.
    template <class T>
    T* Put(MainControl Control, T* Made)
    {
        Keep(Control, *Made);
        return Made;
    }
    // The control's slot, nullptr while nothing made it.
    TComponent* operator[](MainControl Control) const { return FSlots[static_cast<size_t>(Control)]; }
    template <class T>
    T* As(MainControl Control) const
    {
        return dynamic_cast<T*>((*this)[Control]);
    }
    // The slot that holds the control, none for a control not listed.
    std::optional<MainControl> Find(const TComponent* Made) const;

private:
    void Keep(MainControl Control, TComponent& Made);

    std::array<TComponent*, MainControlCount> FSlots{};
};
