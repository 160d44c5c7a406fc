/*
 * Draws bevel frames and implements two small controls. The label swaps in a second font for its
 * text while the cursor is over an enabled label with a Url, so the enter and leave messages only
 * set a flag and repaint, and the choice is made at drawing time. The speed button pairs its enter
 * and leave messages with a timer: entering starts it, each tick asks FHover what to do, and a
 * tick that finds the cursor gone can send the missing leave message itself. That message takes
 * the same path as a real leave, which stops the timer.
 */
#include "dialogs/win/HyStdCtrls.h"

#include <shellapi.h>

#include "framework/controls/win/ExtCtrls.h"

void ShellOpenUrl(const String& Url)
{
    ShellExecuteW(nullptr, L"open", WStr(Url), nullptr, nullptr, SW_SHOWNORMAL);
}

void DrawBevelFrame(TCanvas* Canvas, const TRect& Rect, TColor TopLeftColor, Integer Count, TColor BottomRightColor)
{
    Canvas->Pen()->SetWidth(1);
    // The last column and row inside the rectangle.
    TRect R{Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1};
    // Each turn shrinks R by a pixel on every side. For a Rect of 0, 0, 10, 10 the first frame
    // runs over columns and rows 0 to 9, the second over 1 to 8. The second polyline goes over the
    // top right and bottom left corners again, so both end in BottomRightColor.
    for (Integer I = 0; I < Count; ++I) {
        Canvas->Pen()->SetColor(TopLeftColor);
        Canvas->Polyline({TPoint{R.Left, R.Bottom}, TPoint{R.Left, R.Top}, TPoint{R.Right, R.Top}});
        Canvas->Pen()->SetColor(BottomRightColor);
        // A polyline leaves its last point out: the bottom edge reaches the left column.
        Canvas->Polyline({TPoint{R.Right, R.Top}, TPoint{R.Right, R.Bottom}, TPoint{R.Left - 1, R.Bottom}});
        R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    }
}

// ---------------------------------------------------------------------------
// THyLabel

THyLabel::THyLabel(TComponent* AOwner) : TCustomLabel(AOwner), FActiveFont(std::make_unique<TFont>()) {}

THyLabel::~THyLabel() = default;

void THyLabel::SetColorHighLight(TColor Value)
{
    if (FColorHighLight == Value) return;
    FColorHighLight = Value;
    Invalidate();
}

void THyLabel::SetColorShadow(TColor Value)
{
    if (FColorShadow == Value) return;
    FColorShadow = Value;
    Invalidate();
}

void THyLabel::SetDrawBorder(bool Value)
{
    if (FDrawBorder == Value) return;
    FDrawBorder = Value;
    Invalidate();
}

void THyLabel::Paint()
{
    if (OnBeforePaint) OnBeforePaint(this);
    TCustomLabel::Paint();
    // The frame comes last so that it lies over whatever the inherited painting put at the edge.
    if (FDrawBorder) DrawBevelFrame(Canvas(), ClientRect(), FColorHighLight, 1, FColorShadow);
}

void THyLabel::DoDrawText(TRect& Rect, UINT Flags)
{
    if (!ShowsActive()) {
        TCustomLabel::DoDrawText(Rect, Flags);
        return;
    }
    // The label's font with the link's look, drawn in place of its own: the
    // label's font itself stays as set (changing it would repaint again).
    FActiveFont->Assign(Font());
    if (FUseActiveColor) FActiveFont->SetColor(FActiveColor);
    FActiveFont->SetStyle(FActiveStyle);
    String Text = GetLabelText();
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    // The ellipsis flags are for drawing only; measuring must report the full text. The table is
    // indexed by EllipsisPosition, so its order has to follow that enumeration.
    if (!WordWrap() && !(Flags & DT_CALCRECT)) {
        static const UINT Ellipses[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
        Flags |= Ellipses[EllipsisPosition()];
    }
    // Empty text would measure with no height; a space gives it the height of one line.
    if ((Flags & DT_CALCRECT) && Text.empty()) Text += u' ';
    HDC DC = Canvas()->Handle();
    TSelectedObject Selected(DC, FActiveFont->Handle());
    const int Mode = SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(FActiveFont->Color())));
    RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    DrawTextW(DC, WStr(Text), static_cast<int>(Text.size()), &R, Flags);
    // Only a measuring call hands its rectangle back; when drawing, the caller's Rect stays as it
    // was.
    if (Flags & DT_CALCRECT) Rect = TRect{R.left, R.top, R.right, R.bottom};
    SetBkMode(DC, Mode);
}

void THyLabel::CMMouseEnter(TMessage& Message)
{
    TCustomLabel::CMMouseEnter(Message);
    if (ComponentState() & csDesigning) return;
    // Kept even without a Url, so one set while the cursor is already inside counts at the next
    // paint.
    FMouseIn = true;
    if (!FUrl.empty()) Invalidate();
}

void THyLabel::CMMouseLeave(TMessage& Message)
{
    TCustomLabel::CMMouseLeave(Message);
    if (ComponentState() & csDesigning) return;
    FMouseIn = false;
    if (!FUrl.empty()) Invalidate();
}

void THyLabel::Click()
{
    TCustomLabel::Click();
    // FUrl is read after the inherited click, so a change made during that click decides what is
    // opened.
    if (!FUrl.empty() && FOpenUrl) FOpenUrl(FUrl);
}

// ---------------------------------------------------------------------------
// THySpeedButton

THySpeedButton::THySpeedButton(TComponent* AOwner) : inherited(AOwner)
{
    SetColor(clBtnFace);
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(100);
    FTimer->OnTimer = [this](TObject* Sender) { TimerStep(Sender); };
}

THySpeedButton::~THySpeedButton() = default;

Cardinal THySpeedButton::TimerInterval() const { return FTimer->Interval(); }

void THySpeedButton::SetTimerInterval(Cardinal Value) { FTimer->SetInterval(Value); }

void THySpeedButton::Paint()
{
    // Filled before the inherited painting, which would otherwise be covered by the colour.
    if (TransparentStyle() && Flat() && Color() != clBtnFace) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(ClientRect());
    }
    inherited::Paint();
}

void THySpeedButton::CMMouseEnter(TMessage& Message)
{
    inherited::CMMouseEnter(Message);
    // A repeated enter during the same stay ends here, so OnMouseEnter and the trigger start are
    // not run twice.
    if (FHover.Entered()) return;
    if (OnMouseEnter) OnMouseEnter(this);
    if (ComponentState() & csDesigning) return;
    FHover.Enter(FTriggerCount, [this](bool& IsTrigger) {
        if (OnTriggerStart) OnTriggerStart(this, IsTrigger);
    });
    // Also without trigger steps: the timer is what notices a leave that never came.
    FTimer->SetEnabled(true);
}

void THySpeedButton::CMMouseLeave(TMessage& Message)
{
    inherited::CMMouseLeave(Message);
    FTimer->SetEnabled(false);
    if (OnMouseLeave) OnMouseLeave(this);
    FHover.Leave();
}

void THySpeedButton::TimerStep(TObject*)
{
    const bool Over = FindDragTarget(Mouse->CursorPos(), true) == this;
    const THoverTrigger::TStep S = FHover.Step(Over, Enabled(), FTriggerCount);
    if (S.StopTimer) FTimer->SetEnabled(false);
    // Goes through the control's own message handling and so reaches CMMouseLeave, which fires
    // OnMouseLeave and resets the hover.
    if (S.SendLeave) Perform(CM_MOUSELEAVE, 0, 0);
    if (!S.Fire) return;
    if (FSimulateClick) {
        // Steps alternate a button that may be all up: down on one, up on the next. In a group
        // that needs one button down, the state is left alone.
        if (GroupIndex() > 0 && AllowAllUp()) SetDown(!Down());
        if (OnClick) OnClick(this);
    }
    if (S.Trigger && OnTimerTrigger) OnTimerTrigger(this);
}
