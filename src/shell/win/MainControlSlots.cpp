/*
 * Fills the slots behind Put and searches them, giving each kept control its enumerator's name so
 * that slot and name agree.
 */
#include "shell/win/MainControlSlots.h"

#include "framework/runtime/Classes.h"

void TMainControlSlots::Keep(MainControl Control, TComponent& Made)
{
    // Two controls of one name: a skin or the settings would find either.
    TComponent* Slot = FSlots[static_cast<size_t>(Control)];
    if (Slot && Slot != &Made)
        throw EComponentError(String(u"A control named ") + MainControlName(Control) + u" was made before");
    Made.SetName(MainControlName(Control));
    FSlots[static_cast<size_t>(Control)] = &Made;
}

std::optional<MainControl> TMainControlSlots::Find(const TComponent* Made) const
{
    // A null pointer finds nothing, although an unfilled slot is null too.
    for (size_t I = 0; I < FSlots.size(); ++I)
        if (Made && FSlots[I] == Made) return static_cast<MainControl>(I);
    return std::nullopt;
}
