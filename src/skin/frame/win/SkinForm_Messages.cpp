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

    // ---- Before the form: true lets the form's own procedure run.
    static bool SkinMenuClose(TsfSkinForm& C, TMessage&)
    {
        C.Menus().SkinMenuClose();
        return true;
    }
    static bool Destroy(TsfSkinForm& C, TMessage&)
    {
        SkinClock()->StopTimers(&C);
        C.FFade.Stop();
        return true;
    }
    static bool Size(TsfSkinForm& C, TMessage& M)
    {
        C.WMSize(M);
        return false;
    }
    static bool Activate(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.WMActivate(M);
        return false;
    }
    static bool SetText(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.WMSetText(M);
        return false;
    }
    static bool EraseBkgnd(TsfSkinForm& C, TMessage& M)
    {
        C.WMEraseBkgnd(M);
        return false;
    }
    static bool ShowWindow(TsfSkinForm& C, TMessage& M)
    {
        C.WMShowWindow(M);
        return true;
    }
    static bool SetCursor(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && C.UseFormCursorInNCArea && C.FSkinnableForm) C.WMSetCursor(M);
        return true;
    }
    static bool GetMinMaxInfo(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSkinnableForm) C.WMGetMinMaxInfo(M);
        return true;
    }
    static bool DisplayChange(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && !C.BorderNone()) C.WMDisplayChange(M);
        return true;
    }
    static bool NCCalcSize(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.WMNCCalcSize(M);
        return false;
    }
    static bool NCHitTest(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && !C.FSkinnableForm) return true;
        C.WMNCHitTest(M);
        return M.Result == HTCLIENT && !C.FSupportNCArea && !C.FSkinSupport;
    }
    static bool NCPaint(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm) return true;
        C.WMNCPaint(M);
        return false;
    }
    static bool NCActivate(TsfSkinForm& C, TMessage& M)
    {
        if (C.FMenus->SkinMenu() && C.FMenus->SkinMenu()->Visible()) C.FMenus->SkinMenu()->Hide();
        if (!C.FSkinnableForm) return true;
        C.WMNCActivate(M);
        return false;
    }
    static bool SyncPaint(TsfSkinForm& C, TMessage& M)
    {
        if (!(C.FSkinnableForm && C.FStates->RollUpState() && C.FSupportNCArea)) return true;
        SendMessageW(C.FForm->Handle(), WM_NCPAINT, 1, 0);
        M.Result = 0;
        return false;
    }
    static bool SysCommand(TsfSkinForm& C, TMessage& M) { return C.WMSysCommand(M); }
    static bool RestoreFromTray(TsfSkinForm& C, TMessage&)
    {
        // Only a restore the tray icon started counts.
        if (C.FForm->Tag() != TrayRestoreTag) return true;
        // The border windows come back behind other programs' windows otherwise.
        if (C.IsLayerBorderUsed()) {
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
    static bool Sizing(TsfSkinForm& C, TMessage& M)
    {
        if (!(C.FSizeMove && C.FFullDrag)) return true;
        C.WMSizing(M);
        return false;
    }
    static bool Moving(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSkinnableForm) C.WMMoving(M);
        return true;
    }
    static bool EnterSizeMove(TsfSkinForm& C, TMessage& M)
    {
        C.WMEnterSizeMove(M);
        return true;
    }
    static bool ExitSizeMove(TsfSkinForm& C, TMessage& M)
    {
        if (C.FSupportNCArea && C.FSkinnableForm) C.WMExitSizeMove(M);
        return true;
    }
    static bool BeforeChangeSkinData(TsfSkinForm& C, TMessage& M)
    {
        C.SkinChangeBegins(M);
        return true;
    }
    static bool AfterChangeSkinData(TsfSkinForm& C, TMessage& M)
    {
        C.SkinChangeEnds(M);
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
        C.PaintFrameInto(M, PaintFrameIntoAnswer);
        return false;
    }
    static bool PaintFrameInto2(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSkinnableForm || M.LParam != PaintIntoKey) return true;
        C.PaintFrameInto(M, PaintIntoKey);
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
        const TPoint P = C.MessagePoint(M);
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
        const TPoint P = C.MessagePoint(M);
        C.FObjects->FindActiveObject(P.X, P.Y, true);
        C.FObjects->ObjectsMouseDown(mbLeft, P.X, P.Y);
        if (M.WParam == HTCAPTION) C.FObjects->MouseCaptureObject = -1;
    }
    static void NCLButtonUp(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = C.MessagePoint(M);
        try {
            C.FObjects->ObjectsMouseUp(mbLeft, P.X, P.Y);
        } catch (...) {
            // What an object raises on release does not leave the frame.
        }
    }
    static void NCLButtonDblClk(TsfSkinForm& C, TMessage& M)
    {
        if (!NCObjects(C)) return;
        const TPoint P = C.MessagePoint(M);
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
        const TPoint P = C.MessagePoint(M);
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
        const TPoint P = C.MessagePoint(M);
        C.FObjects->ObjectsMouseUp(mbRight, P.X, P.Y);
    }
    static void MouseMove(TsfSkinForm& C, TMessage& M)
    {
        if (!C.FSupportNCArea) {
            C.FObjects->ObjectsMouseMove(X(M), Y(M));
            C.FClientMode->DragMove();
        } else if (C.FObjects->MouseCaptureObject >= 0 && C.FSkinnableForm && C.FForm->HandleAllocated()) {
            // An object being dragged holds the capture: its moves come as client messages.
            POINT Q{static_cast<SHORT>(X(M)), static_cast<SHORT>(Y(M))};
            ClientToScreen(C.FForm->Handle(), &Q);
            TPoint P{Q.x, Q.y};
            C.PointToWindow(P);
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
    LayerBorderAfterForm(Message);
    if (const auto Handler = FindMessageHandler(TsfSkinFormMessages::AfterRows, Message.Msg)) Handler(*this, Message);
}
