// The thumbnail workers: jobs taken and results handed over on this
// (the user-interface) thread, the file, copy and preset renderings, the
// gallery's sizes and white box, one verdict per file on the gallery's and
// the thumbnail road beside the open's, and stopping a busy worker: joined,
// no callback after it, nothing leaked over many cycles.
#include <gtest/gtest.h>

#include <thread>

#include <windows.h>

#include <psapi.h>

#include "../../PngVerdicts.h"
#include "../../foundation/TempFolder.h"
#include "Component/Raster32/win/Ras32_GDI.h"
#include "dialogs/win/ThreadMakeThumb.h"
#include "dialogs/win/HyThread.h"
#include "document/win/PictureReadAhead.h"
#include "foundation/HyDataTable.h"
#include "foundation/PictureFault.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/graphics/PngEncoder.h"

namespace {

String WritePicture(const TTempFolder& Dir, const String& Name, Integer W, Integer H)
{
    TBitmap32 B;
    B.SetSize(W, H);
    B.Clear(0xFF2040C0);
    const String File = Dir / Name;
    SaveBitmap32ToFile(&B, File, ifPng, 0);
    return File;
}

// A W x H PNG of one colour, written row by row (no bitmap of its size).
String WideFlatPng(const TTempFolder& Dir, const String& Name, Integer W, Integer H)
{
    const String File = Dir / Name;
    TFileStream F(File, fmCreate);
    EncodePng(
        W, H, false, [W](Integer, uint8_t* Out) { for (Integer X = 0; X < W; ++X, Out += 3) Out[0] = 0x20, Out[1] = 0x40, Out[2] = 0xC0; },
        [&F](const uint8_t* Data, size_t Size) { F.WriteBuffer(Data, static_cast<Integer>(Size)); }, PngFastestLevel);
    return File;
}

// Runs the hand-overs until Done (the workers hand over through this thread).
template <class F>
bool HandOverUntil(F Done, int Tries = 1000)
{
    for (int I = 0; I < Tries && !Done(); ++I) CheckSynchronize(10);
    return Done();
}

struct TDelivered {
    Integer W = -1, H = -1;
    std::unique_ptr<TBitmap32> D;
    int Count = 0;
};

// What the gallery's worker hands over for one file in a Box x Box tile.
struct TTile {
    Integer IW = 0, IH = 0, TW = 0, TH = 0;
    bool Error = false;
    std::unique_ptr<TBitmap32> D;
};

TTile GalleryTile(const String& File, Integer Box)
{
    TReadImageThread T;
    bool Given = false;
    TTile Tile;
    T.FGetImageInfo = [&](String& F, Integer& W, Integer& H, bool& OK) {
        OK = !Given;
        Given = true;
        F = File, W = Box, H = Box;
    };
    T.FSetImageInfo = [&](Integer IW, Integer IH, Integer TW, Integer TH, TBitmap32* B, bool E) {
        Tile.IW = IW, Tile.IH = IH, Tile.TW = TW, Tile.TH = TH, Tile.Error = E, Tile.D.reset(B);
    };
    T.Start();
    T.Wake();
    // A large picture's reduced decode, loaded; a file read whole by another reader took minutes.
    EXPECT_TRUE(HandOverUntil([&] { return Tile.D != nullptr; }, 6000));
    T.Stop();
    return Tile;
}

// The most memory the process has held.
Int64 PeakMemory()
{
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return static_cast<Int64>(std::max(C.PeakPagefileUsage, C.PeakWorkingSetSize));
}

using PictureClaims::TBytes;

void WriteFile(const String& Name, const TBytes& Bytes)
{
    TFileStream F(Name, fmCreate);
    F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

// An 8-bit grey TIFF of W x H, uncompressed in one strip, of which the file
// holds a few bytes.
TBytes TiffOf(uint16_t W, uint16_t H)
{
    TBytes T = {'I', 'I', 42, 0};
    PictureClaims::Le(T, 8, 4);
    const struct {
        uint16_t Tag, Type;
        uint32_t Value;
    } Entries[] = {{256, 3, W},     {257, 3, H}, {258, 3, 8}, {259, 3, 1},
                   {262, 3, 1},     {273, 4, 8 + 2 + 9 * 12 + 4},
                   {277, 3, 1},     {278, 3, H}, {279, 4, uint32_t(W) * H}};
    PictureClaims::Le(T, 9, 2);
    for (const auto& E : Entries) {
        PictureClaims::Le(T, E.Tag, 2);
        PictureClaims::Le(T, E.Type, 2);
        PictureClaims::Le(T, 1, 4);
        PictureClaims::Le(T, E.Value, 4);
    }
    PictureClaims::Le(T, 0, 4);
    T.insert(T.end(), 16, 0x80);
    return T;
}

// A GIF of a 50 x 40 screen whose one frame, of 200 x 150 in colour 0, comes
// after Comments comments of one byte each.
TBytes GifAfterComments(uint32_t Comments)
{
    TBytes G = {'G', 'I', 'F', '8', '9', 'a'};
    PictureClaims::Le(G, 50, 2);
    PictureClaims::Le(G, 40, 2);
    G.insert(G.end(), {0x80, 0, 0, 0x20, 0x40, 0xC0, 0, 0, 0});
    for (uint32_t I = 0; I < Comments; ++I) G.insert(G.end(), {0x21, 0xFE, 1, 'x', 0});
    G.push_back(0x2C);
    for (uint32_t V : {0u, 0u, 200u, 150u}) PictureClaims::Le(G, V, 2);
    G.push_back(0);
    const TBytes Run = PictureClaims::GifZeroRun(200 * 150);
    G.insert(G.end(), Run.begin(), Run.end());
    G.push_back(0x3B);
    return G;
}

}  // namespace

TEST(ThumbWorkers, MakeThumbRendersFilesCopiesAndPresets)
{
    TTempFolder Dir{u"lm_thw_"};
    const String Wide = WritePicture(Dir, u"wide.png", 160, 40);
    TBitmap32 Picture;
    Picture.SetSize(30, 20);
    Picture.Clear(0xFF00FF00);
    TRow Row;
    Row.Init(std::vector<String>(12));
    Row.GetItem(10)->SetText(u"7");
    Row.Data2().Ref(&Picture);

    struct TJob {
        Integer Type, SubType, W, H;
        String File;
        bool Throw;
        Integer WantW, WantH;
        TColor32 WantPixel;
    };
    const TJob Jobs[] = {
        {1, 99, 80, 60, Wide, false, 80, 20, 0xFF2040C0},                 // a file, fitted keeping its shape
        {1, 99, 80, 60, Dir / u"gone.png", false, 80, 60, 0xFFFFFFFF},    // missing: the white box
        {1, 1, 0, 0, String(), false, 30, 20, 0xFF00FF00},                // the row's picture copied
        {1, 3, 15, 10, String(), false, 15, 10, 0xFF00FF00},              // and resized
        {0, 0, 0, 0, String(), false, 30, 20, 0xFF000007},                // a preset's effect
        {0, 0, 0, 0, String(), true, 30, 20, 0xFF000007},                 // an effect that fails midway
    };
    for (const TJob& J : Jobs) {
        TMakeThumbThread T;
        bool Given = false;
        TDelivered Out;
        T.FGetThumbInfo = [&](Integer& Type, Integer& Sub, String& File, TBitmap32*& Thumb, TBitmap32*&,
                              TRow*& R, Integer& W, Integer& H, bool& OK) {
            OK = !Given;
            if (Given) return;
            Given = true;
            Type = J.Type, Sub = J.SubType, File = J.File, W = J.W, H = J.H, R = &Row, Thumb = &Picture;
        };
        T.FSetThumbInfo = [&](Integer W, Integer H, TBitmap32* D) {
            Out.W = W, Out.H = H, Out.D.reset(D), ++Out.Count;
        };
        T.FApplyPresetEffect = [&](TBitmap32& B, const TRow& Preset, TBitmap32*) {
            B.Clear(0xFF000000 | TColor32(Preset.GetItem(10)->Value()));
            if (J.Throw) throw std::runtime_error("effect failed");
            B.Clear(0xFF000000 | TColor32(Preset.GetItem(10)->Value()));
        };
        T.Start();
        T.Wake();
        ASSERT_TRUE(HandOverUntil([&] { return Out.Count > 0; })) << J.Type << "/" << J.SubType;
        // With no job left the worker goes back to sleep.
        ASSERT_TRUE(HandOverUntil([&] { return !T.Work(); }));
        T.Stop();
        EXPECT_EQ(Out.Count, 1);
        EXPECT_EQ(Out.W, J.WantW) << J.Type << "/" << J.SubType;
        EXPECT_EQ(Out.H, J.WantH);
        ASSERT_TRUE(Out.D);
        EXPECT_EQ(Out.D->Width(), J.WantW);
        EXPECT_EQ(Out.D->Pixel(Out.D->Width() / 2, Out.D->Height() / 2), J.WantPixel) << J.Type << "/" << J.SubType;
    }
}

// The preset panel has the document's own thread prepare the picture a job
// needs: asked, it answers "nothing yet", and that thread wakes the worker
// when the picture is ready, which may be before the answer is back. That
// wake must not be lost: the tiles would stay empty for good.
TEST(ThumbWorkers, AWakeFromAnotherThreadWhileTheOwnerIsAskedIsKept)
{
    TMakeThumbThread T;
    TBitmap32 Picture;
    Picture.SetSize(4, 4);
    int Asks = 0;
    TDelivered Out;
    TRow Row;
    Row.Init(std::vector<String>(12));
    Row.Data2().Ref(&Picture);
    T.FGetThumbInfo = [&](Integer& Type, Integer& Sub, String&, TBitmap32*&, TBitmap32*&, TRow*& R, Integer& W,
                          Integer& H, bool& OK) {
        ++Asks;
        OK = false;
        if (Asks == 1) {
            // Prepared elsewhere, done before this answer returns.
            std::thread Preparer([&] { T.Wake(); });
            Preparer.join();
        } else if (Asks == 2) {
            Type = 1, Sub = 1, W = 4, H = 4, R = &Row, OK = true;
        }
    };
    T.FSetThumbInfo = [&](Integer W, Integer H, TBitmap32* D) { Out.W = W, Out.H = H, Out.D.reset(D), ++Out.Count; };
    T.Start();
    T.Wake();
    EXPECT_TRUE(HandOverUntil([&] { return Out.Count > 0; })) << "asked " << Asks << " times";
    // With no job left the worker goes back to sleep.
    EXPECT_TRUE(HandOverUntil([&] { return !T.Work(); }));
    T.Stop();
    EXPECT_EQ(Asks, 3);
    EXPECT_EQ(Out.W, 4);
}

TEST(ThumbWorkers, GalleryThumbnailsAreNeverEnlargedAndAtLeastOnePixel)
{
    const struct {
        Integer W, H, IW, IH, TW, TH;
    } Rows[] = {
        {100, 100, 1000, 5, 100, 1}, {100, 100, 40, 30, 40, 30}, {100, 100, 200, 100, 100, 50},
        {100, 100, 100, 400, 25, 100}, {100, 50, 100, 50, 100, 50}, {10, 100, 5, 1000, 1, 100},
    };
    for (const auto& C : Rows) {
        Integer TW = 0, TH = 0;
        ReadImageThumbSize(C.W, C.H, C.IW, C.IH, TW, TH);
        EXPECT_EQ(TW, C.TW) << C.IW << "x" << C.IH;
        EXPECT_EQ(TH, C.TH) << C.IW << "x" << C.IH;
    }
}

TEST(ThumbWorkers, GalleryWorkerReadsFilesAndGivesAWhiteBoxOnError)
{
    TTempFolder Dir{u"lm_thw_"};
    const String Strip = WritePicture(Dir, u"strip.png", 1000, 5);
    // A picture at the picture limit reads; one row more, and nothing of the
    // program opens it: its tile is the white box too (it had a thumbnail).
    const struct {
        String File;
        bool Error;
        Integer IW, IH, TW, TH;
    } Rows[] = {{Strip, false, 1000, 5, 100, 1},
                {Dir / u"gone.png", true, 100, 100, 100, 100},
                {WideFlatPng(Dir, u"limit.png", 6000, 5000), false, 6000, 5000, 100, 83},
                {WideFlatPng(Dir, u"over.png", 6000, 5001), true, 100, 100, 100, 100}};
    for (const auto& C : Rows) {
        TReadImageThread T;
        bool Given = false;
        Integer Got[4] = {};
        bool Error = false;
        std::unique_ptr<TBitmap32> D;
        T.FGetImageInfo = [&](String& File, Integer& W, Integer& H, bool& OK) {
            OK = !Given;
            Given = true;
            File = C.File, W = 100, H = 100;
        };
        T.FSetImageInfo = [&](Integer IW, Integer IH, Integer TW, Integer TH, TBitmap32* B, bool E) {
            Got[0] = IW, Got[1] = IH, Got[2] = TW, Got[3] = TH, Error = E, D.reset(B);
        };
        T.Start();
        T.Wake();
        ASSERT_TRUE(HandOverUntil([&] { return D != nullptr; }, 6000));  // a large picture's reduced decode, loaded
        T.Stop();
        EXPECT_EQ(Error, C.Error);
        EXPECT_EQ(Got[0], C.IW);
        EXPECT_EQ(Got[1], C.IH);
        EXPECT_EQ(Got[2], C.TW);
        EXPECT_EQ(Got[3], C.TH);
        EXPECT_EQ(D->Width(), C.TW);
        if (C.Error) EXPECT_EQ(D->Pixel(50, 50), 0xFFFFFFFF);
    }
}

TEST(ThumbWorkers, BusyWorkersStopWithoutLateCallbacksOrLeaks)
{
    TTempFolder Dir{u"lm_thw_"};
    const String File = WritePicture(Dir, u"a.png", 400, 300);
    auto Cycle = [&](int Hands) {
        auto T = std::make_unique<TMakeThumbThread>();
        int Delivered = 0;
        bool Stopped = false;
        bool Late = false;
        T->FGetThumbInfo = [&](Integer& Type, Integer& Sub, String& F, TBitmap32*&, TBitmap32*&, TRow*&, Integer& W,
                               Integer& H, bool& OK) {
            Late |= Stopped;
            Type = 1, Sub = 99, F = File, W = 80, H = 60, OK = true;  // always busy
        };
        T->FSetThumbInfo = [&](Integer, Integer, TBitmap32* D) {
            Late |= Stopped;
            delete D;
            ++Delivered;
        };
        T->Start();
        T->Wake();
        HandOverUntil([&] { return Delivered >= Hands; });
        T->Stop();
        Stopped = true;
        for (int I = 0; I < 5; ++I) CheckSynchronize(2);
        T.reset();
        EXPECT_FALSE(Late);
    };
    Cycle(1);  // the first start makes what a process keeps once (thread pools, the decoders' tables)
    const DWORD Before = [] {
        DWORD N = 0;
        GetProcessHandleCount(GetCurrentProcess(), &N);
        return N;
    }();
    for (int I = 0; I < 200; ++I) Cycle(I % 3);
    DWORD After = 0;
    GetProcessHandleCount(GetCurrentProcess(), &After);
    EXPECT_LE(After, Before + 5);
}

// One verdict per file on every road that reads it: the open (the editor's
// read of a chosen file), the gallery's tiles and the thumbnail road on both
// of its paths (the open documents' strip and its preview). A file the open
// refuses gets the box that says it cannot be read, decided from its header
// where the header decides, and no road holds more for it than the open: the
// tiles once handed what the program's own readers refused to the system's
// reader, which read a PNG whose text chunk claims 1.6 GB for minutes into
// 1.6 GB, and decoded a GIF, BMP or TIFF over the picture limit whole before
// refusing it; the thumbnail road read a PNG or JPEG over the limit reduced.
TEST(ThumbWorkers, EveryRoadGivesTheOpensVerdict)
{
    using namespace PictureClaims;
    using F = TPictureFault;
    TTempFolder Dir{u"lm_thw_"};
    struct TCase {
        std::string Name;
        const char16_t* Ext;
        TBytes File;
        TPictureFault Fault;
        Integer W = 0, H = 0;  // the picture's size, when it opens
    };
    std::vector<TCase> Cases;
    const std::vector<PngVerdicts::TCase> PngTable = PngVerdicts::Cases();
    const TBytes& Png = PngTable.front().File;  // 3 x 2, truecolour
    // The pictures over the limit that another reader decoded whole come
    // first, each larger than the one before: the peak below counts what a
    // case took beyond the most the process held before it.
    Cases.push_back({"a GIF over the picture limit", u".gif", Gif(6000, 5001, 0, 6000, 5001), F::TooLarge});
    Cases.push_back({"a BMP over the picture limit", u".bmp", HugeRle8Bmp(), F::TooLarge});
    Cases.push_back({"a TIFF over the picture limit", u".tif", TiffOf(12000, 10000), F::TooLarge});
    for (const char* Type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"})
        Cases.push_back({std::string("a PNG whose ") + Type + " chunk claims 1.6 GB", u".png",
                         PngWithChunk(Png, Type, PngChunkClaim, {'k', 0, 'v'}), F::Damaged});
    Cases.push_back({"a GIF whose screen is over the limit and whose frame is 1 x 1", u".gif",
                     Gif(6000, 5001, 0, 1, 1), F::TooLarge});
    Cases.push_back({"a JPEG over the picture limit", u".jpg", JpegHeader(6000, 5001), F::TooLarge});
    Cases.push_back({"a PNG of a side of 0", u".png", PngHeader(0, 5), F::NoSize});
    Cases.push_back({"a GIF whose frame comes after 70,000 comments", u".gif", GifAfterComments(70000), F::None,
                     200, 150});
    Cases.push_back({"a PNG whose header's check sum is wrong", u".png",
                     PngVerdicts::File({{"IHDR", PngVerdicts::Header(8, 2), -1, true},
                                        {"IDAT", PngVerdicts::Zlib(TBytes(2 * (1 + 3 * 3), 0))},
                                        {"IEND", {}}}),
                     F::Damaged});
    // Every PNG of the readers' table: its image data's and palettes' check sums among them.
    for (const PngVerdicts::TCase& C : PngTable)
        Cases.push_back({"the PNG table: " + C.Name, u".png", C.File, C.Reads ? F::None : F::Damaged,
                         C.Reads ? Integer(PngVerdicts::Width) : 0, C.Reads ? Integer(PngVerdicts::Height) : 0});
    Cases.push_back({"a PNG over the picture limit (written row by row below)", u".png", {}, F::TooLarge});
    Integer Index = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String File = Dir / (u"f" + IntToStr(Index++) + C.Ext);
        if (C.File.empty())
            WideFlatPng(Dir, ExtractFileName(File), 6000, 5001);
        else
            WriteFile(File, C.File);
        const Int64 Before = PeakMemory();
        // The open.
        TReadPicture Read = ReadPicture(File);
        const TPictureFault Open = PictureFault(File, Read.Status, Read.Picture.get());
        EXPECT_EQ(int(Open), int(C.Fault)) << "the open";
        const bool Refused = TPictureRefusal{Open, String()}.Refused();
        if (!Refused) {
            EXPECT_EQ(Read.Picture->Width(), C.W);
            EXPECT_EQ(Read.Picture->Height(), C.H);
        }
        Read = TReadPicture();
        // The gallery's tile.
        const TTile Tile = GalleryTile(File, 100);
        EXPECT_EQ(Tile.Error, Refused) << "the gallery's tile";
        if (!Refused) {
            EXPECT_EQ(Tile.IW, C.W);
            EXPECT_EQ(Tile.IH, C.H);
        } else if (Tile.D) {
            EXPECT_EQ(Tile.D->Width(), 100);
            EXPECT_EQ(Tile.D->Pixel(50, 50), 0xFFFFFFFFu);
        }
        // The thumbnail road, both paths.
        for (bool FullLoad : {true, false}) {
            SCOPED_TRACE(FullLoad ? "the thumbnail road, whole" : "the thumbnail road, quick");
            TBitmap32 Thumb;
            Integer W = -1, H = -1;
            TImageLoadStatus Status;
            EXPECT_EQ(LoadThumbnailFile(File, &Thumb, 100, 100, FullLoad, W, H, &Status), !Refused);
            EXPECT_EQ(int(PictureFault(File, Status, nullptr)), int(Open));
            EXPECT_EQ(W, Refused ? 0 : C.W);
            EXPECT_EQ(H, Refused ? 0 : C.H);
        }
        // The size reader finds the size the picture opens at.
        TImageHeader Header;
        if (!Refused && ReadImageFileHeader(File, Header)) {
            EXPECT_EQ(Header.Width, C.W) << "the size reader";
            EXPECT_EQ(Header.Height, C.H) << "the size reader";
        }
        // No road took more than the open needs for a picture of the table's
        // (at most the one over the limit, written row by row).
        EXPECT_LT(PeakMemory() - Before, Int64(48) << 20) << "the peak rose by " << (PeakMemory() - Before) / 1048576
                                                           << " MB";
    }
}
