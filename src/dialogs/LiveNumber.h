// LiveNumber: the rule of a number field that applies what is typed as it
// is typed (a tool panel's diameter, flow or tolerance). The value in force
// follows each number typed within the field's limits; a text that will be
// refused (a decimal in a whole-number field, an empty field, a number beyond
// the limits) puts the value the typing began from back in force at once, so
// that no part of it stays applied. Enter or leaving the field takes an
// acceptable text, or refuses the text: the field shows the value in force
// again and one message says why. A refusal on leaving is told only once the
// click that moved the focus away is done (the mouse buttons up, a menu it
// opened closed again), so that it does what it was meant to do first.
// Portable.
#pragma once

class TLiveNumber {
public:
    explicit TLiveNumber(double Start = 0) : FSettled(Start), FInForce(Start) {}

    // What the tool has now.
    double InForce() const { return FInForce; }
    // What typing began from: the value in force before the text being typed.
    double Settled() const { return FSettled; }

    // The field was given V (filled in for a tool, stepped by its buttons,
    // keys or wheel): in force, and what the next typing begins from. A typed
    // text it replaces that would have been refused is refused all the same
    // (a message is owed). True when the value in force changed.
    bool Given(double V);
    // The field gains the focus showing V (maybe filled in without a word):
    // in force, and what typing begins from.
    void Entered(double V);
    // The user changed the text; Acceptable when it holds a number within the
    // limits, V that number. True when the value in force changed (to V, or
    // back to the value the typing began from).
    bool Typed(bool Acceptable, double V);
    // Enter or leaving the field with the text as it stands: an acceptable one
    // is taken (typing begins from it next); any other is refused, and then
    // true: the field is to show Settled() again and the user be told once.
    bool Refuses(bool Acceptable);

    // A refusal to be told later (on leaving: after the click in progress).
    void Owe() { FOwed = true; }
    bool Owed() const { return FOwed; }
    // Whether the owed refusal is to be told now: once, and only when the
    // click that left the field is no longer at work (no mouse button held
    // down, nothing it opened still open). Telling it settles the debt.
    bool TellNow(bool ClickAtWork);
    // A refusal told at once (Enter) settles an owed one too.
    void Told() { FOwed = false; }

private:
    double FSettled, FInForce;
    // The text typed since the field was given or took a value holds no
    // acceptable number.
    bool FTypedBad = false;
    bool FOwed = false;
};
