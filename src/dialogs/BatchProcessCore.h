// BatchProcessCore: batch processing without a window: the source files of
// a folder, the output names of a run, which apply boxes the live document
// offers, the size each picture is brought to, and the run itself, which
// replays the document's recorded effects and frames on every picture
// through its CustomBmp runs and writes the results. Decoding and writing
// are the caller's (TBatchIO), so the run is testable without files.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Component/Raster32/Ras32.h"
#include "foundation/ConfigSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/UITypes.h"

class TImageDraw;

namespace BatchProcess {

// The batch settings share the print row of Config.db.
constexpr Integer SettingsRow = ConfigRow::Print, SourceCell = 19, OutputCell = 20, FormatCell = 21, QualityCell = 22,
                  ApplyCell = 30, DefaultApply = 31;
// The apply boxes' bits, in the boxes' order.
enum : Integer { baImageSize = 1, baWatermark = 2, baObjects = 4, baEffects = 8, baFrames = 16 };
constexpr std::array<Integer, 5> ApplyBits{baImageSize, baWatermark, baObjects, baEffects, baFrames};

enum class TOutputFormat : Integer { Jpg = 0, Png = 1, Bmp = 2 };
// The stored format (anything else JPG) and the output extension with its dot.
TOutputFormat FormatFromCell(Integer Value);
String OutputExtension(TOutputFormat Format);
// The stored quality item "1" .. "10"; "9" for an empty cell, 0 or anything
// outside the list.
String QualityItem(const String& Stored);

// The extensions listed, in this order.
constexpr std::array<const char16_t*, 6> SourceExtensions{u"jpg", u"jpeg", u"jpe", u"bmp", u"png", u"gif"};

// Files := one row per plain file of Folder with a listed extension,
// extension by extension, each in the order the file system gives them:
// cell 0 empty, cell 1 the name without folder, cells 2 to 5 "0". A file is
// listed once, under its own extension only (a platform pattern may also
// match the short name of a longer extension). Nothing for a missing folder.
void ListSourceFiles(const String& Folder, TDataTable& Files);
String ListedName(const TDataTable& Files, Integer Index);

// Both name the same folder (neither empty), whatever names reach it (a
// link, a mapped drive, a short 8.3 name, another letter case, a closing
// separator): the one identity of FileIdentity (SameFile), never the text.
bool SameFolder(const String& A, const String& B);

// The output name (without folder) of each source name in Format: the name
// without its extension plus the format's. Two sources never get one output
// name (a.jpg and a.png into JPG: the second becomes "a (2).jpg"), and in a
// run into the source folder no output takes the name of another source
// file, so that none is overwritten before or after it is read; a source's
// own name is reused (the result replaces it in place). IsOtherSource, when
// given, says whether an output name for source Own reaches another source
// by another name of it (its short name, a hard link): such a name is not
// taken either.
using TOtherSourceTest = std::function<bool(const String& Name, size_t Own)>;
std::vector<String> PlanOutputNames(const std::vector<String>& Sources, TOutputFormat Format, bool IntoSourceFolder,
                                    const TOtherSourceTest& IsOtherSource = nullptr);

// The recorded rows a run replays: effect rows (cell 14 = 1) and frame rows
// (cell 14 = 2) whose undo state is still there (an undone action that the
// log keeps until the next state is not replayed).
bool Replayable(const TRow& Action, Integer UndoIndex);
struct TActionCounts {
    Integer Effects = 0, Frames = 0;
};
TActionCounts CountActions(const TImageDraw& Doc);
// The drawn objects a run can draw: vector and picture objects.
Integer ObjectCount(const TImageDraw& Doc);

// The five apply boxes (the order of ApplyBits): which are enabled and which
// checked, from the stored bits. The size box is always enabled and checked.
struct TApplyBox {
    bool Enabled = false, Checked = false;
};
std::array<TApplyBox, 5> ApplyBoxes(Integer StoredBits, bool WatermarkOn, Integer Objects, const TActionCounts& Counts);

// The size every picture is brought to: the document's raster less the
// margins the recorded frames add when Frames are replayed (which they add
// back). Either side may come out zero or less.
TSize TargetSize(const TImageDraw& Doc, bool Frames);

// Why a source gives no picture to process, in the user's language, as
// opening a picture words it; a file cut short is damaged (the run writes no
// part of a picture). Empty when Picture (decoded with Status) can be processed.
String SourceUnreadCause(const String& FileName, const TImageLoadStatus& Status, const TCustomBitmap32* Picture);

// What the run reads and writes through.
struct TBatchIO {
    // The picture of a file; null or empty when it cannot be read whole (a
    // file cut short included), Cause then saying why in the user's
    // language (left empty, the run words it). HasAlpha: the file's pixel
    // format holds alpha.
    std::function<std::unique_ptr<TCustomBitmap32>(const String& FileName, bool& HasAlpha, String& Cause)> Decode;
    // Writes Bitmap as FileName: BMP 24 bits, PNG with alpha when Alpha, JPEG
    // at Quality x 10. Raises on failure.
    std::function<void(TCustomBitmap32& Bitmap, const String& FileName, TOutputFormat Format, bool Alpha,
                       Integer Quality)>
        Write;
    // A new empty bitmap of the kind Write takes; a plain one when unset.
    std::function<std::unique_ptr<TCustomBitmap32>()> NewBitmap;
};

struct TBatchOptions {
    Integer Apply = DefaultApply;
    TOutputFormat Format = TOutputFormat::Jpg;
    Integer Quality = 9;
};

// A file of the run that failed: its name (a source's in the source folder,
// an output's in the output folder) and why.
struct TFailedFile {
    String Name, Cause;
    bool operator==(const TFailedFile& O) const { return Name == O.Name && Cause == O.Cause; }
};

struct TBatchResult {
    Integer Total = 0, Written = 0, Failed = 0;
    // The sources that could not be read (each counts as failed), in order.
    std::vector<TFailedFile> Unread;
    // The outputs that could not be written, by the names they were to have
    // (the one whose error ended the run).
    std::vector<TFailedFile> NotWritten;
    bool Stopped = false;
    // The error that ended the run early (the file counts as failed).
    String Error;
    // The files the run did not reach (after a stop or an error).
    Integer Unprocessed() const { return Total - Written - Failed; }
};

class TBatchRun {
public:
    TBatchRun(TImageDraw& Document, TBatchIO IO, const TBatchOptions& Options);

    // The replayed rows on B (sized to the target): effects and frames as
    // the options say, in the log's order. The document's effect and frame
    // modes and masks and its CustomBmp are back as they were afterwards,
    // however this ends.
    void Replay(TCustomBitmap32& B);
    // The picture written for B: B itself with its alpha for PNG when the
    // canvas is transparent or the file had alpha, else B over the canvas
    // colour, opaque.
    std::unique_ptr<TCustomBitmap32> Output(std::unique_ptr<TCustomBitmap32> B, bool HasAlpha) const;
    // One file from decoding to writing; false when it could not be decoded
    // (nothing written), Cause then saying why. Raises what writing raises.
    bool ProcessFile(const String& Source, const String& Output, String& Cause);
    // Every name of Names (in SourceFolder) into OutputFolder, created when
    // missing. AfterFile(i + 1) after file i; Stop, asked after each file,
    // ends the run. An error ends it too, reported in the result.
    TBatchResult Run(const String& SourceFolder, const String& OutputFolder, const std::vector<String>& Names,
                     const std::function<void(Integer Done)>& AfterFile, const std::function<bool()>& Stop);

private:
    TImageDraw& FDocument;
    TBatchIO FIO;
    TBatchOptions FOptions;
};

// The lines of the summary box: (3, 81), then total, written and failed;
// after a run an error ended before its last file, how many were not
// processed and that the run stopped there; then the sources that could not
// be read, counted under their heading, and the files not written, under
// theirs: each file's name quoted, with its cause (the first
// SummaryNameCount of each list, then the language's ellipsis).
constexpr Integer SummaryNameCount = 10;
String SummaryText(const TBatchResult& Result);
// The progress line: (3, 69), six spaces, "Done / Total".
String ProgressText(Integer Done, Integer Total);

}  // namespace BatchProcess
