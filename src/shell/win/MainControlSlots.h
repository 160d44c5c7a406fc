// MainControlSlots: the main window's listed controls (MainControls) by
// enumerator, one slot each, taken from the components the window owns, also
// those its parts own, and the items of its menus.
#pragma once

#include <array>

#include "shell/MainControls.h"

class TComponent;

class TMainControlSlots {
public:
    // Fills every slot from the window as it is now; a slot whose control
    // the window lacks stays empty. A component the window owns directly
    // comes before one of a part's with the same name.
    void Take(TComponent& Window);
    TComponent* operator[](MainControl Control) const { return FSlots[static_cast<size_t>(Control)]; }
    template <class T>
    T* As(MainControl Control) const
    {
        return dynamic_cast<T*>((*this)[Control]);
    }

private:
    std::array<TComponent*, MainControlCount> FSlots{};
};
