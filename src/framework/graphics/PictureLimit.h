// PictureLimit: the largest picture the program holds, the one limit of its
// pictures. Every reader of a picture from outside (a file, the clipboard, a
// skin, a pack, a dropped picture, a thumbnail) holds the size a header
// claims to it before it allocates anything, so that a few bytes claiming a
// huge picture cost nothing; every command that makes the raster larger holds
// its result to it, so that what is saved opens again; the pictures of a
// document's picture objects hold no more together. Portable.
#pragma once

#include "framework/runtime/SysUtils.h"

// The most pixels of one picture; the program's memory is planned around it.
constexpr Int64 MaxPicturePixels = 30000000;

// The check: true when a picture of Width x Height pixels is allowed, both
// sides positive and at most MaxPicturePixels in all (no product is formed
// that could overflow).
bool PictureSizeAllowed(Int64 Width, Int64 Height);
// Both sides positive, yet more than MaxPicturePixels in all: a size refused
// for its pixels alone (a side of 0 is another fault, or none).
bool PicturePixelsOverLimit(Int64 Width, Int64 Height);
// MaxPicturePixels as every message that names the limit writes it: digits
// grouped by three with a comma ("30,000,000"), as the system writes numbers
// in both of the program's languages.
String MaxPicturePixelsText();

// A picture refused for its size: the size the data claims, and a message
// that names the limit (PictureRefusalText's, in the user's language once the
// program installed its wording).
class EPictureSizeRefused : public EInvalidGraphic, public TWordedForUser {
public:
    EPictureSizeRefused(Int64 Width, Int64 Height);
    String ClassName() const override { return u"EPictureSizeRefused"; }
    Int64 Width() const { return FWidth; }
    Int64 Height() const { return FHeight; }

private:
    Int64 FWidth, FHeight;
};

// Raises EPictureSizeRefused unless PictureSizeAllowed(Width, Height).
void CheckPictureSize(Int64 Width, Int64 Height);
// Raises EPictureSizeRefused when Width x Height is more than
// MaxPicturePixels; a side of 0 passes (it allocates nothing), for a reader
// whose format makes an empty picture of it or says itself what is wrong.
void CheckPicturePixels(Int64 Width, Int64 Height);

// The message of a refusal of Width x Height. The program installs one that
// words it in the user's language; until then (and with nullptr) an English
// text naming the limit and the size.
using TPictureRefusalText = String (*)(Int64 Width, Int64 Height);
void SetPictureRefusalText(TPictureRefusalText Text);
String PictureRefusalText(Int64 Width, Int64 Height);
