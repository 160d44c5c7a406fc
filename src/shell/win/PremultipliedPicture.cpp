/*
 * Builds a 32-bit bitmap by asking Pixel for each straight colour and storing it multiplied by its
 * alpha.
 */
#include "shell/win/PremultipliedPicture.h"

#include <cstdint>

std::unique_ptr<TBitmap> PremultipliedPicture(Integer Width, Integer Height,
                                              const std::function<Cardinal(Integer, Integer)>& Pixel)
{
    auto Bmp = std::make_unique<TBitmap>();
    Bmp->SetPixelFormat(pf32bit);
    Bmp->SetSize(Width, Height);
    Bmp->SetAlphaFormat(afPremultiplied);
    for (Integer y = 0; y < Height; ++y) {
        auto* P = static_cast<uint8_t*>(Bmp->ScanLine(y));
        for (Integer x = 0; x < Width; ++x, P += 4) {
            const Cardinal C = Pixel(x, y);
            // Bytes go down as blue, green, red, alpha. Half-clear red 0x80FF0000 has A = 128, so
            // red becomes (255 * 128 + 127) / 255 = 128 and blue and green stay 0.
            const Cardinal A = C >> 24;
            // Rounded, so that full ink stays full: (c * a + 127) / 255.
            P[0] = static_cast<uint8_t>(((C & 0xFF) * A + 127) / 255);
            P[1] = static_cast<uint8_t>((((C >> 8) & 0xFF) * A + 127) / 255);
            P[2] = static_cast<uint8_t>((((C >> 16) & 0xFF) * A + 127) / 255);
            P[3] = static_cast<uint8_t>(A);
        }
    }
    return Bmp;
}
