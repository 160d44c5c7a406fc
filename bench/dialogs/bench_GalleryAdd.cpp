// The gallery's add of pictures taken apart, timed by this program: run
// under Wine by scripts/bench-gallery-add.sh, beside an earlier commit's build
// of the same source, in turn.
//   bench_GalleryAdd SOURCEFOLDER THUMBFOLDER [REPEATS]
// Each repeat makes a gallery folder of its own holding 90 pictures (not
// timed: about what the road's gallery holds), then times the add of every picture of SOURCEFOLDER as the Add
// button's handler makes it (the store's add and the sidecar's copy) one by
// one, the save that ends the add, and the thumbnail worker's job on each
// stored file (the tile's box at the default size, 110 x 82), each on this
// thread. Then the decode of each picture alone (the store's first step),
// the store's id hand-out and its lock alone, and the file-system calls an
// add may make, each alone, in the same Files folder: a search for an id's
// files that finds none, an empty file made and one deleted; a save of a
// small file (written beside, flushed, moved over) to a new name and over
// one, and, where the build has it, the look for links a save makes first.
// Last the file steps of a store's add alone, one picture's in turn without
// and with the calls the store added (the search for the id's files, the
// add's marker made and deleted), and, where the build has it, with and
// without the saves' look for links: the picture's bytes saved to a new name
// and two tables' bytes saved over theirs, as the id hand-out and the row do. The first
// repeat's thumbnails go to THUMBFOLDER as PPM files, to be looked at and
// compared. One line a figure: its name and the median over the repeats.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchProgram.h"
#include "WinTiming.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/GalleryPlatform.h"
#include "dialogs/win/HyThread.h"
#include "framework/runtime/Classes.h"
#if __has_include("framework/runtime/NameHolders.h")
#include "framework/runtime/NameHolders.h"
#define LM_BENCH_SAVE_TARGET 1
#endif

using namespace Gallery;

namespace {

constexpr Integer BoxW = 110, BoxH = 82;

// The worker's job on this thread: the job taken, rendered and handed over
// as the worker's thread and the window would.
class TOneThumb : public TReadImageThread {
public:
    std::unique_ptr<TBitmap32> Take(const String& File, bool& Error)
    {
        std::unique_ptr<TBitmap32> Got;
        FGetImageInfo = [&](String& Name, Integer& W, Integer& H, bool& OK) {
            Name = File, W = BoxW, H = BoxH, OK = true;
        };
        FSetImageInfo = [&](Integer, Integer, Integer, Integer, TBitmap32* D, bool E) {
            Got.reset(D);
            Error = E;
        };
        bool OK = true;
        TakeJob(OK);
        Render();
        Deliver();
        return Got;
    }
};

void WritePpm(TBitmap32& B, const String& Path)
{
    FILE* F = _wfopen(WStr(Path), L"wb");
    if (!F) return;
    std::fprintf(F, "P6\n%d %d\n255\n", static_cast<int>(B.Width()), static_cast<int>(B.Height()));
    for (Integer Y = 0; Y < B.Height(); ++Y)
        for (Integer X = 0; X < B.Width(); ++X) {
            const uint32_t C = B.Pixel(X, Y);
            const unsigned char P[3] = {static_cast<unsigned char>(C >> 16), static_cast<unsigned char>(C >> 8),
                                        static_cast<unsigned char>(C)};
            std::fwrite(P, 1, 3, F);
        }
    std::fclose(F);
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_GalleryAdd SOURCEFOLDER THUMBFOLDER [REPEATS]\n");
        return 2;
    }
    const String Base = SystemTemp() + u"lm_bench_galleryadd\\";
    StartBenchProgram(Base + u"Data\\");
    const String Source = IncludeTrailingPathDelimiter(String(reinterpret_cast<const char16_t*>(argv[1])));
    const String Thumbs = IncludeTrailingPathDelimiter(String(reinterpret_cast<const char16_t*>(argv[2])));
    const int Repeats = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
    std::vector<String> Files;
    TSearchRec SR;
    if (FindFirst(Source + u"*.*", faAnyFile, SR) == 0) {
        do
            if (!(SR.Attr & faDirectory)) Files.push_back(Source + SR.Name);
        while (FindNext(SR) == 0);
        FindClose(SR);
    }
    std::sort(Files.begin(), Files.end());
    if (Files.empty()) {
        std::fprintf(stderr, "no pictures in the source folder\n");
        return 1;
    }

    std::map<std::string, std::vector<double>> Ms;
    constexpr int Calls = 100;
    for (int R = 0; R < Repeats; ++R) {
        const String Folder = Base + u"Gallery" + IntToStr(static_cast<Integer>(GetTickCount() % 100000)) + u"_" +
                              IntToStr(R) + u"\\";
        TGalleryStore Store(Folder, WinGalleryPlatform());
        Store.Open();
        const Integer Category = Store.ShownCategory();
        for (int K = 0; K < 9; ++K)
            for (const String& F : Files) Store.CreateImageData(F, Category, -1);
        Store.Save();

        std::vector<String> Stored;
        double All = 0;
        for (size_t I = 0; I < Files.size(); ++I) {
            const double T0 = NowMs();
            const Integer Id = Store.CreateImageData(Files[I], Category, -1);
            if (Id < 0) {
                std::fprintf(stderr, "the add refused a picture\n");
                return 1;
            }
            Store.CopySidecar(Files[I], Store.LastCreatedFile());
            const double T = NowMs() - T0;
            All += T;
            Ms[I % 2 == 0 ? "store add of a PNG" : "store add of a JPEG"].push_back(T);
            Stored.push_back(Store.LastCreatedFile());
        }
        Ms["store add of every picture"].push_back(All);
        double T0 = NowMs();
        Store.Save();
        Ms["save ending the add"].push_back(NowMs() - T0);

        All = 0;
        for (size_t I = 0; I < Stored.size(); ++I) {
            TOneThumb Worker;
            bool Error = true;
            T0 = NowMs();
            std::unique_ptr<TBitmap32> Thumb = Worker.Take(Stored[I], Error);
            const double T = NowMs() - T0;
            All += T;
            Ms[I % 2 == 0 ? "thumbnail of a PNG" : "thumbnail of a JPEG"].push_back(T);
            if (!Thumb || Error) {
                std::fprintf(stderr, "no thumbnail of a stored picture\n");
                return 1;
            }
            if (R == 0) WritePpm(*Thumb, Thumbs + IntToStr(static_cast<Integer>(I)) + u".ppm");
        }
        Ms["thumbnails of every picture"].push_back(All);

        // Alone, each a call at a time in the same folder.
        for (size_t I = 0; I < Files.size(); ++I) {
            TImageLoadStatus S;
            T0 = NowMs();
            WinGalleryPlatform().DecodeImageWithStatus(Files[I], S);
            Ms[I % 2 == 0 ? "decode of a PNG" : "decode of a JPEG"].push_back(NowMs() - T0);
        }
        T0 = NowMs();
        for (int K = 0; K < 10; ++K) WinGalleryPlatform().LockIdCounter(Folder);
        Ms["id lock taken and left, a call"].push_back((NowMs() - T0) / 10);
        T0 = NowMs();
        for (int K = 0; K < 10; ++K) Store.NextItemId();
        Ms["id hand-out, a call"].push_back((NowMs() - T0) / 10);
        const String FilesFolder = Store.FilesFolder();
        T0 = NowMs();
        for (int K = 0; K < Calls; ++K) {
            TSearchRec F;
            if (FindFirst(FilesFolder + IntToStr(900000 + K) + u".*", faAnyFile, F) == 0) FindClose(F);
        }
        Ms["search for an id's files (none), a call"].push_back((NowMs() - T0) / Calls);
        T0 = NowMs();
        for (int K = 0; K < Calls; ++K) {
            TFileStream Made(FilesFolder + IntToStr(900000 + K) + u".png.adding", fmCreate);
        }
        Ms["empty file made, a call"].push_back((NowMs() - T0) / Calls);
        T0 = NowMs();
        for (int K = 0; K < Calls; ++K) DeleteFile(FilesFolder + IntToStr(900000 + K) + u".png.adding");
        Ms["file deleted, a call"].push_back((NowMs() - T0) / Calls);
        TMemoryStream Small;
        Small.SetSize(2048);
        constexpr int Saves = 10;
        T0 = NowMs();
        for (int K = 0; K < Saves; ++K) Small.SaveToFile(FilesFolder + IntToStr(900000 + K) + u".png");
        Ms["save of 2 KB to a new name, a call"].push_back((NowMs() - T0) / Saves);
        T0 = NowMs();
        for (int K = 0; K < Saves; ++K) Small.SaveToFile(FilesFolder + IntToStr(900000 + K) + u".png");
        Ms["save of 2 KB over a file, a call"].push_back((NowMs() - T0) / Saves);
#ifdef LM_BENCH_SAVE_TARGET
        T0 = NowMs();
        for (int K = 0; K < Calls; ++K) SaveTargetName(FilesFolder + IntToStr(900000 + K % Saves) + u".png");
        Ms["look for links before a save, a file there, a call"].push_back((NowMs() - T0) / Calls);
        T0 = NowMs();
        for (int K = 0; K < Calls; ++K) SaveTargetName(FilesFolder + IntToStr(800000 + K) + u".png");
        Ms["look for links before a save, a new name, a call"].push_back((NowMs() - T0) / Calls);
#endif
        for (int K = 0; K < Saves; ++K) DeleteFile(FilesFolder + IntToStr(900000 + K) + u".png");
        {
            TMemoryStream Picture, Table;
            Picture.LoadFromFile(Files[0]);
            Table.LoadFromFile(Folder + u"Catalog.dat");
            // 0: as f8f8f9d9's store; 1: the same with this build's saves as
            // they are; 2: with the search and the marker too. In turn, so
            // that each meets the disk as the others do.
            std::vector<double> Took[3];
#ifdef LM_BENCH_SAVE_TARGET
            constexpr int Kinds = 3;
            auto Save = [](TMemoryStream& Bytes, const String& Name, bool Look) {
                if (Look) Bytes.SaveToFile(Name);
                else SaveFileAtomicallyAt(ExpandFileName(Name), Name, [&](TStream* F) { Bytes.SaveToStream(F); });
            };
#else
            constexpr int Kinds = 2;
            auto Save = [](TMemoryStream& Bytes, const String& Name, bool) { Bytes.SaveToFile(Name); };
#endif
            for (int K = 0; K < 10 * Kinds; ++K) {
                const int Kind = (K + R) % Kinds;
                const bool WithNew = Kind == Kinds - 1, Look = Kind >= 1;
                const String Name = FilesFolder + IntToStr(700000 + K) + u".png";
                T0 = NowMs();
                if (WithNew) {
                    TSearchRec F;
                    if (FindFirst(FilesFolder + IntToStr(700000 + K) + u".*", faAnyFile, F) == 0) FindClose(F);
                    TFileStream Made(Name + u".adding", fmCreate);
                }
                Save(Picture, Name, Look);
                Save(Table, Folder + u"BenchA.dat", Look);
                Save(Table, Folder + u"BenchB.dat", Look);
                if (WithNew) DeleteFile(Name + u".adding");
                Took[Kind].push_back(NowMs() - T0);
                DeleteFile(Name);
            }
            Ms["an add's file steps as f8f8f9d9's store"].push_back(Median(Took[0]));
            if (Kinds == 3) Ms["an add's file steps, saves looking for links"].push_back(Median(Took[1]));
            Ms["an add's file steps with the search and the marker"].push_back(Median(Took[Kinds - 1]));
        }
    }
    for (const auto& [Name, V] : Ms) std::printf("%-44s %10.3f\n", Name.c_str(), Median(V));
    DoneGlobals();
    return 0;
}
