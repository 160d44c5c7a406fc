// Part of the GDI+ object layer (gdiplus/win/GdiPlus.h).
#include "gdiplus/win/GdiPlus_Private.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/runtime/SysUtils.h"

// ---------------------------------------------------------------------------
// Image formats and the encoder lookup

bool TGPImageFormat::GetInterface(const TGUID& IID, void** Obj)
{
    // The class's own interface is tried first, and the base class is asked when that does not
    // match. The other GetInterface methods here chain the same way; TGPBitmap goes through
    // TGPImage, so a bitmap also answers for IGPImage.
    return ImplementsInterfaces<IGPImageFormat>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

namespace {

// Finds the BMP, JPEG, GIF, TIFF and PNG encoders once per run, under the
// cache lock (a worker thread may encode while the interface thread does).
void EnumerateEncoders(TCaches& C)
{
    // The caller must already hold C.Lock: the flag and the five cells are read and written here
    // without any locking of their own.
    if (C.EncodersEnumerated) return;
    // Set before the work starts, so there is a single attempt. If GDI+ reports nothing, later
    // calls return early, the cells stay null, and RequireStandardEncoders is what notices.
    C.EncodersEnumerated = true;
    // Both start at zero, so a size query that writes nothing leaves Size at 0 and the whole
    // lookup is skipped.
    UINT Count = 0, Size = 0;
    GdipGetImageEncodersSize(&Count, &Size);
    if (Size != 0) {
        // GDI+'s own records: their size differs between the 32- and 64-bit builds.
        std::vector<Byte> Block(Size);
        auto* Codecs = reinterpret_cast<gp::ImageCodecInfo*>(Block.data());
        if (GdipGetImageEncoders(Count, Size, Codecs) == gp::Ok) {
            // Keeps the loop inside the block whatever Count says. A 64-bit record takes 104
            // bytes, so a block of 1040 bytes allows at most 10 records. The strings the records
            // point to share the block, so Size is normally larger than the records alone need.
            Count = std::min<UINT>(Count, Size / sizeof(gp::ImageCodecInfo));
            // Pairs each wanted format id with a reference to its cache cell, so assigning W.Cell
            // in the loop below writes straight into C.
            struct {
                const TGUID& Format;
                TGPPtr<IGPImageFormat>& Cell;
            } const Wanted[] = {{GPImageFormatBMP, C.Bmp},
                                {GPImageFormatJPEG, C.Jpeg},
                                {GPImageFormatGIF, C.Gif},
                                {GPImageFormatTIFF, C.Tiff},
                                {GPImageFormatPNG, C.Png}};
            for (UINT I = 0; I < Count; ++I) {
                TGUID FormatId, ClassId;
                // The ids are copied bytewise because GDI+'s GUID and TGUID are separate types
                // with the same 16-byte layout.
                std::memcpy(&FormatId, &Codecs[I].FormatID, sizeof(TGUID));
                std::memcpy(&ClassId, &Codecs[I].Clsid, sizeof(TGUID));
                for (auto& W : Wanted)
                    if (FormatId == W.Format) {
                        // If two encoders report the same format, the later one replaces the
                        // earlier. The break leaves just the search through Wanted; the walk over
                        // the codecs goes on.
                        W.Cell = TGPPtr<IGPImageFormat>(new TGPImageFormat(FormatId, ClassId));
                        break;
                    }
            }
        }
    }
}

// The default argument is evaluated where this function is called, so a failed assertion reports
// the lookup function and not this helper. It has to run before a cell is dereferenced.
void RequireStandardEncoders(TCaches& C, std::source_location Where = std::source_location::current())
{
    GPAssert(C.Bmp != nullptr, Where);
    GPAssert(C.Jpeg != nullptr, Where);
    GPAssert(C.Gif != nullptr, Where);
    GPAssert(C.Tiff != nullptr, Where);
    GPAssert(C.Png != nullptr, Where);
}

}  // namespace

// Maps a format id, such as the one GetImageRawFormat yields, to the cached object that also
// carries the encoder's class id. An id outside the five cached formats gives null, so callers
// must test the result.
TGPPtr<IGPImageFormat> TGPImageFormat::FindByFormatId(const TGUID& FormatId)
{
    TCaches& C = Caches();
    // The lock covers both the first-time fill and the reads that follow. std::mutex is not
    // recursive, so code that already holds C.Lock must not call this function or GetJpegCodec.
    std::lock_guard<std::mutex> Guard(C.Lock);
    EnumerateEncoders(C);
    RequireStandardEncoders(C);
    // The cells are visited through pointers, which avoids copying a smart pointer per step. The
    // one copy, for the result, is made before Guard releases the lock.
    for (const TGPPtr<IGPImageFormat>* Cell : {&C.Bmp, &C.Gif, &C.Jpeg, &C.Png, &C.Tiff})
        if ((*Cell)->GetGuid() == FormatId) return *Cell;
    return nullptr;
}

// Direct route to the JPEG entry, with the same order as FindByFormatId: lock, fill, check, read.
// The caller shares the cached object and does not get a fresh one.
TGPPtr<IGPImageFormat> GetJpegCodec()
{
    TCaches& C = Caches();
    std::lock_guard<std::mutex> Guard(C.Lock);
    EnumerateEncoders(C);
    RequireStandardEncoders(C);
    return C.Jpeg;
}

// ---------------------------------------------------------------------------
// TGPEncoderParameters

namespace {
// Bytes of one value of each encoder value type (1 byte, 2 ASCII, 3 short,
// 4 long, 5 rational, 6 long range, 7 undefined, 8 rational range).
constexpr Cardinal ValueTypeSize[9] = {0, 1, 1, 2, 4, 8, 8, 1, 16};

// The offset of the first record in a native list: 4 in the 32-bit build, 8 in the 64-bit one.
constexpr size_t NativeListHeader = offsetof(gp::EncoderParameters, Parameter);
}  // namespace

// Makes a deep copy of a native list. Add copies the value bytes, so the native block may be freed
// as soon as this returns, which GetEncoderParameterList relies on. A null pointer gives an empty
// list.
TGPEncoderParameters::TGPEncoderParameters(const gp::EncoderParameters* NativeParams)
{
    if (!NativeParams) return;
    for (UINT I = 0; I < NativeParams->Count; ++I) {
        const gp::EncoderParameter& P = NativeParams->Parameter[I];
        TGUID Id;
        std::memcpy(&Id, &P.Guid, sizeof(Id));
        Add(Id, static_cast<Cardinal>(P.NumberOfValues), static_cast<Cardinal>(P.Type), P.Value);
    }
}

TGPEncoderParameters::~TGPEncoderParameters()
{
    // Both blocks come from std::realloc, so they must go back through std::free, which accepts
    // null when nothing was ever added. The Value pointers in FParams point into FValues and own
    // nothing.
    std::free(FNativeParams);
    std::free(FValues);
}

bool TGPEncoderParameters::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPEncoderParameters>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

// Builds the contiguous record list GDI+ expects, and rebuilds it only after Add or Clear has set
// FModified. This object keeps ownership: callers must not free the result, and must fetch it
// again after a change, because the rebuild may move the block. The records still point into
// FValues, so the object has to outlive the native call that uses them.
gp::EncoderParameters* TGPEncoderParameters::GetNativeParams()
{
    if (!FNativeParams || FModified) {
        // Room for at least one record is kept even when the list is empty, because the native
        // structure declares one. Three parameters in the 64-bit build need 8 + 32 * 3 = 104
        // bytes.
        size_t Size = NativeListHeader + sizeof(gp::EncoderParameter) * static_cast<size_t>(std::max(FParamCount, 1));
        // The result goes to a temporary first: on failure realloc leaves the old block alive, and
        // FNativeParams must still point to it so that the destructor can free it.
        void* Block = std::realloc(FNativeParams, Size);
        if (!Block) throw EOutOfMemory(u"Out of memory");
        FNativeParams = static_cast<gp::EncoderParameters*>(Block);
        // realloc leaves old or undefined bytes behind. Clearing them gives the padding after
        // Count, and the spare record of an empty list, a defined content.
        std::memset(FNativeParams, 0, Size);
        FNativeParams->Count = static_cast<UINT>(FParamCount);
        if (FParamCount > 0)
            std::memcpy(FNativeParams->Parameter, FParams.data(), sizeof(gp::EncoderParameter) * FParamCount);
        // Cleared last, so an out-of-memory exception above leaves the list marked as changed and
        // the next call tries again.
        FModified = false;
    }
    return FNativeParams;
}

void TGPEncoderParameters::Clear()
{
    // Resets the counts but keeps FParams and the value block for reuse. The next Add writes from
    // offset 0 again, over the old values.
    FParamCount = 0;
    FValueSize = 0;
    FModified = true;
}

// The overload that does the storing: the others convert their arguments and end up here. The
// value bytes are appended to the shared block FValues, and a record pointing at them is placed in
// FParams. NumberOfValues counts whole values, not bytes or 32-bit parts, so one rational is 1
// although it takes 8 bytes.
void TGPEncoderParameters::Add(const TGUID& ParamType, Cardinal NumberOfValues, Cardinal ValueType,
                               const void* Values)
{
    // ValueType indexes ValueTypeSize below, so a number outside 1 to 8 must not get past this
    // point.
    GPAssert(ValueType >= 1 && ValueType <= 8);
    FModified = true;
    // FParams grows four records at a time, so its size is a capacity. FParamCount tells how many
    // records are in use, and code that walks FParams must stop there.
    if (FParamCount == static_cast<Integer>(FParams.size())) FParams.resize(static_cast<size_t>(FParamCount) + 4);
    // Two rationals, for example, take 2 * 8 = 16 bytes, and a four-character ASCII value with its
    // terminator takes 5 * 1 = 5.
    size_t Bytes = static_cast<size_t>(NumberOfValues) * ValueTypeSize[ValueType];
    size_t Needed = FValueSize + Bytes;
    if (FValueAllocated < Needed) {
        // The earlier entries point into the block: they move with it.
        std::vector<size_t> Offsets(static_cast<size_t>(FParamCount));
        // The offsets have to be taken before the realloc, while FValues and the Value pointers
        // still refer to the same live block.
        for (Integer I = 0; I < FParamCount; ++I)
            Offsets[I] = static_cast<size_t>(static_cast<Byte*>(FParams[I].Value) - FValues);
        // The 64 spare bytes save a reallocation for the next small values. A first 32-bit value
        // needs 4 bytes and allocates 68, enough for 17 such values; the 18th needs 72 and grows
        // the block to 136.
        auto* Block = static_cast<Byte*>(std::realloc(FValues, Needed + 64));
        // Thrown before FValues and the counts are touched, so the entries added earlier stay
        // valid.
        if (!Block) throw EOutOfMemory(u"Out of memory");
        FValues = Block;
        FValueAllocated = Needed + 64;
        for (Integer I = 0; I < FParamCount; ++I) FParams[I].Value = Block + Offsets[I];
    }
    // With zero bytes the copy is skipped, so Values may be null when NumberOfValues is 0.
    if (Bytes) std::memcpy(FValues + FValueSize, Values, Bytes);
    // Taken after the resize above, which may have moved the records.
    gp::EncoderParameter& P = FParams[static_cast<size_t>(FParamCount)];
    std::memcpy(&P.Guid, &ParamType, sizeof(ParamType));
    P.NumberOfValues = NumberOfValues;
    P.Type = ValueType;
    P.Value = FValues + FValueSize;
    // The size and the count advance last, once the record is complete. An exception earlier in
    // the method therefore leaves no half-written entry in the list.
    FValueSize += Bytes;
    ++FParamCount;
}

namespace {
// Shared body of the array overloads whose elements already have the native width. ValueType must
// match T, because Add works out the byte count from ValueType and not from sizeof(T). Where
// defaults to the calling overload, so a failed check names that one.
template <class T>
void AddArray(TGPEncoderParameters* List, const TGUID& ParamType, std::span<const T> Values, Cardinal ValueType,
              std::source_location Where = std::source_location::current())
{
    GPAssert(!Values.empty(), Where);
    List->Add(ParamType, static_cast<Cardinal>(Values.size()), ValueType, Values.data());
}

// Pairs or quadruples of 32-bit values, one after another.
std::vector<Integer> Interleave(std::initializer_list<std::span<const Integer>> Columns,
                                std::source_location Where = std::source_location::current())
{
    // The first column sets the length, so the list of columns must not be empty. The others must
    // match it, or the loop below would read past the end of a shorter one.
    size_t N = Columns.begin()->size();
    GPAssert(N > 0, Where);
    for (auto C : Columns) GPAssert(C.size() == N, Where);
    std::vector<Integer> Result;
    Result.reserve(N * Columns.size());
    // The outer loop runs over the rows, which puts the parts of one value side by side.
    // Numerators {1, 3} with denominators {2, 4} become {1, 2, 3, 4}, that is 1/2 and 3/4.
    for (size_t I = 0; I < N; ++I)
        for (auto C : Columns) Result.push_back(C[I]);
    return Result;
}
}  // namespace

void TGPEncoderParameters::Add(const TGUID& ParamType, Integer Value)
{
    // The address of the parameter is good enough here, since the bytes are copied before the call
    // returns. The other single-value overloads rely on this too.
    Add(ParamType, 1, gp::EncoderParameterValueTypeLong, &Value);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Integer> Values)
{
    AddArray(this, ParamType, Values, gp::EncoderParameterValueTypeLong);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, Byte Value)
{
    Add(ParamType, 1, gp::EncoderParameterValueTypeByte, &Value);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Byte> Values)
{
    AddArray(this, ParamType, Values, gp::EncoderParameterValueTypeByte);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, SmallInt Value)
{
    Add(ParamType, 1, gp::EncoderParameterValueTypeShort, &Value);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const SmallInt> Values)
{
    AddArray(this, ParamType, Values, gp::EncoderParameterValueTypeShort);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, Cardinal Value)
{
    // Signed and unsigned 32-bit values share the native long type; the four bytes are stored
    // unchanged.
    Add(ParamType, 1, gp::EncoderParameterValueTypeLong, &Value);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Cardinal> Values)
{
    AddArray(this, ParamType, Values, gp::EncoderParameterValueTypeLong);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, gp::EncoderValue Value)
{
    // The enumerator is first put into a Cardinal, so that exactly the four bytes of a native long
    // are behind the pointer, whatever the enum's own size.
    Cardinal V = static_cast<Cardinal>(Value);
    Add(ParamType, 1, gp::EncoderParameterValueTypeLong, &V);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Int64> Values)
{
    GPAssert(!Values.empty());
    std::vector<Cardinal> Low(Values.size());
    // The native long type has 32 bits, so the low half of each value is what gets stored: 5 stays
    // 5, while 0x100000005 also becomes 5. Values must fit in 32 bits to survive.
    for (size_t I = 0; I < Values.size(); ++I) Low[I] = static_cast<Cardinal>(Values[I]);
    Add(ParamType, static_cast<Cardinal>(Low.size()), gp::EncoderParameterValueTypeLong, Low.data());
}

void TGPEncoderParameters::Add(const TGUID& ParamType, const String& Value)
{
    GPAssert(!Value.empty());
    AnsiString Text = StringToAnsi(Value);
    // The count includes the terminating zero, which c_str() guarantees to be there: a
    // three-character ANSI text is stored as 4 values. The length is taken after the conversion,
    // since the ANSI text may differ in length from the wide one.
    Add(ParamType, static_cast<Cardinal>(Text.size() + 1), gp::EncoderParameterValueTypeASCII, Text.c_str());
}

void TGPEncoderParameters::Add(const TGUID& ParamType, Byte Value, bool Undefined)
{
    // Undefined changes the type tag and not the data: both types take one byte per value, so the
    // stored bytes are the same either way.
    Add(ParamType, 1, Undefined ? gp::EncoderParameterValueTypeUndefined : gp::EncoderParameterValueTypeByte, &Value);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Byte> Values, bool Undefined)
{
    AddArray(this, ParamType, Values,
             Undefined ? gp::EncoderParameterValueTypeUndefined : gp::EncoderParameterValueTypeByte);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, Integer Numerator, Integer Denominator)
{
    const Integer V[2] = {Numerator, Denominator};
    // One value made of two integers: the count is 1, and the table's 8 bytes cover both elements
    // of V.
    Add(ParamType, 1, gp::EncoderParameterValueTypeRational, V);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Integer> Numerators,
                               std::span<const Integer> Denominators)
{
    std::vector<Integer> V = Interleave({Numerators, Denominators});
    // The count is the number of pairs and not V.size(). Two fractions give four integers but a
    // count of 2, and 2 * 8 = 16 bytes is exactly what V holds.
    Add(ParamType, static_cast<Cardinal>(Numerators.size()), gp::EncoderParameterValueTypeRational, V.data());
}

// Has its own name because a range takes the same two integers as a fraction; as another Add
// overload it would clash with the numerator and denominator form.
void TGPEncoderParameters::AddRange(const TGUID& ParamType, Integer RangeBegin, Integer RangeEnd)
{
    const Integer V[2] = {RangeBegin, RangeEnd};
    Add(ParamType, 1, gp::EncoderParameterValueTypeLongRange, V);
}

void TGPEncoderParameters::AddRange(const TGUID& ParamType, std::span<const Integer> RangesBegin,
                                    std::span<const Integer> RangesEnd)
{
    std::vector<Integer> V = Interleave({RangesBegin, RangesEnd});
    Add(ParamType, static_cast<Cardinal>(RangesBegin.size()), gp::EncoderParameterValueTypeLongRange, V.data());
}

void TGPEncoderParameters::Add(const TGUID& ParamType, Integer Numerator1, Integer Denominator1, Integer Numerator2,
                               Integer Denominator2)
{
    const Integer V[4] = {Numerator1, Denominator1, Numerator2, Denominator2};
    // A rational range is two fractions, lower bound first, in 16 bytes. The four integers
    // therefore count as a single value.
    Add(ParamType, 1, gp::EncoderParameterValueTypeRationalRange, V);
}

void TGPEncoderParameters::Add(const TGUID& ParamType, std::span<const Integer> Numerators1,
                               std::span<const Integer> Denominators1, std::span<const Integer> Numerators2,
                               std::span<const Integer> Denominators2)
{
    // Four columns give four integers per range, in the order numerator 1, denominator 1,
    // numerator 2, denominator 2. All four spans must have equal length, which Interleave checks.
    std::vector<Integer> V = Interleave({Numerators1, Denominators1, Numerators2, Denominators2});
    Add(ParamType, static_cast<Cardinal>(Numerators1.size()), gp::EncoderParameterValueTypeRationalRange, V.data());
}

TGPEncoderParameterEnumerator IGPEncoderParameters::GetEnumerator() { return TGPEncoderParameterEnumerator(this); }

bool TGPEncoderParameterEnumerator::MoveNext()
{
    // FIndex stops at the last entry, so further calls keep returning false. With three entries,
    // index 1 moves to 2, and then 2 < 2 fails.
    if (FIndex < FParams->GetCount() - 1) {
        ++FIndex;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// TGPColorPalette, TGPPropertyItem

TGPColorPalette::TGPColorPalette(Integer Count)
    : FData(offsetof(gp::ColorPalette, Entries) + sizeof(gp::ARGB) * static_cast<size_t>(std::max(Count, 0)))
{
    // FData is sized in the initializer list as the native header plus the entries, with a
    // negative Count taken as 0. For 256 colours that is 8 + 4 * 256 = 1032 bytes. The entries
    // start out as zero.
    Native()->Flags = 0;
    Native()->Count = static_cast<UINT>(std::max(Count, 0));
}

TGPColorPalette::TGPColorPalette(std::vector<Byte> NativeBlock) : FData(std::move(NativeBlock))
{
    // A block too short for its own header counts as an empty palette.
    if (FData.size() < offsetof(gp::ColorPalette, Entries)) FData.assign(offsetof(gp::ColorPalette, Entries), 0);
    // Count is cut down to the entries that really fit, so that readers can trust it. A block of
    // 40 bytes has room for (40 - 8) / 4 = 8 colours, so a stated Count of 16 becomes 8; a smaller
    // Count is left alone.
    size_t Room = (FData.size() - offsetof(gp::ColorPalette, Entries)) / sizeof(gp::ARGB);
    if (Native()->Count > Room) Native()->Count = static_cast<UINT>(Room);
}

bool TGPColorPalette::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPColorPalette>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

TGPPropertyItem::TGPPropertyItem() : FData(sizeof(gp::PropertyItem)) {}

TGPPropertyItem::TGPPropertyItem(std::vector<Byte> NativeBlock) : FData(std::move(NativeBlock))
{
    // An empty block stays empty and stands for a property that could not be read, as passed in by
    // GetPropertyItem. Any other block is padded to a full header so that its fields can be
    // accessed.
    if (!FData.empty() && FData.size() < sizeof(gp::PropertyItem)) FData.resize(sizeof(gp::PropertyItem));
}

void TGPPropertyItem::SetId(Cardinal Value)
{
    if (Item()) Item()->id = Value;
}

void TGPPropertyItem::SetLength(Cardinal Value)
{
    if (Item()) Item()->length = Value;
}

void TGPPropertyItem::SetValueType(Word Value)
{
    if (Item()) Item()->type = Value;
}

void TGPPropertyItem::SetValue(void* Value)
{
    // Stores the pointer without copying what it points to, so the caller's buffer must stay alive
    // as long as the item uses it. The length is not updated either; SetLength has to be called
    // separately.
    if (Item()) Item()->value = Value;
}

bool TGPPropertyItem::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPPropertyItem>(this, IID, Obj) || TInterfacedObject::GetInterface(IID, Obj);
}

// ---------------------------------------------------------------------------
// TGPImage

TGPImage::TGPImage(const String& FileName, bool UseEmbeddedColorManagement)
{
    // Starts as null so that the handle has a defined value if the load yields no image.
    gp::GpImage* I = nullptr;
    if (UseEmbeddedColorManagement)
        GdipLoadImageFromFileICM(W(FileName), &I);
    else
        GdipLoadImageFromFile(W(FileName), &I);
    FNativeHandle = I;
}

TGPImage::TGPImage(IStream* Stream, bool UseEmbeddedColorManagement)
{
    gp::GpImage* I = nullptr;
    if (UseEmbeddedColorManagement)
        GdipLoadImageFromStreamICM(Stream, &I);
    else
        GdipLoadImageFromStream(Stream, &I);
    FNativeHandle = I;
}

// Serves bitmaps as well: the TGPBitmap constructors store their handle as a GpImage pointer, and
// GDI+ disposes of both kinds with this call.
TGPImage::~TGPImage() { GdipDisposeImage(Nat<gp::GpImage>(this)); }

TGPPtr<IGPImage> TGPImage::FromFile(const String& FileName, bool UseEmbeddedColorManagement)
{
    return TGPPtr<IGPImage>(new TGPImage(FileName, UseEmbeddedColorManagement));
}

TGPPtr<IGPImage> TGPImage::FromStream(IStream* Stream, bool UseEmbeddedColorManagement)
{
    return TGPPtr<IGPImage>(new TGPImage(Stream, UseEmbeddedColorManagement));
}

bool TGPImage::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPImage>(this, IID, Obj) || TGdiplusBase::GetInterface(IID, Obj);
}

namespace {
gp::GpImage* ImageOf(IGPImage* Image) { return Nat<gp::GpImage>(Image); }

gp::EncoderParameters* NativeParamsOf(const TGPPtr<IGPEncoderParameters>& Params)
{
    // A null list is passed on as a null native pointer, which makes the parameters optional in
    // the Save overloads.
    return Params ? Params->GetNativeParams() : nullptr;
}
}  // namespace

Integer IGPImage::GetImageType()
{
    return ReadEnum<gp::ImageType>([this](gp::ImageType* R) { return GdipGetImageType(ImageOf(this), R); });
}

Cardinal IGPImage::GetImageWidth()
{
    UINT R = 0;
    GdipGetImageWidth(ImageOf(this), &R);
    return R;
}

Cardinal IGPImage::GetImageHeight()
{
    UINT R = 0;
    GdipGetImageHeight(ImageOf(this), &R);
    return R;
}

Single IGPImage::GetImageHorizontalResolution()
{
    Single R = 0;
    GdipGetImageHorizontalResolution(ImageOf(this), &R);
    return R;
}

Single IGPImage::GetImageVerticalResolution()
{
    Single R = 0;
    GdipGetImageVerticalResolution(ImageOf(this), &R);
    return R;
}

Cardinal IGPImage::GetImageFlags()
{
    UINT R = 0;
    GdipGetImageFlags(ImageOf(this), &R);
    return R;
}

TGPStatus IGPImage::GetImageRawFormat(TGUID& Format) { return GdipGetImageRawFormat(ImageOf(this), G(&Format)); }

Integer IGPImage::GetImagePixelFormat()
{
    gp::PixelFormat R = 0;
    GdipGetImagePixelFormat(ImageOf(this), &R);
    return static_cast<Integer>(R);
}

TGPPtr<IGPColorPalette> IGPImage::GetImagePalette()
{
    INT Size = 0;
    GdipGetImagePaletteSize(ImageOf(this), &Size);
    // An image without palette data yields an empty palette object, so callers need not test for
    // null.
    if (Size <= 0) return TGPPtr<IGPColorPalette>(new TGPColorPalette(0));
    std::vector<Byte> Block(static_cast<size_t>(Size));
    // Block starts zeroed, so if this call writes nothing its Count is 0 and the result is again
    // an empty palette.
    GdipGetImagePalette(ImageOf(this), reinterpret_cast<gp::ColorPalette*>(Block.data()), Size);
    return TGPPtr<IGPColorPalette>(new TGPColorPalette(std::move(Block)));
}

TGPStatus IGPImage::SetImagePalette(const TGPPtr<IGPColorPalette>& Palette)
{
    GPAssert(Palette != nullptr);
    return GdipSetImagePalette(ImageOf(this), Palette->GetNativePalette());
}

TGPPtr<IGPArray<Cardinal>> IGPImage::GetPropertyIdList()
{
    UINT Count = 0;
    GdipGetPropertyCount(ImageOf(this), &Count);
    auto Result = NewGPArray<Cardinal>(static_cast<Integer>(Count));
    // GDI+ writes the ids directly into the array's own storage, which works because PROPID and
    // Cardinal are both 32-bit unsigned.
    if (Count != 0) GdipGetPropertyIdList(ImageOf(this), Count, reinterpret_cast<PROPID*>(Result->GetItems()));
    return Result;
}

TGPPtr<IGPArray<TGPPtr<IGPPropertyItem>>> IGPImage::GetAllPropertyItems()
{
    UINT TotalSize = 0, Count = 0;
    GdipGetPropertySize(ImageOf(this), &TotalSize, &Count);
    auto Result = NewGPArray<TGPPtr<IGPPropertyItem>>(static_cast<Integer>(Count));
    if (TotalSize == 0 || Count == 0) return Result;
    // One block receives all the headers followed by their values, and each header's value pointer
    // leads back into it. The block dies with this method, which is why the items are copied out
    // below.
    std::vector<Byte> Block(TotalSize);
    auto* Items = reinterpret_cast<gp::PropertyItem*>(Block.data());
    if (GdipGetAllPropertyItems(ImageOf(this), TotalSize, Count, Items) != gp::Ok) return Result;
    for (UINT I = 0; I < Count; ++I) {
        // Each item gets its own copy of the header and of the value bytes.
        const gp::PropertyItem& Src = Items[I];
        // Header and value share one allocation. In the 64-bit build the header takes 24 bytes, so
        // a 20-byte value makes a copy of 44.
        std::vector<Byte> Copy(sizeof(gp::PropertyItem) + Src.length);
        auto* Dst = reinterpret_cast<gp::PropertyItem*>(Copy.data());
        *Dst = Src;
        // Replaces the pointer into Block that the header copy brought along. It stays right after
        // the std::move below, because moving a vector hands over its storage without relocating
        // it.
        Dst->value = Copy.data() + sizeof(gp::PropertyItem);
        // Without a source pointer the value bytes stay zero, as the vector created them.
        if (Src.length && Src.value) std::memcpy(Dst->value, Src.value, Src.length);
        Result->SetItem(static_cast<Integer>(I), TGPPtr<IGPPropertyItem>(new TGPPropertyItem(std::move(Copy))));
    }
    return Result;
}

TGPPtr<IGPImage> IGPImage::Clone()
{
    gp::GpImage* I = nullptr;
    GdipCloneImage(ImageOf(this), &I);
    // The new wrapper takes over the cloned handle and disposes of it in its destructor,
    // independently of this image.
    return TGPPtr<IGPImage>(new TGPImage(I));
}

TGPStatus IGPImage::Save(const String& FileName, const TGPPtr<IGPImageFormat>& Format,
                         const TGPPtr<IGPEncoderParameters>& Params)
{
    GPAssert(Format != nullptr);
    // The encoder is chosen by its class id, not by the format id. The local copy gives G() an
    // object whose address lasts through the call.
    TGUID Codec = Format->GetCodecId();
    return GdipSaveImageToFile(ImageOf(this), W(FileName), G(&Codec), NativeParamsOf(Params));
}

TGPStatus IGPImage::Save(IStream* Stream, const TGPPtr<IGPImageFormat>& Format,
                         const TGPPtr<IGPEncoderParameters>& Params)
{
    GPAssert(Format != nullptr);
    TGUID Codec = Format->GetCodecId();
    return GdipSaveImageToStream(ImageOf(this), Stream, G(&Codec), NativeParamsOf(Params));
}

TGPStatus IGPImage::Save(const String& FileName, const TGUID& EncoderClsid, const TGPPtr<IGPEncoderParameters>& Params)
{
    return GdipSaveImageToFile(ImageOf(this), W(FileName), G(&EncoderClsid), NativeParamsOf(Params));
}

TGPStatus IGPImage::Save(IStream* Stream, const TGUID& EncoderClsid, const TGPPtr<IGPEncoderParameters>& Params)
{
    return GdipSaveImageToStream(ImageOf(this), Stream, G(&EncoderClsid), NativeParamsOf(Params));
}

// Appends a frame to the file or stream that an earlier Save on this same image opened in
// multi-frame mode. The parameters are mandatory here, unlike in Save, since they tell GDI+ what
// to do with the frame.
TGPStatus IGPImage::SaveAdd(const TGPPtr<IGPEncoderParameters>& Params)
{
    GPAssert(Params != nullptr);
    return GdipSaveAdd(ImageOf(this), Params->GetNativeParams());
}

// Takes the frame from NewImage, but the call still goes to the image whose Save began the output.
TGPStatus IGPImage::SaveAdd(const TGPPtr<IGPImage>& NewImage, const TGPPtr<IGPEncoderParameters>& Params)
{
    GPAssert(Params != nullptr);
    return GdipSaveAddImage(ImageOf(this), Nat<gp::GpImage>(NewImage), Params->GetNativeParams());
}

TGPStatus IGPImage::GetImageDimension(Single& Width, Single& Height)
{
    return GdipGetImageDimension(ImageOf(this), &Width, &Height);
}

TGPStatus IGPImage::GetImageBounds(TGPRectF& Rect, TGPUnit& Unit)
{
    return GdipGetImageBounds(ImageOf(this), RF(&Rect), &Unit);
}

TGPPtr<IGPImage> IGPImage::GetImageThumbnail(Cardinal ThumbWidth, Cardinal ThumbHeight,
                                             gp::GetThumbnailImageAbort Callback, void* CallbackData)
{
    gp::GpImage* I = nullptr;
    GdipGetImageThumbnail(ImageOf(this), ThumbWidth, ThumbHeight, &I, Callback, CallbackData);
    return TGPPtr<IGPImage>(new TGPImage(I));
}

TGPPtr<IGPArray<TGUID>> IGPImage::ImageGetFrameDimensionsList()
{
    UINT Count = 0;
    GdipImageGetFrameDimensionsCount(ImageOf(this), &Count);
    auto Result = NewGPArray<TGUID>(static_cast<Integer>(Count));
    if (Count != 0) GdipImageGetFrameDimensionsList(ImageOf(this), G(Result->GetItems()), Count);
    return Result;
}

Cardinal IGPImage::ImageGetFrameCount(const TGUID& DimensionId)
{
    UINT R = 0;
    GdipImageGetFrameCount(ImageOf(this), G(&DimensionId), &R);
    return R;
}

TGPStatus IGPImage::ImageSelectActiveFrame(const TGUID& DimensionId, Cardinal FrameIndex)
{
    // FrameIndex counts from 0 and must be below ImageGetFrameCount for the same dimension. The
    // selection is state of the image: later drawing, reading and saving use the chosen frame.
    return GdipImageSelectActiveFrame(ImageOf(this), G(&DimensionId), FrameIndex);
}

TGPStatus IGPImage::ImageRotateFlip(Integer RotateFlipType)
{
    // Changes this image in place; a quarter turn swaps its width and height.
    return GdipImageRotateFlip(ImageOf(this), static_cast<gp::RotateFlipType>(RotateFlipType));
}

TGPPtr<IGPPropertyItem> IGPImage::GetPropertyItem(Cardinal PropId)
{
    UINT Size = 0;
    GdipGetPropertyItemSize(ImageOf(this), PropId, &Size);
    std::vector<Byte> Block;
    if (Size != 0) {
        // The buffer is never smaller than a header, so the TGPPropertyItem constructor has no
        // need to resize it. A resize could move the bytes and leave the item's value pointer,
        // which leads into this same buffer, dangling.
        Block.resize(std::max<size_t>(Size, sizeof(gp::PropertyItem)));
        if (GdipGetPropertyItem(ImageOf(this), PropId, Size, reinterpret_cast<gp::PropertyItem*>(Block.data())) !=
            gp::Ok)
            Block.clear();
    }
    // When the property is missing or the read failed, the item is built from an empty block. The
    // caller gets an object in either case.
    return TGPPtr<IGPPropertyItem>(new TGPPropertyItem(std::move(Block)));
}

TGPStatus IGPImage::SetPropertyItem(const TGPPtr<IGPPropertyItem>& Item)
{
    GPAssert(Item != nullptr);
    return GdipSetPropertyItem(ImageOf(this), Item->GetNativeItem());
}

TGPStatus IGPImage::RemovePropertyItem(Cardinal PropId) { return GdipRemovePropertyItem(ImageOf(this), PropId); }

TGPPtr<IGPEncoderParameters> IGPImage::GetEncoderParameterList(const TGUID& ClsidEncoder)
{
    UINT Size = 0;
    // An encoder that offers no parameter list makes the size query fail; that is reported as an
    // empty list and not as an error.
    if (GdipGetEncoderParameterListSize(ImageOf(this), G(&ClsidEncoder), &Size) != gp::Ok || Size == 0)
        return TGPPtr<IGPEncoderParameters>(new TGPEncoderParameters());
    std::vector<Byte> Block(Size);
    auto* List = reinterpret_cast<gp::EncoderParameters*>(Block.data());
    // Null selects the empty-list case of the TGPEncoderParameters constructor. Otherwise the
    // constructor copies everything out before Block is freed.
    if (GdipGetEncoderParameterList(ImageOf(this), G(&ClsidEncoder), Size, List) != gp::Ok) List = nullptr;
    return TGPPtr<IGPEncoderParameters>(new TGPEncoderParameters(List));
}

// ---------------------------------------------------------------------------
// TGPBitmap

TGPBitmap::TGPBitmap(const String& FileName, bool UseEmbeddedColorManagement)
{
    gp::GpBitmap* B = nullptr;
    if (UseEmbeddedColorManagement)
        GdipCreateBitmapFromFileICM(W(FileName), &B);
    else
        GdipCreateBitmapFromFile(W(FileName), &B);
    // Stored as the GpImage base pointer, because the image methods and the destructor read the
    // handle back as that type. BitmapOf does the opposite cast, and the other constructors follow
    // the same rule.
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(IStream* Stream, bool UseEmbeddedColorManagement)
{
    gp::GpBitmap* B = nullptr;
    if (UseEmbeddedColorManagement)
        GdipCreateBitmapFromStreamICM(Stream, &B);
    else
        GdipCreateBitmapFromStream(Stream, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(HBITMAP BitmapHandle, HPALETTE Palette)
{
    gp::GpBitmap* B = nullptr;
    GdipCreateBitmapFromHBITMAP(BitmapHandle, Palette, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(Integer Width, Integer Height, Integer Format)
{
    gp::GpBitmap* B = nullptr;
    // With a null Scan0 GDI+ allocates and owns the pixel memory, and it works out the stride
    // itself.
    GdipCreateBitmapFromScan0(Width, Height, 0, static_cast<gp::PixelFormat>(Format), nullptr, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(Integer Width, Integer Height, Integer Stride, Integer Format, Byte* Scan0)
{
    gp::GpBitmap* B = nullptr;
    // Here GDI+ works directly on the caller's pixels without copying them, so Scan0 must stay
    // valid until the bitmap is gone. Stride is the distance in bytes between rows, and is
    // negative for a bottom-up image.
    GdipCreateBitmapFromScan0(Width, Height, Stride, static_cast<gp::PixelFormat>(Format), Scan0, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(Integer Width, Integer Height, const TGPPtr<IGPGraphics>& Target)
{
    gp::GpBitmap* B = nullptr;
    // Target supplies the resolution of the new bitmap; its contents are not copied.
    GdipCreateBitmapFromGraphics(Width, Height, Nat<gp::GpGraphics>(Target), &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(const BITMAPINFO& BitmapInfo, void* BitmapData)
{
    gp::GpBitmap* B = nullptr;
    GdipCreateBitmapFromGdiDib(&BitmapInfo, BitmapData, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(HINSTANCE Instance, const String& BitmapName)
{
    gp::GpBitmap* B = nullptr;
    GdipCreateBitmapFromResource(Instance, W(BitmapName), &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(HICON IconHandle)
{
    gp::GpBitmap* B = nullptr;
    GdipCreateBitmapFromHICON(IconHandle, &B);
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPBitmap::TGPBitmap(IUnknown* DirectDrawSurface7)
{
    static constexpr GUID IID_IDirectDrawSurface7 = {
        0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
    void* Surface = nullptr;
    // The null test comes first, so QueryInterface is not called through a null pointer. On
    // success Surface carries a reference of its own.
    GPAssert(DirectDrawSurface7 && SUCCEEDED(DirectDrawSurface7->QueryInterface(IID_IDirectDrawSurface7, &Surface)) &&
             Surface);
    gp::GpBitmap* B = nullptr;
    GdipCreateBitmapFromDirectDrawSurface(static_cast<IDirectDrawSurface7*>(Surface), &B);
    // Gives back the reference that QueryInterface added; the caller's own reference to the
    // surface is untouched.
    static_cast<IUnknown*>(Surface)->Release();
    FNativeHandle = static_cast<gp::GpImage*>(B);
}

TGPPtr<IGPBitmap> TGPBitmap::FromFile(const String& FileName, bool UseEmbeddedColorManagement)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(FileName, UseEmbeddedColorManagement));
}

TGPPtr<IGPBitmap> TGPBitmap::FromStream(IStream* Stream, bool UseEmbeddedColorManagement)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(Stream, UseEmbeddedColorManagement));
}

TGPPtr<IGPBitmap> TGPBitmap::FromHBitmap(HBITMAP BitmapHandle, HPALETTE Palette)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(BitmapHandle, Palette));
}

TGPPtr<IGPBitmap> TGPBitmap::FromHIcon(HICON IconHandle) { return TGPPtr<IGPBitmap>(new TGPBitmap(IconHandle)); }

TGPPtr<IGPBitmap> TGPBitmap::FromResource(HINSTANCE Instance, const String& BitmapName)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(Instance, BitmapName));
}

TGPPtr<IGPBitmap> TGPBitmap::FromBitmapInfo(const BITMAPINFO& BitmapInfo, void* BitmapData)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(BitmapInfo, BitmapData));
}

TGPPtr<IGPBitmap> TGPBitmap::FromDirectDrawSurface7(IUnknown* Surface)
{
    return TGPPtr<IGPBitmap>(new TGPBitmap(Surface));
}

bool TGPBitmap::GetInterface(const TGUID& IID, void** Obj)
{
    return ImplementsInterfaces<IGPBitmap>(this, IID, Obj) || TGPImage::GetInterface(IID, Obj);
}

namespace {
// The downcast relies on an IGPBitmap holding a handle that was created as a GpBitmap, which the
// constructors above and WrapBitmap ensure.
gp::GpBitmap* BitmapOf(IGPBitmap* Bitmap) { return static_cast<gp::GpBitmap*>(Nat<gp::GpImage>(Bitmap)); }

TGPPtr<IGPBitmap> WrapBitmap(gp::GpBitmap* B) { return TGPPtr<IGPBitmap>(new TGPBitmap(B)); }
}  // namespace

TGPColor IGPBitmap::BitmapGetPixel(Integer X, Integer Y)
{
    TGPColor R;
    GdipBitmapGetPixel(BitmapOf(this), X, Y, AC(&R));
    return R;
}

TGPStatus IGPBitmap::BitmapSetPixel(Integer X, Integer Y, TGPColor Color)
{
    return GdipBitmapSetPixel(BitmapOf(this), X, Y, Color.FArgb);
}

TGPPtr<IGPBitmap> IGPBitmap::Clone()
{
    gp::GpBitmap* B = nullptr;
    // Copies the full area from (0, 0) in the bitmap's present pixel format. Unlike
    // IGPImage::Clone it returns an IGPBitmap, so pixel access is available on the copy.
    GdipCloneBitmapArea(0, 0, static_cast<Single>(GetImageWidth()), static_cast<Single>(GetImageHeight()),
                        static_cast<gp::PixelFormat>(GetImagePixelFormat()), BitmapOf(this), &B);
    return WrapBitmap(B);
}

TGPPtr<IGPBitmap> IGPBitmap::Clone(const TGPRect& Rect, Integer Format)
{
    // The rectangle's type decides the route: integer members select the overload that calls
    // GdipCloneBitmapAreaI, while a TGPRectF goes to the floating-point one.
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

TGPPtr<IGPBitmap> IGPBitmap::Clone(Integer X, Integer Y, Integer Width, Integer Height, Integer Format)
{
    gp::GpBitmap* B = nullptr;
    GdipCloneBitmapAreaI(X, Y, Width, Height, static_cast<gp::PixelFormat>(Format), BitmapOf(this), &B);
    return WrapBitmap(B);
}

TGPPtr<IGPBitmap> IGPBitmap::Clone(const TGPRectF& Rect, Integer Format)
{
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

TGPPtr<IGPBitmap> IGPBitmap::Clone(Single X, Single Y, Single Width, Single Height, Integer Format)
{
    gp::GpBitmap* B = nullptr;
    GdipCloneBitmapArea(X, Y, Width, Height, static_cast<gp::PixelFormat>(Format), BitmapOf(this), &B);
    return WrapBitmap(B);
}

TGPStatus IGPBitmap::BitmapLockBits(const TGPRect& Rect, Cardinal Flags, Integer Format, gp::BitmapData& LockedData)
{
    // Fills LockedData with the address and stride of the pixels. A successful lock must be
    // followed by BitmapUnlockBits with the same structure, and the address must not be used after
    // that.
    return GdipBitmapLockBits(BitmapOf(this), RI(&Rect), Flags, static_cast<gp::PixelFormat>(Format), &LockedData);
}

TGPStatus IGPBitmap::BitmapUnlockBits(gp::BitmapData& LockedData)
{
    // Ends the lock. If it was taken for writing and GDI+ worked on a converted copy, this is the
    // moment the changes reach the bitmap.
    return GdipBitmapUnlockBits(BitmapOf(this), &LockedData);
}

TGPStatus IGPBitmap::BitmapSetResolution(Single DpiX, Single DpiY)
{
    // Changes the stored dots per inch, which affects the size at which the bitmap is drawn; the
    // pixels stay as they are.
    return GdipBitmapSetResolution(BitmapOf(this), DpiX, DpiY);
}

// Creates a separate GDI bitmap that the caller owns and must release with DeleteObject.
// ColorBackground shows through where the source is transparent. R stays null if nothing was
// created.
HBITMAP IGPBitmap::GetHBitmap(TGPColor ColorBackground)
{
    HBITMAP R = nullptr;
    GdipCreateHBITMAPFromBitmap(BitmapOf(this), &R, ColorBackground.FArgb);
    return R;
}

// The icon belongs to the caller, who must release it with DestroyIcon.
HICON IGPBitmap::GetHIcon()
{
    HICON R = nullptr;
    GdipCreateHICONFromBitmap(BitmapOf(this), &R);
    return R;
}
