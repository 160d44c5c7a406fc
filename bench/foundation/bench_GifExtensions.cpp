// A GIF of one 1 x 1 frame after a comment of one-byte sub-blocks (8 and 32
// MB), read by three roads, timed by this program: the size read every
// picture road starts with (ReadImageFileHeader), the GIF reader alone
// (DecodeGif), and the whole road of Open, Insert, the batch and the New
// Picture pattern (LoadImageToBitmap32: the size, then the reader). Run under
// Wine by scripts/bench-gif-extensions.sh.
//   bench_GifExtensions FOLDER [REPEATS]
// makes the files in FOLDER and prints one line per road and size: name,
// median and fastest time in ms.
//   bench_GifExtensions --peak size|open|picture|none FILE
// reads FILE once by that road and ends: the script takes the run's peak
// memory from outside and subtracts the run that does nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Component/Raster32/win/Ras32_GDI.h"
#include "TestStartup.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Bytes of comment sub-blocks, then the frame: a file of about Bytes bytes.
void MakeGif(const String& Name, size_t Bytes)
{
    std::vector<uint8_t> G = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0x21, 0xFE};
    G.reserve(Bytes + 64);
    for (size_t I = 0; I < Bytes / 2; ++I) G.insert(G.end(), {1, 'x'});
    G.push_back(0);
    G.insert(G.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B});
    TFileStream F(Name, fmCreate);
    F.WriteBuffer(G.data(), static_cast<Integer>(G.size()));
}

bool Read(const std::string& Road, const String& Name)
{
    if (Road == "size") {
        TImageHeader Header;
        return ReadImageFileHeader(Name, Header) && Header.Width == 1 && Header.Height == 1;
    }
    std::unique_ptr<TBitmap32> Bitmap = std::make_unique<TBitmap32>();
    bool Alpha = false;
    Integer Depth = 0;
    if (Road == "picture") {
        Bitmap = LoadImageToBitmap32(Name, Alpha, Depth);
    } else if (Road == "open") {
        TFileStream F(Name, fmOpenRead | fmShareDenyWrite);
        if (DecodeGif(&F, Bitmap.get(), Alpha, Depth) != ilrLoaded) return false;
    } else {
        return true;
    }
    return Bitmap->Width() == 1 && Bitmap->Height() == 1;
}

}  // namespace

int wmain(int Argc, wchar_t** Argv)
{
    InstallTestProgram();
    std::vector<std::string> Args;
    for (int I = 1; I < Argc; ++I) {
        std::string A;
        for (const wchar_t* P = Argv[I]; *P; ++P) A += static_cast<char>(*P);
        Args.push_back(A);
    }
    if (Args.size() == 3 && Args[0] == "--peak") return Read(Args[1], Str(Args[2].c_str())) ? 0 : 1;
    if (Args.empty()) {
        std::fprintf(stderr, "bench_GifExtensions FOLDER [REPEATS] | --peak size|open|picture|none FILE\n");
        return 2;
    }
    const int Repeats = Args.size() > 1 ? std::max(1, std::atoi(Args[1].c_str())) : 3;
    for (size_t Mb : {8, 32}) {
        const String Name = Str(Args[0].c_str()) + u"\\comments" + Str(std::to_string(Mb).c_str()) + u".gif";
        MakeGif(Name, Mb << 20);
        for (const char* Road : {"size", "open", "picture"}) {
            std::vector<double> Ms;
            for (int R = 0; R < Repeats; ++R) {
                const auto T0 = std::chrono::steady_clock::now();
                if (!Read(Road, Name)) {
                    std::fprintf(stderr, "%s: the %s road did not read it\n", UTF8Encode(Name).c_str(), Road);
                    return 1;
                }
                Ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
            }
            std::sort(Ms.begin(), Ms.end());
            std::printf("gif_comments_%zumb_%s %.1f %.1f\n", Mb, Road, Ms[Ms.size() / 2], Ms.front());
        }
    }
    return 0;
}
