/*
 * Holds one graphic of whatever class is current and swaps it as a whole. Loads, copies and
 * conversions build the new graphic first and then pass through Replace, which moves the change
 * hook over and reports the change. A table keyed by lower-case extension, shared by all pictures,
 * picks the class to create when loading from a file.
 */
#include "framework/graphics/win/Picture.h"

#include "framework/graphics/win/GifImg.h"
#include "framework/graphics/win/Jpeg.h"
#include "framework/graphics/win/Metafile.h"
#include "framework/graphics/win/PngImage.h"
#include "framework/runtime/SysUtils.h"

namespace {

struct TFileFormat {
    String Extension;
    String Description;
    TGraphicFactory Factory;
};

std::vector<TFileFormat>& FileFormats()
{
    // Built on first use, so a format can be registered during static initialisation of another
    // unit.
    static std::vector<TFileFormat> List = {
        {u"bmp", u"Bitmaps", [] { return std::unique_ptr<TGraphic>(new TBitmap); }},
        {u"ico", u"Icons", [] { return std::unique_ptr<TGraphic>(new TIcon); }},
        {u"png", u"PNG pictures", [] { return std::unique_ptr<TGraphic>(new TPngImage); }},
        {u"jpg", u"JPEG pictures", [] { return std::unique_ptr<TGraphic>(new TJPEGImage); }},
        {u"jpeg", u"JPEG pictures", [] { return std::unique_ptr<TGraphic>(new TJPEGImage); }},
        {u"jpe", u"JPEG pictures", [] { return std::unique_ptr<TGraphic>(new TJPEGImage); }},
        {u"gif", u"GIF pictures", [] { return std::unique_ptr<TGraphic>(new TGIFImage); }},
        {u"emf", u"Enhanced metafiles", [] { return std::unique_ptr<TGraphic>(new TMetafile); }},
        {u"wmf", u"Metafiles", [] { return std::unique_ptr<TGraphic>(new TMetafile); }},
    };
    return List;
}

}  // namespace

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory)
{
    String ext = LowerCase(Extension);
    for (TFileFormat& f : FileFormats())
        if (f.Extension == ext) {
            // A known extension is overwritten in place, so a later registration wins and the
            // table keeps one entry per extension.
            f.Description = Description;
            f.Factory = std::move(Factory);
            return;
        }
    FileFormats().push_back({ext, Description, std::move(Factory)});
}

TPicture::~TPicture()
{
    // The graphic is destroyed after this body runs; unhooked, it can no longer call back into a
    // picture being torn down.
    if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed()
{
    if (OnChange) OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> Value)
{
    if (FGraphic) FGraphic->OnChange = nullptr;
    FGraphic = std::move(Value);
    // The handler captures this, so the picture must stay at its address while it holds the
    // graphic.
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Replace(nullptr);
        return;
    }
    if (Value == FGraphic.get()) return;
    // The caller keeps Value. The copy is complete before Replace, so an exception in Assign
    // leaves the old graphic in place.
    std::unique_ptr<TGraphic> g = Value->NewOfSameClass();
    g->Assign(Value);
    Replace(std::move(g));
}

TBitmap* TPicture::Bitmap()
{
    // Any other kind of graphic is discarded, not converted, and the change is reported even
    // though the caller only asked for a pointer.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon()
{
    if (!dynamic_cast<TIcon*>(FGraphic.get())) Replace(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& FileName)
{
    String ext = LowerCase(ExtractFileExt(FileName));
    // Drops the dot, as the table stores none: "Photo.JPG" gives ".jpg", then "jpg", which selects
    // TJPEGImage.
    if (!ext.empty()) ext.erase(0, 1);
    for (const TFileFormat& f : FileFormats())
        if (f.Extension == ext) {
            std::unique_ptr<TGraphic> g = f.Factory();
            // Loads into a separate object, so a failed read keeps the current graphic.
            g->LoadFromFile(FileName);
            Replace(std::move(g));
            return;
        }
    throw EInvalidGraphic(Format(u"Unknown picture file extension (.%s)", {ext}));
}

void TPicture::SaveToFile(const String& FileName)
{
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p != this) SetGraphic(p->Graphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent* Dest)
{
    if (FGraphic && dynamic_cast<TGraphic*>(Dest)) {
        Dest->Assign(FGraphic.get());
        return;
    }
    TPersistent::AssignTo(Dest);
}
