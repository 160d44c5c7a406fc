/*
 * Shows hints in a topmost window, either at once, after a timer, or when the application raises
 * one of its own. Whatever the route, the window looks up the active hint component again for each
 * showing and takes title, image, font and transparency settings from it. Show then measures,
 * places, shapes and displays the window in that order, leaving the scaled corner points in
 * members that the region and Paint reuse. The component runs both the delayed show and the later
 * hide on a single timer id, so a new request replaces whichever step is pending; the fade has its
 * own timer, keyed to the window.
 */
#include "skin/frame/win/SkinHint.h"

#include <algorithm>

#include "framework/controls/win/Forms.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinCtrls.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFUtils.h"
#include "skin/model/sfeffbmp.h"
#include "skin/model/win/SFSkinRegion_Win.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

constexpr Cardinal HintTimerId = 1;
constexpr Cardinal FadeTimerId = 2;
constexpr Cardinal FadeInterval = 5;

// DT_CALCRECT draws nothing and grows the empty rectangle to the text's size. The result depends
// on the font now in the canvas, so callers set that first.
TRect TextSize(TCanvas* C, const String& Text)
{
    TRect R{0, 0, 0, 0};
    DrawWideText(C, Text, R, DT_CALCRECT);
    return R;
}

} // namespace

// Looks just at components owned directly by the main form, so a hint component placed on another
// form is not found. The window's activation methods show nothing when this returns null.
TsfSkinHint* FindActiveSkinHint()
{
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main) return nullptr;
    for (Integer i = 0; i < Main->ComponentCount(); ++i)
        if (auto* H = dynamic_cast<TsfSkinHint*>(Main->Components(i)); H && H->Active()) return H;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Window

TsfSkinHintWindow::TsfSkinHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

// The fade callback holds a pointer to this window, so it must be stopped before the window goes.
TsfSkinHintWindow::~TsfSkinHintWindow() { SkinClock()->StopTimers(this); }

// The system border is dropped because Paint draws the edge itself, from the skin picture or as a
// one-pixel frame.
void TsfSkinHintWindow::CreateParams(TCreateParams& Params)
{
    THintWindow::CreateParams(Params);
    Params.Style &= ~DWORD(WS_BORDER);
    if (IsWindowsXPOrLater()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TsfSkinHintWindow::WMNCPaint(TMessage& Message) { Message.Result = 0; }

// Reports the background as erased: Paint covers the whole client area from an off-screen picture,
// and erasing first would flicker.
void TsfSkinHintWindow::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

bool TsfSkinHintWindow::HasImage() const
{
    return FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
}

// Used both for measuring in Show and for drawing in Paint, so that the text fits the size worked
// out for it. The character set is applied last in either case, since it comes from the skin's
// string data when there is some, even if the face is the default font's. FspHint must be set.
void TsfSkinHintWindow::SetHintFont(TCanvas* C) const
{
    const TsfDataSkinHintWindow* D = Data();
    if (D && FspHint->UseSkinFont) {
        C->Font()->SetHeight(D->FontHeight);
        C->Font()->SetName(D->FontName);
        C->Font()->SetStyle(D->FontStyle);
    } else {
        C->Font()->Assign(FspHint->DefaultFont());
    }
    if (FSD && FSD->ResourceStrData()) C->Font()->SetCharset(FSD->ResourceStrData()->CharSet());
    else C->Font()->SetCharset(FspHint->DefaultFont()->Charset());
}

void TsfSkinHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    AExtendedStyle = false;
    FspHint = FindActiveSkinHint();
    if (!FspHint) return;
    // For the application's own hints DoShowHint has filled these fields from the control under
    // the mouse; a title or an image list there turns the call into an extended showing.
    if (!FspHint->FHintTitle.empty() || FspHint->FHintImageList) {
        ActivateHintEx(Rect, FspHint->FHintTitle, FspHint->FHintImageList, FspHint->FHintImageIndex, AHint);
        return;
    }
    Show(Rect, AHint, false, false);
}

void TsfSkinHintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

void TsfSkinHintWindow::ActivateHintEx(const TRect& Rect, const String& AHintTitle, TCustomImageList* AImageList,
                                       Integer AImageIndex, const String& AHint)
{
    AExtendedStyle = true;
    FspHint = FindActiveSkinHint();
    if (!FspHint) return;
    // Kept in members because Paint needs them again at each repaint. The image list is not owned
    // and has to outlive the showing.
    FTitle = AHintTitle;
    FImageList = AImageList;
    FImageIndex = AImageIndex;
    Show(Rect, AHint, false, false);
}

// A plain showing leaves an earlier title and image in the members; ContentSize and Paint read
// them just when AExtendedStyle is set, so that flag must be right before Show runs.
void TsfSkinHintWindow::ActivateHintFromRect(const TRect& ARect, const String& AHint, bool ATop)
{
    AExtendedStyle = false;
    FspHint = FindActiveSkinHint();
    if (!FspHint) return;
    if (!FspHint->FHintTitle.empty() || FspHint->FHintImageList) {
        AExtendedStyle = true;
        FTitle = FspHint->FHintTitle;
        FImageList = FspHint->FHintImageList;
        FImageIndex = FspHint->FHintImageIndex;
    }
    Show(ARect, AHint, true, ATop);
}

// Measures with the window's own canvas and caption, so Show has to set the font and the caption
// before calling it.
void TsfSkinHintWindow::ContentSize(Integer& W, Integer& H)
{
    TCanvas* C = Canvas();
    const TRect T = TextSize(C, Caption());
    if (!AExtendedStyle) {
        W = T.Width();
        H = T.Height();
        return;
    }
    const TRect Title = FTitle.empty() ? TRect{} : TextSize(C, FTitle);
    const bool Image = HasImage();
    HintContentSizeEx(T.Width(), T.Height(), !FTitle.empty(), Title.Width(), Title.Height(), Image,
                      Image ? FImageList->Width() : 0, Image ? FImageList->Height() : 0, W, H);
}

// Carries out one showing; callers have made sure that FspHint is not null. The order matters:
// size before place, and style, alpha, screen copy and region before the window becomes visible.
void TsfSkinHintWindow::Show(const TRect& Anchor, const String& AHint, bool FromRect, bool Top)
{
    TsfSkinData* SD = FspHint->SkinData();
    // Decided anew for each showing. Later code takes a non-null Data() to mean that the window
    // picture exists and uses it unchecked, so a skin lacking any of these falls back to the plain
    // look.
    FSD = SD && !SD->Empty && SD->HintWindow && SD->HintWindow->WindowPictureIndex != -1 &&
                  SD->ActiveBitmap(SD->HintWindow->WindowPictureIndex)
              ? SD
              : nullptr;
    HandleNeeded();
    SetHintFont(Canvas());
    SetCaption(ConvertLineSeparators(AHint, FspHint->LineSeparator()));
    Integer W = 0, H = 0;
    ContentSize(W, H);
    if (const TsfDataSkinHintWindow* D = Data()) {
        const TsfBitmap* P = FSD->ActiveBitmap(D->WindowPictureIndex);
        // A plain hint keeps 5 pixels of air; a titled one 10 across.
        W += AExtendedStyle ? 10 : 5;
        // The corner points and client rectangle for the new size are kept, as SetHintRegion and
        // Paint must map the mask and the picture onto the same layout.
        const TsfHintGeometry G =
            SkinHintGeometry(W, H, P->Width(), P->Height(), D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClRect);
        W = G.Width;
        H = G.Height;
        NewClRect = G.NewClRect;
        NewLTPoint = G.NewLTPoint;
        NewRTPoint = G.NewRTPoint;
        NewLBPoint = G.NewLBPoint;
        NewRBPoint = G.NewRBPoint;
    } else {
        // Room for the plain frame and margin. Text of 100 by 13 gives a window of 104 by 17, and
        // Paint's text area then runs from 2 to 102 across and from 2 to 16 down.
        W += 4;
        H += 4;
    }
    // Kept within the work area of the active form's monitor.
    TRect Bounds{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The active form decides the monitor, then a visible main form; with neither, the bounds stay
    // those of the primary screen.
    TCustomForm* Near = Screen ? Screen->ActiveCustomForm() : nullptr;
    if (!Near && Application->MainForm() && Application->MainForm()->Visible()) Near = Application->MainForm();
    if (Near && Near->HandleAllocated()) GetMonitorRect(Near->Handle(), true, Bounds);
    const TRect R = HintPlace(Anchor, W, H, FromRect, Top, Bounds);
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    const HWND Wnd = Handle();
    const bool Support = FspHint->AlphaBlendSupport(), Alpha = FspHint->AlphaBlend;
    const bool Animation = FspHint->AlphaBlendAnimation;
    const Byte Value = FspHint->AlphaBlendValue;
    // OldAlphaBlend remembers whether the window has the layered style, so the style is touched
    // just when the setting changes.
    if (Support && Alpha != OldAlphaBlend) {
        const LONG_PTR Ex = GetWindowLongPtrW(Wnd, GWL_EXSTYLE);
        if (OldAlphaBlend) {
            SetWindowLongPtrW(Wnd, GWL_EXSTYLE, Ex & ~LONG_PTR(WS_EX_LAYERED));
        } else {
            SetWindowLongPtrW(Wnd, GWL_EXSTYLE, Ex | WS_EX_LAYERED);
            if (!Animation) SetWindowAlpha(Wnd, Value);
        }
        OldAlphaBlend = Alpha;
    }
    // Made fully transparent before it is shown; otherwise the hint would flash at its old
    // strength before the fade begins.
    if (Support && Alpha && Animation) SetWindowAlpha(Wnd, 0);
    if (Value != OldAlphaBlendValue && Support && Alpha) {
        if (!Animation) SetWindowAlpha(Wnd, Value);
        OldAlphaBlendValue = Value;
    }
    // Without layered windows Paint mixes in a copy of the screen. It is taken before the window
    // is shown, so that a hint not yet visible is not caught in its own background.
    if (Alpha && !Support) {
        SI = std::make_unique<TBitmap>();
        SI->SetSize(R.Width(), R.Height());
        GrabScreen(R.Left, R.Top, SI.get());
    } else {
        SI.reset();
    }
    SetHintRegion();
    // SWP_NOACTIVATE leaves the focus with the form the user is working in.
    SetWindowPos(Wnd, HWND_TOPMOST, R.Left, R.Top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
    Repaint();
    // A fade left from an earlier showing must not go on stepping this one.
    SkinClock()->StopTimer(this, FadeTimerId);
    if (Support && Alpha && Animation) {
        // Stepped on the skin clock rather than in a busy loop.
        FFadeAlpha = 0;
        // The first step is taken at once, so something is visible without waiting for the clock;
        // the timer is started just if that step did not reach the full value.
        FadeStep();
        if (FFadeAlpha < Value) SkinClock()->StartTimer(this, FadeTimerId, FadeInterval, [this] { FadeStep(); });
    }
}

// Raises the alpha by one step and caps it at the target: with a value of 200, an alpha of 196 and
// a step of 8 end at 200, not 204. The target is read at each step, so a change made during the
// fade is followed.
void TsfSkinHintWindow::FadeStep()
{
    const Byte Value = FspHint ? FspHint->AlphaBlendValue : 255;
    FFadeAlpha = std::min<Integer>(FFadeAlpha + HintFadeStep(Value), Value);
    if (HandleAllocated()) SetWindowAlpha(Handle(), static_cast<uint8_t>(FFadeAlpha));
    if (FFadeAlpha >= Value) SkinClock()->StopTimer(this, FadeTimerId);
}

// Needs the corner points that Show has just computed. The region is set without a redraw because
// Show repaints afterwards, and a region from an earlier skin is removed when the current look has
// no mask.
void TsfSkinHintWindow::SetHintRegion()
{
    const TsfDataSkinHintWindow* D = Data();
    const TsfBitmap* Mask = D && D->MaskPictureIndex != -1 ? FSD->ActiveBitmap(D->MaskPictureIndex) : nullptr;
    if (Mask) {
        TRegion Rgn = CreateSkinRegion(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClRect, NewLTPoint,
                                       NewRTPoint, NewLBPoint, NewRBPoint, NewClRect, Mask, Width(), Height());
        // Noted before Release below gives up the handle.
        FHasRegion = Rgn.Handle() != nullptr;
        // The window owns the region from here on.
        SetWindowRgn(Handle(), Rgn.Release(), FALSE);
    } else if (FHasRegion) {
        SetWindowRgn(Handle(), nullptr, FALSE);
        FHasRegion = false;
    }
}

// Composes everything in an off-screen picture and copies it over in one go, which is what lets
// the background erase be skipped. The layout must agree with the size found by ContentSize and
// Show.
void TsfSkinHintWindow::Paint()
{
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0 || !FspHint) return;
    TsfBitmap B;
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    const TsfDataSkinHintWindow* D = Data();
    TRect Area{2, 2, W - 2, H - 1};
    if (D) {
        const TsfBitmap* P = FSD->ActiveBitmap(D->WindowPictureIndex);
        CreateSkinImage2(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClRect, NewLTPoint, NewRTPoint,
                         NewLBPoint, NewRBPoint, NewClRect, &B, P, {0, 0, P->Width(), P->Height()}, W, H, true,
                         D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                         D->StretchType);
        Area = NewClRect;
    } else {
        C->Brush()->SetColor(clInfoBk);
        C->FillRect({0, 0, W, H});
        TRect F{0, 0, W, H};
        Frame3D(C, F, clBtnShadow, clBtnShadow, 1);
    }
    SetHintFont(C);
    C->Font()->SetColor(D ? D->FontColor : clInfoText);
    // A clear brush keeps the text from painting boxes over the skin picture.
    C->Brush()->SetStyle(bsClear);
    const String Text = Caption();
    if (!AExtendedStyle) {
        // Skinned text is centred in the client rectangle: an area from 10 to 110 and text 60 wide
        // give X = 10 + 50 - 30 = 30. Plain text starts at the area's corner, as the window was
        // sized around it.
        if (D) {
            const TRect T = TextSize(C, Text);
            const Integer X = Area.Left + Area.Width() / 2 - T.Width() / 2;
            const Integer Y = Area.Top + Area.Height() / 2 - T.Height() / 2;
            TRect R{X, Y, X + T.Width(), Y + T.Height()};
            DrawWideText(C, Text, R, 0);
        } else {
            DrawWideText(C, Text, Area, 0);
        }
    } else {
        // Title line in bold, image at the left, text beside it.
        const Integer Inset = D ? 5 : 0;
        // Also serves as the flag for a title. At 0, image and text are centred vertically;
        // otherwise both start below the title, so a title 13 high puts them 18 below the top of
        // the area.
        Integer TitleBlock = 0;
        if (!FTitle.empty()) {
            const TFontStyles Was = C->Font()->Style();
            C->Font()->SetStyle(Was | fsBold);
            TRect T = TextSize(C, FTitle);
            TRect R{Area.Left + Inset, Area.Top, Area.Left + Inset + T.Width(), Area.Top + T.Height()};
            DrawWideText(C, FTitle, R, 0);
            C->Font()->SetStyle(Was);
            // Measured after the bold style is taken off again, in the same font that ContentSize
            // used for the title.
            TitleBlock = TextSize(C, FTitle).Height() + 5;
        }
        const TRect T = TextSize(C, Text);
        Integer X = Area.Left + Inset;
        if (HasImage()) {
            const Integer IY = TitleBlock ? Area.Top + TitleBlock
                                          : Area.Top + Area.Height() / 2 - FImageList->Height() / 2;
            FImageList->Draw(C, X, IY, FImageIndex, true);
            X += FImageList->Width() + (D ? 5 : 7);
        }
        const Integer Y = TitleBlock ? Area.Top + TitleBlock : Area.Top + Area.Height() / 2 - T.Height() / 2;
        TRect R{X, Y, D ? X + T.Width() : Area.Right, D ? Y + T.Height() : Area.Bottom};
        DrawWideText(C, Text, R, 0);
    }
    C->Brush()->SetStyle(bsSolid);
    // Transparency without layered windows: a blend with the screen behind.
    if (SI && FspHint->AlphaBlend && !FspHint->AlphaBlendSupport()) {
        // GDI may still hold the drawing above in its batch; it has to reach the bitmap before the
        // pixels are read for the blend.
        GdiFlush();
        auto From = TsfEffectBmp::CreateFromhWnd(B.Handle());
        auto To = TsfEffectBmp::CreateFromhWnd(SI->Handle());
        if (From && To) {
            // The factor is the share of the screen copy: an AlphaBlendValue of 200 gives 1 -
            // 200/255, about 0.22, and 255 leaves the hint opaque.
            From->Morph(To.get(), 1.0 - FspHint->AlphaBlendValue / 255.0);
            From->Draw(B.DC(), 0, 0);
        }
    }
    B.Draw(Canvas(), 0, 0);
}

// ---------------------------------------------------------------------------
// Component

TsfSkinHint::TsfSkinHint(TComponent* AOwner) : TComponent(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    // Owned by this component; Notification clears the pointer should the window be destroyed
    // first.
    HW = new TsfSkinHintWindow(this);
    if (ComponentState() & csDesigning) return;
    // Must be set before ShowHint is flipped, so that the remade window is of this class. Flipping
    // twice leaves the setting as it was.
    HintWindowClass = HintWindowClassOf<TsfSkinHintWindow>();
    // The application makes its hint window anew, of the new class.
    Application->SetShowHint(!Application->ShowHint());
    Application->SetShowHint(!Application->ShowHint());
    Application->OnShowHint = [this](String& S, bool& Can, THintInfo& I) { DoShowHint(S, Can, I); };
    Application->SetHintShortPause(100);
}

TsfSkinHint::~TsfSkinHint()
{
    // Pending show and hide steps call back into this object.
    SkinClock()->StopTimers(this);
    delete HW;
    HW = nullptr;
}

// Drops the pointers to the skin data and the window when either is destroyed; the show methods
// test HW for null before using it.
void TsfSkinHint::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSD) FSD = nullptr;
    if (Operation == opRemove && AComponent == HW) HW = nullptr;
}

// The free notification moves from the old skin data to the new, so that Notification hears of its
// destruction even when another owner holds it.
void TsfSkinHint::SetSkinData(TsfSkinData* Value)
{
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
}

void TsfSkinHint::SetDefaultFont(TFont* Value)
{
    // The font is copied, so the caller keeps its own; null leaves the current one in place.
    if (Value) FDefaultFont->Assign(Value);
}

void TsfSkinHint::SetAlphaBlendSupport(bool Value)
{
    // True is accepted at design time or on Windows 2000 and later. On an older system at run time
    // it becomes false, and Show takes the screen-copy way instead.
    FAlphaBlendSupport = Value && !(!(ComponentState() & csDesigning) && !IsWindows2000OrLater());
}

// Activating one component switches off the others on the main form, so that FindActiveSkinHint
// has one candidate there. The field is written directly, which leaves the application's handler
// alone until this component installs its own below.
void TsfSkinHint::SetActive(bool Value)
{
    FActive = Value;
    if (Value && Application->MainForm()) {
        TCustomForm* Main = Application->MainForm();
        for (Integer i = 0; i < Main->ComponentCount(); ++i)
            if (auto* H = dynamic_cast<TsfSkinHint*>(Main->Components(i)); H && H != this && H->FActive)
                H->FActive = false;
    }
    if (FActive && !(ComponentState() & csDesigning))
        Application->OnShowHint = [this](String& S, bool& Can, THintInfo& I) { DoShowHint(S, Can, I); };
}

// Runs before the application shows a hint and leaves title and image where the window's
// ActivateHint looks for them. Clearing first keeps the previous control's title off a control
// that has none. The user's handler comes last, so it can still change the text, the title or the
// permission to show.
void TsfSkinHint::DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo)
{
    ClearTitleAndImage();
    if (auto* S = dynamic_cast<TsfSkinControl*>(HintInfo.HintControl)) {
        FHintTitle = S->HintTitle();
        FHintImageIndex = S->HintImageIndex();
        FHintImageList = S->HintImageList();
    } else if (auto* G = dynamic_cast<TsfGraphicSkinControl*>(HintInfo.HintControl)) {
        FHintTitle = G->HintTitle();
        FHintImageIndex = G->HintImageIndex();
        FHintImageList = G->HintImageList();
    }
    if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
}

void TsfSkinHint::ClearTitleAndImage()
{
    FHintTitle.clear();
    FHintImageIndex = 0;
    FHintImageList = nullptr;
}

// HandleAllocated is asked first so that a mere query does not create the window.
bool TsfSkinHint::IsVisible() const { return HW && HW->HandleAllocated() && IsWindowVisible(HW->Handle()); }

bool TsfSkinHint::HintTimerRunning() const { return SkinClock()->TimerRunning(this, HintTimerId); }

// Reads the cursor's mask bitmap to find how far the pointer reaches below its hot spot. When a
// step fails, or the mask is not a 1-bit bitmap, the system cursor height is returned instead.
Integer TsfSkinHint::GetCursorHeightMargin() const
{
    const Integer Default = GetSystemMetrics(SM_CYCURSOR);
    ICONINFO Info{};
    if (!GetIconInfo(GetCursor(), &Info)) return Default;
    // Both bitmaps the query made are ours to delete, whatever happens below.
    const TGdiObject<HBITMAP> Mask(Info.hbmMask), Color(Info.hbmColor);
    Integer Result = Default;
    if (Info.hbmMask) {
        BITMAP BM{};
        if (GetObjectW(Info.hbmMask, sizeof(BM), &BM) && BM.bmBitsPixel == 1 && BM.bmWidth > 0 && BM.bmHeight > 0) {
            // The mask as a bottom-up 1-bit DIB, read into a buffer of exactly its size.
            struct {
                BITMAPINFOHEADER H;
                // GetDIBits writes the two-entry colour table of a 1-bit image behind the header,
                // so the space has to be there.
                RGBQUAD Colors[2];
            } BI{};
            BI.H.biSize = sizeof(BITMAPINFOHEADER);
            BI.H.biWidth = BM.bmWidth;
            BI.H.biHeight = BM.bmHeight;
            BI.H.biPlanes = 1;
            BI.H.biBitCount = 1;
            // DIB rows are padded to 4 bytes: a width of 32 gives 63 / 32 * 4 = 4 bytes, and a
            // width of 48 gives 79 / 32 * 4 = 8.
            const std::size_t Line = (static_cast<std::size_t>(BM.bmWidth) + 31) / 32 * 4;
            std::vector<Byte> Bits(Line * static_cast<std::size_t>(BM.bmHeight));
            const int Lines = GetDIBits(TClientDC(nullptr), Info.hbmMask, 0, static_cast<UINT>(BM.bmHeight),
                                        Bits.data(), reinterpret_cast<BITMAPINFO*>(&BI), DIB_RGB_COLORS);
            // Zero means that the read failed and the default stands. Otherwise just the lines
            // really copied are passed on.
            if (Lines > 0)
                Result = CursorMaskMargin(Bits.data(), Line * static_cast<std::size_t>(Lines), BM.bmWidth, Lines,
                                          static_cast<Integer>(Info.yHotspot), Default);
        }
    }
    return Result;
}

// Moves down from the hot spot so the pointer does not cover the hint: with the mouse at y 300 and
// a margin of 19, the result is 319.
TPoint TsfSkinHint::CursorPoint() const
{
    POINT P{};
    GetCursorPos(&P);
    return {P.x, P.y + GetCursorHeightMargin()};
}

void TsfSkinHint::ActivateHint(const TPoint& P, const String& AHint)
{
    if (!HW) return;
    ClearTitleAndImage();
    // The point is passed as an empty rectangle, the anchor form that the window expects.
    HW->ActivateHint({P.X, P.Y, P.X, P.Y}, AHint);
}

void TsfSkinHint::ActivateHintEx(const TPoint& P, const String& AHintTitle, TCustomImageList* AImageList,
                                 Integer AImageIndex, const String& AHint)
{
    // Title and image go straight to the window; the component's own title fields are not changed.
    if (HW) HW->ActivateHintEx({P.X, P.Y, P.X, P.Y}, AHintTitle, AImageList, AImageIndex, AHint);
}

// The timer fires after the caller has returned, so whatever Show needs must already be in
// members. Stopping first also cancels a pending hide, and a pause of 0 is raised to 1
// millisecond.
void TsfSkinHint::Arm(void (TsfSkinHint::*Show)())
{
    SkinClock()->StopTimer(this, HintTimerId);
    SkinClock()->StartTimer(this, HintTimerId, static_cast<Cardinal>(std::max(Application->HintPause(), 1)),
                            [this, Show] { (this->*Show)(); });
}

void TsfSkinHint::ActivateHint2(const String& AHint)
{
    HintText = AHint;
    ClearTitleAndImage();
    Arm(&TsfSkinHint::HintTimerShow);
}

void TsfSkinHint::ActivateHintEx2(const String& AHintTitle, const String& AHint, TCustomImageList* AImageList,
                                  Integer AImageIndex)
{
    HintText = AHint;
    FHintTitle = AHintTitle;
    // Held by pointer until the timer fires, so the list must still exist then.
    FHintImageList = AImageList;
    FHintImageIndex = AImageIndex;
    Arm(&TsfSkinHint::HintTimerShowEx);
}

void TsfSkinHint::ActivateHint3(const TRect& AFromRect, const String& AHint, bool ATop)
{
    FromRect = AFromRect;
    Top = ATop;
    HintText = AHint;
    ClearTitleAndImage();
    Arm(&TsfSkinHint::HintTimerShowFromRect);
}

// Uses the same timer id as the delayed show. HintTimerRunning is therefore also true while a
// shown hint waits to be hidden, and a new request in that time takes the hide's place.
void TsfSkinHint::ArmHide()
{
    SkinClock()->StopTimer(this, HintTimerId);
    SkinClock()->StartTimer(this, HintTimerId, static_cast<Cardinal>(std::max(Application->HintHidePause(), 1)),
                            [this] { HideHint(); });
}

void TsfSkinHint::HintTimerShow()
{
    if (!HW) return;
    // The cursor is read when the timer fires, not when the hint was requested, so the hint
    // appears where the mouse is by then.
    const TPoint P = CursorPoint();
    HW->ActivateHint({P.X, P.Y, P.X, P.Y}, HintText);
    ArmHide();
}

void TsfSkinHint::HintTimerShowEx()
{
    if (!HW) return;
    const TPoint P = CursorPoint();
    HW->ActivateHintEx({P.X, P.Y, P.X, P.Y}, FHintTitle, FHintImageList, FHintImageIndex, HintText);
    ArmHide();
}

void TsfSkinHint::HintTimerShowFromRect()
{
    if (!HW) return;
    HW->ActivateHintFromRect(FromRect, HintText, Top);
    ArmHide();
}

void TsfSkinHint::HideHint()
{
    // Stopped before the visibility test, so that calling this during the pause cancels a hint
    // that has not appeared yet.
    SkinClock()->StopTimer(this, HintTimerId);
    if (!IsVisible()) return;
    HW->SetVisible(false);
    // Show displayed the window through SetWindowPos, and it is hidden the same way, without
    // moving, resizing or activating it.
    SetWindowPos(HW->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ClearTitleAndImage();
}
