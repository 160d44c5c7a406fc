// DocumentFile: the document's files (TDocumentFile, owned by TImageDraw):
// saving the image and the document file beside it, the document stream that
// stashes an open document in memory, reading both back, exporting the
// original image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Component/Raster32/Ras32.h"
#include "framework/runtime/Classes.h"

#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/SysUtils.h"

class TGuidesAndRuler;
class TUndoHistory;

// What a document raises for a file, a stream or a request it cannot take:
// a refusal worded for the user from the language table.
class EImageDraw : public Exception, public TWordedForUser {
public:
    using Exception::Exception;
    String ClassName() const override { return u"EImageDraw"; }
};

// The most objects a document holds: its files are read with no more, and
// nothing adds one beyond (a selection or crop frame is no object). Every
// object is drawn when the document is, so the bound keeps a document file
// from asking for more than can be opened in reasonable time and memory.
constexpr Integer MaxDocumentObjects = 10000;
// The most selections a document keeps by name, read and saved alike.
constexpr Integer MaxSavedSelections = 10000;

// Raises EImageDraw, naming the limit, when Count more objects would take
// the document beyond MaxDocumentObjects: its file could not be read back.
// New objects go on top, so a frame they would cover counts as one.
void CheckRoomForObjects(const TDataTable& Objects, Integer Count);
// Raises EImageDraw, naming the limit, when pictures of Pixels more would
// take the picture objects beyond what the document's file is read with.
void CheckRoomForPictures(const TDataTable& Objects, Int64 Pixels);

// File-information cells of row 0 (a row of twenty cells). A document file
// records the image file it was saved with: its byte size and the CRC-32 of
// its bytes. The record is its writer's own only in a file of the version
// that began keeping it, or a later one: an earlier version, saving such a
// document again (as another format, say), writes its own lower version and
// carries the cells over unread beside a picture of its own. Cell 15 held
// the object table's CRC-32 in the first files with a record (version 18);
// it is cleared. Cell 17 is a document stream's own: set when the document
// did not read the document file it is named with; never in a document file.
namespace FileCell {
constexpr Integer Version = 0, BitsPerPixel = 9, JpegQuality = 10, JpegConfirmed = 11, BmpDepth = 12,
                  PictureBytes = 13, PictureCrc = 14, OldTableCrc = 15, PictureRecordCheck = 16,
                  StreamFileUnread = 17;
}

// What identifies the content of an image file, whichever file holds it: its
// byte size and the CRC-32 of its bytes (a copy has the same; another
// picture under the same name has not).
struct TPictureContentIdentity {
    Int64 Size = -1;
    uint32_t Crc = 0;
};
// The content identity of the file Name; Size -1 when it cannot be read.
TPictureContentIdentity PictureContentIdentity(const String& Name);

// Moves the document file Name aside, kept, to the first name of
// Name + ".old", Name + ".old2", ... that nothing holds (no file, folder or
// link): no reader takes it for the image's any more. Returns where it went;
// empty when it could not be moved (a read-only folder): it is then where it
// was, and Why (when given) is the system's reason.
String MoveSidecarAside(const String& Name, String* Why = nullptr);

// What the document file reader parsed (DocumentFile.cpp).
struct TDocumentParts;

// The tables and pictures a document is made of, which a reader hands over
// whole (an empty part: an empty table or picture, no original file).
struct TDocumentContent {
    std::unique_ptr<TDataTable> FileDT = std::make_unique<TDataTable>();
    std::unique_ptr<TDataTable> DT = std::make_unique<TDataTable>();
    std::unique_ptr<TDataTable> SelectionDT = std::make_unique<TDataTable>();
    std::unique_ptr<TMemoryStream> OriFile;
    std::unique_ptr<TCustomBitmap32> OriBmp = std::make_unique<TCustomBitmap32>();
    std::unique_ptr<TCustomBitmap32> SrcBmp = std::make_unique<TCustomBitmap32>();
};

// What the document's files need of their document.
class TFileDocument {
public:
    virtual TDataTable* DT() const = 0;
    virtual TDataTable* FileDT() const = 0;
    virtual TDataTable* SelectionDT() const = 0;
    virtual TMemoryStream* OriBmpFileMS() const = 0;
    virtual TCustomBitmap32* Bitmap() const = 0;
    virtual TCustomBitmap32* OriBmp() const = 0;
    virtual TCustomBitmap32* SrcBmp() const = 0;
    virtual TColor32 CanvasColor() const = 0;
    virtual bool CanvasTransparent() const = 0;
    virtual TRow* SelectedIds() const = 0;
    virtual TGuidesAndRuler& Guides() const = 0;
    virtual TUndoHistory& UndoHistory() const = 0;
    virtual void StoreShapeGeometry() = 0;
    virtual void CreateShapeObjects(Integer Index) = 0;
    virtual void SetCurrentShape(Integer Id) = 0;
    // Content replaces the document's tables and pictures.
    virtual void TakeContent(TDocumentContent Content) = 0;
    virtual void SetSrcBmpBitsPixelPer(Integer Value) = 0;
    // Why the document file beside the image was not read.
    virtual void SetMsgString(const String& Value) = 0;
    // Written: Changed is cleared and reported.
    virtual void MarkSaved() = 0;

protected:
    ~TFileDocument() = default;
};

class TDocumentFile {
public:
    explicit TDocumentFile(TFileDocument& Doc) : FDoc(Doc) {}

    // The image file is written by FileType from the composed picture and,
    // unless NotSaveDataFile, the document file beside it (Profile). Both are
    // first written whole to temporaries in the same folder and only then put
    // in place, so a failure on the way raises and leaves the previous files
    // as they were. False, with nothing written and Changed kept, when there
    // is no file name or its type cannot be written (BMP, PNG, JPEG and GIF
    // can): the caller asks for a name and type (SaveAs). Clears Changed and
    // fires OnChanged when written.
    // A document file at Profile that this document did not read (it was
    // damaged, or another picture's that could not be set aside, or it is
    // the document file of a name saved to) is never written over: it is
    // moved to a free name beside it first (as MoveSidecarAside), and
    // SaveNotice says where (and, after SaveAs to another name, that it went
    // with the picture that was there); when it cannot be moved, the save
    // raises EImageDraw, saying why, and writes nothing.
    bool Save();
    // Save under FileName, its type by extension; on failure the document
    // keeps its former name.
    bool SaveAs(const String& FileName);
    // What the last save that went through has to tell: where a document
    // file it did not write over was kept; empty for any other save.
    const String& SaveNotice() const { return FSaveNotice; }
    // P becomes a new memory stream holding the document stream (what the
    // constructor takes back); the document is not marked saved.
    void SaveToStream(std::unique_ptr<TMemoryStream>& P);
    // The save-dialog filter (1 JPEG, 2 PNG, 3 GIF, 4 BMP) of the original file's type.
    Integer ExportGetFilterIndex() const;
    // Writes the original image as FileName: the kept file bytes when the
    // type is the original's, else encoded by FileName's type.
    void ExportOriBmpAs(const String& FileName);
    // The byte size of the composed picture (over white) as a JPEG at Quality.
    Int64 CalcJpgFileSize(Integer Quality);
    // The readers behind the constructor. LoadSidecar reads Profile (after
    // moving a document file of an older name into place); false when there
    // is none or it is damaged: then nothing of it is kept and MsgString says
    // why. LoadDocumentStream raises EImageDraw for a damaged stream.
    // A document file that records another image file than the one on disk
    // (the image was replaced since) is not read either: LoadSidecar returns
    // false, and once the document opened the image alone, SetStaleSidecarAside
    // moves that file to a free name beside it (kept, never deleted) and says
    // so in MsgString, or, when it cannot be moved, says that it was left
    // where it is, unread; it does nothing after any other reading. A
    // document file left unread stays the user's: the next save keeps it
    // aside before writing the document's own (Save).
    bool LoadSidecar();
    void SetStaleSidecarAside();
    void LoadDocumentStream(TStream& Stream);
    bool NotSaveDataFile() const { return FNotSaveDataFile; }
    void SetNotSaveDataFile(bool Value) { FNotSaveDataFile = Value; }
    // The image file, its type and the document file beside it (Profile);
    // empty for a document that has no file yet.
    const String& FileName() const { return FFileName; }
    TImageFormat FileType() const { return FFileType; }
    const String& Profile() const { return FProfile; }
    void SetFileNames(const String& FileName, TImageFormat Type, const String& Profile);

private:
    // Save; ToAnotherName: a save under another name than the document's,
    // where a document file found at that name is another picture's.
    bool SaveFiles(bool ToAnotherName);
    // Writes the document layout into Out (AsFile: the document file, else
    // the document stream), and takes over what a reader parsed.
    // A document file records the image file Picture gives (waiting for
    // it: the image is written beside the document file at the same time).
    void WriteDocument(TStream& Out, bool AsFile, const std::function<TPictureContentIdentity()>& Picture = {});
    void AdoptDocument(TDocumentParts& Parts);
    void DropReadDocument();
    // Moves the document file at Profile aside, returning where it went;
    // raises EImageDraw, naming it, when it cannot be moved.
    String SetUnreadFileAside(const String& Profile);

    TFileDocument& FDoc;
    bool FNotSaveDataFile = false;
    bool FStaleSidecar = false;
    // The document file at FProfile is the one this document read or last
    // wrote: a save may write over it. Carried by the document stream.
    bool FProfileRead = false;
    String FSaveNotice;
    String FFileName;
    TImageFormat FFileType = ifUnknown;
    String FProfile;
};
