/*
 * Builds a fixed-size About dialog in two steps: the constructor makes the controls and attaches
 * the handlers, and FormCreate fills in texts and pictures. LangColumn decides there whether the
 * name appears as a label or as a picture, and the version label is then placed against whichever
 * one is shown. The form enters its window handle in the shared ActiveFormWindow, and closing or
 * destroying it clears that entry.
 */
#include "dialogs/win/AboutForm.h"

#include "dialogs/AboutVersion.h"
#include "dialogs/win/DialogFonts.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/graphics/win/Jpeg.h"
#include "framework/runtime/win/Classes_Win.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/frame/win/SkinForm.h"

const char16_t* const AboutDisplayName = u"Quorvan Lumatra";

namespace {

constexpr Integer SideWidth = 160, TextLeft = SideWidth + 24;

// A picture resource the program may lack (a test program has none): the
// box then shows without it.
void LoadJpegResource(TImage* Image, const String& Name)
{
    // A failure to find or decode the picture leaves the block before SetGraphic, so the image
    // control stays as it was.
    try {
        TResourceStream Stream(GetModuleHandleW(nullptr), Name);
        TJPEGImage Picture;
        Picture.LoadFromStream(&Stream);
        Image->Picture()->SetGraphic(&Picture);
    } catch (const Exception&) {
    }
}

void LoadBitmapResource(TImage* Image, const String& Name)
{
    try {
        TBitmap Picture;
        Picture.LoadFromResourceName(GetModuleHandleW(nullptr), Name);
        Image->Picture()->SetGraphic(&Picture);
    } catch (const Exception&) {
    }
}

}  // namespace

TfrmAbout::TfrmAbout(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(480);
    SetClientHeight(230);
    sfSkinForm1 = new TsfSkinForm(this);
    // A dialog's frame: no sizing, only the close button.
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(sfbiSystemMenu);
    sfSkinForm1->SetSkinData(ASkinData);

    Image1 = new TImage(this);
    Image1->SetBounds(0, 0, SideWidth, 230);
    Image1->SetParent(this);
    imgName = new TImage(this);
    imgName->SetAutoSize(true);
    imgName->SetBounds(TextLeft, 40, 10, 10);
    imgName->SetParent(this);
    auto MakeLabel = [&](Integer Top) {
        auto* L = new TsfSkinStdLabel(this);
        L->SetAutoSize(true);
        L->SetLeft(TextLeft);
        L->SetTop(Top);
        L->SetParent(this);
        L->SetSkinData(ASkinData);
        return L;
    };
    // Shares its left and top (184, 40) with imgName; FormCreate hides one of the two.
    lblName = MakeLabel(40);
    lblName->Font()->SetSize(14);
    lblName->Font()->SetStyle(fsBold);
    lblVersion = MakeLabel(44);
    lblEdition = MakeLabel(90);
    btnClose = new TsfSkinButton(this);
    btnClose->SetBounds(480 - 96, 230 - 40, 80, 26);
    btnClose->SetParent(this);
    btnClose->SetSkinData(ASkinData);
    btnClose->SetCaption(u"&Close");
    btnClose->SetCancel(true);
    btnClose->OnClick = [this](TObject* Sender) { btnCloseClick(Sender); };

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    Loaded();
}

TfrmAbout::~TfrmAbout()
{
    // HandleAllocated() comes first so that a form without a window is never asked for its handle.
    // The comparison leaves an entry made by another form alone.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmAbout::FormCreate(TObject*)
{
    ActiveFormWindow = Handle();
    SetCaption(GetLangText(CommonText::About));
    // Fonts go on before the captions are measured, because the placing below reads the widths and
    // heights of these labels.
    ApplyDialogFonts(this, sfSkinForm1, {lblName, lblVersion, lblEdition, btnClose});
    LoadJpegResource(Image1, u"ImageLeft" + IntToStr(LangColumn));

    const String Version = AboutVersionText(ProductVersion);
    if (LangColumn != 0) {
        imgName->SetVisible(false);
        lblName->SetCaption(AboutDisplayName);
        lblVersion->SetCaption(u"Ver " + Version);
        // With a name 150 wide the version starts at 184 + 150 + 20 = 354. The next line sets its
        // bottom 2 pixels above the bottom of the name.
        lblVersion->SetLeft(lblName->Left() + lblName->Width() + 20);
        lblVersion->SetTop(lblName->Top() + lblName->Height() - lblVersion->Height() - 2);
    } else {
        lblName->SetVisible(false);
        LoadBitmapResource(imgName, u"ImageName");
        lblVersion->SetCaption(u"版本号 " + Version);
        lblVersion->Font()->SetStyle(0);
        // The bitmap must be loaded by now: imgName sizes itself to its picture, and its width and
        // height place the label.
        lblVersion->SetLeft(imgName->Left() + imgName->Width() + 20);
        lblVersion->SetTop(imgName->Top() + (imgName->Height() - lblVersion->Height()) / 2 + 2);
        btnClose->SetCaption(u"关闭");
    }
    lblEdition->SetCaption(GetLangText(CommonText::StandardEdition));
}

void TfrmAbout::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

void TfrmAbout::btnCloseClick(TObject*) { Close(); }
