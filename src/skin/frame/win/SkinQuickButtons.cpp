/*
 * Keeps a row of small image buttons in a form's caption, paints them and turns mouse input into
 * hover, press, click, menu and hint actions. Layout stores a rectangle in each item, and both
 * painting and hit testing read it, so LayoutInCaption has to run before them. The items also hold
 * the hover and press flags that the mouse methods set and Draw shows. Changes to an item's
 * properties travel through the collection's Update to the host, which repaints the frame.
 */
#include "skin/frame/win/SkinQuickButtons.h"

#include <windows.h>

#include "skin/controls/win/SkinCtrls.h"
#include "skin/frame/SkinQuickButtonsCore.h"
#include "skin/frame/win/SkinHint.h"
#include "skin/model/SkinData.h"

// ---------------------------------------------------------------------------
// Items

void TsfQuickButtonItem::Assign(TPersistent* Source)
{
    // The fields are set directly so that one Changed call covers them all. The rectangle and the
    // hover and press flags stay the item's own.
    if (auto* Q = dynamic_cast<TsfQuickButtonItem*>(Source)) {
        FImageIndex = Q->FImageIndex;
        Hint = Q->Hint;
        FEnabled = Q->FEnabled;
        FVisible = Q->FVisible;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

// The setters do not compare with the old value: setting the same one again also notifies the
// collection.
void TsfQuickButtonItem::SetImageIndex(Integer Value)
{
    FImageIndex = Value;
    Changed(false);
}

void TsfQuickButtonItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    Changed(false);
}

void TsfQuickButtonItem::SetVisible(bool Value)
{
    FVisible = Value;
    Changed(false);
}

TsfQuickButtonItems::TsfQuickButtonItems(TsfFormQuickButtonsHost& AHost)
    : TOwnedCollectionOf<TsfQuickButtonItem>(&AHost.Component()), FHost(AHost)
{
}

void TsfQuickButtonItems::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // No frame repaint is asked for while the component is loading or in the designer.
    if (!(FHost.Component().ComponentState() & (csLoading | csDesigning))) FHost.UpDateFormNC();
}

// ---------------------------------------------------------------------------
// The caption's part

bool TsfFormQuickButtons::Showing() { return FImageList && Items()->Count() > 0; }

bool TsfFormQuickButtons::LayoutInCaption(const TRect& Caption, Integer IconRight)
{
    if (!Showing()) return false;
    TsfQuickButtonItems* Q = Items();
    std::vector<bool> Visible;
    // Hidden items are passed along too, so that the rectangles returned keep the same indexes as
    // the items.
    for (Integer I = 0; I < Q->Count(); ++I) Visible.push_back(Q->Items(I)->Visible());
    const std::vector<TRect> R = LayoutQuickButtons(Caption, IconRight, FImageList->Width(),
                                                    FImageList->Height(), Visible);
    for (Integer I = 0; I < Q->Count(); ++I) Q->Items(I)->ItemRect = R[size_t(I)];
    return true;
}

void TsfFormQuickButtons::Draw(TCanvas* Canvas)
{
    if (!Showing()) return;
    TCustomImageList* IL = FImageList;
    TsfQuickButtonItems* Q = Items();
    for (Integer I = 0; I < Q->Count(); ++I) {
        TsfQuickButtonItem* B = Q->Items(I);
        const TRect& R = B->ItemRect;
        // An item without width is skipped, which also keeps Face from being made with no width.
        if (!B->Visible() || R.Width() <= 0) continue;
        if (B->Active) {
            TsfBitmap Face;
            Face.SetSize(R.Width(), R.Height());
            TColor Color = 0;
            TsfSkinData* SD = FHost.SkinData();
            // The second skin picture is tried only when the first cannot be drawn, and the flat
            // colour only when both fail.
            if (!DrawSkinButtonPicture(SD, &Face, u"officequickbutton", B->Down, true, Color) &&
                !DrawSkinButtonPicture(SD, &Face, u"resizetoolbutton", B->Down, true, Color))
                Face.FillRect({0, 0, R.Width(), R.Height()}, SkinColorOf(B->Down ? TColor(0xB59385) : TColor(0xD2BDB6)));
            Face.Draw(Canvas, R.Left, R.Top);
        }
        // An index outside the image list leaves a button with its face but no image.
        if (B->ImageIndex() < 0 || B->ImageIndex() >= IL->Count()) continue;
        // The image is centred: 16 pixels wide in a button of 24, it starts 4 pixels in.
        IL->Draw(Canvas, R.Left + (R.Width() - IL->Width()) / 2, R.Top + (R.Height() - IL->Height()) / 2,
                 B->ImageIndex(), B->Enabled());
    }
}

namespace {

// The hovered button: the first visible, enabled one under the point (-1 none).
Integer HoveredQuickButton(TsfQuickButtonItems* Q, Integer X, Integer Y)
{
    std::vector<TRect> R;
    for (Integer I = 0; I < Q->Count(); ++I) {
        const TsfQuickButtonItem* B = Q->Items(I);
        // Hidden and disabled items get an empty rectangle instead of being left out, so the index
        // found is also the item's index.
        R.push_back(B->Visible() && B->Enabled() ? B->ItemRect : TRect{});
    }
    return QuickButtonAt(R, X, Y);
}

} // namespace

// Callers use SkinHint() without a further test once this holds.
bool TsfFormQuickButtons::HintsShown() const { return ShowHint && FHost.SkinHint(); }

bool TsfFormQuickButtons::MouseMove(Integer X, Integer Y)
{
    if (!Showing()) return false;
    TsfQuickButtonItems* Q = Items();
    const Integer Hot = HoveredQuickButton(Q, X, Y);
    Integer WasHot = -1;
    bool Changed = false;
    for (Integer I = 0; I < Q->Count(); ++I) {
        TsfQuickButtonItem* B = Q->Items(I);
        // The old hovered item is noted before its flag is changed below. Moving within one button
        // thus leaves Hot equal to WasHot and does not start the hint again.
        if (B->Active && WasHot < 0) WasHot = I;
        if (B->Active != (I == Hot)) {
            B->Active = I == Hot;
            Changed = true;
        }
    }
    // A newly hovered button tells what it does; leaving them all takes the hint away.
    if (HintsShown()) {
        if (Hot >= 0 && Hot != WasHot) FHost.SkinHint()->ActivateHint2(Q->Items(Hot)->Hint);
        else if (Changed && Hot < 0) FHost.SkinHint()->HideHint();
    }
    // Nothing is repainted here; the result tells the caller that a hover flag changed.
    return Changed;
}

bool TsfFormQuickButtons::MouseDown(TMouseButton Button, Integer X, Integer Y)
{
    if (!Showing()) return false;
    // Hovering is brought up to date first, so the press finds its button even if no move came
    // before it.
    MouseMove(X, Y);
    TsfQuickButtonItems* Q = Items();
    for (Integer I = 0; I < Q->Count(); ++I) {
        TsfQuickButtonItem* B = Q->Items(I);
        if (!B->Active) continue;
        // A press is no time for a hint.
        if (HintsShown()) FHost.SkinHint()->HideHint();
        if (Button == mbLeft) {
            for (Integer J = 0; J < Q->Count(); ++J)
                if (J != I) Q->Items(J)->Active = Q->Items(J)->Down = false;
            B->Down = true;
            // The frame is repainted before a menu opens, so that the pressed look is already
            // there.
            FHost.UpDateFormNC();
            if (B->PopupMenu) {
                // Under the button, in screen coordinates.
                TPoint O{FHost.Form()->Left(), FHost.Form()->Top()};
                if (const TWinControl* Top = FHost.LayerBorder().FullTopWindow()) {
                    // The caption is on the full layered border's top window.
                    O = {Top->Left(), Top->Top()};
                } else if (FHost.Form()->FormStyle() == fsMDIChild) {
                    // An MDI child's Left and Top count from its parent's client area, so the
                    // screen position is asked from Windows.
                    RECT W;
                    GetWindowRect(FHost.Form()->Handle(), &W);
                    O = {W.left, W.top};
                }
                const TRect& R = B->ItemRect;
                FHost.Menus().PopupSkinMenu1(B->PopupMenu, {O.X + R.Left, O.Y + R.Top, O.X + R.Right, O.Y + R.Bottom},
                                              false);
                // With Down cleared, the release that follows finds no pressed button, so a button
                // with a menu gets no OnClick from it.
                B->Down = false;
            }
        }
        if (B->OnMouseDown) B->OnMouseDown(B, Button, 0, X, Y);
        return true;
    }
    return false;
}

bool TsfFormQuickButtons::MouseUp(TMouseButton Button, Integer X, Integer Y)
{
    if (!Showing()) return false;
    TsfQuickButtonItems* Q = Items();
    for (Integer I = 0; I < Q->Count(); ++I) {
        TsfQuickButtonItem* B = Q->Items(I);
        if (!B->Down) continue;
        B->Down = false;
        // Releasing away from the pressed button, or after it was disabled, puts out its light and
        // gives no click.
        const bool On = HoveredQuickButton(Q, X, Y) == I;
        if (!On) B->Active = false;
        FHost.UpDateFormNC();
        // The handler runs last, after the flags and the frame are up to date.
        if (On && Button == mbLeft && B->OnClick) B->OnClick(B);
        return true;
    }
    return false;
}

bool TsfFormQuickButtons::Clear()
{
    TsfQuickButtonItems* Q = Items();
    bool Changed = false;
    for (Integer I = 0; I < Q->Count(); ++I) {
        TsfQuickButtonItem* B = Q->Items(I);
        // The flags are read before they are cleared; the caller learns whether a repaint is
        // needed.
        Changed = Changed || B->Active || B->Down;
        B->Active = B->Down = false;
    }
    if (Changed && HintsShown()) FHost.SkinHint()->HideHint();
    return Changed;
}

// ---------------------------------------------------------------------------
// The part's items and image list

TsfQuickButtonItems* TsfFormQuickButtons::Items()
{
    // The collection is made on first use; VisibleCount looks at FItems itself and so does not
    // create it.
    if (!FItems) FItems = std::make_unique<TsfQuickButtonItems>(FHost);
    return FItems.get();
}

void TsfFormQuickButtons::SetImageList(TCustomImageList* Value)
{
    // The old list's notification is withdrawn before the pointer changes. The new list announces
    // its destruction to the component, and Forget then drops the pointer.
    if (FImageList) FImageList->RemoveFreeNotification(&FHost.Component());
    FImageList = Value;
    if (FImageList) FImageList->FreeNotification(&FHost.Component());
    FHost.UpDateFormNC();
}

Integer TsfFormQuickButtons::VisibleCount() const
{
    if (!FImageList || !FItems) return 0;
    Integer N = 0;
    for (Integer I = 0; I < FItems->Count(); ++I) N += FItems->Items(I)->Visible() ? 1 : 0;
    return N;
}

bool TsfFormQuickButtons::Forget(TComponent* AComponent)
{
    // The first test keeps a null component from matching when no list is set.
    if (!FImageList || AComponent != FImageList) return false;
    FImageList = nullptr;
    return true;
}
