#include "shell/win/ImageDialogs.h"

#include <memory>

#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/ScreenCaptureCore.h"
#include "dialogs/win/GalleryPlatform.h"
#include "dialogs/win/BatchProcessForm.h"
#include "dialogs/win/ImageCanvasForm.h"
#include "dialogs/win/ImageGalleryForm.h"
#include "dialogs/win/InitGalleryDirForm.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/runtime/FileIdentity.h"
#include "shell/ImageCommandRules.h"
#include "dialogs/win/ImageNewForm.h"
#include "dialogs/win/ImagePrintForm.h"
#include "dialogs/win/ImageSizeForm.h"
#include "dialogs/win/ImageWatermarkForm.h"
#include "dialogs/MainWindowServices.h"
#include "document/ImageDraw.h"
#include "framework/controls/win/Forms.h"
#include "shell/DialogPlaces.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/OpenDocuments.h"
#include "skin/controls/win/SkinCheckCtrls.h"

namespace {

// What the day's backup said in this session: a folder that refuses it is
// said once, not at every press of the gallery's button.
Gallery::TSaidOnce& BackupNotices()
{
    static Gallery::TSaidOnce Said;
    return Said;
}

// The gallery command: a folder first (the set-up dialog when there is none),
// the daily backup of its tables, then the one gallery window, made once.
void ShowGallery(TImageDialogsHost* F)
{
    if (!EnsureGalleryFolder(F->SkinData())) {
        F->AfterModalDialog();
        return;
    }
    const String Folder = Gallery::GalleryFolder();
    // A table of the folder that another program holds (or that may not be
    // read) keeps the gallery shut, said at each press: opened without it,
    // the gallery would show less than the folder holds, and its saves and
    // the day's backup would go over or past what it could not read.
    const auto Refuse = [F](const Gallery::ETableNotOpened& E) {
        ShowInfoMsg(Gallery::TableNotOpenedMessage(E.FileName(), E.Fault()), EditionTitle);
        F->AfterModalDialog();
    };
    if (!frmImageGallery) {
        try {
            Gallery::CheckTablesOpen(Folder);
        } catch (const Gallery::ETableNotOpened& E) {
            Refuse(E);
            return;
        }
    }
    if (TRow* Row = Settings::GalleryRow()) {
        const TSetting<String> Backup(*Row, GalleryCell::BackupDate);
        const String Today = DateToStr(Date());
        if (GalleryBackupDue(Backup.Get(), Today)) {
            // One folder, whatever name reaches it.
            const String Key = FileKey(Folder);
            try {
                if (Gallery::WriteGalleryBackup(Folder)) {
                    Backup.Set(Today);
                    BackupNotices().Forget(Key);
                }
            } catch (const std::exception& E) {
                // A folder that refuses the backup (a full disk, no rights) is
                // said with why, once in a session; the gallery opens all the
                // same, and the next opening tries the backup again.
                const String Text = Gallery::SaveFailureMessage(Folder + u"Backup.db", SaveFailureCause(E));
                if (BackupNotices().Tell(Key, Text)) ShowInfoMsg(Text, EditionTitle);
            }
        }
    }
    if (!frmImageGallery) {
        try {
            frmImageGallery =
                new TfrmImageGallery(Application, F->SkinData(), &F->Services(), Folder, Gallery::WinGalleryPlatform());
        } catch (const Gallery::ETableNotOpened& E) {
            // Held since the look above.
            Refuse(E);
            return;
        }
        // A capture must not free the window while it adds images.
        frmImageGallery->OnAddingImages = [](bool Adding) { ScreenCapture::SetGalleryAddingImages(Adding); };
    }
    frmImageGallery->Show();
    frmImageGallery->BringToFront();
}

}  // namespace

void BindImageDialogs(TImageDialogsHost& Host, std::function<void(TForm&)> OnShown)
{
    TEditorCommands& C = Host.Commands();
    TImageDialogsHost* F = &Host;
    C.OnGalleryCommand = [F] { ShowGallery(F); };
    // The window's tables are saved before it goes (a restore of the backup
    // must not be undone by them), a failure told.
    F->SetOnCloseGallery([] {
        if (!frmImageGallery) return;
        frmImageGallery->SaveReported();
        delete frmImageGallery;
    });
    F->SetGallerySave({[]() { return frmImageGallery && frmImageGallery->Store() ? frmImageGallery->Store()->Folder() : String(); },
                       [] {
                           if (frmImageGallery) frmImageGallery->Save();
                       },
                       [](const std::exception& E) {
                           return frmImageGallery && frmImageGallery->Store()
                                      ? Gallery::FailedGalleryFile(E, frmImageGallery->Store()->Folder())
                                      : String();
                       }});
    F->Documents().GalleryWindow = []() -> std::uintptr_t {
        return frmImageGallery && frmImageGallery->HandleAllocated()
                   ? reinterpret_cast<std::uintptr_t>(frmImageGallery->Handle())
                   : 0;
    };
    auto Show = [OnShown](TForm& Dialog) {
        if (OnShown) OnShown(Dialog);
        return Dialog.ShowModal();
    };
    C.OnNewImageDialog = [F, Show](TNewImageRequest& Request) {
        auto Dialog = std::make_unique<TfrmImageNew>(Application, F->SkinData(), &F->Services());
        if (Show(*Dialog) != mrOk) return false;
        Request.FromClipboard = Dialog->chkFromClipboard->Checked();
        if (!Request.FromClipboard && Dialog->rbPattern->Checked() && NewImagePattern()) {
            auto Pattern = std::make_unique<TBitmap32>();
            Pattern->Assign(NewImagePattern());
            Request.Pattern = std::move(Pattern);
        }
        return true;
    };
    C.OnCanvasDialog = [F, Show](TCanvasRequest& Request) {
        TImageDraw* Doc = F->Documents().Live();
        if (!Doc) return false;
        auto Dialog = std::make_unique<TfrmImageCanvas>(Application, F->SkinData(), &F->Services(), *Doc);
        if (Show(*Dialog) != mrOk) return false;
        // The canvas colour the dialog stored fills the margins the command adds.
        Doc->InitBitmap();
        Request.Relative = Dialog->chkRelativePosition->Checked();
        Request.Left = Dialog->MarginLeft();
        Request.Right = Dialog->MarginRight();
        Request.Top = Dialog->MarginTop();
        Request.Bottom = Dialog->MarginBottom();
        Request.Width = Dialog->FCanvasWidth;
        Request.Height = Dialog->FCanvasHeight;
        return true;
    };
    C.OnImageSizeDialog = [F, Show](Integer& Width, Integer& Height) {
        auto Dialog = std::make_unique<TfrmImageSize>(Application, F->SkinData(), Width, Height, &F->Services());
        if (Show(*Dialog) != mrOk) return false;
        Width = static_cast<Integer>(Dialog->FImageWidth);
        Height = static_cast<Integer>(Dialog->FImageHeight);
        return true;
    };
    C.OnPrintDialog = [F](std::unique_ptr<TBitmap32> Picture) {
        auto Dialog =
            std::make_unique<TfrmImagePrint>(Application, F->SkinData(), &F->Services(), std::move(Picture));
        // The print job, and the PDF a PDF printer makes of it, bear the picture's name.
        if (const String Name = ExtractFileName(F->Documents().FileName()); !Name.empty()) Dialog->DocumentTitle = Name;
        Dialog->ShowModal();
    };
    C.OnWatermarkDialog = [F, Show](TImageDraw&) {
        auto Dialog = std::make_unique<TfrmImageWatermark>(Application, F->SkinData(), &F->Services());
        Dialog->SetLeft(F->DialogPlaces().Watermark.X);
        Dialog->SetTop(F->DialogPlaces().Watermark.Y);
        const Integer Result = Show(*Dialog);
        F->DialogPlaces().Watermark = {Dialog->Left(), Dialog->Top()};
        return Result;
    };
    C.OnBatchDialog = [F](TImageDraw& Doc) {
        auto Dialog = std::make_unique<TfrmBatchProcess>(Application, F->SkinData(), Doc, &F->Services());
        Dialog->ShowModal();
    };
}
