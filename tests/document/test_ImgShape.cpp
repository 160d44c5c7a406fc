/*
 * Checks in exact coordinates how one image object lays out and hit-tests its handles, resizes,
 * moves, turns and draws its preview frame. A fixture builds a blank 400 x 400 document and one
 * selected shape on it; a test changes the shape, the view or the document's options and then
 * reads rectangles, indexes and cursors back. Handle positions are computed in a separate layout
 * step, so a change of zoom, offsets or control mode is followed by a new layout before they are
 * read. A drag is simulated in the order a real one has: choose the handle, click to store the
 * start state, then adjust by the displacement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentTestView.h"

namespace {
class ImgShapeTest : public ::testing::Test {
protected:
    // A selected object of Kind at R, its handles laid out and painted.
    TImgShape& Make(TShapeType Kind, const TRect& R, Single Angle = 0, Integer ControlMode = 3)
    {
        // Assigning destroys the shape of an earlier Make, so references to it dangle and settings
        // such as the minimum size start afresh.
        Shape = std::make_unique<TImgShape>(Doc.get(), 7, nullptr);
        Shape->SetShapeType(Kind);
        Shape->SetControlMode(ControlMode);
        Shape->SetSRect(R);
        // The centre is derived from the rectangle, so it follows SetSRect; turning is done about
        // it.
        Shape->CalcCenterPoint();
        Shape->SetAngle(Angle);
        // An unselected object gets no handles, so selecting comes before the layout.
        Shape->Select();
        Layout();
        return *Shape;
    }
    void Layout()
    {
        Shape->CalcControlPoints();
        Shape->DrawControlPoint(&Buffer);
    }
    // Presses handle Index and drags it by (DX, DY).
    void Drag(Integer Index, Integer DX, Integer DY)
    {
        // The index is set directly, without a hit test, and must be in place before Click: with a
        // handle index Click prepares a resize, with -1 a move.
        Shape->Handles().SetCurrentCtrIndex(Index);
        Shape->Click();
        // The start point is (0, 0), so the current point is itself the displacement.
        Shape->AdjustShape(0, 0, DX, DY);
    }

    // Declaration order matters: the document is built on the view and the shape on the document,
    // and destruction runs in reverse, so neither outlives what it points to.
    TTestView View;
    std::unique_ptr<TImageDraw> Doc = NewBlankDocument(View, 400, 400, false);
    std::unique_ptr<TImgShape> Shape;
    TCustomBitmap32 Buffer;

    void SetUp() override
    {
        Buffer.SetSize(600, 600);
        Doc->InitBitmap();
    }
};
}  // namespace

TEST_F(ImgShapeTest, HandlesOfAnUnrotatedObject)
{
    Make(shRectangle, {10, 40, 61, 90});
    // Index 0 is the rotation handle, 30 above the top edge (40 - 30 = 10). 1 to 4 are the corners
    // clockwise from top left, then come the middles of the top, bottom, left and right sides.
    const TArrayOfPoint Expected{{36, 10}, {10, 40}, {61, 40}, {61, 90}, {10, 90},
                                 {36, 40}, {36, 90}, {10, 65}, {61, 65}};  // 25.5 rounds to 26
    EXPECT_EQ(Shape->Handles().PointsA(), Expected);
    // View points follow the zoom and the offsets.
    Doc->SetScale(2);
    View.OffsetX = 5;
    View.OffsetY = -3;
    Layout();
    // The corner (10, 40) becomes 10 * 2 + 5 = 25 and 40 * 2 - 3 = 77. The handle's rectangle
    // reaches 3 view pixels to either side of that point, whatever the zoom.
    EXPECT_EQ(Shape->Handles().CtrPoints()[1], (TPoint{25, 77}));
    EXPECT_EQ(Shape->Handles().CtrRect()[1], (TRect{22, 74, 28, 80}));
}

TEST_F(ImgShapeTest, UnselectedObjectHasNoHandles)
{
    Make(shRectangle, {10, 40, 60, 90});
    Shape->UnSelect();
    EXPECT_EQ(Doc->SelectedIds()->ItemCount(), 0);
    // (10, 40) was the top-left handle while the object was selected.
    EXPECT_FALSE(Shape->PtInControl(10, 40));
    EXPECT_EQ(Shape->Handles().CurrentCtrIndex(), -1);
    TCustomBitmap32 Clean;
    Clean.SetSize(100, 100);
    Clean.Clear(0xFF808080);
    Shape->DrawControlPoint(&Clean);
    for (Integer y = 0; y < 100; ++y)
        for (Integer x = 0; x < 100; ++x) ASSERT_EQ(Clean.Pixel(x, y), 0xFF808080u);
}

TEST_F(ImgShapeTest, SelectKeepsTheDocumentsIdList)
{
    Make(shRectangle, {0, 0, 10, 10});
    EXPECT_TRUE(Shape->Selected());
    Shape->Select();  // twice: listed once
    ASSERT_EQ(Doc->SelectedIds()->ItemCount(), 1);
    EXPECT_EQ(Doc->SelectedIds()->GetItem(0)->Value(), 7);
}

TEST_F(ImgShapeTest, CursorsFollowTheAngle)
{
    struct Case {
        Single Angle;
        Integer Handle;
        TCursor Cursor;
    };
    // Angles turn counterclockwise: at 45 the top-left corner points straight left, so its cursor
    // is horizontal, while top right points up and gets the vertical one. Half a degree is too
    // little to change a cursor.
    const Case Cases[] = {
        {0, 0, crRotate},       {0, 1, crSizeNWSE},     {0, 2, crSizeNESW},     {0, 5, crSizeNS},
        {0, 8, crSizeWE},       {45, 1, crSizeWE},      {45, 3, crSizeWE},      {45, 2, crSizeNS},
        {45, 4, crSizeNS},      {0.5f, 1, crSizeNWSE},  {0.5f, 3, crSizeNWSE},  {0.5f, 2, crSizeNESW},
        {0.5f, 4, crSizeNESW},  {90, 5, crSizeWE},      {90, 7, crSizeNS},      {45, 0, crRotate},
    };
    for (const Case& C : Cases) {
        Make(shRectangle, {100, 100, 200, 200}, C.Angle);
        TPoint P = Shape->Handles().CtrPoints()[static_cast<size_t>(C.Handle)];
        // The hit test also records the handle index and the cursor, so it has to run before
        // either is read.
        ASSERT_TRUE(Shape->PtInControl(P.X, P.Y)) << C.Angle << " " << C.Handle;
        EXPECT_EQ(Shape->Handles().CurrentCtrIndex(), C.Handle);
        EXPECT_EQ(Shape->Handles().CurrentCursor(), C.Cursor) << "angle " << C.Angle << " handle " << C.Handle;
    }
    // The free shape's transform handles: arrows across the edges.
    Make(shFreeShape, {100, 100, 200, 200}, 0, 4);
    TPoint P5 = Shape->Handles().CtrPoints()[5], P8 = Shape->Handles().CtrPoints()[8];
    // A transform handle lies outside its edge and along it: 15 wide and 7 high above the top, 7
    // wide and 15 high beside the right.
    EXPECT_EQ(Shape->Handles().CtrRect()[5], (TRect{P5.X - 7, P5.Y - 13, P5.X + 8, P5.Y - 6}));
    EXPECT_EQ(Shape->Handles().CtrRect()[8], (TRect{P8.X + 7, P8.Y - 7, P8.X + 14, P8.Y + 8}));
    EXPECT_EQ(Shape->Handles().CtrRect()[1], TRect{});
    TRect R5 = Shape->Handles().CtrRect()[5];
    ASSERT_TRUE(Shape->PtInControl(R5.Left, R5.Top));
    EXPECT_EQ(Shape->Handles().CurrentCursor(), crSizeWE);
    TRect R7 = Shape->Handles().CtrRect()[7];
    ASSERT_TRUE(Shape->PtInControl(R7.Left, R7.Top));
    EXPECT_EQ(Shape->Handles().CurrentCursor(), crSizeNS);
}

// Switched to skewing after box editing, the shape shows handles 5 to 8
// only: the rotation and corner handles of the box layout are gone, not
// pressable where they were painted.
TEST_F(ImgShapeTest, SkewHandlesReplaceTheBoxLayout)
{
    Make(shFreeShape, {100, 100, 200, 200}, 0, 1);
    // Copied, since the next layout replaces the points and the old places are still to be probed.
    const TArrayOfPoint Box = Shape->Handles().CtrPoints();
    ASSERT_TRUE(Shape->PtInControl(Box[1].X, Box[1].Y));
    Shape->SetControlMode(4);
    Layout();
    for (Integer i = 0; i <= 4; ++i) {
        EXPECT_EQ(Shape->Handles().CtrRect()[i], TRect{}) << i;
        EXPECT_FALSE(Shape->PtInControl(Box[i].X, Box[i].Y)) << i;
    }
    for (Integer i = 5; i <= 8; ++i) EXPECT_NE(Shape->Handles().CtrRect()[i], TRect{}) << i;
}

TEST_F(ImgShapeTest, HandleDragsKeepTheMinimumSize)
{
    Make(shRectangle, {0, 0, 50, 50});
    Drag(1, 100, 0);  // the top-left handle 100 to the right
    // The minimum size defaults to 1: the dragged left side stops at 49 and the opposite side
    // stays at 50.
    EXPECT_EQ(Shape->SRect().Left, Shape->SRect().Right - 1);
    EXPECT_EQ(Shape->SRect().Right, 50);

    struct Case {
        Integer Handle, DX, DY;
        TRect Expected;
    };
    // An edge handle ignores movement along its edge, as with the 99 of handle 7. Handle 8 would
    // put the right side at 50 - 80 = -30 and is held at the minimum width of 10.
    const Case Cases[] = {
        {3, 10, 20, {0, 0, 60, 70}}, {5, 0, -5, {0, -5, 50, 50}}, {6, 7, 9, {0, 0, 50, 59}},
        {7, 4, 99, {4, 0, 50, 50}},  {8, -80, 0, {0, 0, 10, 50}},   {2, 5, -5, {0, -5, 55, 50}},
        {0, 5, 5, {0, 0, 50, 50}},  // the rotation handle is not a resize handle
    };
    for (const Case& C : Cases) {
        Make(shRectangle, {0, 0, 50, 50});
        Shape->Handles().SetMinSize(10);
        Drag(C.Handle, C.DX, C.DY);
        EXPECT_EQ(Shape->SRect(), C.Expected) << "handle " << C.Handle;
    }
}

TEST_F(ImgShapeTest, RotatedDragWorksInTheObjectsFrame)
{
    // Turned by 180 the right-middle handle shows on the left: dragging it
    // left widens the object on its own right side.
    Make(shRectangle, {0, 0, 100, 100}, 180);
    // The displacement is turned back by the object's angle before it is applied: (-10, 0) at 180
    // becomes (10, 0), so the right side goes from 100 to 110.
    Drag(8, -10, 0);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 110, 100}));
}

TEST_F(ImgShapeTest, AspectLock)
{
    // A picture keeps its ratio while Shift is held.
    Make(shSmall, {0, 0, 100, 50});
    PointerOf(*Doc).Keys.Shift = true;
    Drag(3, 100, 0);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 200, 100}));
    // The key state belongs to the document's pointer and survives Make, so it is released before
    // the unlocked case.
    PointerOf(*Doc).Keys.Shift = false;
    Make(shSmall, {0, 0, 100, 50});
    Drag(3, 100, 0);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 200, 50}));

    // A crop frame always: with the document's fixed ratio, else its own.
    Doc->NewObjects().CropFixedRate = 0;
    // Rate 0 means the frame's own ratio, here 2: the width grows to 200, so the height becomes
    // 100, and the top rises to -50 because the opposite corner stays put.
    Make(shCrop, {0, 0, 100, 50});
    Drag(1, -100, 0);
    EXPECT_EQ(Shape->SRect(), (TRect{-100, -50, 100, 50}));
    // A positive rate is width to height and overrides the frame's own 2 to 1: width 150 gives
    // height 150.
    Doc->NewObjects().CropFixedRate = 1;
    Make(shCrop, {0, 0, 100, 50});
    Drag(3, 50, 0);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 150, 150}));
    Doc->NewObjects().CropFixedRate = -1;  // free
    Make(shCrop, {0, 0, 100, 50});
    Drag(3, 50, 7);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 150, 57}));
}

TEST_F(ImgShapeTest, ZeroHeightGivesRatioZeroAndAFreeDrag)
{
    Doc->NewObjects().CropFixedRate = 0;
    Make(shCrop, {0, 10, 100, 10});
    Shape->Handles().SetCurrentCtrIndex(3);
    Shape->Click();
    // With no height there is no ratio to divide out; 0 stands for none, and the drag then moves
    // both sides freely.
    EXPECT_EQ(Shape->Handles().StartRate(), 0.0f);
    Shape->AdjustShape(0, 0, 20, 30);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 10, 120, 40}));
}

TEST_F(ImgShapeTest, MovesAndOffsets)
{
    Make(shRectangle, {0, 0, 10, 10});
    Shape->Handles().SetCurrentCtrIndex(-1);
    Shape->Click();  // a body hit prepares a move
    // A move has no handle start point, so the marker value is stored, but the start rectangle is
    // still taken.
    EXPECT_EQ(Shape->Handles().StartX(), NoStartPoint);
    EXPECT_EQ(Shape->Handles().StartRect(), (TRect{0, 0, 10, 10}));
    Shape->MoveShape(5, 5, 8, 9);
    // The move is the difference of the two points, (3, 4), applied to the start rectangle. Centre
    // and handle points follow without a new layout.
    EXPECT_EQ(Shape->SRect(), (TRect{3, 4, 13, 14}));
    EXPECT_FLOAT_EQ(Shape->CenterPoint().X, 8);
    EXPECT_EQ(Shape->Handles().PointsA()[1], (TPoint{3, 4}));
    // An offset applies to the current rectangle, not to the one stored by Click.
    Shape->OffsetShape(-3, -4);
    EXPECT_EQ(Shape->SRect(), (TRect{0, 0, 10, 10}));
    EXPECT_TRUE(Shape->PtInShape(0, 0));
    EXPECT_EQ(Shape->Handles().CurrentCursor(), crSizeAll);
    EXPECT_FALSE(Shape->PtInShape(10, 5));  // right side exclusive
}

TEST_F(ImgShapeTest, AnglesAndRotatedBounds)
{
    Make(shRectangle, {0, 0, 100, 50});
    EXPECT_EQ(Shape->RotateRect(), Shape->SRect());
    Shape->SetAngleByPoint(50, -100);  // straight above the centre
    EXPECT_FLOAT_EQ(Shape->Angle(), 0);
    Shape->SetAngleByPoint(300, 25);  // straight right
    // Zero is straight up and angles grow counterclockwise, so right is 270 rather than 90.
    EXPECT_FLOAT_EQ(Shape->Angle(), 270);
    Shape->SetAngle(90);
    // A quarter turn about the centre (50, 25) swaps the sides: 50 wide from 25 to 75, 100 high
    // from -25 to 75.
    EXPECT_EQ(Shape->RotateRect(), (TRect{25, -25, 75, 75}));
    Single V = -5;
    TImgShape::ClampSingle(V, 0, 1);
    EXPECT_EQ(V, 0);
    V = std::nanf("");
    TImgShape::ClampSingle(V, 0, 1);
    EXPECT_EQ(V, 0);  // NaN is not >= 0
}

TEST_F(ImgShapeTest, ViewRectAndControlModeNotice)
{
    Make(shRectangle, {-10, 5, 500, 50});
    TRect R;
    Shape->Handles().GetViewRect(true, R);
    // The rectangle is clipped to the 400 x 400 document: -10 becomes 0 and 500 becomes 400.
    EXPECT_EQ(R, (TRect{0, 5, 400, 50}));
    Integer Notices = 0;
    Doc->Events().OnShapeStateChanged = [&](TImageDraw*) { ++Notices; };
    Shape->SetCreating(false);
    // Make left the mode at 3, so this is a real change.
    Shape->SetControlMode(2);
    Shape->SetControlMode(2);  // unchanged: no notice
    EXPECT_EQ(Notices, 1);
    EXPECT_TRUE(Doc->Modified());
    Shape->SetLoading(true);
    // Also a real change, from 2 to 3, but a loading object sends no notice.
    Shape->SetControlMode(3);
    EXPECT_EQ(Notices, 1);
}

TEST_F(ImgShapeTest, PolylineMiddleHandlesNeedRoom)
{
    Make(shLines, {100, 100, 115, 200});  // 15 view pixels wide
    // The middle handles of the top and bottom sides are dropped for lack of width; the left one
    // stays, as the side is 100 high.
    EXPECT_EQ(Shape->Handles().CtrRect()[5], TRect{});
    EXPECT_EQ(Shape->Handles().CtrRect()[6], TRect{});
    EXPECT_NE(Shape->Handles().CtrRect()[7], TRect{});
    EXPECT_EQ(Shape->Handles().CtrRect()[1], (TRect{93, 93, 100, 100}));  // outside the corner
}

TEST(ImgShape, StylePreviewFrames)
{
    TCustomBitmap32 B;
    B.SetSize(20, 10);
    // Without a document the shape draws into the bitmap given to it, which is declared first and
    // so outlives it.
    TImgShape S(nullptr, 1, &B);
    S.StartDraw(0xFFFFFF);
    EXPECT_EQ(B.Pixel(0, 0), 0xFFFFFFFFu);
    S.SetSelectMode(2);
    S.StartDraw(0xFFFFFF);
    EXPECT_EQ(B.Pixel(0, 0), 0xFF000080u);  // navy: the current style
    S.SetSelectMode(3);
    S.StartDraw(0xFFFFFF);
    // The last pixel of the 20 x 10 bitmap: the frame runs along its outermost pixels and leaves
    // the inside in the background colour.
    EXPECT_EQ(B.Pixel(19, 9), 0xFFFF0000u);  // red: the pointer wins
    EXPECT_EQ(B.Pixel(5, 5), 0xFFFFFFFFu);
}
