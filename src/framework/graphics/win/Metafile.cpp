#include "framework/graphics/win/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The header that programs put before a WMF to give its size.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableSize = 22;
// Metafiles are records of drawing calls: a few hundred megabytes is far
// beyond any real one, and GDI copies the bytes once more.
constexpr Int64 MaxMetafileBytes = Int64(256) << 20;

uint16_t Rd16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t Rd32(const uint8_t* P) { return Rd16(P) | (static_cast<uint32_t>(Rd16(P + 2)) << 16); }
void Put16(std::vector<uint8_t>& B, uint32_t V)
{
    B.push_back(static_cast<uint8_t>(V));
    B.push_back(static_cast<uint8_t>(V >> 8));
}

// Pixels per inch of the screen, across and down.
void ScreenResolution(Integer& X, Integer& Y)
{
    HDC Screen = GetDC(nullptr);
    X = GetDeviceCaps(Screen, LOGPIXELSX);
    Y = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    if (X <= 0) X = 96;
    if (Y <= 0) Y = 96;
}

void Invalid() { throw EInvalidGraphic(u"Invalid metafile"); }

// The least size of each kind of record the platform plays: its playback
// reads a record's fixed fields wherever the record ends (a 20-byte region
// record held it for minutes). Kinds not named here are not checked.
uint32_t LeastRecordSize(uint32_t Type)
{
    switch (Type) {
        case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
        case EMR_SETBRUSHORGEX: case EMR_OFFSETCLIPRGN: case EMR_MOVETOEX: case EMR_LINETO:
        case EMR_RESIZEPALETTE:
            return sizeof(EMRSETVIEWPORTORGEX);
        case EMR_SETMAPPERFLAGS: case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE:
        case EMR_SETROP2: case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTALIGN: case EMR_SETTEXTCOLOR:
        case EMR_SETBKCOLOR: case EMR_RESTOREDC: case EMR_SELECTOBJECT: case EMR_DELETEOBJECT:
        case EMR_SELECTPALETTE: case EMR_SETARCDIRECTION: case EMR_SETMITERLIMIT: case EMR_SELECTCLIPPATH:
        case EMR_SETICMMODE: case EMR_SETLAYOUT:
            return sizeof(EMRSELECTOBJECT);
        case EMR_EXCLUDECLIPRECT: case EMR_INTERSECTCLIPRECT: return sizeof(EMREXCLUDECLIPRECT);
        case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: return sizeof(EMRSCALEVIEWPORTEXTEX);
        case EMR_SETWORLDTRANSFORM: return sizeof(EMRSETWORLDTRANSFORM);
        case EMR_MODIFYWORLDTRANSFORM: return sizeof(EMRMODIFYWORLDTRANSFORM);
        case EMR_SETPIXELV: return sizeof(EMRSETPIXELV);
        case EMR_CREATEPEN: return sizeof(EMRCREATEPEN);
        case EMR_CREATEBRUSHINDIRECT: return sizeof(EMRCREATEBRUSHINDIRECT);
        case EMR_ANGLEARC: return sizeof(EMRANGLEARC);
        case EMR_ELLIPSE: case EMR_RECTANGLE: return sizeof(EMRELLIPSE);
        case EMR_ROUNDRECT: return sizeof(EMRROUNDRECT);
        case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE: return sizeof(EMRARC);
        case EMR_EXTFLOODFILL: return sizeof(EMREXTFLOODFILL);
        case EMR_FILLPATH: case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH: return sizeof(EMRFILLPATH);
        case EMR_FILLRGN: return offsetof(EMRFILLRGN, RgnData);
        case EMR_FRAMERGN: return offsetof(EMRFRAMERGN, RgnData);
        case EMR_INVERTRGN: case EMR_PAINTRGN: return offsetof(EMRINVERTRGN, RgnData);
        case EMR_EXTSELECTCLIPRGN: return offsetof(EMREXTSELECTCLIPRGN, RgnData);
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: return sizeof(EMREXTTEXTOUTW);
        case EMR_POLYTEXTOUTA: case EMR_POLYTEXTOUTW: return offsetof(EMRPOLYTEXTOUTW, aemrtext);
        case EMR_BITBLT: return sizeof(EMRBITBLT);
        case EMR_STRETCHBLT: return sizeof(EMRSTRETCHBLT);
        case EMR_MASKBLT: return sizeof(EMRMASKBLT);
        case EMR_PLGBLT: return sizeof(EMRPLGBLT);
        case EMR_SETDIBITSTODEVICE: return sizeof(EMRSETDIBITSTODEVICE);
        case EMR_STRETCHDIBITS: return sizeof(EMRSTRETCHDIBITS);
        case EMR_ALPHABLEND: return sizeof(EMRALPHABLEND);
        case EMR_TRANSPARENTBLT: return sizeof(EMRTRANSPARENTBLT);
        case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH: return sizeof(EMRCREATEDIBPATTERNBRUSHPT);
        case EMR_EXTCREATEPEN: return offsetof(EMREXTCREATEPEN, elp) + offsetof(EXTLOGPEN, elpStyleEntry);
        case EMR_CREATEPALETTE: return offsetof(EMRCREATEPALETTE, lgpl) + offsetof(LOGPALETTE, palPalEntry);
        case EMR_SETPALETTEENTRIES: return offsetof(EMRSETPALETTEENTRIES, aPalEntries);
        case EMR_EXTCREATEFONTINDIRECTW: return offsetof(EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(LOGFONTW);
        case EMR_GDICOMMENT: return offsetof(EMRGDICOMMENT, Data);
        case EMR_GRADIENTFILL: return offsetof(EMRGRADIENTFILL, Ver);
        case EMR_CREATECOLORSPACE: return sizeof(EMRCREATECOLORSPACE);
        case EMR_CREATECOLORSPACEW: return offsetof(EMRCREATECOLORSPACEW, Data);
        case EMR_SETCOLORSPACE: case EMR_DELETECOLORSPACE: return sizeof(EMRSETCOLORSPACE);
        case EMR_COLORCORRECTPALETTE: return sizeof(EMRCOLORCORRECTPALETTE);
        default: return 8;
    }
}

// The fields of a record, each read only where the record holds it.
struct TRecordView {
    const uint8_t* R;
    uint32_t Size;
    uint64_t At32(size_t Offset) const { return Offset + 4 <= Size ? Rd32(R + Offset) : UINT32_MAX; }
    // Bytes from Offset lie within the record.
    bool Holds(uint64_t Offset, uint64_t Bytes) const { return Offset <= Size && Bytes <= Size - Offset; }
};

// Region data of Bytes at Offset: its header and the rectangles it counts.
bool RegionFits(const TRecordView& V, size_t Offset, uint64_t Bytes, bool MayBeEmpty)
{
    if (!V.Holds(Offset, Bytes)) return false;
    if (Bytes == 0) return MayBeEmpty;
    if (Bytes < sizeof(RGNDATAHEADER)) return false;
    return sizeof(RGNDATAHEADER) + V.At32(Offset + 8) * sizeof(RECTL) <= Bytes;
}

// A device-independent bitmap named by offsets and sizes: both parts within
// the record, and, when its rows are plain, bits enough for every row and a
// colour table as long as the header says. Rows is the count drawn from
// (SETDIBITSTODEVICE draws a band), or 0 for the whole height.
bool BitmapFits(const TRecordView& V, size_t Fields, uint64_t Rows = 0)
{
    const uint64_t OffBmi = V.At32(Fields), CbBmi = V.At32(Fields + 4);
    const uint64_t OffBits = V.At32(Fields + 8), CbBits = V.At32(Fields + 12);
    if (!V.Holds(OffBmi, CbBmi) || !V.Holds(OffBits, CbBits)) return false;
    if (CbBmi == 0) return true;  // no source: a pattern fill or a raster operation alone
    if (CbBmi < sizeof(BITMAPCOREHEADER)) return false;
    const uint8_t* H = V.R + OffBmi;
    const uint32_t HeaderSize = Rd32(H);
    if (HeaderSize > CbBmi || HeaderSize < sizeof(BITMAPCOREHEADER)) return false;
    uint64_t Width, Height, Bits, Compression = BI_RGB, Used = 0;
    if (HeaderSize < sizeof(BITMAPINFOHEADER)) {
        Width = Rd16(H + 4);
        Height = Rd16(H + 6);
        Bits = Rd16(H + 10);
    } else {
        const int32_t W = static_cast<int32_t>(Rd32(H + 4)), Ht = static_cast<int32_t>(Rd32(H + 8));
        Width = W < 0 ? 0 - static_cast<int64_t>(W) : W;
        Height = Ht < 0 ? 0 - static_cast<int64_t>(Ht) : Ht;
        Bits = Rd16(H + 14);
        Compression = Rd32(H + 16);
        Used = Rd32(H + 32);
    }
    if (Compression != BI_RGB && Compression != BI_BITFIELDS) return true;  // the decoder checks its own
    if (Bits <= 8) {
        const uint64_t Entries = Used ? Used : (uint64_t(1) << Bits);
        // At least two bytes an entry (palette indexes; colours take more).
        if (HeaderSize + Entries * 2 > CbBmi) return false;
    } else if (Compression == BI_BITFIELDS && HeaderSize == sizeof(BITMAPINFOHEADER) && HeaderSize + 12 > CbBmi) {
        return false;
    }
    const uint64_t Stride = (Width * Bits + 31) / 32 * 4;
    return Stride * (Rows ? std::min(Rows, Height) : Height) <= CbBits;
}

// The string and spacing of one text run (EMRTEXT at Offset).
bool TextFits(const TRecordView& V, size_t Offset, bool Wide)
{
    if (!V.Holds(Offset, sizeof(EMRTEXT))) return false;
    const uint64_t Chars = V.At32(Offset + offsetof(EMRTEXT, nChars));
    if (Chars == 0) return true;
    if (!V.Holds(V.At32(Offset + offsetof(EMRTEXT, offString)), Chars * (Wide ? 2 : 1))) return false;
    const uint64_t OffDx = V.At32(Offset + offsetof(EMRTEXT, offDx));
    const bool Pairs = V.At32(Offset + offsetof(EMRTEXT, fOptions)) & ETO_PDY;
    return OffDx == 0 || V.Holds(OffDx, Chars * 4 * (Pairs ? 2 : 1));
}

// Stock objects are named with this bit set; the rest by their place in the
// table of objects the header counts, place 0 being the metafile itself.
constexpr uint32_t StockObjectBit = 0x80000000;

// The place in the object table that a record of Type names at Offset (its
// fill brush for a region record), or -1 when it names none. A stock object
// may stand in a selection only: the playback deletes, fills with and sets
// the colour space of what lies at the place, wherever that is.
int64_t ObjectFieldOf(uint32_t Type, bool& StockAllowed)
{
    StockAllowed = Type == EMR_SELECTOBJECT || Type == EMR_SELECTPALETTE;
    switch (Type) {
        case EMR_SELECTOBJECT: case EMR_DELETEOBJECT: case EMR_SELECTPALETTE: case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT: case EMR_EXTCREATEFONTINDIRECTW: case EMR_CREATEPALETTE:
        case EMR_SETPALETTEENTRIES: case EMR_RESIZEPALETTE: case EMR_CREATEDIBPATTERNBRUSHPT:
        case EMR_CREATEMONOBRUSH: case EMR_EXTCREATEPEN: case EMR_CREATECOLORSPACE: case EMR_CREATECOLORSPACEW:
        case EMR_SETCOLORSPACE: case EMR_DELETECOLORSPACE: case EMR_COLORCORRECTPALETTE:
            return 8;
        case EMR_FILLRGN: return offsetof(EMRFILLRGN, ihBrush);
        case EMR_FRAMERGN: return offsetof(EMRFRAMERGN, ihBrush);
        default: return -1;
    }
}

// The object a record names lies in the table of Handles places (the
// header's count): the platform's playback takes the place as it stands,
// and a colour space record naming place 0xC0000000 ended the program.
bool ObjectNamedFits(const TRecordView& V, uint32_t Type, uint32_t Handles)
{
    bool StockAllowed;
    const int64_t Field = ObjectFieldOf(Type, StockAllowed);
    if (Field < 0) return true;
    if (!V.Holds(static_cast<uint64_t>(Field), 4)) return false;
    const uint32_t Index = Rd32(V.R + Field);
    if (Index & StockObjectBit) return StockAllowed;
    return Index > 0 && Index < Handles;
}

// A record holds what it names: its fixed fields, the points it counts, its
// region, bitmap, text and table entries, and objects within the table of
// Handles places. The platform's playback reads as many as a record says,
// past the record's end if need be (a 20-byte curve record and a 20-byte
// region record each held it for minutes).
bool RecordHoldsWhatItNames(const uint8_t* R, uint32_t Size, uint32_t Handles)
{
    const TRecordView V{R, Size};
    auto Needs = [Size](uint64_t Bytes) { return Bytes <= Size; };
    auto At32 = [&V](size_t Offset) { return V.At32(Offset); };
    const uint32_t Type = Rd32(R);
    if (Size < LeastRecordSize(Type)) return false;
    if (!ObjectNamedFits(V, Type, Handles)) return false;
    switch (Type) {
        case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
            return Needs(28 + At32(24) * 8);
        case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            return Needs(28 + At32(24) * 4);
        case EMR_POLYDRAW: return Needs(28 + At32(24) * 9);
        case EMR_POLYDRAW16: return Needs(28 + At32(24) * 5);
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON:
            return Needs(32 + At32(24) * 4 + At32(28) * 8);
        case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
            return Needs(32 + At32(24) * 4 + At32(28) * 4);
        case EMR_FILLRGN:
            return RegionFits(V, offsetof(EMRFILLRGN, RgnData), At32(offsetof(EMRFILLRGN, cbRgnData)), false);
        case EMR_FRAMERGN:
            return RegionFits(V, offsetof(EMRFRAMERGN, RgnData), At32(offsetof(EMRFRAMERGN, cbRgnData)), false);
        case EMR_INVERTRGN: case EMR_PAINTRGN:
            return RegionFits(V, offsetof(EMRINVERTRGN, RgnData), At32(offsetof(EMRINVERTRGN, cbRgnData)), false);
        case EMR_EXTSELECTCLIPRGN:
            return RegionFits(V, offsetof(EMREXTSELECTCLIPRGN, RgnData),
                              At32(offsetof(EMREXTSELECTCLIPRGN, cbRgnData)), true);
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
            return TextFits(V, offsetof(EMREXTTEXTOUTW, emrtext), Type == EMR_EXTTEXTOUTW);
        case EMR_POLYTEXTOUTA: case EMR_POLYTEXTOUTW: {
            const uint64_t Runs = At32(offsetof(EMRPOLYTEXTOUTW, cStrings));
            if (!V.Holds(offsetof(EMRPOLYTEXTOUTW, aemrtext), Runs * sizeof(EMRTEXT))) return false;
            for (uint64_t I = 0; I < Runs; ++I)
                if (!TextFits(V, offsetof(EMRPOLYTEXTOUTW, aemrtext) + I * sizeof(EMRTEXT), Type == EMR_POLYTEXTOUTW))
                    return false;
            return true;
        }
        case EMR_BITBLT: return BitmapFits(V, offsetof(EMRBITBLT, offBmiSrc));
        case EMR_STRETCHBLT: return BitmapFits(V, offsetof(EMRSTRETCHBLT, offBmiSrc));
        case EMR_ALPHABLEND: return BitmapFits(V, offsetof(EMRALPHABLEND, offBmiSrc));
        case EMR_TRANSPARENTBLT: return BitmapFits(V, offsetof(EMRTRANSPARENTBLT, offBmiSrc));
        case EMR_MASKBLT:
            return BitmapFits(V, offsetof(EMRMASKBLT, offBmiSrc)) && BitmapFits(V, offsetof(EMRMASKBLT, offBmiMask));
        case EMR_PLGBLT:
            return BitmapFits(V, offsetof(EMRPLGBLT, offBmiSrc)) && BitmapFits(V, offsetof(EMRPLGBLT, offBmiMask));
        case EMR_STRETCHDIBITS: return BitmapFits(V, offsetof(EMRSTRETCHDIBITS, offBmiSrc));
        case EMR_SETDIBITSTODEVICE:
            return BitmapFits(V, offsetof(EMRSETDIBITSTODEVICE, offBmiSrc),
                              std::max<uint64_t>(At32(offsetof(EMRSETDIBITSTODEVICE, cScans)), 1));
        case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH:
            return BitmapFits(V, offsetof(EMRCREATEDIBPATTERNBRUSHPT, offBmi));
        case EMR_EXTCREATEPEN: {
            const size_t Pen = offsetof(EMREXTCREATEPEN, elp);
            return BitmapFits(V, offsetof(EMREXTCREATEPEN, offBmi)) &&
                   Needs(Pen + offsetof(EXTLOGPEN, elpStyleEntry) +
                         At32(Pen + offsetof(EXTLOGPEN, elpNumEntries)) * sizeof(DWORD));
        }
        case EMR_CREATEPALETTE: {
            const size_t Palette = offsetof(EMRCREATEPALETTE, lgpl);
            return Needs(Palette + offsetof(LOGPALETTE, palPalEntry) +
                         uint64_t(Rd16(R + Palette + offsetof(LOGPALETTE, palNumEntries))) * sizeof(PALETTEENTRY));
        }
        case EMR_SETPALETTEENTRIES:
            return Needs(offsetof(EMRSETPALETTEENTRIES, aPalEntries) +
                         At32(offsetof(EMRSETPALETTEENTRIES, cEntries)) * sizeof(PALETTEENTRY));
        case EMR_GDICOMMENT:
            return Needs(offsetof(EMRGDICOMMENT, Data) + At32(offsetof(EMRGDICOMMENT, cbData)));
        case EMR_CREATECOLORSPACEW:
            return Needs(offsetof(EMRCREATECOLORSPACEW, Data) + At32(offsetof(EMRCREATECOLORSPACEW, cbData)));
        case EMR_GRADIENTFILL: {
            const uint64_t Vertices = At32(offsetof(EMRGRADIENTFILL, nVer));
            const uint64_t Shapes = At32(offsetof(EMRGRADIENTFILL, nTri));
            const bool Triangles = At32(offsetof(EMRGRADIENTFILL, ulMode)) == GRADIENT_FILL_TRIANGLE;
            const uint64_t Corners = Triangles ? 3 : 2;
            const uint64_t From = offsetof(EMRGRADIENTFILL, Ver) + Vertices * sizeof(TRIVERTEX);
            if (!V.Holds(offsetof(EMRGRADIENTFILL, Ver), Vertices * sizeof(TRIVERTEX)) ||
                !V.Holds(From, Shapes * Corners * 4))
                return false;
            // Each corner names one of the vertices the record holds.
            for (uint64_t I = 0; I < Shapes * Corners; ++I)
                if (Rd32(R + From + I * 4) >= Vertices) return false;
            return true;
        }
        default: return true;
    }
}

// Every record lies within the Bytes of P, holds its points, and moves the
// walk on: the platform's playback steps by each record's size, and a record
// of no size held it on one place for ever. The walk ends at the end record;
// End is where that record ends (Bytes when there is none).
bool RecordsWalk(const uint8_t* P, uint32_t Bytes, uint32_t& End, uint32_t& Records)
{
    // The header's count of object places (nHandles), read once the header
    // is known to hold it.
    uint32_t Handles = 0;
    End = Bytes;
    Records = 0;
    for (uint32_t At = 0; At < Bytes;) {
        if (Bytes - At < 8) return false;
        const uint32_t RecordSize = Rd32(P + At + 4);
        if (RecordSize < 8 || RecordSize > Bytes - At || (At == 0 && RecordSize < 88)) return false;
        if (At == 0) Handles = Rd16(P + offsetof(ENHMETAHEADER, nHandles));
        if (!RecordHoldsWhatItNames(P + At, RecordSize, Handles)) return false;
        ++Records;
        At += RecordSize;
        if (Rd32(P + At - RecordSize) == EMR_EOF) {
            End = At;
            break;
        }
    }
    return true;
}

// The platform's playback does not stop at the end record: it plays on as
// far as the header's size (nBytes) says, and a record of no size past the
// end record held it for ever. The bytes of a metafile after its end record
// are therefore dropped: the header then counts the records up to it only.
// Null when the records do not walk.
HENHMETAFILE HandleUpToItsEnd(const uint8_t* P, uint32_t Bytes)
{
    uint32_t End, Records;
    if (Bytes < 88 || !RecordsWalk(P, Bytes, End, Records)) return nullptr;
    if (End == Bytes) return SetEnhMetaFileBits(Bytes, P);
    std::vector<uint8_t> Cut(P, P + End);
    std::memcpy(Cut.data() + offsetof(ENHMETAHEADER, nBytes), &End, 4);
    std::memcpy(Cut.data() + offsetof(ENHMETAHEADER, nRecords), &Records, 4);
    return SetEnhMetaFileBits(End, Cut.data());
}

// The objects a WMF record names (the parameters after its size and
// function) lie in the table of Objects places; its playback takes the place
// as it stands, as for an EMF.
bool WmfObjectsNamedFit(const uint8_t* R, uint64_t RecordBytes, uint32_t Objects)
{
    size_t Named;  // the leading parameters that are places
    switch (Rd16(R + 4)) {
        case META_SELECTOBJECT: case META_DELETEOBJECT: case META_SELECTPALETTE: case META_SELECTCLIPREGION:
        case META_INVERTREGION: case META_PAINTREGION:
            Named = 1;
            break;
        case META_FILLREGION: case META_FRAMEREGION: Named = 2; break;
        default: return true;
    }
    if (RecordBytes < 6 + Named * 2) return false;
    for (size_t I = 0; I < Named; ++I)
        if (Rd16(R + 6 + I * 2) >= Objects) return false;
    return true;
}

// The same for the records of a WMF (after its header of 9 words): each
// record's size is in words, at least 3 (its size and function), and the
// end record (function 0) or the end of the data ends the walk.
bool WmfRecordsWalk(const uint8_t* W, size_t Bytes)
{
    if (Bytes < 18) return false;
    // The header's count of object places (mtNoObjects).
    const uint32_t Objects = Rd16(W + 10);
    for (size_t At = 18; At < Bytes;) {
        if (Bytes - At < 6) return false;
        const uint64_t RecordBytes = static_cast<uint64_t>(Rd32(W + At)) * 2;
        if (RecordBytes < 6 || RecordBytes > Bytes - At) return false;
        if (Rd16(W + At + 4) == 0) break;
        if (!WmfObjectsNamedFit(W + At, RecordBytes, Objects)) return false;
        At += static_cast<size_t>(RecordBytes);
    }
    return true;
}

// The same for a metafile another program made (the clipboard's): H, or a
// new handle of its records up to the end record (H is then deleted), or
// null when they do not walk (H is deleted too).
HENHMETAFILE HandleUpToItsEnd(HENHMETAFILE H)
{
    const UINT Size = GetEnhMetaFileBits(H, 0, nullptr);
    std::vector<uint8_t> Bits(Size);
    uint32_t End = 0, Records;
    if (Size < 88 || GetEnhMetaFileBits(H, Size, Bits.data()) != Size ||
        !RecordsWalk(Bits.data(), Size, End, Records)) {
        DeleteEnhMetaFile(H);
        return nullptr;
    }
    if (End == Size) return H;
    DeleteEnhMetaFile(H);
    return HandleUpToItsEnd(Bits.data(), Size);
}

// The size H is drawn at, in pixels at the screen's resolution; 0 x 0 when
// it has no header.
void FrameSize(HENHMETAFILE H, Integer& Width, Integer& Height)
{
    Width = Height = 0;
    ENHMETAHEADER Header{};
    if (!H || !GetEnhMetaFileHeader(H, sizeof Header, &Header)) return;
    // The frame is in hundredths of a millimetre, both ends included.
    Integer X, Y;
    ScreenResolution(X, Y);
    Width = MulDiv(Header.rclFrame.right - Header.rclFrame.left, X, 2540);
    Height = MulDiv(Header.rclFrame.bottom - Header.rclFrame.top, Y, 2540);
}

// ---- Playback
// GDI plays a record in time that grows with what it covers on the device:
// a polygon's fill walks every scan line of its height, an ellipse every
// point of its outline, a wide pen widens the whole path, before anything is
// clipped. A few bytes of record with a large transform or large coordinates
// then keep the program busy for minutes. Each drawing record is therefore
// looked at before it is played: one that reaches farther from the device's
// origin than MaxDeviceReach (after the transforms the records before it set
// up), draws with a pen wider than that, or writes text taller than that is
// skipped. Real pictures stay far inside: the frame of the largest picture a
// document takes is a few tens of thousands of pixels across.
constexpr double MaxDeviceReach = 1 << 20;

// The current logical-to-device mapping of DC as an affine map.
struct TDeviceMap {
    double M11, M12, M21, M22, Dx, Dy;
    void Apply(double X, double Y, double& OutX, double& OutY) const
    {
        OutX = X * M11 + Y * M21 + Dx;
        OutY = X * M12 + Y * M22 + Dy;
    }
    // How far a length of L logical units may reach on the device.
    double Scale() const
    {
        return std::max(std::hypot(M11, M12), std::hypot(M21, M22));
    }
};

TDeviceMap DeviceMap(HDC DC)
{
    // Three points through the DC's own mapping: the world transform and the
    // mapping mode the records set, whatever they are. Small points, so that
    // no integer of the mapping overflows.
    POINT P[3] = {{0, 0}, {1024, 0}, {0, 1024}};
    TDeviceMap M{1, 0, 0, 1, 0, 0};
    if (!LPtoDP(DC, P, 3)) return M;
    M.Dx = P[0].x;
    M.Dy = P[0].y;
    M.M11 = (P[1].x - P[0].x) / 1024.0;
    M.M12 = (P[1].y - P[0].y) / 1024.0;
    M.M21 = (P[2].x - P[0].x) / 1024.0;
    M.M22 = (P[2].y - P[0].y) / 1024.0;
    return M;
}

// The logical points a drawing record draws at or between; false when the
// record is no drawing record (or holds fewer points than it says: GDI then
// refuses it itself).
bool RecordPoints(const ENHMETARECORD* R, std::vector<double>& Xs, std::vector<double>& Ys)
{
    const auto* B = reinterpret_cast<const uint8_t*>(R);
    const size_t Size = R->nSize;
    auto Int = [&](size_t At) -> double {
        return At + 4 <= Size ? static_cast<double>(static_cast<int32_t>(Rd32(B + At))) : 0;
    };
    auto Short = [&](size_t At) -> double {
        return At + 2 <= Size ? static_cast<double>(static_cast<int16_t>(Rd16(B + At))) : 0;
    };
    auto Add = [&](double X, double Y) {
        Xs.push_back(X);
        Ys.push_back(Y);
    };
    // Count points from At on, of PointSize bytes each, as far as the record holds them.
    auto Points = [&](size_t CountAt, size_t At, size_t PointSize) {
        const size_t Count = static_cast<size_t>(static_cast<uint32_t>(Int(CountAt)));
        const size_t Room = Size > At ? (Size - At) / PointSize : 0;
        for (size_t I = 0; I < std::min(Count, Room); ++I) {
            if (PointSize == 8)
                Add(Int(At + I * 8), Int(At + I * 8 + 4));
            else
                Add(Short(At + I * 4), Short(At + I * 4 + 2));
        }
    };
    auto Box = [&](size_t At) {
        Add(Int(At), Int(At + 4));
        Add(Int(At + 8), Int(At + 12));
    };
    switch (R->iType) {
        case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYDRAW:
            Points(24, 28, 8);
            return true;
        case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16: case EMR_POLYDRAW16:
            Points(24, 28, 4);
            return true;
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
            // Counts of the polygons, then the points of all of them.
            const size_t Polys = static_cast<uint32_t>(Int(24));
            if (Polys > Size / 4) return true;
            const bool Wide = R->iType == EMR_POLYPOLYLINE || R->iType == EMR_POLYPOLYGON;
            Points(28, 32 + Polys * 4, Wide ? 8 : 4);
            return true;
        }
        case EMR_RECTANGLE: case EMR_ELLIPSE: case EMR_ROUNDRECT:
            Box(8);
            return true;
        case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE:
            Box(8);
            Add(Int(24), Int(28));
            Add(Int(32), Int(36));
            return true;
        case EMR_LINETO: case EMR_MOVETOEX: case EMR_SETPIXELV: case EMR_EXTFLOODFILL:
            Add(Int(8), Int(12));
            return true;
        case EMR_ANGLEARC: {
            const double X = Int(8), Y = Int(12), Radius = static_cast<uint32_t>(Int(16));
            Add(X - Radius, Y - Radius);
            Add(X + Radius, Y + Radius);
            return true;
        }
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
            // The text's reference point (EMREXTTEXTOUT's emrtext.ptlReference).
            Add(Int(36), Int(40));
            return true;
        case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_MASKBLT: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT:
            // The destination's corner and size.
            Add(Int(24), Int(28));
            Add(Int(24) + Int(32), Int(28) + Int(36));
            return true;
        case EMR_SETDIBITSTODEVICE:
            // The corner, and the size of the source part it copies.
            Add(Int(24), Int(28));
            Add(Int(24) + Int(40), Int(28) + Int(44));
            return true;
        case EMR_STRETCHDIBITS:
            Add(Int(24), Int(28));
            Add(Int(24) + Int(72), Int(28) + Int(76));
            return true;
        case EMR_PLGBLT:
            // Three corners of the destination's parallelogram.
            for (size_t At = 24; At <= 40; At += 8) Add(Int(At), Int(At + 4));
            return true;
        case EMR_FILLPATH: case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH: case EMR_PAINTRGN: case EMR_FILLRGN:
        case EMR_FRAMERGN: case EMR_INVERTRGN: case EMR_GRADIENTFILL: case EMR_WIDENPATH:
            // Drawn from what earlier records made, each of which was looked at.
            return true;
        default:
            return false;
    }
}

// The width on the device of the pen DC draws with.
double PenWidth(HDC DC, const TDeviceMap& M)
{
    HGDIOBJ Pen = GetCurrentObject(DC, OBJ_PEN);
    if (!Pen) return 0;
    const int Size = GetObjectW(Pen, 0, nullptr);
    double Width = 0;
    if (Size >= static_cast<int>(sizeof(EXTLOGPEN)) - static_cast<int>(sizeof(DWORD))) {
        std::vector<uint8_t> Buffer(static_cast<size_t>(Size));
        if (GetObjectW(Pen, Size, Buffer.data()) == Size)
            Width = reinterpret_cast<const EXTLOGPEN*>(Buffer.data())->elpWidth;
    } else {
        LOGPEN L{};
        if (GetObjectW(Pen, sizeof L, &L)) Width = L.lopnWidth.x;
    }
    return Width * M.Scale();
}

bool WithinReach(HDC DC, const ENHMETARECORD* R)
{
    std::vector<double> Xs, Ys;
    if (!RecordPoints(R, Xs, Ys)) return true;
    const TDeviceMap M = DeviceMap(DC);
    for (size_t I = 0; I < Xs.size(); ++I) {
        double X, Y;
        M.Apply(Xs[I], Ys[I], X, Y);
        if (!(std::fabs(X) <= MaxDeviceReach && std::fabs(Y) <= MaxDeviceReach)) return false;
    }
    if (!(PenWidth(DC, M) <= MaxDeviceReach)) return false;
    if (R->iType == EMR_EXTTEXTOUTA || R->iType == EMR_EXTTEXTOUTW || R->iType == EMR_POLYTEXTOUTA ||
        R->iType == EMR_POLYTEXTOUTW) {
        TEXTMETRICW T{};
        if (GetTextMetricsW(DC, &T) && !(std::fabs(T.tmHeight * M.Scale()) <= MaxDeviceReach)) return false;
    }
    return true;
}

int CALLBACK PlayWithinReach(HDC DC, HANDLETABLE* Table, const ENHMETARECORD* Record, int Handles, LPARAM)
{
    if (WithinReach(DC, Record)) PlayEnhMetaFileRecord(DC, Table, Record, static_cast<UINT>(Handles));
    return 1;
}

}  // namespace

TMetafile::~TMetafile()
{
    if (FHandle) DeleteEnhMetaFile(FHandle);
}

void TMetafile::Reset(HENHMETAFILE Value)
{
    if (FHandle && FHandle != Value) DeleteEnhMetaFile(FHandle);
    FHandle = Value;
    FrameSize(FHandle, FWidth, FHeight);
    Changed();
}

void TMetafile::SetHandle(HENHMETAFILE Value) { Reset(Value); }

HENHMETAFILE TMetafile::ReleaseHandle()
{
    HENHMETAFILE H = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    Changed();
    return H;
}

void TMetafile::Assign(TPersistent* Source)
{
    if (!Source) {
        Reset(nullptr);
    } else if (auto* M = dynamic_cast<TMetafile*>(Source)) {
        if (M == this) return;
        Reset(M->FHandle ? CopyEnhMetaFile(M->FHandle, nullptr) : nullptr);
        FWidth = M->FWidth;
        FHeight = M->FHeight;
        FEnhanced = M->FEnhanced;
    } else {
        TGraphic::Assign(Source);
    }
}

bool TMetafile::Empty() const { return FHandle == nullptr; }

Integer TMetafile::Width() const { return FWidth; }

Integer TMetafile::Height() const { return FHeight; }

std::unique_ptr<TGraphic> TMetafile::NewOfSameClass() const { return std::make_unique<TMetafile>(); }

void TMetafile::SetWidth(Integer Value)
{
    if (Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TMetafile::SetHeight(Integer Value)
{
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& R)
{
    if (!FHandle) return;
    const RECT Bounds{R.Left, R.Top, R.Right, R.Bottom};
    EnumEnhMetaFile(ACanvas->Handle(), FHandle, &PlayWithinReach, nullptr, &Bounds);
}

void TMetafile::LoadFromStream(TStream* Stream)
{
    const Int64 Size = Stream->Size() - Stream->Position();
    if (Size < 18 || Size > MaxMetafileBytes) Invalid();
    std::vector<uint8_t> Data(static_cast<size_t>(Size));
    Stream->ReadBuffer(Data.data(), static_cast<Integer>(Size));
    const uint8_t* P = Data.data();
    HENHMETAFILE Handle = nullptr;
    if (Size >= 88 && Rd32(P) == EMR_HEADER && Rd32(P + 40) == ENHMETA_SIGNATURE) {
        const uint32_t Bytes = Rd32(P + 48);  // nBytes: the whole file
        if (Bytes > Data.size()) Invalid();
        Handle = HandleUpToItsEnd(P, Bytes);
    } else {
        // A WMF, perhaps after its placeable header (size in units per inch).
        size_t Offset = 0;
        METAFILEPICT Pict{MM_ANISOTROPIC, 0, 0, nullptr};
        const METAFILEPICT* Size16 = nullptr;
        if (Rd32(P) == PlaceableKey) {
            if (Data.size() < PlaceableSize + 18) Invalid();
            const Integer Inch = Rd16(P + 14);
            const auto Left = static_cast<int16_t>(Rd16(P + 6)), Top = static_cast<int16_t>(Rd16(P + 8));
            const auto Right = static_cast<int16_t>(Rd16(P + 10)), Bottom = static_cast<int16_t>(Rd16(P + 12));
            if (Inch > 0 && Right > Left && Bottom > Top) {
                Pict.xExt = MulDiv(Right - Left, 2540, Inch);
                Pict.yExt = MulDiv(Bottom - Top, 2540, Inch);
                Size16 = &Pict;
            }
            Offset = PlaceableSize;
        }
        const uint8_t* W = P + Offset;
        // The WMF header: type 1 or 2, header size 9 words, version.
        if ((Rd16(W) != 1 && Rd16(W) != 2) || Rd16(W + 2) != 9) Invalid();
        // The platform plays a WMF to convert it, stepping by each record's
        // size: a record of no size would hold it for ever.
        if (!WmfRecordsWalk(W, Data.size() - Offset)) Invalid();
        Handle = SetWinMetaFileBits(static_cast<UINT>(Data.size() - Offset), W, nullptr, Size16);
    }
    if (!Handle) Invalid();
    // An inverted or empty frame (a placeable box upside down over records
    // that draw nothing, say) is a picture of no size: refused, and the
    // picture held before stays.
    Integer W, H;
    FrameSize(Handle, W, H);
    if (W <= 0 || H <= 0) {
        DeleteEnhMetaFile(Handle);
        throw EInvalidGraphic(u"Invalid metafile: its frame has no size");
    }
    Reset(Handle);
}

void TMetafile::SaveToStream(TStream* Stream)
{
    if (!FHandle) throw EInvalidGraphic(u"Cannot save an empty metafile");
    std::vector<uint8_t> Data;
    if (FEnhanced) {
        const UINT Size = GetEnhMetaFileBits(FHandle, 0, nullptr);
        Data.resize(Size);
        if (!Size || GetEnhMetaFileBits(FHandle, Size, Data.data()) != Size) Invalid();
    } else {
        HDC Screen = GetDC(nullptr);
        const UINT Size = GetWinMetaFileBits(FHandle, 0, nullptr, MM_ANISOTROPIC, Screen);
        std::vector<uint8_t> Bits(Size);
        const bool Ok = Size && GetWinMetaFileBits(FHandle, Size, Bits.data(), MM_ANISOTROPIC, Screen) == Size;
        ReleaseDC(nullptr, Screen);
        if (!Ok) Invalid();
        // The placeable header: the size in pixels at the screen's resolution.
        Integer X, Y;
        ScreenResolution(X, Y);
        Put16(Data, PlaceableKey & 0xFFFF);
        Put16(Data, PlaceableKey >> 16);
        Put16(Data, 0);  // handle
        Put16(Data, 0);
        Put16(Data, 0);
        Put16(Data, static_cast<uint32_t>(FWidth));
        Put16(Data, static_cast<uint32_t>(MulDiv(FHeight, X, Y)));
        Put16(Data, static_cast<uint32_t>(X));  // units per inch
        Put16(Data, 0);                         // reserved
        Put16(Data, 0);
        uint16_t Sum = 0;
        for (size_t I = 0; I < 20; I += 2) Sum ^= Rd16(Data.data() + I);
        Put16(Data, Sum);
        Data.insert(Data.end(), Bits.begin(), Bits.end());
    }
    Stream->WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
}

namespace {

// A metafile another program made (the clipboard's) is taken as a file is:
// records that walk, up to its end record, and a frame of some size; the
// handle to take, or null (H is then deleted).
HENHMETAFILE Acceptable(HENHMETAFILE H)
{
    H = HandleUpToItsEnd(H);
    Integer W = 0, H2 = 0;
    FrameSize(H, W, H2);
    if (W > 0 && H2 > 0) return H;
    if (H) DeleteEnhMetaFile(H);
    return nullptr;
}

}  // namespace

bool TMetafile::LoadFromOpenClipboard()
{
    if (HANDLE H = GetClipboardData(CF_ENHMETAFILE)) {
        // The clipboard keeps its own: the picture takes a copy.
        HENHMETAFILE Copy = CopyEnhMetaFile(static_cast<HENHMETAFILE>(H), nullptr);
        if (!Copy) return false;
        HENHMETAFILE Taken = Acceptable(Copy);
        if (!Taken) return false;
        Reset(Taken);
        return true;
    }
    HANDLE H = GetClipboardData(CF_METAFILEPICT);
    if (!H) return false;
    const auto* Pict = static_cast<const METAFILEPICT*>(GlobalLock(H));
    if (!Pict) return false;
    HENHMETAFILE Converted = nullptr;
    if (const UINT Size = GetMetaFileBitsEx(Pict->hMF, 0, nullptr)) {
        std::vector<uint8_t> Bits(Size);
        if (GetMetaFileBitsEx(Pict->hMF, Size, Bits.data()) == Size && WmfRecordsWalk(Bits.data(), Size))
            Converted = SetWinMetaFileBits(Size, Bits.data(), nullptr, Pict);
    }
    GlobalUnlock(H);
    if (!Converted) return false;
    HENHMETAFILE Taken = Acceptable(Converted);
    if (!Taken) return false;
    Reset(Taken);
    return true;
}

void TMetafile::SaveToOpenClipboard() const
{
    if (!FHandle) return;
    HENHMETAFILE Copy = CopyEnhMetaFile(FHandle, nullptr);
    if (Copy && !SetClipboardData(CF_ENHMETAFILE, Copy)) DeleteEnhMetaFile(Copy);
}
