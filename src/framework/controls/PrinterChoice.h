// PrinterChoice: the printers the program's printer object offers, the one it
// prints on, and the settings it holds for it, without the spooler (the
// printer object asks the system and hands the answers in).
//
// Only the user chooses a printer: by hand (the print dialog's list, the
// system's set-up dialog, each by the printer's name), or by giving the
// default printer settings of their own, which then keep that printer chosen when the system names
// another default. Until then the printer is the system's default one (the
// first listed when the system names none). A printer chosen, or the default
// one, that is not listed (gone from the system, or left out after it refused
// a job) has another stand in for it while it is not: the default printer,
// else the first listed. The choice stays, and the printer is back once it
// is listed again: at the next print command for one that refused a job.
// Nothing the program does chooses a printer, the settings it carries over
// to a stand-in included.
//
// Settings belong to the printer they were read for or given to: those of
// the chosen printer (or the default for now) stay while it is out of reach,
// those of a stand-in last while it stands in, and a printer chosen anew
// starts from its own unless it is the one whose settings are held.
//
// While every printer the system lists is left out, none is in use: what the
// user sets meanwhile waits for the printer in use once they are offered
// again, and is the user's for it; the settings held stay as they were.
// What will print then (that printer, its settings and the changes waiting)
// is known meanwhile, so that the dialog shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/runtime/Classes.h"

// Who gives a printer settings: the user's own hold the default printer as
// the chosen one; those the program carries over or puts back hold nothing.
enum class TSettingBy { User, Program };

class TPrinterChoice {
public:
    // The platform's settings of one printer, as the spooler keeps them.
    using TSettings = std::vector<uint8_t>;
    // A change of one setting (the orientation, the copies), made to the
    // settings held.
    using TChange = std::function<void(TSettings&)>;
    struct THeld {
        String Printer;  // the printer they are of (empty: none held)
        TSettings Settings;
    };
    // The printer chosen and the settings held: what a step that failed
    // puts back.
    struct TState {
        String Chosen;  // empty: the default printer for now
        THeld Own;      // the chosen printer's, or the default printer's
        THeld StandIn;  // of the printer standing in for it
        // The user's changes while none was offered, by setting.
        std::vector<std::pair<Integer, TChange>> Waiting;
    };

    TPrinterChoice() = default;
    TPrinterChoice(const TPrinterChoice&) = delete;
    TPrinterChoice& operator=(const TPrinterChoice&) = delete;

    // The printers offered: those the system lists less those left out.
    TStringList* Printers() { return &FPrinters; }
    // The system lists System now; Default is its default printer (empty:
    // none). Refresh keeps leaving out the printers left out; Relist offers
    // them again.
    void Refresh(const std::vector<String>& System, const String& Default);
    void Relist(const std::vector<String>& System, const String& Default);
    // A printer the spooler could not hand a document to: offered no more
    // until Relist (the caller then refreshes the list).
    void LeaveOut(const String& Name);

    // The printer printed on, -1 when none is offered.
    Integer InUse(const String& Default) const;
    // Whether it stands in for the chosen printer (or the default one) that
    // is not offered.
    bool StandingIn(const String& Default) const;
    // The user chooses the printer at Index (the default printer at -1).
    void Choose(Integer Index, const String& Default);
    // The system's set-up dialog, which listed System and showed the printer
    // in use, ended on the printer Name. A printer picked by its name there is
    // chosen, one left out offered again first (every printer the system
    // lists is); ending on the printer shown chooses nothing, so that one
    // standing in still does, and the default printer for now stays that.
    // False when the system lists no such printer.
    bool EndSetUp(const String& Name, const std::vector<String>& System, const String& Default);

    // The settings held for the printer in use; null when none are (they
    // are then read and handed in by Read).
    const TSettings* Settings(const String& Default) const;
    // Settings read for the printer in use; returns them as held.
    const TSettings& Read(const String& Default, TSettings Value);
    // Settings given to the printer in use.
    void Give(const String& Default, TSettings Value, TSettingBy By);
    // The user changes Setting while no printer is in use because every one
    // listed was left out: the change waits for the printer in use once they
    // are offered again (a later change of the same setting replaces it).
    // False when a printer is in use, or none was left out (none is
    // installed): nothing waits.
    bool Await(const String& Default, Integer Setting, TChange Change);
    // While none is in use because every printer listed was left out: the
    // printer in use once they are offered again (the system's list as last
    // refreshed) and the settings it prints with, the changes waiting made
    // to them. ReadOwn reads that printer's own settings where none are held
    // for it. An empty Printer when one is in use, or none is installed.
    struct TPending {
        String Printer;
        TSettings Settings;
    };
    TPending Pending(const String& Default, const std::function<TSettings(const String& Printer)>& ReadOwn) const;

    const TState& State() const { return FState; }
    void SetState(const TState& Value) { FState = Value; }

private:
    THeld& HeldForUse(const String& Default);
    // Drops the settings held for a printer that neither is chosen nor
    // stands in.
    void DropStrayHeld(const String& Default);
    // Gives the printer in use the changes waiting, once its settings are
    // held (Read gives them to settings read).
    void GiveWaiting(const String& Default);

    TStringList FPrinters;
    std::vector<String> FSystem;  // as the system listed them last
    std::vector<String> FLeftOut;
    TState FState;
};
