// A form with one of every skinned control, made, shown, painted and freed,
// timed by this program (there is no Google Benchmark for the Windows builds):
// run under Wine on a display by scripts/bench-forms.sh.
//   bench_SkinForms_EveryControl [CYCLES] [SKIN FILE] [CLASS]   (default 100, built-in look)
// ("-" for the built-in look; CLASS, a name of the table below, times that
// class alone, CYCLES times: a run to profile.)
// Prints the median and fastest milliseconds of a whole cycle, beside the
// peer: the same form of the platform's own windows (a child window of the
// system class that each control stands for, at the same place), made with
// the platform's calls, shown, painted and destroyed.
//
// Then each class alone: a form with eight controls of the class, less the
// same form empty made just before it, per control (the median of those
// pairs, the classes taking turns), with the median class and each class's
// share of it (a class far above the median costs the form more than it
// should).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "TestStartup.h"
#include "WinTiming.h"
#include "framework/controls/win/Forms.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/SkinTreeView.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinMenus.h"
#include "skin/model/win/SFKernels_Win.h"

namespace {

void Pump()
{
    for (int i = 0; i < 20 && GetQueueStatus(QS_ALLINPUT); ++i) Application->ProcessMessages();
}

struct TSeries {
    std::vector<double> Ms;
    double Median() const
    {
        std::vector<double> S = Ms;
        std::sort(S.begin(), S.end());
        return S.empty() ? 0 : S[S.size() / 2];
    }
    double Fastest() const { return Ms.empty() ? 0 : *std::min_element(Ms.begin(), Ms.end()); }
};

// A control class of the form: how to make one at (X, Y) and the system class
// of the window that stands for it in the peer.
struct TKind {
    const char* Name;
    std::function<TControl*(TForm*)> Make;
    const wchar_t* PeerClass;
    DWORD PeerStyle;
    Integer W, H;
    // The peer's window gets the items ours gets, so both draw the same.
    std::function<void(HWND)> PeerFill = nullptr;
};

void PeerListItems(HWND W, int Count, UINT Add)
{
    for (int i = 0; i < Count; ++i) {
        const std::wstring Text = Count == 1 ? L"Item" : L"Item " + std::to_wstring(i);
        SendMessageW(W, Add, 0, reinterpret_cast<LPARAM>(Text.c_str()));
    }
}

template <class T>
std::function<TControl*(TForm*)> Maker(std::function<void(T*)> Set = nullptr)
{
    return [Set](TForm* F) -> TControl* {
        auto* C = new T(F);
        C->SetParent(F);  // items need the window
        if (Set) Set(C);
        return C;
    };
}

std::vector<TKind> Kinds()
{
    return {
        {"button", Maker<TsfSkinButton>([](auto* C) { C->SetCaption(u"OK"); }), L"BUTTON", BS_PUSHBUTTON, 80, 25},
        {"menu button", Maker<TsfSkinMenuButton>([](auto* C) { C->SetCaption(u"Menu"); }), L"BUTTON",
         BS_PUSHBUTTON, 80, 25},
        {"speed button", Maker<TsfSkinSpeedButton>([](auto* C) { C->SetCaption(u"Tool"); }), L"BUTTON",
         BS_PUSHBUTTON, 60, 25},
        {"menu speed button", Maker<TsfSkinMenuSpeedButton>([](auto* C) { C->SetCaption(u"Tool"); }), L"BUTTON",
         BS_PUSHBUTTON, 60, 25},
        {"colour button", Maker<TsfSkinColorButton>(), L"BUTTON", BS_PUSHBUTTON, 60, 25},
        {"graphic button", Maker<TsfSkinGraphicButton>(), L"BUTTON", BS_PUSHBUTTON, 60, 25},
        {"pen-style button", Maker<TsfSkinPenStyleButton>(), L"BUTTON", BS_PUSHBUTTON, 60, 25},
        {"check box", Maker<TsfSkinCheckRadioBox>([](auto* C) { C->SetCaption(u"Check"); }), L"BUTTON",
         BS_AUTOCHECKBOX, 90, 20},
        {"panel", Maker<TsfSkinPanel>([](auto* C) { C->SetCaption(u"Panel"); }), L"STATIC", SS_CENTER, 100, 50},
        {"status bar", Maker<TsfSkinStatusBar>([](auto* C) { C->SetAlign(alNone); }), STATUSCLASSNAMEW, CCS_NOPARENTALIGN, 100, 22},
        {"label", Maker<TsfSkinStdLabel>([](auto* C) { C->SetCaption(u"Label"); }), L"STATIC", 0, 60, 16},
        {"bevel", Maker<TsfSkinBevel>(), L"STATIC", SS_ETCHEDFRAME, 60, 40},
        {"scroll bar", Maker<TsfSkinScrollBar>(), L"SCROLLBAR", SBS_HORZ, 100, 19},
        {"track bar", Maker<TsfSkinTrackBar>(), TRACKBAR_CLASSW, 0, 100, 30},
        {"slider", Maker<TsfSkinSlider>(), TRACKBAR_CLASSW, 0, 100, 30},
        {"up-down", Maker<TsfSkinUpDown>(), UPDOWN_CLASSW, 0, 17, 22},
        {"edit", Maker<TsfSkinEdit>([](auto* C) { C->SetText(u"Edit"); }), L"EDIT", WS_BORDER | ES_AUTOHSCROLL,
         90, 22},
        {"numeric edit", Maker<TsfSkinNumericEdit>(), L"EDIT", WS_BORDER | ES_AUTOHSCROLL, 90, 22},
        {"spin edit", Maker<TsfSkinSpinEdit>(), L"EDIT", WS_BORDER | ES_AUTOHSCROLL, 90, 22},
        {"track edit", Maker<TsfSkinTrackEdit>(), L"EDIT", WS_BORDER | ES_AUTOHSCROLL, 90, 22},
        {"list box", Maker<TsfSkinListBox>([](auto* C) {
             for (int i = 0; i < 6; ++i) C->Items()->Add(u"Item " + IntToStr(i));
         }),
         L"LISTBOX", WS_BORDER | LBS_NOTIFY, 100, 50, [](HWND W) { PeerListItems(W, 6, LB_ADDSTRING); }},
        {"combo box", Maker<TsfSkinComboBox>([](auto* C) { C->Items()->Add(u"Item"); }), L"COMBOBOX",
         CBS_DROPDOWN, 100, 22, [](HWND W) { PeerListItems(W, 1, CB_ADDSTRING); }},
        {"font combo box", Maker<TsfSkinFontComboBox>(), L"COMBOBOX", CBS_DROPDOWN, 100, 22},
        {"font size combo box", Maker<TsfSkinFontSizeComboBox>(), L"COMBOBOX", CBS_DROPDOWN, 100, 22},
        {"tree view", Maker<TsfSkinTreeView>([](auto* C) { C->Items()->Add(nullptr, u"Node"); }), WC_TREEVIEWW,
         WS_BORDER | TVS_HASLINES, 100, 50,
         [](HWND W) {
             TVINSERTSTRUCTW Item = {};
             Item.hInsertAfter = TVI_LAST;
             Item.item.mask = TVIF_TEXT;
             Item.item.pszText = const_cast<wchar_t*>(L"Node");
             SendMessageW(W, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Item));
         }},
        {"tab control", Maker<TsfSkinTabControl>([](auto* C) {
             C->Tabs()->Add(u"One");
             C->Tabs()->Add(u"Two");
         }),
         WC_TABCONTROLW, 0, 100, 50,
         [](HWND W) {
             const wchar_t* Names[] = {L"One", L"Two"};
             for (int i = 0; i < 2; ++i) {
                 TCITEMW Tab = {};
                 Tab.mask = TCIF_TEXT;
                 Tab.pszText = const_cast<wchar_t*>(Names[i]);
                 SendMessageW(W, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&Tab));
             }
         }},
        {"page control", Maker<TsfSkinPageControl>(), WC_TABCONTROLW, 0, 100, 50},
        {"horizontal image list", Maker<TsfSkinHorzListBox>([](auto* C) { C->Items()->Add()->SetCaption(u"Item"); }),
         L"LISTBOX", WS_BORDER, 100, 50, [](HWND W) { PeerListItems(W, 1, LB_ADDSTRING); }},
        {"scroll box", Maker<TsfSkinScrollBox>(), L"STATIC", SS_BLACKFRAME, 100, 50},
        {"colour grid", Maker<TsfSkinColorGrid>(), L"STATIC", SS_GRAYRECT, 100, 50},
    };
}

// Eight columns of 110 x 60 cells.
TPoint Cell(size_t I) { return {Integer(8 + (I % 6) * 112), Integer(8 + (I / 6) * 62)}; }

void Place(TControl* C, TForm* F, const TKind& K, TPoint P)
{
    C->SetParent(F);
    C->SetBounds(P.X, P.Y, K.W, K.H);
}

void Skin(TForm* F, TsfSkinData* SD)
{
    if (!SD) return;
    std::vector<IsfSkinnedControl*> All;
    CollectSkinnedControls(F, All);
    for (IsfSkinnedControl* C : All) C->SetSkinData(SD);
}

// One cycle of a form made by Fill: make, show and paint, free.
struct TCycle {
    double Make, Show, Free;
};
TCycle FormCycle(const std::function<void(TForm*)>& Fill, TsfSkinData* SD)
{
    const double T0 = NowMs();
    auto* F = new TForm(nullptr);
    F->SetBounds(40, 40, 700, 420);
    Fill(F);
    Skin(F, SD);
    const double T1 = NowMs();
    F->Show();
    UpdateWindow(F->Handle());
    Pump();
    const double T2 = NowMs();
    delete F;
    Pump();
    return {T1 - T0, T2 - T1, NowMs() - T2};
}

// The peer: the form's windows without the framework.
double PeerCycle(const std::vector<TKind>& K)
{
    const double T0 = NowMs();
    HINSTANCE Inst = GetModuleHandleW(nullptr);
    HWND Top = CreateWindowExW(0, L"PeerSkinForm", L"Every control", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                               700, 420, nullptr, nullptr, Inst, nullptr);
    HFONT Font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (size_t I = 0; I < K.size(); ++I) {
        const TPoint P = Cell(I);
        HWND C = CreateWindowExW(0, K[I].PeerClass, L"Item", WS_CHILD | WS_VISIBLE | K[I].PeerStyle, P.X, P.Y, K[I].W,
                                 K[I].H, Top, nullptr, Inst, nullptr);
        SendMessageW(C, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        if (K[I].PeerFill) K[I].PeerFill(C);
    }
    ShowWindow(Top, SW_SHOW);
    UpdateWindow(Top);
    Pump();
    DestroyWindow(Top);
    Pump();
    return NowMs() - T0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    InstallSkinKernelsWin();
    InstallSkinFrameMenuServices();
    const int Cycles = argc > 1 ? std::max(3, _wtoi(argv[1])) : 100;
    TsfSkinData SkinData(nullptr);
    TsfSkinData* SD = argc > 2 && std::wcscmp(argv[2], L"-") != 0 &&
                              SkinData.LoadFromCompressedFile(reinterpret_cast<const char16_t*>(argv[2]))
                          ? &SkinData
                          : nullptr;
    const std::vector<TKind> K = Kinds();
    std::string Only;
    if (argc > 3)
        for (const wchar_t* C = argv[3]; *C; ++C) Only += char(*C);
    WNDCLASSW WC = {};
    WC.lpfnWndProc = DefWindowProcW;
    WC.hInstance = GetModuleHandleW(nullptr);
    WC.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    WC.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    WC.lpszClassName = L"PeerSkinForm";
    RegisterClassW(&WC);

    if (!Only.empty()) {
        for (const TKind& Kind : K) {
            if (Only != Kind.Name) continue;
            TSeries Filled, Make, Show, Free;
            for (int I = -1; I < Cycles; ++I) {
                const TCycle C = FormCycle(
                    [&](TForm* F) {
                        for (int N = 0; N < 8; ++N) Place(Kind.Make(F), F, Kind, Cell(size_t(N)));
                    },
                    SD);
                if (I < 0) continue;
                Filled.Ms.push_back(C.Make + C.Show + C.Free);
                Make.Ms.push_back(C.Make);
                Show.Ms.push_back(C.Show);
                Free.Ms.push_back(C.Free);
            }
            std::printf("%s: a form of 8, median %.2f ms, fastest %.2f ms (make %.2f, show and paint %.2f, "
                        "free %.2f)\n",
                        Kind.Name, Filled.Median(), Filled.Fastest(), Make.Median(), Show.Median(), Free.Median());
            return 0;
        }
        std::printf("no class \"%s\"\n", Only.c_str());
        return 1;
    }
    auto Every = [&](TForm* F) {
        for (size_t I = 0; I < K.size(); ++I) Place(K[I].Make(F), F, K[I], Cell(I));
    };
    TSeries Whole, Make, Show, Free, Peer;
    // The first rounds make the classes, fonts and caches both sides keep.
    for (int I = -3; I < Cycles; ++I) {
        const TCycle C = FormCycle(Every, SD);
        const double P = PeerCycle(K);
        if (I < 0) continue;
        Whole.Ms.push_back(C.Make + C.Show + C.Free);
        Make.Ms.push_back(C.Make);
        Show.Ms.push_back(C.Show);
        Free.Ms.push_back(C.Free);
        Peer.Ms.push_back(P);
    }
    std::printf("%d cycles, %s, %zu controls\n", Cycles, SD ? "skinned" : "built-in look", K.size());
    auto Row = [](const char* Name, const TSeries& S) {
        std::printf("%-34s median %8.2f ms  fastest %8.2f ms\n", Name, S.Median(), S.Fastest());
    };
    Row("cycle (every skinned control)", Whole);
    Row("  make the form", Make);
    Row("  show and paint", Show);
    Row("  free", Free);
    Row("cycle (platform peer)", Peer);
    std::printf("skinned / peer (medians) %.2fx\n\n", Whole.Median() / Peer.Median());

    // Each class alone: eight of it, less the empty form made just before it,
    // per control; the median of those pairs. The classes take turns round by
    // round, so a busy moment of the machine falls on every class alike
    // instead of on the one measured then.
    constexpr int Each = 8;
    const int ClassCycles = std::max(3, Cycles / 2);
    std::vector<TSeries> Pairs(K.size());
    for (int I = -1; I < ClassCycles; ++I) {
        for (size_t J = 0; J < K.size(); ++J) {
            const TCycle E = FormCycle([](TForm*) {}, SD);
            const TCycle C = FormCycle(
                [&](TForm* F) {
                    for (int N = 0; N < Each; ++N) Place(K[J].Make(F), F, K[J], Cell(size_t(N)));
                },
                SD);
            if (I < 0) continue;
            Pairs[J].Ms.push_back(((C.Make + C.Show + C.Free) - (E.Make + E.Show + E.Free)) / Each);
        }
    }
    std::vector<double> PerControl(K.size());
    for (size_t J = 0; J < K.size(); ++J) PerControl[J] = std::max(0.0, Pairs[J].Median());
    std::vector<double> Sorted = PerControl;
    std::sort(Sorted.begin(), Sorted.end());
    const double Median = Sorted[Sorted.size() / 2];
    std::printf("per control (a form of %d, less the empty form before it; the median of %d pairs), median class %.3f ms:\n", Each, ClassCycles, Median);
    for (size_t J = 0; J < K.size(); ++J)
        std::printf("  %-26s %7.3f ms  %5.2fx the median\n", K[J].Name, PerControl[J],
                    Median > 0 ? PerControl[J] / Median : 0.0);
    return 0;
}
