#include "shell/win/MainControlSlots.h"

#include <map>

#include "framework/controls/win/Menus.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Names compare as the window's own look-up does, without case.
const std::map<String, MainControl>& SlotsByName()
{
    static const std::map<String, MainControl> Names = [] {
        std::map<String, MainControl> M;
        for (Integer I = 0; I < MainControlCount; ++I) {
            const auto C = static_cast<MainControl>(I);
            M.emplace(LowerCase(MainControlName(C)), C);
        }
        return M;
    }();
    return Names;
}

}  // namespace

void TMainControlSlots::Take(TComponent& Window)
{
    FSlots.fill(nullptr);
    auto Put = [this](TComponent* C) {
        if (C->Name().empty()) return;
        auto It = SlotsByName().find(LowerCase(C->Name()));
        if (It == SlotsByName().end()) return;
        TComponent*& Slot = FSlots[static_cast<size_t>(It->second)];
        if (!Slot) Slot = C;
    };
    for (Integer I = 0; I < Window.ComponentCount(); ++I) Put(Window.Components(I));
    auto Items = [&](auto& Self, TMenuItem* Parent) -> void {
        for (Integer I = 0; I < Parent->Count(); ++I) {
            TMenuItem* Item = Parent->Items(I);
            Put(Item);
            Self(Self, Item);
        }
    };
    auto Parts = [&](auto& Self, TComponent* Owner) -> void {
        for (Integer I = 0; I < Owner->ComponentCount(); ++I) {
            TComponent* C = Owner->Components(I);
            Put(C);
            if (auto* Menu = dynamic_cast<TMenu*>(C)) Items(Items, Menu->Items());
            Self(Self, C);
        }
    };
    Parts(Parts, &Window);
}
