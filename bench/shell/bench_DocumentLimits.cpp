// The documents at and just over every limit a document has, each opened by
// the main window's open command as a user opens a picture, timed from the
// command to the moment every window is painted again (run under Wine by
// scripts/bench-document-limits.sh):
//   bench_DocumentLimits [REPEATS [NAME]]   (default 3; NAME: only the
//                                           documents whose row names it)
// Each row gives the median and the fastest time, the memory the process
// holds with the document painted and the most it held so far (private
// bytes; run one document alone for its own peak), and what the program said
// (empty when the document opened). Goal: every one opened or refused in
// under 3 s, the refusal naming its limit, well within a 32-bit process.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <psapi.h>

#include "foundation/HyDataTable.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/Classes.h"
#include "shell/LimitDocuments.h"
#include "shell/MainWindowBench.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"

namespace {

// The messages the open command gives, kept instead of shown; nothing is
// asked and no dialog is opened.
class TKeptPrompts : public TDocumentPrompts {
public:
    String Said;
    void ShowMessage(const String& Text) override { Said += (Said.empty() ? u"" : u" / ") + Text; }
    Integer Ask(const String&, Cardinal) override { return IDNO; }
    String ChooseOpenFile(const String&, const String&) override { return String(); }
    String ChooseSaveFile(const String&, const String&, Integer, Integer&) override { return String(); }
    bool JpgOptions(TImageDraw&) override { return false; }
    bool BmpOptions(TImageDraw&) override { return false; }
};

std::unique_ptr<TBitmap32> Plain(Integer W, Integer H, TColor32 Color)
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(W, H);
    B->Clear(Color);
    return B;
}

struct TLimitCase {
    const char* Name;
    String Image;
};

// The private bytes the process holds now and the most it held, in MB.
std::pair<double, double> HeldMb()
{
    PROCESS_MEMORY_COUNTERS C{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C)) return {-1, -1};
    return {C.PagefileUsage / 1048576.0, C.PeakPagefileUsage / 1048576.0};
}

// The documents at the object limit: one look each, and every look in turn.
struct TObjectsCase {
    const char* Name;
    const char16_t* File;
    TLimitDocument Kind;
};
constexpr TObjectsCase AtObjectLimit[] = {
    {"10,000 rectangles (at the object limit)", u"objects_10000.bmp", TLimitDocument::Objects10000},
    {"10,000 translucent rectangles", u"translucent_10000.bmp", TLimitDocument::TranslucentRectangles},
    {"10,000 translucent rectangles of 890 x 690", u"translucent_large_10000.bmp",
     TLimitDocument::LargeTranslucentRectangles},
    {"10,000 turned rectangles", u"turned_10000.bmp", TLimitDocument::TurnedRectangles},
    {"10,000 ellipses with shadows", u"ellipses_10000.bmp", TLimitDocument::ShadowedEllipses},
    {"10,000 texts", u"texts_10000.bmp", TLimitDocument::Texts},
    {"10,000 objects of every kind", u"every_kind_10000.bmp", TLimitDocument::EveryKind},
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int Repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    const std::string Only = argc > 2 ? UTF8Encode(String(reinterpret_cast<const char16_t*>(argv[2]))) : "";
    const String Data = StartProgramForBench(u"lm_bench_limits_");

    // The documents, written before anything is timed.
    std::vector<TLimitCase> Cases;
    {
        std::unique_ptr<TBitmap32> Small = Plain(1200, 900, 0xFF336699);
        auto WithDocument = [&](const char* Name, const char16_t* File, TLimitDocument Kind) {
            if (std::string(Name).find(Only) == std::string::npos) return;
            const String Image = Data + File;
            SaveBitmap32ToFile(Small.get(), Image, ifBmp, 24);
            WriteLimitDocument(Image + u".vuxa", *Small, Kind);
            Cases.push_back({Name, Image});
        };
        WithDocument("10,001 rectangles (over it)", u"objects_10001.bmp", TLimitDocument::Objects10001);
        WithDocument("10,000 saved selections (at their limit)", u"selections_10000.bmp",
                     TLimitDocument::Selections10000);
        WithDocument("10,001 saved selections (over it)", u"selections_10001.bmp", TLimitDocument::Selections10001);
        WithDocument("a kept original of 63.7 million pixels", u"kept_tall.bmp", TLimitDocument::KeptTallOriginal);
        WithDocument("a document file whose table claims 2 GB", u"claims_2gb.bmp", TLimitDocument::TableClaims2GB);
        const String AtLimit = Data + u"pixels_30000000.jpg", OverLimit = Data + u"pixels_30005000.jpg";
        SaveBitmap32ToFile(Plain(6000, 5000, 0xFF808080).get(), AtLimit, ifJpg, 9);
        SaveBitmap32ToFile(Plain(6001, 5000, 0xFF808080).get(), OverLimit, ifJpg, 9);
        Cases.push_back({"a JPEG of 6000 x 5000 (at the pixel limit)", AtLimit});
        Cases.push_back({"a JPEG of 6001 x 5000 (over it)", OverLimit});
        const String TallName = Data + u"tall_rle8.bmp";
        WriteTallRleBmp(TallName);
        Cases.push_back({"an 88-byte RLE8 BMP of 243 x 262,149", TallName});
        std::erase_if(Cases, [&](const TLimitCase& C) { return std::string(C.Name).find(Only) == std::string::npos; });
        // The slowest last: the rest are timed even when they run long.
        for (const TObjectsCase& C : AtObjectLimit) WithDocument(C.Name, C.File, C.Kind);
    }

    auto* Form = new TfrmZezavEzazer(nullptr);
    Form->SetBounds(0, 0, 1180, 760);
    Form->Show();
    PumpUntilPainted(Form->Handle());
    TOpenDocuments& Docs = Form->Documents();
    TKeptPrompts Prompts;
    Docs.SetPrompts(&Prompts);
    auto Paint = [&] { PumpUntilPainted(Form->Handle()); };
    auto IndexOf = [&](const String& Name) {
        for (Integer I = 0; I < Docs.OpenFileDT().ItemCount(); ++I)
            if (SameText(Docs.OpenFileDT().GetItem(I)->GetItem(1)->Text(), Name)) return I;
        return Integer(-1);
    };

    std::printf("documents at and over the limits, opened by the main window under Wine, %d repeats "
                "(ms to painted: median / fastest, and the median of the open command alone; goal 3000; "
                "a wait for painting ends at 30 s; MB held when painted / the process's peak so far)\n",
                Repeats);
    std::fflush(stdout);
    for (const TLimitCase& C : Cases) {
        std::vector<double> Ms, OpenMs;
        std::pair<double, double> Mb;
        String Said;
        for (int I = 0; I < Repeats; ++I) {
            Prompts.Said.clear();
            const double Start = NowMs();
            Docs.OpenImageFile(C.Image);
            OpenMs.push_back(NowMs() - Start);
            Paint();
            Ms.push_back(NowMs() - Start);
            Said = Prompts.Said;
            Mb = HeldMb();
            const Integer Open = IndexOf(C.Image);
            if (Open >= 0) Docs.CloseOpenDocument(0, Open);
            Paint();
        }
        std::sort(Ms.begin(), Ms.end());
        std::sort(OpenMs.begin(), OpenMs.end());
        std::printf("  %-46s %9.1f / %9.1f (open %9.1f)  %7.0f / %7.0f MB  %s  %s\n", C.Name, Ms[Ms.size() / 2],
                    Ms.front(), OpenMs[OpenMs.size() / 2], Mb.first, Mb.second, Ms[Ms.size() / 2] < 3000 ? "met " : "OVER",
                    Said.empty() ? "opened" : UTF8Encode(Said).c_str());
        std::fflush(stdout);
    }

    Docs.SetPrompts(nullptr);
    Form->Presets().StopWorker();
    delete Form;
    Pump();
    DoneGlobals();
    return 0;
}
