// SelectionForms: TfrmSaveSelection asks for the name to keep the selection
// under (a new one typed or a stored one chosen); TfrmLoadSelection lets the
// user pick one of the stored names. The caller fills cbName's items before
// showing them and reads cbName's text afterwards.
#pragma once

#include "foundation/LangTexts.h"
#include "framework/controls/win/Forms.h"

class TsfSkinButton;
class TsfSkinComboBox;
class TsfSkinData;
class TsfSkinForm;

class TfrmSelectionBase : public TForm {
public:
    ~TfrmSelectionBase() override;

    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinComboBox* cbName = nullptr;
    TsfSkinButton* btnSave = nullptr;
    TsfSkinButton* btnCancel = nullptr;

protected:
    TfrmSelectionBase(TComponent* AOwner, TsfSkinData* SkinData, bool Editable, Integer ClientW, Integer ClientH,
                      MainText Caption);
    virtual void btnSaveClick(TObject* Sender) = 0;
    void btnCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

class TfrmSaveSelection : public TfrmSelectionBase {
public:
    TfrmSaveSelection(TComponent* AOwner, TsfSkinData* SkinData);
    String ClassName() const override { return u"TfrmSaveSelection"; }

protected:
    // OK only with a name that is not blank; else the name gets the focus.
    void btnSaveClick(TObject* Sender) override;

private:
    void FormShow(TObject* Sender);
};

class TfrmLoadSelection : public TfrmSelectionBase {
public:
    TfrmLoadSelection(TComponent* AOwner, TsfSkinData* SkinData);
    String ClassName() const override { return u"TfrmLoadSelection"; }

protected:
    void btnSaveClick(TObject* Sender) override;
};
