// ShowColorForm: TfrmShowColor, the small window that follows the pointer
// during a screen colour pick and shows the colour of the frozen screen under
// it; TfrmPickScreen, the frozen screen shown over the whole screen while a
// pick runs; and TScreenColorPick, which runs one pick: it freezes the
// screen, shows it, gives it the mouse capture with a held left button (so
// the moves of a drag arrive there) and ends on a button release, on Escape
// or on the loss of the capture, releasing the held button on every end but
// a left release and handing the keys back where they were.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/ScreenCaptureCore.h"
#include "framework/controls/win/Forms.h"

class TfrmShowColor : public TForm {
public:
    explicit TfrmShowColor(TComponent* AOwner);
    String ClassName() const override { return u"TfrmShowColor"; }

    Integer FPickColorSource = 0;
    TBitmap* FDesktopBitmap = nullptr;  // not owned
    TPoint FDesktopOrigin;              // the screen point of the bitmap's top-left pixel
    std::function<void(ScreenCapture::TPickEndCause)> FOnPickColorEnd;
    // Set before the window is made: the window it stays above.
    HWND FOwnerWindow = nullptr;

    TColor Color() const { return FColor; }
    const String& RgbText() const { return FRgbText; }
    // Shows the frozen screen's colour under the pointer and moves beside it.
    void FollowPointer();

protected:
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;

private:
    void FormPaint(TObject*);
    void FormMouseMove(TObject*, TShiftState, Integer, Integer);
    void FormMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer);

    TColor FColor = 0;
    String FRgbText;
    bool FEnded = false;
};

// The frozen screen over the whole virtual screen while a pick runs. Every
// move and click of the pick lands on this window of the program's own: under
// Wine a window that holds the mouse hears nothing while the pointer is over
// another process's window or the bare desktop. What it shows is the picture
// the colour is taken from.
class TfrmPickScreen : public TForm {
public:
    // Screen: the frozen picture, not owned; Bounds: the screen rectangle it covers.
    TfrmPickScreen(TComponent* AOwner, const TBitmap& Screen, const TRect& Bounds);
    String ClassName() const override { return u"TfrmPickScreen"; }

    std::function<void()> OnPointerMoved;
    std::function<void(ScreenCapture::TPickEndCause)> OnPickEnd;

protected:
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;

private:
    void End(ScreenCapture::TPickEndCause Cause);

    const TBitmap& FScreen;
    bool FEnded = false;
};

// The program's colour-pick cursor in the screen's cursor set.
constexpr TCursor PickColorCursor = 13;

class TScreenColorPick {
public:
    // Called once per pick: the source code, the colour and how it ended.
    using TEnd = std::function<void(Integer Code, TColor Color, const ScreenCapture::TPickEnd& Action)>;
    // Clock: the milliseconds the wait for a closed drop-down is bounded on
    // (the platform's tick count when empty).
    explicit TScreenColorPick(TEnd OnEnd, std::function<unsigned()> Clock = {})
        : FOnEnd(std::move(OnEnd)), FClock(std::move(Clock))
    {
    }
    ~TScreenColorPick();
    TScreenColorPick(const TScreenColorPick&) = delete;
    TScreenColorPick& operator=(const TScreenColorPick&) = delete;

    // Starts a pick for the colour button (or item) of that name; a name that
    // starts none, or a pick already running, does nothing.
    void Start(const String& SourceName);
    bool Running() const { return FPickColorSource != 0; }
    // Ends a running pick with no colour, as Escape ends it.
    void Cancel() { End(ScreenCapture::peEscape); }
    TfrmShowColor* Follower() const { return FFollower; }
    TfrmPickScreen* PickScreen() const { return FPickScreen; }

private:
    void End(ScreenCapture::TPickEndCause Cause);

    TEnd FOnEnd;
    std::function<unsigned()> FClock;
    Integer FPickColorSource = 0;
    std::unique_ptr<TBitmap> FDesktopBitmap;
    TfrmShowColor* FFollower = nullptr;
    TfrmPickScreen* FPickScreen = nullptr;
    // Where the keys were as the pick began.
    HWND FActiveBefore = nullptr;
    HWND FFocusBefore = nullptr;
};
