/*
 * Fills one bitmap either from a modal selection window or from the menus open on the desktop.
 * SnapArea registers its form as the current snap window for the length of the modal run, and
 * KeyListen reaches the form only through that registration. SnapMenu finds its windows by
 * enumeration, captures each one and puts the pieces together. Both start by emptying the bitmap,
 * so an earlier picture does not survive a new run.
 */
#include "shell/win/HyImageSnap.h"

#include <vector>

#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/ExtCtrls.h"

using namespace ScreenCapture;

DArAdozuDeve::DArAdozuDeve() : FBitmap(std::make_unique<TBitmap>()) { FBitmap->SetPixelFormat(pf32bit); }

DArAdozuDeve::~DArAdozuDeve() = default;

void DArAdozuDeve::InitBitmap() { FBitmap->SetSize(0, 0); }

void DArAdozuDeve::SetStringArray(Integer Index, const String& S)
{
    if (Index >= 0 && Index < ssCount) FStrings[Index] = S;
}

bool DArAdozuDeve::SnapArea(TSnapMode Mode, bool IncludeCursor, Integer ImageWidth, Integer ImageHeight)
{
    InitBitmap();
    auto Form = std::make_unique<TfrmSnapScreen>(Application);
    SetSnapScreenWindow(Form.get());
    // Takes the registration back on every way out, an exception included. Clear is declared after
    // Form and so is destroyed before it; KeyListen can never find a form already deleted.
    struct TClear {
        ~TClear() { SetSnapScreenWindow(nullptr); }
    } Clear;
    Form->SnapScreen(IncludeCursor);
    for (Integer I = 0; I < ssCount; ++I) Form->FStrings[I] = FStrings[I];
    // A bare pointer: the bitmap stays owned here and outlives the form, which dies with this
    // call.
    Form->FBitmap = FBitmap.get();
    Form->SetSnapMode(Mode, ImageWidth, ImageHeight);
    if (OnSelectionShown) {
        TfrmSnapScreen* F = Form.get();
        auto Hook = OnSelectionShown;
        // The timer can fire only once ShowModal pumps messages, so the hook meets a running
        // window. It switches itself off first and so runs the hook once.
        auto* Start = new TTimer(F);
        Start->SetInterval(1);
        Start->OnTimer = [F, Start, Hook](TObject*) {
            Start->SetEnabled(false);
            Hook(F);
        };
    }
    return Form->ShowModal() == mrOk;
}

namespace {

struct TMenuRow {
    HWND Wnd;
    TRect R;
};

// EnumWindows goes from the top of the Z order down, so Rows is sorted topmost first. A window
// whose rectangle cannot be read is skipped, and TRUE keeps the enumeration going.
BOOL CALLBACK EnumMenuWindows(HWND W, LPARAM Param)
{
    auto* Rows = reinterpret_cast<std::vector<TMenuRow>*>(Param);
    const LONG Style = GetWindowLongW(W, GWL_STYLE), Ex = GetWindowLongW(W, GWL_EXSTYLE);
    RECT R;
    if (!GetWindowRect(W, &R)) return TRUE;
    TWindowFacts F;
    F.Visible = IsWindowVisible(W);
    F.Topmost = Ex & WS_EX_TOPMOST;
    F.ControlParent = Ex & WS_EX_CONTROLPARENT;
    F.SizeFrame = Style & WS_THICKFRAME;
    F.Disabled = Style & WS_DISABLED;
    F.ToolWindow = Ex & WS_EX_TOOLWINDOW;
    F.Transparent = Ex & WS_EX_TRANSPARENT;
    F.ClipSiblings = Style & WS_CLIPSIBLINGS;
    F.Width = R.right - R.left;
    if (IsMenuWindow(F)) Rows->push_back({W, TRect{R.left, R.top, R.right, R.bottom}});
    return TRUE;
}

}  // namespace

bool DArAdozuDeve::SnapMenu(bool IncludeCursor, bool& MenuExists)
{
    InitBitmap();
    MenuExists = false;
    std::vector<TMenuRow> Rows;
    EnumWindows(EnumMenuWindows, reinterpret_cast<LPARAM>(&Rows));
    if (Rows.empty()) return false;
    MenuExists = true;
    std::vector<TRect> Rects;
    for (const TMenuRow& Row : Rows) Rects.push_back(Row.R);
    TRect Union;
    // Only the first N rows are used from here on, and Union gives the size and origin of the
    // result.
    const size_t N = MenuChainLength(Rects, Union);
    std::vector<std::unique_ptr<TBitmap>> Taken;
    for (size_t I = 0; I < N; ++I) {
        auto B = std::make_unique<TBitmap>();
        CaptureScreenRect(*B, Rows[I].R, IncludeCursor, Rows[I].Wnd);
        Taken.push_back(std::move(B));
    }
    FBitmap->SetPixelFormat(pf32bit);
    FBitmap->SetSize(Union.Width(), Union.Height());
    TCanvas* D = FBitmap->Canvas();
    D->Brush()->SetColor(clWhite);
    D->FillRect(TRect{0, 0, Union.Width(), Union.Height()});
    // The topmost menu ends up on top.
    for (size_t I = N; I-- > 0;) {
        const TRect& R = Rows[I].R;
        if (Taken[I]->Empty()) continue;
        // Screen positions become bitmap positions by taking off Union's corner: a menu at left
        // 300 in a union starting at 250 is drawn at x 50. Areas no menu covers stay white.
        BitBlt(D->Handle(), R.Left - Union.Left, R.Top - Union.Top, Taken[I]->Width(), Taken[I]->Height(),
               Taken[I]->Canvas()->Handle(), 0, 0, SRCCOPY | CAPTUREBLT);
    }
    return true;
}

void DArAdozuDeve::KeyListen(MSG& Msg, bool& Handled)
{
    if (Msg.message != WM_KEYDOWN) return;
    TfrmSnapScreen* F = SnapScreenWindow();
    if (!F || !F->HandleAllocated() || !IsWindowVisible(F->Handle())) return;
    const TKeyAction A = F->Selection().Key(static_cast<Integer>(Msg.wParam));
    if (!A.Handled) return;
    Handled = true;
    if (A.Cancel) {
        F->CancelRun();
    } else if (A.Press) {
        F->PressAtCursor();
    } else {
        // Every other handled key moves the real mouse pointer: from x 200 with Dx -1 it goes to
        // 199.
        POINT P;
        ::GetCursorPos(&P);
        ::SetCursorPos(P.x + A.Dx, P.y + A.Dy);
    }
}
