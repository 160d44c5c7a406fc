// ImageSizeEdits: what the new-image, canvas and image-size dialogs share:
// placing their controls, the size edits in the format of a unit, the unit
// list, the conversion of the shown size on a unit change, the colour
// button whose drop-down the main window's shared handlers follow, the
// refusal of a number typed beyond its edit's range (the dialogs', also when
// the unit changes under it; the wording and the message are the typed-number
// rule's, dialogs/win/LiveNumber_Win).
#pragma once

#include <functional>
#include <initializer_list>

#include "dialogs/win/LiveNumber_Win.h"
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

// Refuses the first of Edits whose number lies beyond its limits or whose
// text holds no number (emptied, or with a key the field cannot take): the
// message names its range (a whole number's for a field of whole numbers)
// and the focus goes to it. False when all are in range.
bool RefuseOutOfRange(std::initializer_list<TsfSkinSpinEdit*> Edits, const TInfoMessage& Message);
bool RefuseOutOfRange(std::initializer_list<TsfSkinNumericEdit*> Edits, const TInfoMessage& Message);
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
