// The frame objects drawn with per-pixel alpha into the 32-bit pictures of a
// layered border: caption buttons from their looks with the alpha of their
// masks, the caption's text opaque over a background that keeps its alpha.
#include <windows.h>

#include "skin/frame/SkinObjectsCore.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/frame/win/SkinQuickButtons.h"
#include "skin/model/SkinData.h"
#include "skin/model/SFStackBlur.h"

namespace {

// Src (premultiplied) over Dst at (X, Y), alpha included: what the platform's
// per-pixel blend does with a constant alpha of 255.
void PremultipliedOver(TsfBitmap* Dst, Integer X, Integer Y, const TsfBitmap* Src)
{
    if (!Dst || !Src || Dst->Empty() || Src->Empty()) return;
    // GDI may hold drawing calls in a batch, so it is flushed before pixels of either picture are
    // read directly.
    GdiFlush();
    // The loops cover only the part of Src that falls inside Dst, so X and Y may be negative and
    // no pixel address leaves either picture.
    const Integer X0 = std::max<Integer>(X, 0), Y0 = std::max<Integer>(Y, 0);
    const Integer X1 = std::min(X + Src->Width(), Dst->Width()), Y1 = std::min(Y + Src->Height(), Dst->Height());
    for (Integer DY = Y0; DY < Y1; ++DY)
        for (Integer DX = X0; DX < X1; ++DX) {
            const TsfColor S = *Src->PixelAddress(DX - X, DY - Y);
            TsfColor* D = Dst->PixelAddress(DX, DY);
            // With a source alpha of 128, Keep is 127: a destination channel of 200 adds (200 *
            // 127 + 127) / 255 = 100 to the source channel. An opaque destination stays opaque, as
            // 128 + 127 = 255.
            const Cardinal Keep = 255 - (S >> 24);
            TsfColor R = 0;
            for (int Shift = 0; Shift < 32; Shift += 8) {
                const Cardinal V = ((S >> Shift) & 0xFF) + (((*D >> Shift) & 0xFF) * Keep + 127) / 255;
                // The cap stops a source channel larger than its own alpha from carrying over into
                // the next channel.
                R |= TsfColor(std::min<Cardinal>(V, 255)) << Shift;
            }
            *D = R;
        }
}

// Rectangle R of P with the grey levels of the mask picture as alpha (opaque for -1).
std::unique_ptr<TsfBitmap> AlphaLook(TsfSkinData* SD, const TsfBitmap* P, const TRect& R, Integer MaskIndex)
{
    // A null result stands for a look the skin does not give; DrawAlpha tests for it before
    // drawing.
    if (!P || P->Empty() || IsNullRect(R) || R.Width() <= 0 || R.Height() <= 0) return nullptr;
    auto B = std::make_unique<TsfBitmap>();
    B->SetSize(R.Width(), R.Height());
    GdiFlush();
    for (Integer Y = 0; Y < R.Height(); ++Y)
        for (Integer X = 0; X < R.Width(); ++X) B->SetPixel(X, Y, P->GetPixel(R.Left + X, R.Top + Y));
    B->SetAlphaBlend(true);
    TsfBitmap* M = MaskIndex == -1 || !SD ? nullptr : SD->ActiveBitmap(MaskIndex);
    if (!M || M->Empty()) {
        // Without a mask the alpha bytes copied from the picture are not relied on: the whole look
        // becomes opaque.
        B->SetAlpha(255);
        return B;
    }
    // The mask's top-left part of the look's size.
    TsfBitmap Mask;
    Mask.SetSize(R.Width(), R.Height());
    // Starting from white keeps the look opaque wherever the mask picture is smaller than the
    // look.
    Mask.Clear(0xFFFFFFFF);
    for (Integer Y = 0; Y < std::min(R.Height(), M->Height()); ++Y)
        for (Integer X = 0; X < std::min(R.Width(), M->Width()); ++X) Mask.SetPixel(X, Y, M->GetPixel(X, Y));
    SetAlphaFromGrayMask2(B.get(), &Mask);
    return B;
}

} // namespace

// ---------------------------------------------------------------------------
// Caption button

void TsfSkinStdButtonObject::InitAlphaImages()
{
    // The flag, not the pointers, tells that the images were built, because a look the skin lacks
    // stays null. DrawAlpha builds them on first use; calling this again builds them anew from the
    // current rectangles.
    FAlphaImagesReady = true;
    // All the looks are cut from one picture, the active one where there is one. The pressed looks
    // share the mask of the active looks.
    const TsfBitmap* P = ActivePicture ? ActivePicture : Picture;
    FAlphaNormalImage = AlphaLook(SD, P, SkinRect, AlphaMaskPictureIndex);
    FAlphaActiveImage = AlphaLook(SD, P, ActiveSkinRect, AlphaMaskActivePictureIndex);
    FAlphaDownImage = AlphaLook(SD, P, DownRect, AlphaMaskActivePictureIndex);
    FAlphaRestoreNormalImage = AlphaLook(SD, P, RestoreRect, AlphaMaskPictureIndex);
    FAlphaRestoreActiveImage = AlphaLook(SD, P, RestoreActiveRect, AlphaMaskActivePictureIndex);
    FAlphaRestoreDownImage = AlphaLook(SD, P, RestoreDownRect, AlphaMaskActivePictureIndex);
    FAlphaInActiveImage = AlphaLook(SD, P, InActiveSkinRect, AlphaMaskInActivePictureIndex);
    FAlphaInActiveRestoreImage = AlphaLook(SD, P, RestoreInActiveRect, AlphaMaskInActivePictureIndex);
}

void TsfSkinStdButtonObject::DrawAlpha(TCanvas*, TsfBitmap* ABitMap)
{
    if (!ABitMap || ABitMap->Empty() || !SkinLoaded()) return;
    // The icon button is finished here, before the skin looks are built or chosen.
    if (IsIconButton()) {
        const TSize S = Parent->Painter().GetIconSize();
        TsfBitmap Icon;
        Icon.SetSize(S.cx, S.cy);
        if (Parent->Painter().IconHasAlpha()) {
            // Drawn on nothing the icon keeps its own (premultiplied) alpha.
            Icon.Clear(0);
            Parent->Painter().DrawFormIcon(Icon.Canvas(), 0, 0);
        } else {
            // An icon without alpha is drawn on the key colour. Pixels still showing that colour
            // afterwards become fully clear and the others get alpha 255, since plain GDI drawing
            // does not supply a usable alpha.
            Icon.Clear(sfTransparent);
            Parent->Painter().DrawFormIcon(Icon.Canvas(), 0, 0);
            GdiFlush();
            for (Integer I = 0; I < S.cx * S.cy; ++I)
                Icon.Bits()[I] = IsKeyColor(Icon.Bits()[I]) ? 0 : Icon.Bits()[I] | 0xFF000000u;
        }
        PremultipliedOver(ABitMap, ObjectRect.Left, ObjectRect.Top, &Icon);
        return;
    }
    if (!FAlphaImagesReady) InitAlphaImages();
    const bool Restore = MeansRestore();
    // Where the skin has no restore look, the plain one stands in, so a maximized form's button
    // does not vanish.
    auto Either = [&](const std::unique_ptr<TsfBitmap>& Plain, const std::unique_ptr<TsfBitmap>& Restored) {
        return Restore && Restored ? Restored.get() : Plain.get();
    };
    const TsfBitmap* Look = nullptr;
    // An inactive form whose skin has no inactive look uses this branch too, so its buttons still
    // light up and go down.
    if (Parent->FormActiveFlag() || IsNullRect(InActiveSkinRect)) {
        // A pressed button whose pointer has moved off falls back to the normal look; only the
        // system menu button stays down without the pointer.
        if (FDown && !IsNullRect(DownRect) && (FMouseIn || Command == cmSysMenu))
            Look = Either(FAlphaDownImage, FAlphaRestoreDownImage);
        else if (FMouseIn && !IsNullRect(ActiveSkinRect))
            Look = Either(FAlphaActiveImage, FAlphaRestoreActiveImage);
        else
            Look = Either(FAlphaNormalImage, FAlphaRestoreNormalImage);
    } else {
        // Here neither hovering nor pressing changes the look.
        Look = Either(FAlphaInActiveImage, FAlphaInActiveRestoreImage);
    }
    // Drawn at the object's size: a look of another size is cut or leaves the rest.
    if (Look) PremultipliedOver(ABitMap, ObjectRect.Left, ObjectRect.Top, Look);
}

// ---------------------------------------------------------------------------
// Caption

void TsfSkinCaptionObject::DrawAlpha(TCanvas*, TsfBitmap* ABitMap)
{
    if (!ABitMap || ABitMap->Empty() || !SkinLoaded()) return;
    // The pixel loops below stay inside this clipped area, while the text and buttons are still
    // placed by the full ObjectRect.
    const TRect Area{std::max<Integer>(ObjectRect.Left, 0), std::max<Integer>(ObjectRect.Top, 0),
                     std::min(ObjectRect.Right, ABitMap->Width()), std::min(ObjectRect.Bottom, ABitMap->Height())};
    if (Area.Width() <= 0 || Area.Height() <= 0) return;
    Active = Parent->FormActiveFlag();
    TRect TR = CaptionTextRect();
    // Room for the glow around the text.
    if (VistaGlowEffect && (Active || VistaGlowInActiveEffect)) {
        // A text rectangle from 10 to 110 becomes 13 to 104 here, and 13 to 107 in the plain glow
        // case.
        TR.Left += 3;
        TR.Right -= 6;
    } else if (GlowEffect && (Active || GlowInActiveEffect)) {
        TR.Left += 3;
        TR.Right -= 3;
    }
    const Integer W = ABitMap->Width(), H = ABitMap->Height();
    GdiFlush();
    // Colour: the picture as it is; grey: its alpha.
    TsfBitmap Colour, Grey;
    // Both pictures have the full size of ABitMap, so everything drawn on them can use the same
    // window coordinates; only Area is filled and copied back.
    Colour.SetSize(W, H);
    Grey.SetSize(W, H);
    for (Integer Y = Area.Top; Y < Area.Bottom; ++Y)
        for (Integer X = Area.Left; X < Area.Right; ++X) {
            const TsfColor P = ABitMap->GetPixel(X, Y);
            const Cardinal A = P >> 24;
            Colour.SetPixel(X, Y, P);
            // An alpha of 128 becomes the grey 0x808080. White text drawn over it raises the grey
            // towards 255, which is read back as the alpha at the end.
            Grey.SetPixel(X, Y, 0xFF000000u | (A << 16) | (A << 8) | A);
        }
    // Quick buttons and the application's own painting: what they change is opaque.
    const TRect& Icon = Parent->Geometry().NewIconRect;
    // The icon pushes the quick buttons aside only when it lies within the caption's width;
    // otherwise -1 says there is none.
    const bool HasIcon = Parent->ShowIcon() && Icon.Width() > 0 && Icon.Left >= ObjectRect.Left &&
                         Icon.Right <= ObjectRect.Right;
    const bool Quick = Parent->QuickButtons().LayoutInCaption(ObjectRect, HasIcon ? Icon.Right : -1);
    if (Quick || Parent->OnCaptionPaint()) {
        if (Quick) Parent->QuickButtons().Draw(Colour.Canvas());
        if (Parent->OnCaptionPaint()) Parent->OnCaptionPaint()(Colour.Canvas(), ObjectRect, Active);
        GdiFlush();
        // Only the colour bits are compared, as GDI may alter the alpha byte. A pixel repainted in
        // its old colour therefore keeps its old alpha.
        for (Integer Y = Area.Top; Y < Area.Bottom; ++Y)
            for (Integer X = Area.Left; X < Area.Right; ++X)
                if ((Colour.GetPixel(X, Y) ^ ABitMap->GetPixel(X, Y)) & 0x00FFFFFF) Grey.SetPixel(X, Y, 0xFFFFFFFFu);
    }
    // An application handler for the caption replaces the text as well as adding its own painting.
    if (!Parent->OnCaptionPaint()) {
        DrawCaptionText(Colour.Canvas(), TR, Active, true);
        // The second pass repeats the same text with the same rectangle, so its coverage matches
        // the coloured one. The flag must be cleared even on an exception, or later drawing of
        // this caption would come out white.
        FWhiteText = true;
        try {
            DrawCaptionText(Grey.Canvas(), TR, Active, true);
        } catch (...) {
            FWhiteText = false;
            throw;
        }
        FWhiteText = false;
    }
    GdiFlush();
    // The colour comes from one picture and the alpha from the low byte of the other, whose
    // channels were filled equal.
    for (Integer Y = Area.Top; Y < Area.Bottom; ++Y)
        for (Integer X = Area.Left; X < Area.Right; ++X)
            ABitMap->SetPixel(X, Y, (Colour.GetPixel(X, Y) & 0x00FFFFFF) | ((Grey.GetPixel(X, Y) & 0xFF) << 24));
}
