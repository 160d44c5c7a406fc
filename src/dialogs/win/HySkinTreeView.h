// HySkinTreeView: the gallery's category tree. A skinned tree bound to the
// category table (one row per node, the row index is the category index):
// it builds itself from the table, writes node moves, new nodes, new names
// and deletions back into it at once, shows image counts, and drags nodes
// within itself (an inverted insertion mark, auto-scroll and auto-expand) and
// takes drops from other controls. Saving the table is the owner's business.
#pragma once

#include "skin/controls/win/SkinTreeView.h"

class TDataTable;
class TRow;
class TTimer;

// What the tree asks of its owner about the categories' image tables.
class TCategoryTables {
public:
    virtual ~TCategoryTables() = default;
    // Images in the category now.
    virtual Integer ImageCount(Integer Category) = 0;
    // The category goes away: let its table go.
    virtual void FreeTable(Integer Category) = 0;
    // Empties the category's table and saves it.
    virtual void ClearTable(Integer Category) = 0;
    // Appends the row of a new category to the bound table (the owner keeps
    // new rows off what its folder holds); returns it.
    virtual TRow* AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind) = 0;
};

class THySkinTreeView;
using THyDragOverIsAcceptEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*SrcNode*/, Integer /*SrcNodeChildLC*/,
                                        TTreeNode* /*DesNode*/, Integer /*Mode*/, bool& /*Accept*/>;
using THyDragOverIsAccept2Event = TEvent<TObject* /*Sender*/, TTreeNode* /*DesNode*/, bool& /*Accept*/>;
using THyDragDropFinishEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*SrcNode*/, TTreeNode* /*DesNode*/>;

class THySkinTreeView : public TsfSkinCustomTreeView {
public:
    using inherited = TsfSkinCustomTreeView;
    explicit THySkinTreeView(TComponent* AOwner);
    ~THySkinTreeView() override;
    String ClassName() const override { return u"THySkinTreeView"; }

    void InitData(TDataTable* DT, TCategoryTables* DTArray, const String& FilePath, Integer FileNameIndex);
    TDataTable* DataTable() const { return FDT; }
    // Builds ParentNode's children (null and -1: the top level), recursively.
    void LoadData(Integer ParentId, TTreeNode* ParentNode);
    void RefreshDisplay(bool IsReLoadData);
    void RefreshNodeText(Integer Index);
    TTreeNode* CreateNode(TTreeNode* ParentNode, const String& NodeName, bool IsChild, Integer NodeType,
                          Integer IMCount);
    void DeleteNode(Integer Index);
    void ClearNode(Integer Index);
    bool Navigate(Integer Index);
    bool ExpandByIndex(Integer Index);
    String GetNodePathString(TTreeNode* Node, const String& JoinStr) const;
    Integer GetRootNodeIndex(TTreeNode* Node) const;
    void SaveInfo();
    void ModifyNodeName(bool IsSelectNode);
    void OpenTimer();
    void CloseTimer();
    void RefreshIdle();
    TTreeNode* NodeOfRow(Integer Index);
    // The category index of a node (-1 for none).
    static Integer RowOf(TTreeNode* Node);

    bool Pending() const { return FPending; }
    TTreeNode* SelectNode() const { return FSelectNode; }
    Integer SelectNodeIndex() const { return FSelectNodeIndex; }
    TTreeNode* DragStartObject() const { return FDragStartObject; }
    TTreeNode* DragOverObject() const { return FDragOverObject; }
    Integer DragOverMode() const { return FDragOverMode; }
    bool DragAccept() const { return FDragAccept; }
    TTreeNode* ExpandNode() const { return FExpandNode; }
    bool MarkShown() const { return FMarkShown; }
    TTimer* TimerDrag() const { return FTimerDrag; }
    TTimer* TimerAuto() const { return FTimerAuto; }
    // Whether the refresh after a rename is still to come.
    bool EditTimerRunning() const;

    THyDragOverIsAcceptEvent OnDragOverIsAccept;
    THyDragOverIsAccept2Event OnDragOverIsAccept2;
    THyDragDropFinishEvent OnDragDropFinished;
    TNotifyEvent OnDragStarting;
    TNotifyEvent OnDragEnding;

protected:
    void WndProc(TMessage& Message) override;

private:
    void DoLoad(Integer ParentId, TTreeNode* ParentNode);
    void SetNodeImages(TTreeNode* Node, Integer Kind);
    void ShowCountText(TTreeNode* Node);
    // Inverts the insertion mark of the remembered node and mode.
    void DrawMark();
    void EraseMark();
    void ClearDragOver();
    void CancelAutoExpand();
    void StartAutoExpand(TTreeNode* N);
    // Runs Proc with the mark off and painting allowed, then shows the mark again.
    template <class F>
    void ForcedRepaint(F Proc);

    void TreeStartDrag(TObject* Sender, TDragObject*& DragObject);
    void TreeDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    void TreeDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
    void TreeEndDrag(TObject* Sender, TObject* Target, Integer X, Integer Y);
    void TreeContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void TreeEdited(TObject* Sender, TTreeNode* Node, String& S);
    void TimerDragTimer(TObject* Sender);
    void TimerAutoTimer(TObject* Sender);
    void TimerEditTimer(TObject* Sender);
    // The row renamed last shows its name with its count again.
    void RefreshRenamed();

    TDataTable* FDT = nullptr;
    TCategoryTables* FDTArray = nullptr;
    String FFilePath;
    Integer FFileNameIndex = 0;
    TTreeNode* FDragStartObject = nullptr;
    TTreeNode* FDragOverObject = nullptr;
    Integer FDragOverItemIndex = -1;
    Integer FDragOverMode = -1;
    bool FDragAccept = false;
    bool FDragOverForcePaint = false;
    bool FMarkShown = false;
    TTreeNode* FExpandNode = nullptr;
    TTreeNode* FSelectNode = nullptr;
    Integer FSelectNodeIndex = -1;
    // The row whose rename the timer after an edit is to refresh.
    TTreeNode* FRenamed = nullptr;
    bool FPending = false;
    TTimer* FTimerDrag = nullptr;
    TTimer* FTimerAuto = nullptr;
};
