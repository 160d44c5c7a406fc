// The canvas's mouse state machine on a document without a window: creating
// objects by dragging and point by point, clicks that create nothing, moving
// and selecting, selections with modifiers, and the tool selection it works
// with.
#include <gtest/gtest.h>

#include "EnglishTexts.h"
#include "document/DocumentTestView.h"
#include "document/ImagePolygon.h"
#include "document/ImageSelection.h"
#include "shell/CanvasInputCore.h"
#include "shell/ToolSelection.h"

namespace {

// Drives the canvas's mouse core with presses, moves and releases, and checks what they leave in
// the document, its undo history and the host. The fake host takes the window's place: it hands
// out a view geometry a test may set, and counts or records the calls it gets. The fixture ties
// host, core, tool selection and a blank 400 by 300 document together; a test picks a tool with
// Use() and then sends a drag or clicks. The document reads the pointer state the core keeps, so
// that link is made before the document is.
class TFakeHost : public TCanvasInputHost {
public:
    // Borrowed from the fixture, which owns the document and sets this again whenever SetUp builds
    // a new one; null until then.
    TImageDraw* Doc = nullptr;
    // With the origin at 0, 0 and a scale of 1 a view point and its image point have the same
    // numbers, so tests can compare them directly.
    TCanvasViewGeometry Geometry{0, 0, 1, {0, 0, 400, 300}};
    // SetUp does not set these counters back, so a test that calls it again, or selects tools
    // first, has to compare with a count taken earlier.
    Integer Menus = 0, LoadTools = 0, NoStamp = 0, Gradients = 0, ZoomIns = 0, ZoomOuts = 0;
    bool AutoScroll = false;
    TCursor Cursor = crDefault;
    String XY;
    std::vector<TCanvasDrag> Applied;
    std::vector<String> Refusals;

    TImageDraw* Document() override { return Doc; }
    TCanvasViewGeometry ViewGeometry() override { return Geometry; }
    void FocusCanvas() override {}
    void SetAutoScroll(bool Enabled) override { AutoScroll = Enabled; }
    void ShowNoStampSource() override { ++NoStamp; }
    void ShowRefusal(const String& Text) override { Refusals.push_back(Text); }
    void PopupEditMenu(Integer, Integer) override { ++Menus; }
    void ScrollViewBy(Integer, Integer) override {}
    bool ZoomClickAllowed() override { return true; }
    // Both branches are variables of one type, so the choice itself can be incremented.
    void ZoomClick(bool In, Integer, Integer) override { ++(In ? ZoomIns : ZoomOuts); }
    void SetCanvasCursor(TCursor C) override { Cursor = C; }
    void ShowPointer(const String& A, const String&) override { XY = A; }
    bool ShowPixelValue() override { return false; }
    void DrawRulers(bool) override {}
    void LoadToolProperties() override { ++LoadTools; }
    bool SelectionAntialiasing() override { return false; }
    void WandOptions(Integer& Tolerance, bool& Continuous) override { Tolerance = 10, Continuous = true; }
    void GradientDo() override { ++Gradients; }
    // Takes a copy while the drag still holds its distances: after the release its handle reads 0
    // again.
    void ApplyCanvasDrag() override { Applied.push_back(Doc->Pointer().CanvasDrag); }
    void FocusTextBox() override {}
    void ReleaseAddNodeButton(TShapeType) override {}
};

class CanvasInput : public ::testing::Test {
protected:
    // Tests also call this inside their loops to start a case on a fresh document, so it has to
    // undo whatever the case before left in the fixture.
    void SetUp() override
    {
        // The old document goes first: it was given the addresses of the tables cleared next and
        // of the defaults replaced below.
        Doc.reset();
        UndoDT.Clear();
        ActionDT.Clear();
        // The documents on the canvas read the pointer the core keeps.
        View.GivenPointer = &Input.Pointer();
        Doc = NewBlankDocument(View, 400, 300, false);
        Doc->UndoHistory().SetUndoDT(&UndoDT);
        Doc->SetActionDT(&ActionDT);
        Doc->InitBitmap();
        Doc->UndoHistory().SaveUndoFirst();
        Defaults = std::make_unique<TDataTable>();
        AddEmptyDefaultRows(*Defaults);
        // Row k holds the defaults of the tool numbered k, which is how Use() finds its row. The
        // first pair names its type, and the bare braces after it take theirs from it.
        for (Integer k = 0; k < ShapeTypeCount; ++k)
            for (auto [Col, Value] : {std::pair{14, 0xFF0000}, {15, 0x00FF00}, {16, 255}, {18, 2}, {24, 0}})
                Defaults->GetItem(k)->GetItem(Col)->SetValue(Value);
        // A plain pointer: the fixture keeps owning the defaults, and the document sees what Use()
        // writes there later.
        Doc->NewObjects().Styles.PropDT = Defaults.get();
        Host.Doc = Doc.get();
    }

    // Sets the tool in the core and the tool selection alike, as the two keep their own state. One
    // Style number serves as style id, polygon type and the default in column 24, which is written
    // before SelectTool runs. AutoColor is there because SelectTool takes a reference; its result
    // is not used.
    void Use(TShapeType Tool, Integer Style = 0)
    {
        Input.Tool.Type = Tool;
        Input.Tool.StyleId = Style;
        Input.Tool.PolygonType = Style;
        Defaults->GetItem(Tool)->GetItem(24)->SetValue(Style);
        bool AutoColor = true;
        Tools.SelectTool(Doc.get(), Tool, {}, AutoColor);
    }
    // A left-button drag from A to B through the middle.
    void Drag(TPoint A, TPoint B, TShiftState Shift = 0)
    {
        // The press names its button by argument, while the moves carry it as ssLeft in the shift
        // state. A drag from 10, 10 to 60, 40 passes 35, 25 on its way.
        Input.MouseDown(mbLeft, Shift, A.X, A.Y);
        Input.MouseMove(Shift | ssLeft, (A.X + B.X) / 2, (A.Y + B.Y) / 2);
        Input.MouseMove(Shift | ssLeft, B.X, B.Y);
        Input.MouseUp(mbLeft, Shift, B.X, B.Y);
    }
    // Sends no move between press and release. A test that depends on what lies under the pointer
    // sends a MouseMove first.
    void Click(TPoint P, TMouseButton Button = mbLeft, TShiftState Shift = 0)
    {
        Input.MouseDown(Button, Shift, P.X, P.Y);
        Input.MouseUp(Button, Shift, P.X, P.Y);
    }
    // What the toolkit delivers for a double click: the double click first,
    // then its press and release.
    void DoubleClick(TPoint P)
    {
        Input.DblClick();
        Click(P);
    }
    Integer Objects() { return ShapeCount(*Doc->DT()); }

    TTestView View;
    TDataTable UndoDT, ActionDT;
    std::unique_ptr<TImageDraw> Doc;
    std::unique_ptr<TDataTable> Defaults;
    TFakeHost Host;
    // Takes the host in its constructor, so it stays declared after Host.
    TCanvasInputCore Input{Host};
    TToolSelection Tools;
};

}  // namespace

// One direction of 3 pixels is enough to create: 50, 50 to 53, 50 makes an object with no height
// in the drag, while 2 pixels both ways make none. Where the press lies decides about the edge,
// not where the release does.
TEST_F(CanvasInput, ADragCreatesAnObjectAPlainClickNone)
{
    struct Case {
        TShapeType Tool;
        TPoint From, To;
        Integer Created;
    };
    const Case Cases[] = {
        {shRectangle, {50, 50}, {50, 50}, 0},    // a plain click
        {shRectangle, {50, 50}, {52, 52}, 0},    // both distances below 3
        {shRectangle, {50, 50}, {53, 50}, 1},
        {shRectangle, {50, 50}, {150, 120}, 1},
        {shEllipse, {10, 10}, {80, 60}, 1},
        {shRectangle, {398, 10}, {450, 60}, 1},  // pressed inside the picture, dragged out
        {shRectangle, {420, 10}, {480, 60}, 0},  // pressed outside the picture
    };
    for (const Case& C : Cases) {
        // Each case counts its objects from zero, so it needs a new document.
        SetUp();
        Use(C.Tool);
        Drag(C.From, C.To);
        EXPECT_EQ(Objects(), C.Created) << C.Tool << " " << C.To.X;
        EXPECT_FALSE(Doc->ShapeCreating());
        EXPECT_FALSE(Input.MouseDownLeft());
        EXPECT_FALSE(Host.AutoScroll);
        if (C.Created) {
            // The creating cases run to the right, so the left edge is where the press was.
            EXPECT_EQ(Doc->Shape()->SRect().Left, C.From.X);
            EXPECT_TRUE(Doc->Shape()->Selected());
        }
    }
}

// A drag on a document that holds as many objects as it may makes none: the
// refusal is shown once, the press ends there and the rest of the drag does
// nothing; the selection tool still works (a selection is no object).
TEST_F(CanvasInput, ADragOnAFullDocumentIsRefusedOnceAndMakesNothing)
{
    LoadEnglishTexts();
    // Rows of rectangles without their objects: counted, never drawn.
    for (Integer I = 0; I < MaxDocumentObjects; ++I) Doc->DT()->AddItem(u"0,3,,,,,,,,,5,5,9,9");
    // Taken after the table is filled; a refused drag must leave exactly this many rows, not even
    // a half-made one.
    const Integer Rows = Doc->DT()->ItemCount();
    for (TShapeType Tool : {shRectangle, shText, shLine}) {
        Host.Refusals.clear();
        Use(Tool);
        Drag({50, 50}, {150, 120});
        EXPECT_EQ(Doc->DT()->ItemCount(), Rows) << Tool;
        // Stops the test here if the list is empty, since its first entry is read next.
        ASSERT_EQ(Host.Refusals.size(), 1u) << Tool;
        EXPECT_EQ(Host.Refusals[0], u"A document holds at most 10000 objects: no more can be added.");
        EXPECT_FALSE(Doc->ShapeCreating());
        EXPECT_FALSE(Input.MouseDownLeft());
    }
    Host.Refusals.clear();
    Use(shSelection);
    Drag({50, 50}, {150, 120});
    EXPECT_TRUE(Host.Refusals.empty());
    EXPECT_TRUE(Doc->SelectionExists());
}

// Two points are dropped by the double click and three are kept. The press that follows the double
// click must neither add a fourth point nor start another polygon.
TEST_F(CanvasInput, APolygonEndedByADoubleClickNeedsThreePoints)
{
    for (Integer Points : {2, 3}) {
        SetUp();
        Use(shPolygon, 0);
        const TPoint At[] = {{20, 20}, {120, 20}, {70, 90}};
        for (Integer i = 0; i < Points; ++i) {
            Input.MouseMove(ssLeft, At[i].X, At[i].Y);
            Click(At[i]);
            EXPECT_TRUE(Doc->ShapeCreating()) << "a press adds a point, the release changes nothing";
        }
        DoubleClick(At[Points - 1]);
        EXPECT_FALSE(Doc->ShapeCreating());
        EXPECT_EQ(Objects(), Points == 3 ? 1 : 0) << Points;
        if (Points == 3) {
            auto* P = dynamic_cast<TImgPolygon*>(Doc->Shape());
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->PointsCount(), 3);
        }
        EXPECT_FALSE(Input.MouseDownLeft());
    }
}

// Three points would be enough for a double click to keep the polygon, so it is the right button
// alone that drops it.
TEST_F(CanvasInput, ARightPressDropsAnUnfinishedPolygon)
{
    Use(shPolygon, 0);
    for (TPoint P : {TPoint{20, 20}, TPoint{120, 20}, TPoint{70, 90}}) {
        Input.MouseMove(ssLeft, P.X, P.Y);
        Click(P);
    }
    Click({200, 200}, mbRight);
    EXPECT_FALSE(Doc->ShapeCreating());
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(Host.Menus, 0) << "the right press only cancelled";
}

TEST_F(CanvasInput, ThePressWhileADragToolCreatesIsIgnored)
{
    Use(shRectangle);
    Input.MouseDown(mbLeft, 0, 10, 10);
    Input.MouseMove(ssLeft, 60, 60);
    // Must neither end the drag nor open the edit menu; the left release after it finishes the one
    // object.
    Input.MouseDown(mbRight, 0, 60, 60);  // the other button during the drag
    Input.MouseUp(mbLeft, 0, 80, 80);
    EXPECT_EQ(Objects(), 1);
    EXPECT_EQ(Host.Menus, 0);
}

TEST_F(CanvasInput, TheSelectToolMovesObjectsAsOneUndoStep)
{
    Use(shRectangle);
    Drag({10, 10}, {60, 40});
    Drag({100, 100}, {150, 130});
    Use(shNone);
    const Integer Undo = Doc->UndoHistory().UndoCount();
    Click({20, 20});
    // A held Ctrl reaches the core twice, as a key state (17 is the Ctrl key's code) and in the
    // shift state of the click, so both are given.
    Input.SetModifierKeyState(17, true);
    Click({110, 110}, mbLeft, ssCtrl);
    Input.SetModifierKeyState(17, false);
    EXPECT_EQ(Doc->ObjectSelectedCount(), 2);
    bool AutoColor = true;
    Tools.FollowSelection(Doc.get(), {}, AutoColor);
    EXPECT_EQ(Tools.ShapeType(), shNone);
    EXPECT_EQ(Tools.ShapeTypeB(), shRectangle);

    // Counted anew after the selecting clicks, which may have added steps of their own; only the
    // drag is measured.
    const Integer Before = Doc->UndoHistory().UndoCount();
    // The press lies in the first object, yet both move by 20, as both are selected: the left
    // edges go from 10 to 30 and from 100 to 120.
    Drag({20, 20}, {40, 30});
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), Before + 1);
    EXPECT_GE(Before, Undo);
    for (Integer i = 0; i < 2; ++i) {
        TImgShape* S = ImageDrawRows::RowShape(Doc->DT()->GetItem(i));
        EXPECT_EQ(S->SRect().Left, i == 0 ? 30 : 120) << i;
    }
}

TEST_F(CanvasInput, APressAwayFromObjectsDeselectsOrReloadsTheToolDefaults)
{
    Use(shRectangle);
    Drag({10, 10}, {60, 40});
    ASSERT_EQ(Doc->ObjectSelectedCount(), 1);
    const Integer Loads = Host.LoadTools;
    // Two equal clicks with different results: the first finds an object selected and only
    // deselects it, the second finds nothing selected and makes the host load the tool's
    // properties once.
    Click({200, 200});  // a plain click: deselects, creates nothing
    EXPECT_EQ(Doc->ObjectSelectedCount(), 0);
    EXPECT_EQ(Host.LoadTools, Loads);
    Click({200, 200});
    EXPECT_EQ(Host.LoadTools, Loads + 1);
    EXPECT_EQ(Objects(), 1);
    // The right button away from objects opens the edit menu.
    Click({250, 250}, mbRight);
    EXPECT_EQ(Host.Menus, 1);
}

TEST_F(CanvasInput, SelectionsWithShiftAddAndWithAltSubtract)
{
    Use(shSelection, TSelectionStyle::Rectangle);
    Drag({10, 10}, {60, 60});
    ASSERT_TRUE(Doc->SelectionExists());
    Input.SetModifierKeyState(16, true);
    Input.MouseDown(mbLeft, ssShift, 100, 100);
    // 0 stands for a new selection, 1 for adding and 2 for subtracting. The cursor shown is the
    // tool's own number plus this value.
    EXPECT_EQ(Input.ModifySelection(), 1);
    EXPECT_TRUE(Doc->Pointer().SelectionExpanding);
    EXPECT_EQ(Host.Cursor, TCursor(CanvasCursor::Cross + 1));
    Input.MouseMove(ssShift | ssLeft, 150, 150);
    Input.MouseUp(mbLeft, ssShift, 150, 150);
    Input.SetModifierKeyState(16, false);
    EXPECT_EQ(Input.ModifySelection(), 0);
    ASSERT_TRUE(Doc->SelectionExists());
    const TImageRegion& R = Doc->SelectionShape()->RegionHandle();
    // A point from each drag: 20, 20 lies in the first rectangle and 120, 120 in the second, so
    // the region holds both.
    EXPECT_TRUE(R.Contains(20, 20));
    EXPECT_TRUE(R.Contains(120, 120));

    Input.MouseDown(mbLeft, ssAlt, 5, 5);
    EXPECT_EQ(Input.ModifySelection(), 2);
    Input.MouseUp(mbLeft, ssAlt, 5, 5);

    // A plain click without movement drops the selection.
    Click({300, 250});
    EXPECT_FALSE(Doc->SelectionExists());
}

TEST_F(CanvasInput, TheSelectionCursorShowsTheModifier)
{
    Use(shSelection, TSelectionStyle::FreeLasso);
    Input.MouseMove(0, 200, 200);
    EXPECT_EQ(Host.Cursor, TCursor(CanvasCursor::Lasso));
    // The cursor has to follow the key at once, without a mouse move. With Shift (16) still held,
    // Alt (18) takes precedence and the offset becomes 2.
    Input.SetModifierKeyState(16, true);
    EXPECT_EQ(Host.Cursor, TCursor(CanvasCursor::Lasso + 1));
    Input.SetModifierKeyState(18, true);
    EXPECT_EQ(Host.Cursor, TCursor(CanvasCursor::Lasso + 2));
    Input.SetModifierKeyState(18, false);
    Input.SetModifierKeyState(16, false);
    EXPECT_EQ(Host.Cursor, TCursor(CanvasCursor::Lasso));
    EXPECT_FALSE(Doc->Pointer().Keys.Alt);
}

// What the hover found is what the press drags, by the drag's own points.
TEST_F(CanvasInput, ThePressDragsWhatTheHoverFound)
{
    Doc->Guides().CreateGuides(0, 100, true);
    Doc->Guides().CreateRuler(50, 200, 150, 200);
    struct Case {
        TPoint Hover, To;
        TCanvasHitKind Kind;
    };
    // The ruler is hit 3 pixels below its line and moves by the drag's distance, not to the
    // pointer: 10, 20 takes its ends from 50, 200 and 150, 200 to 60, 220 and 160, 220. The third
    // drag finds nothing and must leave guide and ruler alone.
    const Case Cases[] = {
        {{300, 100}, {300, 130}, TCanvasHitKind::Guide},
        {{100, 203}, {110, 223}, TCanvasHitKind::Ruler},
        {{30, 30}, {40, 40}, TCanvasHitKind::None},
    };
    for (const Case& C : Cases) {
        Input.MouseMove(0, C.Hover.X, C.Hover.Y);
        EXPECT_EQ(Input.Hit().Kind, C.Kind) << C.Hover.X;
        Drag(C.Hover, C.To);
    }
    ASSERT_EQ(Doc->Guides().HorzGuidesRow()->ItemCount(), 1);
    EXPECT_EQ(Doc->Guides().HorzGuidesRow()->GetItem(0)->Value(), 130);
    EXPECT_EQ(Doc->Guides().RulerP1(), (TPoint{60, 220}));
    EXPECT_EQ(Doc->Guides().RulerP2(), (TPoint{160, 220}));
}

// A drag of a canvas handle hands its own distance over; a click on a handle
// without a move resizes by nothing, whatever the drag before it did.
TEST_F(CanvasInput, ACanvasHandleDragsFromItsOwnPress)
{
    // The handle rectangles have to be calculated before one is read.
    Doc->Overlay().CalcCanvasCtrRects();
    const TRect H = Doc->Overlay().CanvasCtrRect(3);
    const TPoint At{(H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2};
    Input.MouseMove(0, At.X, At.Y);
    ASSERT_TRUE(Input.Hit().Is(TCanvasHitKind::CanvasHandle));
    Drag(At, {At.X + 10, At.Y + 6});
    // The fake host only records the drag and resizes nothing, so the handle is still at the same
    // place for the click.
    Input.MouseMove(0, At.X, At.Y);
    Click(At);
    ASSERT_EQ(Host.Applied.size(), 2u);
    EXPECT_EQ(Host.Applied[0].Handle, 3);
    EXPECT_EQ(Host.Applied[0].ImageDelta, (TPoint{10, 6}));
    EXPECT_EQ(Host.Applied[0].ViewDelta, (TPoint{10, 6}));
    EXPECT_EQ(Host.Applied[1].ImageDelta, (TPoint{0, 0}));
    EXPECT_EQ(Doc->Pointer().CanvasDrag.Handle, 0) << "the drag ends with the release";
}

TEST_F(CanvasInput, ZoomClicksInsideThePictureOnly)
{
    Use(shZoom);
    // At half scale the 400 by 300 picture covers 200 by 150 from 10, 10, so it ends at 210, 160
    // and a click at 211 is just outside.
    Host.Geometry = {10, 10, 0.5f, {10, 10, 210, 160}};
    Click({100, 100});
    Click({100, 100}, mbRight);
    Click({211, 100});  // beyond the scaled picture
    EXPECT_EQ(Host.ZoomIns, 1);
    EXPECT_EQ(Host.ZoomOuts, 1);
    EXPECT_EQ(Objects(), 0);
}

TEST_F(CanvasInput, ImagePointsTruncateOnTheHorizontalScale)
{
    Host.Geometry = {10.4f, 20.6f, 2, {}};
    // (13 - 10.4) / 2 is 1.3 and (30 - 20.6) / 2 is 4.7, which become 1 and 4. Rounding down would
    // turn the small negative values of the next check into -1.
    EXPECT_EQ(Input.ImagePoint(13, 30), (TPoint{1, 4}));
    EXPECT_EQ(Input.ImagePoint(9, 20), (TPoint{0, 0}));  // -0.5 truncates towards zero
    Input.MouseMove(0, 31, 41);
    EXPECT_EQ(Host.XY, u"10, 10");
}

TEST_F(CanvasInput, TheCloneStampWantsASourceFirst)
{
    // The stamp's source is a global that outlives the fixture, so it is emptied before the test
    // and again after it.
    StampSourceBitmap.reset();
    Use(shCloneStamp);
    Click({50, 50});
    EXPECT_EQ(Host.NoStamp, 1);
    Click({50, 50}, mbLeft, ssAlt);  // takes the source
    EXPECT_EQ(Host.NoStamp, 1);
    EXPECT_NE(StampSourceBitmap, nullptr);
    Click({60, 60});
    EXPECT_EQ(Host.NoStamp, 1);
    StampSourceBitmap.reset();
}

// Works without a document. A group of buttons whose tool is chosen may not have all its buttons
// up; once the tool lies elsewhere, all of them must be able to come up, which is what AllowAllUp
// carries.
TEST(ToolSelection, ButtonsFollowTheTool)
{
    TToolSelection T;
    bool AutoColor = true;
    T.SelectTool(nullptr, shRectangle, {}, AutoColor);
    std::vector<TToolButtonState> Shapes{{shArrow}, {shRectangle}, {shEllipse}};
    T.SyncShapeButtons(Shapes);
    EXPECT_TRUE(Shapes[1].Down);
    EXPECT_FALSE(Shapes[1].AllowAllUp);
    EXPECT_FALSE(Shapes[0].Down);

    T.SelectTool(nullptr, shBrush, {}, AutoColor);
    EXPECT_FALSE(AutoColor);
    EXPECT_EQ(T.PencilPair(), TToolSelection::TStacked::Second);
    std::vector<TToolButtonState> Tools{{shPencil, false}, {shBrush, true}, {shEraser}};
    T.SyncToolButtons(Tools);
    EXPECT_TRUE(Tools[1].Down);
    T.SyncShapeButtons(Shapes);
    for (const TToolButtonState& B : Shapes) EXPECT_FALSE(B.Down);

    T.SelectTool(nullptr, shNone, {}, AutoColor);
    // With no tool chosen, the second type keeps the tool that was active before.
    EXPECT_EQ(T.ShapeTypeB(), shBrush);
    T.SyncShapeButtons(Shapes);
    for (const TToolButtonState& B : Shapes) EXPECT_TRUE(B.AllowAllUp && !B.Down);

    TDataTable Props;
    AddEmptyDefaultRows(Props);
    TRow OpenRow;
    // Thirty commas split into empty cells, enough for cells 13 and 19 that the selection style
    // writes.
    OpenRow.Init(String(30, u','), u',');
    T.SelectSelectionStyle(nullptr, 4, {&Props, &OpenRow}, AutoColor);
    EXPECT_EQ(Props.GetItem(shSelection)->GetItem(24)->Value(), 4);
    EXPECT_EQ(OpenRow.GetItem(13)->Value(), 4);
    EXPECT_EQ(OpenRow.GetItem(19)->Value(), shSelection);
    // Two buttons stand for style 4, but the one given false must stay up.
    std::vector<TToolButtonState> Sel{{0}, {4}, {4, false}};
    T.SyncSelectionButtons(Sel);
    EXPECT_TRUE(Sel[1].Down);
    EXPECT_FALSE(Sel[2].Down);
    EXPECT_FALSE(Sel[1].AllowAllUp);
}

TEST_F(CanvasInput, PaintToolsDropTheSelectionWithAnUndoStep)
{
    Use(shSelection, TSelectionStyle::Rectangle);
    Drag({10, 10}, {60, 60});
    ASSERT_TRUE(Doc->SelectionExists());
    const Integer Before = Doc->UndoHistory().UndoCount();
    bool AutoColor = true;
    // Choosing the eraser is what drops the selection, before any stroke, and it costs exactly one
    // undo step.
    Tools.SelectTool(Doc.get(), shEraser, {}, AutoColor);
    EXPECT_FALSE(Doc->SelectionExists());
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), Before + 1);
    EXPECT_EQ(Doc->ControlMode(), cmProcess);
}
