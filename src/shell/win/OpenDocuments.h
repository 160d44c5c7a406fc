// OpenDocuments: the open documents of the main window: the open-documents
// table "OpenFile.db" and the live document drawn into the canvas view;
// opening (dialog, drop, another program, the command line), stashing and
// switching, the save questions, closing and deleting, and saving.
// A group of the main window: owned by TfrmZezavEzazer, which keeps the
// named operations other parts call as short forwards to it; the group asks
// the window through TOpenDocumentsHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/runtime/Classes.h"
#include "framework/runtime/UITypes.h"

class TForm;
class TBitmap;
class TBitmap32;
struct TCanvasPointer;
class TCustomBitmap32;
class TDataTable;
class TImageDraw;
class TImgViewDrawView;
class TOpenFileStrip;
class TRow;

// What the documents ask the user. The program shows message boxes and the
// platform's file dialogs; a test answers in their place.
class TDocumentPrompts {
public:
    virtual ~TDocumentPrompts() = default;
    virtual void ShowMessage(const String& Text) = 0;
    // Flags as for a message box (MB_YESNOCANCEL ...); answers IDYES, IDNO or IDCANCEL.
    virtual Integer Ask(const String& Text, Cardinal Flags) = 0;
    // The open dialog: the chosen file, or empty.
    virtual String ChooseOpenFile(const String& Filter, const String& InitialDir) = 0;
    // The save dialog: the chosen name (empty: cancelled) and its filter index.
    virtual String ChooseSaveFile(const String& Filter, const String& InitialDir, Integer DefaultFilter,
                                  Integer& FilterIndex) = 0;
    // The option dialogs write their choice into the file-information row;
    // false on Cancel.
    virtual bool JpgOptions(TImageDraw& Document) = 0;
    virtual bool BmpOptions(TImageDraw& Document) = 0;
};

class TsfSkinData;

// The program's own prompts: message boxes, the platform's file dialogs and
// the option dialogs on the main window's skin. A test may take the option
// dialogs from here and answer the rest itself.
class TProgramPrompts : public TDocumentPrompts {
public:
    explicit TProgramPrompts(TsfSkinData* SkinData) : FSkinData(SkinData) {}
    void ShowMessage(const String& Text) override;
    Integer Ask(const String& Text, Cardinal Flags) override;
    String ChooseOpenFile(const String& Filter, const String& InitialDir) override;
    String ChooseSaveFile(const String& Filter, const String& InitialDir, Integer DefaultFilter,
                          Integer& FilterIndex) override;
    bool JpgOptions(TImageDraw& Document) override;
    bool BmpOptions(TImageDraw& Document) override;

private:
    TsfSkinData* FSkinData;
};

class TImgView32;
class TMainLayout;

// The zoom that shows the whole of Document in View (its scroll bars, its
// margin beyond the picture and the canvas handles around it left clear):
// what Fit to Window sets, and what a large picture opens at when the
// settings ask for it.
Integer FitZoomIn(TImgView32& View, TImageDraw& Document);

// What the open documents ask of the main window.
class TOpenDocumentsHost {
public:
    virtual TsfSkinData* SkinData() const = 0;
    virtual TMainLayout& Layout() = 0;
    // The canvas view the live document draws into.
    virtual TImgView32* Image() const = 0;
    // The pointer over it, as the canvas input keeps it.
    virtual const TCanvasPointer& CanvasPointer() = 0;
    // The window has shown once (the strip draws its tiles from then on).
    virtual bool FormShown() const = 0;
    // The interface language's column, which a document keeps for its texts.
    virtual Integer LanguageIndex() const = 0;
    // The id of the program that handed the live file over (0: none).
    virtual Integer CalledAppId() const = 0;
    virtual void EndEffectDrawing() = 0;
    // The tool panels forget the object they showed.
    virtual void ClearObjectStatus() = 0;
    // A new live document was loaded.
    virtual void DocumentLoaded() = 0;
    // The live document's original image was replaced: what was made from it
    // (the preset tiles' previews) is made again.
    virtual void OriginalChanged() = 0;
    virtual void AfterModalDialog() = 0;

protected:
    ~TOpenDocumentsHost() = default;
};

class TOpenDocuments {
public:
    // Window: takes the dropped files and shows the live file's name.
    TOpenDocuments(TForm& Window, TOpenDocumentsHost& Host);
    ~TOpenDocuments();
    TOpenDocuments(const TOpenDocuments&) = delete;
    TOpenDocuments& operator=(const TOpenDocuments&) = delete;

    // Replaces the message boxes and dialogs (null: the program's own).
    void SetPrompts(TDocumentPrompts* Prompts);

    // Loads "OpenFile.db" from the data folder and readies its rows (rows
    // whose file is gone are dropped).
    void LoadOpenFileTable();
    TDataTable& OpenFileDT() { return *FOpenFileDT; }
    // The live document (null before the first show and after the end).
    TImageDraw* Live() const { return FDocument.get(); }
    const String& FileName() const { return FFileName; }
    Integer OpenFileIndex() const { return FOpenFileIndex; }
    TRow* LiveRow() const;
    // The strip of tiles (made with the table).
    TOpenFileStrip* Strip() const { return FStrip.get(); }

    // Makes FileName the live document: its sidecar or stash when there is
    // one, else the file; empty or IsNew: a new image (Bitmap, a clipboard
    // picture or a blank of the default size). False when it is live already
    // or was refused (the user was told); the live document then stays as
    // it was. Takes Bitmap over.
    bool LoadDocument(const String& FileName, bool IsNew = false, bool FromClipboard = false,
                      TCustomBitmap32* CanvasPattern = nullptr, TBitmap* Bitmap = nullptr,
                      bool FromScreenCapture = false);
    // The first show: the chosen document, else a new image. A file named on
    // the command line that is not there is reported first.
    void LoadFirstDocument(const String& ArgFile, const String& Chosen);
    // Stashes the live document, then opens the file.
    bool OpenImageFile(const String& FileName);
    // Keeps the live document for its row: its view, anti-aliasing and undo
    // position in the row's cells, and the document itself, kept whole when
    // another becomes live (a switch back is a repaint). Documents kept
    // beyond the budget below go back to their rows: a stream when they
    // changed, else nothing (they are read from their files again).
    bool SaveToStream();
    // The pixels the kept documents may hold together (width x height each);
    // 0 keeps none. A test narrows it.
    void SetKeptPixelBudget(Int64 Pixels);
    // The document kept for row Index (null: none is kept; the live one is
    // not kept but live).
    TImageDraw* KeptDocument(Integer Index) const;
    // Stashes the live document and makes row Index live.
    void SwitchTo(Integer Index);
    // Asks to save the live document when it changed, and with All every
    // other modified one (each made live first); false on Cancel or a failed save.
    bool QuerySaveDocuments(bool All);
    // Mode 0 closes, 1 deletes (with the file and its sidecar) row Index.
    void CloseOpenDocument(Integer Mode, Integer Index);
    // The open button: the open dialog.
    void sbOpenClick(TObject* Sender);
    // Dropped files: the first picture among them opens.
    void DropFiles(const std::vector<String>& FileNames);
    // Pictures Files (names split at "|", in Folder) pasted into the live
    // document as picture objects centred in the view, one undo state for all.
    void InsertImageFiles(const String& Folder, const String& Files);
    // The status bar's labels of the live picture's size and depth.
    void ShowImageSizeInfo();
    // The image coordinate under the centre of the view.
    Integer GetViewCenterX() const;
    Integer GetViewCenterY() const;

    // ---- Saving.
    bool Save();
    bool SaveAs();
    bool AskJpgOptions();
    bool AskBmpOptions(bool Always);

    // Told when the rows or the live row changed (the strip redraws), and
    // when a row's thumbnail must be made again.
    std::function<void()> OnRowsChanged;
    std::function<void(Integer Index)> OnThumbReset;
    // Told when a document was built, before it is first drawn: the main
    // window binds its events.
    std::function<void(TImageDraw& Document)> OnDocumentCreated;
    // The messages and dialogs the documents use.
    TDocumentPrompts& Prompts();
    // The gallery window of this program (an HWND), 0 when it is not open.
    std::function<std::uintptr_t()> GalleryWindow;

    // The end: saves "OpenFile.db", frees the live document, then what the
    // rows hold and the table (the document works on its row's tables).
    void SaveTable();
    void FreeRowObjects();
    void FreeDocument();
    void FreeTable();

private:
    void RegisterOpenDocument(const String& FileName, bool IsNew);
    void ShowLive(bool Built, bool FromFile);
    void ApplyRowView(const TRow& Row);
    void ShowCaption();
    void Announce();
    void DocumentChanged();
    void RowsChanged();
    void ThumbReset(Integer Index);
    // The strip's thumbnail of Row from the live document's original when
    // that is still the picture of the row's file (false otherwise).
    bool FilePictureThumb(const TRow& Row, Integer BoxW, Integer BoxH, TBitmap32& Thumb);
    void DropSelectionForSave();
    bool SaveReported(const std::function<bool()>& Write, const String& FileName);
    // The live document goes: kept for Row when SaveToStream asked for it,
    // else freed.
    void ReleaseLive(TRow* Row);
    // Kept documents beyond the budget go back to their rows, oldest first.
    void TrimKept();
    // Takes the kept document of Row out of the kept ones (null: none).
    std::unique_ptr<TImageDraw> TakeKept(const TRow* Row);
    // What a kept document was built with that a new one would take from
    // the settings now: it is built again when they differ.
    String BuildSettings() const;
    // The name of the row of FileName's file (FileName when no row has it).
    String RowNameOf(const String& FileName) const;

    TForm& FWindow;
    TOpenDocumentsHost& FHost;
    std::unique_ptr<TDataTable> FOpenFileDT;
    std::unique_ptr<TOpenFileStrip> FStrip;
    std::unique_ptr<TImgViewDrawView> FView;
    std::unique_ptr<TImageDraw> FDocument;
    // The document SaveToStream kept for its row, while it is still live.
    const TImageDraw* FKeepLive = nullptr;
    String FLiveSettings;  // BuildSettings() when the live document was built
    // The live document was built from its file's picture and neither its
    // original was replaced nor the file saved over since.
    bool FLiveFilePicture = false;
    // The file's size and last write when it was read: a file changed on the
    // disk since is read again for its tile.
    Int64 FLiveFileSize = -1;
    TDateTime FLiveFileWritten = 0;
    // Documents of rows other than the live one, the latest last. Declared
    // after the view and the live document: they go first.
    struct TKept {
        TRow* Row;
        std::unique_ptr<TImageDraw> Document;
        String Settings;
    };
    std::vector<TKept> FKept;
    Int64 FKeptPixelBudget;
    std::unique_ptr<TDocumentPrompts> FOwnPrompts;
    TDocumentPrompts* FPrompts = nullptr;
    String FFileName;
    Integer FOpenFileIndex = -1;
};
