// A document of texts in a font the drawing cannot use, beside one in a
// font it uses, timed by this program (no Google Benchmark for the Windows
// builds): run under Wine by scripts/bench-text-fonts.sh with about 550 font
// families installed, this build beside an earlier commit's, both built from
// this source.
//   bench_TextFonts [REPEATS [CASE]]
// A 6000 x 5000 document with 1,000 plain texts of 12 pixels ("ooo ooo") in
// a grid, each case another font: one the drawing uses, a Type 1 font the
// system lists and the drawing cannot make, and a name no font has. Each
// case makes the document three times over REPEATS times (default 5) and
// composes each twice: the first composition (every text laid out for the
// first time) and a redraw of the whole. A line per case gives the redraw's
// processor time of this thread and its wall time, and the first
// composition's processor time, in milliseconds: the medians over the
// repeats of the mean of each repeat's three documents (the platform counts
// a thread's time in steps of 10 ms). The first line gives the families
// installed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestStartup.h"
#include "WinTiming.h"
#include "document/DocumentTestView.h"
#include "document/BenchDocument.h"
#include "document/ImageText.h"
#include "document/win/ImageDraw_Win.h"
#include "framework/runtime/SysUtils.h"
#include "gdiplus/win/GdiPlus_Private.h"

namespace {
constexpr Integer DocW = 6000, DocH = 5000, Count = 1000, Columns = 40, Documents = 3;

double ThreadCpuMs()
{
    FILETIME Created, Ended, Kernel, User;
    GetThreadTimes(GetCurrentThread(), &Created, &Ended, &Kernel, &User);
    auto Ms = [](const FILETIME& F) {
        return static_cast<double>((static_cast<unsigned long long>(F.dwHighDateTime) << 32) | F.dwLowDateTime) / 1e4;
    };
    return Ms(Kernel) + Ms(User);
}

class TPlatformView : public TOffscreenView {
public:
    TPlatformView() : TOffscreenView(0, 0) {}
    TDocumentBackend* Backend() override { return &FBackend; }

private:
    TGdiDocumentBackend FBackend;
};

struct TCase {
    const char* Name;
    const char16_t* Font;
};

const TCase Cases[] = {
    {"a listed font (DejaVu Sans)", u"DejaVu Sans"},
    {"a Type 1 font (C059)", u"C059"},
    {"a name no font has", u"Lumatra Bench Font Nowhere"},
};

// The families GDI+ lists of the installed fonts.
Integer InstalledFamilies()
{
    gp::GpFontCollection* Installed = nullptr;
    INT N = 0;
    if (gp::DllExports::GdipNewInstalledFontCollection(&Installed) != gp::Ok ||
        gp::DllExports::GdipGetFontCollectionFamilyCount(Installed, &N) != gp::Ok)
        return 0;
    return N;
}

void AddTexts(TImageDraw& Doc, const char16_t* Font)
{
    for (Integer I = 0; I < Count; ++I) {
        const Integer X = 20 + (I % Columns) * 148, Y = 20 + (I / Columns) * 196;
        auto* S = AddObject<TImgText>(Doc, I + 1, shText);
        S->SetStyleId(0);
        S->SetIsFill(false);
        S->SetIsOutline(false);
        S->SetOpacity(255);
        S->Gradient().SetGradientMode(-1);
        S->SetText(u"ooo ooo");
        S->SetFontName(Font);
        S->SetFontSize(12);
        S->SetFontColor(0x2040C0);
        S->SetTextGradientMode(-1);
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
    std::printf("families %d\n", static_cast<int>(InstalledFamilies()));
    std::printf("%-28s %12s %12s %12s %12s   (medians of %d, 6000 x 5000, 1,000 texts, 12 px)\n", "case", "cpu ms",
                "wall ms", "first cpu ms", "ink pixels", Repeats);
    for (const TCase& C : Cases) {
        if (!Only.empty() && Only != C.Name) continue;
        std::vector<double> Cpu, Wall, First;
        Int64 Ink = 0;
        for (Integer R = 0; R < Repeats; ++R) {
            // Documents of their own, their times averaged: the platform
            // counts a thread's time in steps of 10 ms.
            double FirstSum = 0, CpuSum = 0, WallSum = 0;
            for (Integer K = 0; K < Documents; ++K) {
                TPlatformView View;
                TImageDraw Doc(&View, TImageDrawOptions{.Width = DocW, .Height = DocH, .Color = 0xE0E0E0});
                Doc.InitBitmap();
                AddTexts(Doc, C.Font);
                const double F0 = ThreadCpuMs();
                Doc.Draw();
                FirstSum += ThreadCpuMs() - F0;
                const double C0 = ThreadCpuMs(), W0 = NowMs();
                Doc.Draw();
                WallSum += NowMs() - W0;
                CpuSum += ThreadCpuMs() - C0;
                Ink = 0;
                for (Integer y = 0; y < DocH; ++y)
                    for (Integer x = 0; x < DocW; ++x) Ink += (Doc.Bitmap()->Pixel(x, y) & 0xFFFFFF) != 0xE0E0E0;
            }
            First.push_back(FirstSum / Documents);
            Cpu.push_back(CpuSum / Documents);
            Wall.push_back(WallSum / Documents);
        }
        auto Median = [](std::vector<double>& V) {
            std::sort(V.begin(), V.end());
            return V[V.size() / 2];
        };
        std::printf("%-28s %12.1f %12.1f %12.1f %12lld\n", C.Name, Median(Cpu), Median(Wall), Median(First),
                    static_cast<long long>(Ink));
        std::fflush(stdout);
    }
    return 0;
}
