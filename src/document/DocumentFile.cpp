// The document file beside a saved image, and the document stream that
// stashes an open document in memory: writing both, reading both back with
// the layouts and row forms of older versions, exporting the original image.
//
// Both layouts are read from their end: the trailer gives the table texts,
// the texts give the sizes of the picture blocks, which follow one another
// from offset 0. Document files come from disks and other machines, so every
// stored length is checked against the data before anything is allocated or
// read, and pictures are checked against the largest a document takes; each
// picture block is read to its end, its zlib stream's check with it; a file
// that fails any check is not read at all.
#include "document/DocumentFile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <future>
#include <system_error>
#include <thread>

#include <libdeflate.h>

#include "document/GuidesAndRuler.h"
#include "document/ImageDrawHooks.h"
#include "document/ImageUndo.h"
#include "document/ObjectRows.h"
#include "document/base/SidecarNames.h"
#include "document/ImageSmall.h"
#include "document/ObjectCounts.h"
#include "foundation/FailureCause.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "framework/graphics/PngEncoder.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/FreeNames.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"

using namespace ImageDrawRows;

// What a reader takes from a document file or stream before the document
// takes it over: nothing of the document changes until all of it was read.
struct TDocumentParts : TDocumentContent {
    // The pictures of the picture-object rows, in table order.
    std::vector<std::unique_ptr<TCustomBitmap32>> Pictures;
    // The file-information version as stored (before migration).
    Integer Version = 0;
};

namespace {
// The last int32 of a document file in the current layout.
constexpr int32_t CurrentLayoutMark = 999999999;
// Versions of the file-information table: written by Save; from
// Utf8TextVersion on the table texts are UTF-8 (before it the system's ANSI
// code page, which loses every character the reading system's page lacks);
// from RecordVersion on the picture record is its writer's own (FileCell).
constexpr Integer SavedVersion = 19, Utf8TextVersion = 18, RecordVersion = 19;

// Object-table properties and columns of the layout.
namespace Prop {
constexpr Integer OldVersion = 0, SrcSize = 2, OriSize = 3, OldBitsPerPixel = 5, OldJpegQuality = 20,
                  OldJpegConfirmed = 21, OldBmpDepth = 22, SelectionSize = 47;
}
constexpr Integer PictureSizeCol = 44;

const String SelectionOpen = u"<Selection>", SelectionClose = u"</Selection>";

// The check of the picture record: the CRC-32 of its two cells' texts.
uint32_t RecordCheck(const String& Bytes, const String& Crc)
{
    const UTF8String Text = UTF8Encode(Bytes + u"/" + Crc);
    return libdeflate_crc32(0, Text.data(), Text.size());
}

// The JPEG quality step of the file information (1 to 10, the encoder's
// quality in tenths). The cell is empty for every picture opened without a
// document file: that, or zero, means the default step, not quality 1.
constexpr Integer DefaultJpegQualityStep = 9;
Integer JpegQualityStep(Integer Cell)
{
    if (Cell <= 0) return DefaultJpegQualityStep;
    return std::min(Cell, 10);
}

constexpr Integer BitmapHeaderSize = 54;
// The rows of a document's tables and the bytes of its table texts. Every row
// becomes an object with pictures of its own, and a few bytes of text make a
// row: without a bound a small file could hold more than the program can open
// in reasonable time or memory. Far above what anyone draws or saves. The
// object table may hold one row more: a selection or crop frame open when
// the document was saved, which is no object (see MaxDocumentObjects).
constexpr Integer MaxDocumentRows = MaxDocumentObjects, MaxCellsPerRow = 256;
static_assert(MaxDocumentRows == MaxDocumentObjects && MaxDocumentRows == MaxSavedSelections,
              "the refusals name the one limit");
constexpr Int64 MaxTableTextBytes = Int64(32) << 20;

[[noreturn]] void Damaged(const String& What) { throw EImageDraw(What); }
[[noreturn]] void Damaged(MainText Text) { Damaged(GetLangText(Text)); }
[[noreturn]] void Damaged(MainText Text, Int64 Limit) { Damaged(Format(GetLangText(Text), {Limit})); }

// The tables a document keeps, as its refusals name them.
enum class TStoredTable { Objects, FileInfo, Selections };

MainText RowsOver(TStoredTable Table)
{
    switch (Table) {
    case TStoredTable::FileInfo: return MainText::DocumentFileRowsOver;
    case TStoredTable::Selections: return MainText::DocumentSelectionsOver;
    default: return MainText::DocumentObjectsOver;
    }
}

// Row 0 of the file information, which has five rows of twenty cells.
TRow& FileInfoRow(TDataTable& FileDT)
{
    if (FileDT.ItemCount() == 0) FileDT.Init(5, 20);
    TRow& Row = *FileDT.GetItem(0);
    GrowTo(Row, 19);
    return Row;
}

// A row of one empty cell is what the table text makes of nothing (and writes
// as nothing): it is no row of a document.
void DropEmptyRows(TDataTable& Table)
{
    Table.RemoveItemsIf([](const TRow* Row) { return Row->ItemCount() <= 1 && Trim(TextOf(*Row, 0)).empty(); });
}

// ---- Bytes and texts

// The rows a table text makes, counted before it is read; What names the
// table in the refusal. Blank rows (which are dropped once read) count
// towards a looser bound: a table of one row too many is refused here, not
// after every row was parsed into cells.
// True when the last filled row of a table text (from From) is a selection
// or crop frame: its kind is the row's second cell.
bool EndsWithFrame(const String& Text, size_t From)
{
    size_t End = Text.size();
    while (End > From) {
        const size_t Bar = Text.rfind(u'|', End - 1);
        const size_t Start = Bar == String::npos || Bar < From ? From : Bar + 1;
        const String Row = Text.substr(Start, End - Start);
        if (!Trim(Row).empty()) {
            const size_t A = Row.find(u','), B = A == String::npos ? A : Row.find(u',', A + 1);
            Integer Kind = -1;
            return A != String::npos && TryStrToInt(Trim(Row.substr(A + 1, B == String::npos ? B : B - A - 1)), Kind) &&
                   Kind >= 0 && Kind < ShapeTypeCount && IsFrameKind(static_cast<TShapeType>(Kind));
        }
        if (Start == From) break;
        End = Start - 1;
    }
    return false;
}

void CheckRowCount(const String& Text, TStoredTable What)
{
    const auto Refuse = [&] { Damaged(RowsOver(What), MaxDocumentRows); };
    size_t From = 0;
    if (!Text.empty() && Text[0] == u'#') {
        const size_t Close = Text.find(u'#', 1);
        if (Close != String::npos) From = Close + 1;
    }
    // A frame after the objects is no object.
    const Integer MaxFilled = MaxDocumentRows + (What == TStoredTable::Objects && EndsWithFrame(Text, From) ? 1 : 0);
    Int64 Rows = 0, Filled = 0;
    bool Blank = true;
    for (size_t I = From; I <= Text.size(); ++I) {
        if (I == Text.size() || Text[I] == u'|') {
            ++Rows;
            if (!Blank) ++Filled;
            // One empty row more: an empty table's text reads as one.
            if (Filled > MaxFilled || Rows > MaxFilled + 1) Refuse();
            Blank = true;
        } else if (Text[I] > u' ') {
            Blank = false;
        }
    }
    const Int64 Cells = static_cast<Int64>(std::count(Text.begin(), Text.end(), u',')) + Rows;
    if (Cells > Int64(MaxFilled + 1) * MaxCellsPerRow)
        Damaged(What == TStoredTable::FileInfo     ? MainText::DocumentFileCellsOver
                : What == TStoredTable::Selections ? MainText::DocumentSelectionCellsOver
                                                   : MainText::DocumentObjectCellsOver,
                Int64(MaxFilled + 1) * MaxCellsPerRow);
}

// The rows a table kept after its empty ones went.
void CheckRows(const TDataTable& Table, TStoredTable What)
{
    const Integer Rows = What == TStoredTable::Objects ? StoredObjectCount(Table) : Table.ItemCount();
    if (Rows > MaxDocumentRows) Damaged(RowsOver(What), MaxDocumentRows);
}

// A stored text length, checked against the bound before anything is read.
void CheckTextLength(Int64 Length, TStoredTable What)
{
    if (Length > MaxTableTextBytes)
        Damaged(What == TStoredTable::FileInfo     ? MainText::DocumentFileTextOver
                : What == TStoredTable::Selections ? MainText::DocumentSelectionTextOver
                                                   : MainText::DocumentObjectTextOver,
                MaxTableTextBytes);
}

RawByteString TextBytes(const String& S, bool Utf8) { return Utf8 ? UTF8Encode(S) : StringToAnsi(S); }
String BytesText(const RawByteString& B, bool Utf8) { return Utf8 ? UTF8ToString(B) : AnsiToString(B); }

// How the texts of a document stream are coded. The stream keeps the
// version of the document it was written for: from Utf8TextVersion on its
// texts are UTF-8; below it an older writer wrote the ANSI code page, while
// this one writes UTF-8 whatever the version (a document never saved is
// version 0). Bytes that are not UTF-8 are therefore the older writer's.
enum class TTextCoding { Ansi, Utf8, ByContent };
bool IsUtf8(const RawByteString& B) { return UTF8Encode(UTF8ToString(B)) == B; }
String CodedText(const RawByteString& B, TTextCoding Coding)
{
    if (Coding == TTextCoding::ByContent) return BytesText(B, IsUtf8(B));
    return BytesText(B, Coding == TTextCoding::Utf8);
}

// Every length of the layout is an int32.
Integer StoredSize(Int64 Value)
{
    if (Value < 0 || Value > std::numeric_limits<int32_t>::max()) Damaged(MainText::DocumentPartTooLarge);
    return static_cast<Integer>(Value);
}

void WriteInt32(TStream& Out, Int64 Value) { Out.WriteValue<int32_t>(StoredSize(Value)); }

// Writes B and returns its length.
Int64 WriteBytes(TStream& Out, const RawByteString& B)
{
    if (!B.empty()) Out.WriteBuffer(B.data(), static_cast<Integer>(B.size()));
    return static_cast<Int64>(B.size());
}

int32_t ReadInt32At(TStream& In, Int64 Pos)
{
    In.SetPosition(Pos);
    return In.ReadValue<int32_t>();
}

RawByteString ReadBytesAt(TStream& In, Int64 Pos, Int64 Count)
{
    RawByteString B(static_cast<size_t>(Count), '\0');
    In.SetPosition(Pos);
    if (Count > 0) In.ReadBuffer(B.data(), static_cast<Integer>(Count));
    return B;
}

// ---- Pictures

// Bitmap's stream form (bottom-up rows) into Out, compressed at the highest
// level when Compressed; returns the bytes written.
// The bitmap stream of Bitmap (its SaveToStream with rows bottom up), byte
// Offset on, Size bytes, for the compressor's threads.
void ReadBitmapStream(TCustomBitmap32& Bitmap, size_t Offset, size_t Size, uint8_t* Out)
{
    const uint32_t W = static_cast<uint32_t>(Bitmap.Width()), H = static_cast<uint32_t>(Bitmap.Height());
    const bool Pixels = Bitmap.Bits() && W > 0;
    const uint32_t ImageSize = W * H * 4;
    uint8_t Head[BitmapHeaderSize] = {};
    auto Put = [&](Integer At, uint32_t V, Integer Bytes) {
        for (Integer K = 0; K < Bytes; ++K) Head[At + K] = static_cast<uint8_t>(V >> (8 * K));
    };
    Put(0, 0x4D42, 2);
    Put(2, BitmapHeaderSize + ImageSize, 4);
    Put(10, BitmapHeaderSize, 4);
    Put(14, 40, 4);
    Put(18, W, 4);
    Put(22, H, 4);
    Put(26, 1, 2);
    Put(28, 32, 2);
    Put(34, ImageSize, 4);
    while (Size > 0) {
        if (Offset < BitmapHeaderSize) {
            const size_t N = std::min<size_t>(Size, BitmapHeaderSize - Offset);
            std::memcpy(Out, Head + Offset, N);
            Offset += N, Out += N, Size -= N;
            continue;
        }
        const size_t At = Offset - BitmapHeaderSize, RowBytes = size_t(W) * 4;
        if (!Pixels) return;
        const size_t Y = At / RowBytes, InRow = At % RowBytes, N = std::min(Size, RowBytes - InRow);
        std::memcpy(Out, reinterpret_cast<const uint8_t*>(Bitmap.GetRowPtr(static_cast<Integer>(H - 1 - Y))) + InRow, N);
        Offset += N, Out += N, Size -= N;
    }
}

Int64 WritePictureBlock(TStream& Out, TCustomBitmap32& Bitmap, bool Compressed)
{
    const Int64 Start = Out.Position();
    if (Compressed) {
        // One zlib stream at the strongest zlib level, compressed in slices
        // on every processor (a whole picture took seconds on one).
        const size_t Size =
            BitmapHeaderSize + (Bitmap.Bits() && Bitmap.Width() > 0 ? size_t(Bitmap.Width()) * Bitmap.Height() * 4 : 0);
        // The slices go to Out one by one: a copy of the whole block would
        // cost fresh memory as large as the block.
        DeflateZlib(
            Size, [&Bitmap](size_t Offset, size_t N, uint8_t* Into) { ReadBitmapStream(Bitmap, Offset, N, Into); },
            [&Out](const uint8_t* Data, size_t N) { Out.WriteBuffer(Data, static_cast<Integer>(N)); }, 9);
    } else {
        Bitmap.SaveToStream(&Out, true);
    }
    return Out.Position() - Start;
}

// The pixels of the bitmap stream at S's position (its header alone read),
// checked against the largest picture a document takes.
Int64 BitmapStreamPixels(TStream& S)
{
    uint8_t H[BitmapHeaderSize];
    S.ReadBuffer(H, BitmapHeaderSize);
    auto Get16 = [&](Integer At) { return static_cast<uint16_t>(H[At] | (H[At + 1] << 8)); };
    auto Get32 = [&](Integer At) {
        uint32_t V;
        std::memcpy(&V, H + At, 4);
        return static_cast<int32_t>(V);
    };
    // Only the form the writer makes: 32 bits a pixel, uncompressed.
    if (Get16(0) != 0x4D42 || Get16(26) != 1 || Get16(28) != 32 || Get32(30) != 0)
        Damaged(MainText::DocumentPictureDamaged);
    const Int64 W = Get32(18), AbsH = std::abs(static_cast<Int64>(Get32(22)));
    if (W < 0 || PicturePixelsOverLimit(W, AbsH)) Damaged(MainText::DocumentPictureDamaged);
    return W * AbsH;
}

void LoadBitmapStream(TStream& S, TCustomBitmap32& Dst)
{
    BitmapStreamPixels(S);
    S.Seek(0, soBeginning);
    Dst.LoadFromStream(&S);
}

// A picture block of Size bytes at Pos: its pixels from the header alone
// (Dst null), or the picture into Dst; an empty block is an empty picture.
// Read into Dst, the block is read to its end: it holds its picture and
// nothing more, and a compressed block's zlib stream ends with the block,
// its check read and holding. Pixels alone could read from damaged data.
Int64 ReadPictureBlock(TStream& In, Int64 Pos, Int64 Size, bool Compressed, TCustomBitmap32* Dst)
{
    if (Size == 0) {
        if (Dst) Dst->SetSize(0, 0);
        return 0;
    }
    TMemoryStream Block;
    In.SetPosition(Pos);
    Block.CopyFrom(&In, Size);
    Block.SetPosition(0);
    // The block is there: what fails now is its picture (data that does not
    // inflate, or ends before its pixels do).
    try {
        std::unique_ptr<TDecompressionStream> Z;
        if (Compressed) Z = std::make_unique<TDecompressionStream>(&Block);
        TStream& S = Z ? static_cast<TStream&>(*Z) : Block;
        if (!Dst) return BitmapStreamPixels(S);
        LoadBitmapStream(S, *Dst);
        if (Z) {
            uint8_t More;
            if (Z->Read(&More, 1) != 0 || Z->SourceBytesUsed() != Size) Damaged(MainText::DocumentPictureDamaged);
        } else if (Block.Position() != Size) {
            Damaged(MainText::DocumentPictureDamaged);
        }
        return static_cast<Int64>(Dst->Width()) * Dst->Height();
    } catch (const EZlibError&) {
        Damaged(MainText::DocumentPictureDamaged);
    } catch (const EReadError&) {
        Damaged(MainText::DocumentPictureDamaged);
    }
}

// ---- Migration of the rows of older versions

// Style of a migrated line by its old pen (row) and arrow (column); -1 keeps the style.
constexpr Integer LineStyles[4][9] = {{0, 1, 0, 2, 1, 2, 12, 13, 14},
                                      {3, -1, 3, 4, 5, 4, 5, -1, -1},
                                      {9, 10, 11, 9, 10, 11, -1, -1, -1},
                                      {6, 7, 8, 6, 7, 8, -1, -1, -1}};

constexpr const char16_t* EffectDefaults =
    u"45,3,0,3,0,175,,,,,0,0,0,0,0,175,66,,,,26367/65535/26367,100/100/100,0/0.5/1,,,0,45,,15,0";

bool TakesEffectColumns(TShapeType K)
{
    switch (K) {
    case shArrow: case shRectangle: case shLines: case shLine: case shSmall: case shText: case shPolygon:
    case shCallout: case shEllipse: case shFreeShape: return true;
    default: return false;
    }
}

void MigrateRowTo15(TRow& Row)
{
    while (Row.ItemCount() > 60) Row.RemoveItemByIndex(Row.ItemCount() - 1);
    while (Row.ItemCount() < 70) Row.AddItem(String());
    for (Integer n = 42; n >= 25; --n) {
        Row.GetItem(n + 15)->SetText(Row.GetItem(n)->Text());
        Row.GetItem(n)->SetText(String());
    }
    const TShapeType K = KindOf(Row);
    if (K == shLine || K == shArrow) {
        const Integer b = IntOf(Row, 50), p = IntOf(Row, 45);
        Row.GetItem(45)->SetText(String());
        if (b >= 0 && b < 4 && p >= 0 && p < 9 && LineStyles[b][p] >= 0) Row.GetItem(24)->SetValue(LineStyles[b][p]);
        Row.GetItem(50)->SetText(Row.GetItem(9)->Text());
        Row.GetItem(9)->SetText(String());
    }
    if (IsTextKind(K)) {
        for (Integer i : {52, 57, 58, 59}) Row.GetItem(i)->SetText(String());
        Row.GetItem(55)->SetText(u"0");
        Row.GetItem(56)->SetText(u"1");
    }
    const Integer L = IntOf(Row, 10), T = IntOf(Row, 11), R = IntOf(Row, 12), B = IntOf(Row, 13);
    Row.GetItem(25)->SetText(FloatToCellText(L + (static_cast<Extended>(R) - L) / 2, 6));
    Row.GetItem(26)->SetText(FloatToCellText(T + (static_cast<Extended>(B) - T) / 2, 6));
    if (TakesEffectColumns(K) && Row.ItemCount() < 100) {
        TRow Defaults;
        Defaults.Init(EffectDefaults, u',');
        for (Integer i = 0; i < Defaults.ItemCount(); ++i) Row.AddItem(Defaults.GetItem(i)->Text());
        for (Integer i : {27, 28, 29}) Row.GetItem(i)->SetValue(-1);
    }
}

void SetTextDefaults(TRow& Row)
{
    SetInt(Row, 59, -1);
    SetText(Row, 60, u"26367/65535/26367");
    SetText(Row, 61, u"100/100/100");
    SetText(Row, 62, u"0/0.5/1");
    SetInt(Row, 64, 45);
    SetInt(Row, 65, 15);
}

// Brings the rows of versions 1 to 15 to the current form (0: a document
// that was never saved, already current).
void MigrateRows(TDataTable& DT, TRow& Info)
{
    Integer v = IntOf(Info, FileCell::Version);
    if (v >= 1 && v <= 14) {
        for (Integer i = 0; i < DT.ItemCount(); ++i) MigrateRowTo15(*DT.GetItem(i));
        SetInt(Info, FileCell::Version, 15);
        v = 15;
    }
    if (v == 15) {
        for (Integer i = 0; i < DT.ItemCount(); ++i)
            if (IsTextKind(KindOf(*DT.GetItem(i)))) SetTextDefaults(*DT.GetItem(i));
        SetInt(Info, FileCell::Version, 16);
    }
}

// A stored size: a number from 0 up; anything else is damage.
Int64 SizeOf(const TRow& Row, Integer Index)
{
    Integer V;
    const String T = Trim(TextOf(Row, Index));
    if (T.empty()) return 0;
    if (!TryStrToInt(T, V) || V < 0) Damaged(MainText::DocumentLengthDamaged);
    return V;
}

// Reads a document file (AsFile) or a document stream into Parts.
void ParseDocument(TStream& In, bool AsFile, TDocumentParts& Parts)
{
    const Int64 N = In.Size();
    auto Need = [&](bool Ok) {
        if (!Ok) Damaged(MainText::DocumentShorter);
    };
    // Every length is checked against the bytes it claims first: a file
    // that lost its end says so, not that a part passes a limit.
    // The table texts at the end.
    Int64 TextsStart;  // where the saved-selections block ends
    TTextCoding Coding = TTextCoding::Ansi;
    String FileText, TableText;
    RawByteString TableBytes;
    bool OldLayout = false;
    if (AsFile) {
        Need(N >= 4);
        if (ReadInt32At(In, N - 4) == CurrentLayoutMark) {
            Need(N >= 12);
            const Int64 L1 = ReadInt32At(In, N - 8);
            Need(L1 >= 0 && L1 <= N - 12);
            CheckTextLength(L1, TStoredTable::FileInfo);
            FileText = PwdDecryptStr(BytesText(ReadBytesAt(In, N - 8 - L1, L1), false), String());
            if (FileText.empty()) Damaged(MainText::DocumentFileNotDeciphered);
            const Int64 L2 = ReadInt32At(In, N - 12 - L1);
            Need(L2 >= 0 && L2 <= N - 12 - L1);
            CheckTextLength(L2, TStoredTable::Objects);
            TableBytes = ReadBytesAt(In, N - 12 - L1 - L2, L2);
            TextsStart = N - 12 - L1 - L2;
        } else {
            // Without the mark: a file of the older layout, or one that lost
            // its end. Its last int32 must then lead to an object table,
            // which every writer began with its properties.
            OldLayout = true;
            const Int64 L2 = ReadInt32At(In, N - 4);
            Need(L2 > 0 && L2 <= N - 4);
            In.SetPosition(N - 4 - L2);
            if (In.ReadValue<char>() != '#') Damaged(MainText::DocumentCutShort);
            CheckTextLength(L2, TStoredTable::Objects);
            TableBytes = ReadBytesAt(In, N - 4 - L2, L2);
            TextsStart = N - 4 - L2;
        }
    } else {
        Need(N >= 8);
        const Int64 L1 = ReadInt32At(In, N - 4);
        Need(L1 >= 0 && L1 <= N - 8);
        CheckTextLength(L1, TStoredTable::FileInfo);
        FileText = CodedText(ReadBytesAt(In, N - 4 - L1, L1), TTextCoding::ByContent);
        const Int64 L2 = ReadInt32At(In, N - 8 - L1);
        Need(L2 >= 0 && L2 <= N - 8 - L1);
        CheckTextLength(L2, TStoredTable::Objects);
        TableBytes = ReadBytesAt(In, N - 8 - L1 - L2, L2);
        TextsStart = N - 8 - L1 - L2;
    }
    TDataTable& DT = *Parts.DT;
    if (OldLayout) {
        const String Text = AnsiToString(TableBytes);
        CheckRowCount(Text, TStoredTable::Objects);
        DT.Init(Text);
        const TRow& P = *DT.PropertyRow();
        Parts.FileDT->Init(5, 20);
        TRow& Info = *Parts.FileDT->GetItem(0);
        Info.GetItem(FileCell::Version)->SetText(TextOf(P, Prop::OldVersion));
        Info.GetItem(FileCell::JpegQuality)->SetText(TextOf(P, Prop::OldJpegQuality));
        Info.GetItem(FileCell::JpegConfirmed)->SetAsBool(BoolOf(P, Prop::OldJpegConfirmed));
        Info.GetItem(FileCell::BmpDepth)->SetText(TextOf(P, Prop::OldBmpDepth));
        Info.GetItem(FileCell::BitsPerPixel)->SetText(TextOf(P, Prop::OldBitsPerPixel));
    } else {
        CheckRowCount(FileText, TStoredTable::FileInfo);
        Parts.FileDT->Init(FileText);
        const bool Utf8Version = IntOf(FileInfoRow(*Parts.FileDT), FileCell::Version) >= Utf8TextVersion;
        if (Utf8Version)
            Coding = TTextCoding::Utf8;
        else if (!AsFile)
            Coding = TTextCoding::ByContent;
        const String Text = CodedText(TableBytes, Coding);
        CheckRowCount(Text, TStoredTable::Objects);
        DT.Init(Text);
    }
    DropEmptyRows(DT);
    CheckRows(DT, TStoredTable::Objects);
    TRow& Info = FileInfoRow(*Parts.FileDT);
    Parts.Version = IntOf(Info, FileCell::Version);
    const TRow& P = *DT.PropertyRow();

    // The saved selections, just before the texts.
    const Int64 S = SizeOf(P, Prop::SelectionSize);
    Need(S <= TextsStart);
    CheckTextLength(S, TStoredTable::Selections);
    const Int64 BlocksEnd = TextsStart - S;
    if (S > 0) {
        const String Text = CodedText(ReadBytesAt(In, BlocksEnd, S), Coding);
        const size_t Open = Text.find(SelectionOpen), Close = Text.find(SelectionClose);
        if (Open != String::npos && Close != String::npos && Close > Open + SelectionOpen.size()) {
            const String Table = Text.substr(Open + SelectionOpen.size(), Close - Open - SelectionOpen.size());
            CheckRowCount(Table, TStoredTable::Selections);
            Parts.SelectionDT->Init(Table);
            DropEmptyRows(*Parts.SelectionDT);
            CheckRows(*Parts.SelectionDT, TStoredTable::Selections);
        }
    }

    // Rows of older versions first: the migration moves the picture sizes
    // of older rows into their column.
    MigrateRows(DT, Info);

    // The picture blocks from offset 0, each checked to lie before the texts
    // and together to reach them.
    Int64 Pos = 0;
    auto Take = [&](Int64 Size) {
        Need(Size <= BlocksEnd - Pos);
        const Int64 At = Pos;
        Pos += Size;
        return At;
    };
    const bool HasOri = !AsFile || Parts.Version > 10;
    const Int64 OriSize = HasOri ? SizeOf(P, Prop::OriSize) : 0;
    const Int64 OriAt = Take(OriSize);
    const Int64 SrcSize = SizeOf(P, Prop::SrcSize);
    const Int64 SrcAt = Take(SrcSize);
    // The picture objects' blocks: each one's size is checked and their sum
    // refused from the headers alone, before any picture is inflated, since a
    // few kilobytes of blank picture can claim gigabytes.
    std::vector<std::pair<Int64, Int64>> Blocks;
    Int64 Total = 0;
    for (Integer i = 0; i < DT.ItemCount(); ++i) {
        const TRow& Row = *DT.GetItem(i);
        if (KindOf(Row) != shSmall) continue;
        const Int64 Size = SizeOf(Row, PictureSizeCol);
        // A picture object's block holds at least its picture's header. The
        // watermark row of older files, which is dropped, may have none.
        if (Size == 0 && TextOf(Row, ObjCol::Name) != u"Watermark") Damaged(MainText::DocumentPictureDamaged);
        Blocks.emplace_back(Take(Size), Size);
        Total += ReadPictureBlock(In, Blocks.back().first, Size, true, nullptr);
        if (Total > MaxPicturePixels)
            Damaged(PictureLimitRow(MainText::DocumentObjectPicturesOver));
    }
    // The blocks meet the saved selections: a size that reads otherwise (a
    // changed character of the table can shift a row's cells) is damage,
    // though every block lay within the file.
    if (Pos != BlocksEnd) Damaged(MainText::DocumentLengthDamaged);
    if (HasOri) {
        const Int64 Size = OriSize, At = OriAt;
        if (!Trim(TextOf(P, ObjProp::OriFileName)).empty()) {
            // The writer names an original file only with its bytes: a named
            // original of none is damage (read as no original, Restore and
            // the next save would lose it).
            if (Size == 0) Damaged(MainText::DocumentPictureDamaged);
            Parts.OriFile = std::make_unique<TMemoryStream>();
            if (Size > 0) {
                In.SetPosition(At);
                Parts.OriFile->CopyFrom(&In, Size);
            }
            Parts.OriFile->SetPosition(0);
            // Its header first: a few bytes of compressed rows can claim far
            // more than a document takes, and would be decoded for seconds.
            TImageHeader Header;
            if (ClaimsMoreThanPictureLimit(Parts.OriFile.get(), Header))
                Damaged(PictureLimitRow(MainText::DocumentOriginalOver));
            // The document's rasters are all of one class, whatever the decoder
            // makes. The original decoded when its picture was first opened:
            // bytes that no longer decode are damage (read as no original,
            // Restore and the next save would lose it), or a lack of memory.
            if (ImageDrawHooks.DecodePicture && Size > 0) {
                TImageLoadStatus Status;
                const std::unique_ptr<TCustomBitmap32> Decoded = ImageDrawHooks.DecodePicture(*Parts.OriFile, &Status);
                if (!Decoded || Decoded->Empty())
                    Damaged(Status.Result == ilrTooLarge ? MainText::NotEnoughMemory : MainText::DocumentPictureDamaged);
                Parts.OriBmp->Assign(Decoded.get());
            }
            Parts.OriFile->SetPosition(0);
        } else {
            ReadPictureBlock(In, At, Size, AsFile, Parts.OriBmp.get());
        }
    }
    ReadPictureBlock(In, SrcAt, SrcSize, AsFile, Parts.SrcBmp.get());
    // A document file is there for its raster: one without (an empty block,
    // or a picture with no side) is damaged, and the image beside it opens alone.
    if (AsFile && Parts.SrcBmp->Empty()) Damaged(MainText::DocumentNoPicture);
    for (const auto& [At, Size] : Blocks) {
        auto Picture = std::make_unique<TCustomBitmap32>();
        ReadPictureBlock(In, At, Size, true, Picture.get());
        Parts.Pictures.push_back(std::move(Picture));
    }
}

// Sidecar names beside an image: "<image name>.<Tag>.tmp" prefixed by "~",
// as the atomic writer names its temporaries.
String NameBeside(const String& FileName, const String& Tag)
{
    return ExtractFilePath(FileName) + u"~" + ExtractFileName(FileName) + u"." + Tag + u".tmp";
}

// The filter index of a file name's type for the original-image export.
Integer ExportIndexOf(const String& FileName)
{
    switch (GetImageTypeByExt(FileName)) {
    case ifBmp: return 4;
    case ifPng: return 2;
    case ifJpg: return 1;
    default: return 3;
    }
}

// What a reader's failure says, in the user's words: a refusal's own
// message; a read past the end, that the document is shorter than it says;
// a picture that does not decode, that it is damaged; anything else, that
// the file is damaged (never a stream's or zlib's English).
String Reason(const std::exception& E)
{
    if (dynamic_cast<const EReadError*>(&E)) return GetLangText(MainText::DocumentShorter);
    if (dynamic_cast<const EZlibError*>(&E) || dynamic_cast<const EInvalidGraphic*>(&E))
        return FailureCause(E, GetLangText(MainText::DocumentPictureDamaged));
    return ReadFailureCause(E);
}

bool Writable(TImageFormat F) { return F == ifBmp || F == ifPng || F == ifJpg || F == ifGif; }

void CopyPixels(TCustomBitmap32& Dst, TCustomBitmap32& Src)
{
    Dst.SetSize(Src.Width(), Src.Height());
    if (!Src.Empty())
        std::memcpy(Dst.GetRowPtr(0), Src.GetRowPtr(0), static_cast<size_t>(Src.Width()) * Src.Height() * 4);
}

// Src drawn over a bitmap of its size cleared to Background, combined by merging.
void FlattenOnto(TCustomBitmap32& Dst, TCustomBitmap32& Src, TColor32 Background)
{
    Dst.SetSize(Src.Width(), Src.Height());
    Dst.Clear(Background);
    const TDrawMode OldMode = Src.DrawMode();
    const TCombineMode OldCombine = Src.CombineMode();
    auto Restore = ScopeExit([&] {
        Src.SetDrawMode(OldMode);
        Src.SetCombineMode(OldCombine);
    });
    Src.SetDrawMode(dmBlend);
    Src.SetCombineMode(cmMerge);
    Dst.Draw(0, 0, &Src);
}
}  // namespace

// ---------------------------------------------------------------------------
// Writing

void TDocumentFile::WriteDocument(TStream& Out, bool AsFile, const std::function<TPictureContentIdentity()>& Picture)
{
    // Both layouts store their texts as UTF-8 now (the file with the version that says so).
    const bool Utf8 = true;
    TRow& P = *FDoc.DT()->PropertyRow();
    // The original image: the file's own bytes when it came from one.
    const bool KeepsFile = !Trim(TextOf(P, ObjProp::OriFileName)).empty() && FDoc.OriBmpFileMS() &&
                           FDoc.OriBmpFileMS()->Size() > 0;
    if (!KeepsFile) SetText(P, ObjProp::OriFileName, String());
    Int64 Size;
    if (KeepsFile) {
        Size = FDoc.OriBmpFileMS()->Size();
        Out.WriteBuffer(FDoc.OriBmpFileMS()->Memory(), static_cast<Integer>(Size));
    } else {
        Size = WritePictureBlock(Out, *FDoc.OriBmp(), AsFile);
    }
    SetInt(P, Prop::OriSize, StoredSize(Size));
    // The working raster.
    Size = WritePictureBlock(Out, *FDoc.SrcBmp(), AsFile);
    SetInt(P, Prop::SrcSize, StoredSize(Size));
    // The pictures of the picture objects, in table order; together no more
    // than the reader takes.
    if (AsFile && !PictureObjectsFit(*FDoc.DT(), nullptr, 0))
        Damaged(PictureLimitRow(MainText::DocumentObjectPicturesOver));
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TRow& Row = *FDoc.DT()->GetItem(i);
        if (KindOf(Row) != shSmall) continue;
        auto* Small = dynamic_cast<TImgSmall*>(RowShape(&Row));
        TCustomBitmap32 None;
        SetInt(Row, PictureSizeCol, StoredSize(WritePictureBlock(Out, Small ? *Small->SrcBmp() : None, true)));
    }
    FDoc.Guides().Store(*FDoc.DT()->PropertyRow());
    // The saved selections.
    const RawByteString Selections =
        TextBytes(SelectionOpen + FDoc.SelectionDT()->ToString(true) + SelectionClose, Utf8);
    // The object table, each shape's geometry stored into its row first.
    SetInt(P, Prop::SelectionSize, StoredSize(static_cast<Int64>(Selections.size())));
    FDoc.StoreShapeGeometry();
    const RawByteString Table = TextBytes(FDoc.DT()->ToString(true), Utf8);
    // A document file its reader would refuse is not written (the save
    // fails, naming the bound, and the files stay as they were): the
    // objects would be lost at the next opening.
    if (AsFile) {
        CheckRows(*FDoc.DT(), TStoredTable::Objects);
        CheckRows(*FDoc.SelectionDT(), TStoredTable::Selections);
        CheckTextLength(static_cast<Int64>(Selections.size()), TStoredTable::Selections);
        CheckTextLength(static_cast<Int64>(Table.size()), TStoredTable::Objects);
    }
    WriteBytes(Out, Selections);
    WriteInt32(Out, WriteBytes(Out, Table));
    // The file information: enciphered and followed by the layout's mark in a
    // document file, plain in a stream.
    TRow& Info = FileInfoRow(*FDoc.FileDT());
    if (AsFile) {
        SetInt(Info, FileCell::Version, SavedVersion);
        // The image file this document file goes with.
        const TPictureContentIdentity Image = Picture ? Picture() : TPictureContentIdentity{};
        const bool Recorded = Image.Size >= 0;
        SetText(Info, FileCell::PictureBytes, Recorded ? IntToStr(Image.Size) : String());
        SetText(Info, FileCell::PictureCrc, Recorded ? UIntToStr(Image.Crc) : String());
        SetText(Info, FileCell::PictureRecordCheck,
                Recorded ? UIntToStr(RecordCheck(TextOf(Info, FileCell::PictureBytes), TextOf(Info, FileCell::PictureCrc)))
                         : String());
        SetText(Info, FileCell::OldTableCrc, String());
        SetText(Info, FileCell::StreamFileUnread, String());
        const String Enciphered = PwdEncryptStrRandom(FDoc.FileDT()->ToString(true), String());
        if (Enciphered.empty()) Damaged(MainText::DocumentFileNotEnciphered);
        WriteInt32(Out, WriteBytes(Out, TextBytes(Enciphered, false)));
        Out.WriteValue<int32_t>(CurrentLayoutMark);
    } else {
        // The document built again from the stream saves as this one would.
        SetBool(Info, FileCell::StreamFileUnread, !FProfileRead);
        const String Text = FDoc.FileDT()->ToString(true);
        SetText(Info, FileCell::StreamFileUnread, String());
        WriteInt32(Out, WriteBytes(Out, TextBytes(Text, true)));
    }
}

bool TDocumentFile::Save() { return SaveFiles(false); }

bool TDocumentFile::SaveFiles(bool ToAnotherName)
{
    if (FFileName.empty() || !Writable(FFileType) || !ImageDrawHooks.SaveImageFile) return false;
    FSaveNotice.clear();
    // The composed picture; a transparent canvas keeps its alpha where the format holds it.
    TCustomBitmap32 Picture;
    if (FFileType != ifBmp && FFileType != ifJpg && FDoc.CanvasTransparent())
        CopyPixels(Picture, *FDoc.Bitmap());
    else
        FlattenOnto(Picture, *FDoc.Bitmap(), FDoc.CanvasColor());
    // The image writer's parameter and the bits a pixel of the file.
    TRow& Info = FileInfoRow(*FDoc.FileDT());
    Integer Param = 0, Bits = IntOf(Info, FileCell::BitsPerPixel);
    switch (FFileType) {
    case ifBmp: Param = Bits = IntOf(Info, FileCell::BmpDepth); break;
    case ifPng: Param = FDoc.CanvasTransparent() ? -1 : 0; Bits = FDoc.CanvasTransparent() ? 32 : 24; break;
    case ifJpg: Param = JpegQualityStep(IntOf(Info, FileCell::JpegQuality)); Bits = 24; break;
    default: Bits = 8; break;  // GIF
    }
    // Image and document file each written whole beside their targets,
    // then put in place: the document file first (it is what reopening
    // reads), and back again when the image cannot follow it.
    // Through a link, the file it leads to is written, beside it, and the
    // link stays; a link leading nowhere or a read-only file refuses the
    // save before anything is written.
    const bool WithFile = !FNotSaveDataFile;
    const String Image = SaveTargetName(FFileName);
    const String Profile = WithFile ? SaveTargetName(FProfile) : FProfile;
    const String ImageTemp = NameBeside(Image, u"new");
    const String FileTemp = NameBeside(Profile, u"new");
    const String FileBackup = NameBeside(Profile, u"old");
    auto Cleanup = ScopeExit([&] {
        DeleteFile(ImageTemp);
        if (WithFile) DeleteFile(FileTemp);
    });
    // The document file records the image file's bits a pixel; both are
    // written at once (each compresses on every processor, and each one's
    // writes and flushes leave the processors to the other). The cells are
    // put back when either fails.
    const String OldBits = TextOf(Info, FileCell::BitsPerPixel);
    SetInt(Info, FileCell::BitsPerPixel, Bits);
    try {
        std::exception_ptr FileFailure;
        // The document file ends with what identifies the image file written
        // beside it: its writer waits for that at its end, when the image is written.
        std::promise<TPictureContentIdentity> ImageWritten;
        std::shared_future<TPictureContentIdentity> Image = ImageWritten.get_future().share();
        const auto WriteFile = [&] {
            try {
                SaveFileAtomically(FileTemp,
                                   [&](TStream* Out) { WriteDocument(*Out, true, [&] { return Image.get(); }); });
            } catch (...) {
                FileFailure = std::current_exception();
            }
        };
        std::thread FileWriter;
        if (WithFile) {
            try {
                FileWriter = std::thread(WriteFile);
            } catch (const std::system_error&) {
                // No thread to be had: the document file follows the image file.
            }
        }
        try {
            ImageDrawHooks.SaveImageFile(&Picture, ImageTemp, FFileType, Param);
            ImageWritten.set_value(WithFile ? PictureContentIdentity(ImageTemp) : TPictureContentIdentity{});
        } catch (...) {
            ImageWritten.set_exception(std::current_exception());
            if (FileWriter.joinable()) FileWriter.join();
            throw;
        }
        if (FileWriter.joinable())
            FileWriter.join();
        else if (WithFile)
            WriteFile();
        if (FileFailure) std::rethrow_exception(FileFailure);
    } catch (...) {
        SetText(Info, FileCell::BitsPerPixel, OldBits);
        throw;
    }
    FDoc.SetSrcBmpBitsPixelPer(Bits);
    // A document file at a name saved to went with the picture that was
    // there: the user is told that, not that it had not been read.
    // Looked up only when something was kept: a save that keeps nothing asks
    // the language table for nothing.
    const auto KeptText = [ToAnotherName] {
        return GetLangText(ToAnotherName ? MainText::OtherPicturesDocumentFileKept : MainText::UnreadDocumentFileKept);
    };
    if (WithFile) {
        const bool HadFile = FileExists(Profile);
        // A document file this document did not read is the user's still:
        // kept aside, never written over (and put back when the save fails).
        const String Unread = HadFile && !FProfileRead ? SetUnreadFileAside(Profile) : String();
        const bool Backup = HadFile && Unread.empty();
        const auto PutBack = [&] {
            if (Backup) RenameFileReplacing(FileBackup, Profile);
            else DeleteFile(Profile);
            if (!Unread.empty()) RenameFile(Unread, Profile);
        };
        // Each refusal keeps the system's reason, taken before anything is put back.
        if (Backup && !RenameFileReplacing(Profile, FileBackup))
            throw EFCreateError(Format(GetLangText(MainText::FileNotCreated), {FProfile}), RenameFault(Profile));
        if (!RenameFileReplacing(FileTemp, Profile)) {
            const TFileFault Fault = RenameFault(Profile);
            if (Backup) RenameFileReplacing(FileBackup, Profile);
            if (!Unread.empty()) RenameFile(Unread, Profile);
            throw EFCreateError(Format(GetLangText(MainText::FileNotCreated), {FProfile}), Fault);
        }
        if (!RenameFileReplacing(ImageTemp, Image)) {
            const TFileFault Fault = RenameFault(Image);
            PutBack();
            throw EFCreateError(Format(GetLangText(MainText::FileNotCreated), {FFileName}), Fault);
        }
        if (Backup) DeleteFile(FileBackup);
        if (!Unread.empty()) FSaveNotice = Format(KeptText(), {FProfile, Unread});
        FProfileRead = true;
    } else {
        if (!RenameFileReplacing(ImageTemp, Image))
            throw EFCreateError(Format(GetLangText(MainText::FileNotCreated), {FFileName}), RenameFault(Image));
        // A document file beside goes with the picture that was there: left
        // in place, it would be read for the new one, or an older name of it
        // moved into place. It is kept aside.
        for (const String& Name : {SidecarName(FFileName), OlderSidecarName(FFileName), OldestSidecarName(FFileName)}) {
            if (!FileExists(Name)) continue;
            const String Aside = MoveSidecarAside(Name);
            if (Name == FProfile && !FProfileRead && !Aside.empty())
                FSaveNotice = Format(KeptText(), {FProfile, Aside});
        }
        FProfileRead = false;
    }
    // Saved: the document is unchanged again.
    FDoc.MarkSaved();
    return true;
}

bool TDocumentFile::SaveAs(const String& FileName)
{
    const String OldName = FFileName, OldProfile = FProfile;
    const TImageFormat OldType = FFileType;
    const bool OldRead = FProfileRead;
    SetFileNames(FileName, GetImageTypeByExt(FileName), SidecarName(FileName));
    // The document file of another name is none this document read.
    const bool SameName = !OldName.empty() && SameFile(FileName, OldName);
    FProfileRead = OldRead && SameName;
    bool Saved = false;
    auto Restore = ScopeExit([&] {
        if (Saved) return;
        SetFileNames(OldName, OldType, OldProfile);
        FProfileRead = OldRead;
    });
    Saved = SaveFiles(!SameName);
    return Saved;
}

void TDocumentFile::SaveToStream(std::unique_ptr<TMemoryStream>& P)
{
    P = std::make_unique<TMemoryStream>();
    WriteDocument(*P, false);
    P->SetPosition(0);
}

Integer TDocumentFile::ExportGetFilterIndex() const
{
    const String Name = UnescapeCellText(TextOf(*FDoc.DT()->PropertyRow(), ObjProp::OriFileName));
    if (Trim(Name).empty()) return 1;
    switch (GetImageTypeByExt(Name)) {
    case ifBmp: return 4;
    case ifPng: return 2;
    case ifGif: return 3;
    default: return 1;
    }
}

void TDocumentFile::ExportOriBmpAs(const String& FileName)
{
    const Integer b = ExportIndexOf(FileName);
    const String Original = UnescapeCellText(TextOf(*FDoc.DT()->PropertyRow(), ObjProp::OriFileName));
    if (!Trim(Original).empty() && ExportIndexOf(Original) == b && FDoc.OriBmpFileMS() &&
        FDoc.OriBmpFileMS()->Size() > 0) {
        SaveFileAtomically(FileName, [this](TStream* Out) {
            Out->WriteBuffer(FDoc.OriBmpFileMS()->Memory(), static_cast<Integer>(FDoc.OriBmpFileMS()->Size()));
        });
        return;
    }
    if (!ImageDrawHooks.SaveImageFile) throw EInvalidOperation(u"No image file writer is installed");
    static const TImageFormat Formats[] = {ifJpg, ifPng, ifGif, ifBmp};
    static const Integer Params[] = {10, 0, 0, 24};
    ImageDrawHooks.SaveImageFile(FDoc.OriBmp(), FileName, Formats[b - 1], Params[b - 1]);
}

Int64 TDocumentFile::CalcJpgFileSize(Integer Quality)
{
    if (!ImageDrawHooks.JpegSize) return -1;
    TCustomBitmap32 Picture;
    FlattenOnto(Picture, *FDoc.Bitmap(), 0xFFFFFFFF);
    return ImageDrawHooks.JpegSize(&Picture, Quality);
}

// ---------------------------------------------------------------------------
// Reading

void TDocumentFile::AdoptDocument(TDocumentParts& Parts)
{
    FDoc.UndoHistory().KeepOriginalInFirst();  // the original is replaced
    FDoc.TakeContent(std::move(static_cast<TDocumentContent&>(Parts)));
    FDoc.CreateShapeObjects(-1);
    size_t Next = 0;
    for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
        TRow* Row = FDoc.DT()->GetItem(i);
        if (KindOf(*Row) != shSmall) continue;
        TCustomBitmap32* Picture = Parts.Pictures.at(Next++).get();
        if (auto* Small = dynamic_cast<TImgSmall*>(RowShape(Row))) {
            Small->SrcBmp()->Assign(Picture);
            Small->SetChanged2(true);
        }
    }
    // Text objects of versions 1 to 12 keep their points in the older form.
    if (Parts.Version >= 1 && Parts.Version <= 12)
        for (Integer i = 0; i < FDoc.DT()->ItemCount(); ++i) {
            TImgShape* S = RowShape(FDoc.DT()->GetItem(i));
            if (!S || !IsTextKind(S->ShapeType())) continue;
            S->UpgradePoints();
            S->SetPoints(S->GetPoints());
        }
}

void TDocumentFile::DropReadDocument()
{
    FDoc.UndoHistory().KeepOriginalInFirst();  // the original goes
    FDoc.SetCurrentShape(-1);
    FDoc.SelectedIds()->Clear();
    FDoc.TakeContent(TDocumentContent{});
}

TPictureContentIdentity PictureContentIdentity(const String& Name)
{
    TPictureContentIdentity Id;
    try {
        TFileStream File(Name, fmOpenRead | fmShareDenyWrite);
        // Pieces of up to a megabyte: no more than the file for a small one
        // (every opening of a document file reads its image so).
        std::vector<uint8_t> Buffer(static_cast<size_t>(std::clamp<Int64>(File.Size(), 1, Int64(1) << 20)));
        uint32_t Crc = 0;
        Int64 Size = 0;
        for (;;) {
            const Integer Got = File.Read(Buffer.data(), static_cast<Integer>(Buffer.size()));
            if (Got <= 0) break;
            Crc = libdeflate_crc32(Crc, Buffer.data(), static_cast<size_t>(Got));
            Size += Got;
        }
        Id.Size = Size;
        Id.Crc = Crc;
    } catch (const EStreamError&) {
        Id.Size = -1;
    }
    return Id;
}

String MoveSidecarAside(const String& Name, String* Why) { return KeepFileAside(Name, u".old", TKeepAside::Move, Why); }

String TDocumentFile::SetUnreadFileAside(const String& Profile)
{
    String Why;
    const String Aside = MoveSidecarAside(Profile, &Why);
    if (Aside.empty())
        throw EImageDraw(Format(GetLangText(MainText::UnreadDocumentFileNotAside), {FProfile, Why}));
    return Aside;
}

namespace {
// Whether the image file on disk is another than the one the document file
// (its file information Info, of the version Version as stored) was saved
// with. A document file without a record of its own is taken as it always
// was: one written before records were kept, or one that an earlier version
// saved again, which carried the record over beside a picture of its own
// (that it wrote another version is what tells it, whenever either file was
// written or copied).
bool SavedWithAnotherPicture(const TRow& Info, Integer Version, const String& ImageFile)
{
    if (Version < RecordVersion) return false;
    // The enciphered file information has no check of its own, and a changed
    // character of the record would read as another picture: the record
    // carries its own, and a record that fails it is damage, not a picture
    // replaced.
    const String Bytes = TextOf(Info, FileCell::PictureBytes), Recorded = TextOf(Info, FileCell::PictureCrc);
    if (Bytes.empty() && Recorded.empty() && TextOf(Info, FileCell::PictureRecordCheck).empty()) return false;
    if (TextOf(Info, FileCell::PictureRecordCheck) != UIntToStr(RecordCheck(Bytes, Recorded)))
        Damaged(MainText::DocumentRecordDamaged);
    Int64 Size = 0, Crc = 0;
    if (!TryStrToInt64(Trim(TextOf(Info, FileCell::PictureBytes)), Size) ||
        !TryStrToInt64(Trim(TextOf(Info, FileCell::PictureCrc)), Crc))
        return false;
    // The size alone tells most replaced pictures, without reading them.
    const Int64 OnDisk = FileSizeOf(ImageFile);
    if (OnDisk < 0) return false;
    if (OnDisk != Size) return true;
    const TPictureContentIdentity Now = PictureContentIdentity(ImageFile);
    return Now.Size >= 0 && (Now.Size != Size || Int64(Now.Crc) != Crc);
}
}  // namespace

bool TDocumentFile::LoadSidecar()
{
    // A document file of an older name is moved into place; a move whose
    // target exists fails and is left alone.
    const String Older = OldestSidecarName(FFileName);
    const String Named = OlderSidecarName(FFileName);
    SetFileNames(FFileName, FFileType, SidecarName(FFileName));
    if (FileExists(Older)) RenameFile(Older, Named);
    if (FileExists(Named)) RenameFile(Named, FProfile);
    FProfileRead = false;
    if (!FileExists(FProfile)) return false;
    try {
        TDocumentParts Parts;
        {
            TFileStream File(FProfile, fmOpenRead | fmShareDenyWrite);
            ParseDocument(File, true, Parts);
        }
        if (SavedWithAnotherPicture(FileInfoRow(*Parts.FileDT), Parts.Version, FFileName)) {
            FStaleSidecar = true;
            return false;
        }
        // Selections are not restored from a document file.
        if (Parts.DT->ItemCount() > 0 && KindOf(*Parts.DT->GetItem(Parts.DT->ItemCount() - 1)) == shSelection)
            Parts.DT->RemoveItemByIndex(Parts.DT->ItemCount() - 1);
        AdoptDocument(Parts);
        FProfileRead = true;
        return true;
    } catch (const std::exception& E) {
        DropReadDocument();
        FDoc.SetMsgString(Format(GetLangText(MainText::DocumentNotRead), {FProfile, Reason(E)}));
        return false;
    }
}

void TDocumentFile::SetStaleSidecarAside()
{
    if (!FStaleSidecar) return;
    FStaleSidecar = false;
    const String Aside = MoveSidecarAside(FProfile);
    if (!Aside.empty()) {
        FDoc.SetMsgString(Format(GetLangText(MainText::PictureNotItsDocument), {FFileName, Aside}));
        return;
    }
    // Left where it is: every opening leaves it unread and hides its objects
    // again, so every opening says so, until it can be moved.
    FDoc.SetMsgString(Format(GetLangText(MainText::PictureNotItsDocumentLeft), {FFileName, FProfile}));
}

void TDocumentFile::LoadDocumentStream(TStream& Stream)
{
    try {
        TDocumentParts Parts;
        ParseDocument(Stream, false, Parts);
        // Whether the document read its file is the stream's to tell, not the document's to keep.
        TRow* Info = Parts.FileDT->ItemCount() > 0 ? Parts.FileDT->GetItem(0) : nullptr;
        FProfileRead = !(Info && BoolOf(*Info, FileCell::StreamFileUnread));
        if (Info && Info->ItemCount() > FileCell::StreamFileUnread) SetText(*Info, FileCell::StreamFileUnread, String());
        AdoptDocument(Parts);
    } catch (const std::exception& E) {
        DropReadDocument();
        throw EImageDraw(Format(GetLangText(MainText::DocumentNotRestored), {Reason(E)}));
    }
}

void TDocumentFile::SetFileNames(const String& FileName, TImageFormat Type, const String& Profile)
{
    FFileName = FileName;
    FFileType = Type;
    FProfile = Profile;
}

void CheckRoomForObjects(const TDataTable& Objects, Integer Count)
{
    if (Count > 0 && Int64(Objects.ItemCount()) + Count > MaxDocumentObjects)
        throw EImageDraw(Format(GetLangText(MainText::DocumentObjectsFull), {MaxDocumentObjects}));
}

void CheckRoomForPictures(const TDataTable& Objects, Int64 Pixels)
{
    if (Pixels > 0 && !PictureObjectsFit(Objects, nullptr, Pixels))
        throw EImageDraw(PictureLimitRow(MainText::DocumentPicturesFull));
}
