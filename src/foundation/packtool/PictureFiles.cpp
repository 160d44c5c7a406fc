/*
 * Turns a picture into the bytes of a complete file, held in memory. JPEG and PNG go row by row
 * through RowBytes into the library, with a small owner struct around the library's state; the two
 * BMP forms go through a memory stream that StreamBytes copies out. An empty picture makes the
 * JPEG and PNG encoders throw before the library is touched, while an error inside either library
 * prints a message and ends the process.
 */
#include "foundation/packtool/PictureFiles.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "framework/graphics/BmpFormat.h"
#include "framework/runtime/Classes.h"

namespace Files {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes StreamBytes(TMemoryStream& Stream)
{
    const auto* P = static_cast<const uint8_t*>(Stream.Memory());
    return Bytes(P, P + Stream.Size());
}

// Row Y as R, G, B (and A) bytes.
void RowBytes(const Kit::TImage& Image, int Y, bool Alpha, uint8_t* Out)
{
    for (int X = 0; X < Image.Width(); ++X) {
        const TColor32 C = Image.Pixel(X, Y);
        *Out++ = uint8_t(C >> 16);
        *Out++ = uint8_t(C >> 8);
        *Out++ = uint8_t(C);
        if (Alpha) *Out++ = uint8_t(C >> 24);
    }
}

// The libraries' errors end the tool: nothing is unwound through their C frames.
[[noreturn]] void Fail(const char* Library, const char* Message)
{
    std::fprintf(stderr, "MakeStockContent: %s: %s\n", Library, Message);
    std::exit(1);
}

[[noreturn]] void JpegError(j_common_ptr Info)
{
    char Text[JMSG_LENGTH_MAX];
    (*Info->err->format_message)(Info, Text);
    Fail("libjpeg", Text);
}

// A compressor destroyed on every way out.
struct TJpegCompressor {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    TJpegCompressor()
    {
        // The error handler has to be in place before jpeg_create_compress, which can already
        // report an error. Info points at Errors, so the struct must stay where it was built.
        Info.err = jpeg_std_error(&Errors);
        Errors.error_exit = JpegError;
        jpeg_create_compress(&Info);
    }
    ~TJpegCompressor() { jpeg_destroy_compress(&Info); }
};

struct TPngWriter {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    TPngWriter()
    {
        // libpng must not get control back from its error function; Fail exits, so no setjmp is
        // needed.
        Png = png_create_write_struct(
            PNG_LIBPNG_VER_STRING, nullptr, [](png_structp, png_const_charp Message) { Fail("libpng", Message); },
            nullptr);
        if (!Png) Fail("libpng", "out of memory");
        Info = png_create_info_struct(Png);
    }
    ~TPngWriter() { png_destroy_write_struct(&Png, &Info); }
};

}  // namespace

Bytes EncodeJpeg(const Kit::TImage& Image, int Quality)
{
    const int W = Image.Width(), H = Image.Height();
    if (W <= 0 || H <= 0) throw std::runtime_error("JPEG: empty picture");
    TJpegCompressor C;
    unsigned char* Out = nullptr;
    unsigned long OutSize = 0;
    // libjpeg allocates the output and may replace it as it grows; Out and OutSize hold the result
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&C.Info, &Out, &OutSize);
    C.Info.image_width = JDIMENSION(W);
    C.Info.image_height = JDIMENSION(H);
    C.Info.input_components = 3;
    C.Info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and create comp_info, so the colour space is set
    // before this call, and quality and sampling after it.
    jpeg_set_defaults(&C.Info);
    jpeg_set_quality(&C.Info, Quality, TRUE);
    // 4:2:0 for larger pictures, full colour for the small ones.
    const int Sampling = W * H >= 100000 ? 2 : 1;
    C.Info.comp_info[0].h_samp_factor = C.Info.comp_info[0].v_samp_factor = Sampling;
    C.Info.optimize_coding = TRUE;
    C.Info.dct_method = JDCT_ISLOW;  // the same bits on every processor
    jpeg_start_compress(&C.Info, TRUE);
    std::vector<uint8_t> Row(size_t(W) * 3);
    while (C.Info.next_scanline < C.Info.image_height) {
        RowBytes(Image, int(C.Info.next_scanline), false, Row.data());
        JSAMPROW P = Row.data();
        jpeg_write_scanlines(&C.Info, &P, 1);
    }
    jpeg_finish_compress(&C.Info);
    // The buffer came from malloc inside libjpeg and is the caller's to free, after the copy.
    Bytes Result(Out, Out + OutSize);
    std::free(Out);
    return Result;
}

Bytes EncodePng(const Kit::TImage& Image, bool Alpha)
{
    const int W = Image.Width(), H = Image.Height();
    if (W <= 0 || H <= 0) throw std::runtime_error("PNG: empty picture");
    TPngWriter P;
    Bytes Result;
    // libpng hands its output over in pieces; the lambda finds Result through the io pointer and
    // appends them.
    png_set_write_fn(
        P.Png, &Result,
        [](png_structp Png, png_bytep Data, png_size_t Size) {
            auto* Out = static_cast<Bytes*>(png_get_io_ptr(Png));
            Out->insert(Out->end(), Data, Data + Size);
        },
        nullptr);
    png_set_IHDR(P.Png, P.Info, png_uint_32(W), png_uint_32(H), 8, Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(P.Png, 9);
    png_write_info(P.Png, P.Info);
    std::vector<uint8_t> Row(size_t(W) * (Alpha ? 4 : 3));
    for (int Y = 0; Y < H; ++Y) {
        RowBytes(Image, Y, Alpha, Row.data());
        png_write_row(P.Png, Row.data());
    }
    png_write_end(P.Png, nullptr);
    return Result;
}

Bytes EncodeBmp24(const Kit::TImage& Image)
{
    const Kit::TImage Flat = Image.Flattened(Kit::Rgb(0xFFFFFF));
    TDibImage Dib;
    Dib.Allocate(Flat.Width(), Flat.Height(), pf24bit);
    // ScanLine picks the target row, so this loop needn't know in which order the DIB stores its
    // rows.
    for (int Y = 0; Y < Flat.Height(); ++Y)
        EncodeScanline(Flat.Bitmap()->GetPixelPtr(0, Y), pf24bit, Flat.Width(), Dib.ScanLine(Y));
    TMemoryStream Stream;
    WriteBmp(&Stream, Dib);
    return StreamBytes(Stream);
}

Bytes EncodeBitmap32(const Kit::TImage& Image)
{
    TMemoryStream Stream;
    Image.Bitmap()->SaveToStream(&Stream, false);
    return StreamBytes(Stream);
}

}  // namespace Files
