#include "dialogs/win/LiveNumber_Win.h"

#include <memory>

#include "dialogs/LiveNumber.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Forms.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/frame/win/SkinMenus.h"

TInfoMessage DefaultInfoMessage()
{
    return [](const String& Text) { ShowInfoMsg(Text, EditionTitle); };
}

namespace {
template <class TEdit>
String RangeText(TEdit* E)
{
    const CommonText Wording =
        E->ValueType() == vtInteger ? CommonText::WholeNumberOutOfRange : CommonText::NumberOutOfRange;
    return Format(GetLangText(Wording), {E->Format(E->MinValue()), E->Format(E->MaxValue())});
}
}  // namespace

String OutOfRangeText(TsfSkinSpinEdit* Edit) { return RangeText(Edit); }
String OutOfRangeText(TsfSkinNumericEdit* Edit) { return RangeText(Edit); }

namespace {

constexpr Cardinal TellTimer = 1, TellPoll = 20;

// The thread's own view of the buttons: up once the release was handled.
bool MouseButtonsDown()
{
    for (int Button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetKeyState(Button) < 0) return true;
    return false;
}

// The click that moved the focus away from Field is still at work: a button
// held, a menu it opened still open (a message box would close it, and the
// click would be lost), or a window it opened over the field's form.
bool ClickAtWork(TControl* Field)
{
    if (MouseButtonsDown() || MenuShowing()) return true;
    TCustomForm* Form = GetParentForm(Field);
    return Form && Form->HandleAllocated() && !IsWindowEnabled(Form->Handle());
}

// What the events of one bound field share.
struct TLiveField {
    TsfSkinSpinEdit* Edit = nullptr;
    std::function<void(double)> Apply;
    TInfoMessage Message;
    TLiveNumber Rule;

    ~TLiveField() { SkinClock()->StopTimers(this); }
    // A window on its way out says nothing and applies nothing.
    bool Going() const
    {
        const TCustomForm* Form = GetParentForm(Edit);
        return (Edit->ComponentState() & csDestroying) || (Form && (Form->ComponentState() & csDestroying));
    }
    bool Acceptable() const { return Edit->ValueInRange(); }
    void Put()
    {
        if (Apply && !Going()) Apply(Rule.InForce());
    }
    void Tell()
    {
        if (Message && !Going()) Message(OutOfRangeText(Edit));
    }
    // Polled on the skin clock: the refusal owed waits for the click that
    // moved the focus away to be done, so that it does its work first.
    void TellLater()
    {
        if (!Rule.Owed() || SkinClock()->TimerRunning(this, TellTimer)) return;
        SkinClock()->StartTimer(this, TellTimer, TellPoll, [this] {
            if (!Rule.Owed()) {
                SkinClock()->StopTimer(this, TellTimer);
                return;
            }
            if (!Rule.TellNow(ClickAtWork(Edit))) return;
            SkinClock()->StopTimer(this, TellTimer);
            Tell();
        });
    }
    void Commit(bool Now)
    {
        if (Going() || !Rule.Refuses(Acceptable())) return;
        // The tool already has the value again: the field shows it without a word.
        Edit->SimpleSetValue(Rule.InForce());
        if (Now) {
            Rule.Told();
            Tell();
            return;
        }
        Rule.Owe();
        TellLater();
    }
};

}  // namespace

void BindLiveNumber(TsfSkinSpinEdit* Edit, std::function<void(double)> Apply, const TInfoMessage& Message)
{
    auto F = std::make_shared<TLiveField>();
    F->Edit = Edit;
    F->Apply = std::move(Apply);
    F->Message = Message;
    F->Rule = TLiveNumber(Edit->Value());
    Edit->OnChange = [F](TObject*) {
        if (F->Edit->Typing()) return;
        if (F->Rule.Given(F->Edit->Value())) F->Put();
        F->TellLater();
    };
    Edit->OnTextTyped = [F](TObject*) {
        if (F->Rule.Typed(F->Acceptable(), F->Edit->Value())) F->Put();
    };
    Edit->OnEditEnter = [F, Before = Edit->OnEditEnter](TObject* S) {
        if (Before) Before(S);
        if (F->Acceptable()) F->Rule.Entered(F->Edit->Value());
    };
    // Leaving does not take the focus back: it is on its way to another control.
    Edit->OnEditExit = [F, Before = Edit->OnEditExit](TObject* S) {
        if (Before) Before(S);
        F->Commit(false);
    };
    Edit->OnEditKeyPress = [F, Before = Edit->OnEditKeyPress](TObject* S, Char& Key) {
        if (Before) Before(S, Key);
        if (Key == 13) F->Commit(true);
    };
}

void ReleaseLiveNumber(TsfSkinSpinEdit* Edit)
{
    Edit->OnChange = nullptr;
    Edit->OnTextTyped = nullptr;
    Edit->OnEditEnter = nullptr;
    Edit->OnEditExit = nullptr;
    Edit->OnEditKeyPress = nullptr;
}
