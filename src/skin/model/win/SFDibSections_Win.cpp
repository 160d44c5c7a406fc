/*
 * Builds the header for a new uncompressed DIB section and finds the pixels and measures of one
 * already selected in a device context.
 */
#include "skin/model/win/SFDibSections_Win.h"

TsfKeyedCopy SkinKeyedCopy = nullptr;

BITMAPINFO TopDownDibHeader(Integer Width, Integer Height, WORD BitCount)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;  // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = BitCount;
    Info.bmiHeader.biCompression = BI_RGB;
    return Info;
}

void* GetDCDib(HDC DC, Integer& Width, Integer& Height, Integer& BitsPerPixel)
{
    Width = Height = BitsPerPixel = 0;
    HGDIOBJ Bitmap = GetCurrentObject(DC, OBJ_BITMAP);
    // For a bitmap that is no DIB section GetObjectW fills in only the smaller BITMAP part, so the
    // returned size tells the two apart.
    DIBSECTION Dib{};
    // The structure's own size: asking for less or more fails on some systems.
    if (!Bitmap || GetObjectW(Bitmap, sizeof(DIBSECTION), &Dib) != sizeof(DIBSECTION) || !Dib.dsBm.bmBits)
        return nullptr;
    Width = Dib.dsBmih.biWidth;
    Height = Dib.dsBmih.biHeight;
    BitsPerPixel = Dib.dsBmih.biBitCount;
    return Dib.dsBm.bmBits;
}
