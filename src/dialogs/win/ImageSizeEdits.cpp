#include "dialogs/win/ImageSizeEdits.h"

#include <algorithm>
#include <memory>

#include "dialogs/ImageSizeRules.h"
#include "dialogs/LiveNumber.h"
#include "dialogs/MainWindowServices.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/Forms.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinMenus.h"

TLabel* PlacedLabel(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y, const String& Caption)
{
    auto* L = new TLabel(Owner);
    L->SetParent(Parent);
    L->SetLeft(X);
    L->SetTop(Y);
    L->SetCaption(Caption);
    return L;
}

void FormatSizeEdit(TsfSkinNumericEdit* Edit, Integer Unit)
{
    const TSizeUnit& U = SizeUnit(Unit);
    Edit->SetValueType(U.Decimals > 0 ? vtFloat : vtInteger);
    Edit->SetDecimal(U.Decimals);
    Edit->SetMinValue(U.Min);
    Edit->SetMaxValue(U.Max);
}

void FillUnitList(TsfSkinComboBox* List)
{
    List->Items()->Clear();
    for (Integer I = 0; I < SizeUnitCount; ++I) List->Items()->Add(GetLangText(SizeUnit(I).Name));
}

void ConvertSizeEdits(TsfSkinNumericEdit* Width, TsfSkinNumericEdit* Height, Integer From, Integer To)
{
    const double W = Width->Value(), H = Height->Value();
    FormatSizeEdit(Width, To);
    FormatSizeEdit(Height, To);
    Width->SetValue(ConvertSizeValue(W, From, To));
    Height->SetValue(ConvertSizeValue(H, From, To));
}

void BindColorButton(TsfSkinColorButton* Button, TMainWindowServices* Services)
{
    if (!Services) return;
    Button->SetMainWindowHandle(reinterpret_cast<HWND>(Services->MainWindowHandle()));
    Button->OnShowTrackMenu = [Services](TObject* S) { Services->clColorShowTrackMenu(S); };
    Button->OnHideTrackMenu = [Services](TObject* S) { Services->clColorHideTrackMenu(S); };
    Button->OnStartPickColor = [Services](TObject* S) { Services->StartPickColor(S); };
    Button->OnColorDialogClose = [Services](TObject* S) { Services->clColorColorDialogClose(S); };
}

TInfoMessage DefaultInfoMessage()
{
    return [](const String& Text) { ShowInfoMsg(Text, EditionTitle); };
}

namespace {

template <class TEdit>
String OutOfRangeText(TEdit* E)
{
    const CommonText Wording =
        E->ValueType() == vtInteger ? CommonText::WholeNumberOutOfRange : CommonText::NumberOutOfRange;
    return Format(GetLangText(Wording), {E->Format(E->MinValue()), E->Format(E->MaxValue())});
}

// The message naming the range of the first edit beyond it, and the focus to its Field.
template <class TEdit>
bool RefuseFirst(std::initializer_list<TEdit*> Edits, const TInfoMessage& Message, TWinControl* (*Field)(TEdit*))
{
    for (TEdit* E : Edits) {
        if (E->ValueInRange()) continue;
        if (Message) Message(OutOfRangeText(E));
        if (TWinControl* F = Field(E); F->CanFocus()) F->SetFocus();
        return true;
    }
    return false;
}

}  // namespace

bool RefuseOutOfRange(std::initializer_list<TsfSkinSpinEdit*> Edits, const TInfoMessage& Message)
{
    return RefuseFirst<TsfSkinSpinEdit>(Edits, Message, [](TsfSkinSpinEdit* E) -> TWinControl* { return E->Edit(); });
}

bool RefuseOutOfRange(std::initializer_list<TsfSkinNumericEdit*> Edits, const TInfoMessage& Message)
{
    return RefuseFirst<TsfSkinNumericEdit>(Edits, Message, [](TsfSkinNumericEdit* E) -> TWinControl* { return E; });
}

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

bool RefuseUnitChange(TsfSkinComboBox* List, Integer From, std::initializer_list<TsfSkinNumericEdit*> Edits,
                      const TInfoMessage& Message)
{
    if (std::all_of(Edits.begin(), Edits.end(), [](TsfSkinNumericEdit* E) { return E->ValueInRange(); }))
        return false;
    SelectQuietly(List, From);
    return RefuseOutOfRange(Edits, Message);
}

void SelectQuietly(TsfSkinComboBox* List, Integer Index)
{
    TNotifyEvent Change = std::move(List->OnChange);
    List->SetItemIndex(Index);
    List->OnChange = std::move(Change);
}

void ShowFollowingSize(TsfSkinNumericEdit* Edit, double Value)
{
    // Set as text, the number is held as a typed one is.
    Edit->SetText(Edit->Format(Value));
}

void ShowFollowingSize(TsfSkinSpinEdit* Edit, double Value) { Edit->SetText(Edit->Format(Value)); }

TChooseFile DefaultChoosePicture()
{
    return [](const String& InitialDir) {
        TOpenDialog D(nullptr);
        D.SetFilter(u"Pictures (*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif");
        D.SetInitialDir(InitialDir);
        return D.Execute() ? D.FileName() : String();
    };
}
