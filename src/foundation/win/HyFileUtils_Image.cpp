#include "foundation/win/HyFileUtils_Image.h"

#include "Component/Raster32/Ras32_System.h"
#include "Component/Raster32/win/Ras32_Backends_GDI.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "filters/HyRas32Filters.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/HyFileUtils_JpegEighth.h"
#include "framework/graphics/ColorQuantizer.h"
#include "framework/graphics/PngEncoder.h"
#include "framework/graphics/win/Jpeg.h"
#include "framework/runtime/Maths.h"
#include "framework/runtime/win/Classes_Win.h"
#include "framework/graphics/win/PngImage.h"
#include "framework/runtime/SysUtils.h"

namespace {

// The depth a GDI+ pixel format stands for: indexed, 16-bit and 24-bit
// formats by their bits, everything else (alpha, 48 and 64 bits, CMYK) 32.
Integer BitDepthOfPixelFormat(Integer Format)
{
    switch (Format) {
        case PixelFormat1bppIndexed: return 1;
        case PixelFormat4bppIndexed: return 4;
        case PixelFormat8bppIndexed: return 8;
        case PixelFormat16bppGrayScale:
        case PixelFormat16bppRGB555:
        case PixelFormat16bppRGB565: return 16;
        case PixelFormat24bppRGB: return 24;
        default: return 32;
    }
}

// Converts the whole image to straight ARGB in Bits (Width x 4 bytes a row):
// GDI+ converts any pixel format, palette alpha included, so opaque sources
// come out with alpha 255 and transparent palette entries stay transparent.
// First straight into Bits, then through GDI+'s own buffer copied row by row
// at its real stride, last by drawing the image onto a transparent ARGB
// bitmap over Bits (what a converting lock cannot do, drawing can: metafiles).
bool CopyPixels(IGPBitmap* Image, Integer Width, Integer Height, TColor32* Bits)
{
    TGPRect Rect = MakeGPRect(0, 0, Width, Height);
    Gdiplus::BitmapData Data{};
    Data.Width = static_cast<UINT>(Width);
    Data.Height = static_cast<UINT>(Height);
    Data.Stride = Width * 4;
    Data.PixelFormat = PixelFormat32bppARGB;
    Data.Scan0 = Bits;
    if (Image->BitmapLockBits(Rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                              PixelFormat32bppARGB, Data) == Gdiplus::Ok) {
        Image->BitmapUnlockBits(Data);
        return true;
    }
    Data = Gdiplus::BitmapData{};
    if (Image->BitmapLockBits(Rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, Data) == Gdiplus::Ok) {
        const size_t RowBytes = static_cast<size_t>(Width) * 4;
        for (Integer Y = 0; Y < Height; ++Y)
            std::memcpy(Bits + static_cast<size_t>(Y) * Width,
                        static_cast<const Byte*>(Data.Scan0) + static_cast<ptrdiff_t>(Y) * Data.Stride, RowBytes);
        Image->BitmapUnlockBits(Data);
        return true;
    }
    std::fill_n(Bits, static_cast<size_t>(Width) * Height, TColor32(0));
    TGPPtr<IGPImage> Over(new TGPBitmap(Width, Height, Width * 4, PixelFormat32bppARGB, reinterpret_cast<Byte*>(Bits)));
    if (!Over->GetNativeHandle()) return false;
    TGPPtr<IGPGraphics> Graphics = TGPGraphics::FromImage(Over);
    return Graphics->DrawImageRectI(TGPPtr<IGPImage>(Image), 0, 0, Width, Height) == Gdiplus::Ok;
}

// libjpeg reports fatal errors through error_exit, which jumps back to the
// decoder; only C data lies between the jump and its target. Of its
// warnings, the two that say the data stopped before the picture did are
// kept: the rows after that point are made up (grey), not the file's.
struct TJpegErrorJump {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    bool DataEnded = false;
};

void JumpOnError(j_common_ptr Info) { longjmp(reinterpret_cast<TJpegErrorJump*>(Info->err)->Jump, 1); }

void NoMessage(j_common_ptr) {}

void NoteWarning(j_common_ptr Info, int Level)
{
    auto* Err = reinterpret_cast<TJpegErrorJump*>(Info->err);
    if (Level < 0 && (Err->Manager.msg_code == JWRN_JPEG_EOF || Err->Manager.msg_code == JWRN_HIT_MARKER))
        Err->DataEnded = true;
}

// The scan lines of a decompression whose header is read, into Bitmap's
// rows (sized to the output already): false when libjpeg gives up. Ready is
// called before each band of rows is written. Its own jump target: it may
// run on another thread than the one that read the header.
bool ReadJpegScanlines(jpeg_decompress_struct& Info, TJpegErrorJump& Err, TCustomBitmap32* Bitmap,
                       const TFreshReady& Ready)
{
    if (setjmp(Err.Jump)) return false;
    jpeg_start_decompress(&Info);
    if (Integer(Info.output_width) != Bitmap->Width() || Integer(Info.output_height) != Bitmap->Height()) return false;
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Rows[16];
        const JDIMENSION First = Info.output_scanline;
        const JDIMENSION Count = std::min<JDIMENSION>(16, Info.output_height - First);
        Ready(size_t(First + Count) * Info.output_width);
        for (JDIMENSION I = 0; I < Count; ++I)
            Rows[I] = reinterpret_cast<JSAMPROW>(Bitmap->GetRowPtr(static_cast<Integer>(First + I)));
        jpeg_read_scanlines(&Info, Rows, Count);
    }
    jpeg_finish_decompress(&Info);
    return true;
}

// Decodes Data straight into Bitmap's rows as opaque BGRA: libjpeg-turbo
// writes the final layout itself, with no picture-sized copy on the way, and
// the other processors bring the new bitmap's pages in ahead of it (done by
// the decoder's thread alone the first touch of fresh memory was a third of
// opening a photo, and done by all before decoding it was still added to
// it). ScaleDenom 2, 4 or 8 decodes at that fraction of the size (the DCT's
// own scaling, for thumbnails). Data that ends early decodes with the missing
// part grey, as libjpeg fills it, and Incomplete set. ilrDamaged when libjpeg
// refuses the data or it is CMYK (which needs the JPEG class's conversion);
// ilrUnreadableKind when the file is a JPEG of a kind this decoder is not
// built for (samples of other than 8 bits, a coding process it lacks): not
// damaged, and no other decoder here reads it either.
// libjpeg's source: a stream read in pieces into one small buffer, for the
// thumbnails' reduced decode (the whole file in memory would be a block of
// fresh memory as large as the file, whose first touch under Wine cost more
// than the reduced decode itself). A stream that ends or fails ends the data
// as jpeg_mem_src does: an end-of-image marker and the JWRN_JPEG_EOF warning.
struct TJpegStreamSource {
    jpeg_source_mgr Manager;
    TStream* Stream;
    std::array<JOCTET, 64 * 1024> Buffer;
};

boolean FillFromStream(j_decompress_ptr Info)
{
    auto* Source = reinterpret_cast<TJpegStreamSource*>(Info->src);
    Integer Got = 0;
    try {
        Got = Source->Stream->Read(Source->Buffer.data(), static_cast<Integer>(Source->Buffer.size()));
    } catch (const Exception&) {
        Got = 0;
    }
    if (Got <= 0) {
        WARNMS(Info, JWRN_JPEG_EOF);
        static const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};
        Source->Manager.next_input_byte = EndOfImage;
        Source->Manager.bytes_in_buffer = 2;
        return TRUE;
    }
    Source->Manager.next_input_byte = Source->Buffer.data();
    Source->Manager.bytes_in_buffer = static_cast<size_t>(Got);
    return TRUE;
}

void SkipInStream(j_decompress_ptr Info, long Count)
{
    jpeg_source_mgr* Manager = Info->src;
    while (Count > static_cast<long>(Manager->bytes_in_buffer)) {
        Count -= static_cast<long>(Manager->bytes_in_buffer);
        FillFromStream(Info);  // never suspends
    }
    if (Count > 0) {
        Manager->next_input_byte += Count;
        Manager->bytes_in_buffer -= static_cast<size_t>(Count);
    }
}

void NoSourceAction(j_decompress_ptr) {}

// The decoder reads Data (Size bytes) from memory, or Stream from its
// position when Data is null.
struct TJpegInput {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    TStream* Stream = nullptr;
};

TImageLoadResult DecodeJpegRows(const TJpegInput& Input, TCustomBitmap32* Bitmap, bool& Incomplete,
                                unsigned ScaleDenom = 1)
{
    std::unique_ptr<TJpegStreamSource> Source;
    if (!Input.Data) {
        Source = std::make_unique<TJpegStreamSource>();
        Source->Stream = Input.Stream;
        Source->Manager.init_source = NoSourceAction;
        Source->Manager.fill_input_buffer = FillFromStream;
        Source->Manager.skip_input_data = SkipInStream;
        Source->Manager.resync_to_restart = jpeg_resync_to_restart;
        Source->Manager.term_source = NoSourceAction;
        Source->Manager.next_input_byte = nullptr;
        Source->Manager.bytes_in_buffer = 0;
    }

    jpeg_decompress_struct Info;
    TJpegErrorJump Err;
    Info.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = JumpOnError;
    Err.Manager.output_message = NoMessage;
    Err.Manager.emit_message = NoteWarning;
    Incomplete = false;
    if (setjmp(Err.Jump)) {
        const int Code = Err.Manager.msg_code;
        jpeg_destroy_decompress(&Info);
        Bitmap->SetSize(0, 0);
        return Code == JERR_BAD_PRECISION || Code == JERR_SOF_UNSUPPORTED || Code == JERR_NOT_COMPILED
                   ? ilrUnreadableKind
                   : ilrDamaged;
    }
    jpeg_create_decompress(&Info);
    if (Source)
        Info.src = &Source->Manager;
    else
        jpeg_mem_src(&Info, Input.Data, static_cast<unsigned long>(Input.Size));
    jpeg_read_header(&Info, TRUE);
    if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&Info);
        return ilrDamaged;
    }
    Info.out_color_space = JCS_EXT_BGRA;  // the fourth byte comes out as 255
    Info.scale_num = 1;
    Info.scale_denom = ScaleDenom;
    jpeg_calc_output_dimensions(&Info);
    const JDIMENSION Width = Info.output_width, Height = Info.output_height;
    if (TImageLoadResult R = AllocateBitmap(Bitmap, Width, Height); R != ilrLoaded) {
        jpeg_destroy_decompress(&Info);
        return R;
    }
    bool Decoded = false;
    FillFreshMemory(Bitmap->Bits(), static_cast<size_t>(Width) * Height,
                    [&](const TFreshReady& Ready) { Decoded = ReadJpegScanlines(Info, Err, Bitmap, Ready); });
    jpeg_destroy_decompress(&Info);
    if (!Decoded) {
        Bitmap->SetSize(0, 0);
        return ilrDamaged;
    }
    Incomplete = Err.DataEnded;
    return ilrLoaded;
}

// A file's bytes, in memory that is not cleared first (it is written once,
// by the read).
struct TFileBytes {
    std::unique_ptr<uint8_t[]> Data;
    size_t Size = 0;
};

// The whole of an open file, for the JPEG decoder; false when it cannot be read.
bool ReadWholeFile(TStream& File, TFileBytes& Bytes)
{
    try {
        const Int64 Size = File.Size();
        if (Size <= 0 || Size > 0x7FFFFFFF) return false;
        Bytes.Data.reset(new uint8_t[static_cast<size_t>(Size)]);
        Bytes.Size = static_cast<size_t>(Size);
        File.SetPosition(0);
        File.ReadBuffer(Bytes.Data.get(), static_cast<Integer>(Size));
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

// A stream over bytes held elsewhere (read only).
class TBorrowedBytesStream : public TCustomMemoryStream {
public:
    TBorrowedBytesStream(uint8_t* Data, size_t Size) { SetPointer(Data, static_cast<Int64>(Size)); }
    String ClassName() const override { return u"TBorrowedBytesStream"; }
    Integer Write(const void*, Integer) override { return 0; }  // read only: writes nothing
};

// Memory this thread reads small files into, kept from one file to the next:
// a file opened from its stream is read in many small reads (each a call into
// the system, dear under Wine), and a buffer new for each file is fresh pages,
// whose first writes cost more than decoding a small picture. Files above the
// limit are read as before, so a thread keeps at most this much.
constexpr size_t KeptFileBytes = size_t(4) << 20;

// The whole of an open file of at most KeptFileBytes in the thread's kept
// memory, with one read; null for a larger or empty file, or when it cannot
// be read (the stream's position is then undefined).
std::unique_ptr<TBorrowedBytesStream> ReadSmallFile(TFileStream& File)
{
    thread_local std::unique_ptr<uint8_t[]> Kept;
    thread_local size_t KeptSize = 0;
    try {
        const Int64 Size = File.Size();
        if (Size <= 0 || Size > static_cast<Int64>(KeptFileBytes)) return nullptr;
        const size_t Bytes = static_cast<size_t>(Size);
        if (KeptSize < Bytes) {
            Kept.reset();
            KeptSize = 0;
            // Grown in steps of 64 KB, so that files of similar sizes share it.
            const size_t Grown = std::min(KeptFileBytes, (Bytes + 0xFFFF) & ~size_t(0xFFFF));
            Kept.reset(new uint8_t[Grown]);
            KeptSize = Grown;
        }
        File.SetPosition(0);
        File.ReadBuffer(Kept.get(), static_cast<Integer>(Bytes));
        return std::make_unique<TBorrowedBytesStream>(Kept.get(), Bytes);
    } catch (const EStreamError&) {
        return nullptr;
    }
}

// The file opened for reading, or null.
std::unique_ptr<TFileStream> OpenToRead(const String& FileName)
{
    try {
        return std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        return nullptr;
    }
}

// JPEG files are decoded with libjpeg-turbo: several times faster than GDI+
// under Wine, and as fast elsewhere. The depths are the ones GDI+ reports:
// grey 8 (an indexed grey palette), colour 24, CMYK 32.
TImageLoadResult DecodeJpegData(const uint8_t* Data, size_t Size, const TImageHeader& Header, TBitmap32* Bitmap,
                                bool& HasAlpha, Integer& BitDepth, bool& Incomplete)
{
    TImageLoadResult Result = DecodeJpegRows({Data, Size, nullptr}, Bitmap, Incomplete);
    if (Result == ilrDamaged && Header.Components == 4) {
        // CMYK: the JPEG class inverts and converts it.
        TBitmap Rgb;
        try {
            TJPEGImage Jpeg;
            TMemoryStream Stream;
            Stream.WriteBuffer(Data, static_cast<Integer>(Size));
            Stream.SetPosition(0);
            Jpeg.LoadFromStream(&Stream);
            Rgb.Assign(&Jpeg);
        } catch (const EInvalidGraphic&) {
            return ilrDamaged;
        }
        const Integer W = Rgb.Width(), H = Rgb.Height();
        if (Rgb.PixelFormat() != pf24bit) return ilrDamaged;
        if ((Result = AllocateBitmap(Bitmap, W, H)) != ilrLoaded) return Result;
        for (Integer Y = 0; Y < H; ++Y) {
            const Byte* Src = static_cast<const Byte*>(Rgb.ScanLine(Y));
            TColor32* Dst = Bitmap->GetRowPtr(Y);
            for (Integer X = 0; X < W; ++X, Src += 3)
                Dst[X] = 0xFF000000u | (TColor32(Src[2]) << 16) | (TColor32(Src[1]) << 8) | Src[0];
        }
    }
    if (Result != ilrLoaded) return Result;
    HasAlpha = false;
    BitDepth = Header.Components == 1 ? 8 : Header.Components == 4 ? 32 : 24;
    return ilrLoaded;
}

// The JPEG file already open (its header read): read whole and decoded.
TImageLoadResult DecodeJpeg(TStream& File, const TImageHeader& Header, TBitmap32* Bitmap, bool& HasAlpha,
                            Integer& BitDepth, bool& Incomplete)
{
    TFileBytes Bytes;
    if (!ReadWholeFile(File, Bytes)) return ilrMissing;
    return DecodeJpegData(Bytes.Data.get(), Bytes.Size, Header, Bitmap, HasAlpha, BitDepth, Incomplete);
}

// The header's claimed size into Status; false when no bitmap can hold it:
// too large, or read with no pixels when a side is 0 (a picture of no size,
// not a want of memory). A stream whose header cannot be read passes.
bool ReadClaimedSize(TStream* Stream, TImageHeader& Header, TImageLoadStatus& Status)
{
    if (!ReadImageHeader(Stream, Header)) return true;
    Status.Width = Header.Width;
    Status.Height = Header.Height;
    if (PictureSizeAllowed(Header.Width, Header.Height)) return true;
    Status.Result = Header.Width <= 0 || Header.Height <= 0 ? ilrLoaded : ilrTooLarge;
    return false;
}

// What GDI+ decoded, into Bitmap; nothing is unsupported for data no
// signature names, damaged for a known kind (Signature, also when the file
// ends before its header does).
TImageLoadStatus TakeDecoded(std::unique_ptr<TBitmap32> Picture, TImageFormat Signature, TBitmap32* Bitmap,
                             TImageLoadStatus Status)
{
    if (Picture->Empty()) {
        Status.Result = Signature == ifUnknown ? ilrUnsupported : ilrDamaged;
        return Status;
    }
    Status.Width = Picture->Width();
    Status.Height = Picture->Height();
    Status.Result = ilrLoaded;
    Bitmap->Assign(Picture.get());
    return Status;
}

// DecodeFile on a file's bytes in memory.
TImageLoadStatus DecodeBytes(TCustomMemoryStream& Bytes, TBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    TImageLoadStatus Status;
    Bitmap->SetSize(0, 0);
    TImageHeader Header;
    Bytes.SetPosition(0);
    auto Rewind = ScopeExit([&] { Bytes.SetPosition(0); });
    if (!ReadClaimedSize(&Bytes, Header, Status)) return Status;
    Bytes.SetPosition(0);
    switch (Header.Format) {
        case ifPng: Status.Result = DecodePng(&Bytes, Bitmap, HasAlpha, BitDepth); return Status;
        case ifGif:
            Status.Result = DecodeGif(&Bytes, Bitmap, HasAlpha, BitDepth, Status.Incomplete);
            return Status;
        case ifBmp: Status.Result = DecodeBmp(&Bytes, Bitmap, HasAlpha, BitDepth); return Status;
        case ifJpg:
            Status.Result = DecodeJpegData(static_cast<const uint8_t*>(Bytes.Memory()), static_cast<size_t>(Bytes.Size()),
                                           Header, Bitmap, HasAlpha, BitDepth, Status.Incomplete);
            return Status;
        default: break;
    }
    Bytes.SetPosition(0);
    const TImageFormat Signature = ReadImageSignature(&Bytes);
    Bytes.SetPosition(0);
    if (Signature == ifBmp) {
        // Headers the BMP reader does not read: it says why, not GDI+.
        Status.Result = DecodeBmp(&Bytes, Bitmap, HasAlpha, BitDepth);
        return Status;
    }
    auto* Adapter = new TStreamAdapter(&Bytes, soReference);
    Adapter->AddRef();
    auto Release = ScopeExit([Adapter] { Adapter->Release(); });
    return TakeDecoded(GPBitmapToBitmap32(TGPBitmap::FromStream(Adapter, false), HasAlpha, BitDepth), Signature,
                       Bitmap, Status);
}

// Decodes the file into Bitmap: JPEG, PNG, GIF and BMP through the program's
// own decoders, anything else (TIFF, icons, metafiles) through GDI+. The
// status carries the claimed size whenever the header could be read; a size
// no bitmap can hold is refused before anything is decoded.
TImageLoadStatus DecodeFile(const String& FileName, TBitmap32* Bitmap, bool& HasAlpha, Integer& BitDepth)
{
    TImageLoadStatus Status;
    Bitmap->SetSize(0, 0);
    TImageHeader Header;
    TImageFormat Signature = ifUnknown;
    {
        // Opened once: the header and the decoder read the same handle.
        std::unique_ptr<TFileStream> File = OpenToRead(FileName);
        if (!File) return Status;  // ilrMissing
        if (std::unique_ptr<TBorrowedBytesStream> Bytes = ReadSmallFile(*File)) {
            // A small file of the program's own formats is decoded from memory.
            const bool Read = ReadImageHeader(Bytes.get(), Header);
            if (Read && (Header.Format == ifPng || Header.Format == ifGif || Header.Format == ifBmp ||
                         Header.Format == ifJpg))
                return DecodeBytes(*Bytes, Bitmap, HasAlpha, BitDepth);
            Header = TImageHeader();
        }
        File->SetPosition(0);
        if (!ReadClaimedSize(File.get(), Header, Status)) return Status;
        File->SetPosition(0);
        switch (Header.Format) {
            case ifPng: Status.Result = DecodePng(File.get(), Bitmap, HasAlpha, BitDepth); return Status;
            case ifGif:
                Status.Result = DecodeGif(File.get(), Bitmap, HasAlpha, BitDepth, Status.Incomplete);
                return Status;
            case ifBmp: Status.Result = DecodeBmp(File.get(), Bitmap, HasAlpha, BitDepth); return Status;
            case ifJpg:
                Status.Result = DecodeJpeg(*File, Header, Bitmap, HasAlpha, BitDepth, Status.Incomplete);
                return Status;
            default: break;
        }
        File->SetPosition(0);
        Signature = ReadImageSignature(File.get());
        if (Signature == ifBmp) {
            // Headers the BMP reader does not read: it says why, not GDI+.
            File->SetPosition(0);
            Status.Result = DecodeBmp(File.get(), Bitmap, HasAlpha, BitDepth);
            return Status;
        }
    }
    return TakeDecoded(GPBitmapToBitmap32(TGPBitmap::FromFile(FileName, false), HasAlpha, BitDepth), Signature,
                       Bitmap, Status);
}

void FillWhite(TBitmap32* Bitmap, Integer W, Integer H)
{
    Bitmap->SetSize(W, H);
    Bitmap->Clear(0xFFFFFFFF);
}

// A pixel as it shows over opaque white, alpha 255: what a file without alpha
// keeps of it (the colour under a transparent pixel is none of the picture's).
// Each channel (c * a + 255 * (255 - a)) / 255, rounded; opaque ones unchanged.
inline TColor32 OverWhite(TColor32 C)
{
    if (C >= 0xFF000000u) return C;
    if (C < 0x01000000u) return 0xFFFFFFFFu;
    const TColor32 A = C >> 24, White = 255 * (255 - A) + 127;
    return 0xFF000000u | ((((C >> 16) & 0xFF) * A + White) / 255) << 16 |
           ((((C >> 8) & 0xFF) * A + White) / 255) << 8 | (((C & 0xFF) * A + White) / 255);
}

void RowOverWhite(const TColor32* Src, TColor32* Dst, Integer Count)
{
    for (Integer X = 0; X < Count; ++X) Dst[X] = OverWhite(Src[X]);
}

// The pixels of Bitmap in a 32-bit platform bitmap: colour and alpha bytes as
// they are, or over white for a file that keeps no alpha (Flatten).
void CopyToPlatformBitmap(TBitmap32* Bitmap, TBitmap& Dst, bool Flatten = false)
{
    const Integer W = Bitmap->Width(), H = Bitmap->Height();
    Dst.SetPixelFormat(pf32bit);
    Dst.SetSize(W, H);
    for (Integer Y = 0; Y < H; ++Y) {
        auto* Row = static_cast<TColor32*>(Dst.ScanLine(Y));
        if (Flatten)
            RowOverWhite(Bitmap->GetRowPtr(Y), Row, W);
        else
            std::memcpy(Row, Bitmap->GetRowPtr(Y), static_cast<size_t>(W) * 4);
    }
}

// Where the encoder's bytes go, piece by piece, in order.
using TJpegSink = std::function<void(const JOCTET* Data, size_t Size)>;
// Row Y of the picture in the encoder's input layout; Scratch (Width x
// Components bytes) is the caller's to fill when the row must be made first.
using TJpegRowSource = std::function<JSAMPROW(Integer Y, JSAMPROW Scratch)>;

// One picture to compress: its size, input layout, quality and rows.
struct TJpegJob {
    Integer Width, Height;
    J_COLOR_SPACE InSpace;
    int Components;
    Integer Quality;
    const TJpegRowSource& Row;
};

// libjpeg's output in blocks of 1 MB handed to a sink as they fill. A sink
// that fails ends the encoder by its error road; its exception is raised
// again once libjpeg is out of the way.
struct TSinkDestination {
    jpeg_destination_mgr Manager;
    const TJpegSink* Sink;
    std::vector<JOCTET> Block;
    std::exception_ptr Failure;
};

bool WriteBlock(j_compress_ptr Info, size_t Count)
{
    auto* D = reinterpret_cast<TSinkDestination*>(Info->dest);
    try {
        (*D->Sink)(D->Block.data(), Count);
        return true;
    } catch (...) {
        D->Failure = std::current_exception();
    }
    return false;
}

void StartBlocks(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TSinkDestination*>(Info->dest);
    D->Manager.next_output_byte = D->Block.data();
    D->Manager.free_in_buffer = D->Block.size();
}

boolean WriteFullBlock(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TSinkDestination*>(Info->dest);
    if (!WriteBlock(Info, D->Block.size())) ERREXIT(Info, JERR_FILE_WRITE);
    StartBlocks(Info);
    return TRUE;
}

void WriteLastBlock(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TSinkDestination*>(Info->dest);
    if (!WriteBlock(Info, D->Block.size() - D->Manager.free_in_buffer)) ERREXIT(Info, JERR_FILE_WRITE);
}

// Output blocks that the runs of stripes take and give back once written:
// the few a save has at once are made once and used again while their pages
// are warm.
class TJpegBlockPool {
public:
    static constexpr size_t BlockSize = size_t(256) << 10;
    using TBlock = std::unique_ptr<JOCTET[]>;

    TBlock Take()
    {
        {
            std::lock_guard<std::mutex> Lock(FLock);
            if (!FFree.empty()) {
                TBlock Block = std::move(FFree.back());
                FFree.pop_back();
                return Block;
            }
        }
        return TBlock(new JOCTET[BlockSize]);
    }
    void Give(std::vector<TBlock>& Blocks)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        for (TBlock& Block : Blocks)
            if (Block) FFree.push_back(std::move(Block));
        Blocks.clear();
    }
    void Give(TBlock& Block)
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FFree.push_back(std::move(Block));
    }

private:
    std::mutex FLock;
    std::vector<TBlock> FFree;
};

// A run of stripes' output kept in memory, in blocks that are never moved or
// copied as it grows (every block full but the last).
struct TStripeDestination {
    static constexpr size_t BlockSize = TJpegBlockPool::BlockSize;
    jpeg_destination_mgr Manager;
    TJpegBlockPool* Pool = nullptr;
    std::vector<TJpegBlockPool::TBlock> Blocks;  // those sent already empty
    size_t LastUsed = 0;
    size_t RunEnd = 0;  // the stripe after the run
    // The first run, nothing before it, goes to Stream as its blocks fill,
    // one block behind (the end-of-image marker may straddle the last two).
    const TJpegSink* Stream = nullptr;
    Integer Height = 0;  // the picture's, for the frame header
    size_t Sent = 0;
    std::exception_ptr Failure;
    bool OutOfMemory = false;
    std::atomic<bool> Done{false};  // compressed, to be written

    size_t Size() const { return Blocks.empty() ? 0 : (Blocks.size() - 1) * BlockSize + LastUsed; }
    JOCTET& At(size_t I) { return Blocks[I / BlockSize][I % BlockSize]; }
    // Bytes From .. To - 1 to the sink, block by block.
    void Send(size_t From, size_t To, const TJpegSink& Sink)
    {
        while (From < To) {
            const size_t InBlock = From % BlockSize, Count = std::min(To - From, BlockSize - InBlock);
            Sink(Blocks[From / BlockSize].get() + InBlock, Count);
            From += Count;
        }
    }
};

// The frame header's height in the first block of a run set to the
// picture's; false when the headers are not all in it.
bool SetFrameHeight(TStripeDestination& D, size_t Size)
{
    JOCTET* P = D.Blocks[0].get();
    for (size_t Pos = 2; Pos + 4 <= Size && P[Pos] == 0xFF;) {
        const JOCTET Marker = P[Pos + 1];
        if (Marker == 0xDA) return false;
        if (Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC) {
            if (Pos + 7 > Size) return false;
            P[Pos + 5] = static_cast<JOCTET>(D.Height >> 8);
            P[Pos + 6] = static_cast<JOCTET>(D.Height);
            return true;
        }
        Pos += 2 + (size_t(P[Pos + 2]) << 8 | P[Pos + 3]);
    }
    return false;
}

// The block before the full one to the stream and back to the pool; false
// when the sink failed (its exception kept) or the headers are not whole.
bool StreamBlock(TStripeDestination& D)
{
    const size_t K = D.Sent / TStripeDestination::BlockSize;
    if (K == 0 && !SetFrameHeight(D, TStripeDestination::BlockSize)) return false;
    try {
        (*D.Stream)(D.Blocks[K].get(), TStripeDestination::BlockSize);
        D.Sent += TStripeDestination::BlockSize;
        D.Pool->Give(D.Blocks[K]);
        return true;
    } catch (...) {
        D.Failure = std::current_exception();
    }
    return false;
}

// A new block from the pool; false when there is no memory for it.
bool TakeBlock(TStripeDestination& D)
{
    try {
        D.Blocks.push_back(D.Pool->Take());
        return true;
    } catch (const std::bad_alloc&) {
        D.OutOfMemory = true;
    } catch (...) {
    }
    return false;
}

boolean NextStripeBlock(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TStripeDestination*>(Info->dest);
    if (D->Stream && D->Blocks.size() >= 2 && !StreamBlock(*D)) ERREXIT(Info, JERR_FILE_WRITE);
    if (!TakeBlock(*D)) ERREXIT(Info, JERR_OUT_OF_MEMORY);
    D->Manager.next_output_byte = D->Blocks.back().get();
    D->Manager.free_in_buffer = TStripeDestination::BlockSize;
    return TRUE;
}

void StartStripeBlocks(j_compress_ptr Info) { NextStripeBlock(Info); }

void EndStripeBlocks(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TStripeDestination*>(Info->dest);
    D->LastUsed = TStripeDestination::BlockSize - D->Manager.free_in_buffer;
}

// The rows handed to the encoder in one call: up to 16, as many as fit in
// 64 KB, so the scratch rows of each thread come from the heap's reused
// memory rather than fresh pages on every stripe.
constexpr Integer JpegRowBatch = 16;
size_t JpegBatchRows(const TJpegJob& Job)
{
    const size_t RowBytes = static_cast<size_t>(Job.Width) * static_cast<size_t>(Job.Components);
    return std::clamp<size_t>((size_t(64) << 10) / RowBytes, 1, JpegRowBatch);
}
size_t JpegScratchBytes(const TJpegJob& Job)
{
    return static_cast<size_t>(Job.Width) * static_cast<size_t>(Job.Components) * JpegBatchRows(Job);
}

// libjpeg's standard settings at the job's quality: the settings of the JPEG
// picture class, so the bytes are the ones it writes. Image height Height.
void SetJpegParameters(jpeg_compress_struct& Info, const TJpegJob& Job, Integer Height)
{
    Info.image_width = static_cast<JDIMENSION>(Job.Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = Job.Components;
    Info.in_color_space = Job.InSpace;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, Job.Quality, TRUE);
}

// A libjpeg compressor whose fatal errors jump back to Run: made once for a
// picture's MCU size and its compression, and once for each thread that
// compresses runs of stripes.
class TJpegCompressor {
public:
    TJpegCompressor()
    {
        FInfo.err = jpeg_std_error(&FErr.Manager);
        FErr.Manager.error_exit = JumpOnError;
        FErr.Manager.output_message = NoMessage;
        if (setjmp(FErr.Jump)) return;  // not made: Run fails
        jpeg_create_compress(&FInfo);
        FMade = true;
    }
    ~TJpegCompressor() { jpeg_destroy_compress(&FInfo); }
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    // Runs Body on the compressor: false when libjpeg fails in it, the
    // compressor then ready for another picture. Body keeps only C data
    // across its libjpeg calls, as the jump passes over it.
    template <class TBody>
    bool Run(TBody&& Body)
    {
        if (!FMade) return false;
        if (setjmp(FErr.Jump)) {
            jpeg_abort_compress(&FInfo);
            return false;
        }
        Body(FInfo);
        return true;
    }

private:
    jpeg_compress_struct FInfo{};
    TJpegErrorJump FErr;
    bool FMade = false;
};

// Compresses rows First .. First + Count - 1 of the job as a picture of its
// own into Destination, with a restart marker every RestartInterval MCUs (0:
// none); Scratch holds JpegBatchRows rows for the row source. False when
// libjpeg fails.
bool CompressRows(TJpegCompressor& Compressor, const TJpegJob& Job, Integer First, Integer Count,
                  unsigned RestartInterval, JSAMPLE* Scratch, jpeg_destination_mgr* Destination)
{
    return Compressor.Run([&](jpeg_compress_struct& Info) {
        Info.dest = Destination;
        SetJpegParameters(Info, Job, Count);
        Info.restart_interval = RestartInterval;
        jpeg_start_compress(&Info, TRUE);
        const size_t RowBytes = static_cast<size_t>(Job.Width) * static_cast<size_t>(Job.Components);
        const JDIMENSION BatchRows = static_cast<JDIMENSION>(JpegBatchRows(Job));
        while (Info.next_scanline < Info.image_height) {
            JSAMPROW Rows[JpegRowBatch];
            const JDIMENSION Next = Info.next_scanline;
            const JDIMENSION Batch = std::min<JDIMENSION>(BatchRows, Info.image_height - Next);
            for (JDIMENSION I = 0; I < Batch; ++I)
                Rows[I] = Job.Row(First + static_cast<Integer>(Next + I), Scratch + I * RowBytes);
            jpeg_write_scanlines(&Info, Rows, Batch);
        }
        jpeg_finish_compress(&Info);
    });
}

// The MCU's width and height in pixels under the job's settings.
bool JpegMcuSize(TJpegCompressor& Compressor, const TJpegJob& Job, Integer& McuW, Integer& McuH)
{
    return Compressor.Run([&](jpeg_compress_struct& Info) {
        SetJpegParameters(Info, Job, Job.Height);
        int H = 1, V = 1;
        for (int C = 0; C < Info.num_components; ++C) {
            H = std::max(H, Info.comp_info[C].h_samp_factor);
            V = std::max(V, Info.comp_info[C].v_samp_factor);
        }
        McuW = H * DCTSIZE;
        McuH = V * DCTSIZE;
    });
}

// MCU rows a stripe, about half a megapixel each; 0: one compression without
// restart markers. Pictures up to a megapixel stay one compression (the bytes
// they always had); so do pictures whose restart interval would not fit its
// marker or whose size a JPEG cannot hold.
Integer StripeMcuRowsFor(Integer Width, Integer Height, Integer McuW, Integer McuH)
{
    if (Int64(Width) * Height <= (Int64(1) << 20) || Width > JPEG_MAX_DIMENSION || Height > JPEG_MAX_DIMENSION)
        return 0;
    const Integer McusPerRow = (Width + McuW - 1) / McuW, McuRows = (Height + McuH - 1) / McuH;
    const Integer Rows = std::min(std::max<Integer>(1, (Integer(1) << 19) / (Width * McuH)), 65535 / McusPerRow);
    return Rows >= 1 && Rows < McuRows ? Rows : 0;
}

// Offset just past the start-of-scan segment of a JPEG libjpeg wrote; 0
// when the markers are not as expected.
size_t ScanDataStart(TStripeDestination& Out)
{
    const size_t Size = Out.Size();
    size_t Pos = 2;
    while (Pos + 4 <= Size && Out.At(Pos) == 0xFF) {
        const Byte Marker = Out.At(Pos + 1);
        Pos += 2 + (size_t(Out.At(Pos + 2)) << 8 | Out.At(Pos + 3));
        if (Marker == 0xDA) return Pos + 2 <= Size ? Pos : 0;
    }
    return 0;
}

// Adds Shift to the number of every restart marker in bytes From .. To - 1
// of compressed data: libjpeg numbers them from RST0 in each compression.
// Outside markers a 0xFF byte is always followed by a stuffed 0.
void RenumberRestarts(TStripeDestination& D, size_t From, size_t To, unsigned Shift)
{
    const size_t BlockSize = TStripeDestination::BlockSize;
    while (From + 1 < To) {
        const size_t InBlock = From % BlockSize, Count = std::min(To - 1 - From, BlockSize - InBlock);
        const JOCTET* Block = D.Blocks[From / BlockSize].get();
        const void* Found = std::memchr(Block + InBlock, 0xFF, Count);
        if (!Found) {
            From += Count;
            continue;
        }
        From += static_cast<size_t>(static_cast<const JOCTET*>(Found) - (Block + InBlock));
        JOCTET& Next = D.At(From + 1);
        if (Next >= JPEG_RST0 && Next <= JPEG_RST0 + 7)
            Next = static_cast<JOCTET>(JPEG_RST0 + (Next - JPEG_RST0 + Shift) % 8);
        From += 2;
    }
}

// The picture in horizontal stripes of StripeMcuRows whole MCU rows with a
// restart marker between them: a restart resets the DC predictions and
// starts on a byte, and the rows of an MCU row need no rows outside it, so a
// run of stripes compressed on its own is byte for byte that part of one
// compression with a restart interval of a stripe's MCUs, but for the
// numbers of its markers, which it counts from RST0. The pass threads take
// runs of stripes in turn, each run one compression (libjpeg's buffers are
// made once a run, not once a stripe: one thread compresses the picture as
// one run, several take about three runs each, so that a thread the system
// holds back leaves its share to the others); the runs are joined under the
// first one's headers (its frame height set to the picture's) by the marker
// between them, their markers renumbered, so the file is the same on any
// number of threads. Runs go to the sink in order as soon as they and those
// before them are done (a save's file is written, and flushed ahead, while
// the rest is encoded), and are let go once written.
void EncodeJpegStripes(const TJpegJob& Job, Integer McuW, Integer McuH, Integer StripeMcuRows, const TJpegSink& Sink)
{
    const Integer StripeRows = StripeMcuRows * McuH;
    const size_t Stripes = static_cast<size_t>((Job.Height + StripeRows - 1) / StripeRows);
    const unsigned Interval = static_cast<unsigned>(StripeMcuRows * ((Job.Width + McuW - 1) / McuW));
    const size_t Threads = std::max<size_t>(PassThreadCount(), 1);
    const size_t RunStripes = Threads == 1 ? Stripes : std::max<size_t>(1, Stripes / (3 * Threads));
    const size_t Runs = (Stripes + RunStripes - 1) / RunStripes;
    // Out[K]: the run that starts at stripe K.
    std::vector<TStripeDestination> Out(Stripes);
    TJpegBlockPool Pool;
    std::atomic<size_t> Next{0}, Written{0};
    std::atomic<bool> Failed{false};
    std::mutex WriteLock;
    auto Emit = [&](size_t K) {
        TStripeDestination& D = Out[K];
        if (D.Size() < 4 || D.At(D.Size() - 2) != 0xFF || D.At(D.Size() - 1) != JPEG_EOI)
            throw EJPEG(u"Cannot compress the JPEG image");
        const size_t End = D.Size() - 2;
        if (K == 0) {
            if (D.Sent == 0 && !SetFrameHeight(D, std::min(D.Size(), TStripeDestination::BlockSize)))
                throw EJPEG(u"Cannot compress the JPEG image");
            D.Send(D.Sent, End, Sink);
        } else {
            const size_t Data = ScanDataStart(D);
            if (!Data) throw EJPEG(u"Cannot compress the JPEG image");
            const JOCTET Restart[2] = {0xFF, static_cast<JOCTET>(JPEG_RST0 + (K - 1) % 8)};
            Sink(Restart, 2);
            if (K % 8) RenumberRestarts(D, Data, End, static_cast<unsigned>(K % 8));
            D.Send(Data, End, Sink);
        }
        Pool.Give(D.Blocks);
        return D.RunEnd;
    };
    auto Ready = [&] { return Written.load() < Stripes && Out[Written.load()].Done.load(); };
    // Writes the runs that are next in turn; another thread writing already
    // takes them on instead (Wait false) or is waited for.
    auto WriteReady = [&](bool Wait) {
        do {
            std::unique_lock<std::mutex> Lock(WriteLock, std::defer_lock);
            if (Wait)
                Lock.lock();
            else if (!Lock.try_lock())
                return;
            try {
                while (Ready()) Written.store(Emit(Written.load()));
            } catch (...) {
                Failed.store(true);
                throw;
            }
        } while (Ready());
    };
    const size_t ScratchBytes = JpegScratchBytes(Job);
    ParallelParts(Runs, 1, 1, [&](size_t, size_t) {
        std::unique_ptr<JSAMPLE[]> Scratch(new JSAMPLE[ScratchBytes]);
        TJpegCompressor Compressor;
        for (size_t R; !Failed.load() && (R = Next.fetch_add(1)) < Runs;) {
            const size_t From = R * RunStripes, To = std::min(From + RunStripes, Stripes);
            TStripeDestination& D = Out[From];
            D.Manager.init_destination = StartStripeBlocks;
            D.Manager.empty_output_buffer = NextStripeBlock;
            D.Manager.term_destination = EndStripeBlocks;
            D.Pool = &Pool;
            D.RunEnd = To;
            if (From == 0) {
                D.Stream = &Sink;
                D.Height = Job.Height;
            }
            const Integer First = static_cast<Integer>(From) * StripeRows;
            const Integer Last = std::min(static_cast<Integer>(To) * StripeRows, Job.Height);
            if (!CompressRows(Compressor, Job, First, Last - First, Interval, Scratch.get(), &D.Manager)) {
                Failed.store(true);
                if (D.Failure) std::rethrow_exception(D.Failure);
                if (D.OutOfMemory) throw std::bad_alloc();
                throw EJPEG(u"Cannot compress the JPEG image");
            }
            D.Done.store(true);
            WriteReady(false);
        }
    });
    if (Failed.load()) throw EJPEG(u"Cannot compress the JPEG image");
    WriteReady(true);
    if (Written.load() != Stripes) throw EJPEG(u"Cannot compress the JPEG image");
    static const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};
    Sink(EndOfImage, 2);
}

// The one JPEG encoder of the program: the file writer and the size
// measurement both use it, so the measured size is the file's size. Quality
// is limited to 1..100. Straight from the caller's rows: no copy of the
// picture. StripeMcuRows above 0 sets the stripes (for the tests); otherwise
// the picture's size chooses (StripeMcuRowsFor).
void EncodeJpeg(Integer Width, Integer Height, J_COLOR_SPACE InSpace, int Components, Integer Quality,
                const TJpegRowSource& Row, const TJpegSink& Sink, Integer StripeMcuRows = 0)
{
    if (Width <= 0 || Height <= 0) throw EJPEG(u"There is no picture to compress");
    const TJpegJob Job{Width, Height, InSpace, Components, EnsureRange(Quality, 1, 100), Row};
    Integer McuW = 0, McuH = 0;
    TJpegCompressor Compressor;
    if (!JpegMcuSize(Compressor, Job, McuW, McuH)) throw EJPEG(u"Cannot compress the JPEG image");
    if (StripeMcuRows <= 0) StripeMcuRows = StripeMcuRowsFor(Width, Height, McuW, McuH);
    if (StripeMcuRows > 0 && StripeMcuRows * McuH < Height) {
        EncodeJpegStripes(Job, McuW, McuH, StripeMcuRows, Sink);
        return;
    }
    TSinkDestination Dest{};
    Dest.Sink = &Sink;
    Dest.Block.resize(size_t(1) << 20);
    Dest.Manager.init_destination = StartBlocks;
    Dest.Manager.empty_output_buffer = WriteFullBlock;
    Dest.Manager.term_destination = WriteLastBlock;
    std::unique_ptr<JSAMPLE[]> Scratch(new JSAMPLE[JpegScratchBytes(Job)]);
    const bool Ok = CompressRows(Compressor, Job, 0, Height, 0, Scratch.get(), &Dest.Manager);
    if (Dest.Failure) std::rethrow_exception(Dest.Failure);
    if (!Ok) throw EJPEG(u"Cannot compress the JPEG image");
}

// Whether every pixel of the row is opaque: the alpha bytes ANDed eight
// pixels at a time, as every row of a saved picture is looked at.
bool RowOpaque(const TColor32* P, Integer Count)
{
    Integer X = 0;
    TColor32 Rest = 0xFF000000u;
#if defined(__SSE2__)
    // Sixteen pixels a step: the check runs ahead of the encoder on every row.
    __m128i A0 = _mm_set1_epi32(-1), A1 = A0, A2 = A0, A3 = A0;
    for (; X + 16 <= Count; X += 16) {
        const __m128i* Q = reinterpret_cast<const __m128i*>(P + X);
        A0 = _mm_and_si128(A0, _mm_loadu_si128(Q));
        A1 = _mm_and_si128(A1, _mm_loadu_si128(Q + 1));
        A2 = _mm_and_si128(A2, _mm_loadu_si128(Q + 2));
        A3 = _mm_and_si128(A3, _mm_loadu_si128(Q + 3));
    }
    const __m128i Alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i All = _mm_and_si128(_mm_and_si128(A0, A1), _mm_and_si128(A2, A3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(All, Alpha), Alpha)) != 0xFFFF) return false;
#endif
    for (; X < Count; ++X) Rest &= P[X];
    return Rest >> 24 == 0xFF;
}

// A bitmap's rows over white in BGRA, for the encoder. An opaque row, over
// white what it is already (every row of a photo), goes to the encoder where
// it lies, which only reads it; another is laid over white into Scratch.
TJpegRowSource RowsOverWhite(TBitmap32* Bitmap)
{
    return [Bitmap](Integer Y, JSAMPROW Scratch) {
        TColor32* Row = Bitmap->GetRowPtr(Y);
        if (RowOpaque(Row, Bitmap->Width())) return reinterpret_cast<JSAMPROW>(Row);
        RowOverWhite(Row, reinterpret_cast<TColor32*>(Scratch), Bitmap->Width());
        return Scratch;
    };
}

// Bytes encoded already, or an encoder that writes them into the stream, so
// that they are written as every picture is: by TGraphic::SaveToFile, into a
// temporary file that replaces the target only once complete.
class TEncodedPicture : public TGraphic {
public:
    using TWriter = std::function<void(TStream*)>;
    explicit TEncodedPicture(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) {}
    explicit TEncodedPicture(TWriter Writer) : FWriter(std::move(Writer)) {}
    String ClassName() const override { return u"TEncodedPicture"; }
    bool Empty() const override { return FBytes.empty() && !FWriter; }
    Integer Width() const override { return 0; }
    Integer Height() const override { return 0; }
    void SetWidth(Integer) override {}
    void SetHeight(Integer) override {}
    void Draw(TCanvas*, const TRect&) override {}
    void LoadFromStream(TStream*) override { throw EInvalidGraphicOperation(u"Encoded bytes are only written"); }
    void SaveToStream(TStream* Stream) override
    {
        if (FWriter)
            FWriter(Stream);
        else
            Stream->WriteBuffer(FBytes.data(), static_cast<Integer>(FBytes.size()));
    }
    std::unique_ptr<TGraphic> NewOfSameClass() const override
    {
        return std::make_unique<TEncodedPicture>(std::vector<uint8_t>());
    }

private:
    std::vector<uint8_t> FBytes;
    TWriter FWriter;
};

TPixelFormat BmpPixelFormat(Integer Bits)
{
    switch (Bits) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 16: return pf16bit;
        case 24: return pf24bit;
        default: return pf32bit;
    }
}

TColor32 Alpha(TColor32 C) { return C >> 24; }

}  // namespace

// ---------------------------------------------------------------------------
// Decoding

std::unique_ptr<TBitmap32> GPBitmapToBitmap32(TGPPtr<IGPBitmap> Image, bool& HasAlpha, Integer& BitDepth)
{
    TGPPtr<IGPBitmap> Held = std::move(Image);  // released on the way out
    try {
        auto Result = std::make_unique<TBitmap32>();
        if (!Held) return Result;
        const Int64 W = Held->GetImageWidth(), H = Held->GetImageHeight();
        if (!PictureSizeAllowed(W, H)) return Result;
        const Integer Format = Held->GetImagePixelFormat();
        Result->SetSize(static_cast<Integer>(W), static_cast<Integer>(H));
        if (Result->Empty() ||
            !CopyPixels(Held.get(), static_cast<Integer>(W), static_cast<Integer>(H), Result->Bits())) {
            Result->SetSize(0, 0);
            return Result;
        }
        // A format with alpha whose every pixel is opaque (what the platform
        // gives for a file it decodes by sniffing, a damaged JPEG among them)
        // is a picture without transparency.
        HasAlpha = false;
        if (Format & PixelFormatAlpha) {
            const TColor32* P = Result->Bits();
            const TColor32* End = P + static_cast<size_t>(W) * static_cast<size_t>(H);
            HasAlpha = std::any_of(P, End, [](TColor32 C) { return (C >> 24) != 0xFF; });
        }
        BitDepth = BitDepthOfPixelFormat(Format);
        return Result;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return std::make_unique<TBitmap32>();
}

namespace {

// Runs one decode into a new bitmap: a damaged or too large picture gives an
// empty bitmap and says why, never an exception.
template <class TDecode>
std::unique_ptr<TBitmap32> LoadToBitmap32(TDecode&& Decode, bool& HasAlpha, Integer& BitDepth,
                                          TImageLoadStatus* Status)
{
    HasAlpha = false;
    BitDepth = -1;
    auto Result = std::make_unique<TBitmap32>();
    ShareReleasedSections(Result.get());
    TImageLoadStatus S;
    try {
        S = Decode(Result.get());
    } catch (const Exception&) {
        S.Result = ilrDamaged;
    } catch (const std::bad_alloc&) {
        S.Result = ilrTooLarge;
    }
    if (S.Result != ilrLoaded) {
        Result->SetSize(0, 0);
        HasAlpha = false;
        BitDepth = -1;
    }
    if (Status) *Status = S;
    return Result;
}

} // namespace

std::unique_ptr<TBitmap32> LoadImageToBitmap32(const String& FileName, bool& HasAlpha, Integer& BitDepth,
                                               TImageLoadStatus* Status)
{
    return LoadToBitmap32([&](TBitmap32* B) { return DecodeFile(FileName, B, HasAlpha, BitDepth); }, HasAlpha,
                          BitDepth, Status);
}

std::unique_ptr<TBitmap32> LoadImageBytesToBitmap32(TMemoryStream& Bytes, bool& HasAlpha, Integer& BitDepth,
                                                    TImageLoadStatus* Status)
{
    return LoadToBitmap32([&](TBitmap32* B) { return DecodeBytes(Bytes, B, HasAlpha, BitDepth); }, HasAlpha,
                          BitDepth, Status);
}

std::unique_ptr<TBitmap> LoadImageToBitmap(const String& FileName, TImageLoadStatus* Status)
{
    auto Result = std::make_unique<TBitmap>();
    bool HasAlpha;
    Integer BitDepth;
    std::unique_ptr<TBitmap32> Picture = LoadImageToBitmap32(FileName, HasAlpha, BitDepth, Status);
    if (Picture->Empty()) return Result;
    try {
        // Over opaque white; with the colours already composited the only
        // consistent alpha is 255 (what a paste target that reads alpha needs).
        TDibImage Image;
        Image.Allocate(Picture->Width(), Picture->Height(), pf32bit);
        for (Integer Y = 0; Y < Image.Height; ++Y)
            RowOverWhite(Picture->GetRowPtr(Y), reinterpret_cast<TColor32*>(Image.ScanLine(Y)), Image.Width);
        Picture.reset();
        Result->SetDib(Image);
        Result->SetAlphaFormat(afDefined);
    } catch (const Exception&) {
        Result->Assign(nullptr);
        if (Status) Status->Result = ilrTooLarge;
    } catch (const std::bad_alloc&) {
        Result->Assign(nullptr);
        if (Status) Status->Result = ilrTooLarge;
    }
    return Result;
}

// ---------------------------------------------------------------------------
// Thumbnails

namespace {

// The file, read in pieces, for the JPEG decode at an eighth.
class TStreamEighthSource : public TJpegEighthSource {
public:
    explicit TStreamEighthSource(TStream& Stream) : FStream(Stream) {}
    size_t Read(uint8_t* Buffer, size_t Size) override
    {
        try {
            const Integer Got = FStream.Read(Buffer, static_cast<Integer>(Size));
            return Got > 0 ? static_cast<size_t>(Got) : 0;
        } catch (const Exception&) {
            return 0;  // the data ends here; the decoder refuses a cut file
        }
    }

private:
    TStream& FStream;
};

// The reduced picture's bitmap as that decode's target.
class TBitmapEighthTarget : public TJpegEighthTarget {
public:
    explicit TBitmapEighthTarget(TCustomBitmap32* Bitmap) : FBitmap(Bitmap) {}
    bool Start(uint32_t Width, uint32_t Height) override
    {
        Result = AllocateBitmap(FBitmap, Width, Height);
        return Result == ilrLoaded;
    }
    uint8_t* Row(uint32_t Y) override { return reinterpret_cast<uint8_t*>(FBitmap->GetRowPtr(static_cast<Integer>(Y))); }

    TImageLoadResult Result = ilrLoaded;

private:
    TCustomBitmap32* FBitmap;
};

// The memory a thumbnail worker reads JPEG files ahead into, kept from one
// file to the next (fresh pages each time cost more than the reads under Wine).
constexpr size_t EighthReadAheadBytes = 256 * 1024;
uint8_t* EighthReadAhead()
{
    thread_local std::unique_ptr<uint8_t[]> Kept;
    if (!Kept) Kept.reset(new uint8_t[EighthReadAheadBytes]);
    return Kept.get();
}

// A JPEG or PNG much larger than the box is decoded reduced: JPEG at 1/2,
// 1/4 or 1/8 of its size by the DCT itself, PNG shrunk row by row while it is
// read (never below the thumbnail's size): the thumbnail workers go through
// whole folders, and a picture's full size may cost far more memory than its
// thumbnail. ilrLoaded: Reduced holds the picture at a size between the full
// one and the thumbnail's.
TImageLoadStatus DecodeReduced(TFileStream& File, const TImageHeader& Header, Integer BoxW, Integer BoxH,
                               TCustomBitmap32* Reduced)
{
    TImageLoadStatus Status;
    Status.Width = Header.Width;
    Status.Height = Header.Height;
    // The reduced bitmap is held to the picture limit where it is allocated.
    if (!ReducedSourceSizeAllowed(Header.Width, Header.Height)) {
        Status.Result = ilrTooLarge;
        return Status;
    }
    const Integer FullW = static_cast<Integer>(Header.Width), FullH = static_cast<Integer>(Header.Height);
    Integer W, H;
    FitSize(FullW, FullH, BoxW, BoxH, W, H);
    if (Header.Format == ifPng) {
        try {
            File.SetPosition(0);
            Status.Result = DecodePngReduced(&File, W, H, Reduced, Status.Width, Status.Height);
        } catch (const EStreamError&) {
            Status.Result = ilrMissing;
        }
        return Status;
    }
    Integer Denom = 8;
    while (Denom > 1 && ((FullW + Denom - 1) / Denom < W || (FullH + Denom - 1) / Denom < H)) Denom /= 2;
    // Read in pieces as the decoder goes: only the reduced picture is new memory.
    try {
        File.SetPosition(0);
    } catch (const EStreamError&) {
        Status.Result = ilrMissing;
        return Status;
    }
    if (Denom == 8) {
        // Grey, 4:4:4, 4:2:2 and 4:2:0 files at an eighth by the decoder of our
        // own (the same pixels libjpeg gives, in less time); the others, and
        // any doubt, through libjpeg from the start again.
        TStreamEighthSource Source(File);
        TBitmapEighthTarget Target(Reduced);
        const TJpegEighthResult Eighth = DecodeJpegEighth(Source, Target, EighthReadAhead(), EighthReadAheadBytes);
        if (Eighth != TJpegEighthResult::Refused) {
            Status.Result = Eighth == TJpegEighthResult::Decoded ? ilrLoaded : Target.Result;
            return Status;
        }
        try {
            File.SetPosition(0);
        } catch (const EStreamError&) {
            Status.Result = ilrMissing;
            return Status;
        }
    }
    Status.Result = DecodeJpegRows({nullptr, 0, &File}, Reduced, Status.Incomplete, static_cast<unsigned>(Denom));
    return Status;
}

}  // namespace

bool LoadThumbnailFile(const String& FileName, TBitmap32* Bitmap, Integer BoxW, Integer BoxH, bool FullLoad,
                       Integer& OrigW, Integer& OrigH, TImageLoadStatus* Status)
{
    OrigW = OrigH = 0;
    TImageLoadStatus S;
    TImageHeader Header;
    // Opened once for the header and the reduced decode.
    std::unique_ptr<TFileStream> File = OpenToRead(FileName);
    // The open's verdict from the header: a picture the program does not
    // open (over the picture limit, a side of 0) gets no thumbnail either,
    // decided before anything is decoded.
    bool Allowed = true, Known = false;
    TImageFormat Signature = ifUnknown;
    try {
        if (File) {
            Allowed = ReadClaimedSize(File.get(), Header, S);
            Known = Header.Format != ifUnknown;
            // A header read names its kind; only a file whose header could
            // not be read is looked at again, for its first bytes.
            Signature = Header.Format;
            if (!Known) {
                File->SetPosition(0);
                Signature = ReadImageSignature(File.get());
            }
        }
    } catch (const EStreamError&) {
        File.reset();
    }
    auto Done = [&](bool Result) {
        if (Status) *Status = S;
        return Result;
    };
    auto Failed = [&]() {
        OrigW = OrigH = 0;
        FillWhite(Bitmap, BoxW, BoxH);
        if (FullLoad && !FileExists(FileName)) {
            // Measured at the canvas's font, then drawn at 8 points.
            String Name = ExtractFileName(FileName);
            Integer TextW = Bitmap->Canvas()->TextWidth(Name);
            Bitmap->Font()->SetSize(8);
            Bitmap->RenderText((Bitmap->Width() - TextW) / 2, 22, Name, 0, 0xFF7F7F7F);
        }
        return Done(false);
    };
    // Thumbnails of one box come again and again (a folder's, a gallery's).
    ShareReleasedSections(Bitmap);
    try {
        if (!Allowed) return Failed();
        if (Known && ((Header.Format == ifJpg && Header.Components != 4) || Header.Format == ifPng)) {
            // On both paths: the reduced decode is as quick as the platform's
            // thumbnail. Into plain memory, which the raster engine keeps for
            // the next picture of about its size: it is only read once, by the
            // shrink below.
            TCustomBitmap32 Reduced;
            S = DecodeReduced(*File, Header, BoxW, BoxH, &Reduced);
            if (S.Result != ilrLoaded) return Failed();
            OrigW = static_cast<Integer>(S.Width);
            OrigH = static_cast<Integer>(S.Height);
            Integer W, H;
            FitSize(OrigW, OrigH, BoxW, BoxH, W, H);
            if (Reduced.Width() == W && Reduced.Height() == H)
                Bitmap->Assign(&Reduced);
            else
                ResizeBitmap(&Reduced, Bitmap, W, H);
            return Done(true);
        }
        const bool Opened = File != nullptr;
        File.reset();  // the roads below open the file themselves
        if (FullLoad || Signature != ifUnknown || !Opened) {
            // The open's own road for every kind it knows by its first bytes,
            // a header it could not read too, and for a file it cannot open:
            // every path treats a damaged file alike, and none hands it to
            // another reader.
            bool HasAlpha;
            Integer BitDepth;
            std::unique_ptr<TBitmap32> Picture = LoadImageToBitmap32(FileName, HasAlpha, BitDepth, &S);
            if (Picture->Empty()) return Failed();
            OrigW = Picture->Width();
            OrigH = Picture->Height();
            FitBitmap32(Picture.get(), Bitmap, BoxW, BoxH);
            return Done(true);
        }
        // The quick path for what only GDI+ reads: its own thumbnail.
        TGPPtr<IGPImage> Image = TGPImage::FromFile(FileName, false);
        OrigW = static_cast<Integer>(Image->GetImageWidth());
        OrigH = static_cast<Integer>(Image->GetImageHeight());
        if (OrigW <= 0 || OrigH <= 0) {
            S.Result = FileExists(FileName) ? ilrUnsupported : ilrMissing;
            return Failed();
        }
        if (!PictureSizeAllowed(OrigW, OrigH)) {
            S = {ilrTooLarge, OrigW, OrigH};
            return Failed();
        }
        S = {ilrLoaded, OrigW, OrigH};
        Integer W, H;
        FitSize(OrigW, OrigH, BoxW, BoxH, W, H);
        FillWhite(Bitmap, W, H);
        Bitmap->ResetAlpha(0);
        TGPPtr<IGPImage> Thumb = Image->GetImageThumbnail(static_cast<Cardinal>(W), static_cast<Cardinal>(H));
        {
            TGPPtr<IGPGraphics> Graphics = TGPGraphics::FromHDC(Bitmap->Handle());
            Graphics->DrawImageRectI(Thumb, 0, 0, W, H);
        }  // the graphics goes before the pixels are announced
        Bitmap->Changed();
        return Done(true);
    } catch (const std::bad_alloc&) {
        S.Result = ilrTooLarge;
    } catch (const Exception&) {
        S.Result = ilrDamaged;
    }
    return Failed();
}

// ---------------------------------------------------------------------------
// Writing

std::unique_ptr<TGIFImage> MakeGifImage(TBitmap32* Bitmap, Byte AlphaThreshold, TColor TransparentColor)
{
    auto Gif = std::make_unique<TGIFImage>();
    Gif->SetColorReduction(rmQuantize);
    Gif->SetReductionBits(8);
    Gif->SetDitherMode(dmFloydSteinberg);
    {
        TBitmap Platform;
        CopyToPlatformBitmap(Bitmap, Platform);
        Gif->Assign(&Platform);
    }
    if (Gif->Images().empty()) return Gif;
    TGIFFrame* Frame = Gif->Images()[0].get();
    const Integer W = Bitmap->Width(), H = Bitmap->Height();
    const size_t Count = static_cast<size_t>(W) * H;
    const TColor32* Pixels = Bitmap->Bits();
    if (std::none_of(Pixels, Pixels + Count, [&](TColor32 C) { return Alpha(C) < AlphaThreshold; })) return Gif;

    // The transparent index must be one that no opaque pixel uses: the first
    // free one, else the colours are reduced to 255 so that one is free.
    auto FreeIndex = [&]() {
        std::array<size_t, 256> Uses{};
        const uint8_t* Data = Frame->Data();
        for (size_t I = 0; I < Count; ++I)
            if (Alpha(Pixels[I]) >= AlphaThreshold) ++Uses[Data[I]];
        auto Free = std::find(Uses.begin(), Uses.end(), size_t(0));
        return Free == Uses.end() ? -1 : static_cast<Integer>(Free - Uses.begin());
    };
    Integer Index = FreeIndex();
    if (Index < 0) {
        std::vector<uint32_t> Palette = QuantizePalette(Pixels, Count, 255);
        MapToPalette(Pixels, W, H, Palette, true, Frame->Data());
        TGIFColorMap* Map = Gif->GlobalColorMap();
        Map->Clear();
        for (uint32_t C : Palette)  // 0xRRGGBB to a TColor (0xBBGGRR)
            Map->Add(static_cast<TColor>(((C >> 16) & 0xFF) | (C & 0xFF00) | ((C & 0xFF) << 16)));
        Index = FreeIndex();
    }
    uint8_t* Data = Frame->Data();
    for (size_t I = 0; I < Count; ++I)
        if (Alpha(Pixels[I]) < AlphaThreshold) Data[I] = static_cast<uint8_t>(Index);
    auto Control = std::make_unique<TGIFGraphicControlExtension>();
    Control->SetTransparent(true);
    Control->SetTransparentColorIndex(static_cast<Byte>(Index));
    Frame->AddExtension(std::move(Control));
    Frame->ActiveColorMap()->SetColors(Index, TransparentColor);
    Frame->FreeBitmap();
    return Gif;
}

void SaveBitmap32ToFile(TBitmap32* Bitmap, const String& FileName, TImageFormat Format, Integer Param)
{
    if (!Bitmap) throw Exception(u"The bitmap is nil");
    // Every picture class writes through TGraphic::SaveToFile: a temporary
    // file beside the target replaces it only once complete.
    switch (Format) {
        case ifBmp: {
            TBitmap Platform;
            const TPixelFormat Depth = BmpPixelFormat(Param);
            CopyToPlatformBitmap(Bitmap, Platform, Depth != pf32bit);
            Platform.SetPixelFormat(Depth);
            Platform.SaveToFile(FileName);
            break;
        }
        case ifPng: {
            // Straight from the bitmap's rows into the file, as the PNG class
            // would write them: colour type 6 for -1, else 2 (over white);
            // no other chunk. Rows are read on several threads.
            const bool WithAlpha = Param == -1;
            const Integer Width = Bitmap->Width(), Height = Bitmap->Height();
            if (Width <= 0 || Height <= 0) throw EPNGError(u"Cannot save an empty PNG image");
            TEncodedPicture([&](TStream* Stream) {
                EncodePng(
                    Width, Height, WithAlpha,
                    [&](Integer Y, uint8_t* Out) {
                        const TColor32* Src = Bitmap->GetRowPtr(Y);
                        for (Integer X = 0; X < Width; ++X) {
                            const TColor32 C = WithAlpha ? Src[X] : OverWhite(Src[X]);
                            *Out++ = static_cast<uint8_t>(C >> 16);
                            *Out++ = static_cast<uint8_t>(C >> 8);
                            *Out++ = static_cast<uint8_t>(C);
                            if (WithAlpha) *Out++ = static_cast<uint8_t>(C >> 24);
                        }
                    },
                    [Stream](const uint8_t* Data, size_t Size) {
                        Stream->WriteBuffer(Data, static_cast<Integer>(Size));
                    });
            }).SaveToFile(FileName);
            break;
        }
        case ifJpg: {
            // Encoded straight into the temporary file: a failing encoder
            // leaves the target alone all the same. Param x 10 as the quality
            // (the callers pass 1..10). Rows over white.
            const Integer Quality = static_cast<Integer>(EnsureRange(Int64(Param) * 10, 1, 100));
            if (Bitmap->Empty()) throw EJPEG(u"There is no picture to compress");
            TEncodedPicture([&](TStream* Stream) {
                EncodeJpeg(Bitmap->Width(), Bitmap->Height(), JCS_EXT_BGRA, 4, Quality, RowsOverWhite(Bitmap),
                           [Stream](const JOCTET* Data, size_t Size) {
                               Stream->WriteBuffer(Data, static_cast<Integer>(Size));
                           });
            }).SaveToFile(FileName);
            break;
        }
        case ifGif: MakeGifImage(Bitmap, 32, 0xFFFFFF)->SaveToFile(FileName); break;
        default: break;
    }
}

bool EncodeBitmapToStream(TBitmap* Bitmap, Integer Quality, IStream* Stream)
{
    try {
        if (!Bitmap || !Stream || Bitmap->Empty()) return false;
        // The writer's 24-bit rows; another layout is converted first, as the
        // JPEG picture class would.
        TBitmap Converted;
        TBitmap* Rgb = Bitmap;
        if (Bitmap->PixelFormat() != pf24bit) {
            Converted.Assign(Bitmap);
            Converted.SetPixelFormat(pf24bit);
            Rgb = &Converted;
        }
        // The rows' addresses taken here: the encoder may read them on other threads.
        std::vector<JSAMPROW> Rows(static_cast<size_t>(Rgb->Height()));
        for (Integer Y = 0; Y < Rgb->Height(); ++Y) Rows[static_cast<size_t>(Y)] = static_cast<JSAMPROW>(Rgb->ScanLine(Y));
        bool Ok = true;
        EncodeJpeg(Rgb->Width(), Rgb->Height(), JCS_EXT_BGR, 3, Quality,
                   [&](Integer Y, JSAMPROW) { return Rows[static_cast<size_t>(Y)]; },
                   [&](const JOCTET* P, size_t Left) {
                       while (Ok && Left > 0) {
                           ULONG Written = 0;
                           const ULONG Chunk = static_cast<ULONG>(std::min<size_t>(Left, size_t(1) << 30));
                           if (FAILED(Stream->Write(P, Chunk, &Written)) || Written == 0) Ok = false;
                           P += Written;
                           Left -= Written;
                       }
                   });
        return Ok;
    } catch (...) {
        // Measuring must never disturb the caller: any failure is only "no size".
        return false;
    }
}

void EncodeJpegToSink(TBitmap32* Bitmap, Integer Quality, const std::function<void(const uint8_t*, size_t)>& Sink,
                      Integer StripeMcuRows)
{
    if (!Bitmap || Bitmap->Empty()) throw EJPEG(u"There is no picture to compress");
    EncodeJpeg(Bitmap->Width(), Bitmap->Height(), JCS_EXT_BGRA, 4, Quality, RowsOverWhite(Bitmap), Sink, StripeMcuRows);
}

std::vector<uint8_t> EncodeJpegBytes(TBitmap32* Bitmap, Integer Quality, Integer StripeMcuRows)
{
    std::vector<uint8_t> Bytes;
    EncodeJpegToSink(
        Bitmap, Quality, [&](const uint8_t* Data, size_t Size) { Bytes.insert(Bytes.end(), Data, Data + Size); },
        StripeMcuRows);
    return Bytes;
}
