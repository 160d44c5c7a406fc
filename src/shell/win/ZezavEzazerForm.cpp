#include "shell/win/ZezavEzazerForm.h"

#include <utility>

#include "Component/Raster32/win/Ras32_Image.h"
#include "dialogs/win/AboutForm.h"
#include "dialogs/win/HyStdCtrls.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "document/ImageDraw.h"
#include "document/win/TextFonts_Win.h"
#include "foundation/ConfigSettings.h"
#include "foundation/HyPresets.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/runtime/StepTimes.h"
#include "shell/MainLayoutTable.h"
#include "shell/MainLifecycle.h"
#include "shell/ColorButtonCore.h"
#include "shell/OpenFileCells.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CaptureCommands.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/CanvasZoom.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/MainControlSlots.h"
#include "shell/win/StylePanel.h"
#include "shell/win/EditorCommands.h"
#include "shell/win/ImageDialogs.h"
#include "shell/win/SettingsDialogs.h"
#include "shell/win/EffectLauncher.h"
#include "shell/win/EffectPickers.h"
#include "shell/win/BrushPanel.h"
#include "shell/win/GradientPanel.h"
#include "shell/win/MainLayout.h"
#include "shell/win/MainLocale.h"
#include "shell/win/MainTray.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/win/PerspectiveCommand.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/ErrorReports.h"
#include "shell/win/ToolPanels.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SkinData.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"

namespace S = MainLayoutSize;

TfrmZezavEzazer::TfrmZezavEzazer(TComponent* AOwner, std::vector<String> Arguments)
    : TForm(AOwner), FArguments(std::move(Arguments))
{
    SetName(u"frmZezavEzazer");
    SetCaption(u"图片编辑器");
    SetBounds(0, 0, S::FormWidth, S::FormHeight);

    FSkinData = new TsfSkinData(this);
    FParts.sfSkinForm1 = new TsfSkinForm(this);
    SkinForm()->SetSkinData(FSkinData);
    // No roll-up: the main window has no such caption button, nor its system-menu row.
    SkinForm()->SetBorderIcons(sfbiSystemMenu | sfbiMinimize | sfbiMaximize);
    SkinForm()->OnDeActivate = [this](TObject* Sender) { sfSkinForm1DeActivate(Sender); };

    FCropSizeDT = std::make_unique<TDataTable>();
    FLayout = std::make_unique<TMainLayout>(*this, *this);
    FLayout->CreateParts(FSkinData);
    FParts.pnlProp = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlProp);
    FParts.pnlLeft = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlLeft);
    FParts.pnlRight = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlRight);
    FParts.pnlImage = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlImage);
    FParts.pnlOpenFile = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlOpenFile);
    FParts.pnlStyles = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlStyles);
    FParts.pnlShowRight = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlShowRight);
    FParts.pnlText = FLayout->PartAs<TsfSkinPanel>(MainControl::pnlText);
    FParts.Image = FLayout->PartAs<TImgView32>(MainControl::Image);
    FParts.lblLink = FLayout->PartAs<THyLabel>(MainControl::lblLink);

    FDocuments = std::make_unique<TOpenDocuments>(*this, *this);
    FCanvasInput = std::make_unique<TCanvasInput>(*Image(), [this] { return FDocuments->Live(); });
    FToolPanels = std::make_unique<TToolPanels>(*this, *this);
    FEffects = std::make_unique<TEffectLauncher>(*this, *this);
    FPresets = std::make_unique<TPresetPanel>(*this, *this);
    FCommands = std::make_unique<TEditorCommands>(*this, *this);
    FZoom = std::make_unique<TCanvasZoom>(*this, *this);
    FRulers = std::make_unique<TCanvasRulers>(*this, *this);
    BindCanvasCommands();
    BindImageDialogs(*this);
    BindSettingsDialogs(*this);
    FTray = std::make_unique<TMainTray>(*this, *this);
    FCapture = std::make_unique<TCaptureCommands>(*this);
    FCapture->CreateTrayItems(FTray->pmTray);
    FToolPanels->CreateControls();
    FEffects->CreateControls();
    FPresets->CreateControls();
    FCanvasInput->OnLoadToolProperties = [this] { FToolPanels->LoadToolProperties(); };
    FCanvasInput->OnRefusal = [this](const String& Text) { FDocuments->Prompts().ShowMessage(Text); };
    FCanvasInput->OnNoStampSource = [this] {
        Application->MessageBox(GetLangText(MainText::PickCloneSourceFirst), EditionTitle, MB_OK | MB_ICONINFORMATION);
        AfterModalDialog();
    };
    FCanvasInput->OnShowPixelValue = [] { return Settings::Loaded() && Settings::Places().ShowPixelValue.Get(); };
    FCanvasInput->OnShowPointer = [this](const String& XY, const String& ARGB) {
        FLayout->PartAs<TLabel>(MainControl::lblXY)->SetCaption(XY);
        FLayout->PartAs<TLabel>(MainControl::lblARGB)->SetCaption(ARGB);
    };
    FCanvasInput->OnWandOptions = [](Integer& Tolerance, bool& Continuous) {
        // The wand's row of the selection options.
        if (!SelectionTable || SelectionTable->ItemCount() <= SelectionWandRow) return;
        const TRow& Wand = *SelectionTable->GetItem(SelectionWandRow);
        Tolerance = Wand.GetItem(SelectionCell::Tolerance)->Value();
        Continuous = Wand.GetItem(SelectionCell::Continuous)->AsBool();
    };
    FLocale = std::make_unique<TMainLocale>(*this, *this);
    FColorHandlers = std::make_unique<TColorHandlers>(*this);
    FStylePanel = std::make_unique<TStylePanel>(*this, *this);
    FPropertyPanels = std::make_unique<TPropertyPanels>(*this, *this);
    FPropertyPanels->CreateControls();
    FCanvasInput->OnFocusTextBox = [this] { FPropertyPanels->FocusTextBox(); };
    FEffectPickers = std::make_unique<TEffectPickers>(*this, *this);
    FEffectPickers->CreateControls();
    FGradientPanel = std::make_unique<TGradientPanel>(*this, *this);
    FGradientPanel->CreateControls();
    FBrushPanel = std::make_unique<TBrushPanel>(*this, *this);
    FBrushPanel->CreateControls();
    FLocale->CreateParts();
    FCommands->AddProgramMenuItems(FLocale->pmMenu->Items());
    FLocale->OnSkinChanged = [this](TObject*) {
        if (TOpenFileStrip* Strip = FDocuments->Strip()) Strip->FitPanel();
        FStylePanel->FitStripView();
        FStylePanel->DrawStyleImages();
        FEffectPickers->DrawShadowPreview();
        FEffectPickers->DrawReflectPreview();
    };
    FToolPanels->OnToolSelected = [this] { FStylePanel->BuildStyleImages(); };

    OnResize = [this](TObject*) { FLayout->FormResize(); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    // The window opens maximised; a restore brings back its designed size,
    // centred on the screen as the designed position would place it.
    SetBounds(Screen->Width() / 2 - S::FormWidth / 2, Screen->Height() / 2 - S::FormHeight / 2, S::FormWidth,
              S::FormHeight);
    SetPosition(poDesigned);
    SkinForm()->SetWindowState(wsMaximized);
    Loaded();
}

TfrmZezavEzazer::~TfrmZezavEzazer()
{
    // The idle pass reaches the groups, which go with the window.
    Application->OnIdle = nullptr;
}

// ---------------------------------------------------------------------------
// Creation

void TfrmZezavEzazer::FormCreate(TObject*)
{
    const TTimedStep Step("FormCreate");
    InitSkinTable(Handle(), true);
    // Told from the message loop, not from inside the drawing (which may be a
    // paint, or another thread's).
    SetReplacedFontSignal([Window = Handle()] { PostMessageW(Window, WM_FONTREPLACED, 0, 0); });
    UpgradeConfigDefaults();
    ValidateSkinName();
    const TMainWindowPlaces Places = Settings::Places();

    if (Screen->Width() <= S::NarrowScreen) pnlShowRight()->SetWidth(S::ShowRightNarrow);
    // The language of the interface is its column: a code page that reads
    // as Chinese to nothing else (950) keeps the English column throughout.
    FLanguageIndex = LangColumn;
    SetAcceptFiles(true);

    if (Places.TextPanelTop.Get() == 0) {
        // The window is maximised by now; the panel's first place is the one
        // its designed size gives, so that it also shows whole when restored.
        const TPanelPlace P =
            DefaultTextPanelPlace(S::FormWidth, pnlRight()->Width(), pnlText()->Width(), pnlProp()->Height());
        Places.TextPanelLeft.Set(P.Left);
        Places.TextPanelTop.Set(P.Top);
    }
    pnlText()->SetBounds(Places.TextPanelLeft.Get(), Places.TextPanelTop.Get(), pnlText()->Width(),
                         pnlText()->Height());
    pnlRight()->SetVisible(Places.RightPanelShown.Get());
    FToolPanels->sbShowRight->SetDown(pnlRight()->Visible());
    // The feedback link, when the settings give an address.
    lblLink()->SetCaption(Settings::Program().LinkCaption.Get());
    lblLink()->SetUrl(Settings::Program().LinkUrl.Get());
    lblLink()->Font()->SetColor(static_cast<TColor>(Settings::Program().LinkColor.Get()));
    lblLink()->SetVisible(!lblLink()->Url().empty());
    LoadCropSizes(*FCropSizeDT, Places.CropSizes.Get());

    InitHotkeys(10, ByteSet({5, 6, 7, 8}), {6, 6, 6, 6}, {u'S', u'M', u'A', u'F'});
    FLocale->LocalizeMainWindow();
    // A skin file damaged since the last start: the built-in skin instead,
    // said once the window shows; the choice stays for a repaired file.
    if (const String Skin = FLocale->LoadChosenSkin(); !Skin.empty()) FStartNotices.push_back(Skin);
    FLocale->ApplySkinColors();
    InitPropertyTables();

    // The command buttons sit after the switch: the style columns leave room for them.
    FStylePanel->CreateStyleImages(FLayout->TopBarColumns());
    FLayout->FitTopBar();

    InitEffectFrameTables();
    FDocuments->LoadOpenFileTable();
    // The tables the start could not read, the settings' first: their
    // defaults instead, all said in one box once the window shows.
    if (const String Unread = StartFilesNotReadText(UnreadStartFiles); !Unread.empty())
        FStartNotices.insert(FStartNotices.begin(), Unread);

    // The shared table belongs to every program of the maker: one that holds
    // it (or a folder at its name) leaves a second start without this
    // window's handle, never the window half built without its tray icon.
    try {
        SetShareCells(ProductName, ShareCell::WindowHandle,
                      IntToStr(static_cast<Int64>(reinterpret_cast<intptr_t>(Handle()))));
    } catch (const Exception&) {
    }
    // The tray icon shows for the editions that live in the tray.
    if (EditionCode == 4 || EditionCode == 5) FTray->Show();
    FCanvasInput->OnKeyCommand = [this](TCanvasKeyAction Action) { CanvasKeyCommand(Action); };
    // From the document, not the save button: the button follows it only when
    // the program is idle, and a ctrl+s right behind the drawing's last input
    // would find it still off.
    FCanvasInput->OnSaveEnabled = [this] { return IdleButtonsFor(FDocuments->Live()).Save; };
    FCanvasInput->InstallKeyHook(Handle());
    // The canvas cursors from the program's resources, at the numbers the
    // tools ask for; one that is missing leaves its number to the arrow.
    for (const TCursorResource& C : CanvasCursorResources())
        if (HCURSOR H = LoadCursorW(GetModuleHandleW(nullptr), reinterpret_cast<const wchar_t*>(C.Name)))
            Screen->SetCursors(C.Slot, H);
    FCapture->InstallKeyFilter();
    FColorHandlers->BindButtons();
    Application->OnIdle = [this](TObject*, bool&) { FToolPanels->IdleUpdate(); };
    FMainWindowCreated = true;
    FLayout->LayoutRightPanel();
}

// ---------------------------------------------------------------------------
// First show

void TfrmZezavEzazer::FormShow(TObject*)
{
    if (FFormShown) return;
    const TTimedStep Step("FormShow");
    const Integer R = pnlRight()->Left() + pnlRight()->Width(), T = pnlImage()->Top();
    TDialogPlaces& D = FDialogPlaces;
    D.Effect = {R - 374, T + 55};
    D.Effects = {R - 488, T + 55};
    D.Frames = {R - 413, T + 55};
    D.Watermark = {pnlLeft()->Width() + 20, T + 40};
    D.Shadow = {pnlRight()->Left() - 300, T + 40};
    D.Transform = {pnlRight()->Left() - 200, T + 40};
    D.ColorAdjust = {R - 474, (Screen->Height() - 620) / 2};

    if (TOpenFileStrip* Strip = FDocuments->Strip()) Strip->FitPanel();
    const std::vector<String>& Args = FArguments;
    if (Args.size() >= 2) FCalledAppId = CalledAppIdOf(Args[1]);
    TDataTable& Open = FDocuments->OpenFileDT();
    TFirstDocumentInput In{Args.empty() ? String() : Args[0], Settings::EditorRow(),
                           Open.ItemCount() > 0 ? Open.GetItem(0)->GetItem(OpenFileCol::FileName)->Text() : String()};
    FDocuments->LoadFirstDocument(In.ArgFile, ChooseFirstDocument(In, [](const String& F) { return FileExists(F); }));
    MarkStep("first document loaded");
    FPresets->ShowPresetPage();
    MarkStep("preset page shown");
    FCommands->ShowOfferedCommands();
    FFormShown = true;
    // Not from inside the show: the window is not on the screen yet, and a
    // message then is no window's, which leaves the window open to a picture
    // handed over under it. Once the window shows, the message is its own and
    // a picture handed over meanwhile opens after it.
    if (!FStartNotices.empty()) PostMessageW(Handle(), WM_STARTNOTICE, 0, 0);
    // Handed over while the first show was under way: now that the first
    // document is in, the handed one follows it.
    if (!FHandedFiles.empty()) PostMessageW(Handle(), WM_OPENHANDEDFILE, 0, 0);
}

// ---------------------------------------------------------------------------
// Showing, hiding and closing

void TfrmZezavEzazer::ShowMainWindow(bool AVisible)
{
    // Shown from the tray or from behind another program, the window in
    // front takes the keys from there; brought forward from the front, it
    // has them.
    const HWND Fore = GetForegroundWindow();
    const bool WasInFront = Visible() && !IsIconic(Handle()) && Fore && Fore == GetActiveWindow() &&
                            IsWindowVisible(Fore);
    if (AVisible != Visible()) SetVisible(AVisible);
    if (!Visible()) return;
    Application->Restore();
    // A dialog or message the window shows comes before it and keeps the
    // keys, and a box over that dialog before both: the platform need not
    // lift an owned window with its owner shown again, and a disabled window
    // must not take the front from what it shows.
    Application->BringToFront();
    if (!WasInFront) Application->TakeKeyboard(Application->FrontWindow());
    // The strip's tiles may have changed while the window was in the tray.
    if (TOpenFileStrip* Strip = FDocuments->Strip()) Strip->DrawOpenFileTiles(-1);
}

void TfrmZezavEzazer::TrayIcon1Click(TObject*) { ShowMainWindow(!Visible()); }

void TfrmZezavEzazer::muTrayCloseClick(TObject*)
{
    EndEffectDrawing();
    // The save questions come with the window they are about.
    const TDataTable& Open = FDocuments->OpenFileDT();
    for (Integer I = 0; I < Open.ItemCount(); ++I)
        if (Open.GetItem(I)->GetItem(OpenFileCol::Modified)->AsBool()) {
            ShowMainWindow(true);
            break;
        }
    if (!QuerySaveDocuments(true)) return;
    // Written before anything of the end can fail.
    SaveStateReported();
    FAppClosed = true;
    Close();
}

bool TfrmZezavEzazer::QuerySaveDocuments(bool IsExit) { return FDocuments->QuerySaveDocuments(IsExit); }

void TfrmZezavEzazer::EndEffectDrawing() { FEffects->EndEffectDrawing(); }

void TfrmZezavEzazer::DocumentLoaded()
{
    FToolPanels->DocumentLoaded();
    FPresets->ClearPresetThumbCache(true);
}

void TfrmZezavEzazer::OriginalChanged() { FPresets->ClearPresetThumbCache(true); }

void TfrmZezavEzazer::CanvasKeyCommand(TCanvasKeyAction Action)
{
    switch (Action) {
        case TCanvasKeyAction::Save: FDocuments->Save(); break;
        case TCanvasKeyAction::OpenClipboard:
            FDocuments->SaveToStream();
            FDocuments->LoadDocument(String(), true, true);
            break;
        case TCanvasKeyAction::ToggleZoom: FZoom->SetZoom(ToggledZoom(Image()->ScaleX()), true); break;
        case TCanvasKeyAction::Crop: FCommands->muCropClick(this); break;
        case TCanvasKeyAction::Delete: FCommands->muDeleteClick(this); break;
        case TCanvasKeyAction::SelectAll: FCommands->muSelectAllObjectsClick(this); break;
        case TCanvasKeyAction::CopyMerged: FCommands->muCopyMergedClick(this); break;
        case TCanvasKeyAction::Copy: FCommands->muCopyClick(this); break;
        case TCanvasKeyAction::Merge: FCommands->muFlattenClick(this); break;
        case TCanvasKeyAction::Paste: FCommands->muPasteClick(this); break;
        case TCanvasKeyAction::Cut: FCommands->muCutClick(this); break;
        case TCanvasKeyAction::Undo: FCommands->Undo(); break;
        case TCanvasKeyAction::Redo: FCommands->Redo(); break;
        default: break;
    }
}

void TfrmZezavEzazer::BindCanvasCommands()
{
    TCanvasInput& In = *FCanvasInput;
    In.OnPopupEditMenu = [this](Integer X, Integer Y) { FCommands->PopupEditMenu(X, Y); };
    In.OnApplyCanvasDrag = [this] { FCommands->ApplyCanvasDrag(); };
    In.OnAutoScroll = [this](bool Enabled) { FZoom->SetAutoScroll(Enabled); };
    In.OnZoomClickAllowed = [this] { return FZoom->ZoomClickAllowed(); };
    In.OnZoomClick = [this](bool ZoomIn, Integer X, Integer Y) { FZoom->ZoomClick(ZoomIn, X, Y); };
    In.OnDrawRulers = [this](bool Full) { FRulers->DrawRulers(Full); };
    FCommands->OnShowImageSizeInfo = [this] { FDocuments->ShowImageSizeInfo(); };
    FCommands->OnColorAdjustDialog = [this](TImageDraw& Doc) { return FEffects->ShowColorAdjustDialog(Doc); };
    FCommands->OnTransformDialog = [this](TImageDraw& Doc) {
        if (!ShowTransformDialog(Doc, FSkinData, PanelBackColor(), FDialogPlaces.Transform)) return false;
        // A perspective over the picture limit was not kept: say why.
        if (!Doc.EffectRun().TransformRefused()) return true;
        FDocuments->Prompts().ShowMessage(PictureLimitRow(MainText::TransformOverPixelLimit));
        return false;
    };
    FDocuments->OnDocumentCreated = [this](TImageDraw& D) {
        D.Events().OnRulerChanged = [this](TImageDraw* Sender, Integer X1, Integer Y1, Integer X2, Integer Y2) {
            FRulers->DocumentRulerChanged(Sender, X1, Y1, X2, Y2);
        };
    };
}

void TfrmZezavEzazer::FormCloseQuery(TObject*, bool& CanClose)
{
    switch (DecideClose(IsZezavEzazerExe, FAppClosed, Settings::Program().NoCloseNotice.Get())) {
        case TMainCloseStep::AskAndEnd:
            EndEffectDrawing();
            CanClose = QuerySaveDocuments(true);
            if (CanClose) SaveStateReported();
            return;
        case TMainCloseStep::End: return;
        case TMainCloseStep::HideWithNotice: ShowCloseNotice(); break;
        case TMainCloseStep::Hide: break;
    }
    CanClose = false;
    Hide();
}

void TfrmZezavEzazer::ShowCloseNotice()
{
    auto Notice = std::make_unique<TfrmRemindConfirm>(Application, FSkinData);
    Notice->AdjustLayout(70, true, false, taLeftJustify, true, false);
    Notice->lblMsg->SetCaption(GetLangText(CommonText::CloseToTrayNotice));
    Notice->ShowModal();
    Settings::Program().NoCloseNotice.Set(Notice->chkNotRemind->Checked());
    Notice.reset();
    AfterModalDialog();
}

void TfrmZezavEzazer::ShowAbout()
{
    auto About = std::make_unique<TfrmAbout>(Application, FSkinData);
    About->ShowModal();
    About.reset();
    AfterModalDialog();
}

// ---------------------------------------------------------------------------
// Messages of other processes and of the session

void TfrmZezavEzazer::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_SHOWMAINWINDOW: WMShowMainWindow(Message); return;
        case WM_COPYDATA: WMCopyData(Message); return;
        case WM_OPENHANDEDFILE: WMOpenHandedFile(Message); return;
        case WM_FONTREPLACED: WMFontReplaced(Message); return;
        // Fonts were added or removed: what the drawing answered for the
        // names it refused is asked anew.
        case WM_FONTCHANGE: TextFontListChanged(); break;
        case WM_STARTNOTICE: WMStartNotice(Message); return;
        case WM_QUERYENDSESSION: WMQueryEndSession(Message); return;
        case WM_ENDSESSION: WMEndSession(Message); return;
        case WM_ENABLE: WMEnable(Message); break;
        case WM_HOTKEY: FCapture->WMHotKey(Message); return;
        case ColorButtons::WM_COLORBUTTONHOVER: FColorHandlers->WMColorButtonHover(Message); return;
        case ColorButtons::WM_COLORBUTTONTRACK: FColorHandlers->WMColorButtonTrack(Message); return;
    }
    TForm::Dispatch(Message);
}

void TfrmZezavEzazer::WMShowMainWindow(TMessage& Message)
{
    if (Message.WParam == 1) ShowMainWindow(true);
}

void TfrmZezavEzazer::WMCopyData(TMessage& Message)
{
    // The sender waits inside SendMessage: take a bounded copy of the name
    // and open it once that call has returned.
    const auto* Data = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
    Message.Result = 0;
    if (!Data) return;
    const String FileName = CopiedFileName(Data->lpData, Data->cbData);
    if (FileName.empty()) return;
    FHandedFiles.push_back({FileName, static_cast<Integer>(Data->dwData)});
    PostMessageW(Handle(), WM_OPENHANDEDFILE, 0, 0);
}

void TfrmZezavEzazer::WMOpenHandedFile(TMessage&)
{
    // Not under a modal dialog (it may work on the live document): the file
    // waits until the window is enabled again. Nor before the first show has
    // loaded its document, which would take the handed one's place.
    if (FHandedFiles.empty() || !FFormShown || !IsWindowEnabled(Handle())) return;
    const THandedFile F = FHandedFiles.front();
    FHandedFiles.pop_front();
    if (!FHandedFiles.empty()) PostMessageW(Handle(), WM_OPENHANDEDFILE, 0, 0);
    if (!OpenImageFile(F.FileName)) return;
    FCalledAppId = F.CallerId;
    Application->BringToFront();
}

void TfrmZezavEzazer::WMEnable(TMessage& Message)
{
    if (Message.WParam && !FHandedFiles.empty()) PostMessageW(Handle(), WM_OPENHANDEDFILE, 0, 0);
}

void TfrmZezavEzazer::WMStartNotice(TMessage&)
{
    for (const String& Notice : std::exchange(FStartNotices, {})) ShowInfoMsg(Notice, EditionTitle);
}

void TfrmZezavEzazer::WMFontReplaced(TMessage&)
{
    String Said;
    for (const TReplacedFont& F : TakeReplacedFonts())
        Said += (Said.empty() ? u"" : u"\n") + TextPanel::FontReplacedText(F.Name, F.DrawnIn);
    if (!Said.empty()) FDocuments->Prompts().ShowMessage(Said);
}

void TfrmZezavEzazer::WMQueryEndSession(TMessage& Message) { Message.Result = TRUE; }

void TfrmZezavEzazer::WMEndSession(TMessage& Message)
{
    // The process ends without the message loop's end: keep what the
    // destruction would have written.
    if (Message.WParam) ReportExitError(SaveState());
}

// ---------------------------------------------------------------------------
// The end

String TfrmZezavEzazer::SaveState()
{
    if (FStateSaved || !Settings::Loaded()) return String();
    FStateSaved = true;
    std::vector<TFileFailure> Failed;
    // Each table on its own: one that cannot be written keeps no other from
    // the disk.
    auto Write = [&Failed](const String& What, const std::function<void()>& Step) {
        try {
            Step();
        } catch (const std::exception& E) {
            Failed.push_back(SettingsFailure(What, E));
        }
    };
    // The gallery's tables first: its window keeps its panel's width in the
    // settings. A failure names the table another program holds, as the
    // gallery's own saves do, else the folder.
    if (const String Gallery = FGallerySave.Folder ? FGallerySave.Folder() : String(); !Gallery.empty()) {
        try {
            FGallerySave.Save();
        } catch (const std::exception& E) {
            const String Named = FGallerySave.FailedFile ? FGallerySave.FailedFile(E) : String();
            Failed.push_back({Named.empty() ? Gallery : Named, SaveFailureCause(E), TFileFailureKind::Gallery});
        }
    }
    Write(ConfigFileName, [this] {
        const TMainWindowPlaces Places = Settings::Places();
        Places.TextPanelLeft.Set(pnlText()->Left());
        Places.TextPanelTop.Set(pnlText()->Top());
        Places.RightPanelShown.Set(pnlRight()->Visible());
        Places.CropSizes.Set(CropSizesText(*FCropSizeDT));
        Settings::Save();
    });
    Write(DataFolder + u"OpenFile.db", [this] { FDocuments->SaveTable(); });
    for (TDataTable* T : {PropertyTable.get(), SelectionTable.get(), GradientTable.get(), GradientObjTable.get(),
                          ShadowPresetTable.get(), HotkeyTable.get()})
        if (T) Write(T->FileName(), [T] { T->Save(); });
    return SettingsNotWrittenText(Failed);
}

void TfrmZezavEzazer::SaveStateReported()
{
    const String Failed = SaveState();
    if (!Failed.empty()) Application->MessageBox(Failed, EditionTitle, MB_OK | MB_ICONWARNING);
}

void TfrmZezavEzazer::FormDestroy(TObject*)
{
    // The preset worker reads the live document and the preset rows.
    FPresets->StopWorker();
    // Nobody left to tell.
    SetReplacedFontSignal(nullptr);
    TakeReplacedFonts();
    ReportExitError(SaveState());
    FDocuments->FreeRowObjects();
    // Written with the settings above.
    DoneHotkeys(false);
    FDocuments->FreeTable();
    FDocuments->FreeDocument();
    DonePresetTables();
}

// ---------------------------------------------------------------------------
// What the dialogs ask of the main window

std::uintptr_t TfrmZezavEzazer::MainWindowHandle() const
{
    return reinterpret_cast<std::uintptr_t>(const_cast<TfrmZezavEzazer*>(this)->Handle());
}

bool TfrmZezavEzazer::OpenImageFile(const String& FileName) { return FDocuments->OpenImageFile(FileName); }

void TfrmZezavEzazer::InsertImageFiles(const String& Folder, const String& Files)
{
    FDocuments->InsertImageFiles(Folder, Files);
}

void TfrmZezavEzazer::AddWatermark(bool IsEnabled, const String& FileName, Integer LocationType, Integer Location,
                                   Integer LocationED1, Integer LocationED2, Integer LocationSD1, Integer LocationSD2,
                                   Integer Angle, Integer Opacity, bool UseTC, TColor TC)
{
    FCommands->AddWatermark(IsEnabled, FileName, LocationType, Location, LocationED1, LocationED2, LocationSD1,
                            LocationSD2, Angle, Opacity, UseTC, TC);
}

void TfrmZezavEzazer::AfterModalDialog() { FEffects->AfterModalDialog(); }

void TfrmZezavEzazer::ShowDocumentMessage(const String& Text) { FDocuments->Prompts().ShowMessage(Text); }
TImageDraw* TfrmZezavEzazer::LiveDocument() { return FDocuments->Live(); }

std::vector<TsfSkinColorButton*> TfrmZezavEzazer::ColorButtons() const
{
    return {FToolPanels->clColor,
            FToolPanels->clFillColor,
            FPropertyPanels->clFontColor,
            FPropertyPanels->clFontStrokeColor,
            FEffects->cbDrawEffectBrushColor,
            FGradientPanel->clGradientForeColor,
            FGradientPanel->clGradientBackColor};
}

TPoint TfrmZezavEzazer::CanvasPointerPlace() const { return FCanvasInput->Core().LastViewPoint(); }
const TCanvasPointer& TfrmZezavEzazer::CanvasPointer() { return FCanvasInput->Core().Pointer(); }

TWinControl* TfrmZezavEzazer::PresetArea() { return FLayout->PartAs<TWinControl>(MainControl::pnlThumb); }

bool TfrmZezavEzazer::ShowEffectDialog(const String& Caption) { return FEffects->ShowEffectDialog(Caption); }

TsfSkinPanel* TfrmZezavEzazer::CommandsPanel() const { return FCommands->pnlCommands; }
Integer TfrmZezavEzazer::StyleColumnCount() const { return FStylePanel->ColCount(); }
void TfrmZezavEzazer::SetStyleColumnCount(Integer Count) { FStylePanel->SetColumnCount(Count); }

void TfrmZezavEzazer::ArrangeOptionBars()
{
    FPropertyPanels->ArrangeBar();
    FGradientPanel->ArrangeBar();
    FBrushPanel->ArrangeBar();
}

void TfrmZezavEzazer::ClearObjectStatus() { FToolPanels->ClearObjectStatus(); }
void TfrmZezavEzazer::EffectToolClick(TObject* Sender) { FEffects->sbToolMosaicClick(Sender); }
void TfrmZezavEzazer::EffectRunStarted(const String& State) { FEffects->DocumentGodoStart(State); }

void TfrmZezavEzazer::clColorShowTrackMenu(TObject* Sender) { FColorHandlers->ShowTrackMenu(Sender); }
void TfrmZezavEzazer::clColorHideTrackMenu(TObject* Sender) { FColorHandlers->HideTrackMenu(Sender); }
void TfrmZezavEzazer::clColorColorDialogClose(TObject* Sender) { FColorHandlers->ColorDialogClose(Sender); }
void TfrmZezavEzazer::StartPickColor(TObject* Sender) { FColorHandlers->StartPickColor(Sender); }

TColor TfrmZezavEzazer::PanelBackColor() const { return FLocale->BackColor(); }
