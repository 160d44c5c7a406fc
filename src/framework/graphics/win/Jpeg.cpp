/*
 * Converts between JPEG data and 24-bit bitmaps through libjpeg, and keeps a picture as compressed
 * bytes (FData), a bitmap (FBitmap) or both. Loading decodes at once and keeps the two; assigning
 * a bitmap drops the bytes, which are made again when the picture is saved. DIBNeeded and
 * JPEGNeeded fill in whichever half is absent, through Decode and Encode. These two report libjpeg
 * failures as false plus a message in TJpegError, and the class methods turn that into EJPEG.
 */
#include "framework/graphics/win/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which jumps back here; only
// C data lies between the jump and its target.
struct TJpegError {
    // Must stay the first member: OnErrorExit casts libjpeg's pointer to the manager back to the
    // whole struct.
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    uint8_t* Row = nullptr;  // malloc'ed work row, freed after a jump too
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// since the code jumped to destroys Info.
void OnErrorExit(j_common_ptr Info)
{
    auto* err = reinterpret_cast<TJpegError*>(Info->err);
    err->Manager.format_message(Info, err->Message);
    longjmp(err->Jump, 1);
}

// Replaces the default handler, which writes warnings to stderr.
void OnOutputMessage(j_common_ptr) {}

// A null or empty Detail leaves out the part in brackets.
[[noreturn]] void Invalid(const char* Detail)
{
    throw EJPEG(u"JPEG image is not valid" + (Detail && *Detail ? u" (" + Str(Detail) + u")" : String()));
}

// Decodes into Image (pf24bit); false with Err.Message on failure.
bool Decode(const uint8_t* Data, size_t Size, TDibImage& Image, TJpegError& Err)
{
    jpeg_decompress_struct cinfo;
    // Fills the whole manager with defaults, so the two handlers are set after it.
    cinfo.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = OnErrorExit;
    Err.Manager.output_message = OnOutputMessage;
    Err.Message[0] = 0;
    // Set before the decompressor is created, as creating it can already fail. The row pointer
    // lives in the caller's Err because a local changed after setjmp has no reliable value after
    // the jump.
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(Err.Row);
        Err.Row = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The bytes are read in place, not copied: Data must stay valid until decoding ends.
    jpeg_mem_src(&cinfo, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&cinfo, TRUE);
    // Held to the limit before the decompressor allocates its buffers (a
    // progressive picture's take the whole picture).
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        const Int64 w = cinfo.image_width, h = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        if (w > 0 && h > 0) throw EPictureSizeRefused(w, h);
        std::snprintf(Err.Message, sizeof Err.Message, "unsupported size");
        return false;
    }
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is done below. Other
    // pictures come out as blue, green, red, the byte order of a pf24bit row, and are decoded
    // straight into the image.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (!PictureSizeAllowed(cinfo.output_width, cinfo.output_height)) {
        std::snprintf(Err.Message, sizeof Err.Message, "unsupported size");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Allocation may throw: no libjpeg code is running now, but its state must go.
    try {
        Image.Allocate(static_cast<Integer>(cinfo.output_width), static_cast<Integer>(cinfo.output_height), pf24bit);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    if (cmyk) {
        Err.Row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(cinfo.output_width) * 4));
        if (!Err.Row) {
            jpeg_destroy_decompress(&cinfo);
            throw EOutOfMemory(u"Out of memory");
        }
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        Integer y = static_cast<Integer>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? Err.Row : Image.ScanLine(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted (255 = no ink); others store ink amounts.
            const uint8_t* src = Err.Row;
            uint8_t* dst = Image.ScanLine(y);
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                int c = src[4 * x], m = src[4 * x + 1], ye = src[4 * x + 2], k = src[4 * x + 3];
                if (!cinfo.saw_Adobe_marker) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                // Each colour: (1 - ink) * (1 - black), as bytes with rounding.
                dst[3 * x + 2] = static_cast<uint8_t>((c * k + 127) / 255);
                // With m = 150 and k = 200, green is (30000 + 127) / 255 = 118; the exact value is
                // 117.6.
                dst[3 * x + 1] = static_cast<uint8_t>((m * k + 127) / 255);
                dst[3 * x] = static_cast<uint8_t>((ye * k + 127) / 255);
            }
        }
    }
    // Valid only once every row has been read; an error here still jumps to the setjmp above.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(Err.Row);
    Err.Row = nullptr;
    return true;
}

// Encodes pf24bit Image; Out is malloc'ed by libjpeg (free it). False on failure.
bool Encode(const TDibImage& Image, int Quality, unsigned char** Out, unsigned long* OutSize, TJpegError& Err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = OnErrorExit;
    Err.Manager.output_message = OnOutputMessage;
    Err.Message[0] = 0;
    if (setjmp(Err.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With Out null and OutSize 0 on entry, as Compress passes them, libjpeg allocates the buffer
    // itself. Both are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, Out, OutSize);
    cinfo.image_width = static_cast<JDIMENSION>(Image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(Image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
    // that is set afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, Quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast only satisfies libjpeg's type: the row is read, not written.
        JSAMPROW row = const_cast<JSAMPROW>(Image.ScanLine(static_cast<Integer>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const { return FData.empty() && (!FBitmap || FBitmap->Empty()); }

// Reads the bitmap's size without decoding; 0 when there is no bitmap.
Integer TJPEGImage::Width() const { return FBitmap ? FBitmap->Width() : 0; }

Integer TJPEGImage::Height() const { return FBitmap ? FBitmap->Height() : 0; }

std::unique_ptr<TGraphic> TJPEGImage::NewOfSameClass() const { return std::make_unique<TJPEGImage>(); }

void TJPEGImage::SetWidth(Integer Value)
{
    if (Value != Width()) throw EInvalidGraphicOperation(u"Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(Integer Value)
{
    if (Value != Height()) throw EInvalidGraphicOperation(u"Cannot change the size of a JPEG image");
}

// Existing compressed data stays as it is: the new quality counts from the next Compress.
void TJPEGImage::SetCompressionQuality(TJPEGQualityRange Value) { FQuality = std::clamp<Integer>(Value, 1, 100); }

void TJPEGImage::Assign(TPersistent* Source)
{
    // Clears both halves but keeps the quality.
    if (!Source) {
        FData.clear();
        FBitmap.reset();
        Changed();
        return;
    }
    if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
        if (j == this) return;
        FData = j->FData;
        FQuality = j->FQuality;
        if (j->FBitmap) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(j->FBitmap.get());
        } else {
            FBitmap.reset();
        }
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // Built apart and moved in when ready, so an exception on the way leaves the old picture
        // whole.
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(b);
        copy->SetPixelFormat(pf24bit);
        FBitmap = std::move(copy);
        // Old bytes left here would make JPEGNeeded skip compressing, and the previous picture
        // would be saved.
        FData.clear();
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest)
{
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        DIBNeeded();
        if (FBitmap) b->Assign(FBitmap.get());
        else b->Assign(nullptr);
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TJPEGImage::DIBNeeded()
{
    // With neither half present this returns quietly, so callers still test FBitmap.
    if (FBitmap || FData.empty()) return;
    TDibImage img;
    TJpegError err;
    if (!Decode(FData.data(), FData.size(), img, err)) Invalid(err.Message);
    auto b = std::make_unique<TBitmap>();
    b->SetDib(img);
    FBitmap = std::move(b);
}

void TJPEGImage::Compress()
{
    if (!FBitmap || FBitmap->Empty()) throw EJPEG(u"There is no picture to compress");
    TDibImage img;
    FBitmap->GetDib(img);
    // Encode tells libjpeg that each pixel has three bytes.
    if (img.PixelFormat != pf24bit) img = ConvertDib(img, pf24bit);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    TJpegError err;
    bool ok = Encode(img, FQuality, &out, &size, err);
    // Owns libjpeg's buffer before anything below can throw; it came from malloc, hence free.
    std::unique_ptr<unsigned char, decltype(&std::free)> hold(out, &std::free);
    if (!ok) throw EJPEG(u"Cannot compress the JPEG image (" + Str(err.Message) + u")");
    // Reached only on success, so a failure keeps the earlier bytes. The bitmap is not decoded
    // again and keeps its exact pixels.
    FData.assign(out, out + size);
}

// Raises EJPEG through Compress when there is no bitmap either.
void TJPEGImage::JPEGNeeded()
{
    if (FData.empty()) Compress();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& R)
{
    DIBNeeded();
    if (FBitmap) FBitmap->Draw(ACanvas, R);
}

void TJPEGImage::LoadFromStream(TStream* Stream)
{
    Int64 n = Stream->Size() - Stream->Position();
    // The upper limit keeps the count within the Integer that ReadBuffer takes.
    if (n <= 0 || n > 0x7FFFFFFF) Invalid("no data");
    std::vector<uint8_t> data(static_cast<size_t>(n));
    Stream->ReadBuffer(data.data(), static_cast<Integer>(n));
    TDibImage img;
    TJpegError err;
    // Decoded into locals first: bad data raises EJPEG and leaves the current picture untouched.
    if (!Decode(data.data(), data.size(), img, err)) Invalid(err.Message);
    auto b = std::make_unique<TBitmap>();
    b->SetDib(img);
    FBitmap = std::move(b);
    FData = std::move(data);
    Changed();
}

void TJPEGImage::SaveToStream(TStream* Stream)
{
    // Data already held is written byte for byte, so loading and saving again loses no quality.
    JPEGNeeded();
    Stream->WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}
