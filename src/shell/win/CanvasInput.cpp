/*
 * Joins the image control to the canvas core. Mouse events go from the control to FCore, and the
 * small view methods below read or drive the image or forward to callbacks that the window may
 * leave unset. The picture's background is painted here too, in a custom paint stage. Keys take
 * another path: InstallKeyHook puts EditorKeyHook on the application's message handler, where each
 * key press is turned into a state snapshot, a decision and then an action. The live document is
 * asked for again at each use and may be null.
 */
#include "shell/win/CanvasInput.h"

#include <algorithm>
#include <cmath>

#include "Component/Raster32/Ras32_ImageCore.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageSelection.h"
#include "framework/controls/win/Forms.h"

TCanvasInput::TCanvasInput(TImgView32& AImage, std::function<TImageDraw*()> ALive)
    : FImage(AImage), FLive(std::move(ALive))
{
    FImage.OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y, TCustomLayer* L) {
        ImageMouseDown(S, B, Sh, X, Y, L);
    };
    FImage.OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y, TCustomLayer* L) {
        ImageMouseMove(S, Sh, X, Y, L);
    };
    FImage.OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y, TCustomLayer* L) {
        ImageMouseUp(S, B, Sh, X, Y, L);
    };
    FImage.OnDblClick = [this](TObject* S) { ImageDblClick(S); };
    // ImagePaintStage answers to stage number 2 only, so this index and the check there must
    // change together.
    TPaintStage* Stage = FImage.PaintStages()->Insert(2);
    Stage->DsgnTime = false;
    Stage->RunTime = true;
    Stage->Stage = PST_CUSTOM;
    Stage->Parameter = 0;
    FImage.OnPaintStage = [this](TObject* S, TBitmap32* Buffer, Cardinal StageNum) {
        ImagePaintStage(S, Buffer, StageNum);
    };
    FImage.OnMouseLeave = [this](TObject* S) { ImageMouseLeave(S); };
    // The right button's menu opens from its press (the core); the keyboard's
    // request (the menu key, Shift+F10) comes as a context popup at (-1, -1).
    FImage.OnContextPopup = [this](TObject*, TPoint MousePos, bool& Handled) {
        if (MousePos.X != -1 || MousePos.Y != -1) return;
        Handled = true;
        FCore.KeyboardMenu(FImage.ClientWidth(), FImage.ClientHeight());
    };
}

TCanvasInput::~TCanvasInput()
{
    // The installed handler captures this object, so it must not outlive it. What comes back is
    // the handler found at installation, so a hook placed on top of this one has to be removed
    // first.
    if (FHookInstalled) Application->OnMessage = FPreviousHook;
}

void TCanvasInput::ImageMouseDown(TObject*, TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                  TCustomLayer*)
{
    FCore.MouseDown(Button, Shift, X, Y);
}

void TCanvasInput::ImageMouseMove(TObject*, TShiftState Shift, Integer X, Integer Y, TCustomLayer*)
{
    // Moves that queued up behind a slow step are dropped: only the newest
    // position matters to a drag.
    MSG Newer;
    // PM_NOREMOVE leaves the newer move in the queue. It comes through here in its turn, so the
    // last move of a burst still reaches the core.
    if (PeekMessageW(&Newer, FImage.Handle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) return;
    FCore.MouseMove(Shift, X, Y);
}

void TCanvasInput::ImageMouseUp(TObject*, TMouseButton Button, TShiftState Shift, Integer X, Integer Y, TCustomLayer*)
{
    FCore.MouseUp(Button, Shift, X, Y);
}

void TCanvasInput::ImageDblClick(TObject*) { FCore.DblClick(); }

void TCanvasInput::ImageMouseLeave(TObject*) { FCore.MouseLeave(); }

void TCanvasInput::ImagePaintStage(TObject*, TBitmap32* Buffer, Cardinal StageNum)
{
    TImageDraw* Doc = FLive();
    if (StageNum != 2 || !Doc || !Buffer) return;
    const TRect B = FImage.GetBitmapRect();
    // The picture's rectangle is cut to the buffer, since a zoomed or scrolled picture can reach
    // past it on any side; nothing is painted when no part is left.
    const TRect R{std::max(B.Left, 0), std::max(B.Top, 0), std::min(B.Right, Buffer->Width()),
                  std::min(B.Bottom, Buffer->Height())};
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    if (!Doc->CanvasTransparent()) {
        // The alpha byte is forced to full, so the canvas colour covers whatever the buffer held.
        Buffer->FillRectS(R, Doc->CanvasColor() | 0xFF000000);
        return;
    }
    // The squares keep their places on the picture while it scrolls.
    constexpr Integer Square = 8;
    // The first step is shortened to reach the next square's edge. With B.Top at -5 and R.Top at
    // 0, y is 5 pixels into a square, so the steps run 0, 3, 11, 19; the columns work the same
    // way.
    for (Integer y = R.Top; y < R.Bottom; y += Square - ((y - B.Top) % Square))
        for (Integer x = R.Left; x < R.Right; x += Square - ((x - B.Left) % Square)) {
            // Counting squares from the picture's corner, not the view's, keeps each square's
            // shade the same at every scroll position. The square at the corner is light.
            const bool Light = (((x - B.Left) / Square) + ((y - B.Top) / Square)) % 2 == 0;
            Buffer->FillRectS(x, y, std::min(x + Square - (x - B.Left) % Square, R.Right),
                              std::min(y + Square - (y - B.Top) % Square, R.Bottom), Light ? 0xFFFFFFFF : 0xFFCCCCCC);
        }
}

// ---------------------------------------------------------------------------

TCanvasViewGeometry TCanvasInput::ViewGeometry()
{
    return {FImage.OffsetHorz(), FImage.OffsetVert(), FImage.ScaleX(), FImage.GetBitmapRect()};
}

void TCanvasInput::FocusCanvas()
{
    if (FImage.CanFocus()) FImage.SetFocus();
}

void TCanvasInput::SetAutoScroll(bool Enabled)
{
    // The callbacks are optional: with none assigned, the request is dropped.
    if (OnAutoScroll) OnAutoScroll(Enabled);
}

void TCanvasInput::ShowNoStampSource()
{
    if (OnNoStampSource) OnNoStampSource();
}

void TCanvasInput::ShowRefusal(const String& Text)
{
    if (OnRefusal) OnRefusal(Text);
}

void TCanvasInput::PopupEditMenu(Integer X, Integer Y)
{
    if (OnPopupEditMenu) OnPopupEditMenu(X, Y);
}

void TCanvasInput::ScrollViewBy(Integer DX, Integer DY) { FImage.Scroll(DX, DY); }

// Unlike the other yes-or-no questions here, this one answers yes when no callback is set.
bool TCanvasInput::ZoomClickAllowed() { return OnZoomClickAllowed ? OnZoomClickAllowed() : true; }

void TCanvasInput::ZoomClick(bool ZoomIn, Integer X, Integer Y)
{
    if (OnZoomClick) OnZoomClick(ZoomIn, X, Y);
}

void TCanvasInput::SetCanvasCursor(TCursor Cursor)
{
    FImage.SetCursor(Cursor);
    // The view shows the new cursor at once while the pointer is over it,
    // not only on the next move.
    if (!FImage.HandleAllocated()) return;
    // Without a window there is no client area to test the pointer against, which is why the
    // handle is checked first. The pointer comes in screen coordinates and is converted before the
    // test.
    POINT P;
    GetCursorPos(&P);
    ScreenToClient(FImage.Handle(), &P);
    RECT R;
    GetClientRect(FImage.Handle(), &R);
    if (PtInRect(&R, P)) ::SetCursor(Screen->Cursors(Cursor));
}

void TCanvasInput::ShowPointer(const String& XY, const String& ARGB)
{
    if (OnShowPointer) OnShowPointer(XY, ARGB);
}

bool TCanvasInput::ShowPixelValue() { return OnShowPixelValue && OnShowPixelValue(); }

void TCanvasInput::DrawRulers(bool Full)
{
    if (OnDrawRulers) OnDrawRulers(Full);
}

void TCanvasInput::LoadToolProperties()
{
    if (OnLoadToolProperties) OnLoadToolProperties();
}

bool TCanvasInput::SelectionAntialiasing() { return OnSelectionAntialiasing && OnSelectionAntialiasing(); }

void TCanvasInput::WandOptions(Integer& Tolerance, bool& Continuous)
{
    // With no callback, both references keep the values the caller put in them.
    if (OnWandOptions) OnWandOptions(Tolerance, Continuous);
}

void TCanvasInput::GradientDo()
{
    if (OnGradientDo) OnGradientDo();
}

void TCanvasInput::ApplyCanvasDrag()
{
    if (OnApplyCanvasDrag) OnApplyCanvasDrag();
}

void TCanvasInput::FocusTextBox()
{
    if (OnFocusTextBox) OnFocusTextBox();
}

void TCanvasInput::ReleaseAddNodeButton(TShapeType Tool)
{
    if (OnReleaseAddNodeButton) OnReleaseAddNodeButton(Tool);
}

// ---------------------------------------------------------------------------
// Keys

void TCanvasInput::InstallKeyHook(void* MainWindow)
{
    // The window is taken over on every call, even when the hook is already in place, so a later
    // call can pass a new handle without chaining the hook twice.
    FMainWindow = MainWindow;
    if (FHookInstalled) return;
    FPreviousHook = Application->OnMessage;
    Application->OnMessage = [this](MSG& Msg, bool& Handled) {
        // The earlier handler sees each message first, and one it has handled never reaches the
        // editor's keys.
        if (FPreviousHook) FPreviousHook(Msg, Handled);
        if (!Handled) EditorKeyHook(Msg, Handled);
    };
    FHookInstalled = true;
}

void TCanvasInput::EditorKeyHook(MSG& Msg, bool& Handled)
{
    const Word Key = static_cast<Word>(Msg.wParam);
    const bool IsModifier = Key == CanvasKey::Shift || Key == CanvasKey::Ctrl || Key == CanvasKey::Alt;
    // Releases are dealt with before focus or modal windows are looked at, so a modifier let go
    // elsewhere does not stay held in the core. Handled is left alone, and the release goes on to
    // its control.
    if (Msg.message == WM_KEYUP || Msg.message == WM_SYSKEYUP) {
        if (IsModifier) FCore.SetModifierKeyState(Key, false);
        return;
    }
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return;
    // The keyboard's request for the context menu reaches the focused control.
    if (Key == VK_APPS || (Key == VK_F10 && GetKeyState(VK_SHIFT) < 0)) return;
    TImageDraw* Doc = Document();
    const HWND Main = static_cast<HWND>(FMainWindow);
    TCanvasKeyState S;
    S.Focused = FImage.HandleAllocated() && GetFocus() == FImage.Handle();
    // With no main window set, this and ModalUp are both false.
    S.MainIsTarget = Main && (Msg.hwnd == Main || IsChild(Main, Msg.hwnd));
    // A modal window disables the main one while it is up.
    S.ModalUp = Main && !IsWindowEnabled(Main);
    S.Ctrl = GetKeyState(VK_CONTROL) < 0;
    S.Shift = GetKeyState(VK_SHIFT) < 0;
    S.Alt = GetKeyState(VK_MENU) < 0;
    // True when the core already counts this modifier as down, as happens when a held key repeats
    // its key-down message.
    S.ModifierHeld = (Key == CanvasKey::Shift && FCore.PressSht()) || (Key == CanvasKey::Ctrl && FCore.PressCtl()) ||
                     (Key == CanvasKey::Alt && FCore.PressAlt());
    if (Doc) {
        S.CropExists = Doc->CropExists();
        S.ObjectsSelected = Doc->ObjectSelectedCount() > 0;
        S.SelectionExists = Doc->SelectionExists();
        // A shape being created counts here only while a selection exists; creating another kind
        // of shape leaves this false.
        S.SelectionCreating = S.SelectionExists && Doc->ShapeCreating();
    }
    // The window's answer wins when its callback is set; otherwise the document decides, and no
    // document means no.
    S.CropEnabled = OnCropEnabled ? OnCropEnabled() : (Doc && Doc->Canvas().CropEnabled());
    S.SaveEnabled = OnSaveEnabled ? OnSaveEnabled() : Doc != nullptr;
    S.ClipboardHasBitmap = IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB);
    const TCanvasKeyAction Action = DecideCanvasKey(Key, S);
    // The action may change the document, but whether the key counts as handled is then judged
    // from the same snapshot that chose the action.
    RunKeyAction(Action, Key);
    if (CanvasKeyHandled(Key, S, Action)) Handled = true;
}

void TCanvasInput::RunKeyAction(TCanvasKeyAction Action, Word Key)
{
    using A = TCanvasKeyAction;
    TImageDraw* Doc = Document();
    switch (Action) {
        case A::None: return;
        case A::Modifier: FCore.SetModifierKeyState(Key, true); return;
        case A::MoveObjects:
            if (!Doc) return;
            if (TImgSelection* Sel = Doc->SelectionExists() ? Doc->SelectionShape() : nullptr)
                Sel->SetUseMoveSelection(FCore.Tool.Type == shSelection && FCore.Tool.StyleId == TSelectionStyle::Move);
            // The order matters: the objects are moved and the picture redrawn before the undo
            // step is saved, so the step is taken after the move.
            Doc->Arrange().MoveShapeByArrowKey(Key);
            Doc->Draw();
            Doc->SaveUndo();
            return;
        case A::DeleteLastPoint:
            if (TImgSelection* Sel = Doc ? Doc->SelectionShape() : nullptr) {
                // Taking back a point redraws the picture but saves no undo step.
                Sel->DeleteLastPoint();
                Doc->Draw();
            }
            return;
        case A::DropSelection:
            // The undo step and the redraw follow only when the call reports true, so a key press
            // that drops nothing adds no empty step.
            if (Doc && Doc->Canvas().DeleteSelectionCropShape(true)) {
                Doc->SaveUndo();
                Doc->Draw();
            }
            return;
        case A::FillSelection:
            if (!Doc) return;
            // The fill covers the whole selection whatever point it starts at.
            Doc->FillTools().Fill(0, 0, OnSelectionFillColor ? OnSelectionFillColor() : 0);
            Doc->SaveUndo();
            Doc->Draw();
            return;
        // The remaining actions are the window's to carry out. A new action without a case of its
        // own also lands here and does nothing while OnKeyCommand is unset.
        default:
            if (OnKeyCommand) OnKeyCommand(Action);
            return;
    }
}
