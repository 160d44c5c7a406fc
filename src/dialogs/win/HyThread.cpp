#include "dialogs/win/HyThread.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HyFileUtils_Win.h"
#include "gdiplus/win/GdiPlus.h"

void ReadImageThumbSize(Integer W, Integer H, Integer IW, Integer IH, Integer& TW, Integer& TH)
{
    if (W >= IW && H >= IH) {
        TW = IW, TH = IH;
    } else if (double(W) / H >= double(IW) / IH) {
        TW = static_cast<Integer>(double(H) / IH * IW), TH = H;
    } else {
        TW = W, TH = static_cast<Integer>(double(W) / IW * IH);
    }
    if (TW < 1) TW = 1;
    if (TH < 1) TH = 1;
}

TReadImageThread::~TReadImageThread() { Stop(); }

void TReadImageThread::TakeJob(bool& OK)
{
    if (!FGetImageInfo) {
        OK = false;
        return;
    }
    FGetImageInfo(FFileName, FBoxW, FBoxH, OK);
}

void TReadImageThread::Render()
{
    // One look at the file for its kind, size and time: each open costs under Wine.
    WIN32_FILE_ATTRIBUTE_DATA A = {};
    FHasWritten = GetFileAttributesExW(WStr(FFileName), GetFileExInfoStandard, &A) &&
                  !(A.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (A.nFileSizeHigh || A.nFileSizeLow);
    FILETIME Local = {};
    if (FHasWritten) FileTimeToLocalFileTime(&A.ftLastWriteTime, &Local);
    FWritten = FHasWritten ? LocalFileTimeToDateTime(Local) : 0;
    const Integer W = FBoxW > 0 ? FBoxW : 1, H = FBoxH > 0 ? FBoxH : 1;
    // The result is sized once, when its size is known: each sizing is a new
    // section of the system's.
    auto Sized = [&](Integer TW, Integer TH) {
        FResult = std::make_unique<TBitmap32>();
        FResult->SetSize(TW, TH);
        FResult->Clear(0xFFFFFFFF);
        return FResult.get();
    };
    try {
        // JPEG and PNG decode reduced to about the tile's size: a gallery of
        // photos would otherwise decode every one whole.
        TBitmap32 Small;
        Integer SW = 0, SH = 0;
        // A picture over the picture limit gets no thumbnail: nothing else
        // of the program opens it (Insert, Edit, the gallery's add refuse it),
        // so its tile says that it cannot be read, whichever reader saw it.
        const bool Read = LoadThumbnailFile(FFileName, &Small, W, H, false, SW, SH);
        if (Read && PicturePixelsOverLimit(SW, SH)) throw EPictureSizeRefused(SW, SH);
        if (Read) {
            Integer TW = 0, TH = 0;
            ReadImageThumbSize(W, H, SW, SH, TW, TH);
            if (Small.Width() == TW && Small.Height() == TH) {
                Small.SetDrawMode(dmBlend);
                Small.DrawTo(Sized(TW, TH), 0, 0);
                FImageW = SW, FImageH = SH, FThumbW = TW, FThumbH = TH;
                FError = false;
                return;
            }
        }
        TGPPtr<IGPImage> Image = TGPImage::FromFile(FFileName);
        const Integer IW = Integer(Image->GetImageWidth()), IH = Integer(Image->GetImageHeight());
        if (IW > 0 && IH > 0 && !PicturePixelsOverLimit(IW, IH)) {
            Integer TW = 0, TH = 0;
            ReadImageThumbSize(W, H, IW, IH, TW, TH);
            TBitmap32* Result = Sized(TW, TH);
            TGPPtr<IGPImage> Thumb = Image->GetImageThumbnail(Cardinal(TW), Cardinal(TH));
            TGPPtr<IGPBitmap> Target(new TGPBitmap(TW, TH, TW * 4, PixelFormat32bppARGB,
                                                   reinterpret_cast<Byte*>(Result->Bits())));
            TGPPtr<IGPGraphics> G = TGPGraphics::FromImage(Target);
            G->DrawImageRect(Thumb, 0, 0, Single(TW), Single(TH));
            FImageW = IW, FImageH = IH, FThumbW = TW, FThumbH = TH;
            FError = false;
            return;
        }
    } catch (...) {
    }
    // The white box of the requested size stands in.
    Sized(W, H);
    FImageW = FThumbW = W;
    FImageH = FThumbH = H;
    FError = true;
}

void TReadImageThread::Deliver()
{
    if (FSetImageInfo) FSetImageInfo(FImageW, FImageH, FThumbW, FThumbH, FResult.release(), FError);
}
