// The largest picture the program opens (30,000,000 pixels), worked as a user
// works it in the main window: opened, an effect applied through its dialog,
// a rectangle drawn on it with the mouse, saved. The memory the process
// committed at its peak stays within what a 32-bit process may commit beside
// the session's pools. A program of its own: the peak is the process's.
#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../dialogs/win/DialogTest.h"

#include "Component/Raster32/Ras32_MemoryBudget.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/EffectPreview.h"
#include "dialogs/win/ImageDirection.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "filters/FiltersStartup.h"
#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HyMediaPack_Win.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/EffectLauncher.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

class TEditorStartup : public testing::Environment {
public:
    void SetUp() override
    {
        InstallFilters();
        InstallImageControls();
        InstallMediaPackPlatform();
        InstallImageDrawHooks();
    }
};
testing::Environment* const GEditorStartup = testing::AddGlobalTestEnvironment(new TEditorStartup);

// Every question answered no, every message kept, saves named by the test.
class TPrompts : public TDocumentPrompts {
public:
    std::vector<String> Messages;
    String SaveName;
    Integer SaveFilterIndex = 2;  // PNG
    void ShowMessage(const String& Text) override { Messages.push_back(Text); }
    Integer Ask(const String&, Cardinal) override { return IDNO; }
    String ChooseOpenFile(const String&, const String&) override { return String(); }
    String ChooseSaveFile(const String&, const String&, Integer, Integer& FilterIndex) override
    {
        FilterIndex = SaveFilterIndex;
        return SaveName;
    }
    bool JpgOptions(TImageDraw&) override { return true; }
    bool BmpOptions(TImageDraw&) override { return true; }
};

// The most the process has committed so far. Where the system's own peak
// follows only the present (Wine gives the present private memory as the
// peak), the peak of the resident memory stands in: every raster the
// program makes is written, so it is resident.
int64_t PeakCommit()
{
    PROCESS_MEMORY_COUNTERS Counters = {};
    Counters.cb = sizeof Counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters)) return -1;
    return static_cast<int64_t>(std::max(Counters.PeakPagefileUsage, Counters.PeakWorkingSetSize));
}

class LargestDocument : public GlobalsTest {
protected:
    TSkinClockScope Clock;
    TfrmZezavEzazer* Main = nullptr;
    TPrompts Prompts;

    void TearDown() override
    {
        if (Main) Main->Presets().StopWorker();
        delete Main;
        guitest::Pump();
        GlobalsTest::TearDown();
    }
};

}  // namespace

TEST_F(LargestDocument, OpensTakesAnEffectAndAnObjectAndSavesWithinTheMemoryBudget)
{
    constexpr Integer W = 6000, H = 5000;
    static_assert(int64_t(W) * H == MaxPicturePixels);
    const String Photo = Dir / u"largest.jpg";
    {
        // A photo's colours change across it: a ramp in each direction.
        TBitmap32 B;
        B.SetSize(W, H);
        for (Integer Y = 0; Y < H; ++Y) {
            TColor32* Row = B.Bits() + static_cast<size_t>(Y) * W;
            for (Integer X = 0; X < W; ++X)
                Row[X] = 0xFF000060u | static_cast<TColor32>(X * 255 / W) << 16 | static_cast<TColor32>(Y * 255 / H) << 8;
        }
        SaveBitmap32ToFile(&B, Photo, ifJpg, 9);
    }

    Main = new TfrmZezavEzazer(nullptr);
    Main->Documents().SetPrompts(&Prompts);
    Main->Show();
    WaitShown(Main);
    TOpenDocuments& Docs = Main->Documents();
    ASSERT_TRUE(Docs.OpenImageFile(Photo));
    TImageDraw* Doc = Docs.Live();
    ASSERT_NE(Doc, nullptr);
    ASSERT_EQ(Doc->Width(), W);
    ASSERT_EQ(Doc->Height(), H);
    const int64_t Opened = PeakCommit();

    // An effect through its dialog: previewed, then applied with OK.
    TEffectLauncher& E = Main->Effects();
    bool Seen = false;
    E.OnDialogShown = [&](TForm& D) {
        auto* F = dynamic_cast<TfrmImageDirection*>(&D);
        ASSERT_NE(F, nullptr);
        WhenModal(F, [&, F] {
            Seen = true;
            Clock.Clock.Advance(FirstPreviewDelay);
            guitest::Pump();
            ClickToClose(F, F->btnOk);
        });
    };
    // Fade works towards the picture's edges.
    const TPoint Probes[] = {{W / 2, 2}, {W / 2, H - 3}, {2, H / 2}, {W - 3, H / 2}};
    std::vector<TColor32> Before;
    for (const TPoint& P : Probes) Before.push_back(Doc->SrcBmp()->Pixel(P.X, P.Y));
    Doc->SetEffectMode(emFade);
    EXPECT_TRUE(E.ShowEffectDialog(u"Fade"));
    ASSERT_TRUE(Seen);
    Integer Changed = 0;
    for (size_t I = 0; I < Before.size(); ++I)
        if (Doc->SrcBmp()->Pixel(Probes[I].X, Probes[I].Y) != Before[I]) ++Changed;
    EXPECT_GT(Changed, 0) << "the effect changed nothing";
    const int64_t Effect = PeakCommit();

    // A rectangle dragged on the canvas with the real mouse.
    // Around the middle of the view, wherever the picture is scrolled.
    TImgView32& View = *Main->Image();
    const TPoint Middle{View.Width() / 2, View.Height() / 2};
    auto Screen = [&](Integer DX, Integer DY) { return View.ClientToScreen(TPoint{Middle.X + DX, Middle.Y + DY}); };
    Main->CanvasInput().Tool().Type = shRectangle;
    guitest::MovePointer(Screen(-80, -50));
    guitest::LeftButton(true);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Doc->Pointer().Keys.LeftDown; }))
        << "the canvas did not take the pressed button; there is " << guitest::WindowAt(Screen(-80, -50));
    guitest::MovePointer(Screen(0, 0));
    guitest::MovePointer(Screen(80, 50));
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !Doc->Pointer().Keys.LeftDown; }));
    guitest::Pump();
    ASSERT_EQ(ShapeCount(*Doc->DT()), 1);
    const int64_t Drawn = PeakCommit();

    // Saved under a new name, as a PNG.
    Prompts.SaveName = Dir / u"edited.png";
    ASSERT_TRUE(Docs.SaveAs());
    ASSERT_TRUE(FileExists(Dir / u"edited.png"));
    EXPECT_TRUE(Prompts.Messages.empty());
    const int64_t Saved = PeakCommit();

    constexpr int64_t MB = MemoryBudget::MB;
    RecordProperty("PeakMBOpened", static_cast<int>(Opened / MB));
    RecordProperty("PeakMBEffect", static_cast<int>(Effect / MB));
    RecordProperty("PeakMBDrawn", static_cast<int>(Drawn / MB));
    RecordProperty("PeakMBSaved", static_cast<int>(Saved / MB));
    std::printf("peak commit: %d MB opened, %d MB with the effect, %d MB drawn, %d MB saved; budget %d MB\n",
                static_cast<int>(Opened / MB), static_cast<int>(Effect / MB), static_cast<int>(Drawn / MB),
                static_cast<int>(Saved / MB), static_cast<int>(MemoryBudget::Commit32 / MB));
    ASSERT_GT(Saved, 0);
    EXPECT_LE(Saved, MemoryBudget::Commit32)
        << "peak commit " << Saved / MB << " MB (opened " << Opened / MB << ", effect " << Effect / MB << ", drawn "
        << Drawn / MB << ") over the budget of " << MemoryBudget::Commit32 / MB << " MB";
}
