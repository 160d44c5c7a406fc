// What the JPEG decode at an eighth must agree with: libjpeg's own decode of
// the same bytes at 1/8 into BGRA, and whether libjpeg found the data cut
// short or could not read it at all. Shared by the test and the fuzz target.
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "foundation/HyFileUtils_JpegEighth.h"

namespace JpegEighthCheck {

struct TPicture {
    bool Read = false;       // decoded to the end without a fatal error
    bool DataEnded = false;  // libjpeg made up rows after the data stopped
    uint32_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // BGRA, Width x 4 bytes a row
};

struct TLibjpegError {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    bool DataEnded = false;
};

// libjpeg at 1/8 (what the program's own JPEG road does with a thumbnail);
// pictures above MaxPixels are not decoded (Read false).
inline TPicture LibjpegEighth(const uint8_t* Data, size_t Size, size_t MaxPixels = size_t(1) << 22)
{
    TPicture Out;
    jpeg_decompress_struct Info;
    TLibjpegError Err;
    Info.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = [](j_common_ptr I) { longjmp(reinterpret_cast<TLibjpegError*>(I->err)->Jump, 1); };
    Err.Manager.output_message = [](j_common_ptr) {};
    Err.Manager.emit_message = [](j_common_ptr I, int Level) {
        auto* E = reinterpret_cast<TLibjpegError*>(I->err);
        if (Level < 0 && (E->Manager.msg_code == JWRN_JPEG_EOF || E->Manager.msg_code == JWRN_HIT_MARKER))
            E->DataEnded = true;
    };
    jpeg_create_decompress(&Info);
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return TPicture{};
    }
    jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    Info.scale_num = 1;
    Info.scale_denom = 8;
    jpeg_calc_output_dimensions(&Info);
    if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK ||
        size_t(Info.output_width) * Info.output_height > MaxPixels) {
        jpeg_destroy_decompress(&Info);
        return TPicture{};
    }
    jpeg_start_decompress(&Info);
    Out.Width = Info.output_width;
    Out.Height = Info.output_height;
    Out.Pixels.resize(size_t(Out.Width) * Out.Height * 4);
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Out.Pixels.data() + size_t(Info.output_scanline) * Out.Width * 4;
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    Out.Read = true;
    Out.DataEnded = Err.DataEnded;
    return Out;
}

// Bytes given in reads of at most Step bytes (a file read in pieces).
class TStepSource : public TJpegEighthSource {
public:
    TStepSource(const uint8_t* Data, size_t Size, size_t Step) : FData(Data), FSize(Size), FStep(Step) {}
    size_t Read(uint8_t* Buffer, size_t Size) override
    {
        const size_t N = std::min({Size, FStep, FSize - FPos});
        if (N) std::memcpy(Buffer, FData + FPos, N);
        FPos += N;
        return N;
    }

private:
    const uint8_t* FData;
    size_t FSize, FStep, FPos = 0;
};

// A picture in memory, refusing sizes above MaxPixels.
class TMemoryTarget : public TJpegEighthTarget {
public:
    explicit TMemoryTarget(size_t MaxPixels = size_t(1) << 22) : FMax(MaxPixels) {}
    bool Start(uint32_t W, uint32_t H) override
    {
        if (size_t(W) * H > FMax) return false;
        Picture.Width = W;
        Picture.Height = H;
        Picture.Pixels.assign(size_t(W) * H * 4, 0);
        return true;
    }
    uint8_t* Row(uint32_t Y) override { return Picture.Pixels.data() + size_t(Y) * Picture.Width * 4; }

    TPicture Picture;

private:
    size_t FMax;
};

// The decode at an eighth of Data, read in pieces of Step bytes.
inline TJpegEighthResult Eighth(const uint8_t* Data, size_t Size, size_t Step, TPicture& Picture,
                                size_t BufferSize = 4096)
{
    TStepSource Source(Data, Size, Step);
    TMemoryTarget Target;
    std::vector<uint8_t> Buffer(BufferSize);
    const TJpegEighthResult Result = DecodeJpegEighth(Source, Target, Buffer.data(), Buffer.size());
    Picture = std::move(Target.Picture);
    Picture.Read = Result == TJpegEighthResult::Decoded;
    return Result;
}

// The law: a picture this decode gives is the one libjpeg gives from a whole,
// readable file (libjpeg found nothing missing), to the byte.
inline bool AgreesWithLibjpeg(const TPicture& Ours, const TPicture& Libjpeg)
{
    return Libjpeg.Read && !Libjpeg.DataEnded && Ours.Width == Libjpeg.Width && Ours.Height == Libjpeg.Height &&
           Ours.Pixels == Libjpeg.Pixels;
}

}  // namespace JpegEighthCheck
