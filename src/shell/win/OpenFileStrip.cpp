#include "shell/win/OpenFileStrip.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/ThreadMakeThumb.h"
#include "foundation/HyDataTable.h"
#include "foundation/win/Global_Helpers_Win.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/OpenFileStripCore.h"
#include "shell/win/OpenFileForm.h"
#include "framework/controls/win/Hints.h"
#include "framework/graphics/win/Graphics.h"
#include "framework/controls/win/Menus.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/frame/win/SkinMenus.h"

namespace C = OpenFileCol;
namespace S = OpenFileStrip;

namespace {

// The close glyph (a cross) and the modified mark (a dot), drawn blended.
std::unique_ptr<TBitmap32> CloseGlyph()
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(11, 10);
    B->Clear(0);
    for (Integer I = 0; I < 8; ++I) {
        B->SetPixel(1 + I, 1 + I, 0xFF404040), B->SetPixel(2 + I, 1 + I, 0xFF404040);
        B->SetPixel(8 - I, 1 + I, 0xFF404040), B->SetPixel(9 - I, 1 + I, 0xFF404040);
    }
    B->SetDrawMode(dmBlend);
    return B;
}

std::unique_ptr<TBitmap32> ModifiedGlyph()
{
    auto B = std::make_unique<TBitmap32>();
    B->SetSize(8, 8);
    B->Clear(0);
    // Coordinates are doubled to keep the centre, 3.5, in whole numbers: 1, 2 gives 25 + 9 = 34
    // and is painted, while 1, 1 gives 50 and stays clear.
    for (Integer Y = 0; Y < 8; ++Y)
        for (Integer X = 0; X < 8; ++X)
            if ((X * 2 - 7) * (X * 2 - 7) + (Y * 2 - 7) * (Y * 2 - 7) <= 49) B->SetPixel(X, Y, 0xFFE07000);
    B->SetDrawMode(dmBlend);
    return B;
}

bool Cell(TRow& R, Integer I) { return R.GetItem(I)->AsBool(); }

// The expand button's arrow, pointing up or down, on the transparent magenta.
std::unique_ptr<TBitmap> ExpandGlyph(bool Up)
{
    auto B = std::make_unique<TBitmap>();
    B->SetSize(9, 5);
    B->Canvas()->Brush()->SetColor(clFuchsia);
    B->Canvas()->FillRect(TRect{0, 0, 9, 5});
    for (Integer Row = 0; Row < 5; ++Row)
        for (Integer X = Row; X < 9 - Row; ++X) B->Canvas()->SetPixels(X, Up ? 4 - Row : Row, TColor(0x404040));
    return B;
}

}  // namespace

TOpenFileStrip::TOpenFileStrip(TWinControl* Box, TDataTable& Table)
    : FBox(Box), FTable(Table), FBitmap_OpenFileClose(CloseGlyph()), FBitmap_OpenFileEdit(ModifiedGlyph())
{
    FWorker = std::make_unique<TMakeThumbThread>();
    FWorker->FGetThumbInfo = [this](Integer& T, Integer& ST, String& F, TBitmap32*& B, TBitmap32*& M, TRow*& R,
                                    Integer& W, Integer& H, bool& OK) {
        GetOpenFileThumbInfo(T, ST, F, B, M, R, W, H, OK);
    };
    FWorker->FSetThumbInfo = [this](Integer W, Integer H, TBitmap32* D) { SetOpenFileThumbInfo(W, H, D); };
    FWorker->Start();

    TComponent* Owner = FBox->Owner() ? FBox->Owner() : FBox;
    pmOpenFile = new TsfSkinPopupMenu(Owner);
    muOpenFileClose = new TMenuItem(pmOpenFile);
    muOpenFileClose->OnClick = [this](TObject*) {
        if (OnClose) OnClose(FPopupIndex);
    };
    pmOpenFile->Items()->Add(muOpenFileClose);
    muOpenFileDelete = new TMenuItem(pmOpenFile);
    muOpenFileDelete->OnClick = [this](TObject*) {
        if (OnDelete) OnDelete(FPopupIndex);
    };
    pmOpenFile->Items()->Add(muOpenFileDelete);
    Hint1 = new TBalloonHint(FBox);
    FBox->OnDragOver = [this](TObject* Sd, TObject* Src, Integer X, Integer Y, TDragState St, bool& A) {
        boxOpenFileDragOver(Sd, Src, X, Y, St, A);
    };
}

// Timers and worker stop first because their callbacks hold this object, and the box must not keep
// a drag handler that does. The preview was created without an owner, so it is deleted here.
TOpenFileStrip::~TOpenFileStrip()
{
    SkinClock()->StopTimers(this);
    StopWorker();
    FBox->OnDragOver = nullptr;
    delete FPreview;
}

void TOpenFileStrip::AfterClose(Integer Index, bool Hover)
{
    // The tile that took the closed one's place is entered only when the
    // pointer is on it: a close from the menu or by a call leaves it
    // elsewhere, and no leave would ever come to hide that tile's preview.
    if (Hover && Index >= 0 && Index < FTable.ItemCount() && Index < TileCount() &&
        MouseControl() == FOpenFileBox[Index])
        OpenFileTileMouseEnter(FOpenFileBox[Index]);
    if (FTable.ItemCount() == 1) Hint1->HideHint();
}

void TOpenFileStrip::StopWorker()
{
    if (FWorker) FWorker->Stop();
}

Integer TOpenFileStrip::IndexOf(TObject* Sender) const
{
    for (Integer I = 0; I < TileCount(); ++I)
        if (FOpenFileBox[I] == Sender) return I;
    return -1;
}

// Adds tiles until there is one for each row, and removes none when the table shrinks. New tiles
// start hidden at 0, 0 and appear once LayoutOpenFileTiles has placed them.
void TOpenFileStrip::CreateOpenFileTiles()
{
    while (TileCount() < FTable.ItemCount()) {
        auto* T = new TPaintBox32(FBox);
        T->SetParent(FBox);
        T->SetBufferOversize(0);
        T->SetBounds(0, 0, S::TileWidth, S::TileHeight);
        T->SetTag(TileCount());
        T->SetVisible(false);
        T->OnMouseEnter = [this](TObject* Sd) { OpenFileTileMouseEnter(Sd); };
        T->OnMouseLeave = [this](TObject* Sd) { OpenFileTileMouseLeave(Sd); };
        T->OnMouseMove = [this](TObject* Sd, TShiftState Sh, Integer X, Integer Y) { OpenFileTileMouseMove(Sd, Sh, X, Y); };
        T->OnMouseDown = [this](TObject* Sd, TMouseButton B, TShiftState Sh, Integer X, Integer Y) {
            OpenFileTileMouseDown(Sd, B, Sh, X, Y);
        };
        T->OnDblClick = [this](TObject* Sd) { OpenFileTileDblClick(Sd); };
        T->OnDragOver = [this](TObject* Sd, TObject* Src, Integer X, Integer Y, TDragState St, bool& A) {
            OpenFileTileDragOver(Sd, Src, X, Y, St, A);
        };
        T->OnEndDrag = [this](TObject* Sd, TObject* Tg, Integer X, Integer Y) { OpenFileTileEndDrag(Sd, Tg, X, Y); };
        T->OnPaintBuffer = [this](TObject* Sd) { DrawOpenFileTiles(IndexOf(Sd)); };
        FOpenFileBox.push_back(T);
    }
}

void TOpenFileStrip::SetSidePanel(TWinControl* Side)
{
    FExpandUp = ExpandGlyph(true);
    FExpandDown = ExpandGlyph(false);
    sbOpenFileExpand = new TsfSkinSpeedButton(Side);
    sbOpenFileExpand->SetParent(Side);
    sbOpenFileExpand->SetBounds(2, 2, 18, 18);
    sbOpenFileExpand->SetGlyph(FExpandUp.get());
    sbOpenFileExpand->SetVisible(false);
    sbOpenFileExpand->OnClick = [this](TObject*) { sbOpenFileExpandClick(); };
    ScrollBar2 = new TsfSkinScrollBar(Side);
    ScrollBar2->SetParent(Side);
    ScrollBar2->SetKind(sbVertical);
    ScrollBar2->SetBounds(Side->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL), 0, GetSystemMetrics(SM_CXVSCROLL),
                          Side->ClientHeight());
    ScrollBar2->SetAnchors(akTop | akRight | akBottom);
    ScrollBar2->SetSmallChange(S::PitchY);
    ScrollBar2->SetLargeChange(S::PitchY);
    ScrollBar2->SetVisible(false);
    ScrollBar2->OnChange = [this](TObject*) { SetScrollPos(ScrollBar2->Position()); };
    UpdateScrollBar();
}

void TOpenFileStrip::UpdateScrollBar()
{
    // The bar is created after the expand button, so this one test covers both.
    if (!ScrollBar2) return;
    const Integer Range = ScrollRange();
    if (Range > 0) ScrollBar2->SetRange(0, Range, std::min(FScrollPos, Range), 0);
    ScrollBar2->SetVisible(Range > 0);
    // Once expanded, the rows may fit and the range drop to 0; the button stays, or the strip
    // could not be collapsed again.
    sbOpenFileExpand->SetVisible(Range > 0 || FExpanded);
}

void TOpenFileStrip::sbOpenFileExpandClick()
{
    FExpanded = !FExpanded;
    FitPanel();
    sbOpenFileExpand->SetGlyph(FExpanded ? FExpandDown.get() : FExpandUp.get());
    SetScrollPos(FScrollPos);
    LayoutOpenFileTiles();
}

void TOpenFileStrip::FitPanel()
{
    TWinControl* Panel = FPanel ? FPanel : FBox;
    const Integer Box = FExpanded ? ExpandedOpenFileHeight(FTable.ItemCount(), FOpenFileColCount) : S::CollapsedHeight;
    // The heights are the box's: what the panel's frame and the box's own
    // border take comes on top.
    const Integer Height = Box + Panel->Height() - FBox->ClientHeight();
    // With a panel 110 high and 100 inside the box, the overhead is 10, so a wanted 200 makes the
    // panel 210.
    if (Panel->Height() != Height) Panel->SetHeight(Height);
}

void TOpenFileStrip::LayoutOpenFileTiles()
{
    FOpenFileColCount = OpenFileColumns(FBox->ClientWidth() + GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CXVSCROLL));
    for (Integer I = 0; I < TileCount(); ++I) {
        const bool Shown = I < FTable.ItemCount();
        if (Shown) {
            const TRect R = OpenFileTileRect(I, FOpenFileColCount, FScrollPos);
            FOpenFileBox[I]->SetBounds(R.Left, R.Top, S::TileWidth, S::TileHeight);
        }
        FOpenFileBox[I]->SetVisible(Shown);
    }
    UpdateScrollBar();
}

// A negative index means the whole strip: missing tiles are made, the layout is redone, then each
// tile that has a row is drawn by a call of its own.
void TOpenFileStrip::DrawOpenFileTiles(Integer Index)
{
    if (Index < 0) {
        CreateOpenFileTiles();
        LayoutOpenFileTiles();
        for (Integer I = 0; I < std::min(TileCount(), FTable.ItemCount()); ++I) DrawOpenFileTiles(I);
        return;
    }
    // Tiles can outnumber rows after a close, and rows can outnumber tiles until new ones are
    // created; either way there is nothing to draw.
    if (Index >= TileCount() || Index >= FTable.ItemCount()) return;
    TPaintBox32& Tile = *FOpenFileBox[Index];
    TBitmap32& B = *Tile.Buffer();
    B.SetSize(S::TileWidth, S::TileHeight);
    B.Clear(ColorToColor32(FBox->Color()));
    TRow& Row = *FTable.GetItem(Index);
    auto* Thumb = Row.Data().As<TBitmap32>();
    const TOpenFileTileLook L = OpenFileTileLook(
        Thumb != nullptr, Row.GetItem(C::ThumbWidth)->Value(), Row.GetItem(C::ThumbHeight)->Value(),
        Cell(Row, C::Current), Cell(Row, C::Hover), Cell(Row, C::Modified), FTable.ItemCount(),
        TPoint{FBitmap_OpenFileClose->Width(), FBitmap_OpenFileClose->Height()},
        TPoint{FBitmap_OpenFileEdit->Width(), FBitmap_OpenFileEdit->Height()});
    // Order matters: the highlight lies under the picture, and the cross and the modified mark
    // come last so that the picture cannot cover them.
    if (L.Highlight) DrawItemHighlight(&B, 0, 0, S::TileWidth, S::TileHeight, L.Highlight);
    if (L.Thumb) B.Draw(L.ThumbAt.X, L.ThumbAt.Y, Thumb);
    if (L.Close) B.Draw(L.CloseAt.X, L.CloseAt.Y, FBitmap_OpenFileClose.get());
    if (L.Modified) B.Draw(L.ModifiedAt.X, L.ModifiedAt.Y, FBitmap_OpenFileEdit.get());
    Tile.Invalidate();
}

// Dropping Data puts the row back in the queue, and dropping Data2 makes the next hover load a new
// preview. An index out of range clears nothing and can still wake the worker. While thumbnails
// are held no wake is sent, because GetOpenFileThumbInfo would refuse the request.
void TOpenFileStrip::ResetOpenFileThumb(Integer Index)
{
    if (Index >= 0 && Index < FTable.ItemCount()) {
        FTable.GetItem(Index)->Data().Clear();
        FTable.GetItem(Index)->Data2().Clear();
    }
    if (!FThumbsHeld && !FWorker->Work()) FWorker->Wake();
}

void TOpenFileStrip::ReleaseThumbs()
{
    if (!FThumbsHeld) return;
    // Both flags are set before the wake, so the first request that follows finds the hold lifted
    // and the paint still due.
    FThumbsHeld = false;
    FPaintBeforeThumbs = true;
    if (!FWorker->Work()) FWorker->Wake();
}

void TOpenFileStrip::ScrollOpenFileIntoView(Integer Index)
{
    // The :: picks the free function, which the member of the same name would hide; a negative
    // result leaves the position as it is.
    const Integer Pos = ::ScrollOpenFileIntoView(Index, FTable.ItemCount(), FOpenFileColCount, FScrollPos,
                                                 FBox->ClientHeight());
    if (Pos >= 0) SetScrollPos(Pos);
}

Integer TOpenFileStrip::ScrollRange() const
{
    // Rounds up to whole rows: 10 files in 4 columns give 13 / 4 = 3. The column count must be at
    // least 1; an empty table gives 0 rows and a range of 0.
    const Integer Rows = (FTable.ItemCount() + FOpenFileColCount - 1) / FOpenFileColCount;
    return std::max(0, Rows * S::PitchY - FBox->ClientHeight());
}

void TOpenFileStrip::SetScrollPos(Integer Pos)
{
    // The upper limit is the larger of the range and the present position, so a strip left beyond
    // a shrunken range is not forced back at once: with range 100 and position 300, asking for 250
    // gives 250 and asking for 400 gives 300.
    Pos = std::max(0, std::min(Pos, std::max(ScrollRange(), FScrollPos)));
    if (Pos == FScrollPos) return;
    FScrollPos = Pos;
    if (ScrollBar2 && ScrollBar2->Position() != Pos) ScrollBar2->SimplySetPosition(Pos);
    LayoutOpenFileTiles();
}

// ---------------------------------------------------------------------------
// The mouse

void TOpenFileStrip::OpenFileTileMouseEnter(TObject* Sender)
{
    const Integer I = IndexOf(Sender);
    if (I < 0 || I >= FTable.ItemCount()) return;
    // Both preview timers read this: the opening one needs it set, and the closing one does
    // nothing while it is.
    FOpenFileMouseEntered = true;
    TRow& Row = *FTable.GetItem(I);
    Row.GetItem(C::Hover)->SetAsBool(true);
    DrawOpenFileTiles(I);

    if (!FPreview) FPreview = new TfrmOpenFile(nullptr);
    TBitmap32* Picture = Row.Data2().As<TBitmap32>();
    TBitmap32* const Kept = Picture;
    String Type = Row.GetItem(C::TypeText)->Text();
    Integer Size = Row.GetItem(C::FileSize)->Value(), W = Row.GetItem(C::Width)->Value(),
            H = Row.GetItem(C::Height)->Value();
    FPreview->PaintToBox(Row.GetItem(C::FileName)->Text(), Picture, Type, Size, W, H);
    // A changed pointer means PaintToBox made the picture and the row must take it over; a picture
    // the row already held comes back with the same pointer.
    if (Picture != Kept) Row.Data2().Own(std::unique_ptr<TBitmap32>(Picture));
    // Written back because a later hover with a kept picture does not read the file and shows
    // these values as they are.
    Row.GetItem(C::TypeText)->SetText(Type);
    Row.GetItem(C::FileSize)->SetValue(Size);
    Row.GetItem(C::Width)->SetValue(W);
    Row.GetItem(C::Height)->SetValue(H);

    // Above the strip, centred on the tile; an open preview slides there.
    TWinControl* Panel = FPanel ? FPanel : FBox;
    // Leaves 18 pixels above the panel: with the panel at 900 and a preview 236 high, the top is
    // 646.
    const Integer Top = Panel->ClientToScreen(TPoint{0, 0}).Y - FPreview->Height() - 18;
    const Integer Target = OpenFilePreviewLeft(FOpenFileBox[I]->ClientToScreen(TPoint{0, 0}).X, FPreview->Width());
    FPreview->SetTop(Top);
    if (FPreview->Showing()) {
        SetWindowPos(FPreview->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (Integer L : OpenFilePreviewSlide(FPreview->Left(), Target)) FPreview->MoveLeft(L);
    } else {
        FPreview->SetLeft(std::max(Target, 0));
        SkinClock()->StartTimer(this, TimerOpenFileOpen, OpenDelay, [this] { TimerOpenFileOpenTimer(); });
    }
}

// Fires once, as it stops its own timer. The pointer may have left during the delay, in which case
// the cleared flag keeps the preview hidden.
void TOpenFileStrip::TimerOpenFileOpenTimer()
{
    SkinClock()->StopTimer(this, TimerOpenFileOpen);
    if (FOpenFileMouseEntered && FPreview) FPreview->ShowPreview();
}

void TOpenFileStrip::OpenFileTileMouseLeave(TObject* Sender)
{
    Hint1->HideHint();
    const Integer I = IndexOf(Sender);
    if (I >= 0 && I < FTable.ItemCount()) {
        FTable.GetItem(I)->GetItem(C::Hover)->SetAsBool(false);
        DrawOpenFileTiles(I);
    }
    // Hiding waits for the timer: entering a neighbouring tile within the delay sets the flag
    // again, and the open preview slides instead of closing and reopening.
    FOpenFileMouseEntered = false;
    SkinClock()->StartTimer(this, TimerOpenFileClose, CloseDelay, [this] { TimerOpenFileCloseTimer(); });
}

// Hides the preview unless a tile is hovered or the pointer rests on the preview itself. Those two
// returns do not stop the timer, so the check can be repeated; hiding also cancels a pending open.
void TOpenFileStrip::TimerOpenFileCloseTimer()
{
    if (FOpenFileMouseEntered) return;
    if (FPreview && FPreview->Showing()) {
        POINT P;
        GetCursorPos(&P);
        const TPoint Origin = FPreview->ClientToScreen(TPoint{0, 0});
        if (P.x >= Origin.X && P.y >= Origin.Y && P.x < Origin.X + FPreview->ClientWidth() &&
            P.y < Origin.Y + FPreview->ClientHeight())
            return;
    }
    if (FPreview) FPreview->HidePreview();
    SkinClock()->StopTimer(this, TimerOpenFileOpen);
    SkinClock()->StopTimer(this, TimerOpenFileClose);
}

void TOpenFileStrip::OpenFileTileMouseMove(TObject* Sender, TShiftState, Integer X, Integer Y)
{
    if (!InOpenFileCloseArea(X, Y)) {
        if (Hint1->ShowingHint()) Hint1->HideHint();
        return;
    }
    if (Hint1->ShowingHint() || FTable.ItemCount() < 2 || CloseHint.empty()) return;
    Hint1->SetDescription(CloseHint);
    if (auto* Tile = dynamic_cast<TControl*>(Sender)) Hint1->ShowHint(Tile->ClientToScreen(TPoint{X, Y}));
}

void TOpenFileStrip::OpenFileTileDblClick(TObject*) { FDblClick = true; }

void TOpenFileStrip::OpenFileTileMouseDown(TObject* Sender, TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    // The second press of a double-click neither switches again nor drags.
    if (FDblClick) {
        FDblClick = false;
        return;
    }
    if (Busy && Busy()) return;
    const Integer I = IndexOf(Sender);
    if (I < 0 || I >= FTable.ItemCount()) return;
    // Cleared first, or the direct call of the timer handler would return without hiding the
    // preview.
    FOpenFileMouseEntered = false;
    TimerOpenFileCloseTimer();
    FPopupIndex = I;
    if (Button != mbLeft) {
        muOpenFileClose->SetEnabled(FTable.ItemCount() > 1);
        muOpenFileDelete->SetEnabled(FTable.ItemCount() > 1);
        POINT P;
        GetCursorPos(&P);
        pmOpenFile->Popup(P.x, P.y);
        return;
    }
    if (InOpenFileCloseArea(X, Y)) {
        // The press ends here even when nothing is closed, so a click on the cross neither
        // switches nor starts a drag.
        if (FTable.ItemCount() > 1 && OnClose) OnClose(I);
        return;
    }
    FTable.SetRowIndex(I);
    if (!Cell(*FTable.GetItem(I), C::Current) && OnSwitch) OnSwitch(I);
    // OnSwitch runs the owner's code, which may have changed the table, so the index is checked
    // again before a drag starts.
    if (I >= TileCount() || I >= FTable.ItemCount()) return;
    FDragStartIndex = I;
    FDragOverIndex = FDragOverMode = -1;
    SkinClock()->StartTimer(this, TimerDragOpenFile, DragScrollDelay, [this] { TimerDragOpenFileTimer(); });
    FOpenFileBox[I]->BeginDrag(false);
}

// ---------------------------------------------------------------------------
// Reordering by drag

void TOpenFileStrip::DrawOpenFileDropMark(Integer Over, Integer Mode)
{
    // A DC of the box for this drawing only: one kept for the program's life
    // would hold a window DC the system has a few of.
    TClientDC DC(FBox->Handle());
    if (!DC.Handle()) return;
    TSolidBrush Brush(TColor(0xFFFF00));  // cyan
    TSelectedObject Selected(DC, Brush);
    // PATINVERT combines the brush with the pixels by XOR, so a second call with the same tile,
    // mode, columns and scroll position restores them; that second call is how a mark is erased.
    // On a white background the cyan brush shows as red.
    for (const TRect& R : OpenFileDropMark(Over, Mode, FOpenFileColCount, FScrollPos))
        PatBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, PATINVERT);
}

void TOpenFileStrip::OpenFileTileDragOver(TObject* Sender, TObject* Source, Integer X, Integer, TDragState,
                                          bool& Accept)
{
    Accept = dynamic_cast<TPaintBox32*>(Source) != nullptr && FDragStartIndex >= 0;
    FDragAccept = Accept;
    if (!Accept) return;
    const Integer Over = IndexOf(Sender), Mode = OpenFileDropMode(X);
    // With tile and mode unchanged, going on would only erase the mark and draw it again.
    if (Over == FDragOverIndex && Mode == FDragOverMode) return;
    // The start tile carries no mark, so there is none to erase; inverting there would draw one.
    if (FDragOverIndex >= 0 && FDragOverIndex != FDragStartIndex) DrawOpenFileDropMark(FDragOverIndex, FDragOverMode);
    FDragOverIndex = Over;
    FDragOverMode = Mode;
    if (Over != FDragStartIndex) DrawOpenFileDropMark(Over, Mode);
}

void TOpenFileStrip::boxOpenFileDragOver(TObject*, TObject* Source, Integer X, Integer Y, TDragState, bool& Accept)
{
    // Covers the box outside its tiles. When the spot is accepted, the last tile's mark and target
    // stay; otherwise TrackOpenFileDrag clears them.
    Accept = dynamic_cast<TPaintBox32*>(Source) != nullptr && FDragStartIndex >= 0 &&
             OpenFileBoxIndexAt(X, Y, FScrollPos, FOpenFileColCount, FTable.ItemCount()) >= 0;
    FDragAccept = Accept;
    TrackOpenFileDrag();
}

bool TOpenFileStrip::MouseInBox() const
{
    POINT P;
    GetCursorPos(&P);
    const TPoint Origin = FBox->ClientToScreen(TPoint{0, 0});
    return P.x >= Origin.X && P.y >= Origin.Y && P.x < Origin.X + FBox->ClientWidth() &&
           P.y < Origin.Y + FBox->ClientHeight();
}

void TOpenFileStrip::TrackOpenFileDrag()
{
    if (FDragStartIndex < 0 || FDragOverIndex < 0 || FDragOverIndex == FDragStartIndex) return;
    if (MouseInBox() && FDragAccept) return;
    DrawOpenFileDropMark(FDragOverIndex, FDragOverMode);
    // With the target gone, a release now moves nothing, and the erased mark is not inverted a
    // second time.
    FDragOverIndex = FDragOverMode = -1;
}

void TOpenFileStrip::TimerDragOpenFileTimer()
{
    // The mark is erased before scrolling because its rectangles depend on FScrollPos; after a
    // scroll the second drawing would miss the first.
    TrackOpenFileDrag();
    if (MouseInBox() || ScrollRange() <= 0) return;
    POINT P;
    GetCursorPos(&P);
    const Integer Top = FBox->ClientToScreen(TPoint{0, 0}).Y;
    // Moves one row per tick, and SetScrollPos stops it at the ends. A pointer beside the box,
    // level with it, scrolls neither way.
    if (P.y < Top)
        SetScrollPos(FScrollPos - S::PitchY);
    else if (P.y >= Top + FBox->ClientHeight())
        SetScrollPos(FScrollPos + S::PitchY);
}

void TOpenFileStrip::OpenFileTileEndDrag(TObject*, TObject* Target, Integer X, Integer Y)
{
    SkinClock()->StopTimer(this, TimerDragOpenFile);
    if ((Target || X != 0 || Y != 0) && FDragOverIndex >= 0 && FDragStartIndex >= 0) {
        if (FDragOverIndex != FDragStartIndex) DrawOpenFileDropMark(FDragOverIndex, FDragOverMode);
        const Integer To = OpenFileDropTarget(FDragStartIndex, FDragOverIndex, FDragOverMode);
        if (To != FDragStartIndex && To >= 0 && To < FTable.ItemCount()) {
            FTable.MoveItem(FDragStartIndex, To);
            FTable.SetRowIndex(To);
            // Tiles stay in place while the rows between the two positions shift, so the whole
            // strip is drawn again.
            DrawOpenFileTiles(-1);
            if (OnMoved) OnMoved();
        }
    }
    FDragStartIndex = FDragOverIndex = FDragOverMode = -1;
}

// ---------------------------------------------------------------------------
// File thumbnails (handed over on this thread by the worker)

void TOpenFileStrip::GetOpenFileThumbInfo(Integer& ThumbType, Integer& ThumbSubType, String& FileName, TBitmap32*&,
                                          TBitmap32*&, TRow*& ThumbRow, Integer& ThumbWidth, Integer& ThumbHeight,
                                          bool& OK)
{
    OK = false;
    if (FThumbsHeld) return;
    if (FPaintBeforeThumbs) {
        // The worker's first ask comes before the window's pending paint:
        // the picture the user waits for is shown first.
        FPaintBeforeThumbs = false;
        if (FBox->HandleAllocated())
            RedrawWindow(GetAncestor(FBox->Handle(), GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    // Every request scans from the first row, so files are served in strip order and a reset row
    // is found again. Rows filled from an open picture are finished here, so one request can
    // complete several before a file is handed out.
    for (Integer I = 0; I < FTable.ItemCount(); ++I) {
        TRow* R = FTable.GetItem(I);
        if (R->Data()) continue;
        // A document that is open holds its file's picture already: a reduced
        // copy of it here costs a fraction of reading and decoding the file
        // again on the worker.
        if (OpenPictureThumb) {
            auto Thumb = std::make_unique<TBitmap32>();
            if (OpenPictureThumb(*R, S::ThumbWidth, S::ThumbHeight, *Thumb)) {
                // Read before the move: within one call expression the pointer might be emptied
                // before its size is read.
                const Integer W = Thumb->Width(), H = Thumb->Height();
                TakeOpenFileThumb(I, W, H, std::move(Thumb));
                continue;
            }
        }
        // Remembered because rows may be closed or moved while the worker is busy; the result is
        // matched by this name, not by position.
        FMakeOpenFileName = R->GetItem(C::FileName)->Text();
        ThumbType = 1, ThumbSubType = 99, ThumbWidth = S::ThumbWidth, ThumbHeight = S::ThumbHeight;
        ThumbRow = R;
        FileName = FMakeOpenFileName;
        OK = true;
        return;
    }
    OK = false;
}

void TOpenFileStrip::SetOpenFileThumbInfo(Integer ThumbWidth, Integer ThumbHeight, TBitmap32* D)
{
    // Owned at once, so the early return below frees the bitmap.
    std::unique_ptr<TBitmap32> Thumb(D);
    const Integer I = FindOpenFileRow(FTable, FMakeOpenFileName);
    if (I < 0) return;  // closed meanwhile: the picture goes
    TakeOpenFileThumb(I, ThumbWidth, ThumbHeight, std::move(Thumb));
}

void TOpenFileStrip::TakeOpenFileThumb(Integer Index, Integer ThumbWidth, Integer ThumbHeight,
                                       std::unique_ptr<TBitmap32> Thumb)
{
    // Index must be a valid row and Thumb must not be null, as both are used directly. The sizes
    // go into the row before drawing because the tile's look is worked out from them, and the
    // filled Data then keeps the row out of later requests.
    TRow& R = *FTable.GetItem(Index);
    R.GetItem(C::ThumbWidth)->SetValue(ThumbWidth);
    R.GetItem(C::ThumbHeight)->SetValue(ThumbHeight);
    Thumb->SetDrawMode(dmBlend);
    R.Data().Own(std::move(Thumb));
    DrawOpenFileTiles(Index);
}
