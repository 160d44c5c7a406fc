// Stored documents made byte by byte, laid out as the document's writer lays
// them, for the tests that hand the document's readers a file or a stream of
// their own making: the picture blocks from offset 0, the saved selections,
// the object table and its length, then the file information.
#pragma once

#include <cstdint>

#include "Component/Raster32/Ras32.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/HyDataTable.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"

inline RawByteString Int32Bytes(int32_t V) { return RawByteString(reinterpret_cast<const char*>(&V), 4); }

// B as the bitmap stream a picture block holds uncompressed.
inline RawByteString BitmapStream(TCustomBitmap32& B)
{
    TMemoryStream M;
    B.SaveToStream(&M, true);
    return RawByteString(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

inline RawByteString Zlib(const RawByteString& Raw)
{
    TMemoryStream In, Out;
    In.WriteBuffer(Raw.data(), static_cast<Integer>(Raw.size()));
    ZCompressStream(&In, &Out);
    return RawByteString(static_cast<const char*>(Out.Memory()), static_cast<size_t>(Out.Size()));
}

struct TStoredDocument {
    RawByteString Ori;           // original-image block (empty: none)
    RawByteString Src;           // working-raster block
    RawByteString Pictures;      // picture-object blocks
    String Selections;           // the saved-selections text (empty: none)
    TDataTable Table;            // object table
    String FileInfo;             // file-information text (empty: the older layout)
    Cardinal CodePage = 1252;    // the code page of the texts
    Integer PropertyCount = 50;  // the property row is filled up to this many cells
};

// The bytes of F as a document file (AsStream: as a document stream). The
// block sizes are written into the property row.
inline RawByteString StoredDocumentBytes(TStoredDocument& F, bool AsStream = false)
{
    const RawByteString Sel =
        F.Selections.empty() ? RawByteString() : StringToAnsi(u"<Selection>" + F.Selections + u"</Selection>", F.CodePage);
    TRow& P = *F.Table.PropertyRow();
    while (P.ItemCount() < F.PropertyCount) P.AddItem(String());
    auto SetSize = [&](Integer Cell, size_t Size) {
        while (P.ItemCount() <= Cell) P.AddItem(String());
        P.GetItem(Cell)->SetValue(static_cast<Integer>(Size));
    };
    SetSize(3, F.Ori.size());
    SetSize(2, F.Src.size());
    if (!Sel.empty() || P.ItemCount() > 47) SetSize(47, Sel.size());
    const RawByteString Table = StringToAnsi(F.Table.ToString(true), F.CodePage);
    RawByteString B = F.Ori + F.Src + F.Pictures + Sel + Table + Int32Bytes(static_cast<int32_t>(Table.size()));
    if (AsStream) {
        // The stream's file information is plain, and no mark closes it.
        const RawByteString Info = StringToAnsi(F.FileInfo, F.CodePage);
        B += Info + Int32Bytes(static_cast<int32_t>(Info.size()));
    } else if (!F.FileInfo.empty()) {
        const RawByteString Info = StringToAnsi(PwdEncryptStrRandom(F.FileInfo, String()));
        B += Info + Int32Bytes(static_cast<int32_t>(Info.size())) + Int32Bytes(999999999);
    }
    return B;
}

// Bytes in a memory stream, at its start.
inline void FillStream(TMemoryStream& Stream, const RawByteString& Bytes)
{
    Stream.SetSize(0);
    if (!Bytes.empty()) Stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    Stream.SetPosition(0);
}

// Bytes as the file Name.
inline void WriteFileBytes(const String& Name, const RawByteString& Bytes)
{
    TFileStream F(Name, fmCreate);
    if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}
