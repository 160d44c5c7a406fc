/*
 * Prints through the Windows spooler: finds the printer in use, keeps its DEVMODEW settings, makes
 * a device context from them and sends a document page by page. FChoice decides which printer and
 * settings apply, from the system's printer names and default name passed to it. A change of
 * printer or settings frees the context, and the next Handle call makes one from what then holds.
 * BeginDoc replaces the information context with a printing one that lasts until EndDoc or Abort,
 * and such changes raise meanwhile. The canvas borrows the current context and is detached before
 * that is deleted.
 */
#include "framework/controls/win/Printers.h"

#include <winspool.h>

#include <algorithm>

#include "framework/runtime/Maths.h"

namespace {

// The slot shared by PrinterInstance and SetPrinter. Being local to the function it is built at
// the first call, so initializers of other globals may use it too.
std::unique_ptr<TPrinter>& PrinterSlot()
{
    static std::unique_ptr<TPrinter> Slot;
    return Slot;
}

// Owns an open spooler handle of a printer.
class TPrinterHandle {
public:
    explicit TPrinterHandle(const String& Name)
    {
        // A failed open leaves a null handle instead of throwing; the user of the class tests
        // Handle().
        if (!OpenPrinterW(const_cast<wchar_t*>(WStr(Name)), &FHandle, nullptr)) FHandle = nullptr;
    }
    ~TPrinterHandle()
    {
        if (FHandle) ClosePrinter(FHandle);
    }
    TPrinterHandle(const TPrinterHandle&) = delete;
    TPrinterHandle& operator=(const TPrinterHandle&) = delete;
    HANDLE Handle() const { return FHandle; }

private:
    HANDLE FHandle = nullptr;
};

// Settings must hold at least a whole DEVMODEW, which ReadDevMode, SetDevMode and PendingDevMode
// see to. Any value but DMORIENT_LANDSCAPE, 0 included, counts as portrait.
TPrinterOrientation OrientationOf(const std::vector<uint8_t>& Settings)
{
    const auto* Mode = reinterpret_cast<const DEVMODEW*>(Settings.data());
    return Mode->dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

Integer CopiesOf(const std::vector<uint8_t>& Settings)
{
    const auto* Mode = reinterpret_cast<const DEVMODEW*>(Settings.data());
    // dmCopies means something only when its flag is set; without the flag, or with 0 or less, the
    // answer is 1.
    return (Mode->dmFields & DM_COPIES) && Mode->dmCopies > 0 ? Mode->dmCopies : 1;
}

} // namespace

TPrinter::TPrinter() : FTitle(u"Document") {}

TPrinter::~TPrinter()
{
    // An open document is dropped before its context is deleted.
    if (FPrinting) {
        AbortDoc(FDC);
        FPrinting = false;
    }
    FreeDC();
}

[[noreturn]] void TPrinter::RaiseSpoolerError(TPrinterFault Fault, const String& What, const String& Name)
{
    // Read first, because the calls below may replace the thread's last error. A code without a
    // system text gives an empty reason.
    const DWORD Code = GetLastError();
    wchar_t Text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0, Text, 512, nullptr);
    const String Reason = Trim(FromWStr(Text));
    throw EPrinter(Format(u"%s (%s)", {What, Reason}), Fault, Name, Reason);
}

void TPrinter::CheckPrinting(bool Value)
{
    // Value is the state the caller needs: true for steps within a document, false for changes
    // that would pull the context from under one.
    if (FPrinting == Value) return;
    throw EPrinter(Value ? u"The printer is not printing a document" : u"The printer is printing a document");
}

TStrings* TPrinter::Printers()
{
    if (!FListed) Refresh();
    return FChoice.Printers();
}

String TPrinter::DefaultPrinter()
{
    wchar_t Name[512] = {};
    // The size counts characters, not bytes. A failed call gives an empty name, which stands for
    // no default printer.
    DWORD Size = 512;
    return GetDefaultPrinterW(Name, &Size) ? FromWStr(Name) : String();
}

namespace {

// The names of the printers the system lists now.
std::vector<String> SystemPrinters()
{
    std::vector<String> Names;
    const DWORD Flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD Needed = 0, Returned = 0;
    // This call has no buffer and only reports the bytes needed; 0 means there is nothing to list.
    EnumPrintersW(Flags, nullptr, 4, nullptr, 0, &Needed, &Returned);
    if (!Needed) return Names;
    // PRINTER_INFO_4W records followed by their strings; aligned for the records.
    std::vector<PRINTER_INFO_4W> Buffer(Needed / sizeof(PRINTER_INFO_4W) + 1);
    // The count was rounded up to whole records: with 24-byte records, 100 bytes needed give 5
    // records, so 120 bytes are offered. The names lie behind the records in the same buffer and
    // must be copied out before it goes.
    const DWORD Size = static_cast<DWORD>(Buffer.size() * sizeof(PRINTER_INFO_4W));
    if (!EnumPrintersW(Flags, nullptr, 4, reinterpret_cast<BYTE*>(Buffer.data()), Size, &Needed, &Returned))
        return Names;
    Returned = std::min<DWORD>(Returned, Size / sizeof(PRINTER_INFO_4W));
    for (DWORD i = 0; i < Returned; ++i)
        if (Buffer[i].pPrinterName) Names.push_back(FromWStr(Buffer[i].pPrinterName));
    return Names;
}

} // namespace

void TPrinter::Refresh()
{
    FListed = true;
    FChoice.Refresh(SystemPrinters(), DefaultPrinter());
    // An open document still needs its context, so only an idle printer gives it up. EndDoc clears
    // FPrinting before it calls this, so there the context is freed.
    if (!FPrinting) FreeDC();
}

void TPrinter::Relist()
{
    FListed = true;
    FChoice.Relist(SystemPrinters(), DefaultPrinter());
    if (!FPrinting) FreeDC();
}

Integer TPrinter::PrinterIndex()
{
    // Called for its effect: the list must have been read before FChoice can find an index in it.
    // The default is asked for anew at each call, so the index follows a change in the system.
    Printers();
    return FChoice.InUse(DefaultPrinter());
}

void TPrinter::SetPrinterIndex(Integer Value)
{
    CheckPrinting(false);
    // With three printers -1 to 2 pass and 3 raises; -1 stands for the default printer.
    if (Value < -1 || Value >= Printers()->Count())
        throw EPrinter(Format(u"There is no printer number %d", {Value}));
    FChoice.Choose(Value, DefaultPrinter());
    FreeDC();
}

bool TPrinter::EndSetUp(const String& Name)
{
    CheckPrinting(false);
    Printers();
    const bool Listed = FChoice.EndSetUp(Name, SystemPrinters(), DefaultPrinter());
    FreeDC();
    return Listed;
}

void TPrinter::SetChoice(const TPrinterChoice::TState& Value)
{
    CheckPrinting(false);
    FChoice.SetState(Value);
    FreeDC();
}

String TPrinter::PrinterName()
{
    Integer Index = PrinterIndex();
    if (Index < 0) throw EPrinter(u"No printer is installed", TPrinterFault::NoPrinter);
    return Printers()->Strings(Index);
}

const std::vector<uint8_t>& TPrinter::LoadDevMode()
{
    // Comes first so that a missing printer raises before any settings are looked up. Held
    // settings are returned without asking the driver; otherwise they are read and handed to
    // FChoice.
    const String Name = PrinterName();
    const String Default = DefaultPrinter();
    if (const std::vector<uint8_t>* Held = FChoice.Settings(Default)) return *Held;
    return FChoice.Read(Default, ReadDevMode(Name));
}

std::vector<uint8_t> TPrinter::ReadDevMode(const String& Name)
{
    TPrinterHandle Handle(Name);
    if (!Handle.Handle()) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
    auto* PName = const_cast<wchar_t*>(WStr(Name));
    // With mode 0 the call returns the bytes needed for the DEVMODEW and the driver's own part, or
    // a negative value on failure. A size below a whole DEVMODEW is refused, as callers cast the
    // buffer to one.
    LONG Size = DocumentPropertiesW(nullptr, Handle.Handle(), PName, nullptr, nullptr, 0);
    if (Size < LONG(sizeof(DEVMODEW)))
        RaiseSpoolerError(TPrinterFault::SettingsNotRead, u"Cannot read the settings of the printer " + Name, Name);
    std::vector<uint8_t> Buffer(static_cast<size_t>(Size));
    auto* Mode = reinterpret_cast<DEVMODEW*>(Buffer.data());
    if (DocumentPropertiesW(nullptr, Handle.Handle(), PName, Mode, nullptr, DM_OUT_BUFFER) != IDOK)
        RaiseSpoolerError(TPrinterFault::SettingsNotRead, u"Cannot read the settings of the printer " + Name, Name);
    // The driver says how much it filled; never trust it beyond the buffer.
    if (size_t(Mode->dmSize) + Mode->dmDriverExtra > Buffer.size()) Mode->dmDriverExtra = 0;
    return Buffer;
}

std::vector<uint8_t> TPrinter::PendingDevMode(String& Name)
{
    if (PrinterIndex() >= 0) throw EPrinter(u"A printer is offered: its settings are those in use");
    // The callback lets FChoice ask the spooler for settings it does not hold; an EPrinter raised
    // in ReadDevMode passes through to the caller.
    TPrinterChoice::TPending P =
        FChoice.Pending(DefaultPrinter(), [this](const String& Printer) { return ReadDevMode(Printer); });
    if (P.Printer.empty()) throw EPrinter(u"No printer is installed", TPrinterFault::NoPrinter);
    // Settings given by a set-up dialog are at least a whole DEVMODEW.
    if (P.Settings.size() < sizeof(DEVMODEW)) P.Settings.resize(sizeof(DEVMODEW));
    Name = P.Printer;
    // A member of a local is not moved by a plain return, so the move is spelled out to spare a
    // copy.
    return std::move(P.Settings);
}

TPrinterOrientation TPrinter::PendingOrientation()
{
    String Name;
    return OrientationOf(PendingDevMode(Name));
}

Integer TPrinter::PendingCopies()
{
    String Name;
    return CopiesOf(PendingDevMode(Name));
}

void TPrinter::MeasurePending(const std::function<void(HDC)>& Measure)
{
    String Name;
    const std::vector<uint8_t> Settings = PendingDevMode(Name);
    HDC IC = CreateICW(L"WINSPOOL", WStr(Name), nullptr, reinterpret_cast<const DEVMODEW*>(Settings.data()));
    if (!IC) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
    // Deletes the context even when Measure throws; Measure must not keep the handle.
    auto Free = ScopeExit([IC] { DeleteDC(IC); });
    Measure(IC);
}

std::vector<uint8_t> TPrinter::DevMode()
{
    return LoadDevMode();
}

void TPrinter::ChangeDevMode(TSettingBy By, DWORD Setting, const std::function<void(DEVMODEW&)>& Change)
{
    CheckPrinting(false);
    Printers();
    // None offered, every one having refused a job: the user's change waits
    // for the printer offered again.
    const auto Waiting = [Change](TPrinterChoice::TSettings& Settings) {
        // Change was captured by value because a waiting change runs after this call has returned.
        Change(*reinterpret_cast<DEVMODEW*>(Settings.data()));
    };
    // True means the change was put aside, so there is nothing to load or free. A program's change
    // skips this and, with no printer offered, raises in LoadDevMode.
    if (By == TSettingBy::User && FChoice.Await(DefaultPrinter(), static_cast<Integer>(Setting), Waiting)) return;
    // A copy is changed, so the held settings stay as they were if Change throws. FreeDC then
    // drops the context made from the old ones.
    std::vector<uint8_t> Settings = LoadDevMode();
    Change(*reinterpret_cast<DEVMODEW*>(Settings.data()));
    FChoice.Give(DefaultPrinter(), std::move(Settings), By);
    FreeDC();
}

void TPrinter::SetDevMode(const DEVMODEW* Value, TSettingBy By)
{
    CheckPrinting(false);
    // The record must reach past dmFields, which starts at byte 72: a dmSize of 75 is ignored like
    // a null pointer, 76 is accepted.
    if (!Value || Value->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return;
    PrinterName();  // none installed: raises
    const size_t Size = size_t(Value->dmSize) + Value->dmDriverExtra;
    std::vector<uint8_t> Settings(reinterpret_cast<const uint8_t*>(Value), reinterpret_cast<const uint8_t*>(Value) + Size);
    // A shorter record is filled up with zeros, so that readers can treat it as a whole DEVMODEW.
    // The caller's memory must really span dmSize plus dmDriverExtra bytes.
    if (Settings.size() < sizeof(DEVMODEW)) Settings.resize(sizeof(DEVMODEW));
    FChoice.Give(DefaultPrinter(), std::move(Settings), By);
    FreeDC();
}

TPrinterOrientation TPrinter::Orientation() { return OrientationOf(LoadDevMode()); }

void TPrinter::SetOrientation(TPrinterOrientation Value, TSettingBy By)
{
    ChangeDevMode(By, DM_ORIENTATION, [Value](DEVMODEW& Mode) {
        Mode.dmOrientation = Value == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // A driver heeds only the fields flagged here; the value alone would have no effect.
        Mode.dmFields |= DM_ORIENTATION;
    });
}

Integer TPrinter::Copies() { return CopiesOf(LoadDevMode()); }

void TPrinter::SetCopies(Integer Value, TSettingBy By)
{
    ChangeDevMode(By, DM_COPIES, [Value](DEVMODEW& Mode) {
        // The range also keeps the value within a short: 0 becomes 1 and 12000 becomes 9999.
        Mode.dmCopies = static_cast<short>(EnsureRange(Value, 1, 9999));
        Mode.dmFields |= DM_COPIES;
    });
}

HDC TPrinter::Handle()
{
    // Within a document, measuring and drawing use the page's own context, whatever the system's
    // default is by now.
    if (FPrinting) return FDC;
    // A context made for a printer that is printed on no more (the system
    // named another default, the chosen one is back) goes.
    const std::vector<uint8_t>& Settings = LoadDevMode();
    const String Name = PrinterName();
    if (FDC && FDCPrinter != Name) FreeDC();
    if (!FDC) {
        FDC = CreateICW(L"WINSPOOL", WStr(Name), nullptr, reinterpret_cast<const DEVMODEW*>(Settings.data()));
        if (!FDC) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
        FDCPrinter = Name;
        // FreeDC detached the canvas from the previous context; an existing one is attached to the
        // new one here.
        if (FCanvas) FCanvas->SetHandle(FDC);
    }
    return FDC;
}

TCanvas* TPrinter::Canvas()
{
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
    // Needed when the context was made before the canvas: Handle attaches a canvas only at the
    // moment it makes a context.
    if (!FCanvas->HandleAllocated()) FCanvas->SetHandle(Handle());
    return FCanvas.get();
}

Integer TPrinter::PageWidth()
{
    return GetDeviceCaps(Handle(), HORZRES);
}

Integer TPrinter::PageHeight()
{
    return GetDeviceCaps(Handle(), VERTRES);
}

Integer TPrinter::PixelsPerInch()
{
    return GetDeviceCaps(Handle(), LOGPIXELSY);
}

void TPrinter::FreeDC()
{
    // Detached first, so that the canvas never holds a deleted context. With nothing allocated the
    // whole method does nothing, so repeated calls do no harm.
    if (FCanvas) FCanvas->SetHandle(nullptr);
    if (FDC) DeleteDC(FDC);
    FDC = nullptr;
    FDCPrinter.clear();
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    const std::vector<uint8_t>& Settings = LoadDevMode();
    const String Name = PrinterName();
    FreeDC();
    FDC = CreateDCW(L"WINSPOOL", WStr(Name), nullptr, reinterpret_cast<const DEVMODEW*>(Settings.data()));
    if (!FDC) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
    // Frees the context on each raise below. The state fields are set only after the document and
    // its first page have started, so a failed start leaves the printer idle.
    auto Close = ScopeExit([&] { FreeDC(); });
    DOCINFOW Info = {};
    Info.cbSize = sizeof(Info);
    Info.lpszDocName = WStr(FTitle);
    if (StartDocW(FDC, &Info) <= 0)
        RaiseSpoolerError(TPrinterFault::NotStarted, u"Cannot start a document on " + Name, Name);
    if (StartPage(FDC) <= 0) {
        // The document has already started, so it must be dropped as well as the context.
        AbortDoc(FDC);
        RaiseSpoolerError(TPrinterFault::NotStarted, u"Cannot start a page on " + Name, Name);
    }
    Close.Dismiss();
    // Kept apart from FDCPrinter, which FreeDC clears: EndDoc names the printer after the context
    // is gone.
    FDocPrinter = FDCPrinter = Name;
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    if (FCanvas) FCanvas->SetHandle(FDC);
}

void TPrinter::NewPage()
{
    CheckPrinting(true);
    if (FCanvas) FCanvas->Refresh();  // a new page starts with the context's defaults
    if (EndPage(FDC) <= 0 || StartPage(FDC) <= 0) {
        // Ends the document and clears FPrinting before the raise, so a later EndDoc or Abort
        // raises Misused.
        Abort();
        RaiseSpoolerError(TPrinterFault::PageNotStarted, u"Cannot start a new page");
    }
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    // Cleared before anything can fail, so that each way out leaves the printer ready for another
    // document.
    FPrinting = false;
    auto Close = ScopeExit([&] { FreeDC(); });
    if (FCanvas) FCanvas->Refresh();
    const bool Ended = EndPage(FDC) > 0;
    if (!Ended) {
        AbortDoc(FDC);
        FAborted = true;
        RaiseSpoolerError(TPrinterFault::NotPrinted, u"The document could not be printed");
    }
    // The :: picks the GDI function; without it the name would mean this method.
    if (::EndDoc(FDC) <= 0) {
        // The spooler could not hand the document to the printer: it is gone
        // (or its server is, or it refused the job), and is listed no more
        // until the printers are asked for anew.
        FChoice.LeaveOut(FDocPrinter);
        // Follows LeaveOut so that the list is rebuilt without that printer. It frees the context
        // too, and the guard then finds nothing left to free.
        Refresh();
        throw EPrinter(u"The printer " + FDocPrinter + u" cannot be reached", TPrinterFault::Unreachable, FDocPrinter);
    }
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    FPrinting = false;
    // Stays set until the next BeginDoc succeeds.
    FAborted = true;
    AbortDoc(FDC);
    FreeDC();
}

TPrinter* PrinterInstance()
{
    std::unique_ptr<TPrinter>& Slot = PrinterSlot();
    // Also makes a new object after SetPrinter was given null. The slot keeps ownership; callers
    // get a plain pointer.
    if (!Slot) Slot = std::make_unique<TPrinter>();
    return Slot.get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> Value)
{
    // The old object passes to the caller, which decides how long it lives; dropping the result
    // destroys it, and with it a document still open.
    std::unique_ptr<TPrinter> Old = std::move(PrinterSlot());
    PrinterSlot() = std::move(Value);
    return Old;
}
