// The printer object's choice of printer and the settings it holds, event by
// event in each state, against what the user sees: only the user chooses a
// printer; one that stands in for a printer out of reach lasts while that one
// is; settings stay with the printer they were given to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/PrinterChoice.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Three printers, "Desk" the system's default. A printer's own settings, as
// its driver reads them, are its name; those the user gives are "mine",
// those the program carries over from the dialog (its copies) "carried".
class TSystem {
public:
    TSystem() { Choice.Refresh(Listed, Default); }

    // What the print dialog shows: the printer printed on and its settings.
    std::string Shown()
    {
        const Integer At = Choice.InUse(Default);
        if (At < 0) return "none";
        const std::string Name = UTF8Encode(Choice.Printers()->Strings(At));
        const TPrinterChoice::TSettings* Held = Choice.Settings(Default);
        const TPrinterChoice::TSettings& S = Held ? *Held : Choice.Read(Default, Bytes(Name));
        return Name + ": " + std::string(S.begin(), S.end());
    }
    String InUse() { return Choice.Printers()->Strings(Choice.InUse(Default)); }
    static TPrinterChoice::TSettings Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

    std::vector<String> Listed{u"Desk", u"Hall", u"Lab"};
    String Default = u"Desk";
    TPrinterChoice Choice;
};

enum TEvent {
    NextPrintCommand,  // the printers are listed anew
    Refuses,           // the printer in use refuses a job
    Removed,           // the printer in use is removed from the system
    AddedAgain,        // every printer is in the system again
    DefaultIsLab,      // the system names another default printer
    UserGives,         // the user gives the printer in use settings (copies, orientation, paper)
    ProgramCarries,    // the program gives it settings: the dialog's copies, a put-back
    UserChoosesDesk,   // by hand, in the dialog's list or the system's set-up
    UserChoosesHall,
    UserChoosesDefault,
};

void Apply(TSystem& S, TEvent Event)
{
    switch (Event) {
        case NextPrintCommand: S.Choice.Relist(S.Listed, S.Default); break;
        case Refuses:
            S.Choice.LeaveOut(S.InUse());
            S.Choice.Refresh(S.Listed, S.Default);
            break;
        case Removed:
            S.Listed.erase(std::find(S.Listed.begin(), S.Listed.end(), S.InUse()));
            S.Choice.Refresh(S.Listed, S.Default);
            break;
        case AddedAgain: S.Listed = {u"Desk", u"Hall", u"Lab"}; break;
        case DefaultIsLab: S.Default = u"Lab"; break;
        case UserGives: S.Choice.Give(S.Default, TSystem::Bytes("mine"), TSettingBy::User); break;
        case ProgramCarries: S.Choice.Give(S.Default, TSystem::Bytes("carried"), TSettingBy::Program); break;
        case UserChoosesDesk: S.Choice.Choose(S.Choice.Printers()->IndexOf(u"Desk"), S.Default); break;
        case UserChoosesHall: S.Choice.Choose(S.Choice.Printers()->IndexOf(u"Hall"), S.Default); break;
        case UserChoosesDefault: S.Choice.Choose(-1, S.Default); break;
    }
}

const char* EventName(TEvent Event)
{
    static const char* const Names[] = {"next print command", "refuses", "removed", "added again", "default is Lab",
                                        "user gives", "program carries", "user chooses Desk", "user chooses Hall",
                                        "user chooses the default"};
    return Names[Event];
}

enum TState { DefaultForNow, DefaultWithUsersSettings, HallChosenByHand };

struct TStep {
    TEvent Event;
    const char* Shown;  // after it
};

struct TCase {
    TState State;
    std::vector<TStep> Steps;
};

} // namespace

TEST(PrinterChoice, OnlyTheUserChoosesAndSettingsStayWithTheirPrinter)
{
    const TCase Cases[] = {
        // The default printer for now: the system's default.
        {DefaultForNow, {{NextPrintCommand, "Desk: Desk"}, {NextPrintCommand, "Desk: Desk"}}},
        {DefaultForNow, {{Refuses, "Hall: Hall"}, {NextPrintCommand, "Desk: Desk"}}},
        {DefaultForNow, {{Removed, "Hall: Hall"}, {NextPrintCommand, "Hall: Hall"}, {AddedAgain, "Hall: Hall"},
                         {NextPrintCommand, "Desk: Desk"}}},
        // The dialog's copies carried over to the printer standing in (the
        // fault met: it was chosen from then on).
        {DefaultForNow, {{Refuses, "Hall: Hall"}, {ProgramCarries, "Hall: carried"}, {NextPrintCommand, "Desk: Desk"}}},
        {DefaultForNow, {{Removed, "Hall: Hall"}, {ProgramCarries, "Hall: carried"},
                         {NextPrintCommand, "Hall: carried"}, {AddedAgain, "Hall: carried"},
                         {NextPrintCommand, "Desk: Desk"}}},
        // What the user gives a stand-in stays with it while it stands in.
        {DefaultForNow, {{Refuses, "Hall: Hall"}, {UserGives, "Hall: mine"}, {NextPrintCommand, "Desk: Desk"}}},
        {DefaultForNow, {{Removed, "Hall: Hall"}, {UserGives, "Hall: mine"}, {NextPrintCommand, "Hall: mine"},
                         {AddedAgain, "Hall: mine"}, {NextPrintCommand, "Desk: Desk"}}},
        {DefaultForNow, {{DefaultIsLab, "Lab: Lab"}, {NextPrintCommand, "Lab: Lab"}}},
        {DefaultForNow, {{DefaultIsLab, "Lab: Lab"}, {Refuses, "Desk: Desk"}, {NextPrintCommand, "Lab: Lab"}}},
        {DefaultForNow, {{Refuses, "Hall: Hall"}, {Refuses, "Lab: Lab"}, {NextPrintCommand, "Desk: Desk"}}},
        // Settings the program gives hold no printer; the user's do.
        {DefaultForNow, {{ProgramCarries, "Desk: carried"}, {NextPrintCommand, "Desk: carried"},
                         {DefaultIsLab, "Lab: Lab"}}},
        {DefaultForNow, {{UserGives, "Desk: mine"}, {DefaultIsLab, "Desk: mine"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultForNow, {{Refuses, "Hall: Hall"}, {ProgramCarries, "Hall: carried"},
                         {UserChoosesHall, "Hall: carried"}, {NextPrintCommand, "Hall: carried"}}},

        // The default printer given the user's settings: it stays chosen.
        {DefaultWithUsersSettings, {{NextPrintCommand, "Desk: mine"}, {DefaultIsLab, "Desk: mine"},
                                    {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{Refuses, "Hall: Hall"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{Refuses, "Hall: Hall"}, {ProgramCarries, "Hall: carried"},
                                    {NextPrintCommand, "Desk: mine"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{Removed, "Hall: Hall"}, {ProgramCarries, "Hall: carried"},
                                    {UserGives, "Hall: mine"}, {NextPrintCommand, "Hall: mine"},
                                    {AddedAgain, "Hall: mine"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{DefaultIsLab, "Desk: mine"}, {Refuses, "Lab: Lab"},
                                    {ProgramCarries, "Lab: carried"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{Refuses, "Hall: Hall"}, {Refuses, "Lab: Lab"}, {NextPrintCommand, "Desk: mine"}}},
        {DefaultWithUsersSettings, {{ProgramCarries, "Desk: carried"}, {DefaultIsLab, "Desk: carried"}}},
        {DefaultWithUsersSettings, {{UserChoosesHall, "Hall: Hall"}, {UserChoosesDefault, "Desk: Desk"}}},
        {DefaultWithUsersSettings, {{UserChoosesDefault, "Desk: mine"}, {NextPrintCommand, "Desk: mine"}}},

        // A printer chosen by hand: the default printer stands in for it.
        {HallChosenByHand, {{NextPrintCommand, "Hall: mine"}, {DefaultIsLab, "Hall: mine"}}},
        {HallChosenByHand, {{Refuses, "Desk: Desk"}, {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{Refuses, "Desk: Desk"}, {ProgramCarries, "Desk: carried"},
                            {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{Removed, "Desk: Desk"}, {ProgramCarries, "Desk: carried"},
                            {NextPrintCommand, "Desk: carried"}, {AddedAgain, "Desk: carried"},
                            {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{Refuses, "Desk: Desk"}, {UserGives, "Desk: mine"}, {DefaultIsLab, "Lab: Lab"},
                            {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{DefaultIsLab, "Hall: mine"}, {Refuses, "Lab: Lab"}, {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{Refuses, "Desk: Desk"}, {Refuses, "Lab: Lab"}, {NextPrintCommand, "Hall: mine"}}},
        {HallChosenByHand, {{Refuses, "Desk: Desk"}, {ProgramCarries, "Desk: carried"},
                            {UserChoosesDesk, "Desk: carried"}, {NextPrintCommand, "Desk: carried"}}},
        {HallChosenByHand, {{UserChoosesHall, "Hall: mine"}, {UserChoosesDesk, "Desk: Desk"},
                            {UserChoosesHall, "Hall: Hall"}}},
        {HallChosenByHand, {{UserChoosesDefault, "Desk: Desk"}, {DefaultIsLab, "Lab: Lab"}}},
    };
    for (size_t C = 0; C < std::size(Cases); ++C) {
        const TCase& Case = Cases[C];
        TSystem S;
        std::string Trace = "case " + std::to_string(C) + ": " +
                            (Case.State == DefaultForNow              ? "the default for now"
                             : Case.State == DefaultWithUsersSettings ? "the default with the user's settings"
                                                                      : "Hall chosen by hand");
        ASSERT_EQ(S.Shown(), "Desk: Desk");
        if (Case.State != DefaultForNow) {
            if (Case.State == HallChosenByHand) Apply(S, UserChoosesHall);
            Apply(S, UserGives);
        }
        for (const TStep& Step : Case.Steps) {
            Trace += std::string(", ") + EventName(Step.Event);
            Apply(S, Step.Event);
            EXPECT_EQ(S.Shown(), Step.Shown) << Trace;
        }
    }
}

// A step of the dialog that failed puts back the printer chosen and the
// settings held, the default printer for now staying that.
TEST(PrinterChoice, APutBackChoosesNothing)
{
    TSystem S;
    ASSERT_EQ(S.Shown(), "Desk: Desk");
    const TPrinterChoice::TState Was = S.Choice.State();
    Apply(S, UserChoosesHall);
    Apply(S, UserGives);
    S.Choice.SetState(Was);
    EXPECT_EQ(S.Shown(), "Desk: Desk");
    Apply(S, DefaultIsLab);
    EXPECT_EQ(S.Shown(), "Lab: Lab");
}

// Nothing offered: nothing in use, nothing held, and the first printer added
// is the default for now.
TEST(PrinterChoice, WithoutPrintersNothingIsInUse)
{
    TPrinterChoice Choice;
    Choice.Refresh({}, u"Desk");
    EXPECT_EQ(Choice.InUse(u"Desk"), -1);
    EXPECT_FALSE(Choice.StandingIn(u"Desk"));
    EXPECT_EQ(Choice.Settings(u"Desk"), nullptr);
    Choice.Relist({u"Hall"}, String());
    EXPECT_EQ(Choice.InUse(String()), 0);
    EXPECT_FALSE(Choice.StandingIn(String()));
}
