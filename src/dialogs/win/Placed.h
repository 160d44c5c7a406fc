// Placed: controls put on their parent at their designed places, as the
// dialogs build their forms in code, and the frame, groups and buttons the
// dialogs make alike.
#pragma once

#include "framework/controls/win/Controls.h"

// In the order the helpers below use them.
class TsfSkinData;
class TForm;
class TsfSkinForm;
class TsfSkinPanel;
class TLabel;
class TsfSkinButton;
class TsfSkinStdLabel;
class TsfSkinCheckRadioBox;

// A dialog's windowless button is reached by Tab as its windowed controls
// are (the main window's tool buttons are not).
void TakeTabStop(TControl* C);

template <class T>
T* Placed(T* C, TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H)
{
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    TakeTabStop(C);
    return C;
}

// A skinned control sized first, then put on its parent with the skin.
template <class T>
T* Placed(T* C, TWinControl* Parent, TsfSkinData* SkinData, Integer X, Integer Y, Integer W, Integer H)
{
    C->SetBounds(X, Y, W, H);
    C->SetParent(Parent);
    C->SetSkinData(SkinData);
    TakeTabStop(C);
    return C;
}

// A label that keeps its designed size: it stops sizing itself before the
// skin arrives, whose change would measure the still empty caption.
TsfSkinStdLabel* FixedLabel(TComponent* Owner);

// A dialog's frame as designed: its name, a dialog border, centred on the
// screen where Centred, its client size and its caption (none: left as it is).
struct TDialogFrame {
    const char16_t* Name;
    Integer ClientWidth, ClientHeight;
    String Caption = String();
    bool Centred = false;
};
// Gives Form that frame and puts the skin's frame on it, with only the close
// button (a modal dialog is neither minimised nor maximised); returns the latter.
TsfSkinForm* MakeDialogFrame(TForm& Form, TsfSkinData* SkinData, const TDialogFrame& Frame);

// A group whose caption the skin's group box draws, on Form (its owner too).
TsfSkinPanel* CaptionedGroup(TWinControl* Form, Integer X, Integer Y, Integer W, Integer H, const String& Caption);

// The OK and Cancel buttons of Form (their owner and parent), 78 x 25 side by
// side from (X, Y), 8 apart: OK the default button, Cancel the one Escape presses.
void PlaceOkCancel(TWinControl* Form, Integer X, Integer Y, TsfSkinButton*& Ok, TsfSkinButton*& Cancel);

// Makes B one of the exclusive choices of Group, drawn by the skin's radio
// button (a box only told it is a radio keeps the tick box's look).
void MakeRadio(TsfSkinCheckRadioBox* B, Integer Group);

// The groups, labels and buttons of a dialog built in code, made alike: the
// groups take the skin's panel colour and the labels show it through.
class TDialogControls {
public:
    TDialogControls(TComponent* Owner, TsfSkinData* SkinData, TColor GroupColor)
        : FOwner(Owner), FSkinData(SkinData), FGroupColor(GroupColor)
    {
    }
    // A group without a caption.
    TsfSkinPanel* Panel(TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H) const;
    // A transparent label of the given width, 16 high.
    TLabel* Label(TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption) const;
    // A button 25 high.
    TsfSkinButton* Button(TWinControl* Parent, Integer X, Integer Y, Integer W, const String& Caption) const;

private:
    TComponent* FOwner;
    TsfSkinData* FSkinData;
    TColor FGroupColor;
};
