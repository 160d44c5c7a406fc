/*
 * Draws bitmaps in Windows controls through an off-screen buffer: a plain paint box, an image
 * built from paint stages and layers, and a view that scrolls and scales the image. A change marks
 * the buffer stale, Paint has it rendered again and then hands it to the buffer's backend for
 * copying to the window. The repaint mode decides how a change travels: as a full invalidation, as
 * rectangles painted at once, or through the repaint optimiser. The image keeps its
 * bitmap-to-control mapping in a cache that must be dropped before scale, offset or size changes
 * take effect. The scrolling view turns bar positions into bitmap offsets, so bar placement,
 * ranges and offsets have to be refreshed in that order.
 */
#include "Component/Raster32/win/Ras32_Image.h"

#include <algorithm>
#include <mutex>

#include "Component/Raster32/win/Ras32_XPThemes.h"
#include "framework/controls/win/Forms.h"
#include "framework/runtime/StepTimes.h"
#include "framework/runtime/SysUtils.h"

namespace {

// Copies the rectangles by value, so the result stays usable after the list is cleared.
std::vector<TRect> RectsOf(TRectList* List)
{
    std::vector<TRect> Result;
    Result.reserve(static_cast<size_t>(List->Count()));
    for (Integer I = 0; I < List->Count(); ++I) Result.push_back(*List->GetItem(I));
    return Result;
}

TSize SizeOf(const TCustomBitmap32* Bitmap)
{
    return TSize{Bitmap->Width(), Bitmap->Height()};
}

TSize SizeOf(const TRect& R)
{
    return TSize{R.Width(), R.Height()};
}

}  // namespace

// Later calls do nothing, and a thread that arrives during the first call waits until the hooks
// are in place.
void InstallImageControls()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        InstallRasterPlatform();
        LayerScreenCursorProc = [](TCursor Cursor) { Screen->SetCursor(Cursor); };
        // For an owner that is not a control this returns false and leaves Cursor as the caller
        // set it.
        LayerOwnerCursorFunc = [](TPersistent* Owner, TCursor& Cursor) {
            auto* Control = dynamic_cast<TControl*>(Owner);
            if (Control) Cursor = Control->Cursor();
            return Control != nullptr;
        };
    });
}

// ---------------------------------------------------------------------------
// TCustomPaintBox32

TCustomPaintBox32::TCustomPaintBox32(TComponent* AOwner)
    : TCustomControl(AOwner), FBuffer(std::make_unique<TBitmap32>()), FInvalidRects(std::make_unique<TRectList>())
{
    // The optimiser is built on raw pointers to the buffer and the rectangle list, so both have to
    // outlive it.
    FRepaintOptimizer.reset(DefaultRepaintOptimizerClass(FBuffer.get(), FInvalidRects.get()));
    SetBounds(0, 0, 192, 192);
}

TCustomPaintBox32::~TCustomPaintBox32()
{
    // The optimiser goes first because it was given the addresses of the other two.
    FRepaintOptimizer.reset();
    FInvalidRects.reset();
    FBuffer.reset();
}

TRect TCustomPaintBox32::GetViewportRect()
{
    return TRect{0, 0, Width(), Height()};
}

// Marking the buffer stale comes first, so a paint triggered by the base call renders again
// instead of copying old pixels.
void TCustomPaintBox32::Invalidate()
{
    FBufferValid = false;
    TCustomControl::Invalidate();
}

void TCustomPaintBox32::Loaded()
{
    FBufferValid = false;
    TCustomControl::Loaded();
}

// Setting the flag makes UsesOptimizedRepaint false, so the invalidation that follows takes the
// ordinary path for the whole control. What the optimiser had gathered is discarded beforehand.
void TCustomPaintBox32::ForceFullInvalidate()
{
    if (FRepaintOptimizer->Enabled()) FRepaintOptimizer->Reset();
    FForceFullRepaint = true;
    Invalidate();
}

void TCustomPaintBox32::SetBufferOversize(Integer Value)
{
    // Negative values become 0 before the comparison, so passing -5 while the oversize is 0
    // changes nothing.
    Value = std::max(Value, 0);
    if (Value == FBufferOversize) return;
    FBufferOversize = Value;
    FitBuffer();
    FBufferValid = false;
}

// Wires the buffer's area notifications to one receiver at most: the optimiser, the direct handler
// or nobody. The optimiser is enabled in rmOptimizer alone, and the other methods test that state
// rather than the mode.
void TCustomPaintBox32::SetRepaintMode(TRepaintMode Value)
{
    if (!FRepaintOptimizer) return;
    switch (Value) {
    case rmOptimizer:
        FBuffer->OnAreaChanged = [this](TObject* Sender, const TRect& Area, Cardinal Info) {
            FRepaintOptimizer->AreaUpdateHandler(Sender, Area, Info);
        };
        break;
    case rmDirect:
        FBuffer->OnAreaChanged = [this](TObject* Sender, const TRect& Area, Cardinal Info) {
            DirectAreaHandler(Sender, Area, Info);
        };
        break;
    default: FBuffer->OnAreaChanged = nullptr; break;
    }
    FRepaintOptimizer->SetEnabled(Value == rmOptimizer);
    FRepaintMode = Value;
    Invalidate();
}

// The area is recorded first so that the immediate repaint can use it. While the control is
// already in custom painting the repaint is skipped, which keeps drawing from starting another
// paint inside the current one.
void TCustomPaintBox32::DirectAreaHandler(TObject* Sender, const TRect& Area, Cardinal Info)
{
    (void)Sender, (void)Info;
    FInvalidRects->Add(Area);
    if (!(ControlState() & csCustomPaint)) Repaint();
}

// A forced full repaint overrides the optimiser even when it has updates waiting.
bool TCustomPaintBox32::UsesOptimizedRepaint()
{
    return FRepaintOptimizer->Enabled() && !FForceFullRepaint && FRepaintOptimizer->UpdatesAvailable();
}

void TCustomPaintBox32::CollectInvalidRects()
{
    if (FRepaintOptimizer->Enabled() && !FForceFullRepaint) FRepaintOptimizer->PerformOptimization();
}

// A forced repaint throws away the rectangles gathered so far, so they do not reach the copy step
// and narrow it. Otherwise the optimiser is asked for its rectangles now, after the drawing that
// may have added some.
void TCustomPaintBox32::RenderBuffer()
{
    if (FForceFullRepaint) {
        FForceFullRepaint = false;
        FInvalidRects->Clear();
    } else {
        CollectInvalidRects();
    }
    FBufferValid = true;
}

// The handler draws before the base call, so the areas it touches are reported before the
// rectangles are collected.
void TPaintBox32::RenderBuffer()
{
    if (OnPaintBuffer) OnPaintBuffer(this);
    TCustomPaintBox32::RenderBuffer();
}

void TCustomPaintBox32::PaintGDIOverlay()
{
    if (OnGDIOverlay) OnGDIOverlay(this);
}

void TCustomPaintBox32::NotifyBufferResized(Integer OldWidth, Integer OldHeight)
{
    (void)OldWidth, (void)OldHeight;
    if (FRepaintOptimizer->Enabled()) FRepaintOptimizer->BufferResizedHandler(FBuffer->Width(), FBuffer->Height());
}

void TCustomPaintBox32::HandleMouseEnter()
{
    FMouseInControl = true;
    if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomPaintBox32::HandleMouseLeave()
{
    FMouseInControl = false;
    if (OnMouseLeave) OnMouseLeave(this);
}

// Does nothing while the size worked out for the viewport equals the present one, which spares a
// reallocation. After a real change the old pixels and pending areas no longer fit, hence the
// forced full repaint.
void TCustomPaintBox32::FitBuffer()
{
    TRect V = GetViewportRect();
    TSize Old = SizeOf(FBuffer.get());
    TSize New = FitBufferSize(SizeOf(V), Old, FBufferOversize);
    if (New == Old) return;
    {
        // The lock covers the resize alone and is released before anyone is notified.
        auto Locked = LockScope(*FBuffer);
        FBuffer->SetSize(New.cx, New.cy);
    }
    NotifyBufferResized(Old.cx, Old.cy);
    ForceFullInvalidate();
}

void TCustomPaintBox32::Flush()
{
    // The rectangle starts at 0,0 even if the viewport does not, because the overload takes buffer
    // coordinates and adds the viewport's origin itself.
    Flush(TRect{0, 0, GetViewportRect().Width(), GetViewportRect().Height()});
}

// SrcRect is in buffer coordinates. With a viewport starting at 10,20, a rectangle starting at 5,5
// is copied to 15,25 on the control.
void TCustomPaintBox32::Flush(const TRect& SrcRect)
{
    TRect V = GetViewportRect();
    Canvas()->Lock();
    FBuffer->Lock();
    // Unlocks in the reverse order of locking on any way out of the function.
    auto Restore = ScopeExit([&] {
        FBuffer->Unlock();
        Canvas()->Unlock();
    });
    if (FBuffer->Handle() && Canvas()->Handle())
        BitBlt(Canvas()->Handle(), SrcRect.Left + V.Left, SrcRect.Top + V.Top, SrcRect.Width(), SrcRect.Height(),
               FBuffer->Handle(), SrcRect.Left, SrcRect.Top, SRCCOPY);
}

// Renders the buffer if it is stale, copies it to the window, then draws the overlay straight on
// the canvas. The overlay thus never becomes part of the buffer and has to be drawn again at each
// paint.
void TCustomPaintBox32::Paint()
{
    if (!Parent() && !ParentWindow()) return;
    // Read once, so that BeginPaint and EndPaint stay paired even if a handler changes the repaint
    // mode during the paint.
    bool Optimizing = FRepaintOptimizer->Enabled();
    if (Optimizing) FRepaintOptimizer->BeginPaint();
    TIntfPtr<IPaintSupport> PaintSupport;
    // PaintSupport is tested before each use, since a backend may not offer the interface.
    // ImageNeeded has to come before rendering and CheckPixmap after it.
    Supports<IPaintSupport>(FBuffer->Backend(), PaintSupport);
    if (!FBufferValid) {
        if (PaintSupport) PaintSupport->ImageNeeded();
        RenderBuffer();
        if (PaintSupport) PaintSupport->CheckPixmap();
    }
    {
        auto Locked = LockScope(*FBuffer);
        if (PaintSupport) PaintSupport->DoPaint(FBuffer.get(), RectsOf(FInvalidRects.get()), Canvas(), GetViewportRect());
    }
    PaintGDIOverlay();
    if (Optimizing) FRepaintOptimizer->EndPaint();
    // Cleared only now because the copy step reads the list. The force flag is reset here too,
    // since the image's RenderBuffer does not call the base version that would reset it.
    FInvalidRects->Clear();
    FForceFullRepaint = false;
}

// The buffer is fitted before the base class is told, so whatever runs from there finds the new
// size.
void TCustomPaintBox32::Resize()
{
    FitBuffer();
    FBufferValid = false;
    TCustomControl::Resize();
}

void TCustomPaintBox32::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // In the designer the buffer is fitted here at once; at run time that is left to Resize.
    if (ComponentState() & csDesigning) FitBuffer();
    FBufferValid = false;
}

void TCustomPaintBox32::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if ((FOptions & pboAutoFocus) && CanFocus()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomPaintBox32::AssignTo(TPersistent* Dest)
{
    // Only what any control would copy: nothing of the paint box's own state.
    TCustomControl::AssignTo(Dest);
}

// Overrides the base answer in both directions, so the option alone decides whether arrow keys
// reach the control or move the focus in a dialog.
void TCustomPaintBox32::WMGetDlgCode(TMessage& Message)
{
    TCustomControl::WMGetDlgCode(Message);
    if (FOptions & pboWantArrowKeys) Message.Result |= DLGC_WANTARROWS;
    else Message.Result &= ~static_cast<LRESULT>(DLGC_WANTARROWS);
}

void TCustomPaintBox32::WMEraseBkgnd(TMessage& Message)
{
    Message.Result = 1;  // the buffer covers the control: never erased
}

// A WM_PAINT posted by CMInvalidate brings no update region, so painting inside the normal bracket
// could be clipped to nothing. Pending rectangles are therefore painted directly; without any, the
// whole window is invalidated so that the base handler has a region to paint. The base handler
// runs in both cases.
void TCustomPaintBox32::WMPaint(TWMPaint& Message)
{
    if (UsesOptimizedRepaint() && HandleAllocated()) {
        if (HasPendingRects()) {
            Paint();  // at once, outside the platform's paint bracket
        } else {
            InvalidateRect(Handle(), nullptr, FALSE);
        }
    }
    TCustomControl::WMPaint(Message);
}

// Posting leaves the window's update region alone, and WMPaint then works from the optimiser's
// rectangles. Without a window handle, or when a full repaint is forced, the usual invalidation
// applies.
void TCustomPaintBox32::CMInvalidate(TMessage& Message)
{
    if (HandleAllocated() && UsesOptimizedRepaint()) {
        PostMessageW(Handle(), WM_PAINT, 0, 0);  // the optimiser knows what to repaint
        return;
    }
    TCustomControl::CMInvalidate(Message);
}

void TCustomPaintBox32::CMMouseEnter(TMessage& Message)
{
    TCustomControl::CMMouseEnter(Message);
    HandleMouseEnter();
}

void TCustomPaintBox32::CMMouseLeave(TMessage& Message)
{
    HandleMouseLeave();
    TCustomControl::CMMouseLeave(Message);
}

// ---------------------------------------------------------------------------
// TCustomImage32

TCustomImage32::TCustomImage32(TComponent* AOwner)
    : TCustomPaintBox32(AOwner),
      FBitmap(std::make_unique<TBitmap32>()),
      FLayers(std::make_unique<TLayerCollection>(this)),
      FPaintStages(std::make_unique<TPaintStages>())
{
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque |
                    csReplicatable);
    // These handlers capture this, so the destructor must silence or destroy their senders before
    // the control's parts are gone.
    FBitmap->OnResize = [this](TObject*) { HandleBitmapResize(); };
    FLayers->OnChange = [this](TObject*) { Changed(); };
    FLayers->OnGDIUpdate = [this](TObject*) { Paint(); };
    // Layers ask for scale and shift through these two hooks. Refreshing the cache first keeps
    // them on the same mapping as the bitmap after a setter has dropped it.
    FLayers->OnGetViewportScale = [this](TObject*, Single& X, Single& Y) {
        RefreshCache();
        X = FCache.ScaleX;
        Y = FCache.ScaleY;
    };
    FLayers->OnGetViewportShift = [this](TObject*, Single& X, Single& Y) {
        RefreshCache();
        X = FCache.ShiftX;
        Y = FCache.ShiftY;
    };
    // Has to be undone before the layers are destroyed, as the destructor does.
    FRepaintOptimizer->RegisterLayerCollection(FLayers.get());
    // The bitmap's handlers can be wired only here, because FBitmap does not exist yet while the
    // base constructor runs.
    SetRepaintMode(rmFull);
    FCache.Assign(TRect{}, TSize{0, 0});
    BuildDefaultStages();
}

TCustomImage32::~TCustomImage32()
{
    // Raises the update count for good, so Changed returns early while the parts below are taken
    // down.
    BeginUpdate();
    FPaintStages.reset();
    FRepaintOptimizer->UnregisterLayerCollection(FLayers.get());
    FLayers.reset();
    // Handlers are detached before the bitmap is destroyed, so nothing it does on the way out can
    // call back into this object.
    FBitmap->OnResize = nullptr;
    FBitmap->OnChange = nullptr;
    FBitmap->OnAreaChanged = nullptr;
    FBitmap.reset();
}

void TCustomImage32::BuildDefaultStages()
{
    ::BuildDefaultStages(*FPaintStages);
}

TBitmapPlacement TCustomImage32::Placement() const
{
    return TBitmapPlacement{.ScaleMode = FScaleMode, .ScaleX = FScaleX, .ScaleY = FScaleY, .Align = FBitmapAlign,
                            .OffsetHorz = FOffsetHorz, .OffsetVert = FOffsetVert};
}

TSize TCustomImage32::GetBitmapSize()
{
    return ::GetBitmapSize(Placement(), SizeOf(FBitmap.get()), SizeOf(GetViewportRect()), TSize{Width(), Height()});
}

TRect TCustomImage32::GetBitmapRect()
{
    return ::GetBitmapRect(Placement(), SizeOf(FBitmap.get()), SizeOf(GetViewportRect()), TSize{Width(), Height()});
}

// Computes the mapping on first use after a drop. Code that reads FCache directly, such as the
// paint stages, depends on this having run beforehand.
void TCustomImage32::RefreshCache()
{
    if (CacheValid) return;
    FCache.Assign(GetBitmapRect(), SizeOf(FBitmap.get()));
    CacheValid = true;
}

// Returns a reference to the cache itself, so its contents change with the next refresh; copy it
// to keep the values.
const TImageMapping& TCustomImage32::Mapping()
{
    RefreshCache();
    return FCache;
}

TPoint TCustomImage32::BitmapToControl(const TPoint& APoint)
{
    return Mapping().BitmapToControl(APoint);
}

TFloatPoint TCustomImage32::BitmapToControl(const TFloatPoint& APoint)
{
    return Mapping().BitmapToControl(APoint);
}

TPoint TCustomImage32::ControlToBitmap(const TPoint& APoint)
{
    return Mapping().ControlToBitmap(APoint);
}

TFloatPoint TCustomImage32::ControlToBitmap(const TFloatPoint& APoint)
{
    return Mapping().ControlToBitmap(APoint);
}

// Areas held by the optimiser were worked out with the old mapping, so they are discarded along
// with it.
void TCustomImage32::DropCache()
{
    if (FRepaintOptimizer->Enabled()) FRepaintOptimizer->Reset();
    CacheValid = false;
}

// Only lowers the count. Changes made meanwhile are not remembered, so the caller has to call
// Changed afterwards, as ApplyScrollOffset does.
void TCustomImage32::EndUpdate()
{
    --FUpdateCount;
    Assert(FUpdateCount >= 0, u"Unpaired EndUpdate call");
}

// Between BeginUpdate and EndUpdate this neither invalidates nor fires OnChange.
void TCustomImage32::Changed()
{
    if (FUpdateCount != 0) return;
    Invalidate();
    if (OnChange) OnChange(this);
}

// Has an effect in optimiser mode alone; in the other modes the request is ignored.
void TCustomImage32::Update(const TRect& Rect)
{
    if (FRepaintOptimizer->Enabled()) FRepaintOptimizer->AreaUpdateHandler(this, Rect, AreaInfoRect);
}

// Unlike DropCache this leaves the optimiser's areas in place, which BitmapAreaToOptimizer needs,
// since it reports areas and then ends up here through Changed.
void TCustomImage32::Invalidate()
{
    FBufferValid = false;
    CacheValid = false;
    TCustomPaintBox32::Invalidate();
}

void TCustomImage32::Loaded()
{
    TCustomPaintBox32::Loaded();
    FireInitStages();
}

// Assigns into the existing bitmap object instead of replacing it, so the handlers wired to
// FBitmap stay in force.
void TCustomImage32::SetBitmap(TBitmap32* Value)
{
    DropCache();
    FBitmap->Assign(Value);
}

void TCustomImage32::SetBitmapAlign(TBitmapAlign Value)
{
    DropCache();
    FBitmapAlign = Value;
    Changed();
}

void TCustomImage32::SetScaleMode(TScaleMode Value)
{
    if (Value == FScaleMode) return;
    DropCache();
    FScaleMode = Value;
    Changed();
}

void TCustomImage32::SetOffsetHorz(Single Value)
{
    if (Value == FOffsetHorz) return;
    DropCache();
    FOffsetHorz = Value;
    Changed();
}

void TCustomImage32::SetOffsetVert(Single Value)
{
    if (Value == FOffsetVert) return;
    DropCache();
    FOffsetVert = Value;
    Changed();
}

void TCustomImage32::SetScale(Single Value)
{
    // The lower limit keeps the reciprocal finite: 0 or a negative value becomes 0.001, whose
    // reciprocal is 1000.
    Value = std::max(Value, 0.001f);
    if (Value == FScaleX) return;
    DropCache();
    FScaleX = FScaleY = Value;
    // The cache is already marked invalid, but its scale fields are set at once so that they agree
    // with the new scale until the next refresh. A scale of 0.25 gives a reciprocal of 4.
    FCache.ScaleX = FCache.ScaleY = Value;
    FCache.RecScaleX = FCache.RecScaleY = 1 / Value;
    // The scrolling view overrides this call to bring its ranges and offsets in line before the
    // final Changed.
    FireScaleChange();
    Changed();
}

void TCustomImage32::SetScaleX(Single Value)
{
    Value = std::max(Value, 0.001f);
    if (Value == FScaleX) return;
    DropCache();
    FScaleX = Value;
    FCache.ScaleX = Value;
    FCache.RecScaleX = 1 / Value;
    FireScaleChange();
    Changed();
}

void TCustomImage32::SetScaleY(Single Value)
{
    Value = std::max(Value, 0.001f);
    if (Value == FScaleY) return;
    DropCache();
    FScaleY = Value;
    FCache.ScaleY = Value;
    FCache.RecScaleY = 1 / Value;
    FireScaleChange();
    Changed();
}

void TCustomImage32::SetOnBitmapPixelCombine(const TPixelCombineEvent& Value)
{
    FBitmap->OnPixelCombine = Value;
    Changed();
}

// Listens to the bitmap through either OnAreaChanged or OnChange, with the other one cleared, so
// one change is not handled twice. The base call has to come first, since it installs a buffer
// handler that is removed right after.
void TCustomImage32::SetRepaintMode(TRepaintMode Value)
{
    TCustomPaintBox32::SetRepaintMode(Value);
    // The image reports its bitmap's areas itself; the buffer's go nowhere.
    FBuffer->OnAreaChanged = nullptr;
    switch (Value) {
    case rmDirect:
    case rmOptimizer:
        if (Value == rmDirect)
            FBitmap->OnAreaChanged = [this](TObject* S, const TRect& A, Cardinal I) { BitmapAreaToRects(S, A, I); };
        else
            FBitmap->OnAreaChanged = [this](TObject* S, const TRect& A, Cardinal I) { BitmapAreaToOptimizer(S, A, I); };
        FBitmap->OnChange = nullptr;
        break;
    default:
        FBitmap->OnAreaChanged = nullptr;
        FBitmap->OnChange = [this](TObject* S) { BitmapFullChange(S); };
        break;
    }
}

// The scale counts in smScale mode alone. A 200 by 100 bitmap at scales 1.5 and 2 gives 300 by 200
// there and 200 by 100 in the other modes.
TSize TCustomImage32::AutoSizeOf()
{
    Integer W = FBitmap->Width(), H = FBitmap->Height();
    if (FScaleMode == smScale) {
        W = static_cast<Integer>(Round(static_cast<Single>(W) * FScaleX));
        H = static_cast<Integer>(Round(static_cast<Single>(H) * FScaleY));
    }
    return TSize{W, H};
}

void TCustomImage32::HandleBitmapResize()
{
    if (AutoSize()) {
        TSize S = AutoSizeOf();
        // An empty bitmap leaves the control's bounds alone instead of shrinking it to nothing.
        if (S.cx > 0 && S.cy > 0) SetBounds(Left(), Top(), S.cx, S.cy);
    }
    // The event is held back during an update, but the cache is dropped and the repaint forced
    // regardless, because the old mapping no longer fits the bitmap.
    if (FUpdateCount == 0 && OnBitmapResize) OnBitmapResize(this);
    DropCache();
    ForceFullInvalidate();
}

void TCustomImage32::HandleBitmapChange(const TRect& Area)
{
    (void)Area;
    Changed();
}

// Sets only the dimension that alignment leaves free: width for left and right, height for top and
// bottom, both for alNone and neither for alClient. In the designer an empty bitmap keeps the
// proposed size.
bool TCustomImage32::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    DropCache();
    TSize S = AutoSizeOf();
    if ((ComponentState() & csDesigning) && (S.cx <= 0 || S.cy <= 0)) return true;
    if (Align() == alNone || Align() == alLeft || Align() == alRight) NewWidth = S.cx;
    if (Align() == alNone || Align() == alTop || Align() == alBottom) NewHeight = S.cy;
    return true;
}

void TCustomImage32::SetupBitmap(bool DoClear, TColor32 ClearColor)
{
    TRect V = GetViewportRect();
    {
        // Resizing and clearing share one update scope, which closes before the cache is dropped
        // and the control is notified.
        auto Update = UpdateScope(*FBitmap);
        FBitmap->SetSize(V.Width(), V.Height());
        if (DoClear) FBitmap->Clear(ClearColor);
    }
    DropCache();
    Changed();
}

void TCustomImage32::FireInitStages()
{
    if (OnInitStages) OnInitStages(this);
}

void TCustomImage32::FireScaleChange()
{
    if (OnScaleChange) OnScaleChange(this);
}

void TCustomImage32::BitmapFullChange(TObject* Sender)
{
    (void)Sender;
    FRepaintOptimizer->Reset();
    HandleBitmapChange(FBitmap->BoundsRect());
}

// Translates a changed bitmap area into control rectangles for the optimiser. This must happen
// before HandleBitmapChange, which invalidates the mapping that the translation uses.
void TCustomImage32::BitmapAreaToOptimizer(TObject* Sender, const TRect& Area, Cardinal Info)
{
    if (Sender != FBitmap.get()) return;
    Single Width = FBitmap->Resampler() ? FBitmap->Resampler()->Width() : 0;
    BitmapAreaToControlRects(Mapping(), Area, Info, Width, FBitmapAlign == baTile, SizeOf(FBuffer.get()),
                             [this](const TRect& R) { FRepaintOptimizer->AreaUpdateHandler(this, R, AreaInfoRect); });
    HandleBitmapChange(Area);
}

// Rectangles are recorded even during an update; only the repaint and the event are held back. As
// in DirectAreaHandler, no repaint is started from within custom painting.
void TCustomImage32::BitmapAreaToRects(TObject* Sender, const TRect& Area, Cardinal Info)
{
    if (Sender != FBitmap.get()) return;
    Single Width = FBitmap->Resampler() ? FBitmap->Resampler()->Width() : 0;
    BitmapAreaToControlRects(Mapping(), Area, Info, Width, FBitmapAlign == baTile, SizeOf(FBuffer.get()),
                             [this](const TRect& R) { FInvalidRects->Add(R); });
    if (FUpdateCount != 0) return;
    if (!(ControlState() & csCustomPaint)) Repaint();
    if (OnChange) OnChange(this);
}

std::function<void(TCustomBitmap32*, Integer)> TCustomImage32::StageHandler(Cardinal Stage)
{
    using TMember = void (TCustomImage32::*)(TBitmap32*, Integer);
    // Indexed by the distance from PST_CUSTOM, so the entries must stay in the order of the PST
    // constants, and a new stage needs both an entry here and a wider range check.
    static const TMember Members[] = {&TCustomImage32::ExecCustom,       &TCustomImage32::ExecClearBuffer,
                                      &TCustomImage32::ExecClearBackgnd, &TCustomImage32::ExecDrawBitmap,
                                      &TCustomImage32::ExecDrawLayers,   &TCustomImage32::ExecControlFrame,
                                      &TCustomImage32::ExecBitmapFrame};
    // An unknown stage yields an empty function, which both callers skip. The test also stops the
    // unsigned subtraction below from wrapping round.
    if (Stage < PST_CUSTOM || Stage > PST_BITMAP_FRAME) return nullptr;
    TMember Member = Members[Stage - PST_CUSTOM];
    // The destinations are the buffer or PaintTo's bitmap, both TBitmap32.
    return [this, Member](TCustomBitmap32* Dest, Integer StageNum) {
        (this->*Member)(static_cast<TBitmap32*>(Dest), StageNum);
    };
}

void TCustomImage32::RenderBuffer()
{
    bool Optimizing = FRepaintOptimizer->Enabled();
    if (Optimizing) FRepaintOptimizer->BeginPaintBuffer();
    // The stage methods read FCache without refreshing it, so it has to be current before they
    // run.
    RefreshCache();
    bool Designing = (ComponentState() & csDesigning) != 0;
    // Rebuilt at each rendering, so edits to the stage list and its design-time or run-time flags
    // take effect with the next paint.
    FPaintStageHandlers.clear();
    for (Integer I = 0; I < FPaintStages->Count(); ++I) {
        const TPaintStage* Stage = FPaintStages->GetItem(I);
        if (!(Designing ? Stage->DsgnTime : Stage->RunTime)) continue;
        // The index stored is the position in the full stage list, not among the handlers. If
        // stage 1 of four is switched off, the handlers carry 0, 2 and 3.
        if (auto Handler = StageHandler(Stage->Stage)) FPaintStageHandlers.push_back({std::move(Handler), I});
    }
    RunPaintStages(FBuffer.get(), FPaintStageHandlers, FInvalidRects.get(), GetViewportRect());
    if (Optimizing) FRepaintOptimizer->EndPaintBuffer();
    FBufferValid = true;
}

void TCustomImage32::ExecCustom(TBitmap32* Dest, Integer StageNum)
{
    if (OnPaintStage) OnPaintStage(this, Dest, static_cast<Cardinal>(StageNum));
}

void TCustomImage32::ExecClearBuffer(TBitmap32* Dest, Integer StageNum)
{
    (void)StageNum;
    Dest->Clear(ColorToColor32(Color()));
}

void TCustomImage32::ExecClearBackgnd(TBitmap32* Dest, Integer StageNum)
{
    (void)StageNum;
    ClearBackgroundStage(Dest, ColorToColor32(Color()), FBitmap.get(), FCache.BitmapRect, FBitmapAlign == baTile,
                         FInvalidRects.get(), Width(), Height());
}

void TCustomImage32::ExecDrawBitmap(TBitmap32* Dest, Integer StageNum)
{
    (void)StageNum;
    DrawBitmapStage(Dest, FBitmap.get(), FCache.BitmapRect, FBitmapAlign == baTile);
}

void TCustomImage32::ExecDrawLayers(TBitmap32* Dest, Integer StageNum)
{
    // Looks up its own parameter by StageNum, which is why callers must pass the stage's index in
    // the list.
    DrawLayersStage(Dest, FLayers.get(), FPaintStages->GetItem(StageNum)->Parameter);
}

void TCustomImage32::ExecControlFrame(TBitmap32* Dest, Integer StageNum)
{
    (void)StageNum;
    RECT R{0, 0, Width(), Height()};
    // DrawFocusRect draws with XOR, so a second call on the same rectangle would remove the frame
    // again.
    if (Dest->Handle()) DrawFocusRect(Dest->Handle(), &R);
}

void TCustomImage32::ExecBitmapFrame(TBitmap32* Dest, Integer StageNum)
{
    (void)StageNum;
    Dest->Canvas()->DrawFocusRect(FCache.BitmapRect);
}

// Runs the same stages on another bitmap by temporarily pointing the mapping at DestRect. The mode
// is switched to rmFull meanwhile, so neither the optimiser nor the direct handlers take part.
// Stages are chosen by their run-time flag, even in the designer.
void TCustomImage32::PaintTo(TBitmap32* Dest, const TRect& DestRect)
{
    if (!Dest) return;
    TRepaintMode OldMode = FRepaintMode;
    SetRepaintMode(rmFull);
    // With no area or no bitmap there is no scale to derive, so the mapping is emptied and only
    // the target rectangle is kept for the stages that read it.
    if (DestRect.Width() < 1 || DestRect.Height() < 1 || FBitmap->Empty()) {
        FCache.Assign(TRect{}, TSize{0, 0});
        FCache.BitmapRect = DestRect;
    } else {
        FCache.Assign(DestRect, SizeOf(FBitmap.get()));
    }
    // Marks the substituted mapping as current, so that a refresh asked for by a layer does not
    // replace it with the control's own.
    CacheValid = true;
    PaintToMode = true;
    // The substituted mapping must not outlive the call, so the cache is invalidated and the
    // control's mapping is computed afresh on next use. Restoring the mode also invalidates the
    // control.
    auto Restore = ScopeExit([&] {
        PaintToMode = false;
        CacheValid = false;
        SetRepaintMode(OldMode);
    });
    for (Integer I = 0; I < FPaintStages->Count(); ++I) {
        const TPaintStage* Stage = FPaintStages->GetItem(I);
        if (!Stage->RunTime) continue;
        if (auto Handler = StageHandler(Stage->Stage)) Handler(Dest, I);
    }
}

// Layers draw first, so the OnGDIOverlay handler ends up on top of them.
void TCustomImage32::PaintGDIOverlay()
{
    for (Integer I = 0; I < FLayers->Count(); ++I) {
        TCustomLayer* Layer = FLayers->LayerAt(I);
        if (Layer->LayerOptions() & LOB_GDI_OVERLAY) Layer->PaintOverlay(Canvas());
    }
    TCustomPaintBox32::PaintGDIOverlay();
}

// The cursor is left alone while a layer is the mouse listener, since an ongoing drag may cross
// the control's edge.
void TCustomImage32::HandleMouseLeave()
{
    if (FLayers->MouseEvents() && !FLayers->MouseListener()) Screen->SetCursor(crDefault);
    TCustomPaintBox32::HandleMouseLeave();
}

// Not a plain query: it has the optimiser bring the list up to date before counting.
bool TCustomImage32::HasPendingRects()
{
    CollectInvalidRects();
    return FInvalidRects->Count() > 0;
}

void TCustomImage32::Resize()
{
    // The mapping depends on the viewport, so it is dropped before the base class fits the buffer.
    DropCache();
    TCustomPaintBox32::Resize();
}

void TCustomImage32::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Remembered for DblClick, which gets no coordinates of its own.
    FLastMousePos = TPoint{X, Y};
    TCustomPaintBox32::MouseDown(Button, Shift, X, Y);
    if (TabStop() && CanFocus()) SetFocus();
    TCustomLayer* Layer = FLayers->MouseEvents() ? FLayers->DispatchMouseDown(Button, Shift, X, Y) : nullptr;
    // Checked after the dispatch because a layer may become the mouse listener during it. Capture
    // then keeps moves and the release coming when the pointer leaves the control.
    if (Button == mbLeft || FLayers->MouseListener()) SetMouseCapture(true);
    FireImgMouseDown(Button, Shift, X, Y, Layer);
}

void TCustomImage32::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    FLastMousePos = TPoint{X, Y};
    TCustomPaintBox32::MouseMove(Shift, X, Y);
    TCustomLayer* Layer = FLayers->MouseEvents() ? FLayers->DispatchMouseMove(Shift, X, Y) : nullptr;
    FireImgMouseMove(Shift, X, Y, Layer);
}

void TCustomImage32::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    FLastMousePos = TPoint{X, Y};
    TCustomLayer* Layer = FLayers->MouseEvents() ? FLayers->DispatchMouseUp(Button, Shift, X, Y) : nullptr;
    if (Button == mbLeft || FLayers->MouseListener()) SetMouseCapture(false);
    FireImgMouseUp(Button, Shift, X, Y, Layer);
}

void TCustomImage32::DblClick()
{
    // The listener is cleared before the release is replayed. OnMouseUp handlers see this release
    // too, with the left button and an empty shift state.
    FLayers->SetMouseListener(nullptr);
    // The release that ends any capture happens where the pointer last was.
    MouseUp(mbLeft, 0, FLastMousePos.X, FLastMousePos.Y);
    TCustomPaintBox32::DblClick();
}

void TCustomImage32::FireImgMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                      TCustomLayer* Layer)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y, Layer);
}

void TCustomImage32::FireImgMouseMove(TShiftState Shift, Integer X, Integer Y, TCustomLayer* Layer)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y, Layer);
}

void TCustomImage32::FireImgMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, TCustomLayer* Layer)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y, Layer);
}

// ---------------------------------------------------------------------------
// TIVScrollProperties

void TIVScrollProperties::Assign(TPersistent* Source)
{
    // Colours and style can come from any arrow bar access object; other sources are left to the
    // base class.
    auto* Src = dynamic_cast<TArrowBarAccess*>(Source);
    if (!Src) {
        TArrowBarAccess::Assign(Source);
        return;
    }
    SetColor(Src->Color());
    SetBackgnd(Src->Backgnd());
    SetButtonSize(Src->ButtonSize());
    SetHandleColor(Src->HandleColor());
    SetButtonColor(Src->ButtonColor());
    SetHighLightColor(Src->HighLightColor());
    SetShadowColor(Src->ShadowColor());
    SetBorderColor(Src->BorderColor());
    SetShowArrows(Src->ShowArrows());
    SetShowHandleGrip(Src->ShowHandleGrip());
    SetStyle(Src->Style());
    // Increment, size and visibility exist only on another view's properties, so they are copied
    // just in that case. Each setter acts on the view at once.
    if (auto* IV = dynamic_cast<TIVScrollProperties*>(Source)) {
        SetIncrement(IV->Increment());
        SetSize(IV->Size());
        SetVisibility(IV->Visibility());
    }
}

// Reading one bar is enough because SetIncrement writes the same value to both.
Integer TIVScrollProperties::Increment() const
{
    return FImgView->FHScroll->Increment();
}

void TIVScrollProperties::SetIncrement(Integer Value)
{
    FImgView->FHScroll->SetIncrement(Value);
    FImgView->FVScroll->SetIncrement(Value);
}

Integer TIVScrollProperties::Size() const
{
    return FImgView->FScrollBarSize;
}

// The bars are placed before the offsets are computed, since their thickness changes the viewport.
// A size of 0 makes ScrollBarExtent use the system metric.
void TIVScrollProperties::SetSize(Integer Value)
{
    FImgView->FScrollBarSize = Value;
    FImgView->PlaceScrollBars();
    FImgView->ApplyScrollOffset();
}

TScrollBarVisibility TIVScrollProperties::Visibility() const
{
    return FImgView->FScrollBarVisibility;
}

void TIVScrollProperties::SetVisibility(TScrollBarVisibility Value)
{
    if (Value == FImgView->FScrollBarVisibility) return;
    FImgView->FScrollBarVisibility = Value;
    // Showing or hiding the bars changes the viewport, so the whole resize sequence is run.
    FImgView->Resize();
}

// ---------------------------------------------------------------------------
// TCustomImgView32

TCustomImgView32::TCustomImgView32(TComponent* AOwner)
    : TCustomImage32(AOwner), FScrollBarSize(GetSystemMetrics(SM_CYHSCROLL))
{
    // Both bars report to the same handler and are created with the view as owner and parent,
    // which is why the destructor does not delete them.
    auto MakeBar = [this](TScrollBarKind Kind) {
        auto* Bar = new TCustomRangeBar(this);
        Bar->SetBorderStyle(bsNone);
        Bar->SetCentered(true);
        Bar->SetKind(Kind);
        Bar->OnUserChange = [this](TObject* Sender) { ScrollBarMoved(Sender); };
        Bar->SetParent(this);
        return Bar;
    };
    FHScroll = MakeBar(sbHorizontal);
    FVScroll = MakeBar(sbVertical);
    FCentered = true;
    // This and the centring it triggers work on the bars, so both must exist by now. FScrollBars
    // is still null here, and ScrollBarsShown then counts the bars as shown.
    SetScaleMode(smScale);
    SetBitmapAlign(baCustom);
    TRect V = GetViewportRect();
    OldSzX = V.Width();
    OldSzY = V.Height();
    FScrollBars = std::make_unique<TIVScrollProperties>(this);
    FScrollBars->SetMaster(FHScroll);
    FScrollBars->SetSlave(FVScroll);
    PlaceScrollBars();
}

TCustomImgView32::~TCustomImgView32()
{
    // Released while the two bars set as its master and slave still exist.
    FScrollBars.reset();
}

// Hidden bars take no room, so the viewport then covers the whole control.
Integer TCustomImgView32::ScrollBarExtent()
{
    if (!ScrollBarsShown()) return 0;
    return FScrollBarSize != 0 ? FScrollBarSize : GetSystemMetrics(SM_CYHSCROLL);
}

bool TCustomImgView32::ScrollBarsShown()
{
    if (!FScrollBars || !FHScroll || !FVScroll) return true;
    switch (FScrollBarVisibility) {
    case svAlways: return true;
    case svHidden: return false;
    default:
        // Adding the other bar's thickness compares the range with the room there would be without
        // bars; otherwise visible bars would shrink the window and keep themselves visible. With a
        // window of 180 and a bar of 17, a range of 190 needs no bars and one of 200 does. Either
        // direction is enough to show both.
        return FHScroll->EffectiveWindow() + FVScroll->Width() < FHScroll->Range() ||
               FVScroll->EffectiveWindow() + FHScroll->Height() < FVScroll->Range();
    }
}

// Both sides shrink together because the bars appear as a pair. A 400 by 300 control with bars of
// 17 has a viewport of 383 by 283.
TRect TCustomImgView32::GetViewportRect()
{
    Integer E = ScrollBarExtent();
    return TRect{0, 0, Width() - E, Height() - E};
}

void TCustomImgView32::PlaceScrollBars()
{
    if (Width() <= 0 || Height() <= 0) return;
    TRect V = GetViewportRect();
    bool Shown = ScrollBarsShown();
    // At 400 by 300 with bars of 17, the horizontal bar sits at 0,283 with size 383 by 17, and the
    // vertical one at 383,0 with size 17 by 283. The corner square stays free for the grip. Hidden
    // bars get zero thickness and so add nothing in ScrollBarsShown.
    FHScroll->SetBounds(V.Left, V.Bottom, V.Right - V.Left, Height() - V.Bottom);
    FVScroll->SetBounds(V.Right, V.Top, Width() - V.Right, V.Bottom - V.Top);
    FHScroll->SetVisible(Shown);
    FVScroll->SetVisible(Shown);
    FHScroll->Repaint();
    FVScroll->Repaint();
}

void TCustomImgView32::RefreshScrollRanges()
{
    if (!FHScroll || !FVScroll) return;
    TSize S = GetBitmapSize();
    // The margin counts on both sides and grows with the scale: an oversize of 10 at scale 1.5
    // adds 30, so a scaled bitmap 300 wide gets a range of 330.
    auto M = static_cast<Integer>(Round(2 * static_cast<Single>(FOverSize) * Scale()));
    FHScroll->SetParams(S.cx + M, FHScroll->Window());
    FVScroll->SetParams(S.cy + M, FVScroll->Window());
    // Automatic visibility depends on the ranges just set, so the bars are placed again.
    if (FScrollBarVisibility == svAuto) PlaceScrollBars();
}

void TCustomImgView32::ApplyScrollOffset()
{
    TSize S = GetBitmapSize();
    auto SOS = static_cast<Integer>(Round(static_cast<Single>(FOverSize) * Scale()));
    TRect V = GetViewportRect();
    // The offset fields are written directly instead of through their setters, so both axes move
    // with one notification. EndUpdate does not notify, hence the Changed at the end.
    BeginUpdate();
    FOffsetHorz = ScrollOffset(V.Width(), S.cx, SOS, FHScroll->Position(), FCentered);
    FOffsetVert = ScrollOffset(V.Height(), S.cy, SOS, FVScroll->Position(), FCentered);
    DropCache();
    EndUpdate();
    Changed();
}

void TCustomImgView32::Scroll(Integer Dx, Integer Dy)
{
    // Keeps ScrollBarMoved from reacting to the position changes, so the offset is applied and
    // OnScroll fired once for both axes.
    DisableScrollUpdate = true;
    FHScroll->SetPosition(FHScroll->Position() + static_cast<Single>(Dx));
    FVScroll->SetPosition(FVScroll->Position() + static_cast<Single>(Dy));
    DisableScrollUpdate = false;
    ApplyScrollOffset();
    FireScroll();
}

// X and Y are bitmap pixels. With X at 100, scale 2, a viewport 300 wide and an oversize of 10,
// the position asked for is 200 - 150 + 20 = 70. OnScroll is not fired from here.
void TCustomImgView32::ScrollToCenter(Integer X, Integer Y)
{
    DisableScrollUpdate = true;
    PlaceScrollBars();
    TRect V = GetViewportRect();
    auto SOS = static_cast<Single>(Round(static_cast<Single>(FOverSize) * Scale()));
    FHScroll->SetPosition(static_cast<Single>(X) * Scale() - static_cast<Single>(V.Width()) * 0.5f + SOS);
    FVScroll->SetPosition(static_cast<Single>(Y) * Scale() - static_cast<Single>(V.Height()) * 0.5f + SOS);
    DisableScrollUpdate = false;
    ApplyScrollOffset();
}

void TCustomImgView32::ScrollBarMoved(TObject* Sender)
{
    if (DisableScrollUpdate) return;
    // The bar is repainted straight away so its handle keeps up with the pointer while the view
    // redraws.
    if (auto* Bar = dynamic_cast<TControl*>(Sender)) Bar->Repaint();
    ApplyScrollOffset();
    FireScroll();
    Repaint();
}

void TCustomImgView32::FireScroll()
{
    if (OnScroll) OnScroll(this);
}

void TCustomImgView32::HandleBitmapResize()
{
    TCustomImage32::HandleBitmapResize();
    // Ranges have to match the new bitmap before positions are set against them.
    RefreshScrollRanges();
    if (FCentered) {
        ScrollToCenter(FBitmap->Width() / 2, FBitmap->Height() / 2);
    } else {
        FHScroll->SetPosition(0);
        FVScroll->SetPosition(0);
        ApplyScrollOffset();
    }
}

void TCustomImgView32::FireScaleChange()
{
    // The OnScaleChange handler runs first and therefore still sees the old scroll ranges and
    // offsets.
    TCustomImage32::FireScaleChange();
    DropCache();
    RefreshScrollRanges();
    ApplyScrollOffset();
    Invalidate();
}

void TCustomImgView32::SetScaleMode(TScaleMode Value)
{
    TCustomImage32::SetScaleMode(Value);
    ApplyCentering();
}

void TCustomImgView32::SetCentered(bool Value)
{
    FCentered = Value;
    ApplyCentering();
}

void TCustomImgView32::ApplyCentering()
{
    // Setters may run before the bars have been created; there is nothing to centre then.
    if (!FHScroll || !FVScroll) return;
    DropCache();
    FHScroll->SetCentered(FCentered);
    FVScroll->SetCentered(FCentered);
    RefreshScrollRanges();
    ApplyScrollOffset();
    if (FCentered) ScrollToCenter(FBitmap->Width() / 2, FBitmap->Height() / 2);
    else ScrollToCenter(0, 0);
}

void TCustomImgView32::SetOverSize(Integer Value)
{
    if (Value == FOverSize) return;
    FOverSize = Value;
    Invalidate();
}

void TCustomImgView32::SetSizeGrip(TSizeGripStyle Value)
{
    if (Value == FSizeGrip) return;
    FSizeGrip = Value;
    Invalidate();
}

// At 400 by 300 with bars of 17 this is the square from 383,283 to 400,300. With hidden bars it is
// empty, which the drawing methods take as nothing to do.
TRect TCustomImgView32::SizeGripRect()
{
    TRect R = Parent() ? ClientRect() : BoundsRect();
    Integer E = ScrollBarExtent();
    R.Left = R.Right - E;
    R.Top = R.Bottom - E;
    return R;
}

bool TCustomImgView32::SizeGripShown()
{
    switch (FSizeGrip) {
    case sgNone: return false;
    case sgAlways: return true;
    default: break;
    }
    // In automatic mode the grip shows only if the view and each parent up to the form fill their
    // container, because only then is this corner the form's corner. The form is recognised before
    // its own alignment is tested.
    if (Align() != alClient) return false;
    for (TWinControl* P = Parent(); P; P = P->Parent()) {
        if (dynamic_cast<TCustomForm*>(P)) return true;
        if (P->Align() != alClient) return false;
    }
    return false;
}

void TCustomImgView32::DrawSizeGrip(const TRect& R)
{
    if (RectIsEmpty(R)) return;
    HDC DC = Canvas()->Handle();
    RECT Rc{R.Left, R.Top, R.Right, R.Bottom};
    // Called before the theme state is read; its result is not used.
    ThemeNexus();
    if (UseVisualStyles && ScrollBarTheme) {
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(R);
        DrawScrollBarThemePart(DC, 10, 1, Rc);  // size box, right-aligned
    } else {
        DrawFrameControl(DC, &Rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

void TCustomImgView32::FillGripSquare()
{
    TRect R = SizeGripRect();
    if (RectIsEmpty(R)) return;
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(R);
}

void TCustomImgView32::Resize()
{
    // The bars come first because the viewport, ranges and offsets below derive from them. The
    // base call at the end fits the buffer to the finished viewport.
    PlaceScrollBars();
    // Drawing on the canvas directly needs a window, so the corner is skipped until there is one.
    if (Parent() && HandleAllocated()) {
        if (SizeGripShown()) DrawSizeGrip(SizeGripRect());
        else FillGripSquare();
    }
    DropCache();
    RefreshScrollRanges();
    ApplyScrollOffset();
    Invalidate();
    TCustomImage32::Resize();
}

void TCustomImgView32::Loaded()
{
    PlaceScrollBars();
    Invalidate();
    RefreshScrollRanges();
    if (FCentered) ScrollToCenter(FBitmap->Width() / 2, FBitmap->Height() / 2);
    // The base call comes last, so OnInitStages fires when bars, ranges and offsets are already
    // set up.
    TCustomImage32::Loaded();
}

void TCustomImgView32::Paint()
{
    if (!Parent() && !ParentWindow()) return;
    // Lives until the function returns, so the corner square is inside the timed step as well.
    const TTimedStep Step("view paint");
    TCustomImage32::Paint();
    // The square between the bars: the grip when it is shown.
    if (SizeGripShown()) DrawSizeGrip(SizeGripRect());
    else FillGripSquare();
}

void TCustomImgView32::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    auto* Form = dynamic_cast<TCustomForm*>(Owner());
    TRect G = SizeGripRect();
    // The right and bottom edges are excluded, so a grip from 383 to 400 reacts to 383 through
    // 399. The form is taken from the owner, not the parent.
    if (SizeGripShown() && Form && X >= G.Left && X < G.Right && Y >= G.Top && Y < G.Bottom) {
        Application->ProcessMessages();
        // Capture must be given up first so that Windows can run its own sizing loop for the form.
        // SendMessageW returns when that loop ends, and the press reaches neither the layers nor
        // OnMouseDown.
        ReleaseCapture();
        TPoint P = Mouse->CursorPos();
        SendMessageW(Form->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(P.X, P.Y));
        return;
    }
    TCustomImage32::MouseDown(Button, Shift, X, Y);
}

void TCustomImgView32::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // The base call may let a layer choose the cursor, so the grip's cursor is set after it and
    // wins.
    TCustomImage32::MouseMove(Shift, X, Y);
    TRect G = SizeGripRect();
    if (SizeGripShown() && X >= G.Left && X < G.Right && Y >= G.Top && Y < G.Bottom) Screen->SetCursor(crSizeNWSE);
}
