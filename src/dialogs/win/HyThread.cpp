#include "dialogs/win/HyThread.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HyFileUtils_Win.h"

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
        // The thumbnail road gives the open's verdict, from the header where
        // the header decides: a file that Insert, Edit and the gallery's add
        // refuse (damaged, over the picture limit, of no size) gets the box
        // that says it cannot be read, and is never handed to another reader
        // (the system's would read a PNG whose text chunk claims gigabytes
        // whole). JPEG and PNG decode reduced to about the tile's size: a
        // gallery of photos would otherwise decode every one whole.
        TBitmap32 Small;
        Integer SW = 0, SH = 0;
        if (LoadThumbnailFile(FFileName, &Small, W, H, false, SW, SH)) {
            Integer TW = 0, TH = 0;
            ReadImageThumbSize(W, H, SW, SH, TW, TH);
            Small.SetDrawMode(dmBlend);
            TBitmap32* Result = Sized(TW, TH);
            if (Small.Width() == TW && Small.Height() == TH)
                Small.DrawTo(Result, 0, 0);
            else  // the fit's rounding may differ by a pixel
                Result->Draw(TRect{0, 0, TW, TH}, TRect{0, 0, Small.Width(), Small.Height()}, &Small);
            FImageW = SW, FImageH = SH, FThumbW = TW, FThumbH = TH;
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
