/*
 * Shows a table of categories as a tree and lets the user rename, drag and drop its nodes. A
 * node's data pointer is its TRow, and the row's index serves as the category's id, also as the
 * parent value of its children. Changes go to the row or the table as well as to the node, so the
 * tree can be rebuilt from the table by RefreshDisplay. A rename runs from ModifyNodeName through
 * TreeEdited to a clock timer that puts the image count back into the caption. A drag runs from
 * WndProc through TreeStartDrag, TreeDragOver and TreeDragDrop to TreeEndDrag, with one timer for
 * scrolling and one for expanding nodes under the pointer. The insertion mark is drawn by
 * inverting pixels, so its drawing and erasing must stay paired.
 */
#include "dialogs/win/HySkinTreeView.h"

#include <algorithm>

#include "dialogs/GalleryCore.h"
#include "foundation/HyDataTable.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/graphics/win/Graphics.h"
#include "skin/controls/SkinClock.h"

using namespace Gallery;

namespace {

// After a rename, on the skin clock: see TimerEditTimer.
constexpr Cardinal TimerEditId = 1;
constexpr Cardinal EditRefreshDelay = 300;

// Null for a null node as well as for one without a row; the cell readers above all accept that
// null.
TRow* RowOfNode(TTreeNode* Node) { return Node ? static_cast<TRow*>(Node->Data()) : nullptr; }

// A missing row, a missing cell and text that is no number all read as 0.
Integer CellInt(TRow* Row, Integer Cell)
{
    if (!Row || Cell >= Row->ItemCount()) return 0;
    return StrToIntDef(Row->GetItem(Cell)->Text(), 0);
}

bool CellBool(TRow* Row, Integer Cell) { return Row && Cell < Row->ItemCount() && Row->GetItem(Cell)->AsBool(); }

// Pads a short row with empty cells up to Cell, and writes only when the text differs, so an
// unchanged value does not touch the row.
void SetCell(TRow* Row, Integer Cell, const String& Text)
{
    while (Row->ItemCount() <= Cell) Row->AddItem(String());
    if (Row->GetItem(Cell)->Text() != Text) Row->GetItem(Cell)->SetText(Text);
}

void SetCellBool(TRow* Row, Integer Cell, bool Value) { SetCell(Row, Cell, Value ? u"-1" : u"0"); }

// The deepest level below Node, relative to Node.
Integer SubtreeDepth(TTreeNode* Node)
{
    // A leaf gives 0, a node with children but no grandchildren 1.
    Integer Deepest = 0;
    for (TTreeNode* C = Node->getFirstChild(); C; C = C->GetNextSibling())
        Deepest = std::max(Deepest, 1 + SubtreeDepth(C));
    return Deepest;
}

TTimer* MakeTimer(TComponent* Owner, Cardinal Interval)
{
    auto* T = new TTimer(Owner);
    T->SetEnabled(false);
    T->SetInterval(Interval);
    return T;
}

}  // namespace

THySkinTreeView::THySkinTreeView(TComponent* AOwner) : TsfSkinCustomTreeView(AOwner)
{
    // The tree is read-only except during a rename: ModifyNodeName lifts this, and TreeEdited or
    // TimerEditTimer sets it again.
    SetReadOnly(true);
    SetDragMode(dmAutomatic);
    SetIndent(19);
    SetHideSelection(false);
    SetSkinDataName(u"treeview");
    SetItemSkinDataName(u"listbox");
    SetCheckSkinDataName(u"checkbox");
    FTimerDrag = MakeTimer(this, 50);
    FTimerDrag->OnTimer = [this](TObject* S) { TimerDragTimer(S); };
    FTimerAuto = MakeTimer(this, 500);
    FTimerAuto->OnTimer = [this](TObject* S) { TimerAutoTimer(S); };
    OnStartDrag = [this](TObject* S, TDragObject*& D) { TreeStartDrag(S, D); };
    OnDragOver = [this](TObject* S, TObject* Src, Integer X, Integer Y, TDragState St, bool& A) {
        TreeDragOver(S, Src, X, Y, St, A);
    };
    OnDragDrop = [this](TObject* S, TObject* Src, Integer X, Integer Y) { TreeDragDrop(S, Src, X, Y); };
    OnEndDrag = [this](TObject* S, TObject* T, Integer X, Integer Y) { TreeEndDrag(S, T, X, Y); };
    OnContextPopup = [this](TObject* S, TPoint P, bool& H) { TreeContextPopup(S, P, H); };
    OnEdited = [this](TObject* S, TTreeNode* N, String& Text) { TreeEdited(S, N, Text); };
    // Nodes are drawn by the skinned tree; the owner's own drawing events stay unused.
    OnCustomDraw = [](TCustomTreeView*, const TRect&, bool&) {};
    // Nodes can go away in the middle of a rename or a drag, so the pointers kept to a deleted
    // node are dropped here.
    OnDeletion = [this](TObject*, TTreeNode* N) {
        if (N == FSelectNode) FSelectNode = nullptr;
        if (N == FRenamed) FRenamed = nullptr;
        if (N == FExpandNode) CancelAutoExpand();
        if (N == FDragOverObject) ClearDragOver();
        if (N == FDragStartObject) FDragStartObject = nullptr;
    };
}

THySkinTreeView::~THySkinTreeView()
{
    // The clock's callback captures this object, so it must be stopped before the object goes.
    SkinClock()->StopTimers(this);
    delete FTimerDrag;
    FTimerDrag = nullptr;
    delete FTimerAuto;
    FTimerAuto = nullptr;
}

void THySkinTreeView::InitData(TDataTable* DT, TCategoryTables* DTArray, const String& FilePath,
                               Integer FileNameIndex)
{
    FDT = DT;
    FDTArray = DTArray;
    FFilePath = FilePath;
    FFileNameIndex = FileNameIndex;
}

Integer THySkinTreeView::RowOf(TTreeNode* Node)
{
    TRow* R = RowOfNode(Node);
    return R ? R->GetIndex() : -1;
}

void THySkinTreeView::SetNodeImages(TTreeNode* Node, Integer Kind)
{
    // The image list holds pairs, normal then selected: kind 3 uses images 6 and 7.
    Node->SetImageIndex(Kind * 2);
    Node->SetSelectedIndex(Kind * 2 + 1);
}

void THySkinTreeView::LoadData(Integer ParentId, TTreeNode* ParentNode)
{
    if (!FDT) return;
    Items()->BeginUpdate();
    DoLoad(ParentId, ParentNode);
    Items()->EndUpdate();
}

void THySkinTreeView::DoLoad(Integer ParentId, TTreeNode* ParentNode)
{
    for (Integer I : ChildCategories(FDT, ParentId)) {
        TRow* R = FDT->GetItem(I);
        TTreeNode* N = Items()->AddChildObject(ParentNode, R->GetItem(ccName)->Text(), R);
        SetNodeImages(N, CellInt(R, ccKind));
        DoLoad(I, N);
    }
}

void THySkinTreeView::ShowCountText(TTreeNode* Node)
{
    TRow* R = RowOfNode(Node);
    if (R) Node->SetText(CategoryNodeText(R->GetItem(ccName)->Text(), CellInt(R, ccCount)));
}

void THySkinTreeView::RefreshDisplay(bool IsReLoadData)
{
    if (IsReLoadData) {
        FPending = true;
        Items()->Clear();
        FPending = false;
        // Parent -1 stands for the top level.
        LoadData(-1, nullptr);
    }
    for (Integer I = 0; I < Items()->Count(); ++I) {
        TTreeNode* N = Items()->Item(I);
        // Nodes with a count of 0 keep the caption they have, which after a reload is the bare
        // name from DoLoad.
        if (CellInt(RowOfNode(N), ccCount) > 0) ShowCountText(N);
    }
    // Expanding waits until the tree is complete, since a node needs its children before it can
    // open. Expand(false) opens just that one level; deeper nodes follow their own cells.
    for (Integer I = 0; I < Items()->Count(); ++I) {
        TTreeNode* N = Items()->Item(I);
        TRow* R = RowOfNode(N);
        if (CellBool(R, ccExpanded) && !CellBool(R, ccDeleted)) N->Expand(false);
    }
}

void THySkinTreeView::RefreshNodeText(Integer Index)
{
    TTreeNode* N = NodeOfRow(Index);
    if (!N) return;
    TRow* R = RowOfNode(N);
    // The category tables give the current count if they are set; otherwise the count stored in
    // the row is used again. Either way the cell and the caption end up the same.
    const Integer Count = FDTArray ? FDTArray->ImageCount(Index) : CellInt(R, ccCount);
    SetCell(R, ccCount, IntToStr(Count));
    N->SetText(CategoryNodeText(R->GetItem(ccName)->Text(), Count));
}

// Adds a node and its table row together. With IsChild the node goes under ParentNode; without it
// ParentNode is a sibling, and the new row takes over that sibling's parent value. A null
// ParentNode gives a top-level node with parent -1 in both cases. Returns null, with nothing
// added, unless InitData has supplied both tables.
TTreeNode* THySkinTreeView::CreateNode(TTreeNode* ParentNode, const String& NodeName, bool IsChild,
                                       Integer NodeType, Integer IMCount)
{
    if (!FDT || !FDTArray) return nullptr;
    TTreeNode* N;
    Integer ParentValue;
    if (IsChild && ParentNode) {
        N = Items()->AddChild(ParentNode, NodeName);
        ParentValue = RowOf(ParentNode);
    } else {
        N = Items()->Add(ParentNode, NodeName);
        ParentValue = ParentNode ? CellInt(RowOfNode(ParentNode), ccParent) : -1;
    }
    TRow* R = FDTArray->AppendCategory(NodeName, ParentValue, N->Index(), NodeType);
    // A caller may ask for a row wider than the standard cells; it is padded with empty cells, and
    // the name is stored in ccNodeName too.
    if (IMCount > CategoryCellCount) {
        while (R->ItemCount() < IMCount) R->AddItem(String());
        R->GetItem(ccNodeName)->SetText(NodeName);
    }
    SetNodeImages(N, NodeType);
    N->SetData(R);
    // The row is attached before the node is selected, so a selection handler that looks for the
    // row finds it.
    SetSelected(N);
    // The siblings before it keep their places; their cells are brought in line.
    for (TTreeNode* S = N->GetPrevSibling(); S; S = S->GetPrevSibling())
        if (TRow* SR = RowOfNode(S)) SetCell(SR, ccPosition, IntToStr(S->Index()));
    return N;
}

// The row is only flagged as deleted, not removed: row indexes serve as ids and parent values, and
// removing one would shift those after it. Deleting the node also runs OnDeletion, which clears
// the pointers to it.
void THySkinTreeView::DeleteNode(Integer Index)
{
    TTreeNode* N = NodeOfRow(Index);
    if (FDTArray) FDTArray->FreeTable(Index);
    if (FDT && Index >= 0 && Index < FDT->ItemCount()) SetCellBool(FDT->GetItem(Index), ccDeleted, true);
    if (N) N->Delete();
}

// Empties the category's table and stores a count of 0. The caption is left alone; RefreshNodeText
// brings it up to date.
void THySkinTreeView::ClearNode(Integer Index)
{
    if (FDTArray) FDTArray->ClearTable(Index);
    if (FDT && Index >= 0 && Index < FDT->ItemCount()) SetCell(FDT->GetItem(Index), ccCount, u"0");
}

// False means that nothing changed: either no node has this row, or the node is already selected.
bool THySkinTreeView::Navigate(Integer Index)
{
    TTreeNode* N = NodeOfRow(Index);
    if (!N || N->Selected()) return false;
    SetSelected(N);
    return true;
}

bool THySkinTreeView::ExpandByIndex(Integer Index)
{
    TTreeNode* N = NodeOfRow(Index);
    if (!N) return false;
    N->Expand(false);
    return true;
}

// Walks up to the root and puts each ancestor in front, so C under B under A with "/" gives
// "A/B/C". Names come from the rows where there are any, because the captions may carry a count.
String THySkinTreeView::GetNodePathString(TTreeNode* Node, const String& JoinStr) const
{
    if (!Node) return String();
    String Path = RowOfNode(Node) ? RowOfNode(Node)->GetItem(ccName)->Text() : Node->Text();
    for (TTreeNode* P = Node->Parent(); P; P = P->Parent())
        Path = (RowOfNode(P) ? RowOfNode(P)->GetItem(ccName)->Text() : P->Text()) + JoinStr + Path;
    return Path;
}

Integer THySkinTreeView::GetRootNodeIndex(TTreeNode* Node) const
{
    if (!Node) return -1;
    while (Node->Parent()) Node = Node->Parent();
    return RowOf(Node);
}

// Stores which nodes are open in the rows, where RefreshDisplay reads it back.
void THySkinTreeView::SaveInfo()
{
    for (Integer I = 0; I < Items()->Count(); ++I) {
        TTreeNode* N = Items()->Item(I);
        if (TRow* R = RowOfNode(N)) SetCellBool(R, ccExpanded, N->Expanded());
    }
}

// Searches the nodes one by one, as rows hold no link back to their node. Null is a normal result,
// for instance for a category whose node was deleted.
TTreeNode* THySkinTreeView::NodeOfRow(Integer Index)
{
    for (Integer I = 0; I < Items()->Count(); ++I) {
        TTreeNode* N = Items()->Item(I);
        if (RowOf(N) == Index) return N;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Renaming

void THySkinTreeView::ModifyNodeName(bool IsSelectNode)
{
    // FSelectNode is the node the context menu was opened on, which need not be the selected one.
    TTreeNode* N = IsSelectNode ? FSelectNode : Selected();
    if (!N) return;
    // A rename before this one whose refresh has not come yet gets it now:
    // the timer goes on for this one.
    if (FRenamed && FRenamed != N && !IsEditing()) RefreshRenamed();
    SetReadOnly(false);
    if (IsSelectNode) SetSelected(N);
    // Takes the count out of the caption before the edit opens, or it would become part of the
    // name being edited.
    if (TRow* R = RowOfNode(N)) N->SetText(R->GetItem(ccName)->Text());
    FRenamed = N;
    N->EditText();
    // Covers an edit that ends without an edited event. The timer keeps firing while the edit is
    // open and stops itself at the first tick after it has closed.
    SkinClock()->StartTimer(this, TimerEditId, EditRefreshDelay, [this] { TimerEditTimer(nullptr); });
}

bool THySkinTreeView::EditTimerRunning() const { return SkinClock()->TimerRunning(this, TimerEditId); }

void THySkinTreeView::TreeEdited(TObject*, TTreeNode* Node, String& S)
{
    TRow* R = RowOfNode(Node);
    if (!R) return;
    if (!IsValidCategoryName(S)) {
        // Refused: the node keeps its name (with its count).
        S = CategoryNodeText(R->GetItem(ccName)->Text(), CellInt(R, ccCount));
    } else {
        // The row gets the bare name, while S, which becomes the caption, gets the name with its
        // count. The order matters: S is overwritten by the second step.
        R->GetItem(ccName)->SetText(S);
        S = CategoryNodeText(S, CellInt(R, ccCount));
    }
    SetReadOnly(true);
}

// The edit shows the bare name; a rename given up with Escape brings no
// edited event, and the control puts that bare name back as the edit ends.
// So once no edit is open any more, the row renamed gets its count again
// here: that row, not the one chosen now (a click on another row may have
// ended the rename, or come right after its Escape).
void THySkinTreeView::TimerEditTimer(TObject*)
{
    if (IsEditing()) return;
    SkinClock()->StopTimer(this, TimerEditId);
    RefreshRenamed();
    SetReadOnly(true);
}

void THySkinTreeView::RefreshRenamed()
{
    TTreeNode* N = FRenamed;
    // Taken and cleared at once, so a second call for the same rename does nothing.
    FRenamed = nullptr;
    if (!N) return;
    ShowCountText(N);
    // ShowCountText has used the stored count; with category tables at hand the images are counted
    // afresh.
    if (FDTArray) RefreshNodeText(RowOf(N));
}

// ---------------------------------------------------------------------------
// Context menu

void THySkinTreeView::TreeContextPopup(TObject*, TPoint MousePos, bool& Handled)
{
    if (!PopupMenu()) return;
    // During a drag no node is looked up, which leads to the branch that suppresses the menu.
    TTreeNode* N = (FDragStartObject || ActiveDragObject()) ? nullptr : GetNodeAt(MousePos.X, MousePos.Y);
    FSelectNode = N;
    if (!N) {
        FSelectNodeIndex = -1;
        Handled = true;  // no menu over empty space or during a drag
        return;
    }
    // Highlights the node the menu belongs to without changing the selection.
    SetDropTarget(N);
    FSelectNodeIndex = RowOf(N);
}

// ---------------------------------------------------------------------------
// Dragging

void THySkinTreeView::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // A press on a node selects it and arms a drag that starts when the
        // mouse moves; the platform's own press loop would swallow the release.
        if (DragMode() == dmAutomatic && !(ComponentState() & csDesigning) && !IsEditing()) {
            const Integer X = Message.XPos(), Y = Message.YPos();
            const THitTests Hit = GetHitTestInfoAt(X, Y);
            TTreeNode* N = GetNodeAt(X, Y);
            // The expand button is left out so that a click on it still opens or closes the node
            // through the inherited handling.
            if (N && (Hit & (htOnLabel | htOnIcon | htOnItem | htOnIndent | htOnRight)) && !(Hit & htOnButton)) {
                if (CanFocus()) SetFocus();
                if (!N->Selected()) SetSelected(N);
                BeginDrag(false);
                Message.Result = 0;
                return;
            }
            // In automatic mode the inherited handler would take the press as the start of a drag.
            // Manual mode for the length of this call makes it an ordinary click on a button or on
            // empty space.
            SetDragMode(dmManual);
            inherited::WndProc(Message);
            SetDragMode(dmAutomatic);
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        // A double-click would start an automatic drag too, so it gets the same switch to manual
        // mode.
        if (DragMode() == dmAutomatic) {
            SetDragMode(dmManual);
            inherited::WndProc(Message);
            SetDragMode(dmAutomatic);
            return;
        }
        break;
    case WM_PAINT:
        // The mark is inverted pixels: while a node is dragged only forced
        // repaints run, which take the mark off and put it back.
        if (FDragStartObject && Dragging() && !FDragOverForcePaint && FMarkShown) {
            // Painting over inverted pixels would leave the mark half wiped, and a later inversion
            // would then draw it instead of removing it. So it comes off before the paint and goes
            // back on after it.
            EraseMark();
            inherited::WndProc(Message);
            DrawMark();
            return;
        }
        break;
    default: break;
    }
    inherited::WndProc(Message);
}

// Only forgets the state and leaves the screen as it is. Where the mark may still be showing,
// EraseMark has to come first, since it needs the node and mode cleared here.
void THySkinTreeView::ClearDragOver()
{
    FDragOverObject = nullptr;
    FDragOverItemIndex = -1;
    FDragOverMode = -1;
    FDragAccept = false;
    FDragOverForcePaint = false;
    FMarkShown = false;
}

void THySkinTreeView::DrawMark()
{
    if (!FDragOverObject || !HandleAllocated()) return;
    TRect R;
    if (FDragOverMode == 3) {
        R = FDragOverObject->DisplayRect(true);
    } else {
        const TRect Row = FDragOverObject->DisplayRect(false);
        const Integer Left = Row.Left + Indent() * (FDragOverObject->Level() + 1);
        const Integer Top = FDragOverMode == 1 ? Row.Top : Row.Bottom - 2;
        R = Rect(Left, Top, Row.Right, Top + 2);
    }
    RECT W{R.Left, R.Top, R.Right, R.Bottom};
    TClientDC DC(Handle());
    ::InvertRect(DC, &W);
    FMarkShown = !FMarkShown;
}

void THySkinTreeView::EraseMark()
{
    if (FMarkShown) DrawMark();
}

void THySkinTreeView::CancelAutoExpand()
{
    FTimerAuto->SetEnabled(false);
    FExpandNode = nullptr;
}

void THySkinTreeView::StartAutoExpand(TTreeNode* N)
{
    if (!N->HasChildren() || N->Expanded()) return;
    FExpandNode = N;
    // Switching the timer off and on restarts its interval, so the node gets the full 500 ms.
    FTimerAuto->SetEnabled(false);
    FTimerAuto->SetEnabled(true);
}

// Runs Proc with the mark off and has the window painted at once, then draws the mark again. The
// mark's place is worked out anew from the node, so it follows a node that Proc has moved by
// scrolling or expanding.
template <class F>
void THySkinTreeView::ForcedRepaint(F Proc)
{
    const bool Mark = FMarkShown;
    EraseMark();
    FDragOverForcePaint = true;
    Proc();
    if (HandleAllocated()) ::UpdateWindow(Handle());
    FDragOverForcePaint = false;
    if (Mark) DrawMark();
}

void THySkinTreeView::TreeStartDrag(TObject*, TDragObject*&)
{
    // The press in WndProc has already selected the node under the pointer, so the selected node
    // is the one dragged.
    FDragStartObject = Selected();
    ClearDragOver();
    FTimerDrag->SetEnabled(true);
    if (OnDragStarting) OnDragStarting(this);
}

void THySkinTreeView::TreeDragOver(TObject*, TObject* Source, Integer X, Integer Y, TDragState, bool& Accept)
{
    FDragAccept = false;
    TTreeNode* N = GetNodeAt(X, Y);
    Accept = N != nullptr;
    if (!N) return;
    auto* SrcTree = dynamic_cast<THySkinTreeView*>(Source);
    // The source is something other than such a tree: the handler may refuse the node, no
    // insertion mark is drawn, and hovering over a closed node still expands it.
    if (!SrcTree) {
        if (OnDragOverIsAccept2) OnDragOverIsAccept2(this, N, Accept);
        if (Accept) {
            if (N != FExpandNode) {
                CancelAutoExpand();
                StartAutoExpand(N);
            }
        }
        return;
    }
    TTreeNode* Src = SrcTree->FDragStartObject;
    // A node can't be dropped on itself or into its own subtree, which would cut the branch off
    // from the tree. The handler below gets this verdict and may change it.
    Accept = Src && N != Src && !N->HasAsParent(Src);
    const Integer ChildLC = Src ? SubtreeDepth(Src) : 0;
    const TRect R = N->DisplayRect(false);
    const Integer Mode = TreeDropMode(Y, R.Top, R.Bottom);
    if (OnDragOverIsAccept) OnDragOverIsAccept(this, Src, ChildLC, N, Mode, Accept);
    // A mark from an earlier position stays for the moment; FDragAccept is false now, so
    // RefreshIdle removes it at the next tick of the drag timer.
    if (!Accept) return;
    FDragAccept = true;
    // Nothing has changed since the last move, so the mark is left alone and does not flicker.
    if (N->AbsoluteIndex() == FDragOverItemIndex && Mode == FDragOverMode && FMarkShown) return;
    // Must come before the node and mode change below, because the area to invert back is worked
    // out from them.
    EraseMark();
    // The countdown to expanding goes on only while the pointer stays in mode 3 on the same node;
    // moving to its edge or to another node cancels it.
    if (!(Mode == 3 && N == FExpandNode)) CancelAutoExpand();
    if (Mode == 3 && !FExpandNode) StartAutoExpand(N);
    FDragOverObject = N;
    FDragOverItemIndex = N->AbsoluteIndex();
    FDragOverMode = Mode;
    DrawMark();
}

// Takes the mark away when the pointer has left the nodes or the last position was refused. It
// runs from the drag timer because no drag-over event comes once the pointer is outside the tree.
void THySkinTreeView::RefreshIdle()
{
    if (!FMarkShown) return;
    POINT P;
    ::GetCursorPos(&P);
    ::ScreenToClient(Handle(), &P);
    if (!GetNodeAt(P.x, P.y) || !FDragAccept) {
        EraseMark();
        ClearDragOver();
        CancelAutoExpand();
    }
}

void THySkinTreeView::TimerDragTimer(TObject*)
{
    if (!HandleAllocated()) return;
    RefreshIdle();
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_ALL;
    if (!::GetScrollInfo(Handle(), SB_VERT, &SI)) return;
    // The last position the bar can reach: with nMax 99 and a page of 20 it is 80. Zero or less
    // means that everything fits and there is nothing to scroll.
    const Integer Max = SI.nMax - static_cast<Integer>(SI.nPage) + 1;
    if (Max <= 0) return;
    POINT P;
    ::GetCursorPos(&P);
    ::ScreenToClient(Handle(), &P);
    // Scrolls one line per tick while the pointer is above or below the client area, as long as
    // there is something left in that direction.
    if (P.y < 0 && SI.nPos > 0) {
        ForcedRepaint([&] { Perform(WM_VSCROLL, SB_LINEUP, 0); });
    } else if (P.y > ClientHeight() && SI.nPos < Max) {
        ForcedRepaint([&] { Perform(WM_VSCROLL, SB_LINEDOWN, 0); });
    }
}

void THySkinTreeView::TimerAutoTimer(TObject*)
{
    // Works as a one-shot: the timer goes off and FExpandNode is cleared before the node expands.
    FTimerAuto->SetEnabled(false);
    TTreeNode* N = FExpandNode;
    FExpandNode = nullptr;
    if (!N) return;
    ForcedRepaint([&] {
        // The drop highlight is lifted while the expansion repaints the tree and is then put back
        // on the same node.
        TTreeNode* Target = FDragStartObject ? DropTarget() : nullptr;
        if (Target) SetDropTarget(nullptr);
        N->Expand(false);
        if (Target) SetDropTarget(Target);
    });
}

void THySkinTreeView::TreeDragDrop(TObject*, TObject* Source, Integer X, Integer Y)
{
    auto* SrcTree = dynamic_cast<THySkinTreeView*>(Source);
    if (!SrcTree) {
        TTreeNode* D = GetNodeAt(X, Y);
        CancelAutoExpand();
        if (OnDragDropFinished) OnDragDropFinished(Source, nullptr, D);
        return;
    }
    TTreeNode* Src = SrcTree->FDragStartObject;
    // Node and mode are copied first, because ClearDragOver resets both. They are the ones the
    // mark last showed, so the drop lands where the user saw it.
    TTreeNode* D = FDragOverObject;
    const Integer Mode = FDragOverMode;
    EraseMark();
    ClearDragOver();
    CancelAutoExpand();
    // A drop from another tree is only reported through the event; the nodes are not moved here.
    if (!Src || !D || Src == D || D->HasAsParent(Src) || SrcTree != this) {
        if (OnDragDropFinished && Src && D && SrcTree != this) OnDragDropFinished(Source, Src, D);
        return;
    }
    // The table decides first: if it refuses the move, the tree stays as it was and the two still
    // agree.
    if (!MoveCategory(FDT, RowOf(Src), RowOf(D), Mode)) return;
    switch (Mode) {
    case 1: Src->MoveTo(D, naInsert); break;
    // There is no insert-after, so the node goes before D's next sibling, or to the end of the
    // level when D is the last. With A, B, C, dropping A after B inserts it before C and gives B,
    // A, C.
    case 2:
        if (TTreeNode* Next = D->GetNextSibling(); Next && Next != Src) Src->MoveTo(Next, naInsert);
        else if (Next == Src) break;  // already just after D
        else Src->MoveTo(D, naAdd);
        break;
    default: Src->MoveTo(D, naAddChild); break;
    }
    if (OnDragDropFinished) OnDragDropFinished(Source, Src, D);
}

// Ends the drag whether or not a drop took place. The mark is erased while its node and mode are
// still known, and the handler is called last, when the drag state is already cleared.
void THySkinTreeView::TreeEndDrag(TObject*, TObject*, Integer, Integer)
{
    FTimerDrag->SetEnabled(false);
    CancelAutoExpand();
    EraseMark();
    ClearDragOver();
    FDragStartObject = nullptr;
    Invalidate();
    if (OnDragEnding) OnDragEnding(this);
}

// Starts the timer that TreeStartDrag uses, so edge scrolling and the removal of a stale mark also
// work without a drag begun in this tree. CloseTimer is its counterpart and also drops a pending
// expansion.
void THySkinTreeView::OpenTimer() { FTimerDrag->SetEnabled(true); }

void THySkinTreeView::CloseTimer()
{
    FTimerDrag->SetEnabled(false);
    CancelAutoExpand();
}
