// EffectDialog: what every dialog that previews its work on the live document
// shares. The common preview protocol (dialogs/EffectPreview) runs on the
// document's effect run; the dialog's values are shown with previews held
// back, then the first preview follows. OK ticks Preview first (a fresh run
// computed), has a preview made if none was yet, lets the dialog store what
// it keeps and closes with OK; Cancel closes, and the caller, which opens and
// ends the run around the modal dialog, throws the preview away. The OK,
// Cancel and Default buttons and the Preview box are made here with their
// texts and handlers, where each dialog places them. While it exists the
// dialog is the window the main window brings forward.
#pragma once

#include <memory>
#include <utility>

#include "dialogs/EffectPreview.h"
#include "foundation/LangTexts.h"
#include "framework/controls/win/Forms.h"

class TImageDraw;
class TsfSkinButton;
class TsfSkinCheckRadioBox;
class TsfSkinData;
class TsfSkinForm;

class TEffectDialog : public TForm, public TEffectPreviewTarget {
public:
    ~TEffectDialog() override;

    TsfSkinButton* btnOk = nullptr;
    TsfSkinButton* btnCancel = nullptr;
    TsfSkinButton* btnDefault = nullptr;       // null in a dialog without one
    TsfSkinCheckRadioBox* chkPreview = nullptr;  // null where the preview is always on
    TsfSkinForm* sfSkinForm1 = nullptr;

    TEffectPreview& Preview() { return *FPreview; }

    void chkPreviewClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void btnDefaultClick(TObject* Sender);

protected:
    // The form's own layout: its name, client size and caption (empty: the
    // caller's), with the skin on its frame.
    struct TFormDesign {
        TFormDesign(const char16_t* AName, Integer AClientWidth, Integer AClientHeight, String ACaption = String())
            : Name(AName), ClientWidth(AClientWidth), ClientHeight(AClientHeight), Caption(std::move(ACaption))
        {
        }
        const char16_t* Name;
        Integer ClientWidth, ClientHeight;
        String Caption;
    };
    // Mode: the effect mode the preview protocol runs (which modes follow a
    // slider during a drag).
    TEffectDialog(TComponent* AOwner, TsfSkinData* SkinData, TImageDraw& Document, TEffectMode Mode,
                  const TFormDesign& Design);

    // The buttons and the box at their places (width and height as given,
    // buttons 25 high, the box 18).
    void MakeOkButton(Integer X, Integer Y, Integer W);
    void MakeCancelButton(Integer X, Integer Y, Integer W);
    void MakeDefaultButton(Integer X, Integer Y, Integer W);
    void MakePreviewBox(Integer X, Integer Y, Integer W);
    // OK, Cancel and (WithDefault) Default one under another, 30 apart from
    // the top at Left; the Preview box 34 under the last (PreviewWidth 0: none).
    void MakeButtonColumn(Integer Left, Integer Width, bool WithDefault, Integer PreviewWidth);
    // Called last in the dialog's constructor: the Chinese interface's
    // fonts, the show and close handlers, the window brought forward.
    void ControlsMade();

    // Puts the dialog's values into its controls when it shows (no preview
    // meanwhile).
    virtual void ShowValues() {}
    // Whether OK may close the dialog (it tells the user why not).
    virtual bool MayConfirm() { return true; }
    // OK: stores the values the dialog keeps (after the last preview).
    virtual void StoreValues() {}
    // Default: the controls back to their first values (no preview meanwhile).
    virtual void DefaultValues() {}

    // TEffectPreviewTarget: the document's effect run.
    void EffectBegin() override;
    void EffectEnd(bool IsApply) override;
    void ProcessMessages() override;
    void SetBusyCursor(bool Busy) override;

    TImageDraw& FDocument;
    TsfSkinData* FSkinData;
    std::unique_ptr<TEffectPreview> FPreview;

private:
    // A button with its text (group 1) and click.
    TsfSkinButton* NewButton(Integer X, Integer Y, Integer W, MainText Text,
                             void (TEffectDialog::*Click)(TObject*));
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};
