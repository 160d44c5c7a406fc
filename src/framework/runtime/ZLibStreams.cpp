/*
 * Wraps zlib's deflate and inflate as streams over another stream. FBuffer holds the compressed
 * side in both directions: deflate fills it and it is written out when full, while inflate drains
 * it and it is refilled when empty. FStrmPos remembers where the underlying stream was left, and
 * each transfer first moves back there, so others may move that stream between calls. Compression
 * is complete only after Finish, which the destructor calls as a last resort; decompression goes
 * on until inflate reports the end of the zlib stream.
 */
#include "framework/runtime/ZLibStreams.h"

#include <cstring>

#include <zlib.h>

#include "framework/runtime/SysUtils.h"

// Inited stays false when deflateInit or inflateInit fails, so the base destructor, which still
// runs then, does not end a state that was never set up. Deflating picks the matching end call.
struct TCustomZlibStream::TZRec {
    z_stream z{};
    bool Inited = false;
    bool Deflating = false;
};

TCustomZlibStream::TCustomZlibStream(TStream* Strm) : FStrm(Strm), FStrmPos(Strm->Position()), FZRec(new TZRec)
{
}

TCustomZlibStream::~TCustomZlibStream()
{
    if (FZRec->Inited) {
        if (FZRec->Deflating) deflateEnd(&FZRec->z);
        else inflateEnd(&FZRec->z);
    }
}

void TCustomZlibStream::Progress()
{
    if (OnProgress) OnProgress(this);
}

static const char16_t* InvalidOp = u"Invalid stream operation";

// ---------------------------------------------------------------------------

TCompressionStream::TCompressionStream(TCompressionLevel CompressionLevel, TStream* Dest) : TCustomZlibStream(Dest)
{
    // Indexed by TCompressionLevel, so the order must match it: clMax is 3 and gives
    // Z_BEST_COMPRESSION.
    static const int Levels[4] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};
    z_stream& z = FZRec->z;
    z.next_out = FBuffer;
    z.avail_out = BufferSize;
    if (deflateInit(&z, Levels[static_cast<int>(CompressionLevel)]) != Z_OK) throw ECompressionError(u"error");
    FZRec->Inited = true;
    FZRec->Deflating = true;
}

TCompressionStream::~TCompressionStream()
{
    try {
        Finish();
    } catch (...) {
        // Nothing can be reported from a destructor; Finish raised it to whoever called it.
    }
}

void TCompressionStream::Finish()
{
    if (FFinished) return;
    // Set before any work, so after a failure the destructor's call returns at once instead of
    // trying again.
    FFinished = true;
    z_stream& z = FZRec->z;
    z.next_in = nullptr;
    z.avail_in = 0;
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    int rc;
    // Until Z_STREAM_END, each round empties the buffer to give deflate room. With 20,000 bytes to
    // come into an empty buffer, the loop writes 8,192 twice and the line after it writes the last
    // 3,616.
    while ((rc = deflate(&z, Z_FINISH)) != Z_STREAM_END) {
        if (rc != Z_OK && rc != Z_BUF_ERROR) throw ECompressionError(u"error");
        FStrm->WriteBuffer(FBuffer, BufferSize - z.avail_out);
        z.next_out = FBuffer;
        z.avail_out = BufferSize;
    }
    if (z.avail_out < static_cast<uInt>(BufferSize)) FStrm->WriteBuffer(FBuffer, BufferSize - z.avail_out);
    FStrmPos = FStrm->Position();
    z.next_out = FBuffer;
    z.avail_out = BufferSize;
}

Integer TCompressionStream::Read(void*, Integer)
{
    throw ECompressionError(InvalidOp);
}

Integer TCompressionStream::Write(const void* Buffer, Integer Count)
{
    if (FFinished) throw ECompressionError(InvalidOp);
    if (Count <= 0) return 0;
    z_stream& z = FZRec->z;
    // The cast is needed because zlib declares next_in without const; deflate only reads it.
    z.next_in = static_cast<Bytef*>(const_cast<void*>(Buffer));
    z.avail_in = static_cast<uInt>(Count);
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    // All input must be taken before returning, as next_in points into the caller's buffer. The
    // compressed result may stay in FBuffer or inside zlib until a later Write or Finish.
    while (z.avail_in > 0) {
        if (deflate(&z, Z_NO_FLUSH) != Z_OK) throw ECompressionError(u"error");
        // Emptying a full buffer at once means that deflate always has output room on its next
        // call.
        if (z.avail_out == 0) {
            FStrm->WriteBuffer(FBuffer, BufferSize);
            z.next_out = FBuffer;
            z.avail_out = BufferSize;
            FStrmPos = FStrm->Position();
            Progress();
        }
    }
    return Count;
}

Int64 TCompressionStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    // A zero move from the current position is how a caller asks for the position.
    if (Offset == 0 && Origin == soCurrent) return static_cast<Int64>(FZRec->z.total_in);
    throw ECompressionError(InvalidOp);
}

Single TCompressionStream::CompressionRate() const
{
    const z_stream& z = FZRec->z;
    if (z.total_in == 0) return 0;
    // 1,000 bytes in and 250 out give 75; output larger than the input gives a negative rate.
    // Before Finish, zlib may still hold data, so the figure is provisional.
    return static_cast<Single>((1.0 - static_cast<double>(z.total_out) / static_cast<double>(z.total_in)) * 100.0);
}

// ---------------------------------------------------------------------------

TDecompressionStream::TDecompressionStream(TStream* Source) : TCustomZlibStream(Source), FStart(FStrmPos)
{
    z_stream& z = FZRec->z;
    z.next_in = FBuffer;
    z.avail_in = 0;
    if (inflateInit(&z) != Z_OK) throw EDecompressionError(u"compression error");
    FZRec->Inited = true;
}

TDecompressionStream::~TDecompressionStream() = default;

// Fills the whole of Buffer unless the zlib stream ends first: with Count 100 and 30 bytes left,
// avail_out stays at 70 and the result is 30. After the end it gives 0. A Read filled exactly by
// the last data can return before the checksum is reached; a further Read then settles it.
Integer TDecompressionStream::Read(void* Buffer, Integer Count)
{
    if (Count <= 0 || FEnded) return 0;
    z_stream& z = FZRec->z;
    z.next_out = static_cast<Bytef*>(Buffer);
    z.avail_out = static_cast<uInt>(Count);
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    while (z.avail_out > 0) {
        // Refilled only when inflate has used up the last piece, since a refill overwrites
        // FBuffer.
        if (z.avail_in == 0) {
            Integer n = FStrm->Read(FBuffer, BufferSize);
            // The source ended inside the zlib stream: the data is cut short.
            if (n <= 0) throw EDecompressionError(u"compression error");
            z.next_in = FBuffer;
            z.avail_in = static_cast<uInt>(n);
            FStrmPos = FStrm->Position();
            Progress();
        }
        int rc = inflate(&z, Z_NO_FLUSH);
        // zlib reports this only after the checksum matched. Unused input stays counted in
        // avail_in for SourceBytesUsed.
        if (rc == Z_STREAM_END) {
            FEnded = true;
            break;
        }
        if (rc != Z_OK) throw EDecompressionError(u"compression error");
    }
    return Count - static_cast<Integer>(z.avail_out);
}

Int64 TDecompressionStream::SourceBytesUsed() const
{
    // What inflate left unread of the last piece lies after the zlib stream.
    return FEnded ? FStrmPos - static_cast<Int64>(FZRec->z.avail_in) - FStart : -1;
}

Integer TDecompressionStream::Write(const void*, Integer)
{
    throw EDecompressionError(InvalidOp);
}

Int64 TDecompressionStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    z_stream& z = FZRec->z;
    const Int64 produced = static_cast<Int64>(z.total_out);
    if (Offset == 0 && Origin == soCurrent) return produced;
    if (Offset == 0 && Origin == soBeginning) {
        // Also sets total_out back to zero, so positions count from the start again.
        if (inflateReset(&z) != Z_OK) throw EDecompressionError(u"compression error");
        z.next_in = FBuffer;
        // Drops the input left from the old position; the next Read fetches afresh from FStart.
        z.avail_in = 0;
        FEnded = false;
        FStrm->SetPosition(FStart);
        FStrmPos = FStart;
        return 0;
    }
    Int64 skip;
    if (Origin == soCurrent && Offset > 0) skip = Offset;
    else if (Origin == soBeginning && Offset > produced) skip = Offset - produced;
    else throw EDecompressionError(InvalidOp);
    uint8_t buf[BufferSize];
    // Moves forward by decompressing and discarding. From 1,000 to 21,000, skip is 20,000, read as
    // 8,192, 8,192 and 3,616.
    while (skip > 0) {
        Integer n = Read(buf, static_cast<Integer>(skip < BufferSize ? skip : BufferSize));
        // The data ended before the target; the result is then the position really reached.
        if (n == 0) break;
        skip -= n;
    }
    return static_cast<Int64>(z.total_out);
}

// ---------------------------------------------------------------------------

void ZCompressStream(TMemoryStream* Source, TMemoryStream* Dest)
{
    TCompressionStream c(TCompressionLevel::clMax, Dest);
    Source->SetPosition(0);
    c.CopyFrom(Source, 0);
    // Called here so that a failure reaches the caller, as the destructor would swallow it.
    c.Finish();
}

void ZDecompressStream(TStream* Dest, TMemoryStream* Source, Int64 MaxSize)
{
    // Must come before d is made, because its constructor takes the current position as the start
    // of the zlib stream.
    Source->SetPosition(0);
    TDecompressionStream d(Source);
    uint8_t buf[4096];
    Integer n;
    Int64 total = 0;
    while ((n = d.Read(buf, sizeof buf)) > 0) {
        total += n;
        // Tested before writing. With MaxSize 5,000 and longer data, the first 4,096 bytes are
        // written and the next piece raises. A limit of 0 allows only empty data; a negative one
        // means no limit.
        if (MaxSize >= 0 && total > MaxSize)
            throw EDecompressionError(u"The data inflates to more than " + IntToStr(MaxSize) + u" bytes");
        Dest->WriteBuffer(buf, n);
    }
}
