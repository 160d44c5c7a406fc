/*
 * Works out which offered printer is in use from the chosen name and the default one, and keeps
 * settings in two records, Own and StandIn. InUse and StandingIn store nothing: they derive their
 * answer from the Default passed in, so a caller must hand in the current one at each call.
 * Settings, Read and Give reach the record that StandingIn selects. A change of list or choice
 * drops the records whose printer no longer fits, and changes that waited are applied once
 * settings are held for the printer in use.
 */
#include "framework/controls/PrinterChoice.h"

#include <algorithm>

void TPrinterChoice::Refresh(const std::vector<String>& System, const String& Default)
{
    FSystem = System;
    FPrinters.Clear();
    for (const String& Name : System)
        if (std::find(FLeftOut.begin(), FLeftOut.end(), Name) == FLeftOut.end()) FPrinters.Add(Name);
    // Stray records go first, so that the waiting changes are applied only to settings that still
    // belong to the printer in use.
    DropStrayHeld(Default);
    GiveWaiting(Default);
}

void TPrinterChoice::Relist(const std::vector<String>& System, const String& Default)
{
    FLeftOut.clear();
    Refresh(System, Default);
}

void TPrinterChoice::LeaveOut(const String& Name)
{
    if (std::find(FLeftOut.begin(), FLeftOut.end(), Name) == FLeftOut.end()) FLeftOut.push_back(Name);
}

// With B and C offered, A chosen and C the default, the result is 1; were the default not offered
// either, it would be 0, the first listed.
Integer TPrinterChoice::InUse(const String& Default) const
{
    const String& Wanted = FState.Chosen.empty() ? Default : FState.Chosen;
    if (!Wanted.empty())
        if (const Integer At = FPrinters.IndexOf(Wanted); At >= 0) return At;
    if (FPrinters.Count() == 0) return -1;
    // The chosen printer cannot be reached: the default one stands in.
    if (!FState.Chosen.empty() && !Default.empty())
        if (const Integer At = FPrinters.IndexOf(Default); At >= 0) return At;
    return 0;
}

bool TPrinterChoice::StandingIn(const String& Default) const
{
    const String& Wanted = FState.Chosen.empty() ? Default : FState.Chosen;
    return !Wanted.empty() && FPrinters.Count() > 0 && FPrinters.IndexOf(Wanted) < 0;
}

void TPrinterChoice::Choose(Integer Index, const String& Default)
{
    const String Name = Index >= 0 && Index < FPrinters.Count() ? FPrinters.Strings(Index) : String();
    const String Wanted = Name.empty() ? Default : Name;
    FState.Chosen = Name;
    // The printer shown keeps what it has, a stand-in chosen too.
    if (FState.Own.Printer != Wanted) FState.Own = FState.StandIn.Printer == Wanted ? FState.StandIn : THeld();
    DropStrayHeld(Default);
}

bool TPrinterChoice::EndSetUp(const String& Name, const std::vector<String>& System, const String& Default)
{
    if (FPrinters.IndexOf(Name) < 0) {
        if (std::find(System.begin(), System.end(), Name) == System.end()) return false;
        Relist(System, Default);
    }
    const Integer At = FPrinters.IndexOf(Name);
    if (At < 0) return false;
    if (At != InUse(Default)) Choose(At, Default);
    return true;
}

const TPrinterChoice::TSettings* TPrinterChoice::Settings(const String& Default) const
{
    const Integer At = InUse(Default);
    if (At < 0) return nullptr;
    const THeld& Held = StandingIn(Default) ? FState.StandIn : FState.Own;
    return !Held.Settings.empty() && Held.Printer == FPrinters.Strings(At) ? &Held.Settings : nullptr;
}

// Puts the name of the printer in use on the record but leaves its old settings there, so a caller
// that has not just filled them must overwrite them.
TPrinterChoice::THeld& TPrinterChoice::HeldForUse(const String& Default)
{
    THeld& Held = StandingIn(Default) ? FState.StandIn : FState.Own;
    const Integer At = InUse(Default);
    Held.Printer = At >= 0 ? FPrinters.Strings(At) : String();
    return Held;
}

const TPrinterChoice::TSettings& TPrinterChoice::Read(const String& Default, TSettings Value)
{
    HeldForUse(Default).Settings = std::move(Value);
    GiveWaiting(Default);
    // Looked up again because GiveWaiting may have replaced the settings and made the default
    // printer the chosen one. The reference is to the held record itself, so later changes show
    // through it.
    return HeldForUse(Default).Settings;
}

void TPrinterChoice::Give(const String& Default, TSettings Value, TSettingBy By)
{
    // Settings of the user's for the default printer keep it when the system
    // names another; never those for a printer that only stands in.
    if (By == TSettingBy::User && FState.Chosen.empty() && !StandingIn(Default)) {
        const Integer At = InUse(Default);
        if (At >= 0) FState.Chosen = FPrinters.Strings(At);
    }
    HeldForUse(Default).Settings = std::move(Value);
}

bool TPrinterChoice::Await(const String& Default, Integer Setting, TChange Change)
{
    if (InUse(Default) >= 0 || FLeftOut.empty()) return false;
    auto& Waiting = FState.Waiting;
    const auto Same = [Setting](const auto& W) { return W.first == Setting; };
    // A replaced change goes to the end, so changes are applied in the order of their latest
    // setting.
    Waiting.erase(std::remove_if(Waiting.begin(), Waiting.end(), Same), Waiting.end());
    Waiting.emplace_back(Setting, std::move(Change));
    return true;
}

TPrinterChoice::TPending TPrinterChoice::Pending(const String& Default,
                                                 const std::function<TSettings(const String&)>& ReadOwn) const
{
    if (InUse(Default) >= 0 || FLeftOut.empty()) return {};
    // The printers offered again, as the next request for them will have it.
    TPrinterChoice Next;
    // Only the state and the system's list go into the scratch object, so this one stays
    // untouched. The waiting changes run on that copy and later again on the real settings, so a
    // change must bear being called more than once.
    Next.FState = FState;
    Next.Relist(FSystem, Default);
    const Integer At = Next.InUse(Default);
    if (At < 0) return {};
    TPending P{Next.FPrinters.Strings(At), {}};
    if (const TSettings* Held = Next.Settings(Default))
        P.Settings = *Held;
    else if (ReadOwn)
        P.Settings = Next.Read(Default, ReadOwn(P.Printer));
    return P;
}

void TPrinterChoice::GiveWaiting(const String& Default)
{
    if (FState.Waiting.empty()) return;
    const TSettings* Held = Settings(Default);
    // Without settings to change, the changes go on waiting until Read supplies some.
    if (!Held) return;
    TSettings Value = *Held;
    for (const auto& [Setting, Change] : FState.Waiting) Change(Value);
    FState.Waiting.clear();
    // Given as the user's, so a default printer in use becomes the chosen one.
    Give(Default, std::move(Value), TSettingBy::User);
}

void TPrinterChoice::DropStrayHeld(const String& Default)
{
    // A stand-in's settings last while it stands in.
    const Integer At = InUse(Default);
    if (!StandingIn(Default) || At < 0 || FState.StandIn.Printer != FPrinters.Strings(At)) FState.StandIn = THeld();
    // Read for a default printer that is the default no more.
    const String OwnPrinter = !FState.Chosen.empty() ? FState.Chosen
                              : !Default.empty()     ? Default
                              : At >= 0              ? FPrinters.Strings(At)
                                                     : String();
    // Compared by name and not by what is offered, so the chosen printer's settings survive while
    // it is unlisted.
    if (FState.Own.Printer != OwnPrinter) FState.Own = THeld();
}
