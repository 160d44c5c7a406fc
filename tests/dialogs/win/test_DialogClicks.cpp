// The one way the dialogs' window tests close a dialog: a click sent once and
// waited for, sent again only when the button never went down, and a failure
// that ends the dialog's loop instead of a test that waits for ever.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include "DialogTest.h"

namespace {

// A window of the program's own over the button for one press: it goes at
// the press, and the release reaches the button, which never went down.
class TCover {
public:
    TCover()
    {
        WNDCLASSW Class = {};
        Class.lpfnWndProc = WndProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        Class.lpszClassName = L"LmCover";
        RegisterClassW(&Class);
        FWnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"LmCover", L"Cover", WS_POPUP, 0, 0, 1, 1,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TCover() { DestroyWindow(FWnd); }
    TCover(const TCover&) = delete;
    TCover& operator=(const TCover&) = delete;
    void ShowOver(TControl* C)
    {
        const TPoint P = C->ClientToScreen(TPoint{0, 0});
        SetWindowPos(FWnd, HWND_TOPMOST, P.X, P.Y, C->Width(), C->Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    static inline int Presses = 0;

private:
    static LRESULT CALLBACK WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        if (Msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        if (Msg == WM_LBUTTONDOWN) {
            ++Presses;
            ShowWindow(Wnd, SW_HIDE);
            return 0;
        }
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    HWND FWnd;
};

class DialogClicks : public GlobalsTest {};

}  // namespace

TEST_F(DialogClicks, AClickIsSentAgainOnlyWhenTheButtonNeverWentDown)
{
    struct TCase {
        const char* Name;
        bool Covered;        // the first press goes to a window over the button
        bool Closes;         // the button ends the dialog
        TModalResult Result;
        int Clicks;          // the button's, in all
        int Covers;          // presses the cover took
    };
    const TCase Cases[] = {
        {"the press taken by a window over the button", true, true, mrOk, 1, 1},
        {"a click the button took", false, true, mrOk, 1, 0},
        // Its press and release reached it: a second click would act twice.
        {"a button that does nothing", false, false, mrAbort, 1, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Made once the dialog's loop runs: it leaves the program's other windows disabled.
        std::unique_ptr<TCover> Cover;
        TCover::Presses = 0;
        TForm* Form = NewForm(200, 150, 300, 200);
        auto* Button = new guitest::TTestButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(100, 80, 90, 30);
        Button->ModalResult = C.Closes ? mrOk : mrNone;
        int Clicks = 0;
        Button->OnClick = [&](TObject*) { ++Clicks; };
        // Armed once the pointer is away from the button: it may rest there from a run before.
        bool Armed = false;
        Button->OnMouseMove = [&](TObject*, TShiftState, Integer, Integer) {
            if (!Armed) return;
            Armed = false;
            Cover = std::make_unique<TCover>();
            Cover->ShowOver(Button);
        };
        bool Closed = false;
        WhenModal(Form, [&] {
            guitest::MovePointer(Form->ClientToScreen(TPoint{5, 5}));
            Armed = C.Covered;
            if (C.Closes) {
                Closed = ClickToClose(Form, Button);
            } else {
                EXPECT_NONFATAL_FAILURE(Closed = ClickToClose(Form, Button),
                                        "the control took the press and the release");
            }
        });
        EXPECT_EQ(Form->ShowModal(), C.Result);
        EXPECT_EQ(Closed, C.Closes);
        EXPECT_EQ(Clicks, C.Clicks);
        EXPECT_EQ(TCover::Presses, C.Covers);
    }
}
