#include "shell/LimitDocuments.h"

#include <cstring>

#include "document/ObjectRows.h"
#include "document/RectangleRows.h"
#include "document/StoredDocument.h"
#include "document/TallRleBmp.h"

namespace {

String FileInfoText()
{
    TDataTable T;
    T.Init(5, 20);
    T.GetItem(0)->GetItem(0)->SetText(u"17");
    T.GetItem(0)->GetItem(9)->SetText(u"24");
    return T.ToString(true);
}

String Selections(Integer Count)
{
    String S;
    for (Integer i = 0; i < Count; ++i) S += (i ? u"|" : u"") + String(u"s,1.1.2.2,0,0");
    return S;
}

RawByteString TallBytes()
{
    const std::string Tall = TallRleBmp();
    return RawByteString(Tall.data(), Tall.size());
}

}  // namespace

void WriteLimitDocument(const String& Name, TCustomBitmap32& Picture, TLimitDocument Kind)
{
    TStoredDocument F;
    F.Src = Zlib(BitmapStream(Picture));
    F.FileInfo = FileInfoText();
    switch (Kind) {
        case TLimitDocument::Objects10000: F.Table.Init(RectangleRows(10000)); break;
        case TLimitDocument::Objects10001: F.Table.Init(RectangleRows(10001)); break;
        case TLimitDocument::Selections10000: F.Selections = Selections(10000); break;
        case TLimitDocument::Selections10001: F.Selections = Selections(10001); break;
        case TLimitDocument::KeptTallOriginal:
            F.Ori = TallBytes();
            F.Table.PropertyRow()->Init(String(49, u','), u',');
            F.Table.GetProp(ObjProp::OriFileName)->SetText(u"tall.bmp");
            break;
        case TLimitDocument::TableClaims2GB: F.Table.Init(RectangleRows(1)); break;
    }
    RawByteString B = StoredDocumentBytes(F);
    if (Kind == TLimitDocument::TableClaims2GB) {
        // The table length sits before the enciphered file information.
        int32_t L1;
        std::memcpy(&L1, B.data() + B.size() - 8, 4);
        const int32_t Claim = 0x7FFFFFF0;
        std::memcpy(B.data() + B.size() - 12 - L1, &Claim, 4);
    }
    WriteFileBytes(Name, B);
}

void WriteTallRleBmp(const String& Name) { WriteFileBytes(Name, TallBytes()); }
