// The component's window procedure as named handlers: each message the frame
// answers has one function before the form's own procedure (whether that
// still runs) and one after it, found in two tables.
#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinClock.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinFormMessageTable.h"
#include "skin/frame/win/SkinLayerBorder.h"
#include "skin/model/SFMessages.h"

// The handlers reach the component's own state: the part is its friend.
struct TsfSkinFormMessages {

    // ---- The handlers the rows call.
    static TPoint MessagePoint(const TsfSkinForm& C, const TMessage& Message)
    {
        TPoint P{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
        C.PointToWindow(P);
        return P;
    }

    static void WMSize(TsfSkinForm& C, TMessage& Message)
    {
        if (C.FSizeMove && C.FFullDrag) {
            if (C.FSupportNCArea && !C.FLogoBitMap->Empty() && C.FForm->FormStyle() != fsMDIForm) C.FForm->Invalidate();
            C.CallOld(Message);
            return;
        }
        C.CallOld(Message);
        if (!C.FForm->HandleAllocated()) return;
        const TRect B = SkinFormWindowBounds(C.FForm->Handle());
        const bool Resized = B.Width() != C.FGeometry.FormWidth || B.Height() != C.FGeometry.FormHeight;
        C.FGeometry.FormWidth = B.Width();
        C.FGeometry.FormHeight = B.Height();
        C.FStates->FMagnet.Clear();
        if (C.FSkinSupport && C.FSupportNCArea) {
            if (C.FSD && C.FSkinnableForm && B.Width() >= C.GetMinWidth() && B.Height() >= C.GetMinHeight()) {
                // A size set from code (not by dragging an edge) moves the frame's
                // parts and the window region along with it, so the window is not
                // left clipped to its old size.
                if (C.FWindowStateChanged || Resized) {
                    C.FInSizeStep = Resized;
                    auto Done = ScopeExit([&] { C.FInSizeStep = false; });
                    C.UpdateFrameLayout(true);
                }
                C.FWindowStateChanged = false;
            }
        } else if (C.FSkinSupport && !C.FStates->RollUpState()) {
            if (C.FGeometry.HasSkinFrameGeometry() ||
                (C.FForm->ClientWidth() == C.FGeometry.PictureWidth() &&
                 C.FForm->ClientHeight() == C.FGeometry.PictureHeight()))
                C.UpdateFrameLayout(C.FGeometry.HasSkinFrameGeometry());
        } else if (C.FSupportNCArea) {
            if (Resized) C.SetFormRegion(true);
            SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
        }
        if (C.FAlpha->AlphaBlend() && C.FAlpha->AlphaBlendValue() < 255 && IsWindows2000OrLater() && C.FSupportNCArea) {
            SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
            C.FForm->Invalidate();
        }
        if (C.FSupportNCArea && !C.FLogoBitMap->Empty() && C.FForm->FormStyle() != fsMDIForm) C.FForm->Invalidate();
    }

    static void WMActivate(TsfSkinForm& C, TMessage& Message)
    {
        C.FClientMode->ForgetDrag();
        C.CallOld(Message);
        if (C.IsMaximizedMDIChild()) {
            C.DoActivateEvents();
            return;
        }
        if (C.FSupportNCArea) SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
        C.DoActivateEvents();
        if (!C.FSupportNCArea) C.FForm->Invalidate();
    }

    static void WMSetText(TsfSkinForm& C, TMessage& Message)
    {
        if (!C.FForm->HandleAllocated()) {
            C.CallOld(Message);  // the text is only stored: no window, no frame
            return;
        }
        const HWND Wnd = C.FForm->Handle();
        const LONG_PTR Style = GetWindowLongPtrW(Wnd, GWL_STYLE);
        // The platform paints its own caption straight into the frame on a text
        // change; without WS_VISIBLE it does not, so the skinned frame never flashes.
        if (Style & WS_VISIBLE) SetWindowLongPtrW(Wnd, GWL_STYLE, Style & ~LONG_PTR(WS_VISIBLE));
        {
            auto Restore = ScopeExit([&] {
                if (Style & WS_VISIBLE)
                    SetWindowLongPtrW(Wnd, GWL_STYLE, GetWindowLongPtrW(Wnd, GWL_STYLE) | WS_VISIBLE);
            });
            C.CallOld(Message);
        }
        if (C.BorderNone() || C.IsMaximizedMDIChild()) return;
        if (C.FSkinSupport) {
            if (C.FSupportNCArea) C.UpDateFormNC();
            else C.FClientMode->UpdateCaptionText();
        } else {
            SendMessageW(Wnd, WM_NCPAINT, 1, 0);
        }
    }

    static void WMSetCursor(TsfSkinForm&, TMessage& Message)
    {
        const Integer Code = LOWORD(Message.LParam);
        if (Code == HTCLIENT || (Code >= HTLEFT && Code <= HTBOTTOMRIGHT)) return;
        Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
    }

    static void WMGetMinMaxInfo(TsfSkinForm& C, TMessage& Message)
    {
        auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        Info->ptMinTrackSize = {C.GetMinWidth(), C.GetMinHeight()};
        Info->ptMaxTrackSize = {C.GetMaxWidth(), C.GetMaxHeight()};
        Message.Result = 0;
    }

    static void WMDisplayChange(TsfSkinForm& C, TMessage&)
    {
        if (C.FForm->Width() > C.GetMaxWidth() || C.FForm->Height() > C.GetMaxHeight()) C.NudgeWidth();
    }

    static void WMNCCalcSize(TsfSkinForm& C, TMessage& Message)
    {
        Message.Result = 0;
        if (!C.FSupportNCArea || C.IsMaximizedMDIChild() || C.BorderNone()) return;
        // A full layered border draws the whole frame outside: the window is all client.
        if (C.LayerBorder().FullShown()) return;
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        C.SyncGeometry();
        if (C.HasSkinFrame()) C.FGeometry.CalcFrameRects();
        const TRect Out = C.FGeometry.CalcNCClientRect({R->left, R->top, R->right, R->bottom});
        *R = {Out.Left, Out.Top, Out.Right, Out.Bottom};
    }

    static void WMNCHitTest(TsfSkinForm& C, TMessage& Message)
    {
        if (C.FSupportNCArea && C.LayerBorder().FullShown()) {
            Message.Result = HTCLIENT;
            return;
        }
        if (C.FSupportNCArea) {
            const TPoint P = MessagePoint(C, Message);
            Message.Result = C.FSkinSupport ? C.CalcNCHitTest(P) : C.CalcDefHitTest(P);
            if (!C.FObjects->MouseTimerRunning() && Message.Result == HTOBJECT) {
                C.FObjects->FindActiveObject(P.X, P.Y, true);
                C.FObjects->StartMouseTimer();
            }
            return;
        }
        if (!C.FSkinSupport) {
            Message.Result = HTCLIENT;
            return;
        }
        POINT Q{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
        ScreenToClient(C.FForm->Handle(), &Q);
        if (!C.FObjects->MouseIn) {
            // The first hit after the mouse came in: the poll watches for it leaving.
            C.FObjects->MouseIn = true;
            C.FObjects->FindActiveObject(Q.x, Q.y, true);
            C.FObjects->StartMouseTimer();
        }
        Message.Result = C.CalcClientHitTest({Q.x, Q.y});
    }

    static void WMNCActivate(TsfSkinForm& C, TMessage& Message)
    {
        C.FFormActive = Message.WParam != 0;
        if (!C.FFormActive) C.FObjects->FindActiveObject(-1, -1, false);
        // The platform never paints its own caption over the skinned one.
        Message.Result = 1;
        const bool Framed = !C.IsMaximizedMDIChild() && !C.BorderNone();
        if (Framed) SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
        C.DoActivateEvents();
        if (C.FForm->Visible() && C.ClientInActiveEffect) {
            if (C.FFormActive) C.FPainter->HideClientInActiveEffect();
            else C.FPainter->ShowClientInActiveEffect();
        }
        if (!Framed) return;
        // A caption animates towards its active look or back.
        for (const auto& O : C.FObjects->ObjectList)
            if (auto* Cap = dynamic_cast<TsfSkinCaptionObject*>(O.get()); Cap && Cap->EnableAnimation())
                C.FObjects->StartAnimateTimer();
    }

    static bool WMSysCommand(TsfSkinForm& C, TMessage& Message)
    {
        if (Message.WParam == SC_KEYMENU) return !C.FMenus->KeyMenuCommand(Message.LParam != 0);
        // The low four bits are the platform's own: SC_RESTORE from a caption
        // double-click arrives as 0xF122.
        if ((Message.WParam & 0xFFF0) != SC_RESTORE) return true;
        if (C.OnRestore) C.OnRestore(&C);
        // The main form stands on the task bar itself; its border returns with it.
        if (C.FSupportNCArea && C.LayerBorder().IsUsed() && C.FForm == Application->MainForm()) {
            C.CallOld(Message);
            C.FLayerBorder->ShowOnRestore();
            return false;
        }
        return true;
    }

    static void WMSizing(TsfSkinForm& C, TMessage& Message)
    {
        C.FSizing = true;
        C.FStates->FMagnet.Clear();
        C.CallOld(Message);
        const auto* R = reinterpret_cast<const RECT*>(Message.LParam);
        const Integer W = IntMax(R->right - R->left, C.GetMinWidth());
        const Integer H = IntMax(R->bottom - R->top, C.GetMinHeight());
        const TRect Now = SkinFormWindowBounds(C.FForm->Handle());
        C.FGeometry.FormWidth = W;
        C.FGeometry.FormHeight = H;
        if (!C.FSD || (C.FSD->Empty && C.FSkinnableForm && C.FSupportNCArea)) {
            C.SetFormRegion(true);
        } else if (C.FSupportNCArea && C.FSkinnableForm && Now.Width() >= C.GetMinWidth() &&
                   Now.Height() >= C.GetMinHeight() &&
                   (Now.Width() != W || Now.Height() != H)) {
            // The frame and the region for the new size before the window takes it
            // (and repaints what the size step changed).
            C.FInSizeStep = true;
            auto Done = ScopeExit([&] { C.FInSizeStep = false; });
            C.UpdateFrameLayout(true);
        }
    }

    static void WMMoving(TsfSkinForm& C, TMessage& Message)
    {
        if (C.FWindowStateInit == wsMaximized && C.FForm->FormStyle() != fsMDIChild) {
            // A maximised form does not move.
            const TRect B = SkinFormWindowBounds(C.FForm->Handle());
            *reinterpret_cast<RECT*>(Message.LParam) = {B.Left, B.Top, B.Right, B.Bottom};
        } else if (C.Magnetic && C.FWindowStateInit != wsMaximized) {
            auto* R = reinterpret_cast<RECT*>(Message.LParam);
            Integer L = R->left, T = R->top;
            const Integer W = C.FForm->Width(), H = C.FForm->Height();
            C.FStates->MagneticMove(L, T, H, W);
            *R = {L, T, L + W, T + H};
        }
    }

    static void WMEnterSizeMove(TsfSkinForm& C, TMessage&)
    {
        POINT Cursor{};
        GetCursorPos(&Cursor);
        C.FStates->FOnMouseDownCoord = {Cursor.x, Cursor.y};
        if (!(C.FSupportNCArea && C.FSkinnableForm)) return;
        C.FObjects->ResetObjectsState();
        C.FObjects->StopMouseTimer();
        C.FObjects->ActiveObject = -1;
        C.FObjects->MouseCaptureObject = -1;
        C.FSizeMove = C.FPressRanLoop = true;
        BOOL Full = FALSE;
        SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &Full, 0);
        C.FFullDrag = Full != FALSE;
    }

    static void WMExitSizeMove(TsfSkinForm& C, TMessage&)
    {
        const TRect B = SkinFormWindowBounds(C.FForm->Handle());
        if (C.FSizing && (B.Width() != C.FGeometry.FormWidth || B.Height() != C.FGeometry.FormHeight)) {
            C.FGeometry.FormWidth = B.Width();
            C.FGeometry.FormHeight = B.Height();
            C.UpdateFrameLayout(true);
        }
        C.FObjects->StopMouseTimer();
        C.FObjects->ActiveObject = C.FObjects->OldActiveObject = C.FObjects->MouseCaptureObject = -1;
        C.FSizeMove = C.FSizing = false;
        if (C.FSkinSupport) SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
    }

    static void SkinChangeBegins(TsfSkinForm& C, TMessage& Message)
    {
        if (!C.FSD || Message.WParam != reinterpret_cast<WPARAM>(C.FSD)) return;
        C.LayerBorder().SaveBounds();
        C.FPainter->StopPainting = true;
        C.FSkinSupport = false;
        C.FObjects->StopTimers();
        C.FObjects->ActiveObject = C.FObjects->OldActiveObject = C.FObjects->MouseCaptureObject = -1;
        C.FObjects->ClearObjects();
        C.BeforeChangeSkinDataOfControls(C.FSD, C.FForm);
    }

    static void SkinChangeEnds(TsfSkinForm& C, TMessage& Message)
    {
        C.FPainter->StopPainting = false;
        auto* Changed = reinterpret_cast<TsfSkinData*>(Message.WParam);
        if (C.FSD && Changed == C.FSD) C.ChangeSkinData();
        C.ChangeSkinDataOfControls(Changed, C.FForm);
    }

    // ---- Before the form: true lets the form's own procedure run.
    static bool SkinMenuClose(TsfSkinForm& C, TMessage&)
    {
        C.Menus().SkinMenuClose();
        return true;
    }
    static bool Destroy(TsfSkinForm& C, TMessage&)
    {
        SkinClock()->StopTimers(&C);
        C.FAlpha->Stop();
        return true;
    }
    static bool Size(TsfSkinForm& C, TMessage& M)
    {
        WMSize(C, M);
        return false;
    }
    static bool Activate(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        WMActivate(C, M);
        return false;
    }
    static bool SetText(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        WMSetText(C, M);
        return false;
    }
    static bool EraseBkgnd(TsfSkinForm& C, TMessage& M)
    {
        M.Result = 1;
        C.FPainter->EraseBackground(reinterpret_cast<HDC>(M.WParam));
        return false;
    }
    static bool ShowWindow(TsfSkinForm& C, TMessage& M)
    {
        C.WMShowWindow(M);
        return true;
    }
    static bool SetCursor(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && C.UseFormCursorInNCArea && C.FSkinnableForm) WMSetCursor(C, M);
        return true;
    }
    static bool GetMinMaxInfo(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSkinnableForm) WMGetMinMaxInfo(C, M);
        return true;
    }
    static bool DisplayChange(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && !C.BorderNone()) WMDisplayChange(C, M);
        return true;
    }
    static bool NCCalcSize(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        WMNCCalcSize(C, M);
        return false;
    }
    static bool NCHitTest(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && !C.FSkinnableForm) return true;
        WMNCHitTest(C, M);
        return M.Result == HTCLIENT && !C.FSupportNCArea && !C.FSkinSupport;
    }
    static bool NCPaint(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.FPainter->NCPaint(M);
        return false;
    }
    static bool NCActivate(TsfSkinForm& C, TMessage& M)
    {
        if (C.FMenus->SkinMenu() && C.FMenus->SkinMenu()->Visible()) C.FMenus->SkinMenu()->Hide();
        if (!C.FSkinnableForm) return true;
        WMNCActivate(C, M);
        return false;
    }
    static bool SyncPaint(TsfSkinForm& C, TMessage& M)
    {
        if (!(C.FSkinnableForm && C.FStates->RollUpState() && C.FSupportNCArea)) return true;
        SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
        M.Result = 0;
        return false;
    }
    static bool SysCommand(TsfSkinForm& C, TMessage& M) { return WMSysCommand(C, M); }
    static bool RestoreFromTray(TsfSkinForm& C, TMessage&)
    {
        // Only a restore the tray icon started counts.
        if (C.FForm->Tag() != TrayRestoreTag) return true;
        // The border windows come back behind other programs' windows otherwise.
        if (C.LayerBorder().IsUsed()) {
            SetForegroundWindow(C.FForm->Handle());
            C.BringStayOnTopFormsToFront();
        }
        C.FForm->SetTag(0);
        return true;
    }
    static bool NCRButtonDown(TsfSkinForm& C, TMessage& M)
    {
        // The skinned system menu takes the caption's right click: the platform's
        // own handling would hold the mouse until the release and then open its
        // system menu over the skinned one.
        if (!(C.FSupportNCArea && C.FSkinnableForm && M.WParam == HTCAPTION)) return true;
        M.Result = 0;
        return false;
    }
    static bool NCLButtonDown(TsfSkinForm& C, TMessage&)
    {
        C.FPressRanLoop = false;
        return true;
    }
    static bool NCLButtonDblClkBefore(TsfSkinForm& C, TMessage&)
    {
        C.FStates->FDblClickOnIconic = C.FForm->HandleAllocated() && IsIconic(C.FForm->Handle());
        return true;
    }
    static bool Sizing(TsfSkinForm& C, TMessage& M)
    {
        if (!(C.FSizeMove && C.FFullDrag)) return true;
        WMSizing(C, M);
        return false;
    }
    static bool Moving(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSkinnableForm) WMMoving(C, M);
        return true;
    }
    static bool EnterSizeMove(TsfSkinForm& C, TMessage& M)
    {
        WMEnterSizeMove(C, M);
        return true;
    }
    static bool ExitSizeMove(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && C.FSkinnableForm) WMExitSizeMove(C, M);
        return true;
    }
    static bool BeforeChangeSkinData(TsfSkinForm& C, TMessage& M)
    {
        SkinChangeBegins(C, M);
        return true;
    }
    static bool AfterChangeSkinData(TsfSkinForm& C, TMessage& M)
    {
        SkinChangeEnds(C, M);
        return true;
    }
    // Nothing here without multiple-document children.
    static bool ChangeSkinDataFinished(TsfSkinForm&, TMessage&) { return true; }
    static bool ChangeResStrData(TsfSkinForm& C, TMessage&)
    {
        C.FObjects->UpdateObjectHints();
        return true;
    }
    static bool ChangeSkinnableForm(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FUseRibbon && C.FSD && M.WParam == reinterpret_cast<WPARAM>(C.FSD) &&
            C.FForm->FormStyle() != fsMDIChild)
            C.SetSkinnableForm(C.FSD->SkinnableForm());
        return true;
    }
    static bool MDIIsChildMaximized(TsfSkinForm&, TMessage& M)
    {
        M.Result = 0;  // no multiple-document children here
        return false;
    }
    static bool SkinFormQuery(TsfSkinForm& C, TMessage& M)
    {
        M.Result = C.FSkinnableForm || !IsWindowsVistaOrLater() ? SkinFormQuerySkinned : SkinFormQueryNotSkinned;
        return false;
    }
    static bool PaintFrameInto(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.FPainter->PaintFrameInto(M, PaintFrameIntoAnswer);
        return false;
    }
    static bool PaintFrameInto2(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm || M.LParam != PaintIntoKey) return true;
        C.FPainter->PaintFrameInto(M, PaintIntoKey);
        return false;
    }

    // ---- After the form. Frame points come in screen coordinates and are
    // taken to the window's; client points are the client's.
    static bool NCObjects(const TsfSkinForm& C) { return C.FSupportNCArea && C.FSkinnableForm; }
    static Integer X(const TMessage& M) { return LOWORD(M.LParam); }
    static Integer Y(const TMessage& M) { return HIWORD(M.LParam); }

    static void NCMouseMove(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = MessagePoint(C, M);
        C.FObjects->ObjectsMouseMove(P.X, P.Y);
    }
    static void NCLButtonDownAfter(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        // The platform's move or size loop ran on this press and has ended
        // (its exit clears FSizeMove): the press point is where the frame
        // stood before, so any object found under it is not what was pressed.
        if (C.FSizeMove || C.FPressRanLoop) {
            C.FSizeMove = C.FPressRanLoop = false;
            return;
        }
        const TPoint P = MessagePoint(C, M);
        C.FObjects->FindActiveObject(P.X, P.Y, true);
        C.FObjects->ObjectsMouseDown(mbLeft, P.X, P.Y);
        if (M.WParam == HTCAPTION) C.FObjects->MouseCaptureObject = -1;
    }
    static void NCLButtonUp(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = MessagePoint(C, M);
        try {
            C.FObjects->ObjectsMouseUp(mbLeft, P.X, P.Y);
        } catch (...) {
            // What an object raises on release does not leave the frame.
        }
    }
    static void NCLButtonDblClk(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = MessagePoint(C, M);
        C.FObjects->FindActiveObject(P.X, P.Y, true);
        C.FObjects->ObjectsMouseDown(mbLeft, P.X, P.Y);
        C.FObjects->ObjectsDblClick();
        if (M.WParam != HTCAPTION) return;
        C.FStates->NCCaptionDblClick();
        C.FObjects->MouseCaptureObject = -1;
    }
    static void NCRButtonDownAfter(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = MessagePoint(C, M);
        C.FObjects->FindActiveObject(P.X, P.Y, true);
        C.FObjects->ObjectsMouseDown(mbRight, P.X, P.Y);
        if (M.WParam != HTCAPTION) return;
        C.FObjects->MouseCaptureObject = -1;
        // The message's point is on the screen.
        if (M.Msg == WM_NCRBUTTONDOWN && !C.DisableSystemMenu)
            C.FSysMenus->PopupSysMenuAtPoint(static_cast<short>(LOWORD(M.LParam)), static_cast<short>(HIWORD(M.LParam)));
    }
    static void NCRButtonUp(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = MessagePoint(C, M);
        C.FObjects->ObjectsMouseUp(mbRight, P.X, P.Y);
    }
    // A client message's point in the window's coordinates.
    static TPoint ClientToWindow(TsfSkinForm& C, const TMessage& M)
    {
        POINT Q{static_cast<SHORT>(X(M)), static_cast<SHORT>(Y(M))};
        ClientToScreen(C.FForm->Handle(), &Q);
        TPoint P{Q.x, Q.y};
        C.PointToWindow(P);
        return P;
    }
    static bool NCObjectHoldsMouse(const TsfSkinForm& C)
    {
        return C.FSupportNCArea && C.FObjects->MouseCaptureObject >= 0 && C.FSkinnableForm &&
               C.FForm->HandleAllocated();
    }
    static void MouseMove(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSupportNCArea) {
            C.FObjects->ObjectsMouseMove(X(M), Y(M));
            C.FClientMode->DragMove();
        } else if (NCObjectHoldsMouse(C)) {
            // An object being pressed holds the capture: its moves come as
            // client messages. It is left when the pointer leaves it (a release
            // there then does nothing) and entered again when it comes back.
            const TPoint P = ClientToWindow(C, M);
            C.FObjects->FindActiveObject(P.X, P.Y, true);
            C.FObjects->ObjectsMouseMove(P.X, P.Y);
        }
    }
    static void LButtonDown(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea) return;
        POINT Cursor{};
        GetCursorPos(&Cursor);
        C.FStates->FOnMouseDownCoord = {Cursor.x, Cursor.y};
        C.FObjects->ObjectsMouseDown(mbLeft, X(M), Y(M));
        C.FClientMode->MouseDown(X(M), Y(M));
    }
    static void RButtonDown(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSupportNCArea) C.FObjects->ObjectsMouseDown(mbRight, X(M), Y(M));
    }
    static void LButtonUp(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea) {
            // Where the release happens counts, not where the last move was seen.
            if (NCObjectHoldsMouse(C)) {
                const TPoint P = ClientToWindow(C, M);
                C.FObjects->FindActiveObject(P.X, P.Y, true);
            }
            C.FObjects->ObjectsMouseUp(mbLeft, -1, -1);
            return;
        }
        C.FObjects->ObjectsMouseUp(mbLeft, X(M), Y(M));
        C.FClientMode->EndFormDrag();
    }
    static void RButtonUp(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea) C.FObjects->ObjectsMouseUp(mbRight, -1, -1);
        else C.FObjects->ObjectsMouseUp(mbRight, X(M), Y(M));
    }
    static void LButtonDblClk(TsfSkinForm& C, TMessage& M)
    {
        // In NC mode the objects lie outside the client area: a client point
        // taken as a frame point would press whatever object lies there.
        if (C.FSupportNCArea) return;
        C.FObjects->ObjectsMouseDown(mbLeft, X(M), Y(M));
        C.FObjects->ObjectsDblClick();
        C.FStates->CaptionDblClick();
    }
    static void RButtonDblClk(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSupportNCArea) C.FObjects->ObjectsMouseDown(mbRight, X(M), Y(M));
    }

    static const TsfMessageRow<TsfSkinForm, bool> BeforeRows[];
    static const TsfMessageRow<TsfSkinForm, void> AfterRows[];
};

const TsfMessageRow<TsfSkinForm, bool> TsfSkinFormMessages::BeforeRows[] = {
    {WM_SKINMENUCLOSE, SkinMenuClose},
    {WM_DESTROY, Destroy},
    {WM_SIZE, Size},
    {WM_ACTIVATE, Activate},
    {WM_SETTEXT, SetText},
    {WM_ERASEBKGND, EraseBkgnd},
    {WM_SHOWWINDOW, ShowWindow},
    {WM_SETCURSOR, SetCursor},
    {WM_GETMINMAXINFO, GetMinMaxInfo},
    {WM_DISPLAYCHANGE, DisplayChange},
    {WM_NCCALCSIZE, NCCalcSize},
    {WM_NCHITTEST, NCHitTest},
    {WM_NCPAINT, NCPaint},
    {WM_NCACTIVATE, NCActivate},
    {WM_SYNCPAINT, SyncPaint},
    {WM_SYSCOMMAND, SysCommand},
    {WM_RESTOREFROMTRAY, RestoreFromTray},
    {WM_NCRBUTTONDOWN, NCRButtonDown},
    {WM_NCLBUTTONDOWN, NCLButtonDown},
    {WM_NCLBUTTONDBLCLK, NCLButtonDblClkBefore},
    {WM_SIZING, Sizing},
    {WM_MOVING, Moving},
    {WM_ENTERSIZEMOVE, EnterSizeMove},
    {WM_EXITSIZEMOVE, ExitSizeMove},
    {WM_BEFORECHANGESKINDATA, BeforeChangeSkinData},
    {WM_AFTERCHANGESKINDATA, AfterChangeSkinData},
    {WM_CHANGESKINDATAFINISHED, ChangeSkinDataFinished},
    {WM_CHANGERESSTRDATA, ChangeResStrData},
    {WM_CHANGESKINNABLEFORM, ChangeSkinnableForm},
    {WM_MDIISCHILDMAXIMIZED, MDIIsChildMaximized},
    {WM_SKINFORMQUERY, SkinFormQuery},
    {WM_PAINTFRAMEINTO, PaintFrameInto},
    {WM_PAINTFRAMEINTO2, PaintFrameInto2},
};

const TsfMessageRow<TsfSkinForm, void> TsfSkinFormMessages::AfterRows[] = {
    {WM_NCMOUSEMOVE, NCMouseMove},
    {WM_NCLBUTTONDOWN, NCLButtonDownAfter},
    {WM_NCLBUTTONUP, NCLButtonUp},
    {WM_NCLBUTTONDBLCLK, NCLButtonDblClk},
    {WM_NCRBUTTONDOWN, NCRButtonDownAfter},
    {WM_NCRBUTTONDBLCLK, NCRButtonDownAfter},
    {WM_NCRBUTTONUP, NCRButtonUp},
    {WM_MOUSEMOVE, MouseMove},
    {WM_LBUTTONDOWN, LButtonDown},
    {WM_RBUTTONDOWN, RButtonDown},
    {WM_LBUTTONUP, LButtonUp},
    {WM_RBUTTONUP, RButtonUp},
    {WM_LBUTTONDBLCLK, LButtonDblClk},
    {WM_RBUTTONDBLCLK, RButtonDblClk},
};

bool TsfSkinForm::BeforeForm(TMessage& Message)
{
    FMenus->CheckMenuCloseMessage(Message);
    if (FForm->FormStyle() == fsMDIForm || FForm->FormStyle() == fsMDIChild) {
        if (const std::optional<bool> Pass = FMdi->BeforeForm(Message)) return *Pass;
    }
    if (const auto Handler = FindMessageHandler(TsfSkinFormMessages::BeforeRows, Message.Msg))
        return Handler(*this, Message);
    return true;
}

void TsfSkinForm::AfterForm(TMessage& Message)
{
    if (FForm->FormStyle() == fsMDIForm || FForm->FormStyle() == fsMDIChild) FMdi->AfterForm(Message);
    FLayerBorder->AfterForm(Message);
    if (const auto Handler = FindMessageHandler(TsfSkinFormMessages::AfterRows, Message.Msg)) Handler(*this, Message);
}
