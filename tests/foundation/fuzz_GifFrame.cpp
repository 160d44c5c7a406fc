// Fuzz target of our GIF decoder: the input is the file. Whatever the bytes,
// the decoder stays inside its buffers, a picture it gives is the one giflib
// gives from the same bytes, and DecodeGif answers as giflib does.
#include "FuzzPictureCost.h"
#include "FuzzSupport.h"
#include "GifCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Pictures too large to decode thousands of times a second are left out
    // (the test decodes large ones).
    if (FuzzPictureCost::Gif(Data, Size) > FuzzPictureCost::MostPixels) return 0;
    FuzzCheck(GifCheck::Agrees(Data, Size), "a GIF decoded otherwise than by giflib");
    return 0;
}
