// ImageSizeEdits: what the new-image, canvas and image-size dialogs share:
// placing their controls, the size edits in the format of a unit, the unit
// list, the conversion of the shown size on a unit change, the colour
// button whose drop-down the main window's shared handlers follow, the
// refusal of a number typed beyond its edit's range (the dialogs', also when
// the unit changes under it) and the fields that apply as typed (the tool
// panels').
#pragma once

#include <functional>
#include <initializer_list>

#include "dialogs/win/Placed.h"
#include "framework/controls/win/Controls.h"

class TLabel;
class TMainWindowServices;
class TsfSkinColorButton;
class TsfSkinComboBox;
class TsfSkinNumericEdit;
class TsfSkinSpinEdit;

TLabel* PlacedLabel(TComponent* Owner, TWinControl* Parent, Integer X, Integer Y, const String& Caption);

// The edit takes the unit's format: whole numbers or its decimals, its range.
void FormatSizeEdit(TsfSkinNumericEdit* Edit, Integer Unit);
// The three unit names.
void FillUnitList(TsfSkinComboBox* List);
// The edits get the format of unit To, then show their values converted
// from unit From.
void ConvertSizeEdits(TsfSkinNumericEdit* Width, TsfSkinNumericEdit* Height, Integer From, Integer To);
// The colour button's drop-down and colour dialog go to the main window's
// shared handlers when there is a main window.
void BindColorButton(TsfSkinColorButton* Button, TMainWindowServices* Services);

// An information box captioned with the application title; a test puts
// its own in place.
using TInfoMessage = std::function<void(const String& Text)>;
TInfoMessage DefaultInfoMessage();
// Refuses the first of Edits whose number lies beyond its limits or whose
// text holds no number (emptied, or with a key the field cannot take): the
// message names its range (a whole number's for a field of whole numbers)
// and the focus goes to it. False when all are in range.
bool RefuseOutOfRange(std::initializer_list<TsfSkinSpinEdit*> Edits, const TInfoMessage& Message);
bool RefuseOutOfRange(std::initializer_list<TsfSkinNumericEdit*> Edits, const TInfoMessage& Message);
// A field whose value is taken as it is typed (a tool panel's), bound to
// the rule of LiveNumber: Apply hears each change of the value in force (a
// number typed within the limits, the value the typing began from again
// when the text will be refused, a value given in code or stepped). Enter or
// leaving the field refuses a text without a number within the limits with
// the message RefuseOutOfRange gives, once, and the field shows the value in
// force again; on leaving, the message waits until the mouse buttons are up.
// The binding takes the field's OnChange, OnTextTyped, OnEditEnter, OnEditExit
// and OnEditKeyPress; ReleaseLiveNumber lets them go (Apply's owner is going).
void BindLiveNumber(TsfSkinSpinEdit* Edit, std::function<void(double)> Apply, const TInfoMessage& Message);
void ReleaseLiveNumber(TsfSkinSpinEdit* Edit);
// A unit change converts what the size edits hold: while one holds a number
// beyond its range it is refused as OK would refuse it, and List goes back
// to the unit From without its change event. False when all are in range.
bool RefuseUnitChange(TsfSkinComboBox* List, Integer From, std::initializer_list<TsfSkinNumericEdit*> Edits,
                      const TInfoMessage& Message);
// Selects Index in List without its change event.
void SelectQuietly(TsfSkinComboBox* List, Integer Index);
// A size that follows another (the kept ratio) shown as it is, beyond the
// edit's limits too, for OK to refuse: the edit never shows a limit while
// the dialog holds another number.
void ShowFollowingSize(TsfSkinNumericEdit* Edit, double Value);
void ShowFollowingSize(TsfSkinSpinEdit* Edit, double Value);
// The platform's open dialog for a picture file from InitialDir; empty when cancelled.
using TChooseFile = std::function<String(const String& InitialDir)>;
TChooseFile DefaultChoosePicture();
