// The gallery window over a folder of many images, timed by this program
// (there is no Google Benchmark for the Windows builds): run under Wine by
// scripts/bench-gallery.sh.
//   bench_Gallery SOURCEFOLDER [REPEATS]
// Every "*.jpg" of SOURCEFOLDER is added to one category of a gallery folder
// of the benchmark's own (not timed). Then, each repeat, the window is made
// and shown over that folder: the time until every tile of the first screen
// shows its thumbnail, and until every image's thumbnail is read, and the
// steps to the first screen: the window made (the catalogue read), shown
// (the category's table read, its tiles made and laid out) and painted.
// Then what Wine charges to open, read and close the gallery's files on one
// thread, beside the native peer.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Component/Raster32/win/Ras32_Image.h"
#include "BenchProgram.h"
#include "WinTiming.h"
#include "dialogs/GalleryStore.h"
#include "dialogs/win/GalleryPlatform.h"
#include "dialogs/win/ImageGalleryForm.h"
#include "framework/controls/win/ExtCtrls.h"

using namespace Gallery;

namespace {

// Rows up to Count have their thumbnails.
bool Read(TDataTable* T, Integer Count)
{
    for (Integer I = 0; I < std::min(Count, T->ItemCount()); ++I)
        if (!T->GetItem(I)->Data()) return false;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_Gallery SOURCEFOLDER [REPEATS]\n");
        return 2;
    }
    const String Base = SystemTemp() + u"lm_bench_gallery\\";
    StartBenchProgram(Base + u"Data\\");
    const String Source = IncludeTrailingPathDelimiter(String(reinterpret_cast<const char16_t*>(argv[1])));
    const int Repeats = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;

    // A gallery folder of its own each run, filled before the clock starts.
    const String Folder = Base + u"Gallery" + IntToStr(static_cast<Integer>(GetTickCount() % 100000)) + u"\\";
    Integer Count = 0;
    {
        TGalleryStore Store(Folder, WinGalleryPlatform());
        Store.Open();
        const Integer Category = Store.ShownCategory();
        TSearchRec SR;
        std::vector<String> Files;
        if (FindFirst(Source + u"*.jpg", faAnyFile, SR) == 0) {
            do Files.push_back(Source + SR.Name);
            while (FindNext(SR) == 0);
            FindClose(SR);
        }
        std::sort(Files.begin(), Files.end());
        for (const String& F : Files)
            if (Store.CreateImageData(F, Category, -1) >= 0) ++Count;
        Store.Save();
    }
    std::printf("gallery of %d images (thumbnail box 110 x 82), %d repeats\n", static_cast<int>(Count), Repeats);

    std::vector<double> Reads, Made, Shown, Painted, First, All;
    Integer Screen = 0, Windows = 0;
    for (int R = 0; R < Repeats; ++R) {
        // The store's reads alone, as the window makes them: the catalogue,
        // then the table of the category shown.
        {
            const double ReadStart = NowMs();
            TGalleryStore Store(Folder, WinGalleryPlatform());
            Store.Open();
            Store.ImageTable(Store.ShownCategory());
            Reads.push_back(NowMs() - ReadStart);
        }
        const double Start = NowMs();
        auto* Form = new TfrmImageGallery(nullptr, nullptr, nullptr, Folder, WinGalleryPlatform());
        Form->SetBounds(0, 0, 800, 560);
        Made.push_back(NowMs() - Start);
        Form->Show();
        Shown.push_back(NowMs() - Start);
        // Its paint, before any thumbnail's hand-over is taken.
        RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Painted.push_back(NowMs() - Start);
        Windows = 0;
        for (Integer I = 0; I < Form->TileCount(); ++I) Windows += Form->Tile(I)->HandleAllocated();
        Pump();
        TDataTable* T = Form->Table();
        if (!T) {
            std::fprintf(stderr, "no category shown\n");
            return 1;
        }
        // The tiles of the first screen: whole rows that start inside the view.
        const Integer Rows = std::max<Integer>(1, Form->boxScroll->Height() / Form->Geometry().DisplayHeight + 1);
        Screen = std::min<Integer>(T->ItemCount(), Rows * Form->ColCount());
        while (!Read(T, Screen)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Application->ProcessMessages();
        }
        First.push_back(NowMs() - Start);
        while (!Read(T, T->ItemCount())) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Application->ProcessMessages();
        }
        All.push_back(NowMs() - Start);
        delete Form;
        Pump();
    }
    // What Wine alone charges for the files, beside the native peer: each
    // gallery photo opened, read whole and closed on one thread.
    const double ReadStart = NowMs();
    Integer Files = 0;
    {
        TSearchRec SR;
        std::vector<char> Bytes;
        const String Stored = Folder + u"Files\\";
        if (FindFirst(Stored + u"*.*", faAnyFile, SR) == 0) {
            do {
                if (SR.Attr & faDirectory) continue;
                HANDLE H = CreateFileW(WStr(Stored + SR.Name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
                if (H == INVALID_HANDLE_VALUE) continue;
                Bytes.resize(static_cast<size_t>(GetFileSize(H, nullptr)));
                DWORD Got = 0;
                ReadFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Got, nullptr);
                CloseHandle(H);
                ++Files;
            } while (FindNext(SR) == 0);
            FindClose(SR);
        }
    }
    const double ReadMs = NowMs() - ReadStart;
    auto Median = [](std::vector<double> Ms) {
        std::sort(Ms.begin(), Ms.end());
        return Ms[Ms.size() / 2];
    };
    // The steps to the first screen, each from making the window.
    std::printf("  window made (catalogue read, tree, workers)       median %8.1f ms\n", Median(Made));
    std::printf("  shown (category's table read, tiles laid out)     median %8.1f ms\n", Median(Shown));
    std::printf("  first paint (no thumbnail yet)                    median %8.1f ms\n", Median(Painted));
    std::printf("  of it the store's catalogue and table read        median %8.1f ms (read apart)\n", Median(Reads));
    std::printf("  tiles with a window at the first paint            %d of %d\n", static_cast<int>(Windows),
                static_cast<int>(Count));
    std::sort(First.begin(), First.end());
    std::sort(All.begin(), All.end());
    std::printf("  first screen of thumbnails (%3d tiles)   median %8.1f ms   fastest %8.1f ms\n",
                static_cast<int>(Screen), First[First.size() / 2], First.front());
    std::printf("  every thumbnail            (%4d images) median %8.1f ms   fastest %8.1f ms\n",
                static_cast<int>(Count), All[All.size() / 2], All.front());
    std::printf("  of it Wine's file open, read and close, one thread (%4d files) %8.1f ms, %.3f ms a file\n",
                static_cast<int>(Files), ReadMs, Files ? ReadMs / Files : 0.0);
    DoneGlobals();
    return 0;
}
