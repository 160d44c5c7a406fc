/*
 * Shows the platform's modal dialogs and carries values between their structures and the dialog
 * objects. An Execute fills a structure from its fields, passes the platform call to
 * TCommonDialog::Run, and reads the answer back only when the user confirmed. For the length of
 * that call Run keeps a hook on the thread, which finds the dialog object through the thread-local
 * RunningDialog, stores the window handle and fires OnShow. The two printer dialogs also move the
 * choice and settings of the global Printer through memory blocks that the platform may replace.
 * Message boxes and the folder picker work without Run.
 */
#include "framework/controls/win/Dialogs.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "framework/controls/win/Printers.h"
#include "framework/runtime/Maths.h"

// ---------------------------------------------------------------------------
// TCommonDialog

namespace {

// The dialog being executed on this thread, told its window by the hook.
thread_local TCommonDialog* RunningDialog = nullptr;

// Compares with the class name Windows gives its standard dialog windows. If the name cannot be
// read, Class stays empty and the answer is false.
bool IsDialogWindow(HWND Wnd)
{
    wchar_t Class[16] = {};
    GetClassNameW(Wnd, Class, 16);
    return wcscmp(Class, L"#32770") == 0;
}

// Global memory the platform's print dialog takes and hands back.
class TGlobalMemory {
public:
    TGlobalMemory() = default;
    // A copy of Size bytes at Data.
    void Assign(const void* Data, size_t Size)
    {
        // The new block is filled before the old one is freed, so a failed allocation leaves the
        // held block as it was. The print dialog takes movable memory handles, hence GMEM_MOVEABLE
        // and the lock around the copy.
        HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Size);
        if (!Block) throw EOutOfMemory(u"Out of memory");
        memcpy(GlobalLock(Block), Data, Size);
        GlobalUnlock(Block);
        if (FHandle) GlobalFree(FHandle);
        FHandle = Block;
    }
    ~TGlobalMemory()
    {
        if (FHandle) GlobalFree(FHandle);
    }
    // The destructor frees the handle, so a copy of this object would free the same block twice.
    TGlobalMemory(const TGlobalMemory&) = delete;
    TGlobalMemory& operator=(const TGlobalMemory&) = delete;
    // The dialog may free the block and give another: the new one is ours.
    HGLOBAL& Handle() { return FHandle; }
    // GlobalSize may report more than was asked for, so this is a bound for reading and not the
    // exact length of the data.
    size_t Size() const { return FHandle ? GlobalSize(FHandle) : 0; }

private:
    HGLOBAL FHandle = nullptr;
};

// A DEVNAMES block naming one printer of the spooler.
std::vector<uint8_t> DevNamesOf(const String& Printer)
{
    const String Driver = u"winspool", Port = u"";
    // The three added characters are the NULs that end the three strings. The vector starts
    // zeroed, so Put only has to skip one place after each text.
    std::vector<uint8_t> Block(sizeof(DEVNAMES) + (Driver.size() + Printer.size() + Port.size() + 3) * sizeof(wchar_t));
    auto* Names = reinterpret_cast<DEVNAMES*>(Block.data());
    auto* Text = reinterpret_cast<char16_t*>(Block.data() + sizeof(DEVNAMES));
    size_t At = 0;
    auto Put = [&](const String& S, WORD& Offset) {
        // DEVNAMES counts its offsets in characters from the start of the block, not in bytes. The
        // header is 8 bytes, or 4 characters, so with a printer name of five letters the driver is
        // at 4, the device at 4 + 8 + 1 = 13 and the port at 13 + 5 + 1 = 19.
        Offset = static_cast<WORD>(sizeof(DEVNAMES) / sizeof(wchar_t) + At);
        std::copy(S.begin(), S.end(), Text + At);
        At += S.size() + 1;
    };
    Put(Driver, Names->wDriverOffset);
    Put(Printer, Names->wDeviceOffset);
    Put(Port, Names->wOutputOffset);
    return Block;
}

// Hands the dialog's printer choice and settings over to Printer.
void TakePrinterChoice(TGlobalMemory& Names, TGlobalMemory& Mode)
{
    // The printer is settled before its settings are taken, as the settings belong to that
    // printer. Without a names block this step is skipped and the settings are still looked at.
    if (const size_t Size = Names.Size(); Size > sizeof(DEVNAMES)) {
        const auto* Block = static_cast<const uint8_t*>(GlobalLock(Names.Handle()));
        const auto* N = reinterpret_cast<const DEVNAMES*>(Block);
        // The device name lies inside the block and ends inside it.
        const size_t Chars = Size / sizeof(wchar_t);
        String Device;
        if (N->wDeviceOffset < Chars) {
            const auto* Text = reinterpret_cast<const char16_t*>(Block);
            size_t End = N->wDeviceOffset;
            while (End < Chars && Text[End]) ++End;
            Device.assign(Text + N->wDeviceOffset, Text + End);
        }
        // Device is a copy of the text, so the block can be unlocked before the name is used.
        GlobalUnlock(Names.Handle());
        // A printer the user picked there by its name is chosen; the one the
        // dialog showed stays as it was (one standing in goes on standing in).
        // Not listed at all: its settings are no other printer's.
        if (!Printer->EndSetUp(Device)) return;
    }
    if (const size_t Size = Mode.Size(); Size >= sizeof(DEVMODEW)) {
        const auto* M = static_cast<const DEVMODEW*>(GlobalLock(Mode.Handle()));
        // A driver's private data follows the dmSize bytes of the public part. The settings are
        // passed on only when both parts fit in the block.
        if (size_t(M->dmSize) + M->dmDriverExtra <= Size) Printer->SetDevMode(M);
        GlobalUnlock(Mode.Handle());
    }
}

} // namespace

HWND TCommonDialog::OwnerWindow()
{
    return Application->ModalOwner();
}

// Windows calls this for window events on the thread while Run has its hook in place. The first
// standard dialog to be activated becomes the running dialog's window; after that FHandle is set,
// so a further box opened on top of it is ignored and OnShow fires once per run.
LRESULT CALLBACK TCommonDialog::CbtProc(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HCBT_ACTIVATE && RunningDialog && !RunningDialog->FHandle) {
        auto Wnd = reinterpret_cast<HWND>(WParam);
        if (IsDialogWindow(Wnd)) {
            // Stored before OnShow fires, so the handler can already use Handle.
            RunningDialog->FHandle = Wnd;
            if (RunningDialog->OnShow) {
                try {
                    RunningDialog->OnShow(RunningDialog);
                } catch (...) {
                    HandleWindowProcException(RunningDialog);  // never across the platform's hook
                }
            }
        }
    }
    // A nonzero result here would stop the window from being activated, so the answer is left to
    // the next hook.
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Control stays in Call until the dialog closes, and CbtProc does its work from inside that time.
// If the hook cannot be installed the dialog still runs, but Handle stays null and OnShow does not
// fire.
template <class F>
bool TCommonDialog::Run(F Call)
{
    // Dialogs can nest, for instance when an OnShow handler executes another one. The outer dialog
    // is remembered here and becomes the running one again when the inner Run ends.
    TCommonDialog* Outer = RunningDialog;
    RunningDialog = this;
    FHandle = nullptr;
    HHOOK Hook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    // This runs on every way out, also when Call or OnClose throws, so no hook is left behind that
    // points to a finished dialog.
    auto Restore = ScopeExit([&] {
        if (Hook) UnhookWindowsHookEx(Hook);
        RunningDialog = Outer;
        FHandle = nullptr;
    });
    bool Result = false;
    {
        // The keys go back where they were before OnClose hears of the end.
        TKeyboardHandBack Keys;
        Result = Call();
    }
    // Fires for a cancelled dialog as well as a confirmed one, but not when Call throws.
    if (OnClose) OnClose(this);
    return Result;
}

// ---------------------------------------------------------------------------
// TOpenDialog

namespace {

// The option bits are not the platform's: ofNoValidate is 1 << 4, while OFN_NOVALIDATE is 0x100.
// An option therefore has to go through this table and cannot be cast.
const struct {
    TOpenOptions Option;
    DWORD Flag;
} OpenFlags[] = {
    {ofReadOnly, OFN_READONLY},
    {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
    {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofNoChangeDir, OFN_NOCHANGEDIR},
    {ofNoValidate, OFN_NOVALIDATE},
    {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
    {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofCreatePrompt, OFN_CREATEPROMPT},
    {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
    {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoNetworkButton, OFN_NONETWORKBUTTON},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
    {ofEnableSizing, OFN_ENABLESIZING},
    {ofDontAddToRecent, OFN_DONTADDTORECENT},
    {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
};

// Room for the answer: a long path, or many names when several may be chosen.
constexpr size_t SingleFileChars = 32768;
constexpr size_t MultiFileChars = 65536;

} // namespace

// "Pictures|*.png" becomes "Pictures", NUL, "*.png", NUL, with the string's own terminator as the
// second NUL. The result has NULs inside it, so code that stops at the first one sees only the
// first description. An empty filter stays empty, which Execute passes on as null.
String PlatformFilter(const String& Filter)
{
    if (Filter.empty()) return String();
    String Result = Filter;
    for (Char& C : Result)
        if (C == u'|') C = 0;
    Result += Char(0);  // the end of the last part; c_str() adds the second NUL
    return Result;
}

// The parts are collected first because only their number tells what the first one is. "C:\Pics",
// "a.png" and "b.png" give the two files "C:\Pics\a.png" and "C:\Pics\b.png".
void SplitChosenFiles(const wchar_t* Buffer, size_t Size, TStrings* Files)
{
    Files->Clear();
    std::vector<String> Parts;
    size_t At = 0;
    // An empty part marks the end of the list, so a buffer that starts with a NUL gives no files.
    while (At < Size && Buffer[At]) {
        size_t End = At;
        while (End < Size && Buffer[End]) ++End;
        Parts.push_back(FromWStr(std::wstring(Buffer + At, Buffer + End).c_str()));
        At = End + 1;
    }
    // One part alone is a full file name and not a folder.
    if (Parts.size() == 1) {
        Files->Add(Parts[0]);
        return;
    }
    // Starts at 1 to skip the folder; with no parts at all nothing is added.
    for (size_t i = 1; i < Parts.size(); ++i) Files->Add(IncludeTrailingPathDelimiter(Parts[0]) + Parts[i]);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::SetDefaultExt(const String& Value)
{
    // Only one leading dot is dropped: ".txt" becomes "txt", the form the platform expects.
    FDefaultExt = !Value.empty() && Value[0] == u'.' ? Value.substr(1) : Value;
}

// The one step that differs between opening and saving. Execute prepares Params and reads it back
// for both, so an override only makes the platform call.
bool TOpenDialog::ShowPlatformDialog(OPENFILENAMEW& Params)
{
    return GetOpenFileNameW(&Params) != FALSE;
}

bool TSaveDialog::ShowPlatformDialog(OPENFILENAMEW& Params)
{
    return GetSaveFileNameW(&Params) != FALSE;
}

bool TOpenDialog::Execute()
{
    const size_t Chars = (FOptions & ofAllowMultiSelect) ? MultiFileChars : SingleFileChars;
    // The two extra zeros lie beyond the size given to the platform, so the text in the buffer is
    // ended in any case.
    std::vector<wchar_t> Buffer(Chars + 2, 0);
    // The name shown first, cut to the room there is.
    const size_t Shown = std::min(FFileName.size(), Chars - 1);
    std::copy(FFileName.begin(), FFileName.begin() + Shown, reinterpret_cast<char16_t*>(Buffer.data()));
    // Params keeps only a pointer to this text, so the string has to live until the dialog has
    // returned.
    const String Filter = PlatformFilter(FFilter);

    OPENFILENAMEW Params = {};
    Params.lStructSize = sizeof(Params);
    Params.hwndOwner = OwnerWindow();
    Params.lpstrFilter = Filter.empty() ? nullptr : WStr(Filter);
    // A negative index is raised to 0, as the cast to DWORD would turn it into a huge number. With
    // 0 the platform starts at the first filter.
    Params.nFilterIndex = static_cast<DWORD>(std::max<Integer>(FFilterIndex, 0));
    Params.lpstrFile = Buffer.data();
    Params.nMaxFile = static_cast<DWORD>(Chars);
    Params.lpstrInitialDir = FInitialDir.empty() ? nullptr : WStr(FInitialDir);
    Params.lpstrTitle = FTitle.empty() ? nullptr : WStr(FTitle);
    Params.lpstrDefExt = FDefaultExt.empty() ? nullptr : WStr(FDefaultExt);
    // With the Explorer style several chosen names come back separated by NULs, which is what
    // SplitChosenFiles reads. The old style separates them with spaces.
    Params.Flags = OFN_EXPLORER;
    // ofExtensionDifferent is an answer from the dialog and not a request, so it is left out on
    // the way in.
    for (const auto& F : OpenFlags)
        if ((FOptions & F.Option) && F.Option != ofExtensionDifferent) Params.Flags |= F.Flag;

    const bool Chosen = Run([&] { return ShowPlatformDialog(Params); });
    if (!Chosen) return false;  // cancelled (or failed): everything stays
    SplitChosenFiles(Buffer.data(), Chars, FFiles.get());
    if (FFiles->Count() > 0) FFileName = FFiles->Strings(0);
    FFilterIndex = static_cast<Integer>(Params.nFilterIndex);
    // Both bits report on this run. They are cleared first so that an answer from an earlier run
    // does not remain.
    FOptions &= ~(ofReadOnly | ofExtensionDifferent);
    if (Params.Flags & OFN_READONLY) FOptions |= ofReadOnly;
    if (Params.Flags & OFN_EXTENSIONDIFFERENT) FOptions |= ofExtensionDifferent;
    return true;
}

// ---------------------------------------------------------------------------
// TFontDialog

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    LOGFONTW Font = {};
    // The current font is the dialog's first selection; CF_INITTOLOGFONTSTRUCT below makes the
    // platform read it from this structure.
    GetObjectW(FFont->Handle(), sizeof(Font), &Font);
    CHOOSEFONTW Params = {};
    Params.lStructSize = sizeof(Params);
    Params.hwndOwner = OwnerWindow();
    Params.lpLogFont = &Font;
    Params.rgbColors = ColorToRGB(FFont->Color());
    Params.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    // fdLimitSize is not in this table because its flag needs the two sizes filled in as well.
    const struct {
        TFontDialogOptions Option;
        DWORD Flag;
    } Flags[] = {
        {fdAnsiOnly, CF_SCRIPTSONLY},          {fdTrueTypeOnly, CF_TTONLY},
        {fdEffects, CF_EFFECTS},               {fdFixedPitchOnly, CF_FIXEDPITCHONLY},
        {fdForceFontExist, CF_FORCEFONTEXIST}, {fdNoFaceSel, CF_NOFACESEL},
        {fdNoSimulations, CF_NOSIMULATIONS},   {fdNoSizeSel, CF_NOSIZESEL},
        {fdNoStyleSel, CF_NOSTYLESEL},         {fdNoVectorFonts, CF_NOVECTORFONTS},
        {fdScalableOnly, CF_SCALABLEONLY},
    };
    for (const auto& F : Flags)
        if (FOptions & F.Option) Params.Flags |= F.Flag;
    // When only the minimum is set, the maximum becomes 0x7FFF: a minimum of 8 alone gives the
    // range 8 to 32767. With both at 0 the option has no effect.
    if ((FOptions & fdLimitSize) && (FMinFontSize > 0 || FMaxFontSize > 0)) {
        Params.Flags |= CF_LIMITSIZE;
        Params.nSizeMin = FMinFontSize;
        Params.nSizeMax = FMaxFontSize > 0 ? FMaxFontSize : 0x7FFF;
    }
    if (!Run([&] { return ChooseFontW(&Params) != FALSE; })) return false;
    // Read before the handle is replaced and set again afterwards, so that the font keeps its
    // resolution.
    const Integer PixelsPerInch = FFont->PixelsPerInch();
    FFont->SetHandle(CreateFontIndirectW(&Font));
    FFont->SetPixelsPerInch(PixelsPerInch);
    // The dialog offers a colour only with its effects. Without them rgbColors is just the value
    // that went in, already resolved by ColorToRGB, and the font keeps its own colour.
    if (FOptions & fdEffects) FFont->SetColor(static_cast<TColor>(Params.rgbColors));
    return true;
}

// ---------------------------------------------------------------------------
// TColorDialog

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>())
{
}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute()
{
    // The dialog writes its custom colours into this array. It is a local copy, so changes made
    // before a cancel never reach FCustomColors.
    COLORREF Custom[16];
    for (Integer i = 0; i < 16; ++i) {
        const String Value = FCustomColors->Values(u"Color" + String(1, Char(u'A' + i)));
        // RRGGBB, red first as people write colours; anything else is white.
        const Integer RGBValue = Value.size() == 6 ? StrToIntDef(u"$" + Value, -1) : -1;
        // A COLORREF has red in its lowest byte, the reverse of the text. "FF8000" reads as
        // 0xFF8000, is split into 255, 128 and 0, and becomes 0x0080FF.
        Custom[i] = RGBValue < 0 ? RGB(255, 255, 255)
                                 : RGB((RGBValue >> 16) & 0xFF, (RGBValue >> 8) & 0xFF, RGBValue & 0xFF);
    }
    CHOOSECOLORW Params = {};
    Params.lStructSize = sizeof(Params);
    Params.hwndOwner = OwnerWindow();
    Params.rgbResult = ColorToRGB(FColor);
    Params.lpCustColors = Custom;
    Params.Flags = CC_RGBINIT;
    if (FOptions & cdFullOpen) Params.Flags |= CC_FULLOPEN;
    if (FOptions & cdPreventFullOpen) Params.Flags |= CC_PREVENTFULLOPEN;
    if (FOptions & cdSolidColor) Params.Flags |= CC_SOLIDCOLOR;
    if (FOptions & cdAnyColor) Params.Flags |= CC_ANYCOLOR;
    if (!Run([&] { return ChooseColorW(&Params) != FALSE; })) return false;
    FColor = static_cast<TColor>(Params.rgbResult);
    for (Integer i = 0; i < 16; ++i) {
        const COLORREF C = Custom[i];
        // The reverse of the reading above: two hexadecimal digits for each part, red first, so
        // the entry can be read again by the next Execute.
        FCustomColors->SetValues(u"Color" + String(1, Char(u'A' + i)),
                                 Format(u"%.2X%.2X%.2X", {Integer(GetRValue(C)), Integer(GetGValue(C)),
                                                          Integer(GetBValue(C))}));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The printer dialogs

namespace {

// Runs PrintDlgW over Printer's choice and settings; on OK they go back to Printer.
bool RunPrintDlg(PRINTDLGW& Params)
{
    TGlobalMemory Names, Mode;
    // With no printer selected both handles stay null, and the platform starts from the default
    // printer.
    if (Printer->PrinterIndex() >= 0) {
        const std::vector<uint8_t> DevNames = DevNamesOf(Printer->Printers()->Strings(Printer->PrinterIndex()));
        Names.Assign(DevNames.data(), DevNames.size());
        const std::vector<uint8_t> DevMode = Printer->DevMode();
        Mode.Assign(DevMode.data(), DevMode.size());
    }
    // The dialog gets plain handle values and may free these blocks and put others in Params. The
    // handles are therefore read back after the call whether it was confirmed or not; otherwise
    // the destructors would free blocks that are already gone.
    Params.hDevNames = Names.Handle();
    Params.hDevMode = Mode.Handle();
    const bool Chosen = PrintDlgW(&Params) != FALSE;
    // Whatever the dialog left in the parameters is ours to free.
    Names.Handle() = Params.hDevNames;
    Mode.Handle() = Params.hDevMode;
    if (Chosen) TakePrinterChoice(Names, Mode);
    return Chosen;
}

} // namespace

// The dialog has no fields of its own for the answer: RunPrintDlg puts the choice straight into
// Printer.
bool TPrinterSetupDialog::Execute()
{
    PRINTDLGW Params = {};
    Params.lStructSize = sizeof(Params);
    Params.hwndOwner = OwnerWindow();
    Params.Flags = PD_PRINTSETUP;
    return Run([&] { return RunPrintDlg(Params); });
}

bool TPrintDialog::Execute()
{
    PRINTDLGW Params = {};
    Params.lStructSize = sizeof(Params);
    Params.hwndOwner = OwnerWindow();
    Params.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
    // Most options here allow something that the platform's flags forbid, so a flag is set when
    // its option is missing. poDisablePrintToFile has the same sense as its flag and is passed on
    // directly.
    if (!(FOptions & poPrintToFile)) Params.Flags |= PD_HIDEPRINTTOFILE;
    if (FOptions & poDisablePrintToFile) Params.Flags |= PD_DISABLEPRINTTOFILE;
    if (!(FOptions & poPageNums)) Params.Flags |= PD_NOPAGENUMS;
    if (!(FOptions & poSelection)) Params.Flags |= PD_NOSELECTION;
    if (!(FOptions & poWarning)) Params.Flags |= PD_NOWARNING;
    if (FPrintToFile) Params.Flags |= PD_PRINTTOFILE;
    if (FPrintRange == prSelection) Params.Flags |= PD_SELECTION;
    if (FPrintRange == prPageNums) Params.Flags |= PD_PAGENUMS;
    // The platform's page numbers are 16 bits wide. Clamping turns 70000 into 65535, where a bare
    // cast would give 4464.
    Params.nFromPage = static_cast<WORD>(EnsureRange(FFromPage, 0, 0xFFFF));
    Params.nToPage = static_cast<WORD>(EnsureRange(FToPage, 0, 0xFFFF));
    Params.nMinPage = static_cast<WORD>(EnsureRange(FMinPage, 0, 0xFFFF));
    Params.nMaxPage = static_cast<WORD>(EnsureRange(FMaxPage, 0, 0xFFFF));
    // The copies are the printer's setting; an own value goes in first.
    if (FCopies > 0 && Printer->PrinterIndex() >= 0) Printer->SetCopies(FCopies, TSettingBy::Program);
    if (!Run([&] { return RunPrintDlg(Params); })) return false;
    // By now the confirmed settings have been handed to Printer, so the number is read from there.
    // The dialog's own count is used only when no printer is selected.
    FCopies = Printer->PrinterIndex() >= 0 ? Printer->Copies() : Params.nCopies;
    FFromPage = Params.nFromPage;
    FToPage = Params.nToPage;
    // When neither bit is set the user chose all pages.
    FPrintRange = (Params.Flags & PD_SELECTION) ? prSelection : (Params.Flags & PD_PAGENUMS) ? prPageNums : prAllPages;
    FPrintToFile = (Params.Flags & PD_PRINTTOFILE) != 0;
    return true;
}

// ---------------------------------------------------------------------------
// Message boxes

void ShowMessage(const String& Msg)
{
    Application->MessageBox(Msg, Application->Title(), MB_OK);
}

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx)
{
    // The first button of the platform's order has the focus.
    const TMsgDlgBtn Order[] = {mbYes, mbOK, mbAbort, mbRetry, mbNo, mbIgnore, mbCancel};
    // Chooses the default button and leaves the rest to the other overload: mbYesNoCancel starts
    // on Yes, mbAbortRetryIgnore on Abort. An empty set falls through to mbOK below and is then
    // refused there.
    for (TMsgDlgBtn B : Order)
        if (Buttons & (1u << B)) return MessageDlg(Msg, DlgType, Buttons, HelpCtx, B);
    return MessageDlg(Msg, DlgType, Buttons, HelpCtx, mbOK);
}

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer, TMsgDlgBtn DefaultButton)
{
    // The sets the platform's box offers, with their buttons in its order.
    const struct {
        TMsgDlgButtons Set;
        UINT Type;
        TMsgDlgBtn Order[3];
        Integer Count;
    } Boxes[] = {
        {mbOKOnly, MB_OK, {mbOK}, 1},
        {mbOKCancel, MB_OKCANCEL, {mbOK, mbCancel}, 2},
        {mbYesNo, MB_YESNO, {mbYes, mbNo}, 2},
        {mbYesNoCancel, MB_YESNOCANCEL, {mbYes, mbNo, mbCancel}, 3},
        {mbAbortRetryIgnore, MB_ABORTRETRYIGNORE, {mbAbort, mbRetry, mbIgnore}, 3},
        {mbRetryCancel, MB_RETRYCANCEL, {mbRetry, mbCancel}, 2},
    };
    const UINT Defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    // Indexed by DlgType, so the rows must stay in the order of TMsgDlgType. The last row, for
    // mtCustom, has no icon and takes the application's title as its caption.
    const struct {
        const char16_t* Caption;
        UINT Icon;
    } Types[] = {
        {u"Warning", MB_ICONWARNING},
        {u"Error", MB_ICONERROR},
        {u"Information", MB_ICONINFORMATION},
        {u"Confirm", MB_ICONQUESTION},
        {nullptr, 0},
    };
    for (const auto& Box : Boxes) {
        // The set has to match as a whole. Yes with Cancel, for instance, matches no row and ends
        // in the exception below.
        if (Box.Set != Buttons) continue;
        UINT Flags = Box.Type | Types[DlgType].Icon | MB_DEFBUTTON1;
        // The platform names its default button by position. In a Yes, No, Cancel box mbNo is at
        // index 1 and gives MB_DEFBUTTON2; a button the box does not have leaves the first one as
        // the default.
        for (Integer i = 0; i < Box.Count; ++i)
            if (Box.Order[i] == DefaultButton) Flags = (Flags & ~MB_DEFMASK) | Defaults[i];
        const String Caption = Types[DlgType].Caption ? String(Types[DlgType].Caption) : Application->Title();
        // The platform's results are the mr values.
        return Application->MessageBox(Msg, Caption, Flags);
    }
    throw EInvalidArgument(u"A message box cannot offer these buttons");
}

// ---------------------------------------------------------------------------
// The folder picker

namespace {

// Data is the lParam SelectDirectory put in Info, a pointer to the path or 0. The selection waits
// for BFFM_INITIALIZED because the picker's window is ready only then; TRUE says that Data is a
// path and not an item list.
int CALLBACK BrowseCallback(HWND Wnd, UINT Msg, LPARAM, LPARAM Data)
{
    // The first folder shown is the one passed in.
    if (Msg == BFFM_INITIALIZED && Data) SendMessageW(Wnd, BFFM_SETSELECTIONW, TRUE, Data);
    return 0;
}

} // namespace

bool SelectDirectory(const String& Caption, const String& Root, String& Directory, HWND Owner)
{
    // The picker is made of shell objects: COM must run on this thread.
    const HRESULT Com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Each successful start of COM needs its own end, also when COM was already running on the
    // thread. A failed start must not be balanced. Declared first, this runs last, after the item
    // lists have been freed.
    auto Uninit = ScopeExit([&] {
        if (SUCCEEDED(Com)) CoUninitialize();
    });
    PIDLIST_ABSOLUTE RootList = nullptr;
    const HRESULT Rooted = Root.empty() ? SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &RootList)
                                        : SHParseDisplayName(WStr(Root), nullptr, &RootList, 0, nullptr);
    // A root that cannot be resolved does not stop the picker: with a null root it starts at the
    // desktop.
    if (FAILED(Rooted)) RootList = nullptr;
    auto FreeRoot = ScopeExit([&] { CoTaskMemFree(RootList); });
    wchar_t Display[MAX_PATH] = {};
    // The callback gets a pointer into this copy while the picker is open, so it has to outlive
    // the call.
    const String Start = Directory;
    BROWSEINFOW Info = {};
    Info.hwndOwner = Owner ? Owner : Application->ModalOwner();
    Info.pidlRoot = RootList;
    Info.pszDisplayName = Display;
    Info.lpszTitle = WStr(Caption);
    // Only file-system folders can be confirmed, since the answer has to be turned into a path.
    Info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    Info.lpfn = BrowseCallback;
    Info.lParam = Start.empty() ? 0 : reinterpret_cast<LPARAM>(WStr(Start));
    PIDLIST_ABSOLUTE Chosen = nullptr;
    {
        // As in Run, the scope ends with the dialog, so the keyboard is handed back before the
        // answer is handled.
        TKeyboardHandBack Keys;
        Chosen = SHBrowseForFolderW(&Info);
    }
    // Null means the user cancelled. Here and when no path can be made of the choice, Directory
    // keeps its value.
    if (!Chosen) return false;
    auto FreeChosen = ScopeExit([&] { CoTaskMemFree(Chosen); });
    wchar_t Path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(Chosen, Path)) return false;
    Directory = FromWStr(Path);
    return true;
}
