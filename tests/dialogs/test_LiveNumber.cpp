// The rule of a number field that applies as typed: what reaches the tool
// while a text is typed key by key, what a refusal leaves in force, and when
// the refusal's one message is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/LiveNumber.h"

namespace {

// A whole-number field of Min to Max as a user works it: each step's text is
// taken key by key, the values the tool receives and the messages told kept.
struct TField {
    double Min, Max;
    TLiveNumber Rule;
    std::string Text;
    std::vector<double> Applied;
    int Told = 0;

    TField(double Lo, double Hi, double Start) : Min(Lo), Max(Hi), Rule(Start), Text(std::to_string(int(Start))) {}
    bool Acceptable(double& V) const
    {
        if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos) return false;
        V = std::stod(Text);
        return V >= Min && V <= Max;
    }
    void Shown(const std::string& T)
    {
        Text = T;
        double V = 0;
        const bool Ok = Acceptable(V);
        if (Rule.Typed(Ok, V)) Applied.push_back(Rule.InForce());
    }
    // Selects all and types Keys ("" empties the field).
    void Type(const std::string& Keys)
    {
        if (Keys.empty()) Shown("");
        for (size_t i = 1; i <= Keys.size(); ++i) Shown(Keys.substr(0, i));
    }
    void Give(double V)
    {
        Text = std::to_string(int(V));
        if (Rule.Given(V)) Applied.push_back(V);
    }
    bool Commit(bool Now)
    {
        double V = 0;
        const bool Ok = Acceptable(V);
        if (!Rule.Refuses(Ok)) return false;
        Text = std::to_string(int(Rule.InForce()));
        if (Now) {
            Rule.Told();
            ++Told;
        } else {
            Rule.Owe();
        }
        return true;
    }
    void Poll(bool ButtonsDown)
    {
        if (Rule.TellNow(ButtonsDown)) ++Told;
    }
};

}  // namespace

// The numbers users typed and their kin: a refused text leaves the tool at the
// value it had before the typing began and the field showing it; the digits
// before a "." applied on the way are taken back at once.
TEST(LiveNumber, ARefusedTextLeavesTheValueTheTypingBeganFrom)
{
    const struct {
        const char* Name;
        double Min, Max, Start;
        const char* Keys;
        std::vector<double> Applied;  // what the tool received, in order
    } Rows[] = {
        {"diameter 12.5", 4, 1000, 50, "12.5", {12, 50}},
        {"diameter 100.5", 4, 1000, 50, "100.5", {10, 100, 50}},
        {"flow 75.5", 1, 100, 50, "75.5", {7, 75, 50}},
        {"tolerance 35.5", 0, 255, 20, "35.5", {3, 35, 20}},
        {"beyond the limits", 4, 1000, 50, "2000", {20, 200, 50}},
        {"below the limits only", 4, 1000, 50, "3", {}},
        {"emptied", 0, 255, 20, "", {}},
        {"a sign alone", 0, 255, 20, "-", {}},
    };
    for (const auto& R : Rows)
        for (const bool Enter : {true, false}) {
            SCOPED_TRACE(std::string(R.Name) + (Enter ? " and Enter" : " and left"));
            TField F(R.Min, R.Max, R.Start);
            F.Type(R.Keys);
            EXPECT_EQ(F.Applied, R.Applied);
            EXPECT_EQ(F.Rule.InForce(), R.Start);
            EXPECT_TRUE(F.Commit(Enter));
            EXPECT_EQ(F.Text, std::to_string(int(R.Start)));
            EXPECT_EQ(F.Told, Enter ? 1 : 0);
            F.Poll(false);
            EXPECT_EQ(F.Told, 1);
            // Shown again as it is, the field refuses nothing more.
            EXPECT_FALSE(F.Commit(false));
            F.Poll(false);
            EXPECT_EQ(F.Told, 1);
            EXPECT_EQ(F.Applied, R.Applied);
        }
}

// A number within the limits is taken and typing begins from it next; a
// value given (a tool's, a step) is in force and where typing begins.
TEST(LiveNumber, TakenAndGivenValuesAreWhereTheNextTypingBegins)
{
    TField F(4, 1000, 50);
    F.Type("80");
    EXPECT_FALSE(F.Commit(true));
    F.Type("9.5");
    EXPECT_TRUE(F.Commit(true));
    EXPECT_EQ(F.Rule.InForce(), 80);
    EXPECT_EQ(F.Applied, (std::vector<double>{8, 80, 9, 80}));

    TField G(0, 255, 20);
    G.Give(48);
    G.Type("35.5");
    EXPECT_TRUE(G.Commit(false));
    EXPECT_EQ(G.Rule.InForce(), 48);
    EXPECT_EQ(G.Applied, (std::vector<double>{48, 3, 35, 48}));

    // Filled in without a word, then entered: typing begins from what it shows.
    TLiveNumber Quiet(0);
    Quiet.Entered(48);
    EXPECT_EQ(Quiet.InForce(), 48);
    EXPECT_FALSE(Quiet.Typed(false, 0));
    EXPECT_EQ(Quiet.InForce(), 48);
    EXPECT_TRUE(Quiet.Refuses(false));
    EXPECT_EQ(Quiet.InForce(), 48);
}

// A refusal on leaving waits until no mouse button is held, then is told
// once; a text to be refused that a given value replaces is refused too;
// Enter's refusal, told at once, settles one still owed.
TEST(LiveNumber, ARefusalOnLeavingIsToldOnceTheButtonsAreUp)
{
    TField F(1, 100, 50);
    F.Type("75.5");
    EXPECT_TRUE(F.Commit(false));
    for (int i = 0; i < 3; ++i) F.Poll(true);
    EXPECT_EQ(F.Told, 0);
    F.Poll(false);
    F.Poll(false);
    EXPECT_EQ(F.Told, 1);

    // Another tool's value fills the field while "12." waits for its verdict.
    TField G(4, 1000, 50);
    G.Type("12.");
    G.Give(35);
    EXPECT_TRUE(G.Rule.Owed());
    EXPECT_EQ(G.Rule.InForce(), 35);
    G.Poll(false);
    EXPECT_EQ(G.Told, 1);
    EXPECT_FALSE(G.Commit(false));
    // A value given over a good text or none owes nothing.
    G.Type("60");
    G.Give(40);
    G.Give(41);
    EXPECT_FALSE(G.Rule.Owed());

    TField H(4, 1000, 50);
    H.Type("1.5");
    EXPECT_TRUE(H.Commit(false));
    H.Type("2.5");
    EXPECT_TRUE(H.Commit(true));
    H.Poll(false);
    EXPECT_EQ(H.Told, 1);
}
