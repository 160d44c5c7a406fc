/*
 * Two helpers that keep no state between calls: one returns a file name, the other decodes a file
 * to judge its size. The dialog and the message box can be replaced through callbacks. Choose may
 * be unset, but Ask is called without a test and must be set.
 */
#include "dialogs/win/TexturePicture.h"

#include <windows.h>

#include "Component/Raster32/Ras32.h"
#include "dialogs/ImageFramesCore.h"
#include "foundation/LangTexts.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/SysUtils.h"

namespace {
const char16_t* const ImageFilter =
    u"Images (*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff)|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff|*.*|*.*";
}  // namespace

String ChooseTexturePicture(const std::function<String(const String& Folder)>& Choose, const String& Folder)
{
    if (Choose) return Choose(Folder);
    TOpenDialog D(nullptr);
    D.SetFilter(ImageFilter);
    D.SetFileName(String());
    // A folder that no longer exists is not passed on, which leaves the starting place to the
    // dialog.
    if (DirectoryExists(Folder)) D.SetInitialDir(Folder);
    return D.Execute() ? D.FileName() : String();
}

bool TexturePictureAccepted(const String& File, const std::function<Integer(const String& Text, Cardinal Flags)>& Ask)
{
    Integer Width = 0, Height = 0;
    {
        Screen->SetCursor(crHourGlass);
        bool HasAlpha = false;
        Integer BitDepth = -1;
        const std::unique_ptr<TBitmap32> B = LoadImageToBitmap32(File, HasAlpha, BitDepth);
        // A null bitmap leaves both sides 0, so a file that does not load is judged as a 0 x 0
        // picture.
        if (B) Width = B->Width(), Height = B->Height();
        Screen->SetCursor(crDefault);
    }
    switch (FrameDialog::CheckTextureSize(Width, Height)) {
        case FrameDialog::TTextureCheck::TooLarge:
            Ask(GetLangText(MainText::TextureTooLarge), MB_OK | MB_ICONINFORMATION);
            return false;
        case FrameDialog::TTextureCheck::Empty:
            Ask(GetLangText(MainText::PictureHasNoSize), MB_OK | MB_ICONINFORMATION);
            return false;
        case FrameDialog::TTextureCheck::Ask:
            // No is the default button, so a bare Enter declines the slow picture.
            return Ask(GetLangText(MainText::TextureSlow), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        case FrameDialog::TTextureCheck::Accept: break;
    }
    return true;
}
