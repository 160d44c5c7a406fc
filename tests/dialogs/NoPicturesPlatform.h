// The gallery's platform for the fuzz targets of its tables: no picture
// decodes, writing one does nothing, there is no lock, and a language text
// is its group and index.
#pragma once

#include "Component/Raster32/Ras32.h"
#include "dialogs/GalleryStore.h"

class TNoPicturesPlatform : public Gallery::TGalleryPlatform {
public:
    std::unique_ptr<TCustomBitmap32> DecodeImage(const String&) override { return nullptr; }
    void WriteImage(TCustomBitmap32*, const String&, TImageFormat) override {}
    std::shared_ptr<void> LockIdCounter(const String&) override { return nullptr; }
    String LangText(Integer Group, Integer Index) override { return IntToStr(Group) + u"_" + IntToStr(Index); }
};
