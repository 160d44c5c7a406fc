/*
 * Finds, adds and marks rows of the open-documents table, and settles the naming, extension,
 * option and notice questions that come up around closing and saving. A lookup compares names as
 * text before it asks the identity object; registering builds on that lookup, and the search for a
 * free untitled name runs it with a text-only identity. Registering changes the table and stashing
 * a view changes one row, while the rest only read and compute an answer. Nothing is kept here
 * between calls. A row index is good only until the table changes, since a new row goes in at 0.
 */
#include "shell/OpenDocumentsCore.h"

#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/LangTexts.h"
#include "shell/MainLifecycle.h"

// Counts up until the lookup finds no row, so a number freed by a close is used again: with "Image
// 1" and "Image 3" open, base "Image" and a nonzero column give "Image 2".
String UntitledName(const TDataTable& Table, const String& Base, Integer LangColumn)
{
    const String Prefix = LangColumn != 0 ? Base + u" " : Base;
    for (Integer N = 1;; ++N) {
        const String Name = Prefix + IntToStr(N);
        // An untitled name is a name, not a file: its text is all there is to compare.
        if (FindOpenFileRow(Table, Name, TextFileIdentity()) < 0) return Name;
    }
}

namespace {
// A row too short for the name cell gives the same empty string as an empty name, which is why
// FindOpenFileRow tests the cell count as well.
String RowFileName(const TRow& R)
{
    return R.ItemCount() > OpenFileCol::FileName ? R.GetItem(OpenFileCol::FileName)->Text() : String();
}
}  // namespace

// The text pass covers the whole table before any identity is asked, so a row with the very name
// wins over an earlier row that merely leads to the same file.
Integer FindOpenFileRow(const TDataTable& Table, const String& Name, const TFileIdentity& Identity)
{
    // The name itself first: no question to the platform for the usual case.
    for (Integer I = 0; I < Table.ItemCount(); ++I)
        if (Table.GetItem(I)->ItemCount() > OpenFileCol::FileName && AnsiSameText(RowFileName(*Table.GetItem(I)), Name))
            return I;
    const String Key = Identity.IdentityOf(Name);
    for (Integer I = 0; I < Table.ItemCount(); ++I) {
        const TRow& R = *Table.GetItem(I);
        if (R.ItemCount() > OpenFileCol::FileName && Identity.IdentityOf(RowFileName(R)) == Key) return I;
    }
    return -1;
}

TRegisteredRow RegisterOpenFileRow(TDataTable& Table, const String& Name, bool Untitled, Integer NewW, Integer NewH,
                                   const TFileIdentity& Identity)
{
    // For a row already open Added stays false, and Untitled, NewW and NewH then have no effect.
    TRegisteredRow Result{FindOpenFileRow(Table, Name, Identity), false};
    if (Result.Index < 0) {
        auto Row = std::make_unique<TRow>();
        Row->Init(std::vector<String>(OpenFileCells));
        Row->GetItem(OpenFileCol::FileName)->SetText(Name);
        if (Untitled) {
            Row->GetItem(OpenFileCol::New)->SetAsBool(true);
            Row->GetItem(OpenFileCol::Width)->SetValue(NewW);
            Row->GetItem(OpenFileCol::Height)->SetValue(NewH);
        }
        Row->GetItem(OpenFileCol::Tool)->SetValue(OpenFileNewRowTool);
        Row->Data4().Own(std::make_unique<TDataTable>());
        Row->Data5().Own(std::make_unique<TDataTable>());
        // After release() nothing here frees the row any more. The existing rows move down by one,
        // so an index a caller took earlier is stale when Added comes back true.
        Table.InsertItem(0, Row.release(), false);
        Result = {0, true};
    }
    // A row that already carries the mark is taken to be the only one, and the pass is skipped;
    // otherwise one pass sets its mark and clears the others.
    if (!Table.GetItem(Result.Index)->GetItem(OpenFileCol::Current)->AsBool())
        for (Integer I = 0; I < Table.ItemCount(); ++I)
            Table.GetItem(I)->GetItem(OpenFileCol::Current)->SetAsBool(I == Result.Index);
    Table.SetRowIndex(Result.Index);
    return Result;
}

// The row's length is not checked: it needs at least 15 cells, as UndoIndex is cell 14.
void StashViewCells(TRow& Row, const TDocumentView& View)
{
    Row.GetItem(OpenFileCol::Scale)->SetText(FloatToStr(View.Scale));
    Row.GetItem(OpenFileCol::CenterX)->SetValue(View.CenterX);
    Row.GetItem(OpenFileCol::CenterY)->SetValue(View.CenterY);
    Row.GetItem(OpenFileCol::AntiAlias)->SetAsBool(View.AntiAlias);
    Row.GetItem(OpenFileCol::UndoIndex)->SetValue(View.UndoIndex);
}

bool StoredScale(const TRow& Row, Single& Scale)
{
    Single S = 0;
    // Written as !(S > 0) so that a NaN is turned away too; S <= 0 would let it through. Scale is
    // untouched on failure, so a caller can preset a default.
    if (!TryStrToFloat(Row.GetItem(OpenFileCol::Scale)->Text(), S) || !(S > 0)) return false;
    Scale = S;
    return true;
}

std::vector<String> AcceptedDroppedFiles(const std::vector<String>& Names)
{
    static const char16_t* const Kinds[] = {u".bmp", u".jpg", u".jpe", u".jpeg", u".png", u".gif"};
    std::vector<String> Accepted;
    for (const String& N : Names) {
        const String Ext = ExtractFileExt(N);
        for (const char16_t* K : Kinds)
            if (SameText(Ext, K)) {
                Accepted.push_back(N);
                break;
            }
    }
    return Accepted;
}

// Count is taken after the removal, so index Closed already names the former right-hand neighbour.
// With 3 rows left, closing row 1 gives 1 and closing row 3 gives 2; closing the only row gives
// -1.
Integer NextLiveRowAfterClose(Integer Closed, Integer Count) { return Closed < Count ? Closed : Count - 1; }

String SaveAsFileName(const String& Name, Integer FilterIndex)
{
    static const char16_t* const Exts[] = {u".jpg", u".png", u".gif", u".bmp"};
    static const char16_t* const Written[] = {u".jpg", u".jpe", u".jpeg", u".png", u".gif", u".bmp"};
    const String Ext = ExtractFileExt(Name);
    for (const char16_t* W : Written)
        if (SameText(Ext, W)) return Name;
    // Filter indices start at 1, hence the - 1 below. With index 2, "a.tif" becomes "a.png", while
    // "a.JPE" has already been returned as typed.
    if (FilterIndex < 1 || FilterIndex > 4) return Name;
    return ChangeFileExt(Name, Exts[FilterIndex - 1]);
}

String SaveAsOpenRefusal(const String& Name, const String& Text174, const String& Text175)
{
    return NameInText(Text174, Name, Text175);
}

String SaveChangesQuestion(const String& Name)
{
    return NameInText(GetLangText(MainText::SaveChangesTo), Name, GetLangText(MainText::SaveChangesEnd));
}

String PictureNotSavedText(const String& FileName, const String& Cause, bool FileWasThere)
{
    return FileMessage(GetLangText(FileWasThere ? MainText::PictureNotSaved : MainText::PictureNotWritten), FileName,
                       Cause);
}

String DeleteDocumentQuestion(const String& Name)
{
    return NameInText(GetLangText(MainText::DeleteQuestion), Name, GetLangText(MainText::AndItsDocumentFile));
}

TJpgOptionsStep DecideJpgOptions(bool SkipDialog, bool SameOnNext)
{
    // Skipping the dialog is tested first and wins over the stored options when both flags are
    // set.
    if (SkipDialog) return TJpgOptionsStep::Quality90;
    return SameOnNext ? TJpgOptionsStep::Stored : TJpgOptionsStep::Ask;
}

bool BmpOptionsAsked(bool Always, Integer LoadedDepth) { return Always || LoadedDepth <= 0; }

TSaveNotice DecideSaveNotice(Integer CalledAppId, bool GalleryWindowExists, const String& GalleryFolder,
                             const String& FileName)
{
    if (CalledAppId <= 0)
        // Whatever names reach the gallery's folder and the saved file.
        return GalleryWindowExists && InFolder(FileName, GalleryFolder) ? TSaveNotice::Gallery : TSaveNotice::None;
    // Ids 1 and 2, the two CallerShareRowName knows, notify the caller; 3 and above notify no one.
    // A positive id never reaches the gallery, even for a file in its folder.
    return CalledAppId <= 2 ? TSaveNotice::Caller : TSaveNotice::None;
}

String CallerShareRowName(Integer CalledAppId)
{
    if (CalledAppId == 1) return u"Gallery";
    if (CalledAppId == 2) return u"Trivane";
    return String();
}

std::uintptr_t StoredWindowHandle(const String& Text)
{
    Int64 H = 0;
    // Text that is no number and a stored 0 give the same result, so callers have one value to
    // test for "no window".
    if (!TryStrToInt64(Text, H) || H == 0) return 0;
    return static_cast<std::uintptr_t>(H);
}

String ImageSizeText(Integer W, Integer H) { return IntToStr(W) + u" × " + IntToStr(H); }

String ImageBitsText(Integer Depth)
{
    if (Depth == 0) return String();
    return (Depth < 0 ? String(u"32") : IntToStr(Depth)) + u"b";
}
