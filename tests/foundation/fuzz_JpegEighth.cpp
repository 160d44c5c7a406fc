// Fuzz target of the JPEG decode at an eighth: the first input byte picks the
// size of the pieces the file is read in, the rest is the file. Whatever the
// bytes, the decode stays inside its buffers, and a picture it gives is the
// one libjpeg gives from the same bytes, whole and to the byte.
#include "FuzzSupport.h"
#include "JpegEighthCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1) return 0;
    const size_t Step = size_t(Data[0]) * 37 + 1;
    JpegEighthCheck::TPicture Ours;
    if (JpegEighthCheck::Eighth(Data + 1, Size - 1, Step, Ours) != TJpegEighthResult::Decoded) return 0;
    FuzzCheck(JpegEighthCheck::AgreesWithLibjpeg(Ours, JpegEighthCheck::LibjpegEighth(Data + 1, Size - 1)),
              "a picture at an eighth that libjpeg does not give");
    return 0;
}
