// HyMsgText: the pop-up notice at the bottom right of the screen
// (TfrmMsg: title, text, an optional countdown, optional Confirm and Cancel
// buttons), the component that owns one and tells the caller of a confirmed
// notice (THyMsgForm), and the message ticker (THyMsgText), a link label
// that rotates through a message table every 30 seconds and raises notices
// for some of its rows. The rules are shell/NoticeCore's. Nothing in the
// main window fills a ticker today, so its caption stays empty.
#pragma once

#include <array>
#include <memory>

#include "dialogs/win/HyStdCtrls.h"
#include "framework/controls/win/Forms.h"
#include "framework/graphics/win/Picture.h"
#include "shell/NoticeCore.h"

class TDataTable;
class TLabel;
class TPicture;
class TRow;
class TTimer;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinSpeedButton;

class TfrmMsg : public TForm {
public:
    TfrmMsg(TComponent* AOwner, TsfSkinData* ASkinData);
    ~TfrmMsg() override;
    String ClassName() const override { return u"TfrmMsg"; }

    void SetLangId(Integer Id);
    void SetSkinData(TsfSkinData* SkinData);
    // What message WM_NOTICE carries: the notice shown from its record.
    void CMMsgTextChanged(const Notices::TMsgFormInfo& Info);
    // Ends the notice (stops the countdown, keeps Canceled, tells OnTimerEnd).
    void EndNotice(bool Canceled);

    const Notices::TMsgFormInfo& MsgFormInfo() const { return FMsgFormInfo; }
    Integer CountDown() const { return FCountDown; }
    TNotifyEvent OnTimerEnd;

    TsfSkinForm* sfSkinForm1 = nullptr;
    THyLabel* lblTitle = nullptr;
    THyLabel* lblContent = nullptr;
    TLabel* lblTimelapse = nullptr;
    TsfSkinSpeedButton* sbConfirm = nullptr;
    TsfSkinSpeedButton* sbCancel = nullptr;
    TTimer* Timer1 = nullptr;

protected:
    void Dispatch(TMessage& Message) override;

private:
    void Timer1Timer();
    void LabelClick();

    Notices::TMsgFormInfo FMsgFormInfo;
    Integer FCountDown = 0;
};

class THyMsgForm : public TComponent {
public:
    explicit THyMsgForm(TComponent* AOwner);
    ~THyMsgForm() override;
    String ClassName() const override { return u"THyMsgForm"; }

    // Topmost at that place, without taking the focus.
    void SetFormPosition(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    Integer GetFormWidth() const;
    Integer GetFormHeight() const;
    HWND GetMsgFormHandle() const;
    void SetLangId(Integer Id);
    void SetSkinData(TsfSkinData* SkinData);
    TfrmMsg* MsgForm() const { return FMsgForm; }
    // Never raised (kept for forms that bind it).
    TNotifyEvent OnMsgFormClick;

private:
    void NoticeEnded();

    bool FActive = false;
    TfrmMsg* FMsgForm = nullptr;
};

class THyMsgText : public THyLabel {
public:
    explicit THyMsgText(TComponent* AOwner);
    ~THyMsgText() override;
    String ClassName() const override { return u"THyMsgText"; }

    // Keeps the values, loads the log of shown messages from Path +
    // "Message.db" and starts an empty message table.
    bool InitData(const String& AppName, const String& AppPath, const String& SkinName, const String& Path,
                  HWND CallerHandle);
    void SaveData();
    // The table takes copies of DT's rows.
    void SetData(const TDataTable& DT);
    // What a download answers (run on the interface thread when it ends).
    void MsgDataReceived(const String& Reply);
    // Marks the current message done, clears the caption, stops the rotation.
    void Close();
    Integer GetClickCount() const;
    Integer SwitchInterval() const { return FSwitchInterval; }
    void SetSwitchInterval(Integer Value);
    bool Rotating() const;
    // One step of the rotation (its timer's).
    void ShowNextMessage();
    // A notice in the first free slot; none when all five are shown.
    void ShowMsgPopup(Integer Mode, const String& Title, Integer CountDown, const String& Url,
                      const String& Content);
    void SetLangId(Integer Id) { FLangId = Id; }
    void SetSkinData(TsfSkinData* SkinData) { FSkinData = SkinData; }
    THyMsgForm* Slot(Integer Index) const { return FMsgForms[static_cast<size_t>(Index)]; }
    TDataTable& Messages() { return *FDT; }
    TDataTable* ClickLog() const { return FClickDT.get(); }
    Integer MsgIndex() const { return FMsgIndex; }
    // The pointer over the ticker pauses it (replaceable for tests).
    std::function<bool()> PointerOver;

    void Click() override;

    // ---- Its look beside the label's: one edge (the frame, or a line at the
    // top or the bottom in the shadow colour), the top row erased, margins for
    // the text, a picture, a pointer before the text and, on glass, a glow.
    bool DrawTop() const { return FDrawTop; }
    void SetDrawTop(bool Value) { Change(FDrawTop, Value); }
    bool DrawBottom() const { return FDrawBottom; }
    void SetDrawBottom(bool Value) { Change(FDrawBottom, Value); }
    bool DrawPointer() const { return FDrawPointer; }
    void SetDrawPointer(bool Value) { Change(FDrawPointer, Value); }
    bool EraseTopBorder() const { return FEraseTopBorder; }
    void SetEraseTopBorder(bool Value) { Change(FEraseTopBorder, Value); }
    Integer MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(Integer Value);
    Integer MarginRight() const { return FMarginRight; }
    void SetMarginRight(Integer Value) { Change(FMarginRight, Value); }
    Integer PictureMarginLeft() const { return FPictureMarginLeft; }
    void SetPictureMarginLeft(Integer Value) { Change(FPictureMarginLeft, Value); }
    Integer PictureMarginTop() const { return FPictureMarginTop; }
    void SetPictureMarginTop(Integer Value) { Change(FPictureMarginTop, Value); }
    // 0 left (at PictureMarginLeft), 1 right, 2 centred.
    Integer GlyphAlignment() const { return FGlyphAlignment; }
    void SetGlyphAlignment(Integer Value) { Change(FGlyphAlignment, Value); }
    // Drawn transparent over the text; a copy of what is assigned.
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value);
    Integer GlowSize() const { return FGlowSize; }
    void SetGlowSize(Integer Value) { Change(FGlowSize, Value); }
    void SetAutoSize(bool Value) override;

    TEvent<TObject*, TRow&> OnMsgCommand;
    TEvent<TObject*, bool, const String&> OnMsgAccessFinished;
    TNotifyEvent OnMsgAdjustLocation;
    TEvent<TObject*, const String&, bool&> OnMsgUpgrade;

protected:
    void Paint() override;
    void DoDrawText(TRect& Rect, UINT Flags) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // Whether the text is painted on glass, where it needs a glow to be read.
    // No window of this program extends its frame over its client area.
    virtual bool PaintsOnGlass() const { return false; }

private:
    void ShowRow(TRow& Row);
    void LogRow(const TRow& Row);
    template <class T>
    void Change(T& Field, T Value)
    {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }
    // Auto-size measures the text alone: left-aligned text gets its margin on top.
    void WidenForMargin();

    std::unique_ptr<TDataTable> FDT;
    std::unique_ptr<TDataTable> FClickDT;
    Integer FMsgIndex = 0;
    Integer FLangId = 2;
    TsfSkinData* FSkinData = nullptr;
    String FAppName, FAppPath, FSkinName, FDataPath;
    HWND FCallerHandle = nullptr;
    Integer FSwitchInterval = Notices::SwitchInterval;
    TTimer* FTimerSwitch = nullptr;
    std::array<THyMsgForm*, Notices::SlotCount> FMsgForms{};
    bool FDrawTop = false, FDrawBottom = false, FDrawPointer = false, FEraseTopBorder = false;
    Integer FMarginLeft = 0, FMarginRight = 0, FPictureMarginLeft = 0, FPictureMarginTop = 0;
    Integer FGlyphAlignment = 0;
    Integer FGlowSize = 0;
    std::unique_ptr<TPicture> FPicture;
};
