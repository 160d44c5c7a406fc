/*
 * Rotates the rows of a message table through a link label and raises pop-up notices for some of
 * them. A download's answer enters at MsgDataReceived, which fills the table and decides whether
 * the switch timer runs; each tick asks NextMessage for a step that ends in a caption, a pop-up,
 * an upgrade question or just a log entry. A pop-up travels as a TMsgFormInfo record sent to the
 * window of a free slot, and its end comes back through OnTimerEnd, which hides the window and may
 * post a confirmation to the caller. The log FClickDT may be null until InitData or a table reply
 * has made it, so its users check first.
 */
#include "shell/win/HyMsgText.h"

#include <windows.h>

#include "foundation/Global.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/model/win/SFGlowText_Win.h"
#include "skin/frame/win/SkinForm.h"

using namespace Notices;
namespace M = Notices::MessageCell;

namespace {

// The record's texts are in the system's ANSI code page.
std::string ToAnsi(const String& S)
{
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminating zero is counted or written. Empty text returns early because the API treats a
    // length of 0 as an error.
    if (S.empty()) return std::string();
    const wchar_t* W = reinterpret_cast<const wchar_t*>(S.c_str());
    const int N = WideCharToMultiByte(CP_ACP, 0, W, static_cast<int>(S.size()), nullptr, 0, nullptr, nullptr);
    std::string Out(static_cast<size_t>(N > 0 ? N : 0), '\0');
    if (N > 0) WideCharToMultiByte(CP_ACP, 0, W, static_cast<int>(S.size()), Out.data(), N, nullptr, nullptr);
    return Out;
}

String FromAnsi(const std::string& S)
{
    if (S.empty()) return String();
    // N counts UTF-16 units here, not bytes: a character of two bytes in the code page usually
    // takes one unit, so Out can be shorter than S.
    const int N = MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
    std::wstring Out(static_cast<size_t>(N > 0 ? N : 0), L'\0');
    if (N > 0) MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), Out.data(), N);
    return String(reinterpret_cast<const char16_t*>(Out.data()), Out.size());
}

}  // namespace

// ---------------------------------------------------------------------------
// TfrmMsg

TfrmMsg::TfrmMsg(TComponent* AOwner, TsfSkinData* ASkinData) : TForm(AOwner)
{
    SetName(u"frmMsg");
    SetBorderStyle(bsSingle);
    SetBorderIcons(0);
    SetClientWidth(FormWidth);
    SetClientHeight(FormHeight);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-12);
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->Sizeable = false;
    sfSkinForm1->SetBorderIcons(0);
    sfSkinForm1->SetSkinData(ASkinData);

    auto Label = [this](const String& Name, Integer L, Integer T, Integer W, Integer H) {
        auto* Lbl = new THyLabel(this);
        Lbl->SetName(Name);
        Lbl->SetDrawBorder(false);
        Lbl->SetAutoSize(false);
        Lbl->SetTransparent(true);
        Lbl->SetBounds(L, T, W, H);
        Lbl->SetCaption(String());
        Lbl->SetParent(this);
        Lbl->OnClick = [this](TObject*) { LabelClick(); };
        return Lbl;
    };
    lblTitle = Label(u"lblTitle", 8, 7, 266, 17);
    lblTitle->SetAlignment(taCenter);
    lblContent = Label(u"lblContent", 9, 30, 266, 77);
    lblContent->SetWordWrap(true);
    lblTimelapse = new TLabel(this);
    lblTimelapse->SetName(u"lblTimelapse");
    lblTimelapse->SetAutoSize(false);
    lblTimelapse->SetBounds(9, 124, 60, 17);
    lblTimelapse->SetCaption(String());
    lblTimelapse->SetParent(this);
    auto Button = [this](const String& Name, Integer L) {
        auto* B = new TsfSkinSpeedButton(this);
        B->SetName(Name);
        B->SetSkinData(sfSkinForm1->SkinData());
        B->SetUseSkinSize(false);
        B->SetBounds(L, 120, 70, 23);
        // Hidden until a notice arrives; CMMsgTextChanged decides from its record which buttons
        // show.
        B->SetVisible(false);
        B->SetParent(this);
        return B;
    };
    sbConfirm = Button(u"sbConfirm", 58);
    sbConfirm->OnClick = [this](TObject*) { EndNotice(false); };
    sbCancel = Button(u"sbCancel", 154);
    sbCancel->OnClick = [this](TObject*) { EndNotice(true); };
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };
    // The window's close button: only a notice without buttons or with both
    // may be closed that way; it ends cancelled.
    OnCloseQuery = [this](TObject*, bool& CanClose) {
        // Closing goes through EndNotice too, so the owner still hears of the end and frees the
        // slot.
        CanClose = CloseAllowed(FMsgFormInfo.RespondMode);
        if (CanClose) EndNotice(true);
    };
    Loaded();
    // A taskbar button of its own.
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, WS_EX_APPWINDOW);
}

TfrmMsg::~TfrmMsg() = default;

// Changes something only for id 0 on Windows 6.0 (Vista) or later; any other id returns without
// touching the fonts, so it does not undo an earlier call with 0.
void TfrmMsg::SetLangId(Integer Id)
{
    if (Id != 0 || Win32MajorVersion < 6) return;
    Font()->SetName(u"微软雅黑");
    Font()->SetSize(9);
    sfSkinForm1->UseSkinFontInCaption = false;
    sfSkinForm1->DefCaptionFont()->SetName(u"微软雅黑");
    sfSkinForm1->DefCaptionFont()->SetSize(9);
}

// The buttons took their skin from the skin form once, in the constructor, so a new skin has to be
// given to each of them as well.
void TfrmMsg::SetSkinData(TsfSkinData* SkinData)
{
    sfSkinForm1->SetSkinData(SkinData);
    sbConfirm->SetSkinData(SkinData);
    sbCancel->SetSkinData(SkinData);
}

void TfrmMsg::Dispatch(TMessage& Message)
{
    // LParam points to the sender's own record. It is read during this call only, so the message
    // has to be sent and not posted, as ShowMsgPopup does.
    if (Message.Msg == WM_NOTICE && Message.LParam) {
        CMMsgTextChanged(*reinterpret_cast<const TMsgFormInfo*>(Message.LParam));
        return;
    }
    TForm::Dispatch(Message);
}

void TfrmMsg::CMMsgTextChanged(const TMsgFormInfo& Info)
{
    // A copy, because the buttons, the labels and the close query need the mode, the address and
    // the caller long after the sender's record is gone.
    FMsgFormInfo = Info;
    SetCaption(FromAnsi(Info.sCaption.Get()));
    const String Title = FromAnsi(Info.sTitle.Get()), Content = FromAnsi(Info.sContent.Get());
    const String Url = FromAnsi(Info.sUrl.Get());
    lblTitle->SetCaption(Title);
    lblContent->SetCaption(Content);
    lblTitle->SetUrl(Url);
    lblContent->SetUrl(Url);
    // A size or colour of 0 leaves the font as it is. ShowMsgPopup sends size 9 and colour 0, so
    // its notices set the size and keep the colour.
    if (Info.ContentFontSize != 0) lblContent->Font()->SetSize(Info.ContentFontSize);
    if (Info.ContentFontColor > 0) lblContent->Font()->SetColor(static_cast<TColor>(Info.ContentFontColor));
    // Short text centred, longer text from the left.
    Canvas()->Font()->Assign(lblContent->Font());
    // Measured with the content font just assigned to the canvas. The label is 266 wide: text of
    // 200 pixels is centred, text of 300 starts at the left and wraps.
    lblContent->SetAlignment(Canvas()->TextWidth(Content) < lblContent->Width() ? taCenter : taLeftJustify);
    lblContent->SetLayout(Info.ContentLayout == 1 ? tlCenter : Info.ContentLayout == 2 ? tlBottom : tlTop);

    const TNoticeLayout L = NoticeLayout(Info, Title.empty(), Url.empty());
    FCountDown = Info.CountDown;
    lblTimelapse->SetCaption(L.Timelapse);
    // The window is used again for later notices, so a countdown still running is stopped before
    // the new one is set. With CountDown 0 the timer stays off and the notice waits for the user.
    Timer1->SetEnabled(false);
    if (Info.CountDown != 0) {
        Timer1->SetInterval(Info.TimerInterval);
        Timer1->SetEnabled(true);
    }
    sbConfirm->SetVisible(L.ConfirmVisible);
    sbConfirm->SetCaption(FromAnsi(Info.sConfirm.Get()));
    sbCancel->SetVisible(L.CancelVisible);
    sbCancel->SetCaption(FromAnsi(Info.sCancel.Get()));
    sbCancel->SetBounds(L.CancelLeft, sbCancel->Top(), L.CancelWidth, sbCancel->Height());
    lblTitle->SetVisible(L.TitleVisible);
    lblContent->SetBounds(lblContent->Left(), L.ContentTop, lblContent->Width(), L.ContentHeight);
    const TCursor Cursor = L.HandCursor ? crHandPoint : crDefault;
    lblTitle->SetCursor(Cursor);
    lblContent->SetCursor(Cursor);
}

void TfrmMsg::Timer1Timer()
{
    // A countdown of 3 shows 2 and 1 and ends on the third tick. Running out counts as not
    // cancelled, the same as Confirm. Above 60 the ticks leave the label alone: starting from 90,
    // the first tick to change it is the thirtieth, at 60.
    if (FCountDown > 0) --FCountDown;
    if (FCountDown == 0) {
        EndNotice(false);
        return;
    }
    if (FCountDown <= 60) lblTimelapse->SetCaption(CountdownText(FCountDown));
}

void TfrmMsg::LabelClick()
{
    // Ends as cancelled, so a click on the text never sends the caller a confirmation.
    if (LabelClickEnds(FMsgFormInfo.RespondMode, FMsgFormInfo.sUrl.Len == 0)) EndNotice(true);
}

void TfrmMsg::EndNotice(bool Canceled)
{
    // The timer stops first so that no later tick ends the notice again. Canceled must be written
    // before OnTimerEnd runs, because NoticeEnded reads it there.
    Timer1->SetEnabled(false);
    if (FMsgFormInfo.Msg == WM_NOTICE) FMsgFormInfo.Canceled = Canceled ? 1 : 0;
    if (OnTimerEnd) OnTimerEnd(this);
}

// ---------------------------------------------------------------------------
// THyMsgForm

THyMsgForm::THyMsgForm(TComponent* AOwner) : TComponent(AOwner)
{
    // Made without an owner: this component alone deletes the window, in its destructor.
    FMsgForm = new TfrmMsg(nullptr, nullptr);
    FMsgForm->OnTimerEnd = [this](TObject*) { NoticeEnded(); };
}

THyMsgForm::~THyMsgForm()
{
    // Unhooked before the delete, so nothing the window does while it goes can call back into this
    // object.
    FMsgForm->OnTimerEnd = nullptr;
    delete FMsgForm;
}

void THyMsgForm::SetFormPosition(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    SetWindowPos(FMsgForm->Handle(), HWND_TOPMOST, ALeft, ATop, AWidth, AHeight, SWP_NOACTIVATE);
}

void THyMsgForm::SetActive(bool Value)
{
    // FActive also marks the slot as taken: ShowMsgPopup uses a window again once this is false.
    // SW_SHOWNOACTIVATE shows it without taking the focus from what the user is doing.
    if (Value == FActive) return;
    FActive = Value;
    ShowWindow(FMsgForm->Handle(), Value ? SW_SHOWNOACTIVATE : SW_HIDE);
}

Integer THyMsgForm::GetFormWidth() const { return FMsgForm->Width(); }
Integer THyMsgForm::GetFormHeight() const { return FMsgForm->Height(); }
HWND THyMsgForm::GetMsgFormHandle() const { return FMsgForm->Handle(); }
void THyMsgForm::SetLangId(Integer Id) { FMsgForm->SetLangId(Id); }
void THyMsgForm::SetSkinData(TsfSkinData* SkinData) { FMsgForm->SetSkinData(SkinData); }

void THyMsgForm::NoticeEnded()
{
    // Hides the window first, which frees the slot. The confirmation is posted, so this does not
    // wait for the caller; it goes out only for a notice that names a caller and was not
    // cancelled.
    SetActive(false);
    const TMsgFormInfo& Info = FMsgForm->MsgFormInfo();
    if (Info.Msg == WM_NOTICE && Info.CallerHandle != 0 && !Info.Canceled)
        PostMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(Info.CallerHandle)), WM_NOTICE_CONFIRMED,
                     static_cast<WPARAM>(Info.SendToCaller), 0);
}

// ---------------------------------------------------------------------------
// THyMsgText

THyMsgText::THyMsgText(TComponent* AOwner)
    : THyLabel(AOwner), FDT(NewMessageTable()), FPicture(std::make_unique<TPicture>())
{
    SetAutoSize(false);
    // A change made directly to the picture object, not through SetPicture, repaints the label as
    // well.
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
    SetColorHighLight(0x808080);
    SetColorShadow(0x808080);
    SetUseActiveColor(true);
    FTimerSwitch = new TTimer(this);
    // Starts switched off; MsgDataReceived is the one place that switches it on, when the reply's
    // table calls for it.
    FTimerSwitch->SetEnabled(false);
    FTimerSwitch->SetInterval(FSwitchInterval);
    FTimerSwitch->OnTimer = [this](TObject*) { ShowNextMessage(); };
    PointerOver = [this] { return MouseIn(); };
}

THyMsgText::~THyMsgText() = default;

bool THyMsgText::InitData(const String& AppName, const String& AppPath, const String& SkinName, const String& Path,
                          HWND CallerHandle)
{
    FAppName = AppName;
    FAppPath = AppPath;
    FSkinName = SkinName;
    FDataPath = Path;
    FCallerHandle = CallerHandle;
    // Path is joined to the file name as it stands, so it must end with a separator. SaveData
    // writes back to the same place.
    FClickDT = LoadMessageLog(Path + u"Message.db");
    FDT = NewMessageTable();
    return true;
}

void THyMsgText::SaveData()
{
    if (FClickDT) FClickDT->SaveAs(FDataPath + u"Message.db");
}

void THyMsgText::SetData(const TDataTable& DT)
{
    // Replaces the rows only: the current index and the rotation timer stay as they are.
    FDT->Clear();
    for (Integer I = 0; I < DT.ItemCount(); ++I) FDT->AddItem(DT.GetItem(I), true);
}

void THyMsgText::SetSwitchInterval(Integer Value)
{
    FSwitchInterval = Value;
    FTimerSwitch->SetInterval(static_cast<Cardinal>(Value));
}

bool THyMsgText::Rotating() const { return FTimerSwitch->Enabled(); }

// The count is kept as property 2 of the log table, the one Click raises; without a log it reads
// 0.
Integer THyMsgText::GetClickCount() const { return FClickDT ? FClickDT->GetProp(2)->Value() : 0; }

void THyMsgText::Close()
{
    // Must come before the caption is cleared, because whether a caption was showing is part of
    // what MarkCurrentShown is told.
    MarkCurrentShown(*FDT, FMsgIndex, Caption().empty());
    SetCaption(String());
    FTimerSwitch->SetEnabled(false);
}

void THyMsgText::LogRow(const TRow& Row)
{
    if (!FClickDT) return;
    // A row the reply already logged is not logged twice.
    auto Cell = [](const TRow& R, Integer C) { return C < R.ItemCount() ? R.GetItem(C)->Text() : String(); };
    // Two rows are the same message when caption and address both match; the same caption with
    // another address is logged as a new one. A row too short to have a cell counts as having
    // empty text there.
    for (Integer I = 0; I < FClickDT->ItemCount(); ++I) {
        const TRow& Shown = *FClickDT->GetItem(I);
        if (Cell(Shown, M::Caption) == Cell(Row, M::Caption) && Cell(Shown, M::Url) == Cell(Row, M::Url)) return;
    }
    // The table takes a copy, so Row stays with the caller and is not changed in spite of the
    // cast.
    FClickDT->AddItem(const_cast<TRow*>(&Row), true);
}

void THyMsgText::ShowRow(TRow& Row)
{
    auto Cell = [&Row](Integer C) { return C < Row.ItemCount() ? Row.GetItem(C)->Text() : String(); };
    SetCaption(Cell(M::Caption));
    SetHint(Cell(M::Hint));
    SetUrl(Cell(M::Url));
    // An empty cell sets no colour; text that is not a number gives 0, which is black.
    if (!Cell(M::Color).empty()) Font()->SetColor(static_cast<TColor>(StrToIntDef(Cell(M::Color), 0)));
    TFontStyles Style = Font()->Style();
    if (Row.ItemCount() > M::Underline && Row.GetItem(M::Underline)->AsBool())
        Style = Style | fsUnderline;
    Font()->SetStyle(Style);
    // Raised last, once caption and font are in place, so a handler that moves the ticker sees its
    // final size.
    if (OnMsgAdjustLocation) OnMsgAdjustLocation(this);
}

void THyMsgText::ShowNextMessage()
{
    // With no PointerOver function set, the pointer counts as being elsewhere and nothing pauses
    // the rotation.
    const TRotationStep Step = NextMessage(*FDT, FMsgIndex, PointerOver && PointerOver());
    // The row is fetched only when Cell is called, so the steps Nothing and AllDone never look at
    // Step.Row.
    auto Cell = [this, &Step](Integer C) {
        TRow& R = *FDT->GetItem(Step.Row);
        return C < R.ItemCount() ? R.GetItem(C)->Text() : String();
    };
    switch (Step.Action) {
        case TRotationStep::Nothing: return;
        case TRotationStep::AllDone:
            SetCaption(String());
            FTimerSwitch->SetEnabled(false);
            return;
        case TRotationStep::Ticker: ShowRow(*FDT->GetItem(Step.Row)); return;
        case TRotationStep::Notice:
            // Mode 0 with countdown 0: no timer runs and no caller is named, so ending this notice
            // posts nothing.
            ShowMsgPopup(0, Cell(M::Title), 0, Cell(M::Url), Cell(M::Caption));
            LogRow(*FDT->GetItem(Step.Row));
            return;
        case TRotationStep::Upgrade: {
            // The answer stays no unless a handler changes it, and only yes raises the notice, in
            // mode 2 with its two captions. The row is logged whatever the answer, and also when
            // there is no handler.
            bool Upgrade = false;
            if (OnMsgUpgrade) {
                OnMsgUpgrade(this, Cell(M::Product), Upgrade);
                if (Upgrade) ShowMsgPopup(2, Cell(M::Title), 0, Cell(M::Url), Cell(M::Caption));
            }
            LogRow(*FDT->GetItem(Step.Row));
            return;
        }
        case TRotationStep::Logged: LogRow(*FDT->GetItem(Step.Row)); return;
    }
}

void THyMsgText::ShowMsgPopup(Integer Mode, const String& Title, Integer CountDown, const String& Url,
                              const String& Content)
{
    // Takes the lowest slot that was never used or whose notice has ended: with 0 and 1 showing,
    // the next goes to 2; once 0 has closed, the one after goes to 0.
    Integer Slot = -1;
    for (Integer I = 0; I < SlotCount && Slot < 0; ++I)
        if (!FMsgForms[size_t(I)] || !FMsgForms[size_t(I)]->Active()) Slot = I;
    // With every slot showing, the notice is dropped, not queued.
    if (Slot < 0) return;
    THyMsgForm*& Form = FMsgForms[size_t(Slot)];
    // Windows are made on first use, kept for later notices and owned by this component. Language
    // and skin are passed on only here, so a later SetLangId or SetSkinData reaches just the slots
    // not made yet.
    if (!Form) {
        Form = new THyMsgForm(this);
        Form->SetLangId(FLangId);
        Form->SetSkinData(FSkinData);
    }
    // The slot number goes into the place, and the screen size is that of the primary monitor.
    const TPoint At = NoticePlace(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Form->GetFormWidth(),
                                  Form->GetFormHeight(), Slot);
    Form->SetFormPosition(At.X, At.Y, Form->GetFormWidth(), Form->GetFormHeight());
    Form->SetActive(true);

    TMsgFormInfo Info;
    Info.Msg = WM_NOTICE;
    Info.sCaption.Set(ToAnsi(FAppName));
    Info.sTitle.Set(ToAnsi(Title));
    Info.sContent.Set(ToAnsi(Content));
    Info.sUrl.Set(ToAnsi(Url));
    Info.ContentAlign = 0;
    Info.ContentLayout = 1;
    Info.ContentFontSize = 9;
    Info.ContentFontColor = 0;
    Info.TimerInterval = 1000;
    Info.CountDown = static_cast<std::uint16_t>(CountDown);
    Info.RespondMode = static_cast<std::uint8_t>(Mode);
    // Only mode 2 names a caller and the message to send it, so NoticeEnded has somebody to tell
    // for these notices alone.
    if (Mode == 2) {
        const TButtonCaptions Captions = ConfirmCaptions(FLangId);
        Info.sConfirm.Set(ToAnsi(Captions.Confirm));
        Info.sCancel.Set(ToAnsi(Captions.Cancel));
        Info.CallerHandle = static_cast<std::uint32_t>(reinterpret_cast<uintptr_t>(FCallerHandle));
        Info.SendToCaller = ConfirmSendToCaller;
    }
    // Info lives on this stack frame; SendMessage returns only after the window has copied it.
    SendMessageW(Form->GetMsgFormHandle(), WM_NOTICE, 0, reinterpret_cast<LPARAM>(&Info));
}

void THyMsgText::Click()
{
    // A click counts as having seen the message, so it is marked before the base class acts on the
    // click.
    MarkCurrentShown(*FDT, FMsgIndex, Caption().empty());
    if (FClickDT) FClickDT->GetProp(2)->SetValue(FClickDT->GetProp(2)->Value() + 1);
    THyLabel::Click();
}

// ---------------------------------------------------------------------------
// Its painting

void THyMsgText::SetMarginLeft(Integer Value)
{
    if (FMarginLeft == Value) return;
    FMarginLeft = Value;
    WidenForMargin();
    Invalidate();
}

void THyMsgText::SetPicture(TPicture* Value)
{
    FPicture->Assign(Value);
    Invalidate();
}

void THyMsgText::WidenForMargin()
{
    if (!AutoSize()) return;
    // Goes back to the text's own width before the margin is added. Without this each change of
    // text or font would widen a label that already includes the margin.
    AdjustBounds();  // the text's own size
    const bool LeftAligned = Alignment() == taLeftJustify;
    if (LeftAligned && FMarginLeft != 0)
        SetBounds(Left(), Top(), TickerAutoWidth(Width(), LeftAligned, FMarginLeft), Height());
}

void THyMsgText::SetAutoSize(bool Value)
{
    THyLabel::SetAutoSize(Value);
    // Runs after the base class has stored the new value, which WidenForMargin checks first.
    WidenForMargin();
}

void THyMsgText::CMTextChanged(TMessage& Message)
{
    THyLabel::CMTextChanged(Message);
    // New text changes the measured width, so the margin has to be added again after the base
    // class has dealt with the message; CMFontChanged does the same for a new font.
    WidenForMargin();
}

void THyMsgText::CMFontChanged(TMessage& Message)
{
    THyLabel::CMFontChanged(Message);
    WidenForMargin();
}

void THyMsgText::Paint()
{
    // Comes before the properties are gathered, so what a handler changes here already counts in
    // this painting.
    if (OnBeforePaint) OnBeforePaint(this);
    TTickerLook L;
    L.Width = Width();
    L.Height = Height();
    L.Transparent = Transparent();
    L.DrawBorder = DrawBorder();
    L.DrawTop = FDrawTop;
    L.DrawBottom = FDrawBottom;
    L.EraseTopBorder = FEraseTopBorder;
    L.DrawPointer = FDrawPointer;
    L.LeftAligned = Alignment() == taLeftJustify;
    L.MarginLeft = FMarginLeft;
    L.MarginRight = FMarginRight;
    L.PictureWidth = FPicture->Width();
    L.PictureHeight = FPicture->Height();
    L.PictureMarginLeft = FPictureMarginLeft;
    L.PictureMarginTop = FPictureMarginTop;
    L.GlyphAlignment = FGlyphAlignment;
    // TickerPaint makes the choices from L (fill, edge, text area, picture, pointer); the code
    // below only carries them out.
    const TTickerPaint P = TickerPaint(L);

    TCanvas* C = Canvas();
    if (P.Fill) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(ClientRect());
    }
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    switch (P.Edge) {
        case TTickerPaint::Frame: DrawBevelFrame(C, ClientRect(), ColorHighLight(), 1, ColorShadow()); break;
        case TTickerPaint::TopLine:
        case TTickerPaint::BottomLine:
            C->Pen()->SetColor(ColorShadow());
            C->MoveTo(P.LineFrom.X, P.LineFrom.Y);
            C->LineTo(P.LineTo.X, P.LineTo.Y);
            break;
        case TTickerPaint::NoEdge: break;
    }
    // LineTo leaves out its end point: at width 100 this covers x 1 to 98 in the background colour
    // and leaves both corner pixels, so a frame's side lines stay whole.
    if (P.EraseTop) {
        C->Pen()->SetColor(Color());
        C->MoveTo(1, 0);
        C->LineTo(L.Width - 1, 0);
    }

    // The text as the label places it, within the margins.
    static const UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // Alignments is indexed by the alignment value itself, so its order must stay that of the
    // enumeration: left, right, centre.
    const UINT Flags = DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0) | Alignments[Alignment()];
    TRect R = P.TextRect;
    // The drawing flags used here know no vertical placing for wrapped text, so the height is
    // measured first, into a copy. For text 20 high in an area of 60 the offset is 40: the top
    // moves down by 40 for bottom layout and by 20 for centred.
    if (Layout() != tlTop) {
        TRect Calc = R;
        DoDrawText(Calc, Flags | DT_CALCRECT);
        const Integer Offset = R.Height() - Calc.Height();
        R.Top += Layout() == tlBottom ? Offset : Offset / 2;
    }
    // A clear brush keeps the text from painting a box over the fill and the edge.
    C->Brush()->SetStyle(bsClear);
    DoDrawText(R, Flags);

    if (P.Picture && FPicture->Graphic()) {
        FPicture->Graphic()->SetTransparent(true);
        C->Draw(P.PictureAt.X, P.PictureAt.Y, FPicture->Graphic());
    }
    if (P.Pointer) {
        C->Pen()->SetColor(clBlue);
        C->Brush()->SetColor(clBlue);
        C->Brush()->SetStyle(bsSolid);
        C->Polygon(P.PointerCorners, 3);
    }
}

void THyMsgText::DoDrawText(TRect& Rect, UINT Flags)
{
    // Measuring always goes to the label, as do painting off glass and a glow size of 0.
    // PaintsOnGlass is false in this class, so the glow below is reached only when a derived class
    // overrides it.
    if (!PaintsOnGlass() || FGlowSize <= 0 || (Flags & DT_CALCRECT)) {
        THyLabel::DoDrawText(Rect, Flags);
        return;
    }
    // On glass the text stands on a glow of its own, in the link's look while it is one.
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    if (MouseIn() && Enabled() && !Url().empty()) {
        if (UseActiveColor()) C->Font()->SetColor(ActiveColor());
        C->Font()->SetStyle(ActiveStyle());
    }
    // Without this flag an ampersand in the text would be taken as a shortcut mark and not drawn.
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    DrawGlowTextEx(C, Rect, GetLabelText(), Flags, 0, clWhite, FGlowSize);
}

void THyMsgText::MsgDataReceived(const String& Reply)
{
    const TReply R = ParseReply(Reply);
    // A failed download raises the finished event with false; an ignored reply raises no event at
    // all. Neither touches the table or the timer.
    if (R.Kind == TReply::Failed) {
        if (OnMsgAccessFinished) OnMsgAccessFinished(this, false, String());
        return;
    }
    if (R.Kind == TReply::Ignored) return;
    if (R.Kind == TReply::Table) {
        // TakeReplyTable needs a log to work with, so an empty one is made if InitData has not
        // loaded any.
        if (!FClickDT) FClickDT = NewMessageTable();
        TReplyHooks Hooks;
        Hooks.OnCommand = [this](TRow& Row) {
            if (OnMsgCommand) OnMsgCommand(this, Row);
        };
        Hooks.DataFolderExists = [](const String& Product) {
            return DirectoryExists(GetEnvironmentVariable(u"APPDATA") + u"\\Quorvan\\" + Product + u"\\");
        };
        // The hook is left empty when nobody handles upgrades. Otherwise the answer is no unless
        // the handler says yes.
        if (OnMsgUpgrade)
            Hooks.OnUpgrade = [this](const String& Version) {
                bool Upgrade = false;
                OnMsgUpgrade(this, Version, Upgrade);
                return Upgrade;
            };
        // The old position belongs to the old rows, so it goes back to the start before the new
        // table is taken.
        FMsgIndex = 0;
        FTimerSwitch->SetEnabled(TakeReplyTable(*FDT, *FClickDT, R.TableText, Hooks));
    }
    if (OnMsgAccessFinished) OnMsgAccessFinished(this, true, R.Extra);
    // Shows a message at once instead of after a full interval. This also happens after a reply
    // without a table if the rotation was already running.
    if (FTimerSwitch->Enabled()) ShowNextMessage();
}
