/*
 * Judges pictures by their claimed size: both throwing checks rest on one division-based test, and
 * the exception words itself through a replaceable function pointer that threads share.
 */
#include "framework/graphics/PictureLimit.h"

#include <atomic>

namespace {

String DefaultRefusalText(Int64 Width, Int64 Height)
{
    if (Width <= 0 || Height <= 0) return u"The picture has no width or height";
    return u"The picture is too large (" + MaxPicturePixelsText() + u" pixels at most): " + IntToStr(Width) +
           u" x " + IntToStr(Height);
}

// Decoders run on worker threads too.
std::atomic<TPictureRefusalText> GRefusalText{nullptr};

}  // namespace

bool PictureSizeAllowed(Int64 Width, Int64 Height)
{
    // Height > 0 is tested first, so the division never meets a zero. Rounding down keeps the
    // limit exact: for Height 7 the quotient is 4285714, so that width passes and 4285715 is
    // refused.
    return Width > 0 && Height > 0 && Width <= MaxPicturePixels / Height;
}

bool PicturePixelsOverLimit(Int64 Width, Int64 Height)
{
    return Width > 0 && Height > 0 && !PictureSizeAllowed(Width, Height);
}

String MaxPicturePixelsText()
{
    String Digits = IntToStr(MaxPicturePixels), Text;
    for (size_t i = 0; i < Digits.size(); ++i) {
        // A comma precedes each remaining group of three: with 8 digits, at i = 2 and i = 5.
        if (i > 0 && (Digits.size() - i) % 3 == 0) Text += u',';
        Text += Digits[i];
    }
    return Text;
}

EPictureSizeRefused::EPictureSizeRefused(Int64 Width, Int64 Height)
    : EInvalidGraphic(PictureRefusalText(Width, Height)), FWidth(Width), FHeight(Height)
{
}

void CheckPictureSize(Int64 Width, Int64 Height)
{
    if (!PictureSizeAllowed(Width, Height)) throw EPictureSizeRefused(Width, Height);
}

void CheckPicturePixels(Int64 Width, Int64 Height)
{
    if (PicturePixelsOverLimit(Width, Height)) throw EPictureSizeRefused(Width, Height);
}

void SetPictureRefusalText(TPictureRefusalText Text) { GRefusalText = Text; }

String PictureRefusalText(Int64 Width, Int64 Height)
{
    // Loaded once, so that another thread setting nullptr between the test and the call does no
    // harm.
    const TPictureRefusalText Text = GRefusalText;
    return Text ? Text(Width, Height) : DefaultRefusalText(Width, Height);
}
