// PictureFault: why a picture file the user chose gives no picture (or a
// damaged one), and the message that says so in the user's language. One
// wording for every road that reads such a file: the open command, a dropped
// file, the command line, inserting pictures and adding them to the gallery.
#pragma once

#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/LangTexts.h"

// What is wrong with a picture file.
enum class TPictureFault : Byte {
    None,            // a picture of a size the program opens
    NotFound,        // no file of that name
    Folder,          // the name is a folder's
    NotOpened,       // the file is there but cannot be read (in use, no right to read it)
    Empty,           // 0 bytes
    NotPicture,      // no kind of picture the program reads
    Damaged,         // a kind it reads, whose data cannot be decoded
    DamagedShown,    // decoded, but the file is damaged: what could be read is shown
    UnreadableKind,  // a kind of JPEG it does not read (12-bit samples), not damaged
    TooLarge,        // more pixels than the program opens
    NoMemory,        // a size it opens, but the memory for it cannot be had
    NoSize,          // a side of 0 pixels
};

// The fault of FileName by its decoder's Status; Picture, when given and not
// empty, is what was decoded (its size counts). The file system is asked only
// when the decoder gave nothing.
TPictureFault PictureFault(const String& FileName, const TImageLoadStatus& Status,
                           const TCustomBitmap32* Picture = nullptr);

// Row in the user's language with the picture limit (MaxPicturePixelsText)
// in its place: every row that names the limit takes it as its one "%s", so
// that it reads the same in every message and both languages (a row that
// names no limit reads as it is).
String PictureLimitRow(MainText Row);

// The picture-size check of the open: empty when W x H may be opened, else
// the message. Too large: Text385 (the limit already in it), a line break, Text384, a blank, the width,
// " × ", the height, " = ", the product (64 bits) and "."; a side of 0 (or
// less): Text395.
String ImageSizeRefusal(Int64 W, Int64 H, const String& Text385, const String& Text384, const String& Text395);

// ImageSizeRefusal in the user's language: the refusal of any reader that
// meets a picture over the limit (installed with the language table).
String PictureSizeRefusalText(Int64 W, Int64 H);
// The same with TooLarge saying what was refused in place of row 385's
// picture to open (the limit put in it).
String PictureSizeRefusalText(Int64 W, Int64 H, MainText TooLarge);

// What is wrong with a picture file and the message that says so: the
// file's name in quotes, a blank line and the cause in the user's
// language (a picture too large says its size, as ImageSizeRefusal words
// it); no text for None.
struct TPictureRefusal {
    TPictureFault Fault = TPictureFault::None;
    String Text;
    // Nothing to open (a damaged picture that was decoded is opened, and the text shown over it).
    bool Refused() const { return Fault != TPictureFault::None && Fault != TPictureFault::DamagedShown; }
};
TPictureRefusal PictureRefusal(const String& FileName, const TImageLoadStatus& Status,
                               const TCustomBitmap32* Picture = nullptr);
// A refusal's text: the name quoted as the user's language quotes
// (QuotedName), a blank line and the cause (FileMessage).
String PictureRefusalText(const String& FileName, const String& Cause);
// The cause alone, as a refusal's text gives it (W x H the picture's size,
// for the faults that say it); no text for None.
String PictureFaultCause(TPictureFault Fault, Int64 W, Int64 H);
