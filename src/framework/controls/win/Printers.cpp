#include "framework/controls/win/Printers.h"

#include <winspool.h>

#include <algorithm>

#include "framework/runtime/Maths.h"

namespace {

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

} // namespace

TPrinter::TPrinter() : FTitle(u"Document") {}

TPrinter::~TPrinter()
{
    if (FPrinting) {
        AbortDoc(FDC);
        FPrinting = false;
    }
    FreeDC();
}

[[noreturn]] void TPrinter::RaiseSpoolerError(TPrinterFault Fault, const String& What, const String& Name)
{
    const DWORD Code = GetLastError();
    wchar_t Text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0, Text, 512, nullptr);
    const String Reason = Trim(FromWStr(Text));
    throw EPrinter(Format(u"%s (%s)", {What, Reason}), Fault, Name, Reason);
}

void TPrinter::CheckPrinting(bool Value)
{
    if (FPrinting == Value) return;
    throw EPrinter(Value ? u"The printer is not printing a document" : u"The printer is printing a document");
}

TStrings* TPrinter::Printers()
{
    if (!FPrinters) {
        FPrinters = std::make_unique<TStringList>();
        Refresh();
    }
    return FPrinters.get();
}

void TPrinter::Refresh()
{
    // The chosen printer stays chosen, settings and all, while it is listed.
    const String Chosen = FPrinters && FPrinterIndex >= 0 && FPrinterIndex < FPrinters->Count()
                              ? FPrinters->Strings(FPrinterIndex)
                              : String();
    if (!FPrinters) FPrinters = std::make_unique<TStringList>();
    FPrinters->Clear();
    const DWORD Flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD Needed = 0, Returned = 0;
    EnumPrintersW(Flags, nullptr, 4, nullptr, 0, &Needed, &Returned);
    if (Needed) {
        // PRINTER_INFO_4W records followed by their strings; aligned for the records.
        std::vector<PRINTER_INFO_4W> Buffer(Needed / sizeof(PRINTER_INFO_4W) + 1);
        const DWORD Size = static_cast<DWORD>(Buffer.size() * sizeof(PRINTER_INFO_4W));
        if (EnumPrintersW(Flags, nullptr, 4, reinterpret_cast<BYTE*>(Buffer.data()), Size, &Needed, &Returned)) {
            Returned = std::min<DWORD>(Returned, Size / sizeof(PRINTER_INFO_4W));
            for (DWORD i = 0; i < Returned; ++i) {
                if (!Buffer[i].pPrinterName) continue;
                const String Name = FromWStr(Buffer[i].pPrinterName);
                if (std::find(FUnreachable.begin(), FUnreachable.end(), Name) == FUnreachable.end())
                    FPrinters->Add(Name);
            }
        }
    }
    const Integer Kept = Chosen.empty() ? -1 : FPrinters->IndexOf(Chosen);
    FPrinterIndex = Kept >= 0 ? Kept : FPrinterIndex == -2 ? -2 : -1;
    KeepSettingsOfChosen();
    if (!FPrinting) FreeDC();
}

void TPrinter::Relist()
{
    FUnreachable.clear();
    Refresh();
}

Integer TPrinter::PrinterIndex()
{
    TStrings* List = Printers();
    if (FPrinterIndex >= 0) return FPrinterIndex;
    if (List->Count() == 0) return -1;
    wchar_t Name[512] = {};
    DWORD Size = 512;
    if (GetDefaultPrinterW(Name, &Size)) {
        Integer Index = List->IndexOf(FromWStr(Name));
        if (Index >= 0) return Index;
    }
    return 0;  // no default: the first one
}

void TPrinter::SetPrinterIndex(Integer Value)
{
    CheckPrinting(false);
    if (Value < -1 || Value >= Printers()->Count())
        throw EPrinter(Format(u"There is no printer number %d", {Value}));
    FPrinterIndex = Value;
    KeepSettingsOfChosen();
    FreeDC();
}

void TPrinter::KeepSettingsOfChosen()
{
    const Integer Index = PrinterIndex();
    if (Index >= 0 && FDevModePrinter == Printers()->Strings(Index)) return;
    FDevMode.clear();
    FDevModePrinter.clear();
}

void TPrinter::HoldChosen()
{
    // Else the system naming another default printer would leave them behind.
    if (FPrinterIndex >= 0) return;
    const Integer Index = Printers()->IndexOf(FDevModePrinter);
    if (Index >= 0) FPrinterIndex = Index;
}

String TPrinter::PrinterName()
{
    Integer Index = PrinterIndex();
    if (Index < 0) throw EPrinter(u"No printer is installed", TPrinterFault::NoPrinter);
    return Printers()->Strings(Index);
}

void TPrinter::LoadDevMode()
{
    const String Name = PrinterName();
    if (!FDevMode.empty() && FDevModePrinter == Name) return;
    // Read for the default printer that is the default no more: never handed
    // to another printer, nor its context kept.
    if (!FDevMode.empty()) {
        FDevMode.clear();
        FDevModePrinter.clear();
        if (!FPrinting) FreeDC();
    }
    TPrinterHandle Handle(Name);
    if (!Handle.Handle()) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
    auto* PName = const_cast<wchar_t*>(WStr(Name));
    LONG Size = DocumentPropertiesW(nullptr, Handle.Handle(), PName, nullptr, nullptr, 0);
    if (Size < LONG(sizeof(DEVMODEW)))
        RaiseSpoolerError(TPrinterFault::SettingsNotRead, u"Cannot read the settings of the printer " + Name, Name);
    std::vector<uint8_t> Buffer(static_cast<size_t>(Size));
    auto* Mode = reinterpret_cast<DEVMODEW*>(Buffer.data());
    if (DocumentPropertiesW(nullptr, Handle.Handle(), PName, Mode, nullptr, DM_OUT_BUFFER) != IDOK)
        RaiseSpoolerError(TPrinterFault::SettingsNotRead, u"Cannot read the settings of the printer " + Name, Name);
    // The driver says how much it filled; never trust it beyond the buffer.
    if (size_t(Mode->dmSize) + Mode->dmDriverExtra > Buffer.size()) Mode->dmDriverExtra = 0;
    FDevMode = std::move(Buffer);
    FDevModePrinter = Name;
}

std::vector<uint8_t> TPrinter::DevMode()
{
    LoadDevMode();
    return FDevMode;
}

void TPrinter::SetDevMode(const DEVMODEW* Value)
{
    CheckPrinting(false);
    if (!Value || Value->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return;
    const String Name = PrinterName();
    const size_t Size = size_t(Value->dmSize) + Value->dmDriverExtra;
    FDevMode.assign(reinterpret_cast<const uint8_t*>(Value), reinterpret_cast<const uint8_t*>(Value) + Size);
    if (FDevMode.size() < sizeof(DEVMODEW)) FDevMode.resize(sizeof(DEVMODEW));
    FDevModePrinter = Name;
    HoldChosen();
    FreeDC();
}

TPrinterOrientation TPrinter::Orientation()
{
    LoadDevMode();
    auto* Mode = reinterpret_cast<DEVMODEW*>(FDevMode.data());
    return Mode->dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    CheckPrinting(false);
    LoadDevMode();
    auto* Mode = reinterpret_cast<DEVMODEW*>(FDevMode.data());
    Mode->dmOrientation = Value == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    Mode->dmFields |= DM_ORIENTATION;
    HoldChosen();
    FreeDC();
}

Integer TPrinter::Copies()
{
    LoadDevMode();
    auto* Mode = reinterpret_cast<DEVMODEW*>(FDevMode.data());
    return (Mode->dmFields & DM_COPIES) && Mode->dmCopies > 0 ? Mode->dmCopies : 1;
}

void TPrinter::SetCopies(Integer Value)
{
    CheckPrinting(false);
    LoadDevMode();
    auto* Mode = reinterpret_cast<DEVMODEW*>(FDevMode.data());
    Mode->dmCopies = static_cast<short>(EnsureRange(Value, 1, 9999));
    Mode->dmFields |= DM_COPIES;
    HoldChosen();
    FreeDC();
}

HDC TPrinter::Handle()
{
    if (FPrinting) return FDC;
    // The settings first: a context made for a default printer that is the
    // default no more goes with its settings.
    LoadDevMode();
    if (!FDC) {
        const String Name = FDevModePrinter;
        FDC = CreateICW(L"WINSPOOL", WStr(Name), nullptr, reinterpret_cast<DEVMODEW*>(FDevMode.data()));
        if (!FDC) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
        if (FCanvas) FCanvas->SetHandle(FDC);
    }
    return FDC;
}

TCanvas* TPrinter::Canvas()
{
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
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
    if (FCanvas) FCanvas->SetHandle(nullptr);
    if (FDC) DeleteDC(FDC);
    FDC = nullptr;
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    const String Name = PrinterName();
    LoadDevMode();
    FreeDC();
    FDC = CreateDCW(L"WINSPOOL", WStr(Name), nullptr, reinterpret_cast<DEVMODEW*>(FDevMode.data()));
    if (!FDC) RaiseSpoolerError(TPrinterFault::NotOpened, u"Cannot open the printer " + Name, Name);
    auto Close = ScopeExit([&] { FreeDC(); });
    DOCINFOW Info = {};
    Info.cbSize = sizeof(Info);
    Info.lpszDocName = WStr(FTitle);
    if (StartDocW(FDC, &Info) <= 0)
        RaiseSpoolerError(TPrinterFault::NotStarted, u"Cannot start a document on " + Name, Name);
    if (StartPage(FDC) <= 0) {
        AbortDoc(FDC);
        RaiseSpoolerError(TPrinterFault::NotStarted, u"Cannot start a page on " + Name, Name);
    }
    Close.Dismiss();
    FDocPrinter = Name;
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
        Abort();
        RaiseSpoolerError(TPrinterFault::PageNotStarted, u"Cannot start a new page");
    }
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    FPrinting = false;
    auto Close = ScopeExit([&] { FreeDC(); });
    if (FCanvas) FCanvas->Refresh();
    const bool Ended = EndPage(FDC) > 0;
    if (!Ended) {
        AbortDoc(FDC);
        FAborted = true;
        RaiseSpoolerError(TPrinterFault::NotPrinted, u"The document could not be printed");
    }
    if (::EndDoc(FDC) <= 0) {
        // The spooler could not hand the document to the printer: it is gone
        // (or its server is, or it refused the job), and is listed no more
        // until the printers are asked for anew.
        FUnreachable.push_back(FDocPrinter);
        Refresh();
        throw EPrinter(u"The printer " + FDocPrinter + u" cannot be reached", TPrinterFault::Unreachable, FDocPrinter);
    }
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    FPrinting = false;
    FAborted = true;
    AbortDoc(FDC);
    FreeDC();
}

TPrinter* PrinterInstance()
{
    std::unique_ptr<TPrinter>& Slot = PrinterSlot();
    if (!Slot) Slot = std::make_unique<TPrinter>();
    return Slot.get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> Value)
{
    std::unique_ptr<TPrinter> Old = std::move(PrinterSlot());
    PrinterSlot() = std::move(Value);
    return Old;
}
