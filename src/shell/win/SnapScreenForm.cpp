/*
 * Shows a frozen picture of the screen in a borderless window on top of the others and lets the
 * user mark a rectangle, a polygon or a window on it. The mouse, key and timer handlers turn input
 * into calls on FSel, which holds the state of the selection; painting only reads that state back.
 * Handlers that can end the selection then call Settle, which copies the marked pixels into
 * FBitmap and sets the modal result. The picture and the snap mode have to be set before the
 * window shows.
 */
#include "shell/win/SnapScreenForm.h"

#include <algorithm>

#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinClock_Win.h"

using namespace ScreenCapture;

namespace {

constexpr Cardinal HighlightTimer = 1;
// Not owned, and neither the constructor nor the destructor touches it: whoever sets it must also
// clear it before the window goes.
TfrmSnapScreen* GSnapScreen = nullptr;

// The primary monitor's size. The window covers it from (0, 0), so client, screen and picture
// coordinates agree and cursor positions need no conversion.
Integer ScreenW() { return GetSystemMetrics(SM_CXSCREEN); }
Integer ScreenH() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace

TfrmSnapScreen* SnapScreenWindow() { return GSnapScreen; }

void SetSnapScreenWindow(TfrmSnapScreen* Window) { GSnapScreen = Window; }

TfrmSnapScreen::TfrmSnapScreen(TComponent* AOwner)
    : TForm(AOwner), FBitScreen(std::make_unique<TBitmap>()), FSel(ScreenW(), ScreenH())
{
    // Its timer runs on the skin clock, even before any skinned control exists.
    EnsureSkinWindowClock();
    SetName(u"frmSnapScreen");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    // A pointer move can repaint the whole picture; without the buffer the window would flicker.
    SetDoubleBuffered(true);
    SetBounds(0, 0, ScreenW(), ScreenH());
    SetKeyPreview(true);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-11);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnPaint = [this](TObject* S) { FormPaint(S); };
    OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y) { FormMouseMove(S, Sh, X, Y); };
    OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) { FormMouseDown(S, B, Sh, X, Y); };
    OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) { FormMouseUp(S, B, Sh, X, Y); };
    OnDblClick = [this](TObject* S) { FormDblClick(S); };
    OnKeyDown = [this](TObject* S, Word& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
}

// The timer's callback holds this window, so it must not outlive it, even when the window goes
// without passing through Settle.
TfrmSnapScreen::~TfrmSnapScreen() { SkinClock()->StopTimers(this); }

// Call this while the window is hidden, or the window itself lands in the picture.
void TfrmSnapScreen::SnapScreen(bool IncludeCursor)
{
    CaptureScreenRect(*FBitScreen, TRect{0, 0, ScreenW(), ScreenH()}, IncludeCursor, nullptr);
    // DrawInfoBox reads the rows as one DWORD per pixel, which needs 32 bits.
    FBitScreen->SetPixelFormat(pf32bit);
}

void TfrmSnapScreen::SetScreenPicture(const TBitmap& Screen)
{
    FBitScreen->Assign(const_cast<TBitmap*>(&Screen));
    FBitScreen->SetPixelFormat(pf32bit);
}

void TfrmSnapScreen::SetSnapMode(TSnapMode Mode, Integer W, Integer H)
{
    FSel.SetSnapMode(Mode, W, H);
    FSnapHeight = H;
    SetCursor(Mode == smPolygon || Mode == smFixRect ? crCross : crArrow);
    if (Mode == smWindow) {
        // Clicks go through to the windows below; only Enter confirms.
        SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT | WS_EX_LAYERED);
        // A layered window stays invisible until its attributes are set; alpha 255 keeps it fully
        // opaque.
        SetLayeredWindowAttributes(Handle(), 0, 255, LWA_ALPHA);
        // Mouse messages pass this window by in this mode, so the timer polls the cursor instead.
        // Each tick flips the highlight: a full blink takes two ticks, 666 ms.
        SkinClock()->StartTimer(this, HighlightTimer, 333, [this] { Timer1Timer(); });
    }
}

// Posted to itself as it shows: it takes the keyboard once it is on the screen.
constexpr UINT WM_SNAPTAKEKEYBOARD = WM_USER + 0x131;

void TfrmSnapScreen::FormShow(TObject*)
{
    POINT P;
    ::GetCursorPos(&P);
    // Gives the selection a current point before the first paint, without waiting for the mouse to
    // move.
    FSel.MouseMove(P.x, P.y);
    // The editor was hidden a moment ago and the activation may have gone to
    // another program's window: Enter and the arrow keys must come here.
    PostMessageW(Handle(), WM_SNAPTAKEKEYBOARD, 0, 0);
}

void TfrmSnapScreen::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SNAPTAKEKEYBOARD) {
        // The message was queued, so the window may have been hidden again by the time it arrives.
        if (IsWindowVisible(Handle())) Application->TakeKeyboard(Handle());
        return;
    }
    TForm::Dispatch(Message);
}

void TfrmSnapScreen::Timer1Timer()
{
    POINT P;
    ::GetCursorPos(&P);
    // The first visible window below this one that holds the cursor.
    FCurHandle = nullptr;
    // GW_HWNDNEXT walks down the z-order, so the first hit is the topmost window under the cursor.
    // With no hit FCurHandle stays null and the highlight is not painted, though FSel keeps its
    // last rectangle.
    for (HWND W = GetWindow(Handle(), GW_HWNDNEXT); W; W = GetWindow(W, GW_HWNDNEXT)) {
        RECT R;
        if (IsWindowVisible(W) && GetWindowRect(W, &R) && PtInRect(&R, P)) {
            FCurHandle = W;
            FSel.SetWindowRect(TRect{R.left, R.top, R.right, R.bottom});
            break;
        }
    }
    FDisplayWindow = !FDisplayWindow;
    Invalidate();
}

void TfrmSnapScreen::FormPaint(TObject*) { PaintOn(Canvas()); }

void TfrmSnapScreen::PaintOn(TCanvas* C)
{
    // The picture goes first at each paint: the inverting pens below work on what is already
    // there, and marks from the last paint are covered rather than erased.
    if (!FBitScreen->Empty()) C->Draw(0, 0, FBitScreen.get());
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetWidth(1);
    const TPoint Cur = FSel.CurPoint();
    switch (FSel.Mode()) {
    case smRect:
        if (!FSel.Started()) {
            // Cross-hair lines that invert what they cross.
            C->Pen()->SetColor(clBlack);
            C->Pen()->SetMode(pmNot);
            C->MoveTo(0, Cur.Y);
            C->LineTo(Width(), Cur.Y);
            C->MoveTo(Cur.X, 0);
            C->LineTo(Cur.X, Height());
            break;
        }
        [[fallthrough]];
    case smFixRect:
        // 255 is pure red, as a TColor keeps red in its low byte. Under pmNotXor the line comes
        // out red on white and cyan on black, so it shows on both.
        C->Pen()->SetColor(static_cast<TColor>(255));
        C->Pen()->SetMode(pmNotXor);
        C->Rectangle(FSel.CurRect());
        break;
    case smPolygon:
        if (!FSel.Points().empty()) {
            C->Pen()->SetColor(static_cast<TColor>(255));
            C->Pen()->SetMode(pmNotXor);
            C->MoveTo(FSel.Points()[0].X, FSel.Points()[0].Y);
            // The first LineTo goes to the starting point itself; the last line, to the cursor,
            // previews the next side. The outline is not closed here.
            for (const TPoint& P : FSel.Points()) C->LineTo(P.X, P.Y);
            C->LineTo(Cur.X, Cur.Y);
        }
        break;
    case smWindow:
        // The highlight blinks at the timer's pace.
        if (FDisplayWindow && FCurHandle) {
            C->Pen()->SetWidth(4);
            C->Pen()->SetColor(static_cast<TColor>(255));
            C->Pen()->SetMode(pmNotXor);
            C->Rectangle(FSel.CurRect());
        }
        break;
    default:
        break;
    }
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsSolid);
    if (FSel.Mode() != smWindow) DrawInfoBox(C);
}

void TfrmSnapScreen::DrawInfoBox(TCanvas* C)
{
    const TPoint Cur = FSel.CurPoint();
    // Wide enough for its longest line, with a margin on the right (the
    // hints of some languages are longer than the designed box).
    C->Font()->Assign(Font());
    // The lines are built twice: here only to measure them, with white standing in for the colour,
    // and again below once the pixel under the cursor has been read.
    Integer Width = InfoBoxW;
    for (const TInfoLine& Line : InfoBoxLines(FSel.Mode(), FSel.Started(), Cur, 0xFFFFFF, FSel.CurRect(), FStrings))
        Width = std::max(Width, Line.X + C->TextWidth(Line.Text) + InfoBoxMargin);
    FInfoRect = InfoBoxRect(FSel.Mode(), Cur, FSnapHeight, ScreenW(), ScreenH(), Width);
    const Integer L = FInfoRect.Left, T = FInfoRect.Top;
    // A darkened window onto the screen.
    C->Brush()->SetColor(clBlack);
    C->FillRect(FInfoRect);
    uint32_t Color = 0;
    if (!FBitScreen->Empty()) {
        TCanvas* S = FBitScreen->Canvas();
        // The screen at 100/255 over the black box.
        const Integer SL = std::max<Integer>(L, 0), ST = std::max<Integer>(T, 0);
        const Integer SR = std::min<Integer>(FInfoRect.Right, FBitScreen->Width());
        const Integer SB = std::min<Integer>(FInfoRect.Bottom, FBitScreen->Height());
        // The box may reach past the picture's edges; only the overlap is darkened, so ScanLine is
        // asked only for rows that exist.
        if (SR > SL && SB > ST) {
            if (!FDark) FDark = std::make_unique<TBitmap>();
            FDark->SetPixelFormat(pf32bit);
            FDark->SetSize(SR - SL, SB - ST);
            for (Integer Y = ST; Y < SB; ++Y) {
                const auto* From = static_cast<const DWORD*>(FBitScreen->ScanLine(Y)) + SL;
                auto* To = static_cast<DWORD*>(FDark->ScanLine(Y - ST));
                for (Integer X = 0; X < SR - SL; ++X) {
                    const DWORD P = From[X];
                    // Adding 127 rounds to the nearest value: a channel of 4 gives 527 / 255 = 2,
                    // where plain division would give 1.
                    To[X] = ((((P >> 16) & 0xFF) * 100 + 127) / 255) << 16 | ((((P >> 8) & 0xFF) * 100 + 127) / 255) << 8 |
                            (((P & 0xFF) * 100 + 127) / 255);
                }
            }
            C->Draw(SL, ST, FDark.get());
            // The outline of the box inverts what it crosses.
            C->Brush()->SetStyle(bsClear);
            C->Pen()->SetMode(pmNot);
            C->Rectangle(FInfoRect);
            C->Pen()->SetMode(pmCopy);
        }
        // The magnifier: 13 by 13 pixels round the cursor, six times.
        SetStretchBltMode(C->Handle(), COLORONCOLOR);
        // Starting 6 pixels left of and above the cursor puts its pixel in the middle of the 13.
        // Enlarged, that pixel begins at 10 + 6 * 6 = 46 and ends at 52, which is where the marker
        // below is drawn.
        StretchBlt(C->Handle(), L + 10, T + 10, 78, 78, S->Handle(), Cur.X - 6, Cur.Y - 6, 13, 13, SRCCOPY);
        // The cursor can lie outside the picture; Color then stays 0.
        if (Cur.X >= 0 && Cur.Y >= 0 && Cur.X < FBitScreen->Width() && Cur.Y < FBitScreen->Height()) {
            const DWORD Px = static_cast<const DWORD*>(FBitScreen->ScanLine(Cur.Y))[Cur.X];
            // Swaps red and blue, from the bitmap's order to that of a TColor: 0x112233 becomes
            // 0x332211.
            Color = ((Px >> 16) & 0xFF) | (Px & 0xFF00) | ((Px & 0xFF) << 16);
        }
    }
    // The centre pixel's marker; black on mid grey, where inverting shows nothing.
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetMode(CentreMarkerBlack(Color) ? pmBlack : pmNot);
    C->Rectangle(L + 46, T + 46, L + 52, T + 52);
    C->Pen()->SetMode(pmCopy);
    C->Font()->Assign(Font());
    C->Brush()->SetStyle(bsClear);
    for (const TInfoLine& Line : InfoBoxLines(FSel.Mode(), FSel.Started(), Cur, Color, FSel.CurRect(), FStrings)) {
        C->Font()->SetColor(Line.Yellow ? clYellow : clWhite);
        C->TextOut(L + Line.X, T + Line.Y, Line.Text);
    }
    C->Brush()->SetStyle(bsSolid);
}

void TfrmSnapScreen::PointerMoved(Integer X, Integer Y)
{
    if (FSel.MouseMove(X, Y)) Invalidate();
}

void TfrmSnapScreen::FormMouseMove(TObject*, TShiftState, Integer X, Integer Y) { PointerMoved(X, Y); }

void TfrmSnapScreen::FormMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    // The right button acts on release, in FormMouseUp; any other button counts as a left press.
    if (Button == mbRight) return;
    FSel.PressLeft(X, Y);
    Settle();
    Invalidate();
}

void TfrmSnapScreen::FormMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    if (Button != mbRight) return;
    FSel.ReleaseRight();
    Settle();
}

void TfrmSnapScreen::FormDblClick(TObject*)
{
    FSel.DoubleClick();
    Settle();
}

void TfrmSnapScreen::PressAtCursor()
{
    // A key press brings no mouse position, so (-1, -1) is passed in place of one.
    FSel.PressLeft(-1, -1);
    Settle();
    Invalidate();
}

void TfrmSnapScreen::CancelRun()
{
    FSel.Cancel();
    Settle();
}

void TfrmSnapScreen::FormKeyDown(TObject*, Word& Key, TShiftState)
{
    const TKeyAction A = FSel.Key(Key);
    if (!A.Handled) return;
    // Marks the key as used up, so that it goes no further; keys FSel does not handle keep their
    // value.
    Key = 0;
    if (A.Cancel) {
        CancelRun();
    } else if (A.Press) {
        PressAtCursor();
    } else {
        // The moves arrive as mouse moves.
        POINT P;
        ::GetCursorPos(&P);
        ::SetCursorPos(P.x + A.Dx, P.y + A.Dy);
    }
}

// Ends the modal run when the selection has ended; an OK copies the marked
// pixels of the frozen screen (outside a polygon's corners they stay white).
void TfrmSnapScreen::Settle()
{
    if (FSel.Result() == srRunning) return;
    SkinClock()->StopTimers(this);
    // Without a target bitmap or a picture nothing is copied, yet an OK still ends as mrOk.
    if (FSel.Result() == srOk && FBitmap && !FBitScreen->Empty()) {
        const TRect R = FSel.CurRect();
        FBitmap->SetPixelFormat(pf32bit);
        FBitmap->SetSize(R.Width(), R.Height());
        TCanvas* D = FBitmap->Canvas();
        if (FSel.Mode() == smPolygon) {
            D->Brush()->SetColor(clWhite);
            D->FillRect(TRect{0, 0, R.Width(), R.Height()});
            std::vector<POINT> Pts;
            // The region is in the target's coordinates, so the corners shift by the rectangle's
            // origin: with R.Left at 100, a corner at X 130 moves to 30.
            for (const TPoint& P : FSel.Points()) Pts.push_back(POINT{P.X - R.Left, P.Y - R.Top});
            // WINDING also keeps the inner parts of an outline that crosses itself, such as the
            // middle of a five-pointed star, which ALTERNATE would leave out.
            const TGdiObject<HRGN> Rgn(CreatePolygonRgn(Pts.data(), static_cast<int>(Pts.size()), WINDING));
            SelectClipRgn(D->Handle(), Rgn);
            D->CopyRect(TRect{0, 0, R.Width(), R.Height()}, FBitScreen->Canvas(), R);
            // Lifts the clip, or later drawing on this canvas would still be cut to the polygon.
            SelectClipRgn(D->Handle(), nullptr);
        } else {
            D->CopyRect(TRect{0, 0, R.Width(), R.Height()}, FBitScreen->Canvas(), R);
        }
    }
    SetModalResult(FSel.Result() == srOk ? mrOk : mrCancel);
}
