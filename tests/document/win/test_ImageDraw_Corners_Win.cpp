// Objects far from the picture's origin, as the platform paints them: in a
// 6000 x 5000 picture every kind of object, turned, at each of its corners,
// composed (through kept pictures and drawn directly while dragged) and burnt
// into the picture. Curves a few thousand pixels from the origin once sent
// GDI+ into a recursion that spent the thread's stack: a document a user
// saved did so on opening.
#include <gtest/gtest.h>

#include <random>

#include "../ObjectKinds.h"
#include "../StoredDocument.h"
#include "document/ObjectRows.h"
#include "document/ShapeRows.h"
#include "document/win/DocumentBackend_Win.h"

using namespace objectkinds;

namespace {
constexpr Integer W = 6000, H = 5000;
constexpr TColor32 Flat = 0xFF8090A0;

class CornersWin : public ::testing::Test {
protected:
    void SetUp() override { View.GivenBackend = &Backend; }
    // The pixels of B inside R (held within B) that are not the flat picture's.
    static Integer Painted(const TCustomBitmap32& B, const TRect& R)
    {
        Integer N = 0;
        for (Integer y = std::max(R.Top, 0); y < std::min(R.Bottom, B.Height()); ++y) {
            const TColor32* Row = B.GetRowPtr(y);
            for (Integer x = std::max(R.Left, 0); x < std::min(R.Right, B.Width()); ++x) N += Row[x] != Flat;
        }
        return N;
    }
    TTestView View;
    TGdiDocumentBackend Backend;
};
}  // namespace

// The document as it was stored: a flat picture and one ellipse row near its
// bottom-right corner (an arc, outlined 9 pixels wide and filled, turned 135
// degrees), read by the document's own readers.
TEST_F(CornersWin, AStoredArcNearTheCornerOfALargePictureIsDrawn)
{
    TStoredDocument Stored;
    TDataTable Info;
    Info.Init(5, 20);
    Info.GetItem(0)->GetItem(9)->SetValue(32);
    Stored.FileInfo = Info.ToString(true);
    {
        TCustomBitmap32 Raster;
        Raster.SetSize(W, H);
        Raster.Clear(Flat);
        Stored.Src = BitmapStream(Raster);
    }
    TRow* Row = Stored.Table.AddItem(String(99, u','));
    namespace C = ShapeCol;
    for (auto [Col, Value] : {std::pair{ObjCol::Id, 1}, {ObjCol::Kind, Integer(shEllipse)}, {C::Left, 5905},
                              {C::Top, 4663}, {C::Right, 5971}, {C::Bottom, 4671}, {C::Color, 0x2040E0},
                              {C::FillColor, 0x30C060}, {C::Opacity, 188}, {C::OutWidth, 9}, {C::IsOutline, -1},
                              {C::IsFill, -1}, {C::StyleId, 1}, {C::ShadowMode, -1}, {C::ReflectMode, -1},
                              {C::GradientMode, -1}})
        Row->GetItem(Col)->SetValue(Value);
    Row->GetItem(C::Angle)->SetText(u"135");
    Row->GetItem(C::CenterX)->SetText(u"5938");
    Row->GetItem(C::CenterY)->SetText(u"4667");
    TMemoryStream Stream;
    FillStream(Stream, StoredDocumentBytes(Stored, true));
    TImageDraw Doc(&View, TImageDrawOptions{.Stream = &Stream, .BitsPerPixel = -1});
    ASSERT_EQ(Doc.DT()->ItemCount(), 1);
    ASSERT_EQ(Doc.SrcBmp()->Width(), W);
    Doc.InitBitmap();
    Doc.Draw();
    const TRect Around{5880, 4620, 6000, 4720};
    EXPECT_GT(Painted(*Doc.Bitmap(), Around), 100);
    EXPECT_EQ(Painted(*Doc.Bitmap(), TRect{0, 0, W, H}), Painted(*Doc.Bitmap(), Around));
    Doc.Flatten(true);
    EXPECT_EQ(Doc.DT()->ItemCount(), 0);
    EXPECT_GT(Painted(*Doc.SrcBmp(), Around), 100);
}

// Its neighbours: every kind in several looks, at each corner (overhanging
// the edges a little), turned at a few angles; composed, composed again while
// each is dragged (drawn directly) and burnt into the picture.
TEST_F(CornersWin, EveryKindTurnedAtEachCornerOfALargePictureIsDrawn)
{
    const Single Turns[] = {0, 45, 135, 200, 290};
    for (const TKind& K : Kinds) {
        SCOPED_TRACE(K.Name);
        auto Doc = NewBlankDocument(View, W, H, false);
        Doc->SrcBmp()->Clear(Flat);
        Doc->InitBitmap();
        std::mt19937 R(104);
        Integer Id = 1;
        for (const TPoint Corner : {TPoint{0, 0}, TPoint{W, 0}, TPoint{0, H}, TPoint{W, H}})
            for (const Single Turn : Turns) {
                K.Add(*Doc, Id, R);
                TImgShape* S = ImageDrawRows::RowShape(Doc->DT()->GetItem(Doc->DT()->ItemCount() - 1));
                ASSERT_NE(S, nullptr);
                ++Id;
                // The object's frame moved into the corner, 6 pixels over its edges.
                const TRect F = S->SRect();
                const Integer DX = Corner.X == 0 ? -6 - F.Left : W + 6 - F.Right;
                const Integer DY = Corner.Y == 0 ? -6 - F.Top : H + 6 - F.Bottom;
                S->OffsetShape(DX, DY);
                if (K.Turns && !dynamic_cast<TImgSelection*>(S)) {
                    S->SetAngle(Turn);
                    S->SetRotated2(true);
                }
                S->SetChanged2(true);
            }
        Doc->Draw();
        EXPECT_GT(Painted(*Doc->Bitmap(), TRect{W - 200, H - 200, W, H}), 0);
        for (Integer i = 0; i < Doc->DT()->ItemCount(); ++i)
            if (TImgShape* S = ImageDrawRows::RowShape(Doc->DT()->GetItem(i))) S->SetAdjusting(true);
        Doc->Draw();
        for (Integer i = 0; i < Doc->DT()->ItemCount(); ++i)
            if (TImgShape* S = ImageDrawRows::RowShape(Doc->DT()->GetItem(i))) S->SetAdjusting(false);
        Doc->Flatten(true);
        EXPECT_GT(Painted(*Doc->SrcBmp(), TRect{W - 200, H - 200, W, H}), 0);
    }
}
