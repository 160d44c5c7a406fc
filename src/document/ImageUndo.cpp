// Undo and redo of a document (TUndoHistory).
#include "document/ImageUndo.h"

#include <algorithm>

#include "document/ImageCrop.h"
#include "document/ImageDrawHooks.h"
#include "document/ObjectRows.h"
#include "document/ImageSelection.h"
#include "document/ImageSmall.h"

using namespace ImageDrawRows;

namespace {
// The cells of an undo row, of a state's properties and selection rows, and
// of an action row.
namespace UndoCol {
// A row of the undo list has five cells, of which only cell 4, the state's name, is used here. The
// state table itself hangs in the row's Data slot.
constexpr Integer StateName = 4, Count = 5;
}
namespace StateProp {
constexpr Integer Tool = 39, SelectedIds = 40, LendsOriginal = 41;
}
namespace SelCol {
// Cells 40, 42 and 43 hold the sizes of the copies in Data4, Data2 and Data3 of the same row, so a
// count must move whenever its copy moves to another state.
constexpr Integer Region = 40, Lifted = 41, AliasCount = 42, NodeCount = 43, NodeAntialiasing = 44, LiftedOX = 45,
                  LiftedOY = 46, Feather = 47;
}
namespace ActCol {
constexpr Integer UndoIndex = 0, Kind = 1, RunKind = 14;
}
constexpr Integer RunKindFrame = 2, FrameKindTable = 3;

// With at least this many states and less available memory than this, each
// new state drops the oldest one.
constexpr Integer TrimFromCount = 5;
constexpr UInt64 LowMemory = 0x16800000;  // 360 MiB

const String EffectDrawStateName = u"EffectDraw";

// Returns a deep copy that the caller owns. States and document never share a bitmap, so drawing
// on the document cannot alter a stored state.
std::unique_ptr<TCustomBitmap32> CopyOf(TCustomBitmap32* Src)
{
    auto B = std::make_unique<TCustomBitmap32>();
    B->Assign(Src);
    return B;
}

// The row of object Id in a state, null when the state lacks the object.
TRow* RowOfId(const TDataTable* State, Integer Id)
{
    // A null state is accepted because callers pass the result of UndoState straight in. The
    // search goes by id, since an object's row index can differ from one state to the next.
    if (!State) return nullptr;
    for (Integer i = 0; i < State->ItemCount(); ++i)
        if (IntOf(*State->GetItem(i), ObjCol::Id) == Id) return State->GetItem(i);
    return nullptr;
}

// The width is widened to 64 bits before multiplying: 30000 x 30000 pixels at 4 bytes make
// 3,600,000,000, more than a 32-bit Integer holds. A null bitmap counts as 0.
Int64 BitmapBytes(const TCustomBitmap32* B) { return B ? Int64(B->Width()) * B->Height() * 4 : 0; }

// Counts only what the state owns. A state that lends the original has an empty Data slot, so its
// raster adds nothing, while a stored 1000 x 800 raster adds 3,200,000 bytes.
Int64 StateBytes(TDataTable* State)
{
    Int64 N = BitmapBytes(State->Data().As<TCustomBitmap32>());
    for (Integer i = 0; i < State->ItemCount(); ++i) {
        TRow* Row = State->GetItem(i);
        N += BitmapBytes(Row->Data().As<TCustomBitmap32>());
        if (auto* P = Row->Data2().As<TArrayOfPoint>()) N += Int64(P->size()) * Int64(sizeof(TPoint));
        if (auto* P = Row->Data3().As<TArrayOfPoint>()) N += Int64(P->size()) * Int64(sizeof(TPoint));
        if (auto* R = Row->Data4().As<TImageRegion>()) N += Int64(R->Rects().size()) * Int64(sizeof(TRect));
    }
    return N;
}

template <class T>
void MoveSlot(TDataSlot& From, TDataSlot& To)
{
    // Ownership is handed over without copying the contents. A filled target is left alone,
    // because the later state's own copy is the newer one and must win.
    if (!To && From) To.Own(From.Extract<T>());
}

// The oldest state goes: whatever copy the next state would have found only
// in it moves into the next state, so that every later state restores as
// before.
void MoveCopiesForward(TDataTable& Old, TDataTable& Next)
{
    // A raster lent by the original is lent on.
    if (!Next.Data() && BoolOf(*Old.PropertyRow(), StateProp::LendsOriginal))
        SetBool(*Next.PropertyRow(), StateProp::LendsOriginal, true);
    MoveSlot<TCustomBitmap32>(Old.Data(), Next.Data());
    // Only objects present in the next state are visited. Copies of an object that is missing
    // there are freed with the old state, and no later state could reach them, since FindBack ends
    // at a state that lacks the object.
    for (Integer i = 0; i < Next.ItemCount(); ++i) {
        TRow& R = *Next.GetItem(i);
        TRow* O = RowOfId(&Old, IntOf(R, ObjCol::Id));
        if (!O) continue;
        switch (KindOf(R)) {
        case shSmall: MoveSlot<TCustomBitmap32>(O->Data(), R.Data()); break;
        case shSelection:
            // The count cell is taken over together with the slot, because SaveUndo wrote 0 into
            // it when the state stored no copy of its own. The same holds for the two point lists
            // below.
            if (!R.Data4() && O->Data4()) {
                MoveSlot<TImageRegion>(O->Data4(), R.Data4());
                SetInt(R, SelCol::Region, IntOf(*O, SelCol::Region));
            }
            if (!R.Data2() && O->Data2()) {
                MoveSlot<TArrayOfPoint>(O->Data2(), R.Data2());
                SetInt(R, SelCol::AliasCount, IntOf(*O, SelCol::AliasCount));
            }
            if (!R.Data3() && O->Data3()) {
                MoveSlot<TArrayOfPoint>(O->Data3(), R.Data3());
                SetInt(R, SelCol::NodeCount, IntOf(*O, SelCol::NodeCount));
                // The nodes' smoothing is read from the row that holds them.
                SetBool(R, SelCol::NodeAntialiasing, BoolOf(*O, SelCol::NodeAntialiasing));
            }
            // A lifted bitmap is searched for only through states that have one.
            if (BoolOf(R, SelCol::Lifted) && BoolOf(*O, SelCol::Lifted)) MoveSlot<TCustomBitmap32>(O->Data(), R.Data());
            break;
        default: break;
        }
    }
}

// The first of the states UndoIndex, UndoIndex - 1 ... 0 holding object Id
// whose row passes Has; the search ends at a state that lacks the object or
// whose row fails Continue.
template <class FState, class FHas, class FContinue>
TRow* FindBack(FState State, Integer From, Integer Id, FHas Has, FContinue Continue)
{
    // Example: a picture was stored in states 0 and 1 and is unchanged since. A search from 3
    // finds empty slots in 3 and 2 and returns the row of state 1, never reaching the older copy
    // in 0. Continue is asked before Has, so a row that fails it is not returned even when it
    // holds a copy.
    for (Integer j = From; j >= 0; --j) {
        TRow* R = RowOfId(State(j), Id);
        if (!R || !Continue(*R)) return nullptr;
        if (Has(*R)) return R;
    }
    return nullptr;
}
}  // namespace

TDataTable* TUndoHistory::UndoState(Integer Index) const
{
    // Null covers both a history without a list and an index outside it, including the -1 that
    // stands for no current state.
    if (!FUndoDT || Index < 0 || Index >= FUndoDT->ItemCount()) return nullptr;
    return FUndoDT->GetItem(Index)->Data().As<TDataTable>();
}

Int64 TUndoHistory::UndoBytes() const
{
    Int64 N = 0;
    for (Integer i = 0; i < UndoCount(); ++i)
        if (TDataTable* State = UndoState(i)) N += StateBytes(State);
    return N;
}

void TUndoHistory::SaveUndoFirst() { SaveFirst(false); }

void TUndoHistory::SaveUndoFirstOfOriginal() { SaveFirst(true); }

void TUndoHistory::SaveFirst(bool LendOriginal)
{
    // Without this flag SaveUndo would return at once. The index of -1 set below makes SaveUndo
    // treat the new state as the first and remove every state already in the list.
    FDocument.SetModified(true);
    FDocument.SetSrcBmpChanged(true);
    FUndoIndex = -1;
    // The loan needs an original to refer to; without one the first state stores a copy of the
    // raster as usual. The flag lives for this one SaveUndo call and is reset even if that call
    // throws.
    FLendOriginal = LendOriginal && FDocument.OriBmp();
    auto Done = ScopeExit([this] { FLendOriginal = false; });
    SaveUndo();
}

void TUndoHistory::KeepOriginalInFirst()
{
    TDataTable* First = UndoState(0);
    // Looking at state 0 is enough: only a first state is given the loan, and when the oldest
    // state is dropped, the loan passes to the one that becomes state 0.
    if (!First || !BoolOf(*First->PropertyRow(), StateProp::LendsOriginal)) return;
    // The copy is made before the loan is cleared, so if copying throws, the state still finds its
    // raster through the original.
    if (!First->Data()) First->Data().Own(CopyOf(FDocument.OriBmp()));
    SetBool(*First->PropertyRow(), StateProp::LendsOriginal, false);
}

void TUndoHistory::SaveUndo()
{
    if (!FDocument.Modified() || !FUndoDT) return;
    // The list can be shorter than the index suggests. Clamping to the last state gives -1 for an
    // empty list, which makes the state being taken a first one.
    FUndoIndex = Min(FUndoIndex, FUndoDT->ItemCount() - 1);
    // The first state holds everything: later ones search back to it.
    const bool First = FUndoIndex < 0;
    // The table copied next carries only what the rows hold, so geometry still kept in the shape
    // objects has to be written to them first.
    FDocument.StoreShapeGeometry();
    auto State = std::make_unique<TDataTable>();
    State->CopyFrom(FDocument.DT(), true);
    for (Integer i = 0; i < FDocument.DT()->ItemCount(); ++i) {
        TImgShape* S = RowShape(FDocument.DT()->GetItem(i));
        TRow& Dst = *State->GetItem(i);
        if (auto* Small = dynamic_cast<TImgSmall*>(S)) {
            // The changed flag is cleared after each state, so the next one stores a picture only
            // if it was altered in between. Otherwise its slot stays empty and RestoreObjects
            // searches back.
            if (First || Small->DataChanged()) Dst.Data().Own(CopyOf(Small->SrcBmp()));
            Small->SetDataChanged(false);
        } else if (auto* Sel = dynamic_cast<TImgSelection*>(S)) {
            // A copy is kept even of empty point lists: an older state's
            // points must not come back for a selection that has none.
            if (First || Sel->DataChanged()) {
                auto Region = std::make_unique<TImageRegion>(Sel->RegionHandle());
                SetInt(Dst, SelCol::Region, static_cast<Integer>(Region->Rects().size()));
                Dst.Data4().Own(std::move(Region));
                const TArrayOfPoint& A = Sel->AliasPoints();
                // Only the points in use are copied, not the whole buffer: with 100 entries and a
                // count of 60, the copy has 60. The clamp keeps a count below 0 or above the
                // buffer size from running outside it.
                auto Alias = std::make_unique<TArrayOfPoint>(
                    A.begin(), A.begin() + std::clamp<Integer>(Sel->AliasPointsCount(), 0, static_cast<Integer>(A.size())));
                SetInt(Dst, SelCol::AliasCount, static_cast<Integer>(Alias->size()));
                Dst.Data2().Own(std::move(Alias));
                const TArrayOfPoint& N = Sel->NodePoints();
                auto Nodes = std::make_unique<TArrayOfPoint>(
                    N.begin(), N.begin() + std::clamp<Integer>(Sel->NodeCount(), 0, static_cast<Integer>(N.size())));
                SetInt(Dst, SelCol::NodeCount, static_cast<Integer>(Nodes->size()));
                Dst.Data3().Own(std::move(Nodes));
                Sel->SetDataChanged(false);
            } else {
                SetInt(Dst, SelCol::Region, 0);
                SetInt(Dst, SelCol::AliasCount, 0);
                SetInt(Dst, SelCol::NodeCount, 0);
            }
            // These cells are written in every state, changed or not, because restoring reads them
            // from the state itself. The lifted flag also steers the search: a state without a
            // lifted bitmap stops it from reaching an older one.
            SetBool(Dst, SelCol::Lifted, Sel->SelBitmap() != nullptr);
            SetBool(Dst, SelCol::NodeAntialiasing, Sel->NodeAntialiasing());
            SetInt(Dst, SelCol::LiftedOX, Sel->SelBitmapOX());
            SetInt(Dst, SelCol::LiftedOY, Sel->SelBitmapOY());
            SetInt(Dst, SelCol::Feather, Sel->FeatherAmount());
            // The bitmap has its own changed flag, so an outline edit alone does not copy it
            // again. When the bitmap has been dropped, nothing is stored and the lifted flag of
            // false records that.
            if (First || Sel->BitmapChanged()) {
                if (Sel->SelBitmap()) Dst.Data().Own(CopyOf(Sel->SelBitmap()));
                Sel->SetBitmapChanged(false);
            }
        }
    }
    const bool Lends = First && FLendOriginal;
    // A lending state stores no raster, and an unchanged raster is left to an earlier state. The
    // flag is then cleared, so that the next state compares with this one.
    if (!Lends && (First || FDocument.SrcBmpChanged())) State->Data().Own(CopyOf(FDocument.SrcBmp()));
    FDocument.SetSrcBmpChanged(false);
    TRow& Props = *State->PropertyRow();
    SetBool(Props, StateProp::LendsOriginal, Lends);
    SetInt(Props, StateProp::Tool, FDocument.ToolType());
    // Ids 3 and 7 become "3.7", which Godo splits again at the same separator.
    SetText(Props, StateProp::SelectedIds, FDocument.SelectedIds()->ToString(false, u'.'));

    // The redo tail goes, and with it the actions that led to its states.
    if (FUndoIndex < FUndoDT->ItemCount() - 1) {
        // Removal runs from the end so that the remaining indexes stay valid. With six states and
        // the index at 2, states 5, 4 and 3 go, along with actions whose undo index is above 2,
        // and the new state becomes number 3.
        for (Integer i = FUndoDT->ItemCount() - 1; i > FUndoIndex; --i) FUndoDT->RemoveItemByIndex(i);
        if (FDocument.ActionDT())
            for (Integer i = FDocument.ActionDT()->ItemCount() - 1; i >= 0; --i) {
                TRow* Action = FDocument.ActionDT()->GetItem(i);
                if (IntOf(*Action, ActCol::UndoIndex) <= FUndoIndex) continue;
                ClearActionData(Action);
                FDocument.ActionDT()->RemoveItemByIndex(i);
            }
    }
    // The count is taken before the new state is added, so five existing states become four and
    // then five again. Without the memory hook this check is skipped and only the byte limit below
    // applies.
    if (FUndoDT->ItemCount() >= TrimFromCount && ImageDrawHooks.AvailPhysMemory &&
        ImageDrawHooks.AvailPhysMemory() < LowMemory)
        DropOldestUndo();

    auto Row = std::make_unique<TRow>();
    Row->Init(std::vector<String>(UndoCol::Count));
    if (FDocument.EffectDrawing()) Row->GetItem(UndoCol::StateName)->SetText(EffectDrawStateName);
    Row->Data().Own(std::move(State));
    FUndoDT->AddItem(std::move(Row));
    FUndoIndex = FUndoDT->ItemCount() - 1;
    // Free memory alone lets the list grow without bound where memory is plentiful.
    while (FUndoDT->ItemCount() > 1 && UndoBytes() > FUndoByteLimit) DropOldestUndo();
    FDocument.SetModified(false);
    FSaveUndoDone = true;
}

void TUndoHistory::DropOldestUndo()
{
    // Once extracted, the former second state answers to index 0, which is why it is fetched only
    // now. If there is no second state, the copies are freed with the oldest one.
    std::unique_ptr<TRow> Oldest = FUndoDT->ExtractItem(0);
    if (!Oldest) return;
    TDataTable* Old = Oldest->Data().As<TDataTable>();
    TDataTable* Next = UndoState(0);
    if (Old && Next) MoveCopiesForward(*Old, *Next);
    FUndoIndex = Max(FUndoIndex - 1, -1);
    // The log keeps every action (batch processing replays them all); their
    // undo indexes follow the states.
    if (FDocument.ActionDT())
        for (Integer i = 0; i < FDocument.ActionDT()->ItemCount(); ++i) {
            TRow& Action = *FDocument.ActionDT()->GetItem(i);
            // Example: an action tied to state 3 now points to 2, the same state under its new
            // number. One tied to the dropped state 0 ends at -1.
            SetInt(Action, ActCol::UndoIndex, IntOf(Action, ActCol::UndoIndex) - 1);
        }
}

void TUndoHistory::Undo()
{
    // Index 0 is the oldest state, with nothing before it to go back to. The upper check rejects
    // an index that no longer lies inside the list.
    if (FUndoIndex <= 0 || FUndoIndex >= UndoCount()) return;
    --FUndoIndex;
    Godo(false);
}

void TUndoHistory::Redo()
{
    if (FUndoIndex + 1 >= UndoCount()) return;
    ++FUndoIndex;
    Godo(false);
}

void TUndoHistory::Godo(bool NotSetChanged)
{
    TDataTable* State = UndoState(FUndoIndex);
    if (!State) return;
    // This comes before anything is taken apart, so the document hears the state's name while its
    // objects are still intact.
    FDocument.UndoStateRestoring(TextOf(*FUndoDT->GetItem(FUndoIndex), UndoCol::StateName));
    FUndoRedoing = true;
    auto Done = ScopeExit([this] { FUndoRedoing = false; });
    FDocument.SetCurrentShape(-1);
    // The rows' Data slots own the shape objects, so this frees them. The current shape is reset
    // first, so that it does not refer to an object that is gone.
    for (Integer i = 0; i < FDocument.DT()->ItemCount(); ++i) FDocument.DT()->GetItem(i)->Data().Clear();
    FDocument.SelectedIds()->Clear();
    // A raster no state holds any more (none can, since the oldest state
    // hands its copies on) leaves the current one.
    for (Integer j = FUndoIndex; j >= 0; --j) {
        TDataTable* S = UndoState(j);
        TCustomBitmap32* B = S->Data().As<TCustomBitmap32>();
        if (!B && BoolOf(*S->PropertyRow(), StateProp::LendsOriginal)) B = FDocument.OriBmp();
        if (B) {
            // The document gets a copy, because the state, or the original it lends, must stay
            // intact for the next undo or redo that lands here.
            auto Raster = CopyOf(B);
            Raster->SetDrawMode(dmOpaque);
            FDocument.ReplaceSrcBmp(std::move(Raster));
            break;
        }
    }
    // The raster now equals what a search from this state finds, so the next SaveUndo needs no
    // copy unless it is changed again.
    FDocument.SetSrcBmpChanged(false);
    FDocument.DT()->CopyFrom(State, true);
    // The tool, the selected ids and the loan are kept in states only.
    for (Integer P : {StateProp::Tool, StateProp::SelectedIds, StateProp::LendsOriginal})
        if (P < FDocument.DT()->PropCount()) FDocument.DT()->GetProp(P)->SetText(String());
    // The table copy brings rows only; the objects are built from them here, and RestoreObjects
    // then fills in pictures and selection data. The raster must already be in place, since a crop
    // object reads it.
    FDocument.CreateShapeObjects(-1);
    RestoreObjects();
    const TRow& Props = *State->PropertyRow();
    const String Ids = TextOf(Props, StateProp::SelectedIds);
    // The selection is brought back only when the current tool is the one the state was taken
    // with. Ids that do not parse or no longer match an object are skipped.
    if (!Ids.empty() && IntOf(Props, StateProp::Tool) == FDocument.ToolType()) {
        TRow IdList;
        IdList.Init(Ids, u'.');
        for (Integer i = 0; i < IdList.ItemCount(); ++i) {
            Integer Id;
            if (!TryStrToInt(Trim(IdList.GetItem(i)->Text()), Id)) continue;
            const Integer Index = FDocument.IndexOfShapeId(Id);
            if (TImgShape* S = Index >= 0 ? RowShape(FDocument.DT()->GetItem(Index)) : nullptr) S->Select();
        }
    }
    FDocument.InitBitmap();
    if (!NotSetChanged) FDocument.SetChanged(true);
    FDocument.SetModified(false);
    // Cleared ahead of the scope exit so that the selection notification below already sees
    // UndoRedoing as false.
    FUndoRedoing = false;
    FDocument.ShapeSelectStateChanged(true);
}

void TUndoHistory::RestoreObjects()
{
    auto StateAt = [this](Integer j) { return UndoState(j); };
    auto Always = [](TRow&) { return true; };
    for (Integer i = 0; i < FDocument.DT()->ItemCount(); ++i) {
        TRow& Row = *FDocument.DT()->GetItem(i);
        const Integer Id = IntOf(Row, ObjCol::Id);
        switch (KindOf(Row)) {
        case shSmall: {
            auto* Small = dynamic_cast<TImgSmall*>(RowShape(&Row));
            if (!Small) break;
            auto HasPicture = [](TRow& R) { return bool(R.Data()); };
            // The pixels are assigned into the object's own bitmap, so the stored copy stays with
            // its state. If no state holds a picture, the object keeps the bitmap it was built
            // with.
            if (TRow* R = FindBack(StateAt, FUndoIndex, Id, HasPicture, Always))
                Small->SrcBmp()->Assign(R->Data().As<TCustomBitmap32>());
            Small->SetChanged2(true);
            Small->SetDataChanged(false);
            break;
        }
        case shSelection: {
            auto* Sel = dynamic_cast<TImgSelection*>(RowShape(&Row));
            // A selection row can come out of the rebuild without its object. The new one is owned
            // by the row, and the plain pointer stays usable because only ownership moves.
            if (!Sel) {
                auto New = std::make_unique<TImgSelection>(&FDocument.ShapeOwner(), Id, nullptr);
                Sel = New.get();
                Row.Data().Own(std::move(New));
            }
            auto HasRegion = [](TRow& R) { return bool(R.Data4()); };
            auto HasAlias = [](TRow& R) { return bool(R.Data2()); };
            auto HasNodes = [](TRow& R) { return bool(R.Data3()); };
            auto HasBitmap = [](TRow& R) { return bool(R.Data()); };
            if (TRow* R = FindBack(StateAt, FUndoIndex, Id, HasRegion, Always)) {
                Sel->SetRegionHandle(*R->Data4().As<TImageRegion>());
                Sel->CalcRegionRects();
            }
            // A stored empty list counts as found, since the slot is filled even with no points.
            // The selection then gets zero points, not those of an older state.
            if (TRow* R = FindBack(StateAt, FUndoIndex, Id, HasAlias, Always)) {
                const TArrayOfPoint& P = *R->Data2().As<TArrayOfPoint>();
                Sel->SetAliasPoints(P.data(), static_cast<Integer>(P.size()));
            }
            if (TRow* R = FindBack(StateAt, FUndoIndex, Id, HasNodes, Always)) {
                const TArrayOfPoint& P = *R->Data3().As<TArrayOfPoint>();
                Sel->SetNodePoints(P.data(), static_cast<Integer>(P.size()));
                Sel->SetNodeAntialiasing(BoolOf(*R, SelCol::NodeAntialiasing));
            }
            auto Lifted = [](TRow& R) { return BoolOf(R, SelCol::Lifted); };
            // Example: state 1 stores a lifted bitmap and state 2 has none lifted. A search from 2
            // ends at its first row, so no bitmap is set; with state 2 lifted but unchanged, the
            // search goes on to the copy in 1.
            if (TRow* R = FindBack(StateAt, FUndoIndex, Id, HasBitmap, Lifted))
                Sel->SetSelBitmap(CopyOf(R->Data().As<TCustomBitmap32>()));
            Sel->SetSelBitmapOX(IntOf(Row, SelCol::LiftedOX));
            Sel->SetSelBitmapOY(IntOf(Row, SelCol::LiftedOY));
            Sel->SetFeatherAmount(IntOf(Row, SelCol::Feather));
            Sel->CalcRect();
            Sel->CalcCenterPoint();
            Sel->SetCreating(false);
            Sel->Select();
            // Both flags are cleared after the setters have run. The data now matches the stored
            // states, and a flag left set would make the next SaveUndo copy it all again.
            Sel->SetDataChanged(false);
            Sel->SetBitmapChanged(false);
            break;
        }
        case shCrop:
            if (auto* Crop = dynamic_cast<TImgCrop*>(RowShape(&Row))) Crop->MakeAdjustSrcBmp(FDocument.SrcBmp());
            break;
        default: break;
        }
    }
}

void TUndoHistory::ClearUndo(std::unique_ptr<TDataTable> DataDT)
{
    // The state's rows and the table own their copies (rasters, pictures,
    // regions, points) through their data slots: freeing the table frees all.
    DataDT.reset();
}

void TUndoHistory::ClearUndoStateName(const String& S)
{
    if (!FUndoDT) return;
    for (Integer i = 0; i < FUndoDT->ItemCount(); ++i) {
        TRow& Row = *FUndoDT->GetItem(i);
        // Rows with too few cells to have a name are passed over. The states themselves stay, so
        // undo still reaches them.
        if (Row.ItemCount() > UndoCol::StateName && Row.GetItem(UndoCol::StateName)->Text() == S)
            Row.GetItem(UndoCol::StateName)->SetText(String());
    }
}

void TUndoHistory::RemoveUndoStatesNamed(const String& S, Integer MaxCount)
{
    if (!FUndoDT) return;
    // From the end only: a state further back may hold copies that later
    // states search back for.
    const Integer Stop = Max(FUndoDT->ItemCount() - MaxCount, 0);
    // With six states and a MaxCount of 2, only states 5 and 4 are looked at, and the first one
    // with another name ends the loop. A MaxCount beyond the list length reaches down to state 0
    // at most.
    for (Integer i = FUndoDT->ItemCount() - 1; i >= Stop; --i) {
        TRow& Row = *FUndoDT->GetItem(i);
        if (Row.ItemCount() <= UndoCol::StateName || Row.GetItem(UndoCol::StateName)->Text() != S) break;
        FUndoDT->RemoveItemByIndex(i);
    }
    // If states 5 and 4 were removed while the index was 5, it becomes 3, the new last state; an
    // emptied list gives -1. The document is not restored here.
    FUndoIndex = std::clamp(FUndoIndex, -1, FUndoDT->ItemCount() - 1);
}

void TUndoHistory::ClearActionData(TRow* ARow)
{
    if (!ARow || !ARow->Data()) return;
    // Only for this pair of kinds is the Data slot walked as a table of rows. Rows with cell 0 set
    // and cell 1 not set are emptied first, then the slot holding the table is cleared.
    if (IntOf(*ARow, ActCol::RunKind) == RunKindFrame && IntOf(*ARow, ActCol::Kind) == FrameKindTable)
        if (auto* Table = ARow->Data().As<TDataTable>())
            for (Integer i = Table->ItemCount() - 1; i >= 0; --i) {
                TRow& R = *Table->GetItem(i);
                if (BoolOf(R, 0) && !BoolOf(R, 1)) R.Data().Clear();
            }
    ARow->Data().Clear();
}

void TUndoHistory::CloseActionRow(std::unique_ptr<TRow> Row, bool IsApply)
{
    if (!Row) return;
    TDataTable* Actions = FDocument.ActionDT();
    // The row is logged only when the run was applied, cell 1 is above 0 and a log exists.
    // SaveUndo has to come before this call, because the index written is the current one: an
    // action tied to state 3 is removed when a new state is taken from state 2.
    if (IsApply && IntOf(*Row, 1) > 0 && Actions) {
        // The state just taken (the oldest may have gone to make room).
        if (FUndoDT) SetInt(*Row, 0, FUndoIndex);
        Actions->AddItem(std::move(Row));
    } else {
        // Clears the row's data first; the row itself is freed when the function returns, as it
        // was passed in by ownership.
        ClearActionData(Row.get());
    }
}
