// Picture: TPicture, which holds one graphic of any class and picks the class
// of a file by its extension among the graphic classes of this folder.
// Windows only.
#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/win/Graphics.h"

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture : public TPersistent {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    ~TPicture() override;
    String ClassName() const override { return u"TPicture"; }
    // From a TPicture or TGraphic (a copy of its graphic), nil (no graphic), or
    // any class that can assign itself to a picture.
    void Assign(TPersistent* Source) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // A copy of Value, of Value's class; nil removes the graphic.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap: a new empty one replaces a graphic of another class.
    TBitmap* Bitmap();
    TIcon* Icon();
    Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
    Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Raises EInvalidGraphic "Unknown picture file extension (.xyz)" for an
    // extension no graphic class claims.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    // Known: bmp, ico, png, jpg, jpeg, jpe, gif, emf, wmf. Extension without the dot.
    static void RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    void Changed();

private:
    void Replace(std::unique_ptr<TGraphic> Value);
    std::unique_ptr<TGraphic> FGraphic;
};
