// LiveNumber_Win: the rule of typed numbers (dialogs/LiveNumber) on the
// skinned number fields: the message a refusal is told by, its wording, and
// the fields that apply as typed (the tool panels').
#pragma once

#include <functional>

#include "framework/runtime/System.h"

class TsfSkinNumericEdit;
class TsfSkinSpinEdit;

// An information box captioned with the application title; a test puts
// its own in place.
using TInfoMessage = std::function<void(const String& Text)>;
TInfoMessage DefaultInfoMessage();
// The refusal of a field's text: it names the field's range (a whole
// number's for a field of whole numbers).
String OutOfRangeText(TsfSkinSpinEdit* Edit);
String OutOfRangeText(TsfSkinNumericEdit* Edit);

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
