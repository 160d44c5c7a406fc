/*
 * Shows a picture library as a category tree beside a scrolling grid of thumbnails, and lets the
 * user add, sort, move, rename, copy, delete, edit and insert pictures. The store owns the
 * catalogue and one table per category; FDT points to the table shown, and tile number N always
 * stands for row N of it. Opening a category sets FDT, makes enough tiles, sorts if asked and
 * wakes the worker threads, which fetch jobs through GetImageInfo and return thumbnails through
 * SetImageInfo. Table events redraw tiles and scroll the grid. Failures met during input are
 * queued and told through a posted message.
 */
#include "dialogs/win/ImageGalleryForm.h"

#include <algorithm>
#include <utility>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/MainWindowServices.h"
#include "dialogs/win/DialogFonts.h"
#include "dialogs/GalleryFolder.h"
#include "dialogs/win/HyThread.h"
#include "Component/Raster32/Ras32.h"
#include "Component/Raster32/Ras32_System.h"
#include "document/ImageClipboard.h"
#include "filters/Ras32_Convolution.h"
#include "foundation/ConfigSettings.h"
#include "foundation/Global.h"
#include "foundation/HySysUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"
#include "foundation/win/Global_Helpers_Win.h"
#include "foundation/win/Global_Win.h"
#include "foundation/win/HyFileUtils_Win.h"
#include "foundation/win/HySysUtils_Win.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/controls/win/Dialogs.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/Hints.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Graphics.h"
#include "skin/controls/SkinClock.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/controls/win/SkinScrollBar.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/frame/win/SkinForm.h"

using namespace Gallery;

// The destructor clears this only when it still points to the window being destroyed, so a newer
// window stays reachable.
TfrmImageGallery* frmImageGallery = nullptr;

namespace {

// A message number in the range from WM_USER (0x400) up. WndProc takes it as a request to read the
// thumbnails of edited pictures again.
constexpr UINT WM_GALLERY_DOIMAGE = 0x41E;
// Posted by the first showing: what the opening found to tell, over the shown window.
constexpr UINT WM_GALLERY_NOTICE = WM_USER + 0x141;

// What the gallery's openings said in this session: a damaged catalogue the
// folder could not replace is met again at each opening, and said once.
TSaidOnce& OpeningNotices()
{
    // Lives as long as the program and not the window, which is what makes a notice once per
    // session rather than once per gallery window.
    static TSaidOnce Said;
    return Said;
}
// Less free space than a file and this much more counts as a full disk: the
// tables are written beside the file.
constexpr Int64 DiskReserve = 256 * 1024;
// How long a stored file no table names is left alone: an hour, as a day's fraction.
constexpr TDateTime UnnamedFileGrace = 1.0 / 24;

// The bytes free to this user on the disk of Folder, -1 when unknown.
Int64 DiskFreeBytes(const String& Folder)
{
    // This is the amount open to the calling user, which a disk quota can hold below the disk's
    // total free space. ReportStoreFailure treats -1 as no evidence of a full disk.
    ULARGE_INTEGER Free{};
    if (!GetDiskFreeSpaceExW(WStr(Folder), &Free, nullptr, nullptr)) return -1;
    return static_cast<Int64>(Free.QuadPart);
}
// The first run's clipart import waits this long after the first showing;
// the auto-scroll of a drag steps at this pace.
constexpr Cardinal TimerInitId = 1, TimerDragId = 2;
constexpr Cardinal InitDelay = 1500, DragScrollDelay = 200;
const String PathJoin = u" >> ";

namespace G = GalleryCell;
constexpr Integer GalleryRow = ConfigRow::Gallery;

// Reaches only the two settings rows named here and gives null for others. A short row is filled
// with empty cells up to the one asked for, so even a read can lengthen it; the result is null
// only when the row itself is not there.
TCell* Cfg(Integer Row, Integer Cell)
{
    // The gallery's own row, and the editor's for the folder pictures are added from.
    TRow* R = Row == GalleryRow ? Settings::GalleryRow() : Row == ConfigRow::Editor ? Settings::EditorRow() : nullptr;
    if (!R) return nullptr;
    while (R->ItemCount() <= Cell) R->AddItem(String());
    return R->GetItem(Cell);
}

// The default stands in for a missing row, an empty cell and text that is not a number.
Integer CfgInt(Integer Row, Integer Cell, Integer Default)
{
    TCell* C = Cfg(Row, Cell);
    return C && !C->Text().empty() ? StrToIntDef(C->Text(), Default) : Default;
}

bool CfgBool(Integer Row, Integer Cell) { return Cfg(Row, Cell) && Cfg(Row, Cell)->AsBool(); }

// For writing: lengthens the row until the cell exists. RowBool and RowInt are the reading side
// and leave the row as it is.
TCell* RowCell(TRow* R, Integer Cell)
{
    while (R->ItemCount() <= Cell) R->AddItem(String());
    return R->GetItem(Cell);
}

// A row too short for the cell reads as false, so rows that lack later columns need no conversion.
bool RowBool(TRow* R, Integer Cell) { return Cell < R->ItemCount() && R->GetItem(Cell)->AsBool(); }
Integer RowInt(TRow* R, Integer Cell)
{
    return Cell < R->ItemCount() ? StrToIntDef(R->GetItem(Cell)->Text(), 0) : 0;
}

// Writes only when the value differs, since a write to the selection cell of the table shown sets
// off a redraw through BindTable. An empty cell is written even for false, so that the value is
// then stated.
void SetRowBool(TRow* R, Integer Cell, bool V)
{
    TCell* C = RowCell(R, Cell);
    if (C->Text().empty() || C->AsBool() != V) C->SetAsBool(V);
}

// The menu owns the item. A null Click leaves the item without a handler instead of wrapping an
// empty function, which would throw when called.
TMenuItem* AddItem(TPopupMenu* Menu, const String& Name, std::function<void()> Click)
{
    auto* I = new TMenuItem(Menu);
    I->SetName(Name);
    if (Click) I->OnClick = [Click](TObject*) { Click(); };
    Menu->Items()->Add(I);
    return I;
}

}  // namespace

// Zero means one worker per processor; a positive number sets the count for windows built
// afterwards.
Integer TfrmImageGallery::ThumbWorkers = 0;

// Builds the controls, opens the store, fills the tree and starts the workers. No category is
// opened yet: FDT stays null until FormShow, so a worker that asks early gets no job. The platform
// object is held by reference and must outlive the window.
TfrmImageGallery::TfrmImageGallery(TComponent* AOwner, TsfSkinData* ASkinData, TMainWindowServices* AServices,
                                   const String& Folder, TGalleryPlatform& Platform)
    : TForm(AOwner), FServices(AServices), FPlatform(Platform)
{
    SetName(u"frmImageGallery");
    SetPosition(poDesktopCenter);
    SetBorderIcons(TBorderIcons());
    SetClientWidth(784);
    SetClientHeight(522);
    CreateControls(ASkinData);
    LocalizeForm();

    // The stored size is clamped, so a damaged or out of range setting still gives a usable grid.
    const Integer Size =
        std::clamp<Integer>(CfgInt(GalleryRow, G::ThumbSize, DefaultThumbSize), MinThumbSize, MaxThumbSize);
    sliderImageSize->SetValue(Size);
    FGeo = ThumbGeometry(Size);
    ScrollBar1->SetSmallChange(FGeo.DisplayHeight / 2);
    ScrollBar1->SetLargeChange(FGeo.DisplayHeight);
    // The limits 101 and 349 are the narrowest and widest the splitter accepts, so a stored width
    // can be reached by dragging too.
    pnlType->SetWidth(std::clamp<Integer>(CfgInt(GalleryRow, G::CategoryWidth, 180), 101, 349));

    FStore = std::make_unique<TGalleryStore>(Folder, Platform);
    FFilePath = FStore->FilesFolder();
    const bool IsNew = FStore->Open();
    // The table shown first is read before anything in the folder is
    // touched: one that another program holds leaves the window unmade.
    FStore->ImageTable(FStore->ShownCategory());
    // A new folder gets the stock pictures; an import cut short before (a
    // full disk) is finished, as the folder is no longer new.
    if (IsNew) SetStockImportUnfinished(FStore->Folder(), true);
    if (StockImportUnfinished(FStore->Folder())) {
        // The caption doubles as a flag: FormShow starts the stock import when it is not empty,
        // and TimerInitTimer empties it when the import has run.
        pnlInit->SetCaption(GetLangText(GalleryText::PreparingGalleryWait));
        pnlInit->BringToFront();
    }
    // Files an add stored but no table came to name (the program ended
    // between the two) only take room; an hour's grace leaves the other
    // program that shares the folder time to name what it is adding.
    FStore->RemoveUnnamedFiles(Now() - UnnamedFileGrace);
    // So do the temporaries of saves cut short the same way.
    FStore->RemoveLeftoverTemporaries(Now() - UnnamedFileGrace);
    FTypeDT = FStore->Catalog();
    // The category shown last may have been deleted since: the first live one then.
    FTypeIndex = FStore->ShownCategory();

    tvType->InitData(FTypeDT, this, FFilePath, 0);
    tvType->LoadData(-1, nullptr);

    // A worker per processor: each photo is one job, decoded on its own.
    const size_t Workers = static_cast<size_t>(ThumbWorkers > 0 ? ThumbWorkers : ProcessorCount());
    // Sized before the first worker starts, because each worker uses its own slot by number and a
    // later resize would move the slots under it.
    FReadJobs.resize(Workers);
    for (size_t K = 0; K < Workers; ++K) {
        auto T = std::make_unique<TReadImageThread>();
        // K is captured by value and stays the worker's slot number; both hand-overs must use the
        // same one, or a result would be matched to another worker's job.
        T->FGetImageInfo = [this, K](String& F, Integer& W, Integer& H, bool& OK) { GetImageInfo(K, F, W, H, OK); };
        T->FSetImageInfo = [this, K](Integer IW, Integer IH, Integer TW, Integer TH, TBitmap32* D, bool E) {
            SetImageInfo(K, IW, IH, TW, TH, D, E);
        };
        T->Start();
        FReadImageThreads.push_back(std::move(T));
    }
    OnShow = [this](TObject* S) { FormShow(S); };
    OnResize = [this](TObject* S) { FormResize(S); };
    // The wheel reaches the form from the control under the pointer, whatever
    // has the focus: it steps the grid, except over the category panel, whose
    // tree scrolls itself when left unhandled.
    auto WheelStep = [this](bool Down, const TPoint& MousePos, bool& Handled) {
        RECT Panel;
        // Returning without setting Handled leaves the wheel to the category tree.
        if (GetWindowRect(pnlType->Handle(), &Panel) && PtInRect(&Panel, POINT{MousePos.X, MousePos.Y})) return;
        ScrollBarWheelStep(ScrollBar1, Down, Handled, MousePos);
    };
    OnMouseWheelDown = [WheelStep](TObject*, TShiftState, const TPoint& P, bool& Handled) {
        WheelStep(true, P, Handled);
    };
    OnMouseWheelUp = [WheelStep](TObject*, TShiftState, const TPoint& P, bool& Handled) {
        WheelStep(false, P, Handled);
    };
    // Closing only hides the window. The store, the tables and the workers stay, so the next
    // showing starts from what is already loaded.
    OnClose = [this](TObject*, TCloseAction& A) {
        Hint1->HideHint();
        A = caHide;
    };
    Loaded();
}

TfrmImageGallery::~TfrmImageGallery()
{
    // The timer callbacks hold this window's pointer, so they are stopped before anything they use
    // goes away.
    SkinClock()->StopTimers(this);
    // The workers go first: their hand-overs use the tables. All are told
    // before any is waited for, so they end together.
    for (auto& T : FReadImageThreads) T->Terminate();
    for (auto& T : FReadImageThreads) T->Stop();
    // Whoever frees the window saves it first, where a failure can be told
    // (SaveReported, or the program's end with the settings); this save only
    // keeps what the disk takes, as nothing may leave a destructor.
    if (FStore) {
        try {
            Save();
        } catch (...) {
        }
    }
    if (frmImageGallery == this) frmImageGallery = nullptr;
}

// Runs before the store is opened and before the grid has its geometry, so it only builds controls
// and attaches handlers. The resize handler of the tile area waits for FLoaded for that reason.
void TfrmImageGallery::CreateControls(TsfSkinData* SD)
{
    sfSkinForm1 = new TsfSkinForm(this);
    sfSkinForm1->SetSkinData(SD);
    auto Panel = [&](const String& Name, TWinControl* Parent, TAlign Align) {
        auto* P = new TsfSkinPanel(this);
        P->SetName(Name);
        P->SetSkinData(SD);
        P->SetCaption(String());
        P->SetParent(Parent);
        P->SetAlign(Align);
        return P;
    };
    pnlHeader = Panel(u"pnlHeader", this, alTop);
    pnlHeader->SetHeight(26);
    auto Button = [&](const String& Name, Integer X, Integer W) {
        auto* B = new TsfSkinSpeedButton(this);
        B->SetName(Name);
        B->SetSkinData(SD);
        B->SetUseSkinSize(false);
        B->SetFlat(true);
        B->SetBounds(X, 1, W, 24);
        B->SetParent(pnlHeader);
        B->SetTabStop(true);
        return B;
    };
    sbAdd = Button(u"sbAdd", 4, 80);
    sbEdit = Button(u"sbEdit", 86, 80);
    sbInsert = Button(u"sbInsert", 168, 80);
    sbSortMode = Button(u"sbSortMode", 250, 28);
    sliderImageSize = new TsfSkinSlider(this);
    sliderImageSize->SetName(u"sliderImageSize");
    sliderImageSize->SetSkinData(SD);
    sliderImageSize->SetMinValue(MinThumbSize);
    sliderImageSize->SetMaxValue(MaxThumbSize);
    sliderImageSize->SetBounds(600, 4, 170, 18);
    sliderImageSize->SetParent(pnlHeader);

    lblMsg = new TsfSkinStdLabel(this);
    lblMsg->SetName(u"lblMsg");
    lblMsg->SetSkinData(SD);
    lblMsg->SetAutoSize(false);
    lblMsg->SetAlign(alBottom);
    lblMsg->SetHeight(20);
    lblMsg->SetParent(this);

    pnlType = Panel(u"pnlType", this, alLeft);
    lblType = new TsfSkinStdLabel(this);
    lblType->SetName(u"lblType");
    lblType->SetSkinData(SD);
    lblType->SetAutoSize(false);
    lblType->SetAlign(alTop);
    lblType->SetHeight(20);
    lblType->SetParent(pnlType);
    tvType = new THySkinTreeView(this);
    tvType->SetName(u"tvType");
    tvType->SetSkinData(SD);
    tvType->SetAlign(alClient);
    tvType->SetParent(pnlType);
    Splitter1 = new TSplitter(this);
    Splitter1->SetName(u"Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alLeft);
    // Placed just past the category panel, so that of the two left aligned controls the splitter
    // docks on the panel's right side.
    Splitter1->SetLeft(pnlType->Left() + pnlType->Width() + 1);
    // Accepts 101 to 349, the same range the constructor allows for the stored width.
    Splitter1->OnCanResize = [](TObject*, Integer& NewSize, bool& Accept) { Accept = NewSize > 100 && NewSize < 350; };
    Splitter1->OnMoved = [this](TObject*) {
        if (lblPath) lblPath->SetLeft(pnlImage->Left() + 6);
    };

    pnlImage = Panel(u"pnlImage", this, alClient);
    lblPath = new TsfSkinStdLabel(this);
    lblPath->SetName(u"lblPath");
    lblPath->SetSkinData(SD);
    lblPath->SetAutoSize(false);
    lblPath->SetAlign(alTop);
    lblPath->SetHeight(20);
    lblPath->SetParent(pnlImage);
    ScrollBar1 = new TsfSkinScrollBar(this);
    ScrollBar1->SetName(u"ScrollBar1");
    ScrollBar1->SetSkinData(SD);
    ScrollBar1->SetKind(sbVertical);
    ScrollBar1->SetAlign(alRight);
    ScrollBar1->SetWidth(17);
    ScrollBar1->SetParent(pnlImage);
    // No tile is moved by the bar itself: redrawing all of them places each one anew from the
    // bar's position.
    ScrollBar1->OnChange = [this](TObject*) { RefreshThumb(-1); };
    boxScroll = new TPanel(this);
    boxScroll->SetName(u"boxScroll");
    boxScroll->SetCaption(String());
    boxScroll->SetBevelOuter(bvNone);
    boxScroll->SetColor(clWhite);
    boxScroll->SetAlign(alClient);
    boxScroll->SetParent(pnlImage);
    // The column count depends on the width, so the tiles are placed first, the scroll range is
    // worked out from the new count, and the tiles are then placed again for the position that
    // range allows.
    boxScroll->OnResize = [this](TObject*) {
        if (FLoaded) {
            AdjustThumbPosition();
            UpdateScrollRange(false);
            RefreshThumb(-1);
        }
    };
    boxScroll->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) {
        BoxMouseDown(S, B, Sh, X, Y);
    };
    boxScroll->OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y) { BoxMouseMove(S, Sh, X, Y); };
    boxScroll->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) {
        BoxMouseUp(S, B, Sh, X, Y);
    };
    // The empty tile area takes any drop and does nothing with it.
    boxScroll->OnDragOver = [](TObject*, TObject*, Integer, Integer, TDragState, bool& A) { A = true; };
    boxScroll->OnDragDrop = [](TObject*, TObject*, Integer, Integer) {};
    pnlMove = new TPanel(this);
    pnlMove->SetName(u"pnlMove");
    pnlMove->SetCaption(String());
    pnlMove->SetBevelOuter(bvNone);
    pnlMove->SetColor(clRed);
    pnlMove->SetVisible(false);
    pnlMove->SetBounds(0, 0, 2, FGeo.ImageHeight);
    pnlMove->SetParent(boxScroll);
    editName = new TEdit(this);
    editName->SetName(u"editName");
    editName->SetMaxLength(50);
    editName->SetVisible(false);
    editName->SetParent(boxScroll);
    // Enter is taken out of the event, so the edit box does not handle it as well, and the name is
    // stored.
    editName->OnKeyPress = [this](TObject*, Char& Key) {
        if (Key == u'\r') {
            Key = 0;
            EndRename();
        }
    };
    editName->OnExit = [this](TObject*) { EndRename(); };

    pnlInit = new TsfSkinPanel(this);
    pnlInit->SetName(u"pnlInit");
    pnlInit->SetSkinData(SD);
    pnlInit->SetCaption(String());
    pnlInit->SetColor(clWhite);
    pnlInit->SetVisible(false);
    pnlInit->SetParent(this);

    // Menus.
    pmImage = new TPopupMenu(this);
    muImageDelete = AddItem(pmImage, u"muImageDelete", [this] { DeleteSelected(true); });
    muImageCopy = AddItem(pmImage, u"muImageCopy", [this] { EditImage(-1, 10); });
    muImageSaveAs = AddItem(pmImage, u"muImageSaveAs", [this] { EditImage(-1, 13); });
    muImageRename = AddItem(pmImage, u"muImageRename", [this] { EditImage(-1, 9); });
    muImageEdit = AddItem(pmImage, u"muImageEdit", [this] { EditCurrent(); });
    muImageView = AddItem(pmImage, u"muImageView", nullptr);
    muImageOpenPath = AddItem(pmImage, u"muImageOpenPath", [this] { EditImage(-1, 11); });
    muImageCopyPath = AddItem(pmImage, u"muImageCopyPath", [this] { EditImage(-1, 14); });
    muImageCopyFile = AddItem(pmImage, u"muImageCopyFile", [this] { EditImage(-1, 15); });
    muImageToDesktop = AddItem(pmImage, u"muImageToDesktop", nullptr);
    for (TMenuItem* I : {muImageView, muImageCopyPath, muImageSaveAs, muImageToDesktop}) I->SetVisible(false);

    pmType = new TPopupMenu(this);
    muTypeNew = AddItem(pmType, u"muTypeNew", [this] { muTypeNewClick(false); });
    muTypeNewChild = AddItem(pmType, u"muTypeNewChild", [this] { muTypeNewClick(true); });
    muTypeModifyName = AddItem(pmType, u"muTypeModifyName", [this] { tvType->ModifyNodeName(true); });
    muTypeDelete = AddItem(pmType, u"muTypeDelete", [this] { DeleteCategory(tvType->SelectNodeIndex(), true); });
    pmType->OnPopup = [this](TObject* S) { pmTypePopup(S); };
    pmType->OnClose = [this](TObject*) { tvType->SetDropTarget(nullptr); };
    tvType->SetPopupMenu(pmType);

    pmGroup = new TPopupMenu(this);
    // SelectImage takes two special indexes: -1 selects all rows, or inverts the selection when
    // the second argument is true, and -2 selects none.
    muGroupAll = AddItem(pmGroup, u"muGroupAll", [this] { SelectImage(-1); });
    muGroupInvert = AddItem(pmGroup, u"muGroupInvert", [this] { SelectImage(-1, true); });
    muGroupNone = AddItem(pmGroup, u"muGroupNone", [this] { SelectImage(-2); });
    muGroupNone->SetVisible(false);

    pmSort = new TPopupMenu(this);
    // K is both the sort key stored in the settings and the offset of the caption in LocalizeForm,
    // so the order of the five items must not change alone.
    for (Integer K = 0; K < 5; ++K) muSortKey[K] = AddItem(pmSort, u"muSortKey" + IntToStr(K), [this, K] {
        SortKeyClick(K);
    });
    muSortAsc = AddItem(pmSort, u"muSortAsc", [this] { SortDirClick(true); });
    muSortDesc = AddItem(pmSort, u"muSortDesc", [this] { SortDirClick(false); });
    muSortAuto = AddItem(pmSort, u"muSortAuto", [this] { SortAutoClick(); });
    pmSort->OnPopup = [this](TObject* S) { pmSortPopup(S); };


    sbAdd->OnClick = [this](TObject* S) { sbAddClick(S); };
    sbEdit->OnClick = [this](TObject*) { EditCurrent(); };
    sbInsert->OnClick = [this](TObject*) { InsertSelected(); };
    sbSortMode->OnClick = [this](TObject*) {
        const TPoint P = sbSortMode->ClientToScreen(Point(0, sbSortMode->Height()));
        pmSort->Popup(P.X, P.Y);
    };
    sliderImageSize->OnChanged = [this](TObject*) {
        // A thumb let go beside the slider: the pointer left it while dragging.
        POINT P;
        ::GetCursorPos(&P);
        const TPoint C = sliderImageSize->ScreenToClient(Point(P.x, P.y));
        if (C.X < 0 || C.Y < 0 || C.X >= sliderImageSize->Width() || C.Y >= sliderImageSize->Height())
            Hint1->HideHint();
        SetThumbSize(sliderImageSize->Value());
    };
    Hint1 = new TBalloonHint(this);
    sliderImageSize->OnChange = [this](TObject*) { ShowSizeHint(); };
    sliderImageSize->OnMouseEnter = [this](TObject*) { ShowSizeHint(); };
    sliderImageSize->OnMouseLeave = [this](TObject*) { Hint1->HideHint(); };
    tvType->OnChange = [this](TObject* S, TTreeNode* N) { TreeChange(S, N); };
    // A category's new name shows at once in the path and the caption of the
    // category shown (the tree stores it first).
    tvType->OnEdited = [this, Stored = std::move(tvType->OnEdited)](TObject* S, TTreeNode* N, String& Text) {
        if (Stored) Stored(S, N, Text);
        TTreeNode* Shown = tvType->Selected();
        // Renaming a category other than the one shown changes neither the path nor the caption.
        if (!Shown || THySkinTreeView::RowOf(Shown) != FTypeIndex) return;
        const String Path = tvType->GetNodePathString(Shown, PathJoin);
        lblPath->SetCaption(Path);
        SetCaption(Path);
    };
    tvType->OnDragDropFinished = [this](TObject* S, TTreeNode* Src, TTreeNode* D) { TreeDropFinished(S, Src, D); };
    // Tiles may be dropped on any category but the one shown.
    tvType->OnDragOverIsAccept2 = [this](TObject*, TTreeNode* D, bool& Accept) {
        Accept = THySkinTreeView::RowOf(D) != FTypeIndex;
    };
}

void TfrmImageGallery::LocalizeForm()
{
    SetCaption(GetLangText(GalleryText::Gallery));
    lblType->SetCaption(GetLangText(CommonText::Categories));
    muTypeNew->SetCaption(GetLangText(CommonText::NewCategory));
    muTypeNewChild->SetCaption(GetLangText(CommonText::NewSubcategory));
    muTypeModifyName->SetCaption(GetLangText(CommonText::Rename));
    muTypeDelete->SetCaption(GetLangText(CommonText::DeleteCategory));
    sbAdd->SetCaption(GetLangText(GalleryText::Add));
    sbAdd->SetHint(GetLangText(GalleryText::AddImageFiles));
    sbEdit->SetCaption(GetLangText(GalleryText::Edit));
    sbEdit->SetHint(GetLangText(GalleryText::OpenSelectedInEditor));
    sbInsert->SetCaption(GetLangText(GalleryText::Insert));
    sbInsert->SetHint(GetLangText(GalleryText::InsertSelectedImages));
    sbSortMode->SetHint(GetLangText(GalleryText::SortOrder));
    // The five captions are found by counting on from DateAdded, so those texts have to stay next
    // to each other in key order.
    for (Integer K = 0; K < 5; ++K) muSortKey[K]->SetCaption(GetLangText(GalleryText::DateAdded, K));
    muSortAsc->SetCaption(GetLangText(CommonText::Ascending));
    muSortDesc->SetCaption(GetLangText(CommonText::Descending));
    muSortAuto->SetCaption(GetLangText(GalleryText::SortAutomatically));
    muImageDelete->SetCaption(GetLangText(CommonText::Delete));
    muImageCopy->SetCaption(GetLangText(GalleryText::CopyImage));
    muImageSaveAs->SetCaption(GetLangText(CommonText::SaveAs));
    muImageRename->SetCaption(GetLangText(CommonText::Rename));
    muImageEdit->SetCaption(GetLangText(CommonText::Edit));
    muImageView->SetCaption(GetLangText(GalleryText::View));
    muImageOpenPath->SetCaption(GetLangText(CommonText::OpenContainingFolder));
    muImageCopyPath->SetCaption(GetLangText(CommonText::CopyPath));
    muImageCopyFile->SetCaption(GetLangText(CommonText::CopyFile));
    muGroupAll->SetCaption(GetLangText(CommonText::SelectAll));
    muGroupInvert->SetCaption(GetLangText(CommonText::InvertSelection));
}

// ---------------------------------------------------------------------------
// Life

void TfrmImageGallery::FormShow(TObject*)
{
    ApplyDialogFonts(this, sfSkinForm1, {pnlHeader, sbAdd, sbEdit, sbInsert, tvType});
    // While this is false, resizes of the tile area and the size balloon do nothing. That keeps
    // them from working on a grid that is still being filled.
    FLoaded = false;
    tvType->RefreshDisplay(false);
    LoadData(FTypeIndex);
    FLoaded = true;
    lblPath->SetLeft(pnlImage->Left() + 6);
    const bool Init = !pnlInit->Caption().empty();
    pnlInit->SetVisible(Init);
    if (Init) {
        pnlInit->SetBounds(0, 0, ClientWidth(), ClientHeight());
        pnlInit->BringToFront();
    }
    if (Init) SkinClock()->StartTimer(this, TimerInitId, InitDelay, [this] { TimerInitTimer(nullptr); });
    else SkinClock()->StopTimer(this, TimerInitId);
    if (FStore->CatalogDamage().Damaged) PostMessageW(Handle(), WM_GALLERY_NOTICE, 0, 0);
}

// Shows the notice for a damaged catalogue unless this session has already given it for the same
// file.
void TfrmImageGallery::TellCatalogDamage()
{
    const TGalleryStore::TCatalogDamage& D = FStore->CatalogDamage();
    if (!D.Damaged) return;
    const String Text = CatalogUnreadMessage(FStore->CatalogFileName(), D.KeptAs, D.Why);
    if (OpeningNotices().Tell(FileKey(FStore->CatalogFileName()), Text))
        ShowInform(Text);
}

void TfrmImageGallery::FormResize(TObject*)
{
    if (pnlInit) pnlInit->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TfrmImageGallery::TimerInitTimer(TObject*)
{
    // Stopped before the import starts: adding pictures processes waiting messages, and another
    // tick would begin a second import inside the first.
    SkinClock()->StopTimer(this, TimerInitId);
    ImportCliparts();
    pnlInit->SetVisible(false);
    // Emptied so that the next showing does not start the import again.
    pnlInit->SetCaption(String());
    // An index of -1 reopens the category shown, this time from the top.
    OpenCategory(-1, true);
}

// Adds the stock pictures category by category through the same path as the user's own files. The
// unfinished mark is cleared only when the stamp file is missing or each step has succeeded; the
// other returns leave it set, so a later opening takes up the rest.
void TfrmImageGallery::ImportCliparts()
{
    const String Cliparts = DataFolder + u"Media\\Cliparts\\";
    if (tvType->Items()->Count() == 0) return;
    // Without the stamp file there is nothing to import, and the mark is cleared so that later
    // openings do not show the waiting panel.
    if (!FileExists(Cliparts + u"IEStamp.db")) {
        SetStockImportUnfinished(FStore->Folder(), false);
        return;
    }
    // No picture can be stored without the files' folder (a file of its name
    // in the way): said once, and no category is made that would stay empty.
    if (!DirectoryExists(FStore->FilesFolder())) {
        ShowInform(SaveFailureMessage(FStore->FilesFolder(), GetLangText(MainText::FolderNotWritable)));
        return;
    }
    TTreeNode* First = tvType->Items()->GetFirstNode();
    // Lists the plain files of one folder with their full path and does not descend into
    // subfolders. A folder that cannot be searched gives an empty list, and the search is closed
    // only if it was opened.
    const auto FilesOf = [](const String& Dir) {
        std::vector<String> Files;
        TSearchRec SR;
        if (FindFirst(Dir + u"*.*", faAnyFile, SR) == 0) {
            do {
                if (!(SR.Attr & faDirectory)) Files.push_back(Dir + SR.Name);
            } while (FindNext(SR) == 0);
            FindClose(SR);
        }
        return Files;
    };
    // What an earlier import left undone, or all of it in a new folder.
    for (const TClipartStep& Step :
         ClipartImportSteps(*FStore, THySkinTreeView::RowOf(First), ReadClipartList(Cliparts), FilesOf)) {
        Integer Category = Step.Category;
        // A negative category means the step needs a new one, made as a child of the first node.
        if (Category < 0) Category = THySkinTreeView::RowOf(tvType->CreateNode(First, Step.Name, true, 0, 0));
        // The category has to be the one shown, because CreateFromImageFiles adds to FTypeIndex.
        // The check after it proves that the switch really took place.
        LoadData(Category);
        // A table another program holds (said): the next opening goes on.
        if (FTypeIndex != Category) return;
        // Passing false leaves out the message for each unreadable picture. The result is true
        // when the add reached the end of the list, even if some pictures were refused.
        if (CreateFromImageFiles(Step.Files, false)) continue;
        // The add said why it stopped; the next categories would stop alike,
        // and the next opening goes on from here. A category made now that
        // took none of its pictures goes again.
        if (Step.Category < 0 && ImageCount(Category) == 0) TakeBackCategory(Category);
        return;
    }
    SetStockImportUnfinished(FStore->Folder(), false);
}

// Undoes a category the import has just made. The tree node goes first and the store's entry after
// it; if the store declines, nothing more is done. FTypeIndex is then moved off the removed
// category, to the tree's selection or else to the store's choice, before the save records it as
// the category shown.
void TfrmImageGallery::TakeBackCategory(Integer Category)
{
    tvType->DeleteNode(Category);
    if (!FStore->TakeBackCategory(Category)) return;
    if (FTypeIndex == Category) FTypeIndex = tvType->Selected() ? THySkinTreeView::RowOf(tvType->Selected()) : -1;
    if (FTypeIndex < 0) FTypeIndex = FStore->ShownCategory();
    SaveAfterAdd();
}

// Puts the panel width, the tree's state and the category shown into the tables before the store
// writes them, otherwise they would miss this save. A failed write throws; SaveReported turns that
// into a message.
void TfrmImageGallery::Save()
{
    if (TCell* C = Cfg(GalleryRow, G::CategoryWidth)) C->SetValue(pnlType->Width());
    tvType->SaveInfo();
    if (FTypeIndex >= 0) FStore->SetShownCategory(FTypeIndex);
    FStore->Save();
}

void TfrmImageGallery::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GALLERY_DOIMAGE) {
        WMDoImage(Message.WParam);
        return;
    }
    if (Message.Msg == WM_GALLERY_NOTICE) {
        // Zero asks for the catalogue notice as well; TellAfterInput posts 1 for the queued texts
        // alone.
        if (Message.WParam == 0) TellCatalogDamage();
        // The queue is emptied before the first text is shown. A message box handles messages
        // itself, so this code can run again while it is open, and a text still in the queue would
        // then be shown twice.
        for (const String& Text : std::exchange(FAfterInput, {})) ShowInform(Text);
        return;
    }
    TForm::WndProc(Message);
}

void TfrmImageGallery::WMDoImage(WPARAM W)
{
    // Only -1 is acted on; other values are ignored.
    if (static_cast<LPARAM>(W) != -1 && W != static_cast<WPARAM>(-1)) return;
    // Pictures opened in the editor may have changed, so their thumbnails are dropped in every
    // loaded table. A row without a thumbnail is what GetImageInfo looks for, so waking the
    // workers is enough to have them read again.
    FStore->ForEachLoadedTable([](Integer, TDataTable* T) {
        for (Integer I = 0; I < T->ItemCount(); ++I)
            if (RowBool(T->GetItem(I), icOpened)) T->GetItem(I)->Data().Clear();
    });
    DoReadImage();
}

// ---------------------------------------------------------------------------
// Tables

TDataTable* TfrmImageGallery::ImageTableOf(Integer Category)
{
    // Opens the table if needed and attaches the handlers each time, which is harmless to repeat.
    // A table that another program holds throws ETableNotOpened, so callers ask TableReadable
    // first or catch it.
    TDataTable* T = FStore->ImageTable(Category);
    if (T) BindTable(T);
    return T;
}

// Ties a table to the grid. The handlers stay on tables that are no longer shown, so each compares
// its own table with FDT and does nothing for the others.
void TfrmImageGallery::BindTable(TDataTable* T)
{
    T->OnDataChanged = [this, T](TObject*, TDataTableChangeMode Mode, TRow* Row, TCell* Cell, Integer, Integer) {
        // Only edits of the selection cell redraw here. Code that changes another cell has to call
        // DrawTile itself, as EndRename and TileHover do.
        if (T != FDT || Mode != cmCellEdit || !Row || !Cell || Cell->GetIndex() != icSelected) return;
        const Integer I = Row->GetIndex();
        DrawTile(I);
        if (TPaintBox32* B = Tile(I)) B->Repaint();
        UpdateButtons();
    };
    T->OnRowIndexChanged = [this, T](TObject*, Integer Row) {
        if (T != FDT || Row < 0) return;
        // A negative result means that the row needs no scrolling.
        const Integer Pos = ScrollToShow(Row, FColCount, FGeo, ScrollBar1->Position(), boxScroll->Height());
        if (Pos >= 0) ScrollBar1->SetPosition(Pos);
    };
}

Integer TfrmImageGallery::ImageCount(Integer Category)
{
    try {
        TDataTable* T = ImageTableOf(Category);
        return T ? T->ItemCount() : 0;
    } catch (const ETableNotOpened&) {
        // Another program holds it: the count the catalogue kept, until the
        // category is opened (which says so).
        return Category >= 0 && Category < FTypeDT->ItemCount() ? RowInt(FTypeDT->GetItem(Category), ccCount) : 0;
    }
}

// Tries to open the table, so a true result leaves it loaded for the caller. On failure the reason
// is queued, and the caller only has to stop.
bool TfrmImageGallery::TableReadable(Integer Category)
{
    try {
        ImageTableOf(Category);
        return true;
    } catch (const ETableNotOpened& E) {
        TellTableRefused(E.FileName(), E.Fault());
    }
    return false;
}

void TfrmImageGallery::TellTableRefused(const String& FileName, TFileFault Fault)
{
    TellAfterInput(TableRefusedMessage(FileName, Fault));
}

// Queues the text and posts a message instead of opening a box now, because a box in the middle of
// a tree or mouse event would take over the input that is still being handled.
void TfrmImageGallery::TellAfterInput(const String& Text)
{
    FAfterInput.push_back(Text);
    PostMessageW(Handle(), WM_GALLERY_NOTICE, 1, 0);
}

// Deletes the files of removed rows and gathers those that would not go into one message. Their
// rows are gone by then, so such files fall to the clean-up of unnamed files at a later opening.
void TfrmImageGallery::DeleteStoredFiles(const std::vector<String>& Names)
{
    std::vector<String> Left;
    for (const String& Name : Names) {
        const std::vector<String> L = FStore->DeleteStoredFile(Name);
        Left.insert(Left.end(), L.begin(), L.end());
    }
    if (!Left.empty()) TellAfterInput(FilesNotDeletedMessage(Left));
}

TRow* TfrmImageGallery::AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind)
{
    return FTypeDT->GetItem(FStore->AppendCategory(Name, Parent, Position, Kind));
}

// Cuts the window's ties to a table that is loaded and does not load one for the purpose. The
// handlers hold this window's pointer, and FDT must not go on naming a table that has been let go.
void TfrmImageGallery::FreeTable(Integer Category)
{
    // The store keeps its tables; an emptied one is written empty.
    if (TDataTable* T = FStore->IsImageTableLoaded(Category) ? FStore->ImageTable(Category) : nullptr) {
        T->OnDataChanged = nullptr;
        T->OnRowIndexChanged = nullptr;
        if (T == FDT) FDT = nullptr;
    }
}

// Empties the table and writes the empty file at once, without waiting for the next save.
void TfrmImageGallery::ClearTable(Integer Category)
{
    if (TDataTable* T = FStore->ImageTable(Category)) {
        T->Empty();
        T->SaveAs(FStore->ImageTableFileName(Category));
    }
}

// ---------------------------------------------------------------------------
// Categories

void TfrmImageGallery::LoadData(Integer Index)
{
    // A successful Navigate leaves the opening to the tree's change event, which ends in
    // TreeChange. The direct call covers the case where it reports false, so the category is
    // opened either way.
    if (!tvType->Navigate(Index)) OpenCategory(Index, true);
}

void TfrmImageGallery::TreeChange(TObject*, TTreeNode* Node)
{
    if (tvType->Pending() || !Node) return;
    if (FAdding) {
        // The images go into the category shown: the tree stays on it until
        // the add ends, so that it never names another than the grid shows.
        // The category clicked opens then.
        TTreeNode* Shown = tvType->NodeOfRow(FTypeIndex);
        if (Shown && Shown != Node) {
            FClickedDuringAdd = THySkinTreeView::RowOf(Node);
            tvType->SetSelected(Shown);
        }
        return;
    }
    // Also set while TreeChange puts the selection back below, which raises this same event again.
    if (FPending) return;
    if (!TableReadable(THySkinTreeView::RowOf(Node))) {
        // The category shown stays, and the tree with it.
        if (TTreeNode* Shown = tvType->NodeOfRow(FTypeIndex); Shown && Shown != Node) {
            // Held only while the selection is put back and released on leaving the block, even if
            // the call throws.
            FPending = true;
            auto Done = ScopeExit([this] { FPending = false; });
            tvType->SetSelected(Shown);
        }
        return;
    }
    OpenCategory(THySkinTreeView::RowOf(Node), true);
    FPreviousNode = Node;
    const String Path = tvType->GetNodePathString(Node, PathJoin);
    lblPath->SetCaption(Path);
    SetCaption(Path);
}

// Shows a category; -1 shows the present one again. The rename box is closed first, since it still
// refers to a row of the old table. Then come the tiles, the sort and the refresh, in that order,
// because the refresh places the tiles by the final row order. The selection starts empty, so Edit
// and Insert are off.
void TfrmImageGallery::OpenCategory(Integer Index, bool IsToTop)
{
    EndRename();
    // A table another program holds: said, and the category shown stays.
    if (Index >= 0 && !TableReadable(Index)) return;
    if (Index >= 0) FTypeIndex = Index;
    FDT = FTypeIndex >= 0 ? ImageTableOf(FTypeIndex) : nullptr;
    CreateTiles();
    // The table carries its own mark that it needs sorting, so a category that is already in order
    // is not sorted at each opening.
    if (FDT && CfgBool(GalleryRow, G::SortAutomatically) && FDT->GetProp(ImagePropNeedsSort)->AsBool()) SortImages();
    RefreshData(IsToTop);
    SelectImage(-2);
    sbEdit->SetEnabled(false);
    sbInsert->SetEnabled(false);
    DoReadImage();
}

void TfrmImageGallery::pmTypePopup(TObject*)
{
    TTreeNode* N = tvType->SelectNode();
    TRow* R = N ? static_cast<TRow*>(N->Data()) : nullptr;
    // A category can be deleted only if it has no subcategories, is not the last one and is not
    // protected. DeleteCategory repeats the first two tests, but the protected flag is checked
    // only here.
    muTypeDelete->SetEnabled(N && !N->HasChildren() && tvType->Items()->Count() >= 2 && R &&
                             !RowBool(R, ccProtected));
}

void TfrmImageGallery::muTypeNewClick(bool Child)
{
    TTreeNode* N = tvType->SelectNode();
    if (!N) return;
    tvType->CreateNode(N, GetLangText(CommonText::NewCategoryName), Child, 0, 0);
    tvType->ModifyNodeName(false);
}

// Asks, makes sure the table can be read, deletes the table's file, then the pictures, and removes
// the tree node last. Each early return comes before the first picture is touched, so a refusal
// leaves the category whole.
void TfrmImageGallery::DeleteCategory(Integer Index, bool Confirm)
{
    TTreeNode* N = tvType->NodeOfRow(Index);
    if (!N || N->HasChildren() || tvType->Items()->Count() < 2) return;
    if (Confirm) {
        const String Text = DeleteCategoryQuestion(N->Text());
        const bool Yes = this->Confirm ? this->Confirm(Text)
                                       : Application->MessageBox(Text, GetLangText(CommonText::Confirm),
                                                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        if (!Yes) return;
    }
    if (!TableReadable(Index)) return;
    TDataTable* T = FStore->ImageTable(Index);
    // A table another program holds stays, and so do the category and its
    // pictures: deleted without it, they would come back without their files.
    const String TableFile = FStore->ImageTableFileName(Index);
    if (!DeleteFile(TableFile)) {
        const TFileFault Fault = RenameFault(TableFile);
        // A failed delete counts only if the file is still there. A table that has no file on disk
        // also fails to delete, and the category may go then.
        if (FileExists(TableFile)) {
            TellTableRefused(TableFile, Fault);
            return;
        }
    }
    if (T) {
        std::vector<String> Names;
        // Runs from the end, so that removing a row does not shift the rows still to come.
        for (Integer I = T->ItemCount() - 1; I >= 0; --I) {
            Names.push_back(T->GetItem(I)->GetItem(icFile)->Text());
            T->RemoveItemByIndex(I);
        }
        DeleteStoredFiles(Names);
    }
    const bool Shown = Index == FTypeIndex;
    tvType->DeleteNode(Index);
    // Deleting a category that was not on show leaves the grid alone.
    if (Shown && tvType->Selected()) OpenCategory(THySkinTreeView::RowOf(tvType->Selected()), true);
}

// Handles both kinds of drop on the tree. A moved category only needs its path shown anew; tiles
// dropped on a category have their rows moved to that category's table, while the stored picture
// files stay where they are.
void TfrmImageGallery::TreeDropFinished(TObject* Sender, TTreeNode* SrcNode, TTreeNode* DesNode)
{
    if (Sender == tvType) {
        // A category was moved.
        const String Path = tvType->GetNodePathString(SrcNode, PathJoin);
        lblPath->SetCaption(Path);
        SetCaption(Path);
        return;
    }
    const Integer Target = THySkinTreeView::RowOf(DesNode);
    if (!DesNode || Target == FTypeIndex || !FDT || Target < 0 || !TableReadable(Target)) return;
    TDataTable* Dest = ImageTableOf(Target);
    if (!Dest) return;
    const std::vector<Integer> Rows = SelectedRows(FDT);
    // The last row goes first, so the remaining numbers stay valid: with rows 2 and 5 selected,
    // removing 5 leaves 2 where it was.
    for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) {
        TRow* R = FDT->GetItem(*It);
        TRow* Copy = Dest->AddItem(R, true);
        // The copy takes over the selected and hover marks, which would otherwise show in the
        // other category when it is opened.
        SetRowBool(Copy, icSelected, false);
        SetRowBool(Copy, icHot, false);
        // The store finds an item's category by its id, as EditImage relies on, so the change has
        // to be recorded there too.
        FStore->SetItemCategory(RowInt(R, icId), Target);
        FDT->RemoveItemByIndex(*It);
    }
    Dest->GetProp(ImagePropNeedsSort)->SetAsBool(true);
    // No current row is left after the move. TileEndDrag reads this as a sign that the drag was
    // not a plain click.
    FDT->SetRowIndex(-1);
    RefreshData(false);
    tvType->RefreshNodeText(Target);
    // The moved rows took the selection with them: Edit and Insert have nothing left to act on.
    ShowImageInfo();
    UpdateButtons();
}

// ---------------------------------------------------------------------------
// Tiles

TPaintBox32* TfrmImageGallery::Tile(Integer Index) const
{
    return Index >= 0 && Index < TileCount() ? FImgBox[static_cast<size_t>(Index)] : nullptr;
}

Integer TfrmImageGallery::TileIndexOf(TObject* Sender) const
{
    // A tile's tag is its position.
    auto* C = dynamic_cast<TControl*>(Sender);
    const Integer I = C ? static_cast<Integer>(C->Tag()) : -1;
    // The tag alone is not enough: another control may carry tag 0 as well, so the tile at that
    // position has to be the sender itself.
    return Tile(I) == Sender ? I : -1;
}

// Only ever adds tiles. After a category of 200 pictures, one of 10 keeps the other 190 tiles, and
// PlaceTile hides them.
void TfrmImageGallery::CreateTiles()
{
    const Integer Need = FDT ? FDT->ItemCount() : 0;
    // The Chinese font has come with Windows since version 6, so older systems get Tahoma.
    const bool Chinese = LangColumn == 0 && Win32MajorVersion >= 6;
    while (TileCount() < Need) {
        auto* T = new TPaintBox32(boxScroll);
        T->SetBufferOversize(0);
        T->Font()->SetName(Chinese ? u"微软雅黑" : u"Tahoma");
        T->Font()->SetSize(8);
        // Read before the tile joins the list, so the count is exactly the position the tile is
        // about to take.
        T->SetTag(TileCount());
        T->SetVisible(false);
        T->SetBounds(0, 0, FGeo.ImageWidth, FGeo.ImageHeight);
        T->SetParent(boxScroll);
        T->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) {
            TileMouseDown(S, B, Sh, X, Y);
        };
        T->OnDblClick = [this](TObject* S) { TileDblClick(S); };
        T->OnMouseEnter = [this](TObject* S) { TileHover(S, true); };
        T->OnMouseLeave = [this](TObject* S) { TileHover(S, false); };
        T->OnDragOver = [this](TObject* S, TObject* Src, Integer X, Integer Y, TDragState St, bool& A) {
            TileDragOver(S, Src, X, Y, St, A);
        };
        T->OnDragDrop = [](TObject*, TObject*, Integer, Integer) {};
        T->OnEndDrag = [this](TObject* S, TObject* Tg, Integer X, Integer Y) { TileEndDrag(S, Tg, X, Y); };
        // The tile draws from the row its tag names at that moment, so sorting or moving rows
        // needs a redraw but no new tiles.
        T->OnPaintBuffer = [this, T](TObject*) { DrawTile(static_cast<Integer>(T->Tag()), true); };
        FImgBox.push_back(T);
    }
}

// The open rename box lies over a tile that is about to move, so it is closed first.
void TfrmImageGallery::AdjustThumbPosition()
{
    EndRename();
    FColCount = GridColumns(pnlImage->Width() - ScrollBar1->Width(), 0, FGeo);
    for (Integer I = 0; I < TileCount(); ++I) PlaceTile(I);
}

// Works out the scroll bar from the row count; FColCount must already hold the present number of
// columns. Ten pictures in four columns need (10 + 3) / 4 = 3 rows. With a page of 500 and a view
// of 300 the range is 0 to 499, the position goes up to 200 and the bar's page is 300. With a page
// of 100 the position is 0 and the bar is disabled.
void TfrmImageGallery::UpdateScrollRange(bool ResetPosition)
{
    const Integer Rows = FDT ? (FDT->ItemCount() + FColCount - 1) / FColCount : 0;
    const Integer Page = Rows * FGeo.DisplayHeight + GridMargin;
    const Integer View = std::max<Integer>(boxScroll->Height(), 1);
    const Integer Max = std::max<Integer>(Page - 1, 0);
    // The bar's page is at most the range: a larger one would put the
    // position below 0 and the tiles of a short category down the view.
    ScrollBar1->SetRange(0, Max, ResetPosition ? 0 : std::min(ScrollBar1->Position(), std::max<Integer>(Page - View, 0)),
                         std::min(View, Max + 1));
    ScrollBar1->SetEnabled(Page > View);
}

// The usual call after rows were added, removed or reordered. Columns come first because the range
// depends on them, and the range comes before the tiles because they are placed by the bar's
// position.
void TfrmImageGallery::RefreshData(bool IsToTop)
{
    FColCount = GridColumns(pnlImage->Width() - ScrollBar1->Width(), 0, FGeo);
    UpdateScrollRange(IsToTop);
    RefreshThumb(-1);
    if (FTypeIndex >= 0) tvType->RefreshNodeText(FTypeIndex);
    ShowImageInfo();
}

void TfrmImageGallery::RefreshThumb(Integer Index)
{
    FColCount = GridColumns(pnlImage->Width() - ScrollBar1->Width(), 0, FGeo);
    if (Index < 0) {
        for (Integer I = 0; I < TileCount(); ++I) DrawTile(I);
        return;
    }
    DrawTile(Index);
}

// Returns whether the tile is in view, which DrawTile uses to skip the rest. Tiles beyond the last
// row of the table are hidden here as well.
bool TfrmImageGallery::PlaceTile(Integer Index)
{
    TPaintBox32* Box = Tile(Index);
    if (!Box) return false;
    const TRect Place = TileBounds(Index, FColCount, FGeo, ScrollBar1->Position());
    // Only the tiles in view show: a tile out of view needs no window until
    // it comes into view (a category of a thousand photos would otherwise
    // make and place a thousand windows before its first screen), and keeps
    // its place until then. A dragged tile scrolled away keeps the mouse.
    const bool Shown = FDT && Index < FDT->ItemCount() && Place.Bottom > 0 && Place.Top < boxScroll->Height();
    if (!Shown) {
        Box->SetVisible(false);
        return false;
    }
    Box->SetBounds(Place.Left, Place.Top, FGeo.ImageWidth, FGeo.ImageHeight);
    Box->SetVisible(true);
    return true;
}

// Has two uses. Called normally it places the tile and marks it for painting; called from the
// tile's own paint event, with Painting true, it fills the buffer. Drawing on the first kind of
// call would repeat the work for each change.
void TfrmImageGallery::DrawTile(Integer Index, bool Painting)
{
    if (!PlaceTile(Index)) return;
    TPaintBox32* Box = Tile(Index);
    // The tile's paint draws it (once, however often it changed before).
    if (!Painting) {
        Box->Invalidate();
        return;
    }
    TBitmap32& B = *Box->Buffer();
    B.SetSize(FGeo.ImageWidth, FGeo.ImageHeight);
    B.Clear(TColor32(0xFFFFFFFF));
    TRow* R = FDT->GetItem(Index);
    // A tile both selected and under the mouse shows the selected look.
    if (RowBool(R, icSelected))
        DrawItemHighlight(&B, 0, 0, FGeo.ImageWidth, FGeo.ImageHeight, 1);
    else if (RowBool(R, icHot))
        DrawItemHighlight(&B, 0, 0, FGeo.ImageWidth, FGeo.ImageHeight, 2);
    // Until a worker has delivered the thumbnail, the tile shows just its background and name.
    if (auto* Thumb = R->Data().As<TBitmap32>()) {
        const Integer TW = RowInt(R, icThumbW), TH = RowInt(R, icThumbH);
        const TPoint O = ThumbOrigin(TW, TH, FGeo);
        // The dark part of the shadow bitmap starts at 3, 3, so drawing it 3 to the left and above
        // puts its corner under the thumbnail's corner.
        B.Draw(O.X - 3, O.Y - 3, ThumbShadow(TW, TH));
        Thumb->SetDrawMode(dmOpaque);
        B.Draw(O.X, O.Y, Thumb);
        B.Font()->Assign(Box->Font());
        if (RowBool(R, icThumbFailed)) {
            const String Failed = GetLangText(GalleryText::CannotRead);
            B.TextoutW((FGeo.ImageWidth - B.TextWidth(Failed)) / 2, 15, Failed);
        }
    }
    const String Name = R->GetItem(icName)->Text();
    if (!Name.empty()) {
        B.Font()->Assign(Box->Font());
        TRect CR{0, FGeo.ImageHeight - CaptionStrip, FGeo.ImageWidth - 1, FGeo.ImageHeight};
        const bool Narrow = B.TextWidth(Name) < FGeo.ImageWidth;
        // A name that fits is centred. A longer one is aligned left, so that its beginning stays
        // readable and the end is cut off.
        B.TextoutW(CR, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (Narrow ? DT_CENTER : DT_LEFT), Name);
    }
}

TBitmap32* TfrmImageGallery::ThumbShadow(Integer TW, Integer TH)
{
    // The photos of a gallery mostly share a few sizes: a shadow is blurred once per size.
    std::unique_ptr<TBitmap32>& Shadow = FShadows[{TW, TH}];
    if (Shadow) return Shadow.get();
    // The lookup above has already added the new slot, so the 33rd size empties the cache.
    // Clearing also destroys the slot that Shadow refers to, which is why the function starts over
    // instead of going on with it.
    if (FShadows.size() > 32) {
        FShadows.clear();
        return ThumbShadow(TW, TH);
    }
    Shadow = std::make_unique<TBitmap32>();
    // The 10 extra pixels leave room for the blur. For a thumbnail 100 wide the bitmap is 110 wide
    // and filled from 3 to 105; drawn 3 to the left, the fill reaches 2 beyond the thumbnail's
    // right edge before blurring.
    Shadow->SetSize(TW + 10, TH + 10);
    Shadow->Clear(0);
    Shadow->FillRectS(3, 3, Shadow->Width() - 5, Shadow->Height() - 5, TColor32(0xFF000000));
    for (Integer I = 0; I < 5; ++I) Gaussian3x3(Shadow.get(), Shadow.get());
    Shadow->SetDrawMode(dmBlend);
    Shadow->SetMasterAlpha(115);
    return Shadow.get();
}

// Ignored while pictures are being added, and for a tile that has no row in the present table.
void TfrmImageGallery::TileHover(TObject* Sender, bool Over)
{
    if (FPending || !FDT) return;
    const Integer I = TileIndexOf(Sender);
    if (I < 0 || I >= FDT->ItemCount()) return;
    SetRowBool(FDT->GetItem(I), icHot, Over);
    DrawTile(I);
}

void TfrmImageGallery::ShowSizeHint()
{
    // The slider's value is set once before the window is shown: no balloon then.
    if (!FLoaded || !Visible() || !sliderImageSize->HandleAllocated()) return;
    const Integer V = sliderImageSize->Value();
    Hint1->SetTitle(ThumbnailSizeTitle(V, ThumbGeometry(V).ThumbHeight));
    POINT P;
    ::GetCursorPos(&P);
    const TPoint Top = sliderImageSize->ClientToScreen(Point(0, 0));
    Hint1->ShowHint(Point(P.x, Top.Y + 35));
}

// The thumbnails in memory have the old size, so those of all loaded tables are dropped, not just
// those on show. The geometry changes before the refresh that uses it, and the workers are woken
// last, when GetImageInfo can hand out the new size.
void TfrmImageGallery::SetThumbSize(Integer Value)
{
    FStore->ForEachLoadedTable([](Integer, TDataTable* T) {
        for (Integer I = 0; I < T->ItemCount(); ++I) T->GetItem(I)->Data().Clear();
    });
    FGeo = ThumbGeometry(Value);
    ScrollBar1->SetSmallChange(FGeo.DisplayHeight / 2);
    ScrollBar1->SetLargeChange(FGeo.DisplayHeight);
    pnlMove->SetHeight(FGeo.ImageHeight);
    RefreshData(true);
    if (TCell* C = Cfg(GalleryRow, G::ThumbSize)) C->SetValue(Value);
    DoReadImage();
}

// ---------------------------------------------------------------------------
// The worker

void TfrmImageGallery::DoReadImage()
{
    // All workers are woken, however little there is to do; those that find no wanted row get OK
    // as false.
    for (auto& T : FReadImageThreads) T->Wake();
}

void TfrmImageGallery::RefreshImage(Integer ItemId)
{
    // Finds the item only in the category shown. For an id that is not there the call does no more
    // than wake the workers.
    if (!FDT) return;
    const Integer I = FDT->IndexOfValue(icId, ItemId);
    if (I >= 0) FDT->GetItem(I)->Data().Clear();
    DoReadImage();
}

// Category and id are compared together, so a job still running for a category shown earlier is
// recognised after a switch and back.
bool TfrmImageGallery::ThumbInFlight(Integer Category, Integer ItemId) const
{
    return std::any_of(FReadJobs.begin(), FReadJobs.end(),
                       [&](const TReadJob& J) { return J.Category == Category && J.ItemId == ItemId; });
}

// Gives a worker its next picture from the category shown. A row is wanted while it has no
// thumbnail and no other worker is reading it. The choice is made anew on each request, so
// scrolling or changing category redirects the work without cancelling anything.
void TfrmImageGallery::GetImageInfo(size_t Worker, String& FileName, Integer& ThumbWidth, Integer& ThumbHeight,
                                    bool& OK)
{
    OK = false;
    // Cleared before the search, or the worker's own finished job would still count as being read.
    FReadJobs[Worker] = TReadJob();
    if (!FDT) return;
    auto Wanted = [&](Integer I) {
        TRow* R = FDT->GetItem(I);
        return !R->Data() && !ThumbInFlight(FTypeIndex, RowInt(R, icId));
    };
    // The tiles in view first, then the rest from the top.
    Integer I = -1;
    const std::pair<Integer, Integer> View =
        TilesInView(FDT->ItemCount(), FColCount, FGeo, ScrollBar1->Position(), boxScroll->Height());
    for (Integer J = View.first; J < View.second && I < 0; ++J)
        if (Wanted(J)) I = J;
    for (Integer J = 0; J < FDT->ItemCount() && I < 0; ++J)
        if (Wanted(J)) I = J;
    if (I < 0) return;
    TRow* R = FDT->GetItem(I);
    FileName = FFilePath + R->GetItem(icFile)->Text();
    // The job is remembered by category and id and not by row number, because rows can be sorted,
    // moved or deleted while the picture is being decoded.
    FReadJobs[Worker] = {FTypeIndex, RowInt(R, icId)};
    ThumbWidth = FGeo.ThumbWidth;
    ThumbHeight = FGeo.ThumbHeight;
    OK = true;
}

// Takes a finished thumbnail back and stores it with the picture's size in its row. The category
// may have changed meanwhile: the result is still kept in its own table and only the drawing is
// skipped.
void TfrmImageGallery::SetImageInfo(size_t Worker, Integer ImageWidth, Integer ImageHeight, Integer ThumbWidth,
                                    Integer ThumbHeight, TBitmap32* D, bool Error)
{
    // Takes ownership at once, so the bitmap is freed when the row has gone and the function
    // returns early.
    std::unique_ptr<TBitmap32> Owned(D);
    const TReadJob Job = FReadJobs[Worker];
    FReadJobs[Worker] = TReadJob();
    // Asks for loaded tables only, so a late result does not cause a table to be opened.
    TDataTable* T = FStore->IsImageTableLoaded(Job.Category) ? FStore->ImageTable(Job.Category) : nullptr;
    const Integer I = T ? T->IndexOfValue(icId, Job.ItemId) : -1;
    if (I < 0) return;
    TRow* R = T->GetItem(I);
    TDateTime Written = 0;
    if (FReadImageThreads[Worker]->FileWritten(Written)) RowCell(R, icWritten)->SetText(DateTimeCellText(Written));
    RowCell(R, icWidth)->SetValue(ImageWidth);
    RowCell(R, icHeight)->SetValue(ImageHeight);
    RowCell(R, icThumbW)->SetValue(ThumbWidth);
    RowCell(R, icThumbH)->SetValue(ThumbHeight);
    SetRowBool(R, icThumbFailed, Error);
    // From here on the row counts as done, and GetImageInfo passes over it until its data is
    // cleared.
    R->Data().Own(std::move(Owned));
    if (Job.Category == FTypeIndex && T == FDT) DrawTile(I);
}

// ---------------------------------------------------------------------------
// Selection

void TfrmImageGallery::SelectImage(Integer IMIndex, bool IsInvert)
{
    // The qualifier is needed: without it the call would find this method and not the function
    // that works on the table.
    Gallery::SelectImage(FDT, IMIndex, IsInvert);
    ShowImageInfo();
}

void TfrmImageGallery::UpdateButtons()
{
    const size_t N = FDT ? SelectedRows(FDT).size() : 0;
    // Editing takes exactly one picture, inserting takes any number from one up.
    sbEdit->SetEnabled(N == 1);
    sbInsert->SetEnabled(N >= 1);
}

// Describes the selection in the message line. Two or more pictures give a count, otherwise the
// current row gives its file, size, dimensions and time. Without a current row the line is empty,
// even if one picture is still marked.
void TfrmImageGallery::ShowImageInfo()
{
    const std::vector<Integer> Sel = FDT ? SelectedRows(FDT) : std::vector<Integer>();
    const Integer Cur = FDT ? FDT->RowIndex() : -1;
    if (Sel.size() >= 2) {
        lblMsg->SetCaption(GetLangText(GalleryText::Selected) + u" " + IntToStr(static_cast<Integer>(Sel.size())) +
                           u" " + GetLangText(GalleryText::Images));
        lblMsg->SetHint(String());
        return;
    }
    if (Cur < 0) {
        lblMsg->SetCaption(String());
        lblMsg->SetHint(String());
        return;
    }
    TRow* R = FDT->GetItem(Cur);
    const TDateTime Written = DateTimeCellValue(R->GetItem(icWritten)->Text(), 0);
    lblMsg->SetCaption(UpperCase(R->GetItem(icFile)->Text()) + u"  |  " + FormatFileSize(RowInt(R, icSize)) +
                       u"  |  " + IntToStr(RowInt(R, icWidth)) + u"\u00d7" + IntToStr(RowInt(R, icHeight)) +
                       u"  |  " + DateTimeToStr(Written));
    lblMsg->SetHint(GetLangText(GalleryText::ClickNameHint));
}

void TfrmImageGallery::Navigate(Integer Direction, bool& Handled)
{
    // Arrow keys steer the grid only while it has the focus, so the tree and the rename box keep
    // their own keys.
    if (!pnlImage->Focused() && !boxScroll->Focused()) return;
    // Set before the table is tested, so the key counts as used even when there is nothing to move
    // through.
    Handled = true;
    if (!FDT) return;
    const Integer To = NavigateTarget(FDT->RowIndex(), FDT->ItemCount(), FColCount, Direction);
    if (To >= 0) SelectImage(To);
}

void TfrmImageGallery::BoxMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    EndRename();
    if (Button == mbRight) {
        const TPoint P = boxScroll->ClientToScreen(Point(X, Y));
        pmGroup->Popup(P.X, P.Y);
        return;
    }
    if (Button != mbLeft) return;
    // The start point is kept apart from the rectangle because TimerDragTimer moves it when the
    // view scrolls.
    FSelectStart = Point(X, Y);
    FSelectRect = Rect(X, Y, X, Y);
    FSelecting = true;
    FSelectDrawn = false;
    StartDragTimer();
    // Dropping the current row lets the message line follow the band instead of the last picture.
    if (FDT) FDT->SetRowIndex(-1);
}

// DrawFocusRect inverts the pixels, so drawing the same rectangle a second time removes it.
// FSelectDrawn tells whether a band is on screen, and each call has to keep to that pairing. The
// corners are sorted first because a drag up or to the left gives a right edge smaller than the
// left.
void TfrmImageGallery::DrawBand()
{
    if (!boxScroll->HandleAllocated()) return;
    TClientDC DC(boxScroll->Handle());
    const TRect& R = FSelectRect;
    RECT W{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
           std::max(R.Top, R.Bottom)};
    ::DrawFocusRect(DC, &W);
}

void TfrmImageGallery::BoxMouseMove(TObject*, TShiftState, Integer X, Integer Y)
{
    if (!FSelecting || !FDT) return;
    // The old band is removed while FSelectRect still holds its corners; after the next line they
    // would be lost.
    if (FSelectDrawn) DrawBand();
    FSelectRect = Rect(FSelectStart.X, FSelectStart.Y, X, Y);
    // Each tile is tested against the whole band again, so pictures the band has left lose their
    // selection.
    for (Integer I = 0; I < FDT->ItemCount(); ++I) {
        const bool Pick = BandPicksTile(FSelectRect, TileBounds(I, FColCount, FGeo, ScrollBar1->Position()), FGeo);
        // Writing only real changes matters here, as each write to this cell repaints a tile at
        // once.
        if (RowBool(FDT->GetItem(I), icSelected) != Pick) SetRowBool(FDT->GetItem(I), icSelected, Pick);
    }
    DrawBand();
    FSelectDrawn = true;
    ShowImageInfo();
}

void TfrmImageGallery::BoxMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    // Releasing another button, or a press that began elsewhere, does not end a band.
    if (Button != mbLeft || !FSelecting) return;
    if (FSelectDrawn) DrawBand();
    else SelectImage(-2);  // a click on empty space deselects all
    FSelecting = false;
    FSelectDrawn = false;
    SkinClock()->StopTimer(this, TimerDragId);
}

// One timer serves both the selection band and the dragging of tiles. BoxMouseUp and TileEndDrag
// each stop it.
void TfrmImageGallery::StartDragTimer()
{
    SkinClock()->StartTimer(this, TimerDragId, DragScrollDelay, [this] { TimerDragTimer(nullptr); });
}

bool TfrmImageGallery::DragTimerRunning() const { return SkinClock()->TimerRunning(this, TimerDragId); }
bool TfrmImageGallery::InitTimerRunning() const { return SkinClock()->TimerRunning(this, TimerInitId); }

// Scrolls the grid while a drag is held above or below the tile area, one small step per tick.
// Inside the area it does nothing, and a pointer beside it scrolls nothing either. With a step of
// 80 and the position at 50, a pointer above moves the view by -50, so it stops exactly at the
// top.
void TfrmImageGallery::TimerDragTimer(TObject*)
{
    POINT P;
    ::GetCursorPos(&P);
    const TPoint C = boxScroll->ScreenToClient(Point(P.x, P.y));
    if (C.X >= 0 && C.Y >= 0 && C.X < boxScroll->Width() && C.Y < boxScroll->Height()) return;
    pnlMove->SetVisible(false);
    const Integer Step = ScrollBar1->SmallChange();
    const Integer Max = ScrollBar1->Max() - boxScroll->Height();
    Integer Moved = 0;
    if (C.Y < 0 && ScrollBar1->Position() > 0) Moved = -std::min(Step, ScrollBar1->Position());
    else if (C.Y >= boxScroll->Height() && ScrollBar1->Position() < Max)
        Moved = std::min(Step, Max - ScrollBar1->Position());
    if (!Moved) return;
    // The band is removed before the view moves, because afterwards its old place would no longer
    // match; the next mouse move draws it again.
    if (FSelectDrawn) DrawBand();
    FSelectDrawn = false;
    ScrollBar1->SetPosition(ScrollBar1->Position() + Moved);
    // Keeps the band tied to the picture where it began: scrolling down by 80 moves the start
    // point up by 80, possibly above the visible area.
    FSelectStart.Y -= Moved;
}

// ---------------------------------------------------------------------------
// Pressing and dragging tiles

void TfrmImageGallery::TileMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // The press that belongs to a double click is dropped once, since TileDblClick has already
    // acted on it.
    if (FDblClick) {
        FDblClick = false;
        return;
    }
    EndRename();
    const Integer Row = TileIndexOf(Sender);
    if (!FDT || Row < 0 || Row >= FDT->ItemCount()) return;
    // The tile area takes the focus so that the arrow keys reach Navigate.
    if (boxScroll->CanFocus()) boxScroll->SetFocus();
    if (Button == mbRight) {
        FDT->SetRowIndex(Row);
        // A right press inside a selection keeps it whole, so the menu can act on all of it;
        // elsewhere the pressed tile becomes the selection.
        if (!RowBool(FDT->GetItem(Row), icSelected)) Gallery::SelectImage(FDT, Row, false);
        ShowImageInfo();
        pmImagePopupAt(Row, Tile(Row)->ClientToScreen(Point(X, Y)));
        return;
    }
    if (Button != mbLeft) return;
    const bool Ctrl = Shift & ssCtrl, Sh = Shift & ssShift;
    PressSelect(FDT, Row, Ctrl, Sh);
    // Ctrl only changes the selection, and Shift with another current row extends it, so neither
    // starts a drag. The drag variables are reset here because TileEndDrag judges by them whether
    // a tile was dropped or merely clicked.
    if (!Ctrl && !(Sh && FDT->RowIndex() >= 0 && FDT->RowIndex() != Row)) {
        FDragStartIndex = Row;
        FDragOverIndex = -1;
        FDragOverMode = -1;
        StartDragTimer();
        tvType->OpenTimer();
        Tile(Row)->BeginDrag(false);
    }
    ShowImageInfo();
}

void TfrmImageGallery::pmImagePopupAt(Integer Row, const TPoint& Screen)
{
    // These items are switched off first and only turned on for a single picture, so a larger
    // selection leaves what is not in this list, such as Delete.
    for (TMenuItem* I : {muImageCopy, muImageEdit, muImageCopyPath, muImageCopyFile, muImageRename, muImageSaveAs,
                         muImageToDesktop, muImageOpenPath})
        I->SetEnabled(false);
    const std::vector<Integer> Sel = SelectedRows(FDT);
    if (Sel.size() == 1) {
        TRow* R = FDT->GetItem(Sel[0]);
        // A picture whose thumbnail failed cannot usefully be copied or edited, and is not offered
        // for either.
        if (RowBool(R, icThumbFailed)) {
            muImageCopyPath->SetEnabled(true);
        } else {
            const bool Exists = FileExists(FFilePath + R->GetItem(icFile)->Text());
            for (TMenuItem* I : {muImageCopy, muImageEdit, muImageRename, muImageCopyFile}) I->SetEnabled(Exists);
            muImageOpenPath->SetEnabled(true);
        }
    }
    FMenuRow = Row;
    pmImage->Popup(Screen.X, Screen.Y);
}

void TfrmImageGallery::TileDblClick(TObject*)
{
    FDblClick = true;
    InsertSelected();
}

void TfrmImageGallery::TileDragOver(TObject* Sender, TObject* Source, Integer X, Integer, TDragState, bool& Accept)
{
    // Only tiles of this grid are accepted; a category dragged over from the tree is turned away.
    Accept = TileIndexOf(Source) >= 0;
    if (!Accept) return;
    const Integer I = TileIndexOf(Sender);
    FDragOverIndex = I;
    // The horizontal position within the tile decides the drop mode, and the red marker is placed
    // by the same mode that ReorderRows gets later. The marker's visibility also tells TileEndDrag
    // that there is a place to drop.
    FDragOverMode = TileDropMode(X, FGeo.ImageWidth);
    const TPoint P = DropMarkerPos(I, FDragOverMode, FColCount, FGeo, ScrollBar1->Position());
    pnlMove->SetBounds(P.X, P.Y, 2, FGeo.ImageHeight);
    pnlMove->SetVisible(true);
    pnlMove->BringToFront();
}

// Ends each press on a tile, whether it was dragged or not. A visible marker means a reorder, a
// missing current row means the tiles went to another category, and anything else is a plain
// click. The timers are stopped in all three cases, before the table is tested.
void TfrmImageGallery::TileEndDrag(TObject* Sender, TObject*, Integer, Integer Y)
{
    tvType->CloseTimer();
    SkinClock()->StopTimer(this, TimerDragId);
    if (!FDT) return;
    if (pnlMove->Visible() && FDragOverIndex >= 0 && FDragStartIndex >= 0) {
        const Integer Cur = ReorderRows(FDT, SelectedRows(FDT), FDragStartIndex, FDragOverIndex, FDragOverMode);
        FDT->SetRowIndex(Cur);
        RefreshData(false);
        FDragStartIndex = -1;
        pnlMove->SetVisible(false);
        return;
    }
    pnlMove->SetVisible(false);
    // TreeDropFinished leaves the current row at -1 after moving tiles, so nothing here may treat
    // the event as a click.
    if (FDT->RowIndex() < 0) {
        FDragStartIndex = -1;
        tvType->Invalidate();
        return;
    }
    // A plain click.
    Gallery::SelectImage(FDT, FDT->RowIndex(), false);
    ShowImageInfo();
    FDragStartIndex = -1;
    TPoint P;
    ::GetCursorPos(reinterpret_cast<POINT*>(&P));
    if (auto* T = dynamic_cast<TControl*>(Sender)) {
        const TPoint C = T->ScreenToClient(P);
        (void)Y;
        // A click on the name below the thumbnail opens the rename box, which is mode 9 of
        // EditImage.
        if (C.X >= 0 && C.X < T->Width() && InCaptionStrip(C.Y, FGeo)) EditImage(-1, 9);
    }
}

// ---------------------------------------------------------------------------
// Commands

void TfrmImageGallery::sbAddClick(TObject*)
{
    TOpenDialog Dlg(this);
    Dlg.SetOptions(Dlg.Options() | ofAllowMultiSelect | ofFileMustExist);
    Dlg.SetFilter(
        GetLangText(CommonText::ImageFiles) +
        u" (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.wmf;*.emf;*.ico;)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.wmf;*.emf;*.ico");
    // A remembered folder that no longer exists is passed over, and the dialog chooses its own
    // start.
    if (TCell* C = Cfg(ConfigRow::Editor, EditorCell::PictureFolder); C && DirectoryExists(C->Text()))
        Dlg.SetInitialDir(C->Text());
    if (!Dlg.Execute()) return;
    Application->ProcessMessages();
    std::vector<String> Files;
    for (Integer I = 0; I < Dlg.Files()->Count(); ++I) Files.push_back(Dlg.Files()->Strings(I));
    if (Files.empty()) return;
    // The folder is shared with the editor's settings row and is taken from the first file chosen.
    if (TCell* C = Cfg(ConfigRow::Editor, EditorCell::PictureFolder)) C->SetText(ExtractFilePath(Files[0]));
    CreateFromImageFiles(Files, true);
}

// FPending holds back hover and category changes, while FAdding tells TreeChange to remember a
// click for later. Each call with true needs one with false, or the window stays locked.
void TfrmImageGallery::ShowBusy(bool Busy)
{
    FPending = Busy;
    FAdding = Busy;
    // Capture destroys this window; it waits while images are being added.
    if (OnAddingImages) OnAddingImages(Busy);
    Screen->SetCursor(Busy ? crHourGlass : crDefault);
}

// Adds files one by one to the category shown. A picture that cannot be read is passed over, with
// a message if bShowMsg is set; a failure to store stops the loop. The result is false only in the
// second case, which is how ImportCliparts knows that it must stop.
bool TfrmImageGallery::CreateFromImageFiles(const std::vector<String>& Files, bool bShowMsg)
{
    bool Stopped = false, TableRefused = false;
    FClickedDuringAdd = -1;
    ShowBusy(true);
    const Integer N = static_cast<Integer>(Files.size());
    Integer Added = 0;
    for (Integer I = 0; I < N; ++I) {
        const String& F = Files[static_cast<size_t>(I)];
        lblMsg->SetCaption(GetLangText(GalleryText::AddingImages) + u"  " + IntToStr(I + 1) + u" / " + IntToStr(N));
        // Keeps the progress text moving and the window alive. It also lets clicks through, which
        // is why the busy flags are set before the loop.
        Application->ProcessMessages();
        Integer Id = -1;
        try {
            Id = CreateData(-1, F, 0);
            // The companion file is copied only for a picture that got a row, under the name the
            // store has just given it.
            if (Id >= 0) FStore->CopySidecar(F, FStore->LastCreatedFile());
        } catch (const Exception& E) {
            // A file that could not be written (a full disk, a folder gone, a
            // table another program holds): the next ones would fail alike,
            // so the add stops here with what was stored, and always says so.
            const auto* Table = dynamic_cast<const ETableNotOpened*>(&E);
            if (dynamic_cast<const EItemIdsUsedUp*>(&E))
                ShowInform(StoreFailureMessage(F, E.Message(), Added, N));
            else
                ReportStoreFailure(F, SaveFailureCause(E), Added, N, Table ? Table->FileName() : String());
            // Remembered in variables because the work after the loop still has to run: the
            // pictures stored before the failure need tiles and a save.
            Stopped = true;
            TableRefused = Table != nullptr;
            break;
        }
        if (Id >= 0) {
            ++Added;
        } else if (bShowMsg) {
            // The cause as opening names it (the name in quotes, then why).
            String Cause = PictureRefusal(F, FStore->LastDecodeStatus()).Text;
            if (Cause.empty()) Cause = PictureRefusalText(F, GetLangText(GalleryText::FileDamaged));
            ShowInform(AddFailureMessage(Cause));
        }
    }
    // Released before a category is opened below, since TreeChange opens nothing while the flags
    // are set.
    ShowBusy(false);
    if (bShowMsg) {
        // New pictures go to the top, so the table is marked as out of order; OpenCategory sorts
        // it if automatic sorting is on.
        if (FDT) FDT->GetProp(ImagePropNeedsSort)->SetAsBool(true);
        OpenCategory(-1, true);
    } else if (FDT) {
        CreateTiles();
        RefreshData(false);
        DoReadImage();
    }
    // The table held would refuse the save as well, said twice: what changed
    // stays for the next save.
    if (!TableRefused) SaveAfterAdd();
    // The remembered click is taken and cleared in one step. It is followed only if that category
    // is not already on show and still exists.
    const Integer Clicked = std::exchange(FClickedDuringAdd, -1);
    if (Clicked >= 0 && Clicked != FTypeIndex && FStore->IsLiveCategory(Clicked)) LoadData(Clicked);
    return !Stopped;
}

void TfrmImageGallery::SaveAfterAdd()
{
    // Each image's row was saved with it; the catalogue's counts and the
    // other tables go with them now, as one set, so that a program that ends
    // before this window leaves them in step.
    SaveReported();
}

bool TfrmImageGallery::SaveReported()
{
    try {
        Save();
        // Reached only when the store has written without an exception, so true means that the
        // save went through.
        return true;
    } catch (const std::exception& E) {
        ShowInform(SaveFailureMessage(FailedGalleryFile(E, FStore->Folder()), SaveFailureCause(E)));
    }
    return false;
}

void TfrmImageGallery::ShowInform(const String& Text)
{
    if (Inform) Inform(Text);
    else Application->MessageBox(Text, EditionTitle, MB_OK | MB_ICONINFORMATION);
}

// Names the likeliest cause of a failed store. A refused table is reported as such; otherwise the
// free space is compared with what the file would need, and the platform's reason is used only if
// there was room or the space is unknown.
void TfrmImageGallery::ReportStoreFailure(const String& FileName, const String& Reason, Integer Added, Integer Count,
                                          const String& Table)
{
    if (!Table.empty()) {
        ShowInform(StoreFailureMessage(FileName, StoreFailureCause(Table, Reason), Added, Count));
        return;
    }
    const String Folder = FStore->FilesFolder();
    const Int64 Free = FreeBytes ? FreeBytes(Folder) : DiskFreeBytes(Folder);
    // A size of zero or an unknown one counts as 1. With a file of 300 KB and a reserve of 256 KB,
    // less than 556 KB free is reported as a full disk.
    const Int64 Needed = std::max<Int64>(FileSizeOf(FileName), 1);
    // What the platform reports of a full disk is a bare write error: the
    // free space says whether that was the cause.
    const String Cause = Free >= 0 && Free < Needed + DiskReserve
                             ? Format(GetLangText(GalleryText::DiskFull), {ExtractFileDrive(Folder), Folder})
                             : StoreFailureCause(Folder, Reason);
    ShowInform(StoreFailureMessage(FileName, Cause, Added, Count));
}

// Stores one picture and returns its id, negative if none was made. Index may be a category, -1
// for the one shown or -2 for the top category above the tree's selection.
Integer TfrmImageGallery::CreateData(Integer Index, const String& sFileName, Integer ToIndex)
{
    EndRename();
    Integer Category = Index;
    if (Index == -1) Category = FTypeIndex;
    else if (Index == -2) Category = tvType->GetRootNodeIndex(tvType->Selected());
    if (Category < 0) return -1;
    // Called for its effect: it attaches the grid's handlers, and a table held by another program
    // throws here, before the store is asked for the picture.
    ImageTableOf(Category);
    return FStore->CreateImageData(sFileName, Category, ToIndex);
}

// Gathers the missing files of the given rows into one message, and returns true if there was one,
// so that the caller can stop.
bool TfrmImageGallery::TellMissingFiles(const std::vector<Integer>& Rows)
{
    String Said;
    for (Integer Row : Rows) {
        const String P = FFilePath + FDT->GetItem(Row)->GetItem(icFile)->Text();
        if (!FileExists(P)) Said += (Said.empty() ? u"" : u"\n\n") + PictureRefusal(P, TImageLoadStatus()).Text;
    }
    if (!Said.empty()) ShowInform(Said);
    return !Said.empty();
}

void TfrmImageGallery::InsertSelected()
{
    // A stored file deleted outside the program is said, and the gallery
    // stays for another choice: nothing is inserted.
    if (FDT && TellMissingFiles(SelectedRows(FDT))) return;
    // Switched off while the pictures are handed over, so a second click cannot insert them again.
    sbInsert->SetEnabled(false);
    const String List = FDT ? InsertFileList(FDT) : String();
    if (!List.empty() && FServices) FServices->InsertImageFiles(FFilePath, List);
    sbInsert->SetEnabled(true);
    Close();
}

void TfrmImageGallery::EditCurrent()
{
    if (!FDT || FDT->RowIndex() < 0) return;
    if (TellMissingFiles({FDT->RowIndex()})) return;
    sbEdit->SetEnabled(false);
    TRow* R = FDT->GetItem(FDT->RowIndex());
    // A picture the editor refuses is said by it; the gallery stays then.
    const bool Opened = !FServices || FServices->OpenImageFile(FFilePath + R->GetItem(icFile)->Text());
    // WMDoImage later uses this mark to find the thumbnails that have to be read again.
    if (Opened) SetRowBool(R, icOpened, true);
    sbEdit->SetEnabled(true);
    if (Opened) Close();
}

// Runs one command on one picture: 9 renames, 10 copies the image, 11 shows it in its folder, 12
// deletes it, 14 copies the path and 15 copies files. An ItemId of -1 means the current row;
// another id is looked up in the store and may lie in a category that is not on show.
void TfrmImageGallery::EditImage(Integer ItemId, Integer Mode)
{
    TDataTable* T = FDT;
    Integer Category = FTypeIndex;
    Integer Row = -1;
    if (ItemId == -1) {
        Row = FDT ? FDT->RowIndex() : -1;
    } else {
        Category = FStore->CategoryOfItem(ItemId);
        T = Category >= 0 ? ImageTableOf(Category) : nullptr;
        Row = T ? T->IndexOfValue(icId, ItemId) : -1;
    }
    if (!T || Row < 0 || Row >= T->ItemCount()) return;
    TRow* R = T->GetItem(Row);
    const String Name = R->GetItem(icFile)->Text();
    // Handled before the test for the file, so a row whose picture has already gone can still be
    // removed.
    if (Mode == 12) {
        T->RemoveItemByIndex(Row);
        DeleteStoredFiles({Name});
        if (T == FDT) {
            FDT->SetRowIndex(-1);
            RefreshData(false);
        }
        return;
    }
    const String P = FFilePath + Name;
    if (!FileExists(P)) {
        // The commands that read the file say it is gone; the others do nothing.
        if (Mode == 10 || Mode == 11 || Mode == 15) ShowInform(PictureRefusal(P, TImageLoadStatus()).Text);
        return;
    }
    switch (Mode) {
    case 9: {
        // The edit box lies over a tile, and only the table shown has tiles.
        if (T != FDT) return;
        const TRect B = TileBounds(Row, FColCount, FGeo, ScrollBar1->Position());
        editName->SetBounds(B.Left + 1, B.Top + FGeo.ImageHeight - CaptionStrip, FGeo.ImageWidth - 2, 18);
        editName->SetText(R->GetItem(icName)->Text());
        // The row travels in the tag, and EndRename reads it from there.
        editName->SetTag(Row);
        editName->BringToFront();
        editName->SetVisible(true);
        if (editName->CanFocus()) editName->SetFocus();
        break;
    }
    case 10:
        // The clipboard is cleared only after the picture has been decoded, so a failure leaves
        // its previous content in place.
        if (auto Bmp = FPlatform.DecodeImage(P); Bmp && Bmp->Width() > 0 && Bmp->Height() > 0) {
            SystemClipboard().Clear();
            SystemClipboard().SetBitmap(*Bmp);
            lblMsg->SetCaption(GetLangText(GalleryText::ImageCopiedClipboard));
        }
        break;
    case 11:
        // The handle returned for the started program is not needed and would leak if it were not
        // closed.
        if (HANDLE H = ExecuteFile(WindowsFolder + u"explorer.exe", ShowInFolderParams(P))) ::CloseHandle(H);
        break;
    case 14: SystemClipboard().SetText(P); break;
    case 15: {
        std::vector<String> Paths;
        // Works on the whole selection and not just the row found above. Files that have gone are
        // left out, and an empty list leaves the clipboard alone.
        if (T == FDT)
            for (Integer I : SelectedRows(FDT)) {
                const String F = FFilePath + FDT->GetItem(I)->GetItem(icFile)->Text();
                if (FileExists(F)) Paths.push_back(F);
            }
        // Wide names: a name outside the ANSI code page stays whole.
        if (!Paths.empty()) CopyFilesToClipboard(FileDropList(Paths));
        break;
    }
    default: break;
    }
}

// Closes the rename box and stores its text; there is no way to cancel. It costs nothing when no
// box is open, so code that moves tiles, reorders rows or changes the table calls it first, while
// the row number in the tag is still right.
void TfrmImageGallery::EndRename()
{
    if (!editName || !editName->Visible()) return;
    // Hidden before anything else, because losing the focus calls this method again, and the
    // second call must find the box closed.
    editName->SetVisible(false);
    const Integer Row = editName->Tag();
    if (FDT && Row >= 0 && Row < FDT->ItemCount()) {
        FDT->GetItem(Row)->GetItem(icName)->SetText(editName->Text());
        DrawTile(Row);
    }
}

// Removes the selected rows and then their files, as one action with at most one question. With
// Ask false nothing is asked.
void TfrmImageGallery::DeleteSelected(bool Ask)
{
    if (!FDT) return;
    const std::vector<Integer> Rows = SelectedRows(FDT);
    if (Rows.empty()) return;
    // The stored files go too, so the user is asked first.
    if (Ask) {
        const String Text = DeleteImagesQuestion(static_cast<Integer>(Rows.size()));
        const bool Yes = Confirm ? Confirm(Text)
                                 : Application->MessageBox(Text, EditionTitle,
                                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        if (!Yes) return;
    }
    std::vector<String> Names;
    // From the last row to the first, so the numbers still to be used stay valid.
    for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) {
        Names.push_back(FDT->GetItem(*It)->GetItem(icFile)->Text());
        FDT->RemoveItemByIndex(*It);
    }
    DeleteStoredFiles(Names);
    // The current row may have been among those removed, so it is cleared before the refresh reads
    // it for the message line.
    FDT->SetRowIndex(-1);
    RefreshData(false);
    sbEdit->SetEnabled(false);
    sbInsert->SetEnabled(false);
}

// ---------------------------------------------------------------------------
// Sorting

void TfrmImageGallery::SortImages()
{
    EndRename();
    if (!FDT) return;
    const Integer Key = CfgInt(GalleryRow, G::SortKey, 0);
    // A stored key outside 0 to 4 sorts nothing. The mark is then cleared, so that OpenCategory
    // does not come back here each time.
    if (Key >= 0 && Key <= 4) SortImageTable(FDT, Key, CfgBool(GalleryRow, G::SortAscending));
    else FDT->GetProp(ImagePropNeedsSort)->SetAsBool(false);
}

void TfrmImageGallery::pmSortPopup(TObject*)
{
    const bool Auto = CfgBool(GalleryRow, G::SortAutomatically);
    muSortAuto->SetChecked(Auto);
    const Integer Key = CfgInt(GalleryRow, G::SortKey, 0);
    // With automatic sorting off no key is ticked, since the order shown may be one made by hand.
    for (Integer K = 0; K < 5; ++K) muSortKey[K]->SetChecked(Auto && K == Key);
    muSortAsc->SetChecked(CfgBool(GalleryRow, G::SortAscending));
    muSortDesc->SetChecked(!CfgBool(GalleryRow, G::SortAscending));
}

void TfrmImageGallery::SortKeyClick(Integer Key)
{
    // Choosing a key sorts at once even when automatic sorting is off. Changing the direction, by
    // contrast, sorts only when it is on and is otherwise just stored for the next sort.
    if (TCell* C = Cfg(GalleryRow, G::SortKey)) C->SetValue(Key);
    SortImages();
    RefreshData(false);
}

void TfrmImageGallery::SortDirClick(bool Ascending)
{
    if (TCell* C = Cfg(GalleryRow, G::SortAscending)) C->SetAsBool(Ascending);
    if (CfgBool(GalleryRow, G::SortAutomatically)) {
        SortImages();
        RefreshData(false);
    }
}

void TfrmImageGallery::SortAutoClick()
{
    // Switching it on sorts the category shown right away; switching it off leaves the present
    // order as it is.
    const bool On = !CfgBool(GalleryRow, G::SortAutomatically);
    if (TCell* C = Cfg(GalleryRow, G::SortAutomatically)) C->SetAsBool(On);
    if (On) {
        SortImages();
        RefreshData(false);
    }
}
