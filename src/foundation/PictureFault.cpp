/*
 * Judges why a picture file gave no picture, or a damaged one, and words it in the user's
 * language. PictureFault derives the fault from the decoder's status and the size, and asks the
 * file system only where the status leaves the cause open. PictureFaultCause turns the fault into
 * a sentence, and PictureRefusal puts that under the file's name. Size messages all come out of
 * ImageSizeRefusal. Nothing is kept between calls.
 */
#include "foundation/PictureFault.h"

#include "Component/Raster32/Ras32.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

TPictureFault PictureFault(const String& FileName, const TImageLoadStatus& Status, const TCustomBitmap32* Picture)
{
    // The decoded picture's own size counts before the one in Status, which serves when nothing
    // was decoded.
    const bool Decoded = Status.Result == ilrLoaded && Picture && !Picture->Empty();
    const Int64 W = Decoded ? Picture->Width() : Status.Width, H = Decoded ? Picture->Height() : Status.Height;
    // A size the header claims refuses the picture whatever its data holds.
    if (PicturePixelsOverLimit(W, H)) return TPictureFault::TooLarge;
    switch (Status.Result) {
        case ilrLoaded:
            if (W <= 0 || H <= 0) return TPictureFault::NoSize;
            return Status.Incomplete ? TPictureFault::DamagedShown : TPictureFault::None;
        case ilrMissing:
            // The folder test goes first. After it, a name that exists although the decoder
            // reported it missing is a file that could not be opened.
            if (DirectoryExists(FileName)) return TPictureFault::Folder;
            return FileExists(FileName) ? TPictureFault::NotOpened : TPictureFault::NotFound;
        case ilrTooLarge: return TPictureFault::NoMemory;
        case ilrUnreadableKind: return TPictureFault::UnreadableKind;
        case ilrDamaged: return TPictureFault::Damaged;
        case ilrUnsupported: break;
    }
    // Unsupported data ends here. A file of 0 bytes is told apart, since it holds nothing whose
    // kind could be judged.
    return FileSizeOf(FileName) == 0 ? TPictureFault::Empty : TPictureFault::NotPicture;
}

String ImageSizeRefusal(Int64 W, Int64 H, const String& Text385, const String& Text384, const String& Text395)
{
    // Answered before the limit, so the size line below is built from positive sides only.
    if (W <= 0 || H <= 0) return Text395;
    if (PictureSizeAllowed(W, H)) return String();
    // The size line takes the marks of the language its label is in: a
    // Chinese label ends in a full-width colon, with no blank after it, and
    // its sentence in a full-width full stop.
    const bool FullWidth = !Text384.empty() && Text384.back() == u'\uFF1A';
    // The product is taken in 64 bits: sides of 70000 and 70000 end the line as 70000 × 70000 =
    // 4900000000, past what 32 bits hold.
    return Text385 + u"\r\n" + Text384 + (FullWidth ? u"" : u" ") + IntToStr(W) + u" × " + IntToStr(H) + u" = " +
           IntToStr(W * H) + (FullWidth ? u"\u3002" : u".");
}

String PictureLimitRow(MainText Row) { return Format(GetLangText(Row), {MaxPicturePixelsText()}); }

String PictureSizeRefusalText(Int64 W, Int64 H, MainText TooLarge)
{
    return ImageSizeRefusal(W, H, PictureLimitRow(TooLarge), GetLangText(MainText::PictureSizeIs),
                            GetLangText(MainText::PictureHasNoSize));
}

String PictureSizeRefusalText(Int64 W, Int64 H) { return PictureSizeRefusalText(W, H, MainText::PictureTooLarge); }

String PictureFaultCause(TPictureFault Fault, Int64 W, Int64 H)
{
    switch (Fault) {
        case TPictureFault::None: return String();
        case TPictureFault::NotFound: return GetLangText(CommonText::FileNotFound);
        case TPictureFault::Folder: return GetLangText(CommonText::FileIsFolder);
        case TPictureFault::NotOpened: return GetLangText(CommonText::FileNotOpened);
        case TPictureFault::Empty: return GetLangText(CommonText::FileEmpty);
        case TPictureFault::NotPicture: return GetLangText(CommonText::FileNotPicture);
        case TPictureFault::Damaged: return GetLangText(CommonText::PictureDamaged);
        case TPictureFault::DamagedShown: return GetLangText(CommonText::PictureDamagedShown);
        case TPictureFault::UnreadableKind: return GetLangText(MainText::UnreadableJpeg);
        case TPictureFault::NoMemory: return GetLangText(CommonText::PictureNoMemory);
        case TPictureFault::TooLarge:
        // NoSize passes a width of 0, which forces the no-size branch of ImageSizeRefusal whatever
        // W and H are.
        case TPictureFault::NoSize: return PictureSizeRefusalText(Fault == TPictureFault::NoSize ? 0 : W, H);
    }
    return String();
}

String PictureRefusalText(const String& FileName, const String& Cause)
{
    return FileMessage(String(), FileName, Cause);
}

TPictureRefusal PictureRefusal(const String& FileName, const TImageLoadStatus& Status, const TCustomBitmap32* Picture)
{
    // The same choice of size as in PictureFault, so the message names the size the fault was
    // judged by.
    const bool Decoded = Status.Result == ilrLoaded && Picture && !Picture->Empty();
    TPictureRefusal R;
    R.Fault = PictureFault(FileName, Status, Picture);
    const String Cause = PictureFaultCause(R.Fault, Decoded ? Picture->Width() : Status.Width,
                                           Decoded ? Picture->Height() : Status.Height);
    // DamagedShown has a cause too, so Text can be set while Refused() is false.
    if (!Cause.empty()) R.Text = PictureRefusalText(FileName, Cause);
    return R;
}
