// The document's commands on its objects as a group (deleting, z-order,
// aligning, moving, shifting) and on the raster (turning, mirroring,
// resizing, the canvas).
#include <gtest/gtest.h>

#include "DocumentTestView.h"
#include "document/ImageSmall.h"

namespace {
// Each test starts from a blank 100 x 80 document, puts numbered objects on it with MakeObjects,
// runs one command and reads the result back through Order or Object.
class Arrange : public ::testing::Test {
protected:
    // Tables of cases call this again by hand: it replaces the document, so no object of the case
    // before is left.
    void SetUp() override { Doc = NewBlankDocument(View, 100, 80, false, 0x0000FF); Doc->InitBitmap(); }
    // Objects named by the letters of Names from the bottom, ids 1, 2, ...;
    // those followed by "*" are selected, by "!" fixed.
    void MakeObjects(const std::string& Names)
    {
        // Only letters count, so "A*BC" gives A the id 1, B 2 and C 3.
        Integer Id = 0;
        for (size_t i = 0; i < Names.size(); ++i) {
            // A mark was already read by looking ahead from its letter.
            if (Names[i] == '*' || Names[i] == '!') continue;
            const bool Fixed = i + 1 < Names.size() && Names[i + 1] == '!';
            TImgShape* S = AddObject(*Doc, ++Id, shRectangle, Fixed, false, String(1, static_cast<char16_t>(Names[i])));
            // The place follows from the id: object 1 covers (10, 5, 30, 15), object 2 (20, 10,
            // 40, 20). The expected rectangles in the tests below rest on this.
            S->SetSRect({10 * Id, 5 * Id, 10 * Id + 20, 5 * Id + 10});
            if (i + 1 < Names.size() && Names[i + 1] == '*') S->Select();
        }
    }
    // Row 0 is the bottom object, so the string reads from bottom to top, as the argument of
    // MakeObjects does.
    std::string Order() const
    {
        std::string S;
        for (Integer i = 0; i < Doc->DT()->ItemCount(); ++i)
            S += static_cast<char>(Doc->DT()->GetItem(i)->GetItem(ObjCol::Name)->Text()[0]);
        return S;
    }
    // Looks the row up by id and not by position, because the z-order commands move rows. The id
    // must be in the table.
    TImgShape* Object(Integer Id) const { return ImageDrawRows::RowShape(Doc->DT()->GetItem(Doc->IndexOfShapeId(Id))); }

    // Declared before the document built on it, so it is destroyed after it.
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
};

TEST_F(Arrange, ZOrder)
{
    // Selected objects keep their order among themselves. From AB*CD*, BringToFront lifts B and D
    // over A and C, giving ACBD; SendBackward puts B under A and D under C, giving BADC.
    const struct {
        const char* Start;
        // A pointer to a member function lets one loop run all four commands.
        void (TShapeArrange::*Command)();
        const char* Want;
    } Cases[] = {
        {"AB*CD*", &TShapeArrange::BringToFront, "ACBD"},
        {"AB*CD*", &TShapeArrange::SendToBack, "BDAC"},
        {"AB*CD*", &TShapeArrange::BringForward, "ACBD"},
        {"AB*CD*", &TShapeArrange::SendBackward, "BADC"},
        {"A*BC", &TShapeArrange::BringForward, "BAC"},
        {"ABC*", &TShapeArrange::BringForward, "ABC"},      // already on top
        {"A*B*CD", &TShapeArrange::BringForward, "CA" "BD"},  // adjacent ones climb together
        {"A*BC!D*", &TShapeArrange::BringForward, "BAC" "D"},  // a fixed row in the top run stays
        {"AB*C*", &TShapeArrange::SendBackward, "BCA"},
        {"A*BC", &TShapeArrange::SendBackward, "ABC"},      // already at the bottom
        {"A*B", &TShapeArrange::BringToFront, "BA"},
        {"A*B!", &TShapeArrange::BringToFront, "AB"},       // one editable object: nothing
    };
    for (const auto& c : Cases) {
        SetUp();
        MakeObjects(c.Start);
        (Doc->Arrange().*c.Command)();
        EXPECT_EQ(Order(), c.Want) << c.Start;
    }
}

TEST_F(Arrange, ACropFrameOnTopStaysOnTop)
{
    MakeObjects("AB*C");
    TImgShape* Crop = AddObject(*Doc, 9, shCrop, false, false, u"X");
    // Selected on purpose: without special treatment SendToBack would carry the frame to the
    // bottom together with B.
    Crop->Select();
    Doc->Arrange().BringToFront();
    EXPECT_EQ(Order(), "ACBX");
    Doc->Arrange().SendToBack();
    EXPECT_EQ(Order(), "BACX");
    EXPECT_TRUE(Doc->CropExists());
}

TEST_F(Arrange, Align)
{
    // One selected object aligns to the image (100 x 80), two or more to their union.
    const struct {
        // The notation of MakeObjects. The union of objects 1 and 2 is (10, 5, 40, 20), so mode 2
        // puts the right edge of object 1 at 40 and mode 1 centres it on 25, from 15 to 35.
        const char* Objects;
        // 0, 1 and 2 align left, centre and right; 3, 4 and 5 top, middle and bottom. Another
        // number, such as 9, moves nothing. Centred in the image, a width of 20 starts at (100 -
        // 20) / 2 = 40.
        Integer Mode;
        TRect Want1;  // object 1 starts at (10, 5, 30, 15), object 2 at (20, 10, 40, 20)
    } Cases[] = {
        {"A*B", 0, {0, 5, 20, 15}},    {"A*B", 1, {40, 5, 60, 15}},   {"A*B", 2, {80, 5, 100, 15}},
        {"A*B", 3, {10, 0, 30, 10}},   {"A*B", 4, {10, 35, 30, 45}},  {"A*B", 5, {10, 70, 30, 80}},
        {"A*B*", 0, {10, 5, 30, 15}},  {"A*B*", 2, {20, 5, 40, 15}},  {"A*B*", 5, {10, 10, 30, 20}},
        {"A*B*", 1, {15, 5, 35, 15}},  {"A*B", 9, {10, 5, 30, 15}},
    };
    for (const auto& c : Cases) {
        SetUp();
        MakeObjects(c.Objects);
        Doc->Arrange().AlignShape(c.Mode);
        EXPECT_EQ(Object(1)->SRect(), c.Want1) << c.Objects << " mode " << c.Mode;
    }
}

TEST_F(Arrange, ATurnedObjectAlignsByItsUnturnedRectangle)
{
    MakeObjects("A*");
    Object(1)->SetAngle(45);
    Doc->Arrange().AlignShape(0);
    // The stored left edge goes from 10 to exactly 0, whatever outline the turned object covers.
    EXPECT_EQ(Object(1)->SRect().Left, 0);
}

TEST_F(Arrange, ArrowKeysNudgeSelectedObjectsAndFrames)
{
    MakeObjects("A*B");
    TImgShape* Crop = AddObject(*Doc, 9, shCrop);  // not selected
    Crop->SetSRect({1, 1, 5, 5});
    Integer Modified = 0;
    Doc->Events().OnShapeModified = [&](TImageDraw*) { ++Modified; };
    // The virtual key codes of the left, up, right and down arrows, each with its step of one
    // pixel.
    const struct {
        Integer Key, DX, DY;
    } Keys[] = {{37, -1, 0}, {38, 0, -1}, {39, 1, 0}, {40, 0, 1}};
    // The expected rectangle is carried from key to key, since the nudges add up: Left goes 10, 9,
    // 9, 10, 10 and Top 5, 5, 4, 4, 5.
    TRect A = Object(1)->SRect();
    for (const auto& k : Keys) {
        Doc->Arrange().MoveShapeByArrowKey(k.Key);
        A = TRect{A.Left + k.DX, A.Top + k.DY, A.Right + k.DX, A.Bottom + k.DY};
        EXPECT_EQ(Object(1)->SRect(), A) << k.Key;
    }
    // Object 2 is not selected and stays where it was.
    EXPECT_EQ(Object(2)->SRect(), (TRect{20, 10, 40, 20}));
    EXPECT_EQ(Crop->SRect(), (TRect{1, 1, 5, 5}));  // moved left, up, right and down
    EXPECT_EQ(Modified, 4);                        // one object selected
}

TEST_F(Arrange, DragMovesEverySelectedObject)
{
    MakeObjects("A*BC*");
    // Cleared so that the check at the end can only be met by the drag.
    Doc->SetModified(false);
    // Each object is prepared before the drag begins, and only the selected ones take part.
    for (Integer Id : {1, 3}) Object(Id)->PrepareMove();
    Doc->Arrange().MoveShapes(50, 50, 53, 52);
    // Ends the drag with the same offset, (53 - 50, 52 - 50). The offset must count once: object 1
    // ends at 13, not at 16.
    Doc->Arrange().MoveShapesOver(3, 2);
    EXPECT_EQ(Object(1)->SRect(), (TRect{13, 7, 33, 17}));
    EXPECT_EQ(Object(2)->SRect(), (TRect{20, 10, 40, 20}));
    EXPECT_EQ(Object(3)->SRect(), (TRect{33, 17, 53, 27}));
    EXPECT_TRUE(Doc->Modified());
}

TEST_F(Arrange, ShiftingMovesObjectsAndGuides)
{
    MakeObjects("AB");
    Doc->Guides().HorzGuidesRow()->AddItem(30);
    Doc->Guides().VertGuidesRow()->AddItem(40);
    Doc->SetChangedFlag(false);
    // A shift by nothing must not mark the document as changed.
    Doc->ResetShapeLocation(0, 0);
    EXPECT_FALSE(Doc->Changed());
    // Nothing is selected here: the shift applies without a selection.
    Doc->ResetShapeLocation(-5, 7);
    EXPECT_EQ(Object(2)->SRect(), (TRect{15, 17, 35, 27}));
    // A horizontal guide holds a vertical position and follows the second offset, 30 + 7; a
    // vertical one follows the first, 40 - 5.
    EXPECT_EQ(Doc->Guides().HorzGuidesRow()->GetItem(0)->Value(), 37);
    EXPECT_EQ(Doc->Guides().VertGuidesRow()->GetItem(0)->Value(), 35);
    EXPECT_TRUE(Doc->Changed());
}

TEST_F(Arrange, Deleting)
{
    MakeObjects("A*BC*");
    Integer Selected = 0;
    Doc->Events().OnShapeSelected = [&](TImageDraw*) { ++Selected; };
    // Makes C the current object, so that deleting it must also clear the document's current
    // object.
    Doc->SetCurrentShape(3);
    // An id that is in no row is refused with false, be it negative or just unused.
    EXPECT_FALSE(Doc->DeleteShapeById(-1));
    EXPECT_FALSE(Doc->DeleteShapeById(7));
    EXPECT_TRUE(Doc->DeleteShapeById(3));
    EXPECT_EQ(Doc->Shape(), nullptr);
    // C was selected too; its deletion takes it out of the count and leaves A.
    EXPECT_EQ(Doc->ObjectSelectedCount(), 1);
    EXPECT_EQ(Selected, 0);  // one object alone reports nothing
    // Without an argument the selected objects go, here A. This form reports the selection once.
    Doc->DeleteShapes();
    EXPECT_EQ(Order(), "B");
    EXPECT_EQ(Selected, 1);
    // A row can also list the ids to delete. As 42 belongs to no object, nothing is deleted and
    // nothing reported.
    TRow None;
    None.AddItem(42);
    Doc->DeleteShapes(None);
    EXPECT_EQ(Selected, 1);
}

TEST_F(Arrange, LookupsAndPencilStrokes)
{
    // Objects 1 and 3 share the name A.
    MakeObjects("ABA");
    EXPECT_EQ(Doc->GetShapeIdByName(u"A"), 1);  // the lower of two
    EXPECT_EQ(Doc->GetShapeIdByName(u"Z"), -1);
    // A damaged document's id that is no number names no object.
    Doc->DT()->GetItem(0)->GetItem(ObjCol::Id)->SetText(u"one");
    // The lowest row of that name decides: the search does not go on to object 3, whose id is
    // still good.
    EXPECT_EQ(Doc->GetShapeIdByName(u"A"), -1);
    EXPECT_EQ(Doc->GetShapeIdByName(u"B"), 2);
    // Puts the id back, because Object(1) below finds its row by it.
    Doc->DT()->GetItem(0)->GetItem(ObjCol::Id)->SetText(u"1");
    // A stroke that starts out fixed; the switch below frees it and fixes it again.
    TImgShape* Pencil = AddObject(*Doc, 8, shLines, true);
    Doc->SetPencilEditable(true);
    EXPECT_FALSE(Pencil->Fixed());
    EXPECT_FALSE(Object(1)->Fixed());
    Doc->SetPencilEditable(false);
    EXPECT_TRUE(Pencil->Fixed());
    // The setting is also kept for objects drawn later.
    EXPECT_FALSE(Doc->NewObjects().PencilEditable);
}

// ---------------------------------------------------------------------------
// The raster

class Canvas : public ::testing::Test {
protected:
    // A W x H raster: red, with the top-left pixel green and the top-right blue.
    void Make(Integer W, Integer H, bool Transparent = false)
    {
        // The canvas colour has its bytes in the order blue, green, red, while raster pixels are
        // alpha, red, green, blue: 0x00FFFF here is the same yellow as 0xFFFFFF00.
        Doc = NewBlankDocument(View, W, H, Transparent, 0x00FFFF);  // canvas yellow
        Reports.clear();
        Doc->SrcBmp()->Clear(Red);
        // Two marked corners are enough to tell a turn from a mirroring. The width must be at
        // least 2, or the blue mark covers the green one.
        Doc->SrcBmp()->SetPixel(0, 0, Green);
        Doc->SrcBmp()->SetPixel(W - 1, 0, Blue);
        Doc->InitBitmap();
        // Attached last, so that only the commands of the test are recorded.
        Doc->Events().OnProcessingDone = [this](TImageDraw*, TProcessingMode Mode, bool) { Reports.push_back(Mode); };
    }
    TColor32 At(Integer x, Integer y) const { return Doc->SrcBmp()->Pixel(x, y); }
    static constexpr TColor32 Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;
    TTestView View;
    std::unique_ptr<TImageDraw> Doc;
    std::vector<TProcessingMode> Reports;
};

TEST_F(Canvas, TurnsAndMirrors)
{
    // Mode 0 is a quarter turn to the left: the top-right blue goes to the top-left. Mode 1 is a
    // quarter turn to the right and mode 2 a half turn.
    const struct {
        Integer Mode;
        TPoint GreenAt, BlueAt;
    } Turns[] = {{0, {0, 2}, {0, 0}}, {1, {1, 0}, {1, 2}}, {2, {2, 1}, {0, 1}}};
    for (const auto& t : Turns) {
        Make(3, 2);
        TImgShape* Object = AddObject(*Doc, 1, shRectangle);
        Object->SetSRect({0, 0, 2, 1});
        Doc->Canvas().Rotate(t.Mode);
        // A quarter turn makes the 3 x 2 raster 2 x 3; a half turn keeps its size.
        const Integer W = t.Mode == 2 ? 3 : 2;
        EXPECT_EQ(Doc->SrcBmp()->Width(), W) << t.Mode;
        EXPECT_EQ(Doc->Width(), W);  // the view bitmap follows
        EXPECT_EQ(At(t.GreenAt.X, t.GreenAt.Y), Green) << t.Mode;
        EXPECT_EQ(At(t.BlueAt.X, t.BlueAt.Y), Blue) << t.Mode;
        EXPECT_EQ(Object->SRect(), (TRect{0, 0, 2, 1}));  // objects stay
        // Comparing the whole list also proves that there was just one report.
        EXPECT_EQ(Reports, std::vector<TProcessingMode>{TProcessingMode::pmTransform});
    }
    Make(3, 2);
    Doc->Canvas().Flip(0);
    EXPECT_EQ(At(2, 0), Green);
    EXPECT_EQ(At(0, 0), Blue);
    // Works on the result of the first flip: mode 0 took green from the left to the right, mode 1
    // now takes it from the top to the bottom.
    Doc->Canvas().Flip(1);
    EXPECT_EQ(At(2, 1), Green);
    EXPECT_TRUE(Doc->SrcBmpChanged());
}

TEST_F(Canvas, ResizeImage)
{
    Make(10, 8);
    // The present size and an empty one are both refused with false.
    EXPECT_FALSE(Doc->Canvas().ResizeImage(10, 8));
    EXPECT_FALSE(Doc->Canvas().ResizeImage(0, 8));
    EXPECT_TRUE(Doc->Canvas().ResizeImage(20, 4));
    EXPECT_EQ(Doc->SrcBmp()->Width(), 20);
    EXPECT_EQ(Doc->SrcBmp()->Height(), 4);
}

TEST_F(Canvas, ResizeCanvasCentresTheImage)
{
    Make(10, 8);
    EXPECT_FALSE(Doc->Canvas().ResizeCanvas(10, 8));
    ASSERT_TRUE(Doc->Canvas().ResizeCanvas(14, 11));  // 2 columns each side, 1 row above, 2 below
    EXPECT_EQ(At(1, 1), Yellow);
    EXPECT_EQ(At(2, 1), Green);
    EXPECT_EQ(At(11, 1), Blue);
    EXPECT_EQ(At(12, 1), Yellow);
    EXPECT_EQ(At(5, 0), Yellow);
    EXPECT_EQ(At(5, 8), Red);
    EXPECT_EQ(At(5, 9), Yellow);

    // Smaller: the centre stays, the edges are cut.
    Make(10, 8);
    // Marks a pixel near the centre, since the corner marks are cut off.
    Doc->SrcBmp()->SetPixel(5, 4, Green);
    ASSERT_TRUE(Doc->Canvas().ResizeCanvas(4, 2));
    EXPECT_EQ(At(2, 1), Green);  // offsets (-3, -3)

    Make(10, 8, true);
    // One new column on each side, so (0, 0) lies outside the old image.
    Doc->Canvas().ResizeCanvas(12, 8);
    EXPECT_EQ(At(0, 0), 0x00FFFFFFu);  // a transparent canvas
}

TEST_F(Canvas, ExtendCanvas)
{
    const struct {
        // Pixels to add at the left, right, top and bottom; negative ones cut. In the third case
        // 100 + 3 + 2 = 105 and 8 + 1 = 9. A cut larger than the image still leaves one column or
        // row.
        Integer L, R, T, B;
        Integer W, H;
        // Where the green corner lands. A negative coordinate means that it was cut off, and the
        // pixel check is skipped.
        TPoint GreenAt;
    } Cases[] = {
        {-5000, 0, 0, 0, 1, 8, {-99, 0}},  // a column of the image stays: its last
        {0, -5000, 0, 0, 1, 8, {0, 0}},
        {3, 2, 1, 0, 105, 9, {3, 1}},
        {0, 0, -9000, -9000, 100, 1, {0, -7}},
        {-10, 5, 0, 0, 95, 8, {-10, 0}},
    };
    for (const auto& c : Cases) {
        Make(100, 8);
        ASSERT_TRUE(Doc->Canvas().ExtendCanvas(c.L, c.R, c.T, c.B));
        EXPECT_EQ(Doc->SrcBmp()->Width(), c.W) << c.L << "," << c.R << "," << c.T << "," << c.B;
        EXPECT_EQ(Doc->SrcBmp()->Height(), c.H);
        if (c.GreenAt.X >= 0 && c.GreenAt.Y >= 0) EXPECT_EQ(At(c.GreenAt.X, c.GreenAt.Y), Green);
    }
    Make(100, 8);
    EXPECT_FALSE(Doc->Canvas().ExtendCanvas(0, 0, 0, 0));
    Doc->Canvas().ExtendCanvas(-5000, 0, 0, 0);
    EXPECT_EQ(At(0, 0), Blue);  // the right-most column
    Make(100, 8);
    Doc->Canvas().ExtendCanvas(2, 0, 0, 0);
    EXPECT_EQ(At(1, 0), Yellow);
}

TEST_F(Canvas, PictureObjectFlipAndReplace)
{
    Make(10, 8);
    auto* Small = AddObject<TImgSmall>(*Doc, 1, shSmall);
    Small->SrcBmp()->SetSize(2, 1);
    Small->SrcBmp()->SetPixel(0, 0, Green);
    Small->SrcBmp()->SetPixel(1, 0, Blue);
    // The 2 x 1 picture is shown at twice its size.
    Small->SetSRect({3, 4, 7, 6});
    Doc->SetCurrentShape(1);
    Small->SetChanged2(false);
    Small->FlipPicture(0);
    EXPECT_EQ(Small->SrcBmp()->Pixel(0, 0), Blue);
    EXPECT_TRUE(Small->Changed2());
    TCustomBitmap32 Picture;
    Picture.SetSize(5, 3);
    Picture.Clear(Red);
    Small->ReplacePicture(&Picture);
    EXPECT_EQ(Small->SrcBmp()->Pixel(4, 2), Red);
    // The top-left corner stays and the object takes the new picture's own size, 5 x 3, not the
    // earlier scale.
    EXPECT_EQ(Small->SRect(), (TRect{3, 4, 8, 7}));
}
}  // namespace
