// A batch run over a folder of photos, timed by this program (there is no
// Google Benchmark for the Windows builds): run under Wine by
// scripts/bench-batch.sh beside the same chain in libvips.
//   bench_BatchProcess SOURCE_FOLDER OUTPUT_FOLDER
// The live document is a 4000 x 3000 picture with three recorded effects, as
// the effect dialogs record them: blur 3, invert, brightness +10 and contrast
// +10. Every listed file goes through the dialog's own run (decode, size,
// replay, JPEG at quality 90) without its pause between files. Baselines in
// the same run: decoding every file alone, and decoding and writing it
// without the replay.
#include <cstdio>

#include "TestStartup.h"
#include "WinTiming.h"
#include "dialogs/BatchProcessCore.h"
#include "dialogs/win/BatchProcessForm.h"
#include "document/BenchDocument.h"

using namespace BatchProcess;

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    InstallImageDrawHooks();
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_BatchProcess SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const String Source = IncludeTrailingPathDelimiter(FromWStr(argv[1]));
    const String Output = IncludeTrailingPathDelimiter(FromWStr(argv[2]));
    constexpr Integer W = 4000, H = 3000;

    TOffscreenView View(1000, 1000);
    TImageDraw Doc(&View, TImageDrawOptions{.Width = W, .Height = H, .Color = 0xFFFFFF});
    TDataTable UndoDT, ActionDT;
    Doc.UndoHistory().SetUndoDT(&UndoDT);
    Doc.SetActionDT(&ActionDT);
    Doc.InitBitmap();
    FillBands(Doc, W, H);
    Doc.UndoHistory().SaveUndoFirst();
    auto Record = [&](TEffectMode Mode, auto Preview) {
        Doc.SetEffectMode(Mode);
        Doc.EffectRun().EffectBegin();
        Preview();
        Doc.EffectRun().EffectEnd(true);
        Doc.SetEffectMode(emNone);
    };
    Record(emBlur, [&] { Doc.EffectRun().EffectDo(3, false); });
    Record(emInvert, [&] { Doc.EffectRun().EffectDo(0, false); });
    Record(emColorAdjust, [&] { Doc.EffectRun().ImageAdjust(10, 10, 0, 0, 0, 0, 0, 0, false); });

    TDataTable Files;
    ListSourceFiles(Source, Files);
    std::vector<String> Names;
    for (Integer i = 0; i < Files.ItemCount(); ++i) Names.push_back(ListedName(Files, i));
    const TActionCounts Counts = CountActions(Doc);
    std::printf("batch of %d files into JPEG q90, %d recorded effects, target %d x %d\n",
                static_cast<int>(Names.size()), Counts.Effects, W, H);

    const TBatchIO IO = PlatformBatchIO();
    // Decoding alone.
    double Start = NowMs();
    for (const String& N : Names) {
        bool Alpha = false;
        String Cause;
        IO.Decode(Source + N, Alpha, Cause);
    }
    const double DecodeMs = NowMs() - Start;
    // Decoding and writing without the replay.
    TBatchOptions Plain;
    Plain.Apply = baImageSize;
    Plain.Quality = 9;
    Start = NowMs();
    const TBatchResult P = TBatchRun(Doc, IO, Plain).Run(Source, Output, Names, nullptr, nullptr);
    const double PlainMs = NowMs() - Start;
    // The whole run.
    TBatchOptions Full;
    Full.Apply = baImageSize | baEffects;
    Full.Quality = 9;
    Start = NowMs();
    const TBatchResult R = TBatchRun(Doc, IO, Full).Run(Source, Output, Names, nullptr, nullptr);
    const double FullMs = NowMs() - Start;

    const double N = Names.empty() ? 1.0 : static_cast<double>(Names.size());
    std::printf("%-30s %10.1f ms  %8.1f ms a file\n", "decode_only", DecodeMs, DecodeMs / N);
    std::printf("%-30s %10.1f ms  %8.1f ms a file  (%d written, %d failed)\n", "decode_write", PlainMs, PlainMs / N,
                P.Written, P.Failed);
    std::printf("%-30s %10.1f ms  %8.1f ms a file  (%d written, %d failed)\n", "batch_three_effects", FullMs,
                FullMs / N, R.Written, R.Failed);
    if (!R.Error.empty()) std::printf("error: %s\n", UTF8Encode(R.Error).c_str());
    return R.Written == static_cast<Integer>(Names.size()) ? 0 : 1;
}
