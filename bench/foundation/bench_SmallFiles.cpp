// The small real files of scripts/bench-images.sh opened natively on the
// host by the program's portable decoders: what the same machine gives
// without Wine, beside Pillow's open of the same files (the JPEGs are left
// out: their decoder is the Windows unit's).
//   bench_SmallFiles FOLDER [REPEATS]
// For each BMP, GIF and PNG: the whole open (the file read into memory,
// decoded into a new bitmap) and the decode alone from memory, each the
// median of REPEATS; one line per file, then the median of each over the files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "TestStartup.h"
#include "foundation/HyFileUtils_Decode.h"

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The decoder of a file name's extension, or null.
using TDecoder = TImageLoadResult (*)(TStream*, TCustomBitmap32*, bool&, Integer&);
TDecoder DecoderOf(const std::string& Name)
{
    const std::string Ext = Name.size() > 4 ? Name.substr(Name.size() - 4) : "";
    // The GIF decoder's overload without the incomplete flag.
    const TDecoder Gif = DecodeGif;
    return Ext == ".bmp" ? DecodeBmp : Ext == ".gif" ? Gif : Ext == ".png" ? DecodePng : nullptr;
}

// The file's bytes with one read, as the program reads a small file.
bool ReadFileBytes(const std::string& Path, TMemoryStream& Bytes)
{
    FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) return false;
    std::fseek(F, 0, SEEK_END);
    const long Size = std::ftell(F);
    std::fseek(F, 0, SEEK_SET);
    Bytes.SetSize(Size);
    const bool Read = Size > 0 && std::fread(Bytes.Memory(), 1, size_t(Size), F) == size_t(Size);
    std::fclose(F);
    Bytes.SetPosition(0);
    return Read;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_SmallFiles FOLDER [REPEATS]\n");
        return 2;
    }
    InstallTestProgram();
    const std::string Folder = std::string(argv[1]) + "/";
    const int Repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<std::string> Names;
    if (DIR* D = opendir(Folder.c_str())) {
        while (dirent* E = readdir(D))
            if (E->d_name[0] != '.' && DecoderOf(E->d_name)) Names.push_back(E->d_name);
        closedir(D);
    }
    std::sort(Names.begin(), Names.end());
    auto Median = [&](auto&& Operation) {
        std::vector<double> Ms;
        for (int I = 0; I < Repeats; ++I) {
            const double T0 = NowMs();
            Operation();
            Ms.push_back(NowMs() - T0);
        }
        std::sort(Ms.begin(), Ms.end());
        return Ms[Ms.size() / 2];
    };
    std::vector<double> Opens, Decodes, GifOpens;
    std::printf("# small files on the host (no JPEG): %zu, %d repeats; ms per file: open decode_memory\n", Names.size(),
                Repeats);
    for (const std::string& Name : Names) {
        const TDecoder Decode = DecoderOf(Name);
        bool HasAlpha;
        Integer BitDepth;
        TMemoryStream Bytes;
        if (!ReadFileBytes(Folder + Name, Bytes)) continue;
        const double Open = Median([&] {
            TMemoryStream File;
            TCustomBitmap32 B;
            if (!ReadFileBytes(Folder + Name, File) || Decode(&File, &B, HasAlpha, BitDepth) != ilrLoaded)
                std::fprintf(stderr, "not read: %s\n", Name.c_str());
        });
        const double Alone = Median([&] {
            TCustomBitmap32 B;
            Bytes.SetPosition(0);
            Decode(&Bytes, &B, HasAlpha, BitDepth);
        });
        std::printf("host_%-35s %8.3f %8.3f\n", Name.c_str(), Open, Alone);
        Opens.push_back(Open);
        Decodes.push_back(Alone);
        if (Name.size() > 4 && Name.compare(Name.size() - 4, 4, ".gif") == 0) GifOpens.push_back(Open);
    }
    if (Opens.empty()) return 1;
    for (auto* V : {&Opens, &Decodes, &GifOpens}) {
        if (V->empty()) continue;
        std::sort(V->begin(), V->end());
        std::printf("host_small_files_%-17s %9.3f %9.3f max=%.3f\n",
                    V == &Opens ? "open_no_jpeg" : V == &Decodes ? "decode_no_jpeg" : "open_gif", (*V)[V->size() / 2],
                    V->front(), V->back());
    }
    return 0;
}
