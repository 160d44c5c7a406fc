// ImageGalleryForm: TfrmImageGallery, the non-modal gallery window. The category
// tree on the left, the thumbnail tiles of the chosen category on the right
// (read by a worker thread per processor), a header with the add, edit and insert
// buttons, the sort menu and the thumbnail size slider, and a status line.
// Images are added, inserted into the editor, opened, renamed, copied,
// shown in the file manager, deleted, reordered by dragging and moved to
// another category by dragging onto the tree; categories are created,
// renamed, moved and deleted. The files live in a TGalleryStore. Closing the
// window only hides it; its owner saves the tables before freeing it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "dialogs/GalleryCore.h"
#include "dialogs/win/HySkinTreeView.h"
#include "framework/controls/win/Forms.h"

class TBalloonHint;
class TBitmap32;
class TEdit;
class TMainWindowServices;
class TMenuItem;
class TPaintBox32;
class TPanel;
class TPopupMenu;
class TReadImageThread;
class TSplitter;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinPanel;
class TsfSkinScrollBar;
class TsfSkinSlider;
class TsfSkinSpeedButton;
class TsfSkinStdLabel;

class TfrmImageGallery : public TForm, public TCategoryTables {
public:
    // Folder ends with "\". Services may be null (nothing reaches the editor).
    TfrmImageGallery(TComponent* AOwner, TsfSkinData* ASkinData, TMainWindowServices* AServices,
                     const String& Folder, Gallery::TGalleryPlatform& Platform);
    ~TfrmImageGallery() override;
    String ClassName() const override { return u"TfrmImageGallery"; }

    // Stores the panel width, the expanded nodes, the shown category and every table.
    void Save();
    // Save, a failure told in a box naming the folder and why; false then.
    bool SaveReported();
    void LoadData(Integer Index);
    void RefreshData(bool IsToTop);
    void RefreshThumb(Integer Index);
    void AdjustThumbPosition();
    void SelectImage(Integer IMIndex, bool IsInvert = false);
    void DoReadImage();
    void RefreshImage(Integer ItemId);
    void Navigate(Integer Direction, bool& Handled);
    void OpenCategory(Integer Index, bool IsToTop);
    void SortImages();
    // Adds every file of Files to the category shown; with messages, each
    // file that cannot be read is reported. A file that cannot be stored
    // ends the add, with a message: what was stored before it stays shown.
    // False when the add ended so.
    bool CreateFromImageFiles(const std::vector<String>& Files, bool bShowMsg);
    Integer CreateData(Integer Index, const String& sFileName, Integer ToIndex);
    void EditImage(Integer ItemId, Integer Mode);
    void EndRename();
    void InsertSelected();
    void EditCurrent();
    void DeleteSelected(bool Confirm);
    void DeleteCategory(Integer Index, bool Confirm);
    void SetThumbSize(Integer Value);
    // The save notification (wParam -1): edited images are read again.
    void WMDoImage(WPARAM W);

    // TCategoryTables
    Integer ImageCount(Integer Category) override;
    void FreeTable(Integer Category) override;
    void ClearTable(Integer Category) override;
    TRow* AppendCategory(const String& Name, Integer Parent, Integer Position, Integer Kind) override;

    Gallery::TGalleryStore* Store() const { return FStore.get(); }
    TDataTable* Table() const { return FDT; }
    Integer TypeIndex() const { return FTypeIndex; }
    const Gallery::TThumbGeometry& Geometry() const { return FGeo; }
    Integer ColCount() const { return FColCount; }
    TPaintBox32* Tile(Integer Index) const;
    Integer TileCount() const { return static_cast<Integer>(FImgBox.size()); }
    Integer WorkerCount() const { return static_cast<Integer>(FReadImageThreads.size()); }
    // The thumbnail workers of a window made from then on: 0 one per
    // processor (the default), else that many.
    static Integer ThumbWorkers;
    bool Pending() const { return FPending; }
    // The timers run on the skinned controls' clock: the auto-scroll while a
    // tile or a rubber band is dragged, and the first run's clipart import.
    bool DragTimerRunning() const;
    bool InitTimerRunning() const;
    // Asks before deleting images (the window's own question box unless set).
    std::function<bool(const String& Text)> Confirm;
    // Reports a file that could not be added (an information box unless set).
    std::function<void(const String& Text)> Inform;
    // The bytes free on the disk of a folder (the platform's count unless set;
    // -1 unknown): tells a full disk from other failures to store an image.
    std::function<Int64(const String& Folder)> FreeBytes;
    // Told while images are being added (a capture must not free the window then).
    std::function<void(bool Adding)> OnAddingImages;

    TsfSkinForm* sfSkinForm1 = nullptr;
    TsfSkinPanel* pnlHeader = nullptr;
    TsfSkinSpeedButton* sbAdd = nullptr;
    TsfSkinSpeedButton* sbEdit = nullptr;
    TsfSkinSpeedButton* sbInsert = nullptr;
    TsfSkinSpeedButton* sbSortMode = nullptr;
    TsfSkinSlider* sliderImageSize = nullptr;
    TsfSkinPanel* pnlType = nullptr;
    TsfSkinStdLabel* lblType = nullptr;
    THySkinTreeView* tvType = nullptr;
    TSplitter* Splitter1 = nullptr;
    TsfSkinPanel* pnlImage = nullptr;
    TPanel* boxScroll = nullptr;
    TsfSkinScrollBar* ScrollBar1 = nullptr;
    TsfSkinStdLabel* lblPath = nullptr;
    TsfSkinStdLabel* lblMsg = nullptr;
    TsfSkinPanel* pnlInit = nullptr;
    TPanel* pnlMove = nullptr;
    TEdit* editName = nullptr;
    TPopupMenu* pmImage = nullptr;
    TMenuItem *muImageDelete = nullptr, *muImageEdit = nullptr, *muImageRename = nullptr, *muImageCopy = nullptr,
              *muImageCopyFile = nullptr, *muImageOpenPath = nullptr, *muImageView = nullptr,
              *muImageCopyPath = nullptr, *muImageSaveAs = nullptr, *muImageToDesktop = nullptr;
    TPopupMenu* pmType = nullptr;
    TMenuItem *muTypeNew = nullptr, *muTypeNewChild = nullptr, *muTypeModifyName = nullptr, *muTypeDelete = nullptr;
    TPopupMenu* pmGroup = nullptr;
    TMenuItem *muGroupAll = nullptr, *muGroupInvert = nullptr, *muGroupNone = nullptr;
    TPopupMenu* pmSort = nullptr;
    TMenuItem* muSortKey[5] = {};
    TMenuItem *muSortAsc = nullptr, *muSortDesc = nullptr, *muSortAuto = nullptr;
    // The thumbnail size while the slider moves or the pointer is over it.
    TBalloonHint* Hint1 = nullptr;

protected:
    void WndProc(TMessage& Message) override;

private:
    void CreateControls(TsfSkinData* SkinData);
    void LocalizeForm();
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void TimerInitTimer(TObject* Sender);
    // The first run's import of the cliparts IEStamp.db lists, one category each.
    void ImportCliparts();
    // A category the import made and could not fill goes again.
    void TakeBackCategory(Integer Category);
    // Says, once in a session, that the catalogue could not be read.
    void TellCatalogDamage();
    // Says which stored files of Rows (of the table shown) are gone: whether any is.
    bool TellMissingFiles(const std::vector<Integer>& Rows);
    void TimerDragTimer(TObject* Sender);
    void StartDragTimer();
    void CreateTiles();
    Integer TileIndexOf(TObject* Sender) const;
    // Places tile Index and shows it when it is in view, else hides it:
    // whether it shows.
    bool PlaceTile(Integer Index);
    // Places tile Index and has its paint draw it; Painting (from its paint)
    // draws it.
    void DrawTile(Integer Index, bool Painting = false);
    // The shadow under a thumbnail TW x TH (kept per size).
    TBitmap32* ThumbShadow(Integer TW, Integer TH);
    void UpdateScrollRange(bool ResetPosition);
    void ShowImageInfo();
    void UpdateButtons();
    void BindTable(TDataTable* T);
    TDataTable* ImageTableOf(Integer Category);
    // Worker callbacks (on the interface thread, see ThumbWorkerThread); Worker
    // is the worker's index.
    void GetImageInfo(size_t Worker, String& FileName, Integer& ThumbWidth, Integer& ThumbHeight, bool& OK);
    void SetImageInfo(size_t Worker, Integer ImageWidth, Integer ImageHeight, Integer ThumbWidth, Integer ThumbHeight,
                      TBitmap32* D, bool Error);
    bool ThumbInFlight(Integer Category, Integer ItemId) const;

    void TileMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void TileDblClick(TObject* Sender);
    void TileHover(TObject* Sender, bool Over);
    void TileDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    void TileEndDrag(TObject* Sender, TObject* Target, Integer X, Integer Y);
    void BoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void BoxMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void BoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void DrawBand();
    void TreeChange(TObject* Sender, TTreeNode* Node);
    void TreeDropFinished(TObject* Sender, TTreeNode* SrcNode, TTreeNode* DesNode);
    void sbAddClick(TObject* Sender);
    void pmImagePopupAt(Integer Row, const TPoint& Screen);
    void pmTypePopup(TObject* Sender);
    void muTypeNewClick(bool Child);
    void pmSortPopup(TObject* Sender);
    void SortKeyClick(Integer Key);
    void SortDirClick(bool Ascending);
    void SortAutoClick();
    void ShowBusy(bool Busy);
    void ShowInform(const String& Text);
    // An image that could not be stored ended the add after Added of Count;
    // Table names the gallery's table the system refused, if that was why.
    void ReportStoreFailure(const String& FileName, const String& Reason, Integer Added, Integer Count,
                            const String& Table = String());
    // Reads Category's table; one that another program holds is said (after
    // the input's handling) and false returned, nothing changed.
    bool TableReadable(Integer Category);
    void TellTableRefused(const String& FileName, TFileFault Fault);
    // Says Text once the handling of the input is over (a menu's or the tree's).
    void TellAfterInput(const String& Text);
    // Deletes the stored files Names of rows taken out; those another program
    // holds are said, and go once they can.
    void DeleteStoredFiles(const std::vector<String>& Names);
    void ShowSizeHint();
    // Saves the tables when an add ends; a failure is told, the add stands.
    void SaveAfterAdd();

    std::unique_ptr<Gallery::TGalleryStore> FStore;
    TMainWindowServices* FServices = nullptr;
    Gallery::TGalleryPlatform& FPlatform;
    TDataTable* FTypeDT = nullptr;
    TDataTable* FDT = nullptr;
    Integer FTypeIndex = -1;
    String FFilePath;
    std::vector<TPaintBox32*> FImgBox;
    Gallery::TThumbGeometry FGeo;
    Integer FColCount = 1;
    // The workers and the image each one reads (category and item id; -1 none).
    struct TReadJob {
        Integer Category = -1, ItemId = -1;
    };
    std::vector<std::unique_ptr<TReadImageThread>> FReadImageThreads;
    std::vector<TReadJob> FReadJobs;
    std::map<std::pair<Integer, Integer>, std::unique_ptr<TBitmap32>> FShadows;
    bool FLoaded = false;
    bool FPending = false;
    bool FAdding = false;
    bool FDblClick = false;
    Integer FDragStartIndex = -1;
    Integer FDragOverIndex = -1;
    Integer FDragOverMode = -1;
    TPoint FSelectStart{0, 0};
    TRect FSelectRect{};
    bool FSelecting = false;
    bool FSelectDrawn = false;
    TTreeNode* FPreviousNode = nullptr;
    Integer FMenuRow = -1;
    // The category clicked while images were being added (-1 none): opened when they are in.
    Integer FClickedDuringAdd = -1;
    // What TellAfterInput has still to say.
    std::vector<String> FAfterInput;
};

// The gallery window of this program while it exists (created by the
// gallery command, destroyed before a capture).
extern TfrmImageGallery* frmImageGallery;
