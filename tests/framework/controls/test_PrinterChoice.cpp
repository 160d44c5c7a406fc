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
// those the program carries over from the dialog (its copies) "carried", and
// a setting the user makes in the dialog is added to them as one part
// ("+landscape", "+3 copies").
class TSystem {
public:
    TSystem() { Choice.Refresh(Listed, Default); }

    // What the print dialog shows: the printer printed on and its settings;
    // with none offered, no printer and the settings that print once one is
    // ("none (Desk: mine)"), as the printer's driver reads them.
    std::string Shown()
    {
        const Integer At = Choice.InUse(Default);
        if (At < 0) {
            const TPrinterChoice::TPending P =
                Choice.Pending(Default, [](const String& Name) { return Bytes(UTF8Encode(Name)); });
            if (P.Printer.empty()) return "none";
            return "none (" + UTF8Encode(P.Printer) + ": " + std::string(P.Settings.begin(), P.Settings.end()) + ")";
        }
        const std::string Name = UTF8Encode(Choice.Printers()->Strings(At));
        const TPrinterChoice::TSettings S = Held();
        return Name + ": " + std::string(S.begin(), S.end());
    }
    String InUse() { return Choice.Printers()->Strings(Choice.InUse(Default)); }
    // The settings of the printer in use, read from its driver when none are held.
    TPrinterChoice::TSettings Held()
    {
        const TPrinterChoice::TSettings* Held = Choice.Settings(Default);
        return Held ? *Held : Choice.Read(Default, Bytes(UTF8Encode(InUse())));
    }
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
    UserChoosesLab,
    SetUpEndsOnTheShown,  // the system's set-up ended on the printer it showed, its paper set up
    SetUpPicksDesk,       // ... on Desk, picked there by its name
    SetUpPicksLab,
    UserTurnsThePage,  // the dialog's orientation radio: landscape
    UserSetsCopies,    // the dialog's copies: 3
    UserTurnsUpright,  // the dialog's orientation radio: portrait
};

// The change of one setting: its part ("landscape", "3 copies") added to
// the settings once.
TPrinterChoice::TChange SetPart(const std::string& Part)
{
    return [Part](TPrinterChoice::TSettings& Settings) {
        std::string Text(Settings.begin(), Settings.end());
        if (Text.find("+" + Part) == std::string::npos) Text += "+" + Part;
        Settings.assign(Text.begin(), Text.end());
    };
}

// The orientation: its part replaces the other one's.
TPrinterChoice::TChange Turn(const std::string& Part)
{
    return [Part](TPrinterChoice::TSettings& Settings) {
        std::string Text(Settings.begin(), Settings.end());
        for (const char* Other : {"+landscape", "+portrait"})
            if (const size_t At = Text.find(Other); At != std::string::npos)
                Text.erase(At, std::char_traits<char>::length(Other));
        Text += "+" + Part;
        Settings.assign(Text.begin(), Text.end());
    };
}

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
        case UserChoosesLab: S.Choice.Choose(S.Choice.Printers()->IndexOf(u"Lab"), S.Default); break;
        case SetUpEndsOnTheShown:
        case SetUpPicksDesk:
        case SetUpPicksLab: {
            // With none offered the set-up asks for the printers anew first.
            if (S.Choice.InUse(S.Default) < 0) S.Choice.Relist(S.Listed, S.Default);
            // As the set-up dialog's OK hands them over: the printer, then its settings.
            const String Name = Event == SetUpPicksDesk ? u"Desk" : Event == SetUpPicksLab ? u"Lab" : S.InUse();
            if (S.Choice.EndSetUp(Name, S.Listed, S.Default))
                S.Choice.Give(S.Default, TSystem::Bytes("set up"), TSettingBy::User);
            break;
        }
        case UserTurnsThePage:
        case UserSetsCopies:
        case UserTurnsUpright: {
            // As the printer object takes a setting of the user's: made to the
            // printer in use, or waiting while none is offered (a click on the
            // orientation shown too: the dialog makes it the user's choice).
            const TPrinterChoice::TChange Change = Event == UserTurnsThePage ? Turn("landscape")
                                                   : Event == UserTurnsUpright ? Turn("portrait")
                                                                               : SetPart("3 copies");
            const TEvent Setting = Event == UserTurnsUpright ? UserTurnsThePage : Event;
            if (S.Choice.Await(S.Default, Setting, Change)) break;
            TPrinterChoice::TSettings Settings = S.Held();
            Change(Settings);
            S.Choice.Give(S.Default, std::move(Settings), TSettingBy::User);
            break;
        }
    }
}

const char* EventName(TEvent Event)
{
    static const char* const Names[] = {"next print command", "refuses", "removed", "added again", "default is Lab",
                                        "user gives", "program carries", "user chooses Desk", "user chooses Hall",
                                        "user chooses the default", "user chooses Lab", "set-up ends on the one shown",
                                        "set-up picks Desk", "set-up picks Lab",
                                        "user turns the page", "user sets the copies", "user turns it upright"};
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
    // Nothing was left out: nothing waits to be offered again.
    EXPECT_TRUE(Choice.Pending(u"Desk", [](const String&) { return TPrinterChoice::TSettings{1}; }).Printer.empty());
    Choice.Relist({u"Hall"}, String());
    EXPECT_EQ(Choice.InUse(String()), 0);
    EXPECT_FALSE(Choice.StandingIn(String()));
}

namespace {

// The states a user meets the printer in, each entered from the default
// printer for now by what brings it about.
enum TMeetState {
    MeetDefault,         // the default printer for now
    MeetDefaultGiven,    // the default printer, given the user's settings
    MeetHallChosen,      // Hall chosen by hand, with the user's settings
    MeetDeskForHall,     // Hall refused a job: Desk stands in, with the dialog's copies carried over
    MeetHallForDefault,  // the default printer refused one: Hall stands in, with the copies carried over
    MeetNoneTakesJobs,   // Hall, then Desk and Lab standing in for it, each refused a job
    // The default printer set up and turned by the user, then it and each
    // printer standing in for it refused a job, the copies carried over to each.
    MeetNoneAfterTheDefaultTurned,
    // The default printer for now, then each printer standing in for it,
    // refused a job, the copies carried over to each.
    MeetNoneFromTheDefaultForNow,
    MeetStateCount
};

const char* const MeetStateNames[] = {"the default for now", "the default given settings", "Hall chosen",
                                      "Desk standing in for Hall", "Hall standing in for the default",
                                      "no printer takes jobs",
                                      "no printer takes jobs after the default was turned",
                                      "no printer takes jobs after the default for now"};

void Enter(TSystem& S, TMeetState State)
{
    const auto Steps = [&](std::initializer_list<TEvent> Events) {
        for (TEvent E : Events) {
            Apply(S, E);
            S.Shown();  // the dialog shows it, its settings read
        }
    };
    switch (State) {
        case MeetDefault: break;
        case MeetDefaultGiven: Steps({UserGives}); break;
        case MeetHallChosen: Steps({UserChoosesHall, UserGives}); break;
        case MeetDeskForHall: Steps({UserChoosesHall, UserGives, Refuses, ProgramCarries}); break;
        case MeetHallForDefault: Steps({Refuses, ProgramCarries}); break;
        case MeetNoneTakesJobs: Steps({UserChoosesHall, UserGives, Refuses, ProgramCarries, Refuses, Refuses}); break;
        case MeetNoneAfterTheDefaultTurned:
            Steps({SetUpEndsOnTheShown, UserTurnsThePage, Refuses, ProgramCarries, Refuses, ProgramCarries, Refuses});
            break;
        case MeetNoneFromTheDefaultForNow: Steps({Refuses, ProgramCarries, Refuses, ProgramCarries, Refuses}); break;
        case MeetStateCount: break;
    }
}

// What the dialog shows after the event, and at the next print command
// after it (where a printer standing in gives way to the one chosen);
// nullptr where a user cannot meet the event in that state (no printer is
// in use to refuse, take settings or be set up; a printer not offered
// cannot be picked from the list).
struct TMeet {
    TEvent Event;
    const char* After;
    const char* AtTheNextPrintCommand;
};

constexpr int EventCount = UserTurnsUpright + 1;
// The events by a name of their own: the framework's TEvent is a template.
using TMeetEvent = TEvent;

} // namespace

// Every event in every state: only what the user picks by name (in the
// dialog's list or the system's set-up) chooses a printer; the set-up ended
// on the printer it showed, like the dialog's own controls, leaves a printer
// standing in as it was; with none taking jobs nothing is in use until the
// printers are asked for anew, and what the user had set, and sets meanwhile
// (the orientation, the copies), is the printer's then; meanwhile the dialog
// shows those settings, which the next print command prints.
TEST(PrinterChoice, EveryEventInEveryStateKeepsTheUsersChoice)
{
    const TMeet Table[MeetStateCount][EventCount] = {
        {// the default for now
         {NextPrintCommand, "Desk: Desk", "Desk: Desk"},
         {Refuses, "Hall: Hall", "Desk: Desk"},
         {Removed, "Hall: Hall", "Hall: Hall"},
         {AddedAgain, "Desk: Desk", "Desk: Desk"},
         {DefaultIsLab, "Lab: Lab", "Lab: Lab"},
         {UserGives, "Desk: mine", "Desk: mine"},
         {ProgramCarries, "Desk: carried", "Desk: carried"},
         {UserChoosesDesk, "Desk: Desk", "Desk: Desk"},
         {UserChoosesHall, "Hall: Hall", "Hall: Hall"},
         {UserChoosesDefault, "Desk: Desk", "Desk: Desk"},
         {UserChoosesLab, "Lab: Lab", "Lab: Lab"},
         {SetUpEndsOnTheShown, "Desk: set up", "Desk: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "Desk: Desk+landscape", "Desk: Desk+landscape"},
         {UserSetsCopies, "Desk: Desk+3 copies", "Desk: Desk+3 copies"},
         {UserTurnsUpright, "Desk: Desk+portrait", "Desk: Desk+portrait"}},
        {// the default given the user's settings
         {NextPrintCommand, "Desk: mine", "Desk: mine"},
         {Refuses, "Hall: Hall", "Desk: mine"},
         {Removed, "Hall: Hall", "Hall: Hall"},
         {AddedAgain, "Desk: mine", "Desk: mine"},
         {DefaultIsLab, "Desk: mine", "Desk: mine"},
         {UserGives, "Desk: mine", "Desk: mine"},
         {ProgramCarries, "Desk: carried", "Desk: carried"},
         {UserChoosesDesk, "Desk: mine", "Desk: mine"},
         {UserChoosesHall, "Hall: Hall", "Hall: Hall"},
         {UserChoosesDefault, "Desk: mine", "Desk: mine"},
         {UserChoosesLab, "Lab: Lab", "Lab: Lab"},
         {SetUpEndsOnTheShown, "Desk: set up", "Desk: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "Desk: mine+landscape", "Desk: mine+landscape"},
         {UserSetsCopies, "Desk: mine+3 copies", "Desk: mine+3 copies"},
         {UserTurnsUpright, "Desk: mine+portrait", "Desk: mine+portrait"}},
        {// Hall chosen by hand
         {NextPrintCommand, "Hall: mine", "Hall: mine"},
         {Refuses, "Desk: Desk", "Hall: mine"},
         {Removed, "Desk: Desk", "Desk: Desk"},
         {AddedAgain, "Hall: mine", "Hall: mine"},
         {DefaultIsLab, "Hall: mine", "Hall: mine"},
         {UserGives, "Hall: mine", "Hall: mine"},
         {ProgramCarries, "Hall: carried", "Hall: carried"},
         {UserChoosesDesk, "Desk: Desk", "Desk: Desk"},
         {UserChoosesHall, "Hall: mine", "Hall: mine"},
         {UserChoosesDefault, "Desk: Desk", "Desk: Desk"},
         {UserChoosesLab, "Lab: Lab", "Lab: Lab"},
         {SetUpEndsOnTheShown, "Hall: set up", "Hall: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "Hall: mine+landscape", "Hall: mine+landscape"},
         {UserSetsCopies, "Hall: mine+3 copies", "Hall: mine+3 copies"},
         {UserTurnsUpright, "Hall: mine+portrait", "Hall: mine+portrait"}},
        {// Desk standing in for Hall
         {NextPrintCommand, "Hall: mine", "Hall: mine"},
         {Refuses, "Lab: Lab", "Hall: mine"},
         {Removed, "Lab: Lab", "Hall: mine"},
         {AddedAgain, "Desk: carried", "Hall: mine"},
         {DefaultIsLab, "Lab: Lab", "Hall: mine"},
         {UserGives, "Desk: mine", "Hall: mine"},
         {ProgramCarries, "Desk: carried", "Hall: mine"},
         {UserChoosesDesk, "Desk: carried", "Desk: carried"},
         {UserChoosesHall, nullptr, nullptr},
         {UserChoosesDefault, "Desk: carried", "Desk: carried"},
         {UserChoosesLab, "Lab: Lab", "Lab: Lab"},
         // The fault met: the set-up's OK with nothing picked made Desk the choice.
         {SetUpEndsOnTheShown, "Desk: set up", "Hall: mine"},
         {SetUpPicksDesk, "Desk: set up", "Hall: mine"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "Desk: carried+landscape", "Hall: mine"},
         {UserSetsCopies, "Desk: carried+3 copies", "Hall: mine"},
         {UserTurnsUpright, "Desk: carried+portrait", "Hall: mine"}},
        {// Hall standing in for the default printer
         {NextPrintCommand, "Desk: Desk", "Desk: Desk"},
         {Refuses, "Lab: Lab", "Desk: Desk"},
         {Removed, "Lab: Lab", "Desk: Desk"},
         {AddedAgain, "Hall: carried", "Desk: Desk"},
         {DefaultIsLab, "Lab: Lab", "Lab: Lab"},
         {UserGives, "Hall: mine", "Desk: Desk"},
         {ProgramCarries, "Hall: carried", "Desk: Desk"},
         {UserChoosesDesk, nullptr, nullptr},
         {UserChoosesHall, "Hall: carried", "Hall: carried"},
         {UserChoosesDefault, "Hall: carried", "Desk: Desk"},
         {UserChoosesLab, "Lab: Lab", "Lab: Lab"},
         {SetUpEndsOnTheShown, "Hall: set up", "Desk: Desk"},
         // Desk, left out after its refusal, is offered again and was the default for now.
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "Hall: carried+landscape", "Desk: Desk"},
         {UserSetsCopies, "Hall: carried+3 copies", "Desk: Desk"},
         {UserTurnsUpright, "Hall: carried+portrait", "Desk: Desk"}},
        {// no printer takes jobs
         {NextPrintCommand, "Hall: mine", "Hall: mine"},
         {Refuses, nullptr, nullptr},
         {Removed, nullptr, nullptr},
         {AddedAgain, "none (Hall: mine)", "Hall: mine"},
         {DefaultIsLab, "none (Hall: mine)", "Hall: mine"},
         {UserGives, nullptr, nullptr},
         {ProgramCarries, nullptr, nullptr},
         {UserChoosesDesk, nullptr, nullptr},
         {UserChoosesHall, nullptr, nullptr},
         {UserChoosesDefault, "none (Desk: Desk)", "Desk: Desk"},
         {UserChoosesLab, nullptr, nullptr},
         // The set-up asks for the printers anew: a printer picked there by
         // its name starts from its own settings, as the set-up gives them.
         {SetUpEndsOnTheShown, "Hall: set up", "Hall: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         // Set while none is offered: the user's for the printer chosen.
         {UserTurnsThePage, "none (Hall: mine+landscape)", "Hall: mine+landscape"},
         {UserSetsCopies, "none (Hall: mine+3 copies)", "Hall: mine+3 copies"},
         {UserTurnsUpright, "none (Hall: mine+portrait)", "Hall: mine+portrait"}},
        {// no printer takes jobs after the default was turned: what the user
         // set (the paper, the orientation) outlasts the printers standing
         // in, and the dialog shows it meanwhile, not the last stand-in's own
         // upright page; the copies set meanwhile join it (the fault met:
         // the default came back upright). A click on the landscape shown
         // waits as the user's; one on portrait turns the page that prints
         // (the fault met: the dialog showed the stand-in's portrait, whose
         // click changed nothing, and the default printed landscape).
         {NextPrintCommand, "Desk: set up+landscape", "Desk: set up+landscape"},
         {Refuses, nullptr, nullptr},
         {Removed, nullptr, nullptr},
         {AddedAgain, "none (Desk: set up+landscape)", "Desk: set up+landscape"},
         {DefaultIsLab, "none (Desk: set up+landscape)", "Desk: set up+landscape"},
         {UserGives, nullptr, nullptr},
         {ProgramCarries, nullptr, nullptr},
         {UserChoosesDesk, nullptr, nullptr},
         {UserChoosesHall, nullptr, nullptr},
         {UserChoosesDefault, "none (Desk: set up+landscape)", "Desk: set up+landscape"},
         {UserChoosesLab, nullptr, nullptr},
         {SetUpEndsOnTheShown, "Desk: set up", "Desk: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "none (Desk: set up+landscape)", "Desk: set up+landscape"},
         {UserSetsCopies, "none (Desk: set up+landscape+3 copies)", "Desk: set up+landscape+3 copies"},
         {UserTurnsUpright, "none (Desk: set up+portrait)", "Desk: set up+portrait"}},
        {// no printer takes jobs after the default for now
         {NextPrintCommand, "Desk: Desk", "Desk: Desk"},
         {Refuses, nullptr, nullptr},
         {Removed, nullptr, nullptr},
         {AddedAgain, "none (Desk: Desk)", "Desk: Desk"},
         {DefaultIsLab, "none (Lab: Lab)", "Lab: Lab"},
         {UserGives, nullptr, nullptr},
         {ProgramCarries, nullptr, nullptr},
         {UserChoosesDesk, nullptr, nullptr},
         {UserChoosesHall, nullptr, nullptr},
         {UserChoosesDefault, "none (Desk: Desk)", "Desk: Desk"},
         {UserChoosesLab, nullptr, nullptr},
         {SetUpEndsOnTheShown, "Desk: set up", "Desk: set up"},
         {SetUpPicksDesk, "Desk: set up", "Desk: set up"},
         {SetUpPicksLab, "Lab: set up", "Lab: set up"},
         {UserTurnsThePage, "none (Desk: Desk+landscape)", "Desk: Desk+landscape"},
         {UserSetsCopies, "none (Desk: Desk+3 copies)", "Desk: Desk+3 copies"},
         {UserTurnsUpright, "none (Desk: Desk+portrait)", "Desk: Desk+portrait"}},
    };
    const char* const Entered[] = {"Desk: Desk", "Desk: mine", "Hall: mine", "Desk: carried", "Hall: carried",
                                   "none (Hall: mine)", "none (Desk: set up+landscape)", "none (Desk: Desk)"};
    for (int State = 0; State < MeetStateCount; ++State)
        for (int E = 0; E < EventCount; ++E) {
            const TMeet& Row = Table[State][E];
            SCOPED_TRACE(std::string(MeetStateNames[State]) + ", " + EventName(static_cast<TMeetEvent>(E)));
            // Every event, in the order of their list, in every state.
            ASSERT_EQ(Row.Event, static_cast<TMeetEvent>(E));
            if (!Row.After) continue;
            TSystem S;
            Enter(S, TMeetState(State));
            ASSERT_EQ(S.Shown(), Entered[State]);
            Apply(S, Row.Event);
            const std::string After = S.Shown();
            EXPECT_EQ(After, Row.After);
            Apply(S, NextPrintCommand);
            const std::string Next = S.Shown();
            EXPECT_EQ(Next, Row.AtTheNextPrintCommand);
            // With none offered the dialog shows what prints once they are.
            if (After.rfind("none (", 0) == 0) EXPECT_EQ(After, "none (" + Next + ")");
        }
}

// While none is offered the user's last setting of each kind waits; with no
// printer installed at all nothing waits (setting one says there is none).
TEST(PrinterChoice, WhileNoneIsOfferedTheUsersLastSettingOfEachKindWaits)
{
    TSystem S;
    for (int I = 0; I < 3; ++I) Apply(S, Refuses);
    ASSERT_EQ(S.Shown(), "none (Desk: Desk)");
    EXPECT_TRUE(S.Choice.Await(S.Default, UserTurnsThePage, SetPart("portrait")));
    EXPECT_TRUE(S.Choice.Await(S.Default, UserSetsCopies, SetPart("3 copies")));
    EXPECT_TRUE(S.Choice.Await(S.Default, UserTurnsThePage, SetPart("landscape")));
    Apply(S, NextPrintCommand);
    EXPECT_EQ(S.Shown(), "Desk: Desk+3 copies+landscape");
    // The user's: the default printer stays chosen when the system names another.
    Apply(S, DefaultIsLab);
    EXPECT_EQ(S.Shown(), "Desk: Desk+3 copies+landscape");
    EXPECT_FALSE(S.Choice.Await(S.Default, UserSetsCopies, SetPart("2 copies")));

    TPrinterChoice None;
    None.Refresh({}, String());
    EXPECT_FALSE(None.Await(String(), UserSetsCopies, SetPart("3 copies")));
}
