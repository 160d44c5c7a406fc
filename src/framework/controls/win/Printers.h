// Printers: the printer object over the print spooler and the printer's
// device context: the printers installed, the one chosen and its settings,
// and a document printed page by page on its canvas. Windows only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/PrinterChoice.h"
#include "framework/controls/win/Controls.h"

// What failed at the printer. The message is the program's own English (for
// the error stream); a window that tells the user words the kind from its
// language table and may add the printer's name and the system's text.
enum class TPrinterFault {
    Misused,          // a call the printer's state does not allow (a fault of the program)
    NoPrinter,        // no printer is installed
    NotOpened,        // the printer could not be opened
    SettingsNotRead,  // its settings could not be read
    NotStarted,       // the document or its first page was not started
    PageNotStarted,   // a further page was not started
    PictureNotTaken,  // the picture was not taken on the page
    NotPrinted,       // the document was not finished
    Unreachable,      // the spooler could not hand the finished document to the printer
};

class EPrinter : public Exception {
public:
    explicit EPrinter(const String& Msg, TPrinterFault Fault = TPrinterFault::Misused, const String& Name = String(),
                      const String& SystemText = String())
        : Exception(Msg), FFault(Fault), FName(Name), FSystemText(SystemText)
    {
    }
    String ClassName() const override { return u"EPrinter"; }
    TPrinterFault Fault() const { return FFault; }
    // The printer's name, where the fault concerns a named printer.
    const String& PrinterName() const { return FName; }
    // The system's own reason for a failed spooler call (in the system's language).
    const String& SystemText() const { return FSystemText; }

private:
    TPrinterFault FFault;
    String FName, FSystemText;
};

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    String ClassName() const override { return u"TPrinter"; }

    // The names of the printers installed, read on first use, by Refresh and
    // by Relist. Which one prints and the settings held follow
    // TPrinterChoice: only the user chooses a printer (by hand, or by giving
    // the default printer settings, which then keep it when the system names
    // another default); one that is not listed has the default printer, else
    // the first, stand in for it while it is not; settings stay with the
    // printer they were read for or given to.
    TStrings* Printers();
    // A printer the spooler could not hand a document to (EndDoc raised
    // Unreachable) is left out by Refresh: under Wine the spooler lists the
    // printers a CUPS server had when the program started, so one removed
    // since is still listed and every document to it is lost. A queue that
    // refused that one job (it takes none for a while) fails alike, and the
    // spooler tells the two apart in no way: Relist offers again every printer
    // the system lists. It is for where the user asks for the printers anew
    // (the print command, a printer chosen in the system's set-up dialog); a
    // printer that is gone is then said to be out of reach again at its next
    // print.
    void Refresh();
    void Relist();
    // The printer printed on: the one chosen, else the default printer, or
    // the one standing in for it; -1 when none is installed.
    Integer PrinterIndex();
    // The user chooses the printer at Value (-1: the default printer). The
    // printer shown already keeps its settings.
    void SetPrinterIndex(Integer Value);
    // The system's set-up dialog, which showed the printer in use, ended on
    // the printer Name: picked there by its name, it is chosen (offered again
    // when it was left out); the one shown stays as it was, standing in or
    // the default for now. False when the system lists no such printer.
    bool EndSetUp(const String& Name);
    // The printer chosen and the settings held, for putting back after a
    // step that failed: SetChoice chooses nothing of its own.
    TPrinterChoice::TState Choice() const { return FChoice.State(); }
    void SetChoice(const TPrinterChoice::TState& Value);
    // The settings of the printer printed on, from its defaults when none
    // were given it. By says whose they are: the user's hold the default
    // printer as the chosen one, the program's hold nothing. While every
    // printer listed is left out (each refused a job) the user's setting
    // waits for the printer in use once they are offered again; with none
    // installed setting raises, as reading does.
    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation Value, TSettingBy By = TSettingBy::User);
    Integer Copies();
    void SetCopies(Integer Value, TSettingBy By = TSettingBy::User);
    // While none is offered (every printer listed refused a job): what
    // prints once they are offered again, the settings of the printer then in
    // use (TPrinterChoice::Pending) with the user's changes waiting, read from
    // the spooler where none are held; Measure gets an information context of
    // that printer with them. Raise EPrinter as reading does, NoPrinter when
    // none is installed, Misused while a printer is offered.
    TPrinterOrientation PendingOrientation();
    Integer PendingCopies();
    void MeasurePending(const std::function<void(HDC)>& Measure);
    // The printable area in the printer's pixels, and its resolution.
    Integer PageWidth();
    Integer PageHeight();
    Integer PixelsPerInch();
    // The settings as the spooler keeps them (DEVMODEW and its driver's part),
    // for the set-up dialogs; Set takes a copy and re-reads the settings.
    std::vector<uint8_t> DevMode();
    void SetDevMode(const DEVMODEW* Value, TSettingBy By = TSettingBy::User);

    // The name the document has in the spooler.
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    // Starts a document on the chosen printer and its first page. Raises
    // EPrinter when no printer is installed or a document is already open.
    void BeginDoc();
    // Ends the page and the document: the spooler prints it. A document the
    // spooler could not hand over raises Unreachable with the printer's name
    // and no system text (under Wine it has only a stale "invalid handle").
    void EndDoc();
    void NewPage();
    // Drops the open document; nothing is printed.
    void Abort();
    bool Aborted() const { return FAborted; }
    bool Printing() const { return FPrinting; }
    Integer PageNumber() const { return FPageNumber; }
    // The printer's device context: the document's while printing, else an
    // information context of the chosen printer (for measuring).
    HDC Handle();
    // Draws on Handle.
    TCanvas* Canvas();

private:
    void CheckPrinting(bool Value);
    // The chosen printer's name; raises EPrinter when there is none.
    String PrinterName();
    // The system's default printer now (empty: none).
    static String DefaultPrinter();
    // The settings of the printer printed on, read when none are held.
    const std::vector<uint8_t>& LoadDevMode();
    // The spooler's settings of the printer Name, as its driver has them.
    std::vector<uint8_t> ReadDevMode(const String& Name);
    // The settings that print once printers are offered again, and the
    // printer (Name).
    std::vector<uint8_t> PendingDevMode(String& Name);
    // Gives the printer printed on its settings as Change changes them (the
    // DEVMODEW field Setting); with none offered the user's change waits.
    void ChangeDevMode(TSettingBy By, DWORD Setting, const std::function<void(DEVMODEW&)>& Change);
    void FreeDC();
    // Raises EPrinter of Fault with the platform's reason for a failed
    // spooler call; What is the English message, Name the printer's.
    [[noreturn]] void RaiseSpoolerError(TPrinterFault Fault, const String& What, const String& Name = String());

    TPrinterChoice FChoice;
    bool FListed = false;  // the printers were read
    String FDocPrinter;  // the printer of the open document
    HDC FDC = nullptr;
    String FDCPrinter;  // the printer FDC is of
    std::unique_ptr<TCanvas> FCanvas;
    String FTitle;
    bool FPrinting = false;
    bool FAborted = false;
    Integer FPageNumber = 0;
};

// The program's printer object, made on first use.
TPrinter* PrinterInstance();
inline constexpr TGlobalObject<TPrinter, PrinterInstance> Printer{};
// Puts another printer object in its place (tests); returns the old one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> Value);
