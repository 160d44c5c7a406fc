// Fuzz target of the settings the editor reads from "Config.db" once its
// window is up: every group's accessor, the options dialog's row, the
// watermark's row, the start-up choice, the message service's answers and
// the gallery's backup day. The first byte chooses: even, the rest is the
// file as it lies on the disk; odd, the rest is the table's text, written as
// the program writes the table. The table is loaded as at start, then read
// by each reader. Nothing raises; an integer cell whose text is no number
// reads as its setting's default; what is read and written back reads the
// same; the table saved reads back to itself.
#include <initializer_list>

#include "foundation/FuzzGlobals.h"
#include "dialogs/OptionsSettings.h"
#include "foundation/ProgramSettings.h"
#include "shell/ImageCommandRules.h"
#include "shell/MainLifecycle.h"
#include "shell/NoticeCore.h"

namespace {

// The setting reads as its cell says, its default for a text that is no
// number, and writing what it reads leaves it reading the same.
template <class T>
void CheckSetting(const TSetting<T>& S, T Default = T())
{
    const T Read = S.Get();
    if constexpr (std::is_same_v<T, Integer>) {
        const String Text = S.Cell().Text();
        Integer Number = 0;
        if (!Text.empty() && !TryStrToInt(Text, Number))
            FuzzCheck(Read == Default, "an integer cell that is no number does not read its default");
    }
    S.Set(Read);
    FuzzCheck(S.Get() == Read, "a setting written as it was read reads another value");
}

template <class T>
void CheckAll(std::initializer_list<const TSetting<T>*> Settings)
{
    for (const TSetting<T>* S : Settings) CheckSetting(*S);
}

void ReadEveryGroup()
{
    const TNewPictureSettings New = Settings::NewPicture();
    CheckSetting(New.Width, EditorDefault::NewWidth);
    CheckSetting(New.Height, EditorDefault::NewHeight);
    CheckSetting(New.Color, EditorDefault::NewColor);
    CheckAll<Integer>({&New.Fill, &New.Unit});

    const TEditorChoices Editor = Settings::Editor();
    CheckAll<Integer>({&Editor.CanvasUnit, &Editor.ImageUnit, &Editor.RulerUnit});
    CheckAll<bool>({&Editor.RulersShown});
    CheckAll<String>({&Editor.PictureFolder, &Editor.SaveFolder, &Editor.PatternFolder});

    const TToolChoices Tools = Settings::Tools();
    CheckAll<bool>({&Tools.PencilEditable, &Tools.PencilDebounce});
    CheckAll<Integer>({&Tools.FillTolerance});
    CheckSetting(Tools.BrushTip, EditorDefault::BrushTip);
    CheckSetting(Tools.GradientForeColor, EditorDefault::GradientForeColor);
    CheckSetting(Tools.GradientBackColor, EditorDefault::GradientBackColor);

    const TMainWindowPlaces Places = Settings::Places();
    CheckAll<Integer>({&Places.TextPanelLeft, &Places.TextPanelTop, &Places.WheelAction});
    CheckAll<bool>({&Places.RightPanelShown, &Places.ShowPixelValue});
    CheckAll<String>({&Places.CropSizes});

    const TDocumentChoices Documents = Settings::Documents();
    CheckAll<String>({&Documents.LastPicture, &Documents.DefaultText});
    CheckAll<bool>({&Documents.LockGuides, &Documents.FitWhenOpened, &Documents.NoJpegOptions,
                    &Documents.NoDocumentFile});

    const TStoredWatermark Watermark = Settings::Watermark();
    CheckAll<bool>({&Watermark.Enabled, &Watermark.UseTransparentColor});
    CheckAll<Integer>({&Watermark.Kind, &Watermark.LocationType, &Watermark.Angle});
    CheckSetting(Watermark.Location, WatermarkDefault::Location);
    CheckSetting(Watermark.Opacity, WatermarkDefault::Opacity);
    CheckSetting(Watermark.TransparentColor, WatermarkDefault::TransparentColor);
    CheckAll<String>({&Watermark.File});
    for (Integer I = 0; I < 4; ++I) CheckSetting(Watermark.Distance(I), WatermarkDefault::Distances[I]);

    const TCaptureSettings Capture = Settings::Capture();
    CheckAll<Integer>({&Capture.FixedWidth, &Capture.FixedHeight, &Capture.Format, &Capture.Output});
    CheckAll<bool>({&Capture.NoAutoPopup, &Capture.PickerAutoClose, &Capture.IncludeCursor});

    const TProgramChoices Program = Settings::Program();
    CheckAll<String>({&Program.SkinName, &Program.LinkCaption, &Program.LinkUrl});
    CheckAll<Integer>({&Program.LinkColor});
    CheckAll<bool>({&Program.NoCloseNotice, &Program.NoEdgingNotice});
}

bool SameOptions(const Options::TOptionsValues& A, const Options::TOptionsValues& B)
{
    return A.StartMode == B.StartMode && A.DefaultImagePath == B.DefaultImagePath &&
           A.DefaultText == B.DefaultText && A.WheelMode == B.WheelMode && A.UseJpgOptions == B.UseJpgOptions &&
           A.NotSaveDataFile == B.NotSaveDataFile && A.AutoFitWindow == B.AutoFitWindow &&
           A.ShowColorValue == B.ShowColorValue;
}

// The readers the dialogs and the main window hand whole rows to.
void ReadTheRows()
{
    TRow& Editor = *Settings::EditorRow();
    const Options::TOptionsValues Read = Options::ReadOptions(Editor);
    Options::WriteStartMode(Editor, Read.StartMode);
    Options::WriteDefaultImagePath(Editor, Read.DefaultImagePath);
    Options::WriteOptionsOnClose(Editor, Read);
    // The dialog keeps as much of the default text as it takes.
    Options::TOptionsValues Kept = Read;
    Kept.DefaultText = Read.DefaultText.substr(0, Options::DefaultTextMaxLength);
    FuzzCheck(SameOptions(Options::ReadOptions(Editor), Kept), "the options written as read read otherwise");

    const TFirstDocumentInput In{String(), &Editor, u"open.x"};
    const String First = ChooseFirstDocument(In, [](const String& F) { return !F.empty() && F.back() == u'x'; });
    FuzzCheck(First.empty() || First.back() == u'x', "a first document that is not there");

    const TWatermarkSettings W = ReadWatermarkSettings(*Settings::WatermarkRow());
    static_cast<void>(W);
    FuzzCheck(BuildWatermarkRow(*Settings::WatermarkRow()) != nullptr, "no watermark row for a new document");

    if (TRow* Gallery = Settings::GalleryRow()) {
        const TSetting<String> Backup(*Gallery, GalleryCell::BackupDate);
        FuzzCheck(!GalleryBackupDue(u"2026-12-13", u"2026-12-13"), "a backup due on the day it was made");
        GalleryBackupDue(Backup.Get(), u"2026-12-13");
    }

    // The message service's answers written into the table's properties.
    TDataTable& Config = *Settings::Table();
    Notices::ApplyAccessExtra(Config, Config.GetProp(ConfigPropCell::ExtraText)->Text(), 2026, 12, 13);
    TRow Command;
    for (Integer I = 0; I < 4; ++I) Command.AddItem(String());
    for (Integer Pick : {1, 5, 6, 7}) {
        Command.GetItem(2)->SetValue(Pick);
        Command.GetItem(3)->SetText(Config.GetProp(ConfigPropCell::LinkCaption)->Text());
        Notices::ApplyMsgCommand(Config, Command);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 65536) return 0;
    TFuzzPlatform& Platform = FuzzPlatform();
    const String DataFolder = FuzzScratch() / u"Data\\";
    ForceDirectories(DataFolder);
    const String File = DataFolder + u"Config.db";
    DeleteFile(File);
    if (Data[0] % 2) {
        TDataTable Table;
        Table.SetIsAddVerifyCode(true);
        Table.Init(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + 1), Size - 1)));
        Table.SaveAs(File);
    } else {
        FuzzWriteFile(File, Data + 1, Size - 1);
    }
    InitGlobals(u"LumatraStd", 5, DataFolder, Platform);
    UpgradeConfigDefaults();
    FuzzCheck(Settings::Loaded(), "the settings table was not loaded");

    ReadEveryGroup();
    ReadTheRows();

    FuzzCheck(Settings::Save(), "the settings table was not saved");
    const String Saved = Settings::Table()->ToString(true);
    TDataTable Again;
    Again.SetIsAddVerifyCode(true);
    Again.Load(File, 0, 0);
    FuzzCheck(Again.ToString(true) == Saved, "a saved settings table reads back to another");
    DoneGlobals();
    return 0;
}
