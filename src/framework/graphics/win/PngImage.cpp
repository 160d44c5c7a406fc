#include "framework/graphics/win/PngImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "framework/graphics/PngChunkRules.h"
#include "framework/graphics/PngChunkWalk.h"
#include "framework/graphics/PngEncoder.h"

namespace {

// libpng reports errors by longjmp. Everything it runs over is plain C data
// owned by these structures, released by whoever catches the jump; C++
// exceptions never pass through libpng.
struct TPngBuffer {
    uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
};

struct TPngContext {
    TPngBuffer Buffer;
    char Message[200] = "";
    // The size of a picture refused for its pixels (0 x 0 for any other fault).
    uint32_t RefusedWidth = 0, RefusedHeight = 0;
};

void OnError(png_structp Png, png_const_charp Message)
{
    auto* ctx = static_cast<TPngContext*>(png_get_error_ptr(Png));
    std::snprintf(ctx->Message, sizeof ctx->Message, "%s", Message);
    png_longjmp(Png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromBuffer(png_structp Png, png_bytep Out, png_size_t Count)
{
    auto* ctx = static_cast<TPngContext*>(png_get_io_ptr(Png));
    if (ctx->Buffer.Size - ctx->Buffer.Pos < Count) png_error(Png, "unexpected end of data");
    std::memcpy(Out, ctx->Buffer.Data + ctx->Buffer.Pos, Count);
    ctx->Buffer.Pos += Count;
}

// The decoded picture: interleaved rows of blue, green, red (and alpha).
struct TDecoded {
    uint32_t Width = 0, Height = 0;
    bool Alpha = false;
    uint8_t* Pixels = nullptr;  // malloc'ed
    png_bytep* Rows = nullptr;  // malloc'ed
};

// False (with Ctx.Message) when the data is not a readable PNG.
bool Decode(TPngContext& Ctx, TDecoded& Out)
{
    png_structp png = PngChunkRules::CreateReader(&Ctx, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::free(Out.Pixels);
        std::free(Out.Rows);
        Out.Pixels = nullptr;
        Out.Rows = nullptr;
        return false;
    }
    png_set_read_fn(png, &Ctx, ReadFromBuffer);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    // Refused before anything is allocated.
    if (w > 0 && h > 0 && !PictureSizeAllowed(w, h)) {
        Ctx.RefusedWidth = w;
        Ctx.RefusedHeight = h;
        png_error(png, "picture too large");
    }
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_scale_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<size_t>(w) * (alpha ? 4 : 3)) png_error(png, "unexpected row layout");
    Out.Pixels = static_cast<uint8_t*>(std::malloc(rowBytes * h + 1));
    Out.Rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h + 1));
    if (!Out.Pixels || !Out.Rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) Out.Rows[y] = Out.Pixels + rowBytes * y;
    png_read_image(png, Out.Rows);
    // Nothing after the image data is read (PngChunkWalk.h).
    png_destroy_read_struct(&png, &info, nullptr);
    Out.Width = w;
    Out.Height = h;
    Out.Alpha = alpha;
    return true;
}

[[noreturn]] void Invalid(const char* Detail)
{
    throw EPNGError(u"PNG image is not valid" + (Detail && *Detail ? u" (" + Str(Detail) + u")" : String()));
}

uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

}  // namespace

std::unique_ptr<TPngImage> TPngImage::CreateBlank(Cardinal ColorType, Cardinal BitDepth, Integer Width,
                                                  Integer Height)
{
    if ((ColorType != COLOR_RGB && ColorType != COLOR_RGBALPHA) || BitDepth != 8)
        throw EPNGError(u"Only 8-bit RGB and RGBA pictures can be created");
    if (Width <= 0 || Height <= 0) throw EPNGError(u"Invalid picture size");
    auto png = std::make_unique<TPngImage>();
    png->FColorType = static_cast<Byte>(ColorType);
    png->Resize(Width, Height);
    return png;
}

void TPngImage::Resize(Integer AWidth, Integer AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight) return;
    std::vector<uint8_t> rgb(static_cast<size_t>(AWidth) * AHeight * 3, 0);
    std::vector<uint8_t> alpha(FColorType == COLOR_RGBALPHA ? static_cast<size_t>(AWidth) * AHeight : 0, 0);
    Integer w = std::min(AWidth, FWidth);
    for (Integer y = 0; y < std::min(AHeight, FHeight); ++y) {
        std::memcpy(&rgb[static_cast<size_t>(y) * AWidth * 3], &FRgb[static_cast<size_t>(y) * FWidth * 3],
                    static_cast<size_t>(w) * 3);
        if (!alpha.empty())
            std::memcpy(&alpha[static_cast<size_t>(y) * AWidth], &FAlpha[static_cast<size_t>(y) * FWidth],
                        static_cast<size_t>(w));
    }
    FRgb = std::move(rgb);
    FAlpha = std::move(alpha);
    FWidth = AWidth;
    FHeight = AHeight;
    Changed();
}

uint8_t* TPngImage::Scanline(Integer Row)
{
    if (Row < 0 || Row >= FHeight) throw EInvalidGraphic(u"Scan line index out of range");
    return FRgb.data() + static_cast<size_t>(Row) * FWidth * 3;
}

uint8_t* TPngImage::AlphaScanline(Integer Row)
{
    if (FColorType != COLOR_RGBALPHA) return nullptr;
    if (Row < 0 || Row >= FHeight) throw EInvalidGraphic(u"Scan line index out of range");
    return FAlpha.data() + static_cast<size_t>(Row) * FWidth;
}

bool TPngImage::Empty() const { return FWidth == 0 || FHeight == 0; }

Integer TPngImage::Width() const { return FWidth; }

Integer TPngImage::Height() const { return FHeight; }

void TPngImage::SetWidth(Integer Value) { Resize(Value, FHeight); }

void TPngImage::SetHeight(Integer Value) { Resize(FWidth, Value); }

std::unique_ptr<TGraphic> TPngImage::NewOfSameClass() const { return std::make_unique<TPngImage>(); }

void TPngImage::Assign(TPersistent* Source)
{
    if (!Source) {
        FWidth = FHeight = 0;
        FRgb.clear();
        FAlpha.clear();
        FColorType = COLOR_RGB;
        Changed();
        return;
    }
    if (auto* p = dynamic_cast<TPngImage*>(Source)) {
        if (p == this) return;
        FWidth = p->FWidth;
        FHeight = p->FHeight;
        FColorType = p->FColorType;
        FRgb = p->FRgb;
        FAlpha = p->FAlpha;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        TDibImage img;
        b->GetDib(img);
        bool alpha = PixelFormatBits(img.PixelFormat) == 32 && b->AlphaFormat() != afIgnored;
        bool premultiplied = b->AlphaFormat() == afPremultiplied;
        FColorType = alpha ? COLOR_RGBALPHA : COLOR_RGB;
        FWidth = img.Empty() ? 0 : img.Width;
        FHeight = img.Empty() ? 0 : img.Height;
        FRgb.assign(static_cast<size_t>(FWidth) * FHeight * 3, 0);
        FAlpha.assign(alpha ? static_cast<size_t>(FWidth) * FHeight : 0, 0);
        std::vector<uint32_t> row(static_cast<size_t>(FWidth));
        for (Integer y = 0; y < FHeight; ++y) {
            DecodeScanline(img.ScanLine(y), img.PixelFormat, img.Palette, FWidth, row.data());
            uint8_t* rgb = Scanline(y);
            for (Integer x = 0; x < FWidth; ++x) {
                uint32_t c = row[x], a = c >> 24;
                uint32_t bgr[3] = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
                for (int k = 0; k < 3; ++k) {
                    // Premultiplied colours back to straight ones: c * 255 / a, rounded.
                    uint32_t v = premultiplied && a ? std::min<uint32_t>((bgr[k] * 255 + a / 2) / a, 255) : bgr[k];
                    rgb[3 * x + k] = static_cast<uint8_t>(v);
                }
                if (alpha) FAlpha[static_cast<size_t>(y) * FWidth + x] = static_cast<uint8_t>(a);
            }
        }
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest)
{
    auto* b = dynamic_cast<TBitmap*>(Dest);
    if (!b) {
        TGraphic::AssignTo(Dest);
        return;
    }
    bool alpha = FColorType == COLOR_RGBALPHA;
    TDibImage img;
    img.Allocate(FWidth, FHeight, alpha ? pf32bit : pf24bit);
    for (Integer y = 0; y < FHeight && !img.Empty(); ++y) {
        const uint8_t* rgb = FRgb.data() + static_cast<size_t>(y) * FWidth * 3;
        uint8_t* dst = img.ScanLine(y);
        if (!alpha) {
            std::memcpy(dst, rgb, static_cast<size_t>(FWidth) * 3);
            continue;
        }
        const uint8_t* a = FAlpha.data() + static_cast<size_t>(y) * FWidth;
        for (Integer x = 0; x < FWidth; ++x) {
            dst[4 * x] = rgb[3 * x];
            dst[4 * x + 1] = rgb[3 * x + 1];
            dst[4 * x + 2] = rgb[3 * x + 2];
            dst[4 * x + 3] = a[x];
        }
    }
    b->SetDib(img);
    b->SetAlphaFormat(alpha ? afDefined : afIgnored);
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& R)
{
    if (Empty()) return;
    TBitmap b;
    AssignTo(&b);
    b.Draw(ACanvas, R);
}

void TPngImage::LoadFromStream(TStream* Stream)
{
    // The chunks libpng reads for the pixels are gathered by the readers'
    // one chunk walk, up to where the image data ends (PngChunkWalk.h): the
    // header, palette, transparency and image data, each of the first three
    // within a palette's size.
    // Another ancillary chunk (or a transparency that long) is passed over
    // unread, whatever it claims, as libpng would pass it over; a palette
    // that long is only its check sum, read in pieces. A chunk that cannot
    // be taken (a claim past the data, a type that is no chunk type) ends the
    // gathering with its header, so that libpng judges it where it reaches
    // it and only then. The stream is left after the end chunk when the
    // chunks up to it are whole, so that a PNG inside a larger stream is
    // read exactly.
    const Int64 start = Stream->Position(), avail = Stream->Size() - start;
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (avail < 8) Invalid("too short");
    std::vector<uint8_t> data(8);
    Stream->ReadBuffer(data.data(), 8);
    if (std::memcmp(data.data(), Signature, 8) != 0) Invalid("no PNG signature");
    auto Append = [&](const uint8_t* Head, uint32_t Length, uint32_t Crc) {
        const uint8_t Tail[4] = {static_cast<uint8_t>(Crc >> 24), static_cast<uint8_t>(Crc >> 16),
                                 static_cast<uint8_t>(Crc >> 8), static_cast<uint8_t>(Crc)};
        const uint8_t Len[4] = {static_cast<uint8_t>(Length >> 24), static_cast<uint8_t>(Length >> 16),
                                static_cast<uint8_t>(Length >> 8), static_cast<uint8_t>(Length)};
        data.insert(data.end(), Len, Len + 4);
        data.insert(data.end(), Head + 4, Head + 8);
        data.insert(data.end(), Tail, Tail + 4);
    };
    PngChunkRules::TPngChunkWalk walk;
    using PngChunkRules::TChunkKind;
    Int64 used = 8;
    for (bool more = true; more;) {
        if (avail - used < 8) break;  // libpng finds the end, if it reads that far
        uint8_t head[8];
        Stream->ReadBuffer(head, 8);
        const uint32_t length = BigEndian32(head);
        const TChunkKind kind = walk.Next(head, avail - used);
        switch (kind) {
            case TChunkKind::DataEnded:
            case TChunkKind::Malformed:
            case TChunkKind::Cut:
                // The image data has ended, or the chunk cannot be taken:
                // libpng reads no further than this chunk's header, and only
                // when the data wants more. Image data cut short is read as
                // far as the data goes, as from a file.
                data.insert(data.end(), head, head + 8);
                if (kind == TChunkKind::Cut && std::memcmp(head + 4, "IDAT", 4) == 0) {
                    const size_t at = data.size(), rest = static_cast<size_t>(avail - used - 8);
                    data.resize(at + rest);
                    Stream->ReadBuffer(data.data() + at, static_cast<Integer>(rest));
                }
                Stream->SetPosition(start + used);
                more = false;
                continue;
            default: break;
        }
        used += 12 + static_cast<Int64>(length);
        const bool small = length <= PngChunkRules::MaxPaletteBytes;
        if (kind == TChunkKind::ImageData ||
            (small && (kind == TChunkKind::Header || kind == TChunkKind::Palette || kind == TChunkKind::End ||
                       kind == TChunkKind::Transparency))) {
            const size_t at = data.size();
            data.resize(at + 12 + static_cast<size_t>(length));
            std::memcpy(data.data() + at, head, 8);
            Stream->ReadBuffer(data.data() + at + 8, static_cast<Integer>(length + 4));
        } else if (kind == TChunkKind::Palette) {
            // Too long for any palette: libpng passes it over in a picture
            // that is not indexed, and refuses it in an indexed one. In its
            // place one of a length no palette has (the same verdicts),
            // whose check sum fails where the chunk's does.
            const uint8_t* type = head + 4;
            uLong crc = crc32(0, type, 4);
            std::vector<uint8_t> piece(64 * 1024);
            for (uint32_t left = length; left > 0;) {
                const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(piece.size()));
                Stream->ReadBuffer(piece.data(), static_cast<Integer>(n));
                crc = crc32(crc, piece.data(), n);
                left -= n;
            }
            uint8_t stored[4];
            Stream->ReadBuffer(stored, 4);
            const uint8_t one = 0;
            const uint32_t fresh = static_cast<uint32_t>(crc32(crc32(0, type, 4), &one, 1));
            Append(head, 1, BigEndian32(stored) == static_cast<uint32_t>(crc) ? fresh : ~fresh);
            data.insert(data.end() - 4, one);
        } else if (kind != TChunkKind::Ancillary && kind != TChunkKind::Transparency) {
            Invalid(kind == TChunkKind::Critical ? "unhandled critical chunk" : "chunk too long");
        } else {
            // In its place a chunk of its type with no data, so that libpng
            // meets the chunks in the file's order (one between two parts of
            // the image data still cuts them apart).
            Stream->SetPosition(Stream->Position() + static_cast<Int64>(length) + 4);
            Append(head, 0, static_cast<uint32_t>(crc32(0, head + 4, 4)));
        }
    }
    const bool inData = walk.InData();
    if (inData) {
        // What follows the picture is passed over up to the end chunk, as
        // long as each chunk lies whole in the data; the stream is left
        // before the first that does not.
        for (;;) {
            const Int64 at = Stream->Position();
            uint8_t head[8];
            if (start + avail - at < 12 || Stream->Read(head, 8) != 8) break;
            const uint32_t length = BigEndian32(head);
            if (length > PngChunkRules::MaxChunkLength || start + avail - at - 12 < static_cast<Int64>(length)) {
                Stream->SetPosition(at);
                break;
            }
            Stream->SetPosition(at + 12 + static_cast<Int64>(length));
            if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        }
    }

    TPngContext ctx;
    ctx.Buffer.Data = data.data();
    ctx.Buffer.Size = data.size();
    TDecoded out;
    if (!Decode(ctx, out)) {
        if (ctx.RefusedWidth) throw EPictureSizeRefused(ctx.RefusedWidth, ctx.RefusedHeight);
        Invalid(ctx.Message);
    }
    FWidth = static_cast<Integer>(out.Width);
    FHeight = static_cast<Integer>(out.Height);
    FColorType = out.Alpha ? COLOR_RGBALPHA : COLOR_RGB;
    size_t n = static_cast<size_t>(FWidth) * FHeight;
    FRgb.resize(n * 3);
    FAlpha.assign(out.Alpha ? n : 0, 0);
    if (!out.Alpha) {
        std::memcpy(FRgb.data(), out.Pixels, n * 3);
    } else {
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&FRgb[3 * i], out.Pixels + 4 * i, 3);
            FAlpha[i] = out.Pixels[4 * i + 3];
        }
    }
    std::free(out.Pixels);
    std::free(out.Rows);
    Changed();
}

void TPngImage::SaveToStream(TStream* Stream)
{
    if (Empty()) throw EPNGError(u"Cannot save an empty PNG image");
    const bool alpha = FColorType == COLOR_RGBALPHA;
    EncodePng(
        FWidth, FHeight, alpha,
        [&](Integer y, uint8_t* out) {
            const uint8_t* bgr = FRgb.data() + static_cast<size_t>(y) * FWidth * 3;
            const uint8_t* a = alpha ? FAlpha.data() + static_cast<size_t>(y) * FWidth : nullptr;
            for (Integer x = 0; x < FWidth; ++x, bgr += 3) {
                *out++ = bgr[2];
                *out++ = bgr[1];
                *out++ = bgr[0];
                if (a) *out++ = a[x];
            }
        },
        [Stream](const uint8_t* data, size_t size) { Stream->WriteBuffer(data, static_cast<Integer>(size)); });
}
