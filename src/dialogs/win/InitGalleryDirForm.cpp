/*
 * Asks for the gallery folder and records it. The constructor prepares the cliparts and puts a
 * suggested folder in the read-only box, Browse replaces it, and OK checks and stores it.
 * EnsureGalleryFolder is the way in for callers and creates the dialog only when no usable folder
 * is recorded. ActiveFormWindow, a global, holds the dialog's window while it is open and is
 * cleared on close or destruction.
 */
#include "dialogs/win/InitGalleryDirForm.h"

#include "dialogs/GalleryFolder.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/win/GalleryPlatform.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/frame/win/SkinForm.h"

TfrmInitGalleryDir::TfrmInitGalleryDir(TComponent* AOwner, TsfSkinData* SkinData)
    : TForm(AOwner), InfoMessage(DefaultInfoMessage())
{
    // Cancelling gives an empty string, which btnSelectPathClick takes as no choice.
    ChooseFolder = [](HWND Owner, const String& Title) {
        String Folder;
        return SelectDirectory(Title, String(), Folder, Owner) ? Folder : String();
    };
    SetName(u"frmInitGalleryDir");
    SetBorderStyle(bsSingle);
    SetBorderIcons(0);
    SetPosition(poScreenCenter);
    SetClientWidth(394);
    SetClientHeight(139);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(0);
    sfSkinForm1->SetSkinData(SkinData);

    lblPath = PlacedLabel(this, this, 24, 26, GetLangText(MainText::GalleryFolder, true));
    editPath = Placed(new TsfSkinEdit(this), this, 24, 46, 268, 22);
    // The path cannot be typed, so the box holds either the suggestion or a folder from the
    // chooser.
    editPath->SetReadOnly(true);
    btnSelectPath = Placed(new TsfSkinButton(this), this, 298, 44, 75, 26);
    btnOk = Placed(new TsfSkinButton(this), this, 118, 96, 75, 26);
    btnCancel = Placed(new TsfSkinButton(this), this, 201, 96, 75, 26);
    btnOk->SetDefault(true);
    btnCancel->SetCancel(true);
    for (IsfSkinnedControl* C : std::initializer_list<IsfSkinnedControl*>{editPath, btnSelectPath, btnOk, btnCancel})
        C->SetSkinData(SkinData);
    SetCaption(GetLangText(MainText::OpenGallery));
    btnSelectPath->SetCaption(GetLangText(MainText::Browse));
    btnOk->SetCaption(GetLangText(MainText::Ok));
    btnCancel->SetCaption(GetLangText(MainText::Cancel));
    ApplyDialogFonts(this, sfSkinForm1, {editPath, btnSelectPath, btnOk, btnCancel});

    btnSelectPath->OnClick = [this](TObject* S) { btnSelectPathClick(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

    Gallery::PrepareCliparts(DataFolder, ProgramFolder + u"Media\\Cliparts.dat", Gallery::WinGalleryPlatform());
    // The folder is named after the gallery, not after the command that opens it.
    editPath->SetText(Gallery::SuggestGalleryFolder(
        SystemFolder, [](Char D) { return DirectoryExists(String(1, D) + u":\\"); },
        GetLangText(GalleryText::Gallery)));
    Loaded();
    ActiveFormWindow = Handle();
    // Set again on each showing, because FormClose clears it.
    OnShow = [this](TObject*) { ActiveFormWindow = Handle(); };
}

TfrmInitGalleryDir::~TfrmInitGalleryDir()
{
    // Covers a dialog destroyed without being closed. The global is cleared only if it still names
    // this window, so another form's entry survives, and Handle() is asked only when a window
    // exists.
    if (HandleAllocated() && ActiveFormWindow == Handle()) ActiveFormWindow = nullptr;
}

void TfrmInitGalleryDir::btnSelectPathClick(TObject*)
{
    const String Folder = ChooseFolder(Handle(), GetLangText(CommonText::ChooseFolder, true));
    // A chosen "D:\Pictures" is shown as "D:\Pictures\"; after a cancel the earlier path stays.
    if (!Folder.empty()) editPath->SetText(IncludeTrailingPathDelimiter(Folder));
}

// Either refusal returns without a modal result, so the dialog stays open for another choice.
void TfrmInitGalleryDir::btnOkClick(TObject*)
{
    const String Folder = editPath->Text();
    if (Folder.empty()) {
        InfoMessage(Gallery::EmptyFolderMessage());
        return;
    }
    // The shared row keeps its cells unescaped: a "," or "|" in the path
    // would shift the cells of every program reading it.
    if (!Gallery::IsStorableGalleryFolder(Folder)) {
        InfoMessage(Gallery::UnstorableFolderMessage(Folder));
        return;
    }
    // The delimiter is ensured here too, as the suggested folder does not pass through
    // btnSelectPathClick; a path that has one is not given a second.
    Gallery::StoreGalleryFolder(IncludeTrailingPathDelimiter(Folder));
    SetModalResult(mrOk);
}

void TfrmInitGalleryDir::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmInitGalleryDir::FormClose(TObject*, TCloseAction&) { ActiveFormWindow = nullptr; }

bool EnsureGalleryFolder(TsfSkinData* SkinData, const TInfoMessage& InfoMessage)
{
    // With a usable folder no dialog is built, so the cliparts are not prepared either.
    if (Gallery::GalleryFolderUsable()) return true;
    // A folder the user chose and that is gone (its drive removed) is named
    // before another is offered; unless they take another, it stays their
    // choice, for when it is back.
    if (const String Gone = Gallery::GalleryFolder(); !Gone.empty())
        (InfoMessage ? InfoMessage : DefaultInfoMessage())(Gallery::FolderGoneMessage(Gone));
    // The caller's InfoMessage serves only the notice above; the dialog reports its own refusals
    // through the default one.
    TfrmInitGalleryDir Dlg(nullptr, SkinData);
    return Dlg.ShowModal() == mrOk;
}
