// BusyCursor: the hourglass for a scope; the cursor before it comes back.
#pragma once

#include "framework/controls/win/Forms.h"

class TBusyCursor {
public:
    TBusyCursor() : FOld(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TBusyCursor() { Screen->SetCursor(FOld); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor FOld;
};
