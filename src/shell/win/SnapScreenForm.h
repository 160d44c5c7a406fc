// SnapScreenForm: TfrmSnapScreen, the full-screen selection window of a
// screen capture (HyImageSnap runs it). It shows a frozen screenshot and lets
// the user mark a rectangle (two presses, or Enter twice with the arrow keys
// moving the pointer), a fixed-size rectangle, a polygon or a window; an info
// box with a magnifier follows the pointer. Esc or a right-button release
// cancels. After an OK the marked pixels are in FBitmap.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/ScreenCaptureCore.h"
#include "framework/controls/win/Forms.h"

class TfrmSnapScreen : public TForm {
public:
    explicit TfrmSnapScreen(TComponent* AOwner);
    ~TfrmSnapScreen() override;
    String ClassName() const override { return u"TfrmSnapScreen"; }

    // Freezes the screen (with the cursor when IncludeCursor).
    void SnapScreen(bool IncludeCursor);
    // Takes a copy of Screen as the frozen picture instead (benchmarks).
    void SetScreenPicture(const TBitmap& Screen);
    void SetSnapMode(ScreenCapture::TSnapMode Mode, Integer W, Integer H);
    const ScreenCapture::TSnapSelection& Selection() const { return FSel; }
    // The pointer moved (what a mouse move does, for the key filter's
    // arrows and for benchmarks).
    void PointerMoved(Integer X, Integer Y);
    // A press at the cursor (the key filter's Enter).
    void PressAtCursor();
    // Esc.
    void CancelRun();
    // Paints the window's picture onto C (the window's own paint).
    void PaintOn(TCanvas* C);
    // Window mode: looks up the window under the cursor and toggles the
    // highlight (every 333 ms on the skin clock).
    void Timer1Timer();
    HWND CurHandle() const { return FCurHandle; }
    bool DisplayWindow() const { return FDisplayWindow; }
    const TRect& InfoRect() const { return FInfoRect; }

    // The result, not owned (the capture front end's bitmap).
    TBitmap* FBitmap = nullptr;
    String FStrings[ScreenCapture::ssCount];

protected:
    void Dispatch(TMessage& Message) override;

private:
    void FormShow(TObject*);
    void FormPaint(TObject*);
    void FormMouseMove(TObject*, TShiftState, Integer X, Integer Y);
    void FormMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y);
    void FormMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y);
    void FormDblClick(TObject*);
    void FormKeyDown(TObject*, Word& Key, TShiftState);
    void DrawInfoBox(TCanvas* C);
    void Settle();

    std::unique_ptr<TBitmap> FBitScreen;
    std::unique_ptr<TBitmap> FDark;  // the darkened part under the info box
    ScreenCapture::TSnapSelection FSel;
    TRect FInfoRect;
    HWND FCurHandle = nullptr;
    bool FDisplayWindow = false;
    Integer FSnapHeight = 0;
};

// The selection window of the capture that runs now (none: nullptr); the
// capture front end sets it for the time of its run.
TfrmSnapScreen* SnapScreenWindow();
void SetSnapScreenWindow(TfrmSnapScreen* Window);
