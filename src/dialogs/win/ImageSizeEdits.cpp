#include "dialogs/win/ImageSizeEdits.h"

#include <algorithm>
#include <memory>

#include "dialogs/ImageSizeRules.h"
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

namespace {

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
