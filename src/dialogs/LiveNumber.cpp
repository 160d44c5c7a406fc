#include "dialogs/LiveNumber.h"

bool TLiveNumber::Given(double V)
{
    if (FTypedBad) FOwed = true;
    FTypedBad = false;
    FSettled = V;
    const bool Changed = FInForce != V;
    FInForce = V;
    return Changed;
}

void TLiveNumber::Entered(double V)
{
    // Only a field showing what is in force starts anew; a text still owed its
    // verdict keeps the value it is to go back to.
    if (!FTypedBad) FSettled = FInForce = V;
}

bool TLiveNumber::Typed(bool Acceptable, double V)
{
    FTypedBad = !Acceptable;
    const double Next = Acceptable ? V : FSettled;
    const bool Changed = FInForce != Next;
    FInForce = Next;
    return Changed;
}

bool TLiveNumber::Refuses(bool Acceptable)
{
    if (Acceptable) {
        FSettled = FInForce;
        return false;
    }
    FTypedBad = false;
    FInForce = FSettled;
    return true;
}

bool TLiveNumber::TellNow(bool ClickAtWork)
{
    if (!FOwed || ClickAtWork) return false;
    FOwed = false;
    return true;
}
