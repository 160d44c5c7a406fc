// A full redraw of a document full of texts, timed by this program (there
// is no Google Benchmark for the Windows builds): run under Wine by
// scripts/bench-text-redraw.sh, which also builds this same source against
// an earlier commit and runs the two builds in turn.
//   bench_TextRedraw [REPEATS [CASE]]
// A 6000 x 5000 document with 1,000 texts of 12 pixels in a grid, each look
// of the letters (plain, outlined, hollow, gradient, texture) with one line
// ("ooo ooo") and with two; 1,000 rectangles and an empty document as
// controls. Each case makes the document REPEATS times (default 5) and
// composes it twice: the first composition (every text met for the first
// time) and a redraw of the whole. A line per case gives the redraw's
// processor time of this thread and its wall time, and the first
// composition's processor time, medians in milliseconds.
// CASE (a case's name) runs that case alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestStartup.h"
#include "WinTiming.h"
#include "document/DocumentTestView.h"
#include "document/BenchDocument.h"
#include "document/ImageEffects.h"
#include "document/ImageRectangle.h"
#include "document/ImageText.h"
#include "document/win/ImageDraw_Win.h"
#include "framework/runtime/SysUtils.h"

namespace {
constexpr Integer W = 6000, H = 5000, Count = 1000, Columns = 40;

// Processor time of this thread in milliseconds.
double ThreadCpuMs()
{
    FILETIME Created, Ended, Kernel, User;
    GetThreadTimes(GetCurrentThread(), &Created, &Ended, &Kernel, &User);
    auto Ms = [](const FILETIME& F) {
        return static_cast<double>((static_cast<unsigned long long>(F.dwHighDateTime) << 32) | F.dwLowDateTime) / 1e4;
    };
    return Ms(Kernel) + Ms(User);
}

// The view of the benchmark's documents, drawing through the platform.
class TPlatformView : public TOffscreenView {
public:
    TPlatformView() : TOffscreenView(0, 0) {}
    TDocumentBackend* Backend() override { return &FBackend; }

private:
    TGdiDocumentBackend FBackend;
};

enum class TLook { Plain, Outlined, Hollow, Gradient, Texture, Rectangles, Empty };

struct TCase {
    const char* Name;
    TLook Look;
    const char16_t* Text;
};

const TCase Cases[] = {
    {"outlined, two lines", TLook::Outlined, u"ooo ooo\r\nooo ooo"},
    {"outlined, one line", TLook::Outlined, u"ooo ooo"},
    {"hollow, two lines", TLook::Hollow, u"ooo ooo\r\nooo ooo"},
    {"hollow, one line", TLook::Hollow, u"ooo ooo"},
    {"gradient, two lines", TLook::Gradient, u"ooo ooo\r\nooo ooo"},
    {"gradient, one line", TLook::Gradient, u"ooo ooo"},
    {"texture, two lines", TLook::Texture, u"ooo ooo\r\nooo ooo"},
    {"texture, one line", TLook::Texture, u"ooo ooo"},
    {"plain, two lines", TLook::Plain, u"ooo ooo\r\nooo ooo"},
    {"plain, one line", TLook::Plain, u"ooo ooo"},
    {"rectangles", TLook::Rectangles, u""},
    {"empty document", TLook::Empty, u""},
};

void AddTexts(TImageDraw& Doc, const TCase& C, const String& TextureFile)
{
    for (Integer I = 0; I < Count; ++I) {
        const Integer X = 20 + (I % Columns) * 148, Y = 20 + (I / Columns) * 196;
        if (C.Look == TLook::Rectangles) {
            auto* S = AddObject<TImgRectangle>(Doc, I + 1, shRectangle);
            S->SetColor(0x202020);
            S->SetFillColor(0x3060F0);
            S->SetOpacity(255);
            S->SetIsFill(true);
            S->SetIsOutline(true);
            S->SetOutWidth(2);
            S->Gradient().SetGradientMode(-1);
            S->SetSRect({X, Y, X + 120, Y + 60});
            S->CalcCenterPoint();
            S->InitPoints(false);
            S->CalcPoints(true);
            S->SetCreating(false);
            continue;
        }
        auto* S = AddObject<TImgText>(Doc, I + 1, shText);
        S->SetStyleId(0);
        S->SetIsFill(false);
        S->SetIsOutline(false);
        S->SetOpacity(255);
        S->Gradient().SetGradientMode(-1);
        S->SetText(C.Text);
        S->SetFontName(u"Arial");
        S->SetFontSize(12);
        S->SetFontColor(0x2040C0);
        S->SetFontStroke(C.Look == TLook::Outlined);
        S->SetFontStrokeEmpty(C.Look == TLook::Hollow);
        S->SetFontStrokeWidth(1);
        S->SetFontStrokeColor(0x000000);
        const bool Filled = C.Look == TLook::Gradient || C.Look == TLook::Texture;
        S->SetTextGradientMode(Filled ? 0 : -1);
        S->SetTextGradientColor(u"255/16711680");
        S->SetTextGradientOpacity(u"100/100");
        S->SetTextGradientPosition(u"0/1");
        S->SetTextGradientFillMode(C.Look == TLook::Texture ? 5 : 0);
        S->SetTextGradientTextureFileName(C.Look == TLook::Texture ? TextureFile : String());
        S->SetSRect({X, Y, X + 120, Y + 60});
        S->CalcCenterPoint();
        S->InitPoints(false);
        S->CalcPoints(true);
        S->SetCreating(false);
    }
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    InstallImageDrawHooks();
    const Integer Repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    const std::string Only = argc > 2 ? UTF8Encode(String(reinterpret_cast<const char16_t*>(argv[2]))) : "";

    // The texture: a 4 x 4 picture of its own.
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("lm_bench_text_" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(Dir);
    const String TextureFile = UTF8ToString((Dir / "tile.bmp").string());
    {
        TCustomBitmap32 Tile;
        Tile.SetSize(4, 4);
        Tile.Clear(0xFF00C000);
        Tile.SetPixel(1, 1, 0xFFC00000);
        Tile.SaveToFile(TextureFile, false);
    }

    std::printf("%-28s %12s %12s %12s %12s   (medians of %d, 6000 x 5000, 1,000 objects, 12 px text)\n",
                "case", "cpu ms", "wall ms", "first cpu ms", "ink pixels", Repeats);
    for (const TCase& C : Cases) {
        if (!Only.empty() && Only != C.Name) continue;
        std::vector<double> Cpu, Wall, First;
        Int64 Ink = 0;
        for (Integer R = 0; R < Repeats; ++R) {
            TPlatformView View;
            TImageDraw Doc(&View, TImageDrawOptions{.Width = W, .Height = H, .Color = 0xE0E0E0});
            Doc.InitBitmap();
            if (C.Look != TLook::Empty) AddTexts(Doc, C, TextureFile);
            // The first composition of a document: every text laid out.
            const double F0 = ThreadCpuMs();
            Doc.Draw();
            First.push_back(ThreadCpuMs() - F0);
            // A redraw of the whole.
            const double C0 = ThreadCpuMs(), W0 = NowMs();
            Doc.Draw();
            Wall.push_back(NowMs() - W0);
            Cpu.push_back(ThreadCpuMs() - C0);
            // What was drawn: the pixels off the background.
            Ink = 0;
            for (Integer y = 0; y < H; ++y)
                for (Integer x = 0; x < W; ++x) Ink += (Doc.Bitmap()->Pixel(x, y) & 0xFFFFFF) != 0xE0E0E0;
        }
        auto Median = [](std::vector<double>& V) {
            std::sort(V.begin(), V.end());
            return V[V.size() / 2];
        };
        std::printf("%-28s %12.1f %12.1f %12.1f %12lld\n", C.Name, Median(Cpu), Median(Wall), Median(First),
                    static_cast<long long>(Ink));
        std::fflush(stdout);
    }
    ClearTextureTable();
    std::error_code Ignored;
    std::filesystem::remove_all(Dir, Ignored);
    return 0;
}
