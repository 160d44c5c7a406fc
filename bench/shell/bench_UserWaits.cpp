// What a user waits for with the main window open, each step timed from the
// command to the moment every window of the main window is painted again, in
// one run (run under Wine by scripts/bench-user-waits.sh; the start of the
// program itself is bench_ProgramStart's):
//   bench_UserWaits PHOTO [REPEATS]        (PHOTO: a 6000 x 4000 JPEG)
// 1. the photo opened by the open command (the file decoded, the document
//    built, the view painted), alternating with a copy of it under another
//    name (the one opened before is closed after each step, untimed), beside
//    opening a 1920 x 1080 picture the same way; and once, a third copy
//    opened while another photo is kept in memory (its memory is fresh);
// 2. switching between the two open photos (a switched-away document is kept
//    whole), beside switching between two 1920 x 1080 ones, and between a
//    1920 x 1080 one and a photo;
// 3. one preview of the lomo effect (its dialog's recomputation and the
//    view's repaint) on the open photo, beside one copy of the photo;
// 4. saving the photo as a PNG file with its document file (and the processor
//    time that takes on all threads), and as a JPEG q90 file through the
//    atomic save, in turns with the same save unflushed;
// 5. switching the skin with the window open.
// Goals: photo opened 1.5 s, preview 250 ms, skin 300 ms, document switch 200 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <windows.h>

#include "TestStartup.h"
#include "WinTiming.h"
#include "dialogs/win/ImageEffectsForm.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/Classes.h"
#include "shell/MainWindowBench.h"
#include "shell/win/MainLocale.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/model/win/SFKernels_Win.h"
#include "skin/model/win/SkinData_Win.h"

namespace {

void Row(const char* Name, std::pair<double, double> T, const char* Goal = "")
{
    std::printf("  %-46s %9.1f / %9.1f   %s\n", Name, T.first, T.second, Goal);
    std::fflush(stdout);
}

// A 1920 x 1080 JPEG of the photo's centre.
void WriteSmallPicture(TBitmap32& Photo, const String& Name)
{
    TBitmap32 Small;
    Small.SetSize(1920, 1080);
    Small.Draw(0, 0, TRect{2000, 1500, 3920, 2580}, &Photo);
    SaveBitmap32ToFile(&Small, Name, ifJpg, 9);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_UserWaits PHOTO [REPEATS]\n");
        return 2;
    }
    const String Photo = String(reinterpret_cast<const char16_t*>(argv[1]));
    const int Repeats = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    const String Data = StartProgramForBench(u"lm_bench_userwaits_");
    const String PhotoA = Data + u"photo_a.jpg", PhotoB = Data + u"photo_b.jpg", PhotoC = Data + u"photo_c.jpg";
    const String SmallA = Data + u"small_a.jpg", SmallB = Data + u"small_b.jpg";
    CopyFileW(reinterpret_cast<const wchar_t*>(Photo.c_str()), reinterpret_cast<const wchar_t*>(PhotoA.c_str()), FALSE);
    CopyFileW(reinterpret_cast<const wchar_t*>(Photo.c_str()), reinterpret_cast<const wchar_t*>(PhotoB.c_str()), FALSE);
    CopyFileW(reinterpret_cast<const wchar_t*>(Photo.c_str()), reinterpret_cast<const wchar_t*>(PhotoC.c_str()), FALSE);
    {
        bool HasAlpha = false;
        Integer Depth = -1;
        std::unique_ptr<TBitmap32> Decoded = LoadImageToBitmap32(Photo, HasAlpha, Depth);
        if (!Decoded || Decoded->Width() < 3920 || Decoded->Height() < 2580) {
            std::fprintf(stderr, "the photo must be a picture of at least 3920 x 2580\n");
            return 2;
        }
        WriteSmallPicture(*Decoded, SmallA);
        WriteSmallPicture(*Decoded, SmallB);
    }

    auto* Form = new TfrmZezavEzazer(nullptr);
    Form->SetBounds(0, 0, 1180, 760);
    Form->Show();
    PumpUntilPainted(Form->Handle());
    TOpenDocuments& Docs = Form->Documents();
    auto Paint = [&] { PumpUntilPainted(Form->Handle()); };
    auto IndexOf = [&](const String& Name) {
        for (Integer I = 0; I < Docs.OpenFileDT().ItemCount(); ++I)
            if (SameText(Docs.OpenFileDT().GetItem(I)->GetItem(1)->Text(), Name)) return I;
        return Integer(-1);
    };

    std::printf("what a user waits for, main window 1180 x 760 under Wine, %d repeats (ms: median / fastest)\n",
                Repeats);
    auto Close = [&](const String& Name) {
        const Integer I = IndexOf(Name);
        if (I >= 0) Docs.CloseOpenDocument(0, I);
        Paint();
    };
    // 1. Opening: each open is of a file not open now; the other goes after
    // it (not timed), so that no step finds its document kept.
    auto OpenAlternately = [&](const String& A, const String& B) {
        std::vector<double> Ms;
        for (int I = 0; I < Repeats; ++I) {
            const bool Second = I % 2 != 0;
            const double Start = NowMs();
            Docs.OpenImageFile(Second ? B : A);
            Paint();
            Ms.push_back(NowMs() - Start);
            Close(Second ? A : B);
        }
        std::sort(Ms.begin(), Ms.end());
        return std::pair<double, double>{Ms[Ms.size() / 2], Ms.front()};
    };
    Row("open a 1920 x 1080 JPEG, painted", OpenAlternately(SmallA, SmallB));
    Close(SmallA);
    Close(SmallB);
    Row("open a 6000 x 4000 JPEG, painted", OpenAlternately(PhotoA, PhotoB), "goal 1500");
    {
        // The photo open now is kept when the third opens: fresh memory.
        const double Start = NowMs();
        Docs.OpenImageFile(PhotoC);
        Paint();
        const double Ms = NowMs() - Start;
        Row("open a 6000 x 4000 JPEG beside a kept one, once", {Ms, Ms});
        Close(PhotoC);
    }

    // 2. Switching between open documents, as the strip does.
    auto SwitchBetween = [&](const String& A, const String& B) {
        Docs.OpenImageFile(A);
        Paint();
        Docs.OpenImageFile(B);
        Paint();
        bool ToA = true;
        return TimeRepeats(Repeats, [&] {
            Docs.SwitchTo(IndexOf(ToA ? A : B));
            ToA = !ToA;
            Paint();
        });
    };
    Row("switch between two 1920 x 1080 documents", SwitchBetween(SmallA, SmallB), "goal 200");
    Row("switch between two 6000 x 4000 documents", SwitchBetween(PhotoA, PhotoB), "goal 200");
    // From a small document to the photo and back: the view's picture-sized
    // bitmap changes size at every switch.
    Row("switch between 1920 x 1080 and 6000 x 4000", SwitchBetween(SmallA, PhotoA), "goal 200");
    Docs.SwitchTo(IndexOf(PhotoA));  // the photo live for the steps below
    Paint();

    // 3. An effect preview on the open photo.
    TImageDraw& Doc = *Docs.Live();
    {
        TCustomBitmap32 Copy;
        Row("baseline: one copy of the photo", TimeRepeats(Repeats, [&] { Copy.Assign(Doc.SrcBmp()); }));
    }
    {
        // Settings row 2 as a fresh installation keeps it.
        TRow Settings;
        Settings.Init(String(49, u','), u',');
        for (auto [Cell, Value] : {std::pair{25, 120}, {26, 12}, {27, 9}, {28, 12}, {29, 1}, {30, 15}, {31, 15},
                                   {0, 200}, {46, 60}, {47, 0x3060F0}, {48, 3}})
            Settings.GetItem(Cell)->SetValue(Value);
        Doc.SetEffectMode(emLomo);
        Doc.EffectRun().EffectBegin();
        auto* F = new TfrmImageEffects(nullptr, nullptr, Doc, Settings, nullptr);
        F->SetBounds(20, 20, F->Width(), F->Height());
        F->Show();
        Paint();
        Row("lomo preview on the photo, painted", TimeRepeats(Repeats, [&] {
                F->Preview().DoPreview();
                Paint();
            }),
            "goal 250");
        delete F;
        Paint();
        Doc.EffectRun().EffectEnd(false);
        Doc.SetEffectMode(emNone);
    }

    // 4. Saving as PNG with the document file.
    {
        Integer N = 0;
        // Beside the wait, the processor time the save takes on all threads
        // together: what a machine with fewer (or busier) processors waits for.
        auto ProcessorMs = [] {
            FILETIME Created, Exited, Kernel, User;
            GetProcessTimes(GetCurrentProcess(), &Created, &Exited, &Kernel, &User);
            auto Ms = [](FILETIME T) { return (double(T.dwHighDateTime) * 4294967296.0 + T.dwLowDateTime) / 1e4; };
            return Ms(Kernel) + Ms(User);
        };
        std::vector<double> Work;
        Row("save the photo as PNG (with its document file)", TimeRepeats(std::min(Repeats, 3), [&] {
                const double Before = ProcessorMs();
                Doc.File().SaveAs(Data + u"saved_" + IntToStr(N++) + u".png");
                Work.push_back(ProcessorMs() - Before);
            }));
        std::sort(Work.begin(), Work.end());
        Row("the same save's processor time, all threads", {Work[Work.size() / 2], Work.front()});
    }

    // 4b. Saving the photo as JPEG q90 as the program does (the encoder
    // streams into a temporary that is flushed to the disk, then renamed over
    // the file), in turns with the same save whose flush does nothing: what
    // the atomic save's safety costs the user.
    {
        bool HasAlpha = false;
        Integer Depth = -1;
        std::unique_ptr<TBitmap32> Picture = LoadImageToBitmap32(Photo, HasAlpha, Depth);
        struct TUnflushed : TFileStream {
            using TFileStream::TFileStream;
            void Flush() override {}
        };
        std::vector<double> Atomic, Unflushed;
        for (int I = 0; I < 2 * std::max(Repeats, 5); ++I) {
            const bool Plain = I % 2 != 0;
            SaveStreamFactory = Plain ? TSaveStreamFactory([](const String& Name) -> std::unique_ptr<TFileStream> {
                return std::make_unique<TUnflushed>(Name, fmCreate | fmShareExclusive);
            })
                                      : TSaveStreamFactory();
            const double Start = NowMs();
            SaveBitmap32ToFile(Picture.get(), Data + u"saved_q90.jpg", ifJpg, 9);
            (Plain ? Unflushed : Atomic).push_back(NowMs() - Start);
        }
        SaveStreamFactory = nullptr;
        auto Median = [](std::vector<double> Ms) {
            std::sort(Ms.begin(), Ms.end());
            return std::pair<double, double>{Ms[Ms.size() / 2], Ms.front()};
        };
        Row("save the photo as JPEG q90, atomic", Median(Atomic));
        Row("the same save without the flush", Median(Unflushed));
    }

    // 5. Skins: Cool and the stored one in turn.
    {
        Integer Turn = 0;
        Row("switch the skin, painted", TimeRepeats(Repeats, [&] {
                Form->Locale().muSkinItems[Turn++ % 2 == 0 ? 3 : 2]->Click();
                Paint();
            }),
            "goal 300");
    }

    Form->Presets().StopWorker();
    delete Form;
    Pump();
    DoneGlobals();
    return 0;
}
