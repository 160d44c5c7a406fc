/*
 * Checks the zlib compression and decompression streams by round trips through memory and by
 * feeding them damaged, cut and surrounded data. Compress and DecompressAll wrap the two stream
 * classes, and Sample supplies repeatable input for them. Other tests drive the streams directly
 * to pin down seeking, progress events, the count of source bytes used and errors from a full
 * destination. A compressor has to be finished before its output is complete, and a decompressor
 * starts at the current position of its source.
 */
#include <gtest/gtest.h>

#include "framework/runtime/ZLibStreams.h"

namespace {

std::string Compress(const std::string& Data, TCompressionLevel Level = TCompressionLevel::clMax)
{
    TMemoryStream out;
    {
        // The inner block destroys the compressor before the memory it writes to is read.
        TCompressionStream c(Level, &out);
        if (!Data.empty()) c.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
        c.Finish();
    }
    return std::string(static_cast<char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

std::string DecompressAll(const std::string& Z)
{
    TStringStream src{RawByteString(Z)};
    TDecompressionStream d(&src);
    std::string r;
    char buf[1000];
    Integer n;
    while ((n = d.Read(buf, sizeof buf)) > 0) r.append(buf, n);
    return r;
}

// Compressible but not trivial: words from a small vocabulary in a random order.
std::string Sample(size_t Size)
{
    static const char* words[] = {"alpha ", "beta ", "gamma ", "delta\r\n", "\x01\x02\x03", "pixel "};
    std::string s;
    s.reserve(Size);
    // A fixed seed makes the same size give the same data on each call.
    uint32_t x = 1;
    while (s.size() < Size) {
        x = x * 1103515245u + 12345u;
        // Uses the upper bits, because the low bits of such a generator repeat after a short
        // cycle.
        s += words[(x >> 16) % 6];
        // The low byte runs through its 256 values in turn, so one step in 256 adds a stray byte
        // that breaks up the word pattern.
        if ((x & 0xFF) == 7) s += static_cast<char>(x >> 8);
    }
    // The last word may run past the wanted size and is cut.
    s.resize(Size);
    return s;
}

}  // namespace

TEST(ZLibStreams, RoundTripOfTenMegabytesIsExact)
{
    std::string data = Sample(10 * 1024 * 1024);
    std::string z = Compress(data);
    ASSERT_EQ(static_cast<uint8_t>(z[0]), 0x78);
    ASSERT_EQ(static_cast<uint8_t>(z[1]), 0xDA);  // the header of the highest level
    EXPECT_LT(z.size(), data.size() / 4);
    EXPECT_EQ(DecompressAll(z), data);
}

TEST(ZLibStreams, EmptyAndLevels)
{
    // Empty input still gives a complete zlib stream. A source with no bytes at all is an error,
    // as the damage test shows.
    EXPECT_EQ(DecompressAll(Compress("")), "");
    std::string data = Sample(50000);
    using enum TCompressionLevel;
    for (TCompressionLevel l : {clNone, clFastest, clDefault, clMax}) EXPECT_EQ(DecompressAll(Compress(data, l)), data);
}

TEST(ZLibStreams, StopsAtTheEndAndIgnoresTrailingBytes)
{
    std::string data = Sample(20000);
    std::string z = Compress(data) + "TRAILING GARBAGE";
    EXPECT_EQ(DecompressAll(z), data);
    TStringStream src{RawByteString(z)};
    TDecompressionStream d(&src);
    std::string buf(30000, '\0');
    EXPECT_EQ(d.Read(buf.data(), 30000), 20000);  // fewer than asked
    EXPECT_EQ(d.Read(buf.data(), 10), 0);          // then nothing
}

// Where the zlib stream ended in its source, whatever lies before and after
// it and however the pieces the source is read in fall.
TEST(ZLibStreams, SaysHowMuchOfItsSourceTheZlibStreamTook)
{
    struct Case {
        size_t Data, Before, After;
    };
    // The sizes around 8192 put the start or the end of the zlib stream at or near the edge of a
    // piece read from the source.
    for (const Case C : {Case{0, 0, 0}, {20000, 0, 0}, {20000, 0, 16}, {20000, 5, 16}, {300, 7, 9000},
                         {100000, 8192, 1}, {100000, 8191, 8193}}) {
        SCOPED_TRACE(std::to_string(C.Data) + " bytes, " + std::to_string(C.Before) + " before, " +
                     std::to_string(C.After) + " after");
        const std::string z = Compress(Sample(C.Data));
        TStringStream src{RawByteString(std::string(C.Before, 'p') + z + std::string(C.After, 't'))};
        src.SetPosition(static_cast<Int64>(C.Before));
        TDecompressionStream d(&src);
        EXPECT_EQ(d.SourceBytesUsed(), -1);
        // One byte more than the data, so that a single Read runs into the end of the stream and
        // the count becomes known.
        std::string buf(C.Data + 1, '\0');
        EXPECT_EQ(d.Read(buf.data(), static_cast<Integer>(buf.size())), static_cast<Integer>(C.Data));
        EXPECT_EQ(d.SourceBytesUsed(), static_cast<Int64>(z.size()));
        EXPECT_EQ(d.Read(buf.data(), 1), 0);
        EXPECT_EQ(d.SourceBytesUsed(), static_cast<Int64>(z.size()));
        d.Seek(0, soBeginning);  // restarted: not ended yet
        EXPECT_EQ(d.SourceBytesUsed(), -1);
    }
}

TEST(ZLibStreams, DamagedOrCutDataRaises)
{
    std::string data = Sample(100000);
    std::string z = Compress(data);
    std::string damaged = z;
    damaged[z.size() / 2] ^= 0x55;
    damaged[z.size() / 2 + 1] ^= 0x33;
    EXPECT_THROW(DecompressAll(damaged), EDecompressionError);
    std::string badHeader = z;
    badHeader[0] = 0x12;
    try {
        DecompressAll(badHeader);
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), u"compression error");
    }
    // Ten bytes take away the four-byte checksum and the end of the compressed data.
    EXPECT_THROW(DecompressAll(z.substr(0, z.size() - 10)), EDecompressionError);  // cut short
    std::string badSum = z;
    // The last byte belongs to the checksum: the data itself decompresses correctly, and only the
    // final comparison can notice.
    badSum.back() ^= 1;
    EXPECT_THROW(DecompressAll(badSum), EDecompressionError);
    EXPECT_THROW(DecompressAll(""), EDecompressionError);
}

TEST(ZLibStreams, SeekRules)
{
    TMemoryStream out;
    TCompressionStream c(TCompressionLevel::clMax, &out);
    std::string data = Sample(1000);
    c.WriteBuffer(data.data(), 1000);
    // The position of a compressor is the number of uncompressed bytes written so far. Asking for
    // it is allowed; moving is not.
    EXPECT_EQ(c.Seek(0, soCurrent), 1000);
    EXPECT_THROW(c.Seek(1, soCurrent), ECompressionError);
    char b;
    try {
        c.Read(&b, 1);
        FAIL();
    } catch (const ECompressionError& e) {
        EXPECT_EQ(e.Message(), u"Invalid stream operation");
    }
    c.Finish();
    EXPECT_GT(c.CompressionRate(), 0);

    // The zlib stream starts at offset 3 of the source: a restart goes back there.
    TMemoryStream src;
    src.WriteBuffer("xyz", 3);
    out.SaveToStream(&src);
    src.SetPosition(3);
    TDecompressionStream d(&src);
    char piece[10];
    d.ReadBuffer(piece, 10);
    // Moving forward decompresses and discards: 10 bytes read plus 100 skipped gives 110. Going
    // back is possible only to 0, which restarts the stream, so 400 after 500 throws.
    EXPECT_EQ(d.Seek(100, soCurrent), 110);
    EXPECT_EQ(d.Seek(500, soBeginning), 500);
    EXPECT_THROW(d.Seek(400, soBeginning), EDecompressionError);
    EXPECT_THROW(d.Seek(0, soEnd), EDecompressionError);
    EXPECT_EQ(d.Seek(0, soBeginning), 0);
    d.ReadBuffer(piece, 10);
    EXPECT_EQ(std::string(piece, 10), data.substr(0, 10));
    EXPECT_THROW(d.Write(piece, 1), EDecompressionError);
}

TEST(ZLibStreams, HelpersAndProgress)
{
    std::string data = Sample(100000);
    TMemoryStream src, packed;
    src.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
    // src stands at its end after the write, so equal data at the end shows that the helpers go
    // back to the start of their source themselves.
    ZCompressStream(&src, &packed);
    TMemoryStream unpacked;
    int progress = 0;
    ZDecompressStream(&unpacked, &packed);
    EXPECT_EQ(std::string(static_cast<char*>(unpacked.Memory()), static_cast<size_t>(unpacked.Size())), data);

    // The stream class, unlike the helpers, begins where its source stands, so the position is set
    // by hand.
    packed.SetPosition(0);
    TDecompressionStream d(&packed);
    d.OnProgress = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &d);
        ++progress;
    };
    std::string all(data.size(), '\0');
    d.ReadBuffer(all.data(), static_cast<Integer>(all.size()));
    // One event for each piece of up to 8192 source bytes, rounded up: 8193 bytes would give 16384
    // / 8192 = 2.
    EXPECT_EQ(progress, static_cast<int>((packed.Size() + 8191) / 8192));
}

namespace {
// A destination that takes only so many bytes, like a full disk.
struct TFullStream : TMemoryStream {
    Integer Room;
    explicit TFullStream(Integer R) : Room(R) {}
    Integer Write(const void* Buffer, Integer Count) override
    {
        // Takes what still fits and reports the smaller count, then 0 once Room is used up,
        // without throwing; noticing the short write is left to the caller.
        Integer n = std::min(Count, Room);
        Room -= n;
        return n > 0 ? TMemoryStream::Write(Buffer, n) : 0;
    }
};
}  // namespace

TEST(ZLibStreams, FinishReportsAFullDestination)
{
    std::string data = Sample(200000);
    TFullStream dest(100);
    TCompressionStream c(TCompressionLevel::clMax, &dest);
    // The compressed data may or may not fill a buffer while writing; it must fail by the end.
    EXPECT_THROW(
        {
            c.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
            c.Finish();
        },
        EWriteError);
}
