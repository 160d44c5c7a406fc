/*
 * Turns a pack into a caller's table whose rows own the decoded pictures. Each loader passes a
 * file name and a kind to LoadPack, which opens the file and has ReadRows fetch the table text
 * from the end, then walk the rows and take their blobs from offset 0. The table stores blob
 * lengths but no offsets, so a blob is found only by consuming those before it, and the order and
 * conditions of the reads are part of the format. Errors raise on the way down, and LoadPack turns
 * them into an emptied table and a log entry. Nested packs go through the same steps in memory.
 */
#include "foundation/HyMediaPack.h"

#include <cstring>
#include <mutex>

#include "foundation/Global.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"

TStockLogProc StockLogProc = nullptr;

namespace {

TMediaPictureDecoder PortableDecoder;
TMediaPictureDecoder* InstalledDecoder = nullptr;

// Guards LogLines. It is not held while StockLogProc runs.
std::mutex LogLock;
std::vector<String> LogLines;
constexpr size_t MaxLogLines = 50;

LM_EXCEPTION_CLASS(EMediaPackError, EStreamError);

namespace MC = MediaCell;
// Stepped over to reach the length field; the bytes themselves are not read here.
constexpr Integer FrameTail = 7;

String CellText(const TRow* Row, Integer Index)
{
    return Row->ItemCount() > Index ? Row->GetItem(Index)->Text() : String();
}

// An absent or empty cell reads 0, as the table store reads an empty cell.
Integer CellValue(const TRow* Row, Integer Index)
{
    return Row->ItemCount() > Index ? Row->GetItem(Index)->Value() : 0;
}

bool HasPictures(const TRow* Row) { return !CellText(Row, MC::File).empty(); }

// Blobs are taken one after the other from offset 0 and must end where the
// table text starts.
class TBlobReader {
public:
    TBlobReader(TStream& Pack, Int64 End) : FPack(Pack), FEnd(End) {}

    std::vector<uint8_t> Raw(Integer Length)
    {
        // Checked before the buffer is allocated, so a damaged length cell cannot ask for more
        // than the blob area holds. With FEnd 1000 and the position at 900, a length of 100 passes
        // and 101 raises.
        if (Length < 0 || FPack.Position() + Length > FEnd)
            throw EMediaPackError(Format(u"A picture of %d bytes does not fit the pack", {Length}));
        std::vector<uint8_t> Bytes(static_cast<size_t>(Length));
        if (Length > 0) FPack.ReadBuffer(Bytes.data(), Length);
        return Bytes;
    }

    // The blob is read whole before it is inflated, so it is consumed whole
    // also when its zlib stream ends early.
    std::vector<uint8_t> Inflated(Integer Length)
    {
        const std::vector<uint8_t> Blob = Raw(Length);
        TMemoryStream Source;
        if (!Blob.empty()) Source.WriteBuffer(Blob.data(), Integer(Blob.size()));
        Source.SetPosition(0);
        TDecompressionStream Z(&Source);
        std::vector<uint8_t> Out;
        uint8_t Buffer[65536];
        for (;;) {
            // The inflated size is not known beforehand, so the output grows piece by piece until
            // the stream gives nothing more. A stream that ends early is no error here; the
            // decoder judges the bytes it gets.
            const Integer N = Z.Read(Buffer, sizeof Buffer);
            if (N <= 0) break;
            // Tested before the append, so Out never exceeds the limit however far a small blob
            // expands.
            if (Int64(Out.size()) + N > MaxMediaBlobSize)
                throw EMediaPackError(u"A picture of the pack inflates beyond the limit");
            Out.insert(Out.end(), Buffer, Buffer + N);
        }
        return Out;
    }

    std::unique_ptr<TCustomBitmap32> Picture(TMediaPicture Kind, Integer Length, bool Zipped)
    {
        const std::vector<uint8_t> Bytes = Zipped ? Inflated(Length) : Raw(Length);
        return MediaPictureDecoder().Decode(Kind, Bytes.data(), Bytes.size());
    }

private:
    TStream& FPack;
    Int64 FEnd;
};

// Reads the table text that ends Tail bytes before the end into Table and
// goes back to offset 0; the end of the blob area.
Int64 ReadPackTable(TDataTable* Table, TStream& Pack, Int64 Tail)
{
    const Int64 E = Pack.Size();
    if (E < Tail + 4) throw EMediaPackError(u"The pack is too short");
    Pack.SetPosition(E - Tail - 4);
    const Int64 L = Pack.ReadValue<int32_t>();
    // For a file of 1000 bytes with a tail of 7, the length is read at 989; if L is 200 the table
    // text starts at 789 and the blobs fill 0 to 788.
    const Int64 Start = E - Tail - 4 - L;
    // A negative L would put the text behind its own length field, and one that is too large would
    // put it before the file; both are refused before the text is allocated.
    if (L < 0 || Start < 0) throw EMediaPackError(u"The pack's table does not fit the file");
    AnsiString Text(static_cast<size_t>(L), '\0');
    Pack.SetPosition(Start);
    if (L > 0) Pack.ReadBuffer(Text.data(), Integer(L));
    Table->Init(AnsiToString(Text));
    // The blob reader carries on from the stream's position, so it has to stand at the first blob
    // again.
    Pack.SetPosition(0);
    return Start;
}

template <class T>
void Own(TDataSlot& Slot, std::unique_ptr<T> Value)
{
    Slot.Own(std::move(Value));
}

void OwnPicture(TDataSlot& Slot, std::unique_ptr<TCustomBitmap32> Picture) { Slot.Own(std::move(Picture)); }

enum TPackKind { pkEffects, pkPattern, pkBrush, pkShadow, pkFrame, pkNested, pkGdiFrame };

void ReadRows(TDataTable* Table, TStream& Pack, TPackKind Kind)
{
    const Int64 Tail = Kind == pkFrame || Kind == pkNested || Kind == pkGdiFrame ? FrameTail : 0;
    // The table is read while the argument is evaluated, so the rows exist and the stream is
    // rewound before the loop starts.
    TBlobReader Blobs(Pack, ReadPackTable(Table, Pack, Tail));
    for (Integer i = 0; i < Table->ItemCount(); ++i) {
        TRow* Row = Table->GetItem(i);
        switch (Kind) {
        case pkEffects:
            // A row without pictures consumes nothing, whatever its length cells say.
            if (!HasPictures(Row)) break;
            OwnPicture(Row->Data2(), Blobs.Picture(mpJpeg, CellValue(Row, MC::Blob1), true));
            if (CellValue(Row, MC::Blob2) > 0)
                OwnPicture(Row->Data3(), Blobs.Picture(mpJpeg, CellValue(Row, MC::Blob2), true));
            break;
        case pkPattern:
            if (HasPictures(Row)) OwnPicture(Row->Data(), Blobs.Picture(mpJpeg, CellValue(Row, MC::Blob1), true));
            break;
        case pkBrush:
            if (!HasPictures(Row)) break;
            OwnPicture(Row->Data(), Blobs.Picture(mpBmp, CellValue(Row, MC::Blob1), true));
            if (CellValue(Row, MC::Blob2) > 0)
                OwnPicture(Row->Data2(), Blobs.Picture(mpGdiBitmap, CellValue(Row, MC::Blob2), false));
            break;
        case pkShadow:
            // The pack holds no first blobs.
            if (HasPictures(Row) && CellValue(Row, MC::Blob2) > 0)
                OwnPicture(Row->Data2(), Blobs.Picture(mpGdiBitmap, CellValue(Row, MC::Blob2), false));
            break;
        case pkFrame:
            // HasPictures is not asked here: each row of this kind takes a blob.
            OwnPicture(Row->Data2(), Blobs.Picture(mpBitmap32, CellValue(Row, MC::Blob1), true));
            if (CellValue(Row, MC::FrameBlob2) > 0)
                OwnPicture(Row->Data3(), Blobs.Picture(mpJpeg, CellValue(Row, MC::FrameBlob2), true));
            break;
        case pkNested: {
            if (!HasPictures(Row)) break;
            // The outer reader moves on by the packed length alone; the nested pack is then read
            // by a reader of its own, bounded by the inflated bytes.
            const std::vector<uint8_t> Bytes = Blobs.Inflated(CellValue(Row, MC::Blob1));
            TMemoryStream Nested;
            if (!Bytes.empty()) Nested.WriteBuffer(Bytes.data(), Integer(Bytes.size()));
            auto Frame = std::make_unique<TDataTable>();
            ReadNestedPack(Frame.get(), &Nested);
            // The row gets its own copy of the preview, because the nested table keeps owning the
            // original in its Data slot.
            std::unique_ptr<TCustomBitmap32> Preview = MediaPictureDecoder().NewBitmap();
            if (TCustomBitmap32* P = Frame->Data().As<TCustomBitmap32>()) {
                Preview->SetSize(P->Width(), P->Height());
                // Four bytes a pixel, so 10 x 20 copies 800 bytes; the factors are widened first
                // so that the product is not formed in Integer.
                if (!P->Empty())
                    std::memcpy(Preview->Bits(), P->Bits(), size_t(P->Width()) * size_t(P->Height()) * 4);
                Preview->SetDrawMode(P->DrawMode());
            }
            OwnPicture(Row->Data2(), std::move(Preview));
            Own(Row->Data3(), std::move(Frame));
            break;
        }
        case pkGdiFrame:
            if (HasPictures(Row)) OwnPicture(Row->Data2(), Blobs.Picture(mpGdiImage, CellValue(Row, MC::Blob1), true));
            break;
        }
    }
}

// Reads a pack of the program; a damaged one leaves Table empty and is logged.
bool LoadPack(TDataTable* Table, const String& FileName, TPackKind Kind)
{
    // A missing file is not logged, unlike a damaged one.
    if (!FileExists(FileName)) return false;
    try {
        TFileStream Pack(FileName, fmOpenRead | fmShareDenyWrite);
        ReadRows(Table, Pack, Kind);
        return true;
    } catch (const Exception& E) {
        // Drops the rows and pictures read before the failure, so the caller never sees half a
        // pack.
        Table->Clear();
        LogStockError(Format(u"The media pack %s cannot be read: %s", {FileName, E.Message()}));
    } catch (const std::exception& E) {
        Table->Clear();
        LogStockError(Format(u"The media pack %s cannot be read: %s", {FileName, Str(E.what())}));
    }
    return false;
}

// The engine's stream checked before anything is allocated for it: a header
// that promises more pixels than the bytes hold is refused.
void CheckBitmap32Stream(const uint8_t* Data, size_t Size)
{
    if (Size < 54 || Data[0] != 'B' || Data[1] != 'M') return;  // not the native form
    int32_t W, H;
    uint16_t Bits;
    // Width, height and bits per pixel of the BMP header, copied out because the data need not be
    // aligned for direct reads.
    std::memcpy(&W, Data + 18, 4);
    std::memcpy(&H, Data + 22, 4);
    std::memcpy(&Bits, Data + 28, 2);
    // BMP marks top-down rows with a negative height. It is widened before the sign changes, as
    // the lowest int32 has no positive counterpart.
    const Int64 AbsH = H < 0 ? -Int64(H) : Int64(H);
    if (W < 0) throw EMediaPackError(u"The picture is damaged");
    CheckPicturePixels(W, AbsH);
    // Rows of 32 bits need no padding, so the size is exact: 100 x 50 needs 20000 bytes after the
    // 54 of the headers. Other depths are held to the pixel limit alone.
    if (Bits == 32 && Int64(W) * AbsH * 4 > Int64(Size) - 54) throw EReadError(u"Stream read error");
}

}  // namespace

std::unique_ptr<TCustomBitmap32> TMediaPictureDecoder::NewBitmap() { return std::make_unique<TCustomBitmap32>(); }

std::unique_ptr<TCustomBitmap32> TMediaPictureDecoder::Decode(TMediaPicture Kind, const uint8_t* Data, size_t Size)
{
    // With this decoder in use, a JPEG in a pack raises here, and LoadPack then empties the whole
    // table.
    if (Kind != mpBmp && Kind != mpBitmap32)
        throw EInvalidGraphic(u"This picture needs the platform's decoders");
    CheckBitmap32Stream(Data, Size);
    TMemoryStream S;
    if (Size > 0) S.WriteBuffer(Data, Integer(Size));
    S.SetPosition(0);
    // Virtual, so a derived decoder that overrides only NewBitmap gets its own bitmap class from
    // this method too.
    std::unique_ptr<TCustomBitmap32> B = NewBitmap();
    B->LoadFromStream(&S);
    return B;
}

// Looked up for each picture, so a change takes effect at the next one; an installed decoder must
// outlive its use.
TMediaPictureDecoder& MediaPictureDecoder() { return InstalledDecoder ? *InstalledDecoder : PortableDecoder; }
void SetMediaPictureDecoder(TMediaPictureDecoder* Decoder) { InstalledDecoder = Decoder; }

String MediaPackFileName(const String& Name) { return ProgramFolder + u"Media\\" + Name; }
String FramePackFileName(Integer Number) { return MediaPackFileName(u"frame" + IntToStr(Number) + u".dat"); }

bool LoadEffectsPack(TDataTable* Table) { return LoadPack(Table, MediaPackFileName(u"Effects.dat"), pkEffects); }
bool LoadPatternPack(TDataTable* Table) { return LoadPack(Table, MediaPackFileName(u"Pattern.dat"), pkPattern); }
bool LoadBrushPack(TDataTable* Table) { return LoadPack(Table, MediaPackFileName(u"Brush.dat"), pkBrush); }
bool LoadShadowPack(TDataTable* Table) { return LoadPack(Table, MediaPackFileName(u"Shadow.dat"), pkShadow); }
bool LoadReflectionPack(TDataTable* Table)
{
    // Same layout as the shadow pack, hence the same kind.
    return LoadPack(Table, MediaPackFileName(u"Reflection.dat"), pkShadow);
}
bool LoadMediaPack(TDataTable* Table, const String& FileName) { return LoadPack(Table, FileName, pkFrame); }
bool LoadNestedMediaPack(TDataTable* Table, const String& FileName) { return LoadPack(Table, FileName, pkNested); }
bool LoadGPImageMediaPack(TDataTable* Table, const String& FileName)
{
    return LoadPack(Table, FileName, pkGdiFrame);
}

void ReadNestedPack(TDataTable* Table, TMemoryStream* Stream)
{
    TBlobReader Blobs(*Stream, ReadPackTable(Table, *Stream, 0));
    for (Integer i = 0; i < Table->ItemCount(); ++i) {
        TRow* Row = Table->GetItem(i);
        // A row too short to have the cell counts as having a tile, so its blob is read.
        const bool NoPicture = Row->ItemCount() > MC::Solid && Row->GetItem(MC::Solid)->AsBool();
        if (!NoPicture) OwnPicture(Row->Data(), Blobs.Picture(mpBitmap32, CellValue(Row, MC::NestedBlob), true));
    }
    const Integer Preview = Table->PropCount() > MC::PreviewProp ? Table->GetProp(MC::PreviewProp)->Value() : 0;
    // Must follow the loop, since the preview's blob lies behind those of all rows.
    if (Preview > 0) OwnPicture(Table->Data(), Blobs.Picture(mpJpeg, Preview, true));
}

void LogStockError(const String& Message)
{
    {
        // The inner block frees the lock before StockLogProc is called, so that the callback can
        // call StockErrors without a deadlock.
        std::lock_guard<std::mutex> Guard(LogLock);
        // The 51st message pushes out the first.
        if (LogLines.size() == MaxLogLines) LogLines.erase(LogLines.begin());
        LogLines.push_back(Message);
    }
    if (StockLogProc) StockLogProc(Message);
}

std::vector<String> StockErrors()
{
    std::lock_guard<std::mutex> Guard(LogLock);
    // The copy is made while the lock is still held.
    return LogLines;
}

void ClearStockErrors()
{
    std::lock_guard<std::mutex> Guard(LogLock);
    LogLines.clear();
}
