// Whole image-file operations on one large picture, timed by this program
// (there is no Google Benchmark for the Windows builds): run under Wine by
// scripts/bench-images.sh, which times the peers on the host beside it.
//   bench_HyFileUtils_Image PHOTO.jpg PHOTO.png OUTFOLDER [REPEATS [PHOTO30.jpg [PHOTO420.jpg PHOTO30_420.jpg]]]
// Prints one line per operation: name, median and fastest time in ms, and
// for the PNG writer the file's size in bytes. With a 30-megapixel JPEG (the
// largest picture the program opens: the thumbnails refuse a larger one as
// the open does) it also times its open and its thumbnails; with the two photos again with their
// chroma at half size each way (4:2:0, as cameras write them), their
// thumbnails too.
//   bench_HyFileUtils_Image --peak none|thumbnail PHOTO30.jpg
// does only that one thing and ends: scripts/bench-images.sh takes each
// run's peak memory from outside (the system's count of the process) and
// subtracts the run that does nothing.
//   bench_HyFileUtils_Image --small FOLDER [REPEATS]
// opens every picture file of FOLDER (small real files) as the program does,
// each the median of REPEATS, and its parts: the file read into memory, the
// bytes decoded into a new platform bitmap and into a portable one, a new
// platform bitmap of that size, and the system's share (the file opened, read
// with one read into memory written before, closed); one line per file, then
// the median of each over all files, and of the open over the files other
// than JPEGs (those scripts/bench-images.sh also opens natively on the host)
// and over the GIFs;
// and the files opened in turn (no open follows one of the same file;
// LM_BENCH_IN_TURN_EACH=1 prints each file's median of those too).
// LM_BENCH_ONLY=small_files_open,... times only those parts.
//
// Besides the program's own operations (file in, bitmap out; bitmap in, file
// out) it times the parts a peer's in-memory figure stands for: the JPEG
// decoded from bytes in memory into a bitmap that is new each time (what
// opening does) and into one that is reused, and the PNG encoded in memory
// on one thread and on every processor at each compression level.
// The opens named ..._1_thread run on this thread alone (no helper brings
// the new bitmap's pages in, no pass on other processors), beside the first
// touch of a new bitmap of that size on one thread: the floor of any open
// into fresh memory.
// LM_BENCH_ONLY=name,name,... times only those operations (for comparing two
// builds of it in one session).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "filters/FiltersStartup.h"
#include "foundation/HyFileUtils_Decode.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "foundation/win/HyMediaPack_Win.h"
#include "framework/graphics/PngEncoder.h"
#include "framework/runtime/Maths.h"
#include "framework/runtime/SysUtils.h"
#include "Component/Raster32/Ras32_System.h"
#include "WinTiming.h"

namespace {

// LM_BENCH_ONLY (names separated by commas) limits the run to those operations.
bool Wanted(const std::string& Name)
{
    const char* Only = std::getenv("LM_BENCH_ONLY");
    return !Only || !*Only || ("," + std::string(Only) + ",").find("," + Name + ",") != std::string::npos;
}

void Time(const std::string& Name, Integer Repeats, const std::function<void()>& Operation,
          const std::function<std::string()>& Extra = {})
{
    if (!Wanted(Name)) return;
    std::vector<double> Ms;
    for (Integer I = 0; I < Repeats; ++I) {
        double T0 = NowMs();
        Operation();
        Ms.push_back(NowMs() - T0);
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("%-34s %9.1f %9.1f %s\n", Name.c_str(), Ms[Ms.size() / 2], Ms.front(), Extra ? Extra().c_str() : "");
    std::fflush(stdout);
}

void Check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(stderr, "failed: %s\n", What);
        std::exit(1);
    }
}

// Two ways of the same work timed in turns (A B, then B A, and so on), so
// that a change in the machine's load falls on both alike; each one's
// median and fastest, and the ratio of the medians (B / A).
void TimeInTurns(const std::string& NameA, const std::string& NameB, Integer Repeats,
                 const std::function<void()>& A, const std::function<void()>& B)
{
    if (!Wanted(NameA) && !Wanted(NameB)) return;
    std::vector<double> MsA, MsB;
    for (Integer I = 0; I < Repeats; ++I)
        for (int Turn = 0; Turn < 2; ++Turn) {
            const bool First = (Turn == 0) == (I % 2 == 0);
            double T0 = NowMs();
            (First ? A : B)();
            (First ? MsA : MsB).push_back(NowMs() - T0);
        }
    std::sort(MsA.begin(), MsA.end());
    std::sort(MsB.begin(), MsB.end());
    const double MedianA = MsA[MsA.size() / 2], MedianB = MsB[MsB.size() / 2];
    std::printf("%-34s %9.1f %9.1f\n", NameA.c_str(), MedianA, MsA.front());
    std::printf("%-34s %9.1f %9.1f ratio=%.3f\n", NameB.c_str(), MedianB, MsB.front(), MedianB / MedianA);
    std::fflush(stdout);
}

// The open and its passes on this thread alone while it lives.
struct TOneThread {
    TFreshHelperLimit NoHelper{0};
    TOneThread() { SetPassThreadLimit(1); }
    ~TOneThread() { SetPassThreadLimit(0); }
};

std::vector<uint8_t> ReadFile(const String& Name)
{
    TFileStream F(Name, fmOpenRead | fmShareDenyNone);
    std::vector<uint8_t> Data(static_cast<size_t>(F.Size()));
    F.ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
    return Data;
}

struct TJumpError {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
};

// The decoder's settings of the program's JPEG path (libjpeg-turbo, BGRA
// rows straight into the bitmap), from bytes in memory.
void DecodeInto(const std::vector<uint8_t>& Data, TBitmap32& Bitmap)
{
    jpeg_decompress_struct Info;
    TJumpError Err;
    Info.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = [](j_common_ptr C) { std::longjmp(reinterpret_cast<TJumpError*>(C->err)->Jump, 1); };
    if (setjmp(Err.Jump)) Check(false, "jpeg data");
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Data.data(), static_cast<unsigned long>(Data.size()));
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&Info);
    if (Bitmap.Width() != Integer(Info.output_width) || Bitmap.Height() != Integer(Info.output_height))
        Bitmap.SetSize(Integer(Info.output_width), Integer(Info.output_height));
    jpeg_start_decompress(&Info);
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Rows[16];
        const JDIMENSION Count = std::min<JDIMENSION>(16, Info.output_height - Info.output_scanline);
        for (JDIMENSION I = 0; I < Count; ++I)
            Rows[I] = reinterpret_cast<JSAMPROW>(Bitmap.GetRowPtr(Integer(Info.output_scanline + I)));
        jpeg_read_scanlines(&Info, Rows, Count);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
}

// libjpeg-turbo's own loop with the program's JPEG writer's settings: the
// bitmap's BGRA rows as they lie handed to jpeg_write_scanlines one by one,
// into the library's memory destination (a restart marker every
// RestartInterval MCUs, 0: none): the encoder's own share of saving a JPEG.
// With Reused the destination is that vector's memory (its capacity kept
// from run to run), and the bytes are left in it.
std::vector<uint8_t> EncodeInMemory(TBitmap32& Bitmap, int Quality, unsigned RestartInterval = 0,
                                    std::vector<uint8_t>* Reused = nullptr)
{
    jpeg_compress_struct Info;
    TJumpError Err;
    Info.err = jpeg_std_error(&Err.Manager);
    Err.Manager.error_exit = [](j_common_ptr C) { std::longjmp(reinterpret_cast<TJumpError*>(C->err)->Jump, 1); };
    if (setjmp(Err.Jump)) Check(false, "jpeg encode");
    jpeg_create_compress(&Info);
    unsigned char* Out = Reused ? Reused->data() : nullptr;
    unsigned long Size = Reused ? static_cast<unsigned long>(Reused->size()) : 0;
    jpeg_mem_dest(&Info, &Out, &Size);
    Info.image_width = JDIMENSION(Bitmap.Width());
    Info.image_height = JDIMENSION(Bitmap.Height());
    Info.input_components = 4;
    Info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, Quality, TRUE);
    Info.restart_interval = RestartInterval;
    jpeg_start_compress(&Info, TRUE);
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(Bitmap.GetRowPtr(Integer(Info.next_scanline)));
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::vector<uint8_t> Bytes;
    if (Reused && Out == Reused->data()) {
        Reused->resize(Size);
        return Bytes;
    }
    Bytes.assign(Out, Out + Size);
    std::free(Out);
    return Bytes;
}

// The restart interval a JPEG declares (its DRI segment), 0 without one.
unsigned DeclaredRestartInterval(const std::vector<uint8_t>& File)
{
    for (size_t I = 2; I + 5 < File.size() && File[I] == 0xFF && File[I + 1] != 0xDA;
         I += 2 + (size_t(File[I + 2]) << 8 | File[I + 3]))
        if (File[I + 1] == 0xDD) return unsigned(File[I + 4]) << 8 | File[I + 5];
    return 0;
}

// The "--small" run: every picture file of Folder opened REPEATS times.
int TimeSmallFiles(const String& Folder, Integer Repeats)
{
    std::vector<String> Names;
    TSearchRec F;
    for (Integer R = FindFirst(Folder + u"*.*", faAnyFile, F); R == 0; R = FindNext(F))
        if (!(F.Attr & faDirectory) && F.Name[0] != u'.') Names.push_back(F.Name);
    FindClose(F);
    std::sort(Names.begin(), Names.end());
    static const char* const Parts[] = {"open",       "read_file",          "decode_memory", "decode_portable",
                                        "new_bitmap", "new_bitmap_written", "decode_platform", "read_file_kept"};
    constexpr int PartCount = 8;
    // LM_BENCH_ONLY names the parts to time as small_files_PART (and
    // small_files_open_in_turn); the others are 0.
    auto Median = [&](int Part, const std::function<void()>& Operation) {
        if (!Wanted(std::string("small_files_") + Parts[Part])) return 0.0;
        std::vector<double> Ms;
        for (Integer I = 0; I < Repeats; ++I) {
            const double T0 = NowMs();
            Operation();
            Ms.push_back(NowMs() - T0);
        }
        std::sort(Ms.begin(), Ms.end());
        return Ms[Ms.size() / 2];
    };
    std::vector<uint8_t> Kept(size_t(4) << 20);  // written (zeroed) here
    std::vector<std::vector<double>> All(PartCount);
    std::vector<double> OpenNoJpeg;  // the files the host's portable decoders also read
    std::vector<double> OpenGif;
    std::printf("# small files: %zu, %d repeats; ms per file:", Names.size(), Repeats);
    for (const char* Part : Parts) std::printf(" %s", Part);
    std::printf("\n");
    for (const String& Name : Names) {
        const String File = Folder + Name;
        bool HasAlpha;
        Integer BitDepth;
        std::unique_ptr<TBitmap32> First = LoadImageToBitmap32(File, HasAlpha, BitDepth);
        if (First->Empty()) {
            std::printf("%-40s not read\n", UTF8Encode(Name).c_str());
            continue;
        }
        const Integer W = First->Width(), H = First->Height();
        First.reset();
        TMemoryStream Bytes;
        Bytes.LoadFromFile(File);
        TImageHeader Header;
        ReadImageHeader(&Bytes, Header);
        double T[PartCount];
        T[0] = Median(0, [&] { Check(!LoadImageToBitmap32(File, HasAlpha, BitDepth)->Empty(), "small file"); });
        T[1] = Median(1, [&] {
            TMemoryStream M;
            M.LoadFromFile(File);
        });
        T[2] = Median(2, [&] { Check(!LoadImageBytesToBitmap32(Bytes, HasAlpha, BitDepth)->Empty(), "small bytes"); });
        auto DecodeInto = [&](TCustomBitmap32& B) {
            Bytes.SetPosition(0);
            switch (Header.Format) {
                case ifBmp: DecodeBmp(&Bytes, &B, HasAlpha, BitDepth); break;
                case ifPng: DecodePng(&Bytes, &B, HasAlpha, BitDepth); break;
                case ifGif: DecodeGif(&Bytes, &B, HasAlpha, BitDepth); break;
                default: break;  // the JPEG decoder is the platform unit's
            }
        };
        T[3] = Median(3, [&] {
            TCustomBitmap32 B;
            DecodeInto(B);
        });
        T[5] = Median(5, [&] {
            TBitmap32 B;
            B.SetSize(W, H);
            B.Clear(0xFF000000);
        });
        T[6] = Median(6, [&] {
            TBitmap32 B;
            DecodeInto(B);
        });
        T[4] = Median(4, [&] {
            TBitmap32 B;
            B.SetSize(W, H);
        });
        // The system's share: the file opened, read with one read into memory
        // written before, and closed.
        T[7] = Median(7, [&] {
            TFileStream F(File, fmOpenRead | fmShareDenyWrite);
            const Integer Size = static_cast<Integer>(F.Size());
            if (Size <= static_cast<Integer>(Kept.size())) F.ReadBuffer(Kept.data(), Size);
        });
        if (Header.Format != ifJpg) OpenNoJpeg.push_back(T[0]);
        if (Header.Format == ifGif) OpenGif.push_back(T[0]);
        std::printf("%-40s %5dx%-5d", UTF8Encode(Name).c_str(), W, H);
        for (int I = 0; I < PartCount; ++I) {
            std::printf(" %8.3f", T[I]);
            All[static_cast<size_t>(I)].push_back(T[I]);
        }
        std::printf("\n");
    }
    // The files opened in turn, one after the other, so that no open follows
    // one of the same file (each file's median over the rounds).
    if (Wanted("small_files_open_in_turn")) {
        std::vector<std::vector<double>> Each(Names.size());
        for (Integer R = 0; R < Repeats; ++R)
            for (size_t I = 0; I < Names.size(); ++I) {
                bool HasAlpha;
                Integer BitDepth;
                const double T0 = NowMs();
                LoadImageToBitmap32(Folder + Names[I], HasAlpha, BitDepth);
                Each[I].push_back(NowMs() - T0);
            }
        std::vector<double> Medians;
        for (size_t I = 0; I < Names.size(); ++I) {
            std::vector<double>& V = Each[I];
            std::sort(V.begin(), V.end());
            Medians.push_back(V[V.size() / 2]);
            if (std::getenv("LM_BENCH_IN_TURN_EACH"))
                std::printf("in_turn %-40s %8.3f\n", UTF8Encode(Names[I]).c_str(), Medians.back());
        }
        std::sort(Medians.begin(), Medians.end());
        std::printf("small_files_%-22s %9.3f %9.3f max=%.3f\n", "open_in_turn", Medians[Medians.size() / 2],
                    Medians.front(), Medians.back());
    }
    for (int I = 0; I < PartCount; ++I) {
        std::vector<double>& V = All[static_cast<size_t>(I)];
        if (V.empty() || !Wanted(std::string("small_files_") + Parts[I])) continue;
        std::sort(V.begin(), V.end());
        std::printf("small_files_%-22s %9.3f %9.3f max=%.3f\n", Parts[I], V[V.size() / 2], V.front(), V.back());
    }
    for (auto* V : {&OpenNoJpeg, &OpenGif}) {
        if (V->empty() || !Wanted("small_files_open")) continue;
        std::sort(V->begin(), V->end());
        std::printf("small_files_%-22s %9.3f %9.3f max=%.3f\n", V == &OpenGif ? "open_gif" : "open_no_jpeg",
                    (*V)[V->size() / 2], V->front(), V->back());
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"--peak") {
        InstallFilters();
        InstallMediaPackPlatform();
        const std::wstring Mode = argv[2];
        const String Large = reinterpret_cast<const char16_t*>(argv[3]);
        Integer W, H;
        TBitmap32 Thumb;
        if (Mode == L"thumbnail") Check(LoadThumbnailFile(Large, &Thumb, 160, 120, true, W, H), "30 MP thumbnail");
        return 0;
    }
    if (argc >= 3 && std::wstring(argv[1]) == L"--small") {
        InstallFilters();
        InstallMediaPackPlatform();
        return TimeSmallFiles(IncludeTrailingPathDelimiter(reinterpret_cast<const char16_t*>(argv[2])),
                              argc > 3 ? Max(1, _wtoi(argv[3])) : 20);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_HyFileUtils_Image PHOTO.jpg PHOTO.png OUTFOLDER [REPEATS]\n");
        return 2;
    }
    InstallFilters();
    InstallMediaPackPlatform();
    const String Jpeg = reinterpret_cast<const char16_t*>(argv[1]);
    const String Png = reinterpret_cast<const char16_t*>(argv[2]);
    const String Out = IncludeTrailingPathDelimiter(reinterpret_cast<const char16_t*>(argv[3]));
    const Integer Repeats = argc > 4 ? Max(1, _wtoi(argv[4])) : 5;

    bool HasAlpha;
    Integer BitDepth;
    std::unique_ptr<TBitmap32> Photo = LoadImageToBitmap32(Jpeg, HasAlpha, BitDepth);
    Check(!Photo->Empty(), "decoding the JPEG");
    std::printf("# %dx%d, %d repeats, %d processors; operation, median ms, fastest ms\n", Photo->Width(),
                Photo->Height(), Repeats, ProcessorCount());

    const std::vector<uint8_t> JpegBytes = ReadFile(Jpeg);
    Time("open_jpeg", Repeats, [&] { Check(!LoadImageToBitmap32(Jpeg, HasAlpha, BitDepth)->Empty(), "jpeg"); });
    Time("jpeg_memory_new_bitmap", Repeats, [&] {
        TBitmap32 B;
        DecodeInto(JpegBytes, B);
    });
    TBitmap32 Reused;
    DecodeInto(JpegBytes, Reused);
    Time("jpeg_memory_reused_bitmap", Repeats, [&] { DecodeInto(JpegBytes, Reused); });
    Time("new_bitmap_first_touch", Repeats, [&] {
        TBitmap32 B;
        B.SetSize(Photo->Width(), Photo->Height());
        const size_t Words = size_t(B.Width()) * B.Height();
        for (size_t I = 0; I < Words; I += 1024) B.Bits()[I] = 0;
    });
    Time("open_jpeg_gdiplus", Repeats, [&] {
        Check(!GPBitmapToBitmap32(TGPBitmap::FromFile(Jpeg), HasAlpha, BitDepth)->Empty(), "jpeg through GDI+");
    });
    TMemoryStream JpegStream;
    JpegStream.WriteBuffer(JpegBytes.data(), static_cast<Integer>(JpegBytes.size()));
    Time("open_jpeg_from_memory", Repeats, [&] {
        Check(!LoadImageBytesToBitmap32(JpegStream, HasAlpha, BitDepth)->Empty(), "jpeg from memory");
    });
    Time("open_png", Repeats, [&] { Check(!LoadImageToBitmap32(Png, HasAlpha, BitDepth)->Empty(), "png"); });
    {
        const TOneThread One;
        Time("open_jpeg_1_thread", Repeats,
             [&] { Check(!LoadImageToBitmap32(Jpeg, HasAlpha, BitDepth)->Empty(), "jpeg, one thread"); });
        Time("open_png_1_thread", Repeats,
             [&] { Check(!LoadImageToBitmap32(Png, HasAlpha, BitDepth)->Empty(), "png, one thread"); });
    }
    // The PNG's two decoders from the same file, in turns: the whole-buffer
    // inflate against libpng's rows.
    auto DecodePngFile = [&](TImageLoadResult (*Decode)(TStream*, TCustomBitmap32*, bool&, Integer&)) {
        return [&, Decode] {
            TFileStream F(Png, fmOpenRead | fmShareDenyNone);
            TBitmap32 B;
            Check(Decode(&F, &B, HasAlpha, BitDepth) == ilrLoaded, "png decoder");
        };
    };
    TimeInTurns("decode_png_whole_inflate", "decode_png_libpng_rows", Repeats * 2, DecodePngFile(DecodePng),
                DecodePngFile(DecodePngByRows));
    Time("save_jpeg_q80", Repeats, [&] { SaveBitmap32ToFile(Photo.get(), Out + u"out.jpg", ifJpg, 8); });
    // Saving at q90, and its parts: the encoder into memory, the same bytes
    // through the atomic save (temporary file, flush, rename) and written
    // plainly without the flush.
    Time("save_jpeg_q90", Repeats, [&] { SaveBitmap32ToFile(Photo.get(), Out + u"out90.jpg", ifJpg, 9); });
    std::vector<uint8_t> Q90;
    Time("jpeg_encode_q90_memory", Repeats, [&] { Q90 = EncodeInMemory(*Photo, 90); },
         [&] { return "bytes=" + std::to_string(Q90.size()); });
    // The writer's own encoder (stripes on the pass threads) into memory, on
    // all threads and on one: the save's share that the processors divide.
    std::vector<uint8_t> Ours;
    Time("jpeg_encode_q90_ours_memory", Repeats, [&] { Ours = EncodeJpegBytes(Photo.get(), 90); },
         [&] { return "bytes=" + std::to_string(Ours.size()); });
    {
        const TOneThread One;
        Time("jpeg_encode_q90_ours_1_thread", Repeats, [&] { Ours = EncodeJpegBytes(Photo.get(), 90); });
        Time("save_jpeg_q90_1_thread", Repeats,
             [&] { SaveBitmap32ToFile(Photo.get(), Out + u"out90_1.jpg", ifJpg, 9); });
        // Ours on this thread against the library's own loop on the same
        // pixels with the restart interval ours declares, in turns, each into
        // memory written before (the library into its memory destination,
        // ours appended through its sink): the same bytes, so the difference
        // is what the writer adds around the library (its stripes, the rows
        // over white, its output blocks).
        if (Ours.empty()) Ours = EncodeJpegBytes(Photo.get(), 90);
        const unsigned Interval = DeclaredRestartInterval(Ours);
        std::vector<uint8_t> Library(Ours.size() * 2), Mine;
        Mine.reserve(Ours.size() * 2);
        TimeInTurns("jpeg_encode_q90_library_1_thread", "jpeg_encode_q90_ours_in_turn_1_thread", Repeats * 2,
                    [&] {
                        Library.resize(Library.capacity());
                        EncodeInMemory(*Photo, 90, Interval, &Library);
                    },
                    [&] {
                        Mine.clear();
                        EncodeJpegToSink(Photo.get(), 90,
                                         [&](const uint8_t* P, size_t N) { Mine.insert(Mine.end(), P, P + N); });
                    });
        if (Wanted("jpeg_encode_q90_library_1_thread"))
            std::printf("jpeg_q90_ours_as_library %s\n", Library == Mine && Mine == Ours ? "same_bytes" : "DIFFERENT");
    }
    Time("jpeg_q90_bytes_atomic_save", Repeats, [&] {
        SaveFileAtomically(Out + u"bytes90.jpg",
                           [&](TStream* S) { S->WriteBuffer(Q90.data(), static_cast<Integer>(Q90.size())); });
    });
    Time("jpeg_q90_bytes_plain_write", Repeats, [&] {
        TFileStream F(Out + u"plain90.jpg", fmCreate);
        F.WriteBuffer(Q90.data(), static_cast<Integer>(Q90.size()));
    });
    // A small photo as a 24-bit BMP in memory: opened as the document does,
    // and decoded into a portable bitmap (no platform bitmap).
    {
        TBitmap32 Small;
        Small.SetSize(640, 480);
        for (Integer Y = 0; Y < 480; ++Y)
            for (Integer X = 0; X < 640; ++X) Small.GetRowPtr(Y)[X] = Photo->Pixel(X * 9, Y * 8);
        SaveBitmap32ToFile(&Small, Out + u"small.bmp", ifBmp, 24);
        TMemoryStream Bmp;
        Bmp.LoadFromFile(Out + u"small.bmp");
        Time("open_small_bmp_from_memory", Repeats * 20, [&] {
            Check(!LoadImageBytesToBitmap32(Bmp, HasAlpha, BitDepth)->Empty(), "small bmp");
        });
        Time("decode_small_bmp_portable_bitmap", Repeats * 20, [&] {
            TCustomBitmap32 B;
            Bmp.SetPosition(0);
            Check(DecodeBmp(&Bmp, &B, HasAlpha, BitDepth) == ilrLoaded, "small bmp, portable");
        });
        Time("new_platform_bitmap_640x480", Repeats * 20, [&] {
            TBitmap32 B;
            B.SetSize(640, 480);
        });
    }
    Time("save_png", Repeats, [&] { SaveBitmap32ToFile(Photo.get(), Out + u"out.png", ifPng, 0); });

    // The encoder alone, in memory, with the file's size.
    const Integer W = Photo->Width();
    const TPngRowReader Rgb = [&](Integer Y, uint8_t* Row) {
        const TColor32* Src = Photo->GetRowPtr(Y);
        for (Integer X = 0; X < W; ++X) {
            *Row++ = static_cast<uint8_t>(Src[X] >> 16);
            *Row++ = static_cast<uint8_t>(Src[X] >> 8);
            *Row++ = static_cast<uint8_t>(Src[X]);
        }
    };
    for (Integer Level : {PngFastestLevel, PngDefaultLevel, 9, PngMaxLevel})
        for (Integer Threads : {1, 0}) {
            size_t Size = 0;
            const std::string Name = "png_memory_level" + std::to_string(Level) + (Threads ? "_1_thread" : "_all_threads");
            // Level 12 on one thread takes long: fewer repeats.
            const Integer N = Level == PngMaxLevel && Threads == 1 ? 1 : Repeats;
            Time(Name, N, [&] { Size = EncodePng(W, Photo->Height(), false, Rgb, Level, Threads).size(); },
                 [&] { return "bytes=" + std::to_string(Size); });
        }
    Time("thumbnail_160x120_full", Repeats, [&] {
        TBitmap32 Thumb;
        Integer TW, TH;
        Check(LoadThumbnailFile(Jpeg, &Thumb, 160, 120, true, TW, TH), "full thumbnail");
    });
    Time("thumbnail_160x120_quick", Repeats, [&] {
        TBitmap32 Thumb;
        Integer TW, TH;
        Check(LoadThumbnailFile(Jpeg, &Thumb, 160, 120, false, TW, TH), "quick thumbnail");
    });
    if (argc > 5) {
        const String Large = reinterpret_cast<const char16_t*>(argv[5]);
        Time("open_jpeg_30mp", Repeats,
             [&] { Check(!LoadImageToBitmap32(Large, HasAlpha, BitDepth)->Empty(), "30 MP open"); });
        Time("thumbnail_30mp_full", Repeats, [&] {
            TBitmap32 Thumb;
            Integer W, H;
            Check(LoadThumbnailFile(Large, &Thumb, 160, 120, true, W, H), "30 MP thumbnail");
        });
        Time("thumbnail_30mp_256", Repeats, [&] {
            TBitmap32 Thumb;
            Integer W, H;
            Check(LoadThumbnailFile(Large, &Thumb, 256, 256, true, W, H), "30 MP thumbnail to 256");
        });
    }
    if (argc > 7) {
        const String Photo420 = reinterpret_cast<const char16_t*>(argv[6]);
        const String Large420 = reinterpret_cast<const char16_t*>(argv[7]);
        const std::pair<const char*, std::tuple<const String*, Integer, Integer>> Thumbs[] = {
            {"thumbnail_160x120_full_420", {&Photo420, 160, 120}},
            {"thumbnail_30mp_full_420", {&Large420, 160, 120}},
            {"thumbnail_30mp_256_420", {&Large420, 256, 256}},
        };
        for (const auto& [Name, Spec] : Thumbs)
            Time(Name, Repeats, [&, Spec = Spec] {
                TBitmap32 Thumb;
                Integer W, H;
                Check(LoadThumbnailFile(*std::get<0>(Spec), &Thumb, std::get<1>(Spec), std::get<2>(Spec), true, W, H),
                      "4:2:0 thumbnail");
            });
    }
    return 0;
}
