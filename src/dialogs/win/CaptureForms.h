// CaptureForms: the small windows around a screen capture. TfrmDelayTime
// counts down the seconds before a capture that needs the user to place the
// pointer or open a menu first (bottom right, on top, hides itself at 0);
// TfrmSnapInputSize asks for the size of a fixed-size capture and keeps it in
// the settings; TfrmColorPicker shows a picked colour in five notations, each
// with a button that copies it.
#pragma once

#include "framework/controls/win/Forms.h"

class TBevel;
class TLabel;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinSpinEdit;
class TsfSkinStdLabel;

class TfrmDelayTime : public TForm {
public:
    explicit TfrmDelayTime(TComponent* AOwner);
    ~TfrmDelayTime() override;
    String ClassName() const override { return u"TfrmDelayTime"; }

    // Seconds left; the caller sets it and lblMsg before showing the window.
    Integer FCount = 0;
    TLabel* lblTime = nullptr;
    TLabel* lblMsg = nullptr;
    // Counts down on the skin clock (one tick per second).
    void Timer1Timer();

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    void FormShow(TObject*);
};

class TfrmSnapInputSize : public TForm {
public:
    TfrmSnapInputSize(TComponent* AOwner, TsfSkinData* ASkinData);
    ~TfrmSnapInputSize() override;
    String ClassName() const override { return u"TfrmSnapInputSize"; }

    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinSpinEdit* editSnapWidth = nullptr;
    TsfSkinSpinEdit* editSnapHeight = nullptr;
    TsfSkinStdLabel* lblWidth = nullptr;
    TsfSkinStdLabel* lblHeight = nullptr;
    TsfSkinStdLabel* lblUnit1 = nullptr;
    TsfSkinStdLabel* lblUnit2 = nullptr;
    TsfSkinCheckRadioBox* chkNotAutoPopup = nullptr;
    TsfSkinButton* btnOk = nullptr;
    TsfSkinButton* btnCancel = nullptr;
    TBevel* Bevel1 = nullptr;

private:
    void btnOkClick(TObject*);
    void btnCancelClick(TObject*) { SetModalResult(mrCancel); }
    void FormClose(TObject*, TCloseAction&);
};

class TfrmColorPicker : public TForm {
public:
    TfrmColorPicker(TComponent* AOwner, TsfSkinData* ASkinData);
    String ClassName() const override { return u"TfrmColorPicker"; }

    // The colour (0x00BBGGRR), set before the dialog shows.
    TColor CV = 0;
    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinStdLabel* lblColorName[5] = {};
    TsfSkinStdLabel* lblColorValue[5] = {};
    TsfSkinButton* btnCopyColor[5] = {};
    TsfSkinCheckRadioBox* chkAutoClose = nullptr;

private:
    void FormShow(TObject*);
    void btnCopyColor1Click(TObject* Sender);
    void chkAutoCloseClick(TObject*);
};
