// ZezavEzazerForm: the editor's main window. It owns one object per group of
// its work (layout, open documents, canvas input, tool panels, presets,
// commands, tray) and keeps the operations other parts call as short forwards
// to them. This unit holds the window's life: creation, first show, hiding to
// the tray, the messages other processes send, the end of the session and the
// ordered teardown. The dialogs reach it only through TMainWindowServices,
// and each group through the host interface declared beside it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/MainWindowServices.h"
#include "framework/controls/win/Forms.h"
#include "shell/CanvasKeys.h"
#include "shell/DialogPlaces.h"
#include "shell/win/BrushPanel.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/CanvasZoom.h"
#include "shell/win/CaptureCommands.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/EffectLauncher.h"
#include "shell/win/EffectPickers.h"
#include "shell/win/GradientPanel.h"
#include "shell/win/ImageDialogs.h"
#include "shell/win/MainLayout.h"
#include "shell/win/MainLocale.h"
#include "shell/win/MainTray.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/SettingsDialogs.h"
#include "shell/win/StylePanel.h"
#include "shell/win/ToolPanels.h"

class TCanvasInput;
class TImgView32;
class THyLabel;
class TDataTable;
class TsfSkinData;
class TsfSkinForm;
class TsfSkinPanel;

// Posted to itself to open a file another program handed over, once that
// program's WM_COPYDATA call has returned.
constexpr UINT WM_OPENHANDEDFILE = WM_USER + 0x120;
// Posted to itself when a text was drawn in the fallback for a font the
// drawing cannot use: the user is told once the drawing is over.
constexpr UINT WM_FONTREPLACED = WM_USER + 0x121;
// Posted to itself at the first show when the start has something to say (the
// settings file could not be read, the chosen skin could not be): said once
// the window is on the screen, as messages it owns.
constexpr UINT WM_STARTNOTICE = WM_USER + 0x122;

class TfrmZezavEzazer : public TForm,
                        public TMainWindowServices,
                        public TMainLayoutHost,
                        public TMainLocaleHost,
                        public TOpenDocumentsHost,
                        public TToolPanelsHost,
                        public TEffectLauncherHost,
                        public TEditorCommandsHost,
                        public TPropertyPanelsHost,
                        public TStylePanelHost,
                        public TGradientPanelHost,
                        public TBrushPanelHost,
                        public TEffectPickersHost,
                        public TCanvasZoomHost,
                        public TCaptureCommandsHost,
                        public TImageDialogsHost,
                        public TSettingsDialogsHost,
                        public TMainTrayHost,
                        public TColorHandlersHost,
                        public TPresetPanelHost,
                        public TCanvasRulersHost {
public:
    // Arguments: the command line after the program's name (read at first show).
    explicit TfrmZezavEzazer(TComponent* AOwner, std::vector<String> Arguments = {});
    ~TfrmZezavEzazer() override;
    String ClassName() const override { return u"TfrmZezavEzazer"; }

    // ---- The groups.
    TMainLayout& Layout() override { return *FLayout; }
    TOpenDocuments& Documents() override { return *FDocuments; }
    TCanvasInput& CanvasInput() override { return *FCanvasInput; }
    TToolPanels& ToolPanels() override { return *FToolPanels; }
    TEffectLauncher& Effects() { return *FEffects; }
    TPresetPanel& Presets() override { return *FPresets; }
    TEditorCommands& Commands() override { return *FCommands; }
    TCanvasZoom& Zoom() { return *FZoom; }
    TCanvasRulers& Rulers() override { return *FRulers; }
    TMainTray& Tray() override { return *FTray; }
    TMainLocale& Locale() { return *FLocale; }
    TColorHandlers& ColorHandlers() override { return *FColorHandlers; }
    TStylePanel& StylePanel() { return *FStylePanel; }
    TPropertyPanels& PropertyPanels() override { return *FPropertyPanels; }
    TEffectPickers& EffectPickers() { return *FEffectPickers; }
    TGradientPanel& GradientPanel() { return *FGradientPanel; }
    TBrushPanel& BrushPanel() { return *FBrushPanel; }
    TCaptureCommands& Capture() { return *FCapture; }
    TsfSkinData* SkinData() const override { return FSkinData; }
    // The listed controls, each kept where it is made.
    TMainControlSlots& Controls() override { return FControls; }
    TsfSkinForm* SkinForm() const override { return FParts.sfSkinForm1; }

    // ---- Parts of the window (owned by the window, made from the layout table).
    TsfSkinPanel* pnlProp() const override { return FParts.pnlProp; }
    TsfSkinPanel* pnlLeft() const override { return FParts.pnlLeft; }
    TsfSkinPanel* pnlRight() const override { return FParts.pnlRight; }
    TsfSkinPanel* pnlImage() const override { return FParts.pnlImage; }
    TsfSkinPanel* pnlOpenFile() const override { return FParts.pnlOpenFile; }
    TsfSkinPanel* pnlStyles() const override { return FParts.pnlStyles; }
    TsfSkinPanel* pnlShowRight() const override { return FParts.pnlShowRight; }
    TsfSkinPanel* pnlText() const override { return FParts.pnlText; }
    TImgView32* Image() const override { return FParts.Image; }
    const TCanvasPointer& CanvasPointer() override;
    THyLabel* lblLink() const override { return FParts.lblLink; }

    // ---- State of the window's life.
    bool MainWindowCreated() const override { return FMainWindowCreated; }
    bool FormShown() const override { return FFormShown; }
    bool AppClosed() const { return FAppClosed; }
    Integer LanguageIndex() const override { return FLanguageIndex; }
    Integer CalledAppId() const override { return FCalledAppId; }
    void SetCalledAppId(Integer Value) { FCalledAppId = Value; }
    TDataTable& CropSizes() override { return *FCropSizeDT; }

    // Where the dialogs open (set at first show; a dialog reads its place
    // when it opens and writes it back when it closes).
    TDialogPlaces& DialogPlaces() override { return FDialogPlaces; }

    // ---- Operations.
    // Shows or hides the window; shown, the application comes to the front
    // and a dialog it shows comes before it.
    void ShowMainWindow(bool Visible) override;
    // The tray's exit: ask to save, then end the program.
    void muTrayCloseClick(TObject* Sender) override;
    // The tray icon and its show item: show or hide the window.
    void TrayIcon1Click(TObject* Sender) override;
    // Asks to save each modified document; false when the user cancelled.
    bool QuerySaveDocuments(bool IsExit);
    // The About box (the main menu's About item).
    void ShowAbout() override;
    // Ends any effect-brush drawing (the effect launcher's work).
    void EndEffectDrawing() override;
    // A new live document was loaded: its events, tool and presets.
    void DocumentLoaded() override;
    void OriginalChanged() override;
    // Writes the window's settings and every table the program keeps (once:
    // the first road to the end writes them). A table that cannot be written
    // does not keep the others from being written; what failed is returned
    // as the message that says so (SettingsNotWrittenText), empty when all
    // went well.
    String SaveState();
    // A canvas shortcut that is a command of the window.
    void CanvasKeyCommand(TCanvasKeyAction Action) override;
    // The canvas's hooks into the commands, zoom and rulers.
    void BindCanvasCommands();

    // ---- What the groups ask of the window beyond the above, each group
    // through its own host interface.
    TsfSkinPanel* CommandsPanel() const override;
    Integer StyleColumnCount() const override;
    void SetStyleColumnCount(Integer Count) override;
    void ArrangeOptionBars() override;
    void ClearObjectStatus() override;
    void EffectToolClick(TObject* Sender) override;
    void EffectRunStarted(const String& State) override;
    TPoint CanvasPointerPlace() const override;
    TWinControl* PresetArea() override;
    bool ShowEffectDialog(const String& Caption) override;
    void ShowDocumentMessage(const String& Text) override;
    TMainWindowServices& Services() override { return *this; }
    bool MainWindowVisible() const override { return Visible(); }
    TForm& ColorButtonWindow() override { return *this; }
    std::vector<TsfSkinColorButton*> ColorButtons() const override;
    TControl* MenuButton() const override { return FLocale ? FLocale->btnMenu : nullptr; }
    TImageDraw* LiveDocument() override;

    // ---- TMainWindowServices.
    std::uintptr_t MainWindowHandle() const override;
    bool OpenImageFile(const String& FileName) override;
    void InsertImageFiles(const String& Folder, const String& Files) override;
    void AddWatermark(bool IsEnabled, const String& FileName, Integer LocationType, Integer Location,
                      Integer LocationED1, Integer LocationED2, Integer LocationSD1, Integer LocationSD2,
                      Integer Angle, Integer Opacity, bool UseTC, TColor TC) override;
    void AfterModalDialog() override;
    void clColorShowTrackMenu(TObject* Sender) override;
    void clColorHideTrackMenu(TObject* Sender) override;
    void clColorColorDialogClose(TObject* Sender) override;
    void StartPickColor(TObject* Sender) override;
    TColor PanelBackColor() const override;
    void CloseGallery() override
    {
        if (FOnCloseGallery) FOnCloseGallery();
    }
    // What frees the gallery window when there is one (set where the
    // gallery window is made).
    void SetOnCloseGallery(std::function<void()> Value) override { FOnCloseGallery = std::move(Value); }
    void SetGallerySave(TGallerySave Value) override { FGallerySave = std::move(Value); }

protected:
    void Dispatch(TMessage& Message) override;

private:
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void sfSkinForm1DeActivate(TObject*) {}
    // The close notice, once or until it is closed ticked.
    void ShowCloseNotice();
    // The program is ending from the message loop: the settings are written
    // first, and a failure is shown.
    void SaveStateReported();

    void WMShowMainWindow(TMessage& Message);
    void WMCopyData(TMessage& Message);
    void WMOpenHandedFile(TMessage& Message);
    void WMQueryEndSession(TMessage& Message);
    void WMEndSession(TMessage& Message);
    void WMEnable(TMessage& Message);
    void WMFontReplaced(TMessage& Message);
    void WMStartNotice(TMessage& Message);

    TsfSkinData* FSkinData = nullptr;
    struct TParts {
        TsfSkinPanel* pnlProp = nullptr;
        TsfSkinPanel* pnlLeft = nullptr;
        TsfSkinPanel* pnlRight = nullptr;
        TsfSkinPanel* pnlImage = nullptr;
        TsfSkinPanel* pnlOpenFile = nullptr;
        TsfSkinPanel* pnlStyles = nullptr;
        TsfSkinPanel* pnlShowRight = nullptr;
        TsfSkinPanel* pnlText = nullptr;
        TImgView32* Image = nullptr;
        THyLabel* lblLink = nullptr;
        TsfSkinForm* sfSkinForm1 = nullptr;
    } FParts;
    TDialogPlaces FDialogPlaces;
    TMainControlSlots FControls;
    std::unique_ptr<TMainLayout> FLayout;
    std::unique_ptr<TOpenDocuments> FDocuments;
    std::unique_ptr<TCanvasInput> FCanvasInput;
    std::unique_ptr<TToolPanels> FToolPanels;
    std::unique_ptr<TEffectLauncher> FEffects;
    std::unique_ptr<TPresetPanel> FPresets;
    std::unique_ptr<TEditorCommands> FCommands;
    std::unique_ptr<TCanvasZoom> FZoom;
    std::unique_ptr<TCanvasRulers> FRulers;
    std::unique_ptr<TMainTray> FTray;
    std::vector<String> FArguments;
    std::unique_ptr<TMainLocale> FLocale;
    std::unique_ptr<TColorHandlers> FColorHandlers;
    std::unique_ptr<TStylePanel> FStylePanel;
    std::unique_ptr<TPropertyPanels> FPropertyPanels;
    std::unique_ptr<TEffectPickers> FEffectPickers;
    std::unique_ptr<TGradientPanel> FGradientPanel;
    std::unique_ptr<TBrushPanel> FBrushPanel;
    std::unique_ptr<TDataTable> FCropSizeDT;
    std::unique_ptr<TCaptureCommands> FCapture;

    bool FMainWindowCreated = false;
    bool FFormShown = false;
    // What is said once the window first shows, one box each: the settings
    // file not read, the chosen skin not worn.
    std::vector<String> FStartNotices;
    bool FAppClosed = false;
    bool FStateSaved = false;
    Integer FLanguageIndex = 2;
    Integer FCalledAppId = 0;
    // Files other programs handed over, with their ids, waiting to be opened.
    struct THandedFile {
        String FileName;
        Integer CallerId;
    };
    std::deque<THandedFile> FHandedFiles;
    std::function<void()> FOnCloseGallery;
    TGallerySave FGallerySave;
};
