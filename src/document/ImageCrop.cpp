/*
 * Draws the crop frame, its size label and its handles. DrawControlPoint gets the frame in view
 * pixels, writes the label and passes the rectangle to DrawDo, which paints and also records the
 * handle rectangles in FHandles. Draw uses the same routine on FRect for a preview. The held ratio
 * and its name are read from the parent's NewObjects at each call, so a changed setting shows at
 * the next drawing.
 */
#include "document/ImageCrop.h"
#include "document/DocumentBackend.h"

#include "document/ImageControlLayer.h"
#include "filters/HyRas32Filters.h"
#include "framework/runtime/SysUtils.h"

namespace {
constexpr Integer HandleSize = 6;
// A side must be longer than this for its middle handles to be told from the corners.
constexpr Integer MiddleHandleMinLength = 20;
constexpr Integer LabelFontSize = 9;
constexpr Integer LabelBoxHeight = 14;
constexpr TColor32 Black = 0xFF000000, White = 0xFFFFFFFF, PreviewFill = 0xFFFFFFB4;
constexpr Integer DimBrightness = -50;
}  // namespace

String CropRateName(Integer CropRateIndex)
{
    static const char16_t* const Names[] = {u"W:H", u"1:1", u"2:3", u"3:4", u"4:5",
                                            u"5:7", u"3:2", u"4:3", u"16:9", u"16:10"};
    // An index outside the table gives an empty name, which LabelText leaves out.
    return CropRateIndex >= 0 && CropRateIndex <= 9 ? String(Names[CropRateIndex]) : String();
}

TImgCrop::TImgCrop(TShapeOwner* AOwner, Integer ShapeId, TCustomBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FAdjustSrcBmp(std::make_unique<TCustomBitmap32>())
{
    // TImageDraw::Draw skips shapes of this kind when it draws the objects.
    FShapeType = shCrop;
    FControlMode = 3;
}

TImgCrop::~TImgCrop() = default;

// -1 means that no ratio is held, which is also the answer without a parent.
Single TImgCrop::FixedRate() const { return FParent ? FParent->NewObjects().CropFixedRate : -1.0f; }

void TImgCrop::MakeAdjustSrcBmp(TCustomBitmap32* Src)
{
    // The darkening works on a copy, so Src keeps its colours.
    FAdjustSrcBmp->Assign(Src);
    if (!FAdjustSrcBmp->Empty()) AdjustBrightness(FAdjustSrcBmp.get(), DimBrightness);
}

void TImgCrop::Draw(TCustomBitmap32* ToBitmap) { DrawDo(FRect, true, ToBitmap); }

void TImgCrop::DrawDo(const TRect& ARect, bool IsDrawStyle, TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    if (!Dst) return;
    const TRect& R = ARect;
    if (IsDrawStyle && FStyleId == 0) Dst->FillRectS(R, PreviewFill);
    if (FStyleId == 1) {
        Dst->SetStipple({Black, Black, Black, White, White, White});
        Dst->SetStippleStep(1);
        Dst->MoveToF(static_cast<Single>(R.Left), static_cast<Single>(R.Top));
        Dst->LineToFSP(static_cast<Single>(R.Right - 1), static_cast<Single>(R.Top));
        Dst->LineToFSP(static_cast<Single>(R.Right - 1), static_cast<Single>(R.Bottom - 1));
        Dst->LineToFSP(static_cast<Single>(R.Left), static_cast<Single>(R.Bottom - 1));
        Dst->LineToFSP(static_cast<Single>(R.Left), static_cast<Single>(R.Top));
    }
    const Integer s = HandleSize;
    // The corner handles lie wholly outside the frame and run clockwise from the top left. For a
    // corner at (100, 50) the first is (94, 44) - (100, 50).
    FHandles.CtrRect()[1] = TRect{R.Left - s, R.Top - s, R.Left, R.Top};
    FHandles.CtrRect()[2] = TRect{R.Right, R.Top - s, R.Right + s, R.Top};
    FHandles.CtrRect()[3] = TRect{R.Right, R.Bottom, R.Right + s, R.Bottom + s};
    FHandles.CtrRect()[4] = TRect{R.Left - s, R.Bottom, R.Left, R.Bottom + s};
    // Emptied first, so that middle handles of an earlier call do not remain once the frame is too
    // short or a ratio is held. The painting loop skips empty ones.
    for (Integer i = 5; i <= 8; ++i) FHandles.CtrRect()[i] = TRect{};
    if (!IsDrawStyle && FixedRate() == -1) {
        // A held ratio leaves only the corners to drag.
        const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
        if (W > MiddleHandleMinLength) {
            // With Left 10 and W 30, x is 22: the handle spans 22 to 28, with 12 pixels on either
            // side.
            const Integer x = R.Left + (W - s) / 2;
            FHandles.CtrRect()[5] = TRect{x, R.Top - s, x + s, R.Top};
            FHandles.CtrRect()[6] = TRect{x, R.Bottom, x + s, R.Bottom + s};
        }
        if (H > MiddleHandleMinLength) {
            const Integer y = R.Top + (H - s) / 2;
            FHandles.CtrRect()[7] = TRect{R.Left - s, y, R.Left, y + s};
            FHandles.CtrRect()[8] = TRect{R.Right, y, R.Right + s, y + s};
        }
    }
    for (Integer i = 1; i <= 8; ++i) {
        const TRect& H = FHandles.CtrRect()[i];
        if (H.Right <= H.Left || H.Bottom <= H.Top) continue;
        if (FStyleId == 0) {
            Dst->FillRectS(H, White);
            Dst->FrameRectS(H, Black);
        } else {
            Dst->FillRectS(H, Black);
        }
    }
}

String TImgCrop::LabelText() const
{
    String Text = IntToStr(Width()) + u" \u00D7 " + IntToStr(Height());
    const String Name = CropRateName(FParent ? FParent->NewObjects().CropRateIndex : -1);
    if (!Name.empty()) Text += u"   " + Name;
    return Text;
}

void TImgCrop::DrawControlPoint(TCustomBitmap32* ToBitmap)
{
    TCustomBitmap32* Dst = ToBitmap ? ToBitmap : FBitmap;
    if (!Dst || Width() == 0 || Height() == 0) return;
    TRect R;
    FHandles.GetViewRect(false, R);
    // The numbers come from the shape's own Width and Height, not from the view rectangle R.
    const String Text = LabelText();
    TDocumentBackend* B = Backend();
    // Without a backend the text counts as 0 wide and is not written; only the box's 5-pixel
    // margin is filled.
    const Integer TextW = B ? B->MeasureText(*Dst, Text, LabelFontSize) : 0;
    // Near the top edge the label would be cut off above the frame: it goes inside.
    const Integer y = R.Top <= 20 ? R.Top + 4 : R.Top - 17;
    // A frame top at 100 puts the box at 83 to 97, and one at 20 puts it at 24 to 38.
    Dst->FillRectS(R.Left + 5, y, R.Left + 10 + TextW, y + LabelBoxHeight, White);
    if (B) B->WriteText(*Dst, R.Left + 8, y, Text, LabelFontSize);
    // Drawn last so that the handles stay visible: one above the top edge reaches 6 pixels up,
    // into the last 3 rows of a label placed there.
    DrawDo(R, false, Dst);
}

void TImgCrop::MoveShape(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    // Once the base has moved the shape, the end of this step becomes the start point the handles
    // hold.
    FHandles.SetStartX(X2);
    FHandles.SetStartY(Y2);
}
