// Fuzz target of our GIF decoder: the input is the file. Whatever the bytes,
// the decoder stays inside its buffers, a picture it gives is the one giflib
// gives from the same bytes, and DecodeGif answers as giflib does.
#include "FuzzSupport.h"
#include "GifCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // A screen above 4 megapixels is left out: a file of a few bytes can
    // claim 64, and its three decodes take seconds in the sanitized build
    // (the test decodes such a file once).
    if (Size >= 10 && uint32_t(Data[6] | Data[7] << 8) * uint32_t(Data[8] | Data[9] << 8) > (1u << 22)) return 0;
    FuzzCheck(GifCheck::Agrees(Data, Size), "a GIF decoded otherwise than by giflib");
    return 0;
}
