// The main window's skins and languages on a real window: the skin menu
// offers the skins whose files exist (the stored one always) and checks the
// current one; choosing a skin loads it and repaints the program's panels in
// its colours, the window showing again; a skin file that vanished after the
// menu opened leaves the window as it was; the captions, title and label
// places follow the language column. Screenshots of the window in the four
// skins and both languages are kept as test output.
#include <gtest/gtest.h>

#include "ChineseText.h"
#include "MainWindowFixture.h"
#include "ScopedEnv.h"
#include "SkinControlTestEnv.h"
#include "TempFolder.h"

#include "document/win/ImageDraw_Win.h"
#include "foundation/HyDataTable.h"
#include "foundation/ProgramSettings.h"
#include "foundation/win/Global_Win.h"
#include "framework/controls/win/GuiTest.h"
#include "shell/MainTexts.h"
#include "shell/SkinChoice.h"
#include "shell/win/CanvasRulers.h"
#include "shell/win/MainLocale.h"
#include "shell/win/PropertyPanels.h"
#include "shell/win/MainTray.h"
#include "shell/win/EditorCommands.h"
#include "framework/controls/win/Menus.h"
#include "framework/controls/win/StdCtrls.h"
#include "framework/graphics/win/Graphics.h"
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include "shell/StylePages.h"
#include "shell/win/StylePanel.h"
#include "shell/win/ColorHandlers.h"
#include "shell/win/EffectPickers.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/OpenFileStrip.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/OpenFileStripCore.h"
#include "foundation/win/HyFileUtils_Image.h"
#include "framework/runtime/Threads.h"
#include "document/ImageDraw.h"
#include "skin/controls/win/sfColorCtrls.h"
#include "skin/frame/win/SkinMenus.h"
#include "shell/win/ToolPanels.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/CanvasZoom.h"
#include "Component/Raster32/win/Ras32_Image.h"
#include "foundation/HyPresets.h"
#include "shell/win/ZezavEzazerForm.h"
#include "dialogs/FileOptions.h"
#include "dialogs/win/AboutForm.h"
#include "dialogs/win/BatchProcessForm.h"
#include "dialogs/win/BmpOptionForm.h"
#include "dialogs/win/CaptureForms.h"
#include "dialogs/win/CustomGradientForm.h"
#include "dialogs/win/FeatherAmountForm.h"
#include "dialogs/win/GradientEditorForm.h"
#include "dialogs/win/ImageCanvasForm.h"
#include "dialogs/win/ImageColorAdjust.h"
#include "dialogs/win/ImageDirection.h"
#include "dialogs/win/ImageEffectsForm.h"
#include "dialogs/win/ImageFramesForm.h"
#include "dialogs/win/ImageMosaic.h"
#include "dialogs/win/ImageNewForm.h"
#include "dialogs/win/ImagePrintForm.h"
#include "dialogs/win/ImageSizeForm.h"
#include "dialogs/win/ImageTransform.h"
#include "dialogs/win/ImageWatermarkForm.h"
#include "dialogs/win/InitGalleryDirForm.h"
#include "dialogs/win/JpgOptionForm.h"
#include "dialogs/win/OptionForm.h"
#include "dialogs/win/RemindConfirmForm.h"
#include "dialogs/win/SelectionForms.h"
#include "dialogs/win/ShadowReflectForms.h"
#include "dialogs/win/TextTemplateForm.h"
#include "shell/win/GradientPanel.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/controls/win/SkinKeyStop.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinTabs.h"
#include "skin/controls/win/SkinTrackBars.h"
#include "skin/controls/win/SkinTreeView.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/frame/win/SkinObjects.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SkinData.h"

namespace {

class MainWindowSkins : public testing::Test {
protected:
    TTempFolder Data{u"lm_mainskin_"};
    TScopedEnv EnvAppData{u"APPDATA", Data / u"AppData"};
    // The window's first start copies the sample picture into the home folder
    // and opens it when one is there: the machine's own home, where the
    // program run by hand left one, put an 800 x 600 picture under the
    // presses meant for the new 300 x 200 document.
    TScopedEnv EnvHomeDrive{u"HOMEDRIVE", ExtractFileDrive(Data.Path())};
    TScopedEnv EnvHomePath{u"HOMEPATH", Copy(Data.Path(), 3, 4096) + u"Home"};
    TfrmZezavEzazer* Form = nullptr;

    static void SetUpTestSuite()
    {
        InstallSkinDataWin();
        InstallImageDrawHooks();
    }

    // The window made as the program makes it, in the language of Column and
    // with the skin named in the settings.
    void Open(Integer Column, const String& Skin = u"Rire", const String& Folder = String())
    {
        ForceDirectories(Data / u"AppData");
        InitGlobals(u"LumatraStd", 5, Data.Path());
        ConfigTable->GetProp(1)->SetValue(Column == 0 ? 936 : 1252);
        ConfigTable->GetProp(2)->SetText(Skin);
        ConfigTable->Save();
        DoneGlobals();
        InitGlobals(u"LumatraStd", 5, Data.Path());
        if (!Folder.empty()) ProgramFolder = Folder;
        LoadLangTable();
        ASSERT_EQ(LangColumn, Column);
        Form = new TfrmZezavEzazer(Application);
        Form->Show();
        guitest::Pump();
    }
    void TearDown() override
    {
        delete Form;
        DoneGlobals();
    }
    TMainLocale& Locale() { return Form->Locale(); }
    void PopupProgramMenu()
    {
        // What the menu does as it opens, without holding the test in its loop.
        Locale().pmMenu->OnPopup(Locale().pmMenu);
    }
    String Caption(const String& Name) { return dynamic_cast<TControl*>(Form->FindComponent(Name))->Caption(); }
    // A rectangle drawn with the rectangle tool by a real drag on the canvas,
    // then selected alone and given a blue outline; null (with the failure
    // said) when the drag drew none.
    TImgShape* DrawSelectedRectangle(TImageDraw* Doc)
    {
        Form->ToolPanels().SelectTool(shRectangle);
        auto Screen = [&](TPoint P) { return Form->Image()->ClientToScreen(Form->Image()->BitmapToControl(P)); };
        const TPoint Pressed = Screen({20, 20});
        guitest::MovePointer(Pressed);
        guitest::LeftButton(true);
        EXPECT_TRUE(guitest::PumpUntil([&] { return Doc->Pointer().Keys.LeftDown; }))
            << "the canvas did not take the pressed button; there is " << guitest::WindowAt(Pressed);
        guitest::MovePointer(Screen({70, 50}));
        guitest::MovePointer(Screen({120, 80}));
        guitest::LeftButton(false);
        EXPECT_TRUE(guitest::PumpUntil([&] { return !Doc->Pointer().Keys.LeftDown; }))
            << "the canvas did not take the released button";
        guitest::Pump();
        TImgShape* Rect = Doc->Shape();
        if (!Rect) return nullptr;
        Doc->SelectShape(selAll, -1);
        EXPECT_EQ(Doc->ObjectSelectedCount(), 1);
        Rect->SetColor(0x0000FF);
        Rect->SetIsOutline(true);
        return Rect;
    }
    // Every dialog of the program, made with the window's skin and document as
    // the window makes it, handed to Check one by one (the effect and frame
    // dialogs inside their runs); Check takes it and frees it.
    void EachDialog(const std::function<void(const char*, TForm*)>& Check)
    {
        TsfSkinData* S = Form->SkinData();
        TImageDraw* Doc = Form->Documents().Live();
        ASSERT_NE(Doc, nullptr);
        TRow& ToolRow = *PropertyTable->GetItem(shRectangle);
        TRow& Settings = *ConfigTable->GetItem(2);
        Check("About", new TfrmAbout(Application, S));
        Check("RemindConfirm", new TfrmRemindConfirm(Application, S));
        Check("FeatherAmount", new TfrmFeatherAmount(Application, S));
        Check("SnapInputSize", new TfrmSnapInputSize(Application, S));
        Check("ColorPicker", new TfrmColorPicker(Application, S));
        Check("SaveSelection", new TfrmSaveSelection(Application, S));
        Check("LoadSelection", new TfrmLoadSelection(Application, S));
        Check("Option", new TfrmOption(Application, S, Form));
        Check("InitGalleryDir", new TfrmInitGalleryDir(Application, S));
        Check("ImageNew", new TfrmImageNew(Application, S, Form));
        Check("ImageCanvas", new TfrmImageCanvas(Application, S, Form, *Doc));
        Check("ImageSize", new TfrmImageSize(Application, S, 600, 400, Form));
        Check("ImageWatermark", new TfrmImageWatermark(Application, S, Form));
        Check("BatchProcess", new TfrmBatchProcess(Application, S, *Doc, Form));
        {
            auto Picture = std::make_unique<TBitmap32>();
            Picture->SetSize(300, 200);
            Check("ImagePrint", new TfrmImagePrint(Application, S, Form, std::move(Picture)));
        }
        Check("TextTemplate", new TfrmTextTemplate(Application, S, *TextTemplateTable, Locale().BackColor()));
        Check("GradientEditor",
              new TfrmGradientEditor(Application, S, Form, *GradientTable, GradientForeColor(), GradientBackColor()));
        Check("CustomGradient", new TfrmCustomGradient(Application, S, Form, Doc, ToolRow, *GradientObjTable, false, false));
        Check("CustomShadow", new TfrmCustomShadow(Application, S, Form, Doc, ToolRow));
        Check("CustomReflect", new TfrmCustomReflect(Application, S, Doc, ToolRow));
        Check("JpgOption", new TfrmJpgOption(Application, S, FileOptionsRow(*Doc->FileDT()),
                                             [](Integer Quality) { return Int64(Quality) * 1000; }));
        Check("BmpOption", new TfrmBmpOption(Application, S, FileOptionsRow(*Doc->FileDT())));
        // The effect dialogs inside the document's effect run, as the window runs them.
        auto InEffect = [&](TEffectMode Mode, const char* Name, std::function<TForm*()> Make) {
            Doc->SetEffectMode(Mode);
            Doc->EffectRun().EffectBegin();
            Check(Name, Make());
            Doc->EffectRun().EffectEnd(false);
            Doc->SetEffectMode(emNone);
        };
        InEffect(emLomo, "Effects", [&] { return new TfrmImageEffects(Application, S, *Doc, Settings, Form); });
        InEffect(emFade, "Direction", [&] { return new TfrmImageDirection(Application, S, *Doc, Settings); });
        InEffect(emAddNoise, "Mosaic", [&] { return new TfrmImageMosaic(Application, S, *Doc, Settings); });
        InEffect(emColorAdjust, "ColorAdjust", [&] { return new TfrmImageColorAdjust(Application, S, *Doc, Form); });
        InEffect(emTransform, "Transform",
                 [&] { return new TfrmImageTransform(Application, S, *Doc, Settings, Locale().BackColor()); });
        // The frame dialog inside the document's frame run: a band frame
        // shows its texture row (its file missing, the warning too), a
        // pattern frame its stereo rows.
        TDataTable Pattern;
        for (Integer r = 0; r < 3; ++r) Pattern.AddItem(u"-1,-1,255,0,0,0,1,0,0,0,4,4,4,4");
        TRow& FrameRow = *ConfigTable->GetItem(FrameDialog::SettingsRow);
        while (FrameRow.ItemCount() <= FrameDialog::TextureFileCell) FrameRow.AddItem(String());
        FrameRow.GetItem(FrameDialog::TextureOptionCell)->SetValue(1);
        FrameRow.GetItem(FrameDialog::TextureFileCell)->SetText(EscapeCellText(Data / u"no-such-texture.jpg"));
        for (Integer Type : {1, 2}) {
            Doc->FrameRun().SetFrameType(Type);
            Doc->FrameRun().SetFrameMode(3);
            Doc->FrameRun().FrameBegin();
            Check(Type == 1 ? "FramesBand" : "FramesPattern",
                  new TfrmImageFrames(Application, S, *Doc, *ConfigTable, Type == 2 ? &Pattern : nullptr, Form,
                                      Locale().BackColor()));
            Doc->FrameRun().FrameEnd(false);
        }
    }
};

TEST_F(MainWindowSkins, TheSkinMenuOffersTheSkinsWithFilesAndChecksTheCurrentOne)
{
    Open(2);
    EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
    PopupProgramMenu();
    for (Integer I = 0; I < 4; ++I) EXPECT_TRUE(Locale().muSkinItems[I]->Enabled()) << I;
    EXPECT_TRUE(Locale().muSkinItems[2]->Checked());
    EXPECT_FALSE(Locale().muSkinItems[0]->Checked());
    // The hidden language menu checks the column's item.
    EXPECT_FALSE(Locale().muLanguage->Visible());
    EXPECT_TRUE(Locale().muLangItems[2]->Checked());
    EXPECT_FALSE(Locale().muLangItems[0]->Checked());

    // A program folder without skin files offers the stored skin only.
    const String Saved = ProgramFolder;
    ProgramFolder = Data.Path();
    PopupProgramMenu();
    EXPECT_FALSE(Locale().muSkinItems[0]->Enabled());
    EXPECT_FALSE(Locale().muSkinItems[1]->Enabled());
    EXPECT_TRUE(Locale().muSkinItems[2]->Enabled());
    EXPECT_FALSE(Locale().muSkinItems[3]->Enabled());
    ProgramFolder = Saved;
}

TEST_F(MainWindowSkins, ChoosingASkinLoadsItAndPaintsThePanelsInItsColours)
{
    Open(2);
    TsfSkinPanel* Style = dynamic_cast<TsfSkinPanel*>(Form->FindComponent(u"pnlStyle"));
    ASSERT_NE(Style, nullptr);
    EXPECT_EQ(Style->Color(), SkinChoice::BackColors[2]);
    Integer Changed = 0;
    Locale().OnSkinChanged = [&](TObject*) { ++Changed; };
    PopupProgramMenu();
    Locale().muSkinItems[3]->Click();
    EXPECT_EQ(Form->SkinData()->SkinName, u"Cool");
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Cool");
    EXPECT_EQ(Locale().SkinIndex(), 3);
    EXPECT_EQ(Style->Color(), SkinChoice::BackColors[3]);
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Changed, 1);

    // Choosing the current skin again neither hides nor reloads.
    PopupProgramMenu();
    EXPECT_TRUE(Locale().muSkinItems[3]->Checked());
    Locale().muSkinItems[3]->Click();
    EXPECT_EQ(Changed, 1);

    // Back to the stored skin.
    Locale().muSkinItems[2]->Click();
    EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
    EXPECT_EQ(Changed, 2);
}

// "Charm" shows its own picture behind the shadow and reflection previews;
// the other skins their flat panel colour. Both follow a skin change.
TEST_F(MainWindowSkins, CharmPutsItsPicturesBehindTheEffectPreviews)
{
    Open(2);
    TEffectPickers& P = Form->EffectPickers();
    ASSERT_EQ(P.ShadowThumbs()->ItemCount(), 0) << "no pack pictures over the backgrounds here";
    ASSERT_EQ(P.ReflectThumbs()->ItemCount(), 0);
    auto Flat = [](TImage32* Image, TColor C) {
        TBitmap32* B = Image->Bitmap();
        for (Integer y = 0; y < B->Height(); ++y)
            for (Integer x = 0; x < B->Width(); ++x)
                if (B->Pixel(x, y) != ColorToColor32(C)) return false;
        return B->Width() == 32;
    };
    auto Shows = [](TImage32* Image, const char16_t* Resource) {
        TBitmap32 Picture;
        Picture.LoadFromResourceName(reinterpret_cast<NativeUInt>(GetModuleHandleW(nullptr)), Resource);
        TBitmap32* B = Image->Bitmap();
        if (B->Width() != Picture.Width() || B->Height() != Picture.Height()) return false;
        for (Integer y = 0; y < B->Height(); ++y)
            for (Integer x = 0; x < B->Width(); ++x)
                if ((B->Pixel(x, y) & 0xFFFFFF) != (Picture.Pixel(x, y) & 0xFFFFFF)) return false;
        return true;
    };
    EXPECT_TRUE(Flat(P.imgShadow, SkinChoice::BackColors[2]));
    PopupProgramMenu();
    Locale().muSkinItems[0]->Click();
    ASSERT_EQ(ConfigTable->GetProp(2)->Text(), u"Charm");
    EXPECT_TRUE(Shows(P.imgShadow, u"ImageCharmSkinShadowBack"));
    EXPECT_TRUE(Shows(P.imgReflect, u"ImageCharmSkinReflectBack"));
    EXPECT_FALSE(Shows(P.imgShadow, u"ImageCharmSkinReflectBack")) << "two pictures of their own";

    PopupProgramMenu();
    Locale().muSkinItems[3]->Click();
    EXPECT_TRUE(Flat(P.imgShadow, SkinChoice::BackColors[3]));
    EXPECT_TRUE(Flat(P.imgReflect, SkinChoice::BackColors[3]));
}

TEST_F(MainWindowSkins, ASkinFileThatVanishedAfterTheMenuOpenedLeavesTheWindowShown)
{
    // The skins are copied into a program folder of the test's own, so that
    // one can go away.
    const String Saved = ProgramFolder;
    Open(2);
    ForceDirectories(Data / u"Skin");
    for (const char16_t* Name : {u"Charm", u"Laconic", u"Cool"})
        ASSERT_TRUE(CopyFileW(WStr(Saved + u"Skin\\" + Name + u".skn"), WStr(Data / (u"Skin\\" + String(Name) + u".skn")),
                              FALSE));
    ProgramFolder = Data.Path();
    PopupProgramMenu();
    EXPECT_TRUE(Locale().muSkinItems[1]->Enabled());
    DeleteFile(Data / u"Skin\\Laconic.skn");
    Locale().muSkinItems[1]->Click();
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");
    EXPECT_FALSE(Locale().muSkinItems[1]->Enabled());
    ProgramFolder = Saved;
}

TEST_F(MainWindowSkins, ASkinFileThatIsNoSkinIsNamedAndTheWindowKeepsItsSkin)
{
    const String Saved = ProgramFolder;
    Open(2);
    ForceDirectories(Data / u"Skin");
    for (const char16_t* Name : {u"Charm", u"Laconic", u"Cool"})
        ASSERT_TRUE(CopyFileW(WStr(Saved + u"Skin\\" + Name + u".skn"), WStr(Data / (u"Skin\\" + String(Name) + u".skn")),
                              FALSE));
    {
        TFileStream F(Data / u"Skin\\Laconic.skn", fmCreate);
        F.WriteBuffer("this is no skin", 15);
    }
    ProgramFolder = Data.Path();
    Integer Changed = 0;
    Locale().OnSkinChanged = [&](TObject*) { ++Changed; };
    PopupProgramMenu();
    {
        guitest::TMessageBoxCatcher Boxes;
        Locale().muSkinItems[1]->Click();
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].Text.find(L"Laconic.skn"), std::wstring::npos);
    }
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");
    EXPECT_EQ(Locale().SkinIndex(), 2);
    EXPECT_EQ(Changed, 0);
    // The menu ticks the skin the window wears.
    PopupProgramMenu();
    EXPECT_TRUE(Locale().muSkinItems[2]->Checked());
    EXPECT_FALSE(Locale().muSkinItems[1]->Checked());
    ProgramFolder = Saved;
}

// A chosen skin whose file was damaged since the last start: the window
// starts in the built-in skin and says so once, in the user's language, as
// choosing that skin from the menu does: which skin, its file and why. The
// choice stays, so that a repaired file is worn at the next start; the menu
// ticks the skin worn, and choosing it makes it the choice. Nothing else
// follows the damaged skin (Charm's previews keep the built-in look).
TEST_F(MainWindowSkins, AChosenSkinDamagedSinceTheLastStartIsSaidOnceAndKept)
{
    const String Saved = ProgramFolder;
    const String Folder = Data / u"Program\\";
    ForceDirectories(Folder + u"Skin");
    for (const char16_t* Name : {u"Charm", u"Laconic", u"Cool"})
        ASSERT_TRUE(
            CopyFileW(WStr(Saved + u"Skin\\" + Name + u".skn"), WStr(Folder + u"Skin\\" + Name + u".skn"), FALSE));
    // The file cut to half its length.
    const auto Damage = [&](const String& Name) {
        const String File = Folder + u"Skin\\" + Name + u".skn";
        std::unique_ptr<TMemoryStream> Whole = std::make_unique<TMemoryStream>();
        Whole->LoadFromFile(File);
        TFileStream F(File, fmCreate);
        F.WriteBuffer(Whole->Memory(), static_cast<Integer>(Whole->Size() / 2));
    };
    const auto Close = [&] {
        delete Form;
        Form = nullptr;
        DoneGlobals();
        ProgramFolder = Saved;
    };
    auto Restore = ScopeExit([&] { ProgramFolder = Saved; });
    const struct {
        const char16_t* Skin;
        Integer Column;
    } Starts[] = {{u"Laconic", 0}, {u"Charm", 2}};
    for (const auto& S : Starts) {
        SCOPED_TRACE(UTF8Encode(S.Skin) + (S.Column == 0 ? ", Chinese" : ", English"));
        Damage(S.Skin);
        guitest::TMessageBoxCatcher Boxes;
        Open(S.Column, S.Skin, Folder);
        guitest::Pump();
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        const String Said = FromWStr(Boxes.Boxes()[0].Text.c_str());
        const String Worded = Format(GetLangText(MainText::SkinUnreadableAtStart), {String(S.Skin)}) + u"\n" +
                              QuotedName(Folder + u"Skin\\" + S.Skin + u".skn") + u"\n\n";
        EXPECT_EQ(Said.substr(0, Worded.size()), Worded) << UTF8Encode(Said);
        // Below, why: the skin reader's reason in the user's words.
        EXPECT_GT(Said.size(), Worded.size()) << UTF8Encode(Said);
        if (S.Column == 0) {
            EXPECT_EQ(chinese_text::PunctuationFaults(Said), "") << UTF8Encode(Said);
            // No English but the file's path and the skin's name.
            String Rest = Said;
            const String File = Folder + u"Skin\\" + S.Skin + u".skn";
            if (const size_t At = Rest.find(File); At != String::npos) Rest.erase(At, File.size());
            EXPECT_TRUE(chinese_text::HasNoEnglish(Rest, S.Skin)) << UTF8Encode(Said);
        }
        EXPECT_EQ(FromWStr(Boxes.Boxes()[0].Caption.c_str()), EditionTitle);
        // The built-in skin, its colours; the choice kept.
        EXPECT_EQ(Form->SkinData()->SkinName, u"Rire");
        EXPECT_EQ(Locale().SkinIndex(), 2);
        EXPECT_EQ(dynamic_cast<TControl*>(Form->FindComponent(u"pnlStyle"))->Color(), SkinChoice::BackColors[2]);
        EXPECT_EQ(ConfigTable->GetProp(2)->Text(), S.Skin);
        TEffectPickers& P = Form->EffectPickers();
        TBitmap32* Shadow = P.imgShadow->Bitmap();
        EXPECT_EQ(Shadow->Pixel(Shadow->Width() / 2, Shadow->Height() / 2), ColorToColor32(SkinChoice::BackColors[2]));
        PopupProgramMenu();
        EXPECT_TRUE(Locale().muSkinItems[2]->Checked());
        EXPECT_TRUE(Locale().muSkinItems[SkinChoice::SkinRowOf(*SkinTable, S.Skin)]->Enabled());
        Close();
    }
    // Repaired: the next start wears it and says nothing.
    ASSERT_TRUE(CopyFileW(WStr(Saved + u"Skin\\Laconic.skn"), WStr(Folder + u"Skin\\Laconic.skn"), FALSE));
    {
        guitest::TMessageBoxCatcher Boxes;
        Open(2, u"Laconic", Folder);
        guitest::Pump();
        EXPECT_TRUE(Boxes.Boxes().empty());
    }
    EXPECT_EQ(Form->SkinData()->SkinName, u"Laconic");
    EXPECT_EQ(Locale().SkinIndex(), 1);
    Close();
    // Damaged again, and the built-in skin chosen from the menu: that is the
    // choice now, without a reload; the next start says nothing.
    Damage(u"Laconic");
    {
        guitest::TMessageBoxCatcher Boxes;
        Open(2, u"Laconic", Folder);
        guitest::Pump();
        EXPECT_EQ(Boxes.Boxes().size(), 1u);
    }
    Integer Changed = 0;
    Locale().OnSkinChanged = [&](TObject*) { ++Changed; };
    PopupProgramMenu();
    Locale().muSkinItems[2]->Click();
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");
    EXPECT_EQ(Changed, 0);
    EXPECT_TRUE(Form->Visible());
    Settings::Save();
    Close();
    {
        guitest::TMessageBoxCatcher Boxes;
        ForceDirectories(Data / u"AppData");
        InitGlobals(u"LumatraStd", 5, Data.Path());
        ProgramFolder = Folder;
        LoadLangTable();
        Form = new TfrmZezavEzazer(Application);
        Form->Show();
        guitest::Pump();
        EXPECT_TRUE(Boxes.Boxes().empty());
    }
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"Rire");
}

TEST_F(MainWindowSkins, TheStoredSkinNamedInLowerCaseIsLookedForAsAFile)
{
    const String Saved = ProgramFolder;
    Open(2);
    // A skin file of that lower-case name (another skin's pictures) is what
    // loads; the menu still checks the stored skin's item.
    ForceDirectories(Data / u"Skin");
    ASSERT_TRUE(CopyFileW(WStr(Saved + u"Skin\\Cool.skn"), WStr(Data / u"Skin\\rire.skn"), FALSE));
    ProgramFolder = Data.Path();
    Locale().LoadSkin(u"rire");
    EXPECT_EQ(Form->SkinData()->SkinName, u"Cool");
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"rire");
    EXPECT_EQ(Locale().SkinIndex(), 2);
    PopupProgramMenu();
    EXPECT_TRUE(Locale().muSkinItems[2]->Checked());
    // A name outside the skin table changes nothing.
    Locale().LoadSkin(u"Autumn");
    EXPECT_EQ(ConfigTable->GetProp(2)->Text(), u"rire");
    ProgramFolder = Saved;
}

TEST_F(MainWindowSkins, EnglishCaptionsTitleAndLabelPlaces)
{
    Open(2);
    // The window's title ends with the application title (the document's name comes first).
    EXPECT_EQ(EditionTitle, u"Image Editor - Quorvan Lumatra Standard");
    EXPECT_TRUE(EndsStr(EditionTitle, Form->Caption())) << UTF8Encode(Form->Caption());
    EXPECT_EQ(Caption(u"btnMenu"), u"Menu");
    EXPECT_EQ(Locale().muSkin->Caption(), u"Skins");
    EXPECT_EQ(Locale().muSkinItems[0]->Caption(), u"Charm");
    EXPECT_EQ(Form->Tray().TrayIcon1->Hint(), EditionTitle);
    EXPECT_EQ(Form->Font()->Name(), u"Tahoma");
    EXPECT_TRUE(Form->SkinForm()->UseSkinFontInCaption);
    EXPECT_EQ(Form->SkinForm()->DefCaptionFont()->Name(), u"Arial");
    EXPECT_EQ(Form->SkinData()->ResourceStrData()->GetResStr(u"MI_CLOSECAPTION"), u"&Close");
}

TEST_F(MainWindowSkins, ChineseCaptionsFontsAndSkinTextsWithCodePage936)
{
    Open(0);
    EXPECT_EQ(EditionTitle, u"图像编辑 - 阔文卢玛特拉标准版");
    EXPECT_TRUE(EndsStr(EditionTitle, Form->Caption()));
    EXPECT_EQ(Caption(u"btnMenu"), u"菜单");
    EXPECT_EQ(Locale().muSkin->Caption(), u"皮肤");
    EXPECT_EQ(Form->Font()->Name(), u"微软雅黑");
    EXPECT_FALSE(Form->SkinForm()->UseSkinFontInCaption);
    EXPECT_EQ(Form->SkinForm()->DefCaptionFont()->Size(), 9);
    EXPECT_EQ(Form->SkinData()->ResourceStrData()->GetResStr(u"MI_CLOSECAPTION"), u"关闭(&C)");
    EXPECT_EQ(Form->SkinData()->ResourceStrData()->CharSet(), 134);
    PopupProgramMenu();
    EXPECT_TRUE(Locale().muLangItems[0]->Checked());
}

// Every item of the canvas and tool-button menus reads in both languages
// (separators, the crop sizes, which take their numbers later, and the
// developers' pixel test, which keeps its one caption, aside), and the two
// languages differ.
TEST_F(MainWindowSkins, EveryEditRotatePasteCopyAndMoreItemHasACaptionInBothLanguages)
{
    std::map<String, String> English;
    for (Integer Column : {2, 0}) {
        Open(Column);
        TEditorCommands& Commands = Form->Commands();
        Integer Seen = 0;
        std::function<void(TMenuItem*)> Walk = [&](TMenuItem* Parent) {
            for (Integer I = 0; I < Parent->Count(); ++I) {
                TMenuItem* Item = Parent->Items(I);
                const String Name = Item->Name();
                if (Item->Caption() != u"-" && !StartsStr(u"muCropSize", Name) && !StartsStr(u"muCropRatio", Name) &&
                    Name != u"muShowRulers" && Name != u"muPixelsTest") {
                    ++Seen;
                    EXPECT_FALSE(Item->Caption().empty()) << UTF8Encode(Name) << " in column " << Column;
                    if (Column == 2)
                        English[Name] = Item->Caption();
                    else if (!Item->Caption().empty())
                        EXPECT_NE(Item->Caption(), English[Name]) << UTF8Encode(Name);
                }
                Walk(Item);
            }
        };
        for (TPopupMenu* Menu : {static_cast<TPopupMenu*>(Commands.pmEdit), static_cast<TPopupMenu*>(Commands.pmRotate),
                                 static_cast<TPopupMenu*>(Commands.pmPaste), static_cast<TPopupMenu*>(Commands.pmCopy),
                                 static_cast<TPopupMenu*>(Commands.pmMore)})
            Walk(Menu->Items());
        EXPECT_GT(Seen, 60);
        delete Form;
        Form = nullptr;
        DoneGlobals();
    }
    EXPECT_EQ(English[u"muAlignLeft"], u"Align Left");
    EXPECT_EQ(English[u"muLockGuides"], u"Lock the Guides");
}

// The width buttons' captions stay whole within their buttons in the skin's
// font: on one line, and no text runs into the two columns at a button's
// right edge (one colour top to bottom there).
void ExpectWholeWidthCaptions(TToolPanels& T, const std::string& Case)
{
    for (TsfSkinSpeedButton* B : T.sbWidth) {
        if (B->Down()) continue;  // its frame runs down its edge
        const TPoint At = B->ClientToScreen(TPoint{0, 0});
        const TRect Area{At.X, At.Y, At.X + B->Width(), At.Y + B->Height()};
        // A skin change hides the window and shows it again: the button is
        // judged once the screen shows its caption, some ink right of its
        // glyph (on a loaded machine the screen showed a plain face a while).
        std::unique_ptr<guitest::TDib> Shot;
        auto Inked = [&] {
            for (Integer Y = 0; Y < B->Height(); ++Y)
                for (Integer X = 16; X < B->Width() - 2; ++X)
                    if (Shot->Pixel(X, Y) != Shot->Pixel(B->Width() - 1, Y)) return true;
            return false;
        };
        EXPECT_TRUE(guitest::PumpUntilShown([&] {
            Shot = guitest::CaptureScreen(Area);
            return Inked();
        })) << Case << " " << UTF8Encode(B->Caption()) << ": the screen showed no caption";
        auto Plain = [&](Integer X) {
            for (Integer Y = 1; Y < B->Height(); ++Y)
                if (Shot->Pixel(X, Y) != Shot->Pixel(X, 0)) return false;
            return true;
        };
        EXPECT_TRUE(Plain(B->Width() - 1) && Plain(B->Width() - 2)) << Case << " " << UTF8Encode(B->Caption());
        // Right of the line, the rows with ink: one line of text is less than
        // 15 high, two (a caption wrapped under its number) are more.
        Integer Columns = 0, Rows = 0;
        for (Integer X = 16; X < B->Width() - 2; ++X) Columns += Plain(X) ? 0 : 1;
        for (Integer Y = 0; Y < B->Height(); ++Y) {
            bool Ink = false;
            for (Integer X = 16; X < B->Width() - 2 && !Ink; ++X) Ink = Shot->Pixel(X, Y) != Shot->Pixel(B->Width() - 1, Y);
            Rows += Ink ? 1 : 0;
        }
        EXPECT_GE(Columns, 10) << Case << " " << UTF8Encode(B->Caption());
        EXPECT_GT(Rows, 5) << Case << " " << UTF8Encode(B->Caption());
        EXPECT_LT(Rows, 15) << Case << " " << UTF8Encode(B->Caption());
    }
}

// In every skin the open-documents strip shows its tiles whole: the bottom
// rows of the live tile's highlight and of the one under the pointer are on
// the screen as the tiles paint them (the skins' frames once cut 6 pixels).
TEST_F(MainWindowSkins, TheStripShowsWholeTilesInEverySkin)
{
    namespace S = OpenFileStrip;
    Open(2);
    TBitmap32 Red;
    Red.SetSize(300, 200);
    Red.Clear(0xFFE00000);
    const String File = Data / u"red.png";
    SaveBitmap32ToFile(&Red, File, ifPng, 0);
    TOpenDocuments& Docs = Form->Documents();
    ASSERT_TRUE(Docs.OpenImageFile(File));
    TDataTable& Rows = Docs.OpenFileDT();
    ASSERT_TRUE(guitest::PumpUntil(
        [&] {
            CheckSynchronize(0);
            return Rows.GetItem(0)->Data() && Rows.GetItem(1)->Data();
        }));
    for (Integer Row : {0, 1, 3, 2}) {
        Locale().muSkinItems[Row]->Click();
        guitest::Pump();
        SCOPED_TRACE(UTF8Encode(Form->SkinData()->SkinName));
        // The pointer rests on the other tile: its hover highlight is drawn too.
        TPaintBox32* Other = Docs.Strip()->Tile(1);
        guitest::MovePointer(Other->ClientToScreen(TPoint{S::TileWidth / 2, S::TileHeight / 2}));
        ASSERT_TRUE(guitest::PumpUntil([&] { return Rows.GetItem(1)->GetItem(OpenFileCol::Hover)->AsBool(); }));
        for (Integer I : {0, 1}) {
            TPaintBox32* Tile = Docs.Strip()->Tile(I);
            for (Integer X : {4, S::TileWidth / 2, S::TileWidth - 5}) {
                const TPoint P = Tile->ClientToScreen(TPoint{X, S::TileHeight - 1});
                const auto Want = static_cast<COLORREF>(Color32ToWinColor(Tile->Buffer()->Pixel(X, S::TileHeight - 1)));
                EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(P.X, P.Y) == Want; }))
                    << "tile " << I << " at " << X << ": " << std::hex << guitest::ScreenPixelNow(P.X, P.Y)
                    << " instead of " << Want;
            }
        }
        guitest::MovePointer(Form->Image()->ClientToScreen(TPoint{200, 200}));
    }
}

// The window in each skin and language, as test output (not compared); the
// width buttons' captions whole in each.
TEST_F(MainWindowSkins, ScreenshotsInEverySkinAndBothLanguages)
{
    for (Integer Column : {2, 0}) {
        Open(Column);
        for (Integer Row : {2, 0, 1, 3}) {
            Locale().muSkinItems[Row]->Click();
            guitest::Pump();
            const String Name = SkinTable->GetItem(Row)->GetItem(0)->Text();
            EXPECT_EQ(Form->SkinData()->SkinName, Name);
            const TPoint Away = Form->Image()->ClientToScreen(TPoint{200, 200});
            guitest::MovePointer(Away);
            guitest::Pump();
            ExpectWholeWidthCaptions(Form->ToolPanels(), UTF8Encode(Name).c_str() + std::string(Column == 0 ? " zh" : " en"));
            skintest::SaveScreenshot(TRect{Form->Left(), Form->Top(), Form->Left() + Form->Width(),
                                           Form->Top() + Form->Height()},
                                     u"MainWindow_" + Name + (Column == 0 ? u"_zh" : u"_en"));
        }
        delete Form;
        Form = nullptr;
        DoneGlobals();
    }
}

}  // namespace

namespace {

// The style strip in the window: the polygon tool's fifteen styles, a click
// on one with the real pointer makes it the tool's style (framed navy), the
// hovered one is framed red; a tool without styles hides them all.
TEST_F(MainWindowSkins, TheStyleStripShowsTheToolsStylesAndTakesAClick)
{
    Open(2);
    TStylePanel& Styles = Form->StylePanel();
    Form->ToolPanels().SelectTool(shPolygon);
    guitest::Pump();
    Integer Shown = 0;
    for (Integer I = 0; I < StylePreviews::ImageCount; ++I) Shown += Styles.Image(I)->Visible();
    EXPECT_EQ(Shown, 15);
    EXPECT_EQ(Styles.Image(0)->Tag(), 0);
    EXPECT_EQ(Styles.Image(1)->Tag(), 5);

    // Only the first row shows; click the third image of it.
    TImage32* Third = Styles.Image(2);
    const TPoint Centre = Third->ClientToScreen(TPoint{26, 31});
    guitest::MovePointer(Centre);
    guitest::LeftButton(true);
    guitest::LeftButton(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Form->ToolPanels().Tools().ShapeStyleId() == Third->Tag(); }));
    EXPECT_EQ(Form->CanvasInput().Tool().StyleId, Third->Tag());
    EXPECT_EQ(PropertyTable->GetItem(shPolygon)->GetItem(24)->Value(), Third->Tag());
    // The click redraws the strip: the chosen style framed navy.
    const TPoint Corner = Third->ClientToScreen(TPoint{0, 0});
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(Corner.X, Corner.Y) == RGB(0, 0, 0x80); }));
    // The pointer over the first image frames it red; leaving it clears the frame.
    const TPoint First = Styles.Image(0)->ClientToScreen(TPoint{0, 0});
    guitest::MovePointer(Styles.Image(0)->ClientToScreen(TPoint{26, 31}));
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(First.X, First.Y) == RGB(0xFF, 0, 0); }));
    guitest::MovePointer(Form->ClientToScreen(TPoint{Form->ClientWidth() / 2, Form->ClientHeight() / 2}));
    EXPECT_TRUE(guitest::PumpUntilShown([&] { return guitest::ScreenPixelNow(First.X, First.Y) == RGB(0xE3, 0xE6, 0xE8); }));
    EXPECT_EQ(guitest::ScreenPixel(Corner.X, Corner.Y), RGB(0, 0, 0x80));
    skintest::SaveScreenshot(Form->pnlStyles(), u"MainWindow_PolygonStyles");

    Form->ToolPanels().SelectTool(shPencil);
    guitest::Pump();
    for (Integer I = 0; I < StylePreviews::ImageCount; ++I) EXPECT_FALSE(Styles.Image(I)->Visible()) << I;
}

}  // namespace

namespace {

// The collapsed strip shows its first row only: the second row, 78 pixels
// further down, stays hidden, though its images' top rows carry ink (the
// arrows' heads).
TEST_F(MainWindowSkins, TheCollapsedStyleStripHidesTheSecondRow)
{
    Open(2);
    TStylePanel& Styles = Form->StylePanel();
    Form->ToolPanels().SelectTool(shArrow);
    guitest::Pump();
    guitest::MovePointer(Form->ClientToScreen(TPoint{Form->ClientWidth() / 2, Form->ClientHeight() / 2}));
    const Integer Cols = Styles.ColCount();
    ASSERT_TRUE(Styles.Image(Cols)->Visible()) << "a second row";
    const TPoint Top = Form->pnlStyles()->ClientToScreen(TPoint{0, 0});
    const auto Screen = guitest::CaptureScreen(
        TRect{Top.X, Top.Y, Top.X + Form->pnlStyles()->Width(), Top.Y + Form->pnlStyles()->Height()});
    const Integer Inside = Form->pnlStyles()->GetSkinClientRect().Bottom;
    Integer Inked = 0;
    for (Integer I = Cols; I < 2 * Cols && Styles.Image(I)->Visible(); ++I) {
        TImage32* Image = Styles.Image(I);
        TCustomBitmap32* B = Image->Bitmap();
        const TColor32 Ground = B->Pixel(0, B->Height() - 1);
        for (Integer y = 0; y < 6; ++y)
            for (Integer x = 0; x < B->Width(); ++x) Inked += B->Pixel(x, y) != Ground;
        // Between the first row's bottom and the style area's frame: ground only.
        const TPoint At = Image->ClientToScreen(TPoint{0, 0});
        const Integer Left = At.X - Top.X, FirstBottom = Styles.Image(0)->ClientToScreen(TPoint{0, 0}).Y - Top.Y +
                                                           Styles.Image(0)->Height();
        for (Integer x = Left; x < Left + Image->Width() && x < Screen->Width(); ++x) {
            const DWORD Under = Screen->Pixel(x, FirstBottom + 1);
            Integer Other = 0;
            for (Integer y = FirstBottom + 1; y < Inside; ++y) Other += Screen->Pixel(x, y) != Under;
            EXPECT_EQ(Other, 0) << "image " << I << " column " << x - Left;
        }
    }
    EXPECT_GT(Inked, 0) << "the second row's top rows carry ink";

    // Expanded, every row shows whole.
    Styles.sbStyleAllClick();
    guitest::Pump();
    auto* View = dynamic_cast<TControl*>(Form->FindComponent(u"pnlStyleContainer"));
    ASSERT_NE(View, nullptr);
    for (Integer I = 0; I < StylePreviews::ImageCount && Styles.Image(I)->Visible(); ++I)
        EXPECT_LE(Styles.Image(I)->Top() + Styles.Image(I)->Height(), View->Height()) << I;
    Styles.CollapseStylePanel();
}

// A skin that frames the style area another way (here: the group box's
// frame, with its caption strip): after the switch the strip's view sits
// inside the new frame, whole rows high, with no resize needed.
TEST_F(MainWindowSkins, TheStyleStripFitsTheFrameOfEachSkin)
{
    Open(2);
    auto* View = dynamic_cast<TControl*>(Form->FindComponent(u"pnlStyleContainer"));
    ASSERT_NE(View, nullptr);
    std::set<std::tuple<Integer, Integer, Integer>> Frames;
    for (Integer Skin : {1, 2, 3, 0}) {
        Form->pnlStyles()->SetSkinDataName(Skin == 2 ? u"groupbox" : u"panel");
        PopupProgramMenu();
        Locale().muSkinItems[Skin]->Click();
        guitest::Pump();
        const TRect R = Form->pnlStyles()->GetSkinClientRect();
        Frames.insert({R.Left, R.Top, R.Height()});
        EXPECT_EQ(View->Left(), R.Left) << Skin;
        EXPECT_EQ(View->Top(), R.Top) << Skin;
        EXPECT_EQ(View->Height(), StylePages::StripViewHeight(R.Height())) << Skin;
    }
    EXPECT_GT(Frames.size(), 1u) << "the skins frame the style area alike: the test shows nothing";
}

// The colour buttons' shared handlers on the window: the outline button's
// drop-down opens, the grid reports its item 0 under the pointer (message
// 0x40B, as the grid sends it) and the selected rectangle loses its outline;
// the drop-down closing without a choice gives it back with its colour. The
// custom colours one button's dialog keeps are offered by another.
TEST_F(MainWindowSkins, TheColourGridPreviewsOnTheSelectionAndTheCloseRestoresIt)
{
    Open(2);
    TImageDraw* Doc = Form->Documents().Live();
    ASSERT_NE(Doc, nullptr);
    TImgShape* Rect = DrawSelectedRectangle(Doc);
    ASSERT_NE(Rect, nullptr);
    Integer Undo = Doc->ActionDT() ? Doc->ActionDT()->ItemCount() : 0;

    auto* Outline = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clColor"));
    ASSERT_NE(Outline, nullptr);
    Outline->SetDrawColorMarker(true);
    Outline->SetColorValue(0x0000FF);
    Outline->OnShowTrackMenu(Outline);
    EXPECT_EQ(Form->ColorHandlers().ColorButtonName(), u"clColor");
    SendMessageW(Form->Handle(), 0x40B, 0xFFFFFF, 0);  // item 0: no colour
    EXPECT_FALSE(Rect->IsOutline());
    SendMessageW(Form->Handle(), 0x40B, 0x00FF00, 5);
    EXPECT_TRUE(Rect->IsOutline());
    EXPECT_EQ(Rect->Color(), 0x00FF00);
    SendMessageW(Form->Handle(), 0x40B, 0xFFFFFF, 0);
    EXPECT_FALSE(Rect->IsOutline());
    // Escape: the drop-down closes without a choice.
    Outline->SetDialogFormLeft(321);
    Outline->SetDialogFormTop(123);
    Outline->OnHideTrackMenu(Outline);
    EXPECT_TRUE(Rect->IsOutline());
    EXPECT_EQ(Rect->Color(), 0x0000FF);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(9)->Value(), 321);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(10)->Value(), 123);
    // No undo step for previews.
    EXPECT_EQ(Doc->ActionDT() ? Doc->ActionDT()->ItemCount() : 0, Undo);

    // Custom colours kept by the fill button's dialog reach the outline button.
    auto* Fill = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clFillColor"));
    ASSERT_NE(Fill, nullptr);
    TsfCustomColors Mine;
    Mine.Add(0x112233);
    Mine.Add(0x445566);
    Fill->SetCustomColors(Mine);
    Fill->OnColorDialogClose(Fill);
    EXPECT_EQ(ConfigTable->GetItem(1)->GetItem(11)->Text(), u"1122867.4478310");
    Outline->OnShowTrackMenu(Outline);
    EXPECT_EQ(Outline->CustomColors().Count, 2);
    EXPECT_EQ(Outline->CustomColors().Values[1], 0x445566);
    EXPECT_EQ(Outline->DialogFormLeft(), 321);
    // A choice clears the name: the close then keeps what was chosen.
    Outline->OnChangeColor(Outline);
    EXPECT_TRUE(Form->ColorHandlers().ColorButtonName().empty());
}

}  // namespace

// The same preview with the real pointer: the outline button's drop-down
// opened by a click, the pointer over the grid's first cell (no colour) and
// Escape to close it without a choice.
TEST_F(MainWindowSkins, ThePointerOverTheColourGridPreviewsAndEscapeRestores)
{
    Open(2);
    TImageDraw* Doc = Form->Documents().Live();
    ASSERT_NE(Doc, nullptr);
    TImgShape* Rect = DrawSelectedRectangle(Doc);
    ASSERT_NE(Rect, nullptr);

    auto* Outline = dynamic_cast<TsfSkinColorButton*>(Form->FindComponent(u"clColor"));
    ASSERT_NE(Outline, nullptr);
    Outline->SetColorValue(0x0000FF);
    const TRect Track = Outline->TrackPartRect();
    guitest::MovePointer(Outline->ClientToScreen(TPoint{(Track.Left + Track.Right) / 2, (Track.Top + Track.Bottom) / 2}));
    guitest::LeftButton(true);
    guitest::LeftButton(false);
    auto* Menu = dynamic_cast<TsfSkinImagesMenu*>(Outline->ColorMenu() ? Outline->ColorMenu()->MenuComponent() : nullptr);
    ASSERT_NE(Menu, nullptr);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Menu->PopupWindow() && IsWindowVisible(Menu->PopupWindow()->Handle()); }));
    TsfSkinImagesMenuPopupWindow* W = Menu->PopupWindow();
    const TRect Cell = Menu->ImagesItems()->GetItem(0)->ItemRect;
    guitest::MovePointer({W->Left() + (Cell.Left + Cell.Right) / 2, W->Top() + (Cell.Top + Cell.Bottom) / 2});
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Rect->IsOutline(); }));
    INPUT Esc[2] = {};
    Esc[0].type = Esc[1].type = INPUT_KEYBOARD;
    Esc[0].ki.wVk = Esc[1].ki.wVk = VK_ESCAPE;
    Esc[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, Esc, sizeof(INPUT));
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Menu->PopupWindow(); }));
    EXPECT_TRUE(Rect->IsOutline());
    EXPECT_EQ(Rect->Color(), 0x0000FF);
}

namespace {

// The dialogs as the main window opens them, each shown once with the
// window's skin and the live document: every skinned control of a dialog
// wears that skin (a control without one draws the built-in look in every
// skin, and in the Chinese interface its buttons and boxes show empty boxes
// for the characters); in the Chinese interface the buttons and check boxes
// write in the Chinese dialog font.
TEST_F(MainWindowSkins, EveryDialogWearsTheWindowsSkinAndTheChineseFont)
{
    for (Integer Column : {2, 0}) {
        Open(Column);
        Locale().muSkinItems[1]->Click();  // "Laconic"
        guitest::Pump();
        TsfSkinData* S = Form->SkinData();
        auto Check = [&](const char* Name, TForm* Made) {
            std::unique_ptr<TForm> D(Made);
            D->Show();
            guitest::Pump();
            std::vector<IsfSkinnedControl*> Skinned;
            CollectSkinnedControls(D.get(), Skinned);
            EXPECT_FALSE(Skinned.empty()) << Name;
            for (IsfSkinnedControl* C : Skinned)
                EXPECT_EQ(C->SkinData(), S) << Name << " " << UTF8Encode(C->SkinnedControl()->Name()) << " "
                                            << UTF8Encode(C->SkinnedControl()->ClassName());
            // A group with a caption shows it: its caption strip is written on
            // (the skin's plain panel has no caption and drew none).
            for (IsfSkinnedControl* C : Skinned) {
                auto* P = dynamic_cast<TsfSkinPanel*>(C->SkinnedControl());
                if (!P || !P->CaptionMode() || Trim(P->Caption()).empty() || !P->Visible()) continue;
                auto Shot = skintest::CaptureControl(P);
                Integer Most = 0;
                for (int Y = 2; Y < std::min(18, Shot->Height()); ++Y) {
                    Integer Changes = 0;
                    for (int X = 5; X < std::min(90, Shot->Width()); ++X) Changes += Shot->Pixel(X, Y) != Shot->Pixel(X - 1, Y);
                    Most = std::max(Most, Changes);
                }
                EXPECT_GT(Most, 6) << Name << " " << UTF8Encode(P->Caption());
            }
            // No label of a fixed size is narrower than its caption's first
            // characters (a skin's change once shrank them to an empty one's).
            std::function<void(TWinControl*)> Labels = [&](TWinControl* P) {
                for (Integer I = 0; I < P->ControlCount(); ++I) {
                    TControl* X = P->Controls(I);
                    if (auto* W = dynamic_cast<TWinControl*>(X)) Labels(W);
                    auto* L = dynamic_cast<TCustomLabel*>(X);
                    if (!L || L->AutoSize() || !L->Visible() || L->Caption().empty()) continue;
                    TBitmap B;
                    B.Canvas()->Font()->Assign(L->Font());
                    EXPECT_GE(L->Width(), std::min(B.Canvas()->TextWidth(L->Caption()), 24))
                        << Name << " " << UTF8Encode(L->Caption());
                }
                // A label's text keeps off the controls beside it on its row.
                for (Integer I = 0; I < P->ControlCount(); ++I) {
                    auto* L = dynamic_cast<TCustomLabel*>(P->Controls(I));
                    if (!L || !L->AutoSize() || !L->Visible() || L->Caption().empty()) continue;
                    for (Integer J = 0; J < P->ControlCount(); ++J) {
                        TControl* X = P->Controls(J);
                        if (X == L || !X->Visible() || dynamic_cast<TCustomLabel*>(X)) continue;
                        const bool SameRow = L->Top() < X->Top() + X->Height() && X->Top() < L->Top() + L->Height();
                        const bool Apart = L->Left() + L->Width() + 2 <= X->Left() || X->Left() + X->Width() + 2 <= L->Left();
                        EXPECT_TRUE(!SameRow || Apart) << Name << " " << UTF8Encode(L->Caption()) << " touches "
                                                       << UTF8Encode(X->Name());
                    }
                }
            };
            Labels(D.get());
            // A modal dialog offers no minimise or maximise button on its frame,
            // and its caption is not the menu's text with its "...".
            if (TsfSkinForm* Frame = GetSkinForm(D.get()))
                for (const auto& O : Frame->Objects().ObjectList)
                    if (O->IDName == u"minbutton" || O->IDName == u"maxbutton")
                        EXPECT_FALSE(O->Visible && O->Enabled) << Name << " " << UTF8Encode(O->IDName);
            EXPECT_EQ(D->Caption().find(u"..."), String::npos) << Name << " " << UTF8Encode(D->Caption());
            // Exclusive choices wear the skin's radio button, not its tick box;
            // no check or radio box cuts its caption.
            const Integer RadioLook = S->GetControlIndex(u"radiobox");
            for (IsfSkinnedControl* C : Skinned) {
                auto* R = dynamic_cast<TsfSkinCheckRadioBox*>(C->SkinnedControl());
                if (!R || !R->Visible() || R->Caption().empty()) continue;
                if (R->Radio()) EXPECT_EQ(R->SkinIndex(), RadioLook) << Name << " " << UTF8Encode(R->Caption());
                if (R->WordWrap()) continue;
                TBitmap B;
                B.Canvas()->Font()->Assign(R->Font());
                EXPECT_GE(R->Width(), B.Canvas()->TextWidth(R->Caption()) + 20) << Name << " " << UTF8Encode(R->Caption());
            }
            if (Column == 0) {
                for (IsfSkinnedControl* C : Skinned) {
                    TControl* X = C->SkinnedControl();
                    if (dynamic_cast<TsfSkinButton*>(X) || dynamic_cast<TsfSkinCheckRadioBox*>(X))
                        EXPECT_EQ(dynamic_cast<TsfSkinCustomControl*>(X)->DefaultFont()->Name(), u"微软雅黑")
                            << Name << " " << UTF8Encode(X->Name()) << " " << UTF8Encode(X->Caption());
                }
            }
            D->Hide();
            guitest::Pump();
        };
        EachDialog([&](const char* Name, TForm* Made) {
            // The preset editor's groups take the skin's panel colour; its two
            // colour words show their whole captions.
            if (auto* E = dynamic_cast<TfrmGradientEditor*>(Made)) {
                for (TsfSkinPanel* P : {E->gbPreset, E->gbEditor, E->gbColorPoint})
                    EXPECT_EQ(P->Color(), Form->PanelBackColor());
                for (TsfSkinCheckRadioBox* R : {E->rdoForeColor, E->rdoBackColor}) {
                    TBitmap B;
                    B.Canvas()->Font()->Assign(R->Font());
                    EXPECT_GE(R->Width(), B.Canvas()->TextWidth(R->Caption()) + 20) << UTF8Encode(R->Caption());
                    EXPECT_LE(R->Left() + R->Width(), E->gbColorPoint->ClientWidth());
                }
            }
            Check(Name, Made);
        });
        delete Form;
        Form = nullptr;
        DoneGlobals();
    }
}

}  // namespace

// The main window opens maximised, and its system menu, opened by a right
// click on the caption, offers no roll-up: the window has no roll-up button.
// A restore brings back the designed size, centred on the screen.
TEST_F(MainWindowSkins, TheWindowOpensMaximisedAndItsSystemMenuHasNoRollUp)
{
    Open(2);
    ASSERT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    TsfSkinForm* C = Form->SkinForm();
    EXPECT_EQ(C->WindowState(), wsMaximized);
    RECT Want;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Want, 0);
    // A work area as large as the screen (no task bar shown) keeps a 1-pixel margin.
    if (Want.left == 0 && Want.top == 0 && Want.right == GetSystemMetrics(SM_CXSCREEN) &&
        Want.bottom == GetSystemMetrics(SM_CYSCREEN))
        InflateRect(&Want, -1, -1);
    RECT W;
    GetWindowRect(Form->Handle(), &W);
    EXPECT_TRUE(EqualRect(&W, &Want)) << W.left << "," << W.top << "," << W.right << "," << W.bottom;
    // The caption, clear of its buttons.
    const TsfActiveSkinObject* Caption = nullptr;
    for (const auto& O : C->Objects().ObjectList)
        if (O->Kind == TsfFrameObjectKind::Caption) Caption = O.get();
    ASSERT_NE(Caption, nullptr);
    const POINT At{W.left + Caption->ObjectRect.Left + Caption->ObjectRect.Width() / 2,
                   W.top + (Caption->ObjectRect.Top + Caption->ObjectRect.Bottom) / 2};
    ASSERT_EQ(SendMessageW(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(At.x, At.y)), HTCAPTION);
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetForegroundWindow() == Form->Handle(); }));
    guitest::MovePointer({At.x, At.y});
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, In, sizeof(INPUT));
    ASSERT_TRUE(guitest::PumpUntil([&] { return C->Menus().SkinMenu()->LevelCount() == 1; }));
    std::set<String> Rows;
    for (const auto& I : C->Menus().SkinMenu()->Level(0)->ItemList) Rows.insert(I->MenuItem->Name());
    EXPECT_EQ(Rows.count(u"DSF_ROLLUP"), 0u);
    EXPECT_EQ(Rows.count(u"DSF_RESTORE"), 1u);
    EXPECT_EQ(Rows.count(u"DSF_MINITEM"), 1u);
    EXPECT_TRUE(guitest::WaitForScreen(skintest::ScreenRect(C->Menus().SkinMenu()->Level(0))));
    C->Menus().SkinMenu()->Hide();
    guitest::Pump();
    C->SetWindowState(wsNormal);
    EXPECT_EQ(Form->BoundsRect(), (TRect{Screen->Width() / 2 - 590, Screen->Height() / 2 - 380,
                                         Screen->Width() / 2 + 590, Screen->Height() / 2 + 380}));
}

// Every dialog walked with Tab (real keys) from its window: each control a
// user acts on takes the focus in turn, the windowless buttons and colour
// swatches too, and the focused one shows it (its pixels change as the focus
// comes: a mark, a caret, a thumb; the default button's hot look alone does
// not, it had it before). A radio group is one stop: Tab reaches one box of
// it, the checked one when one is.
TEST_F(MainWindowSkins, TabReachesEveryControlOfEveryDialogAndTheFocusShows)
{
    Open(2);
    // The pointer off the dialogs, so that no control is hot.
    guitest::MovePointer({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    auto Acts = [](TControl* C) {
        return dynamic_cast<TsfSkinButton*>(C) || dynamic_cast<TsfSkinCheckRadioBox*>(C) ||
               dynamic_cast<TCustomEdit*>(C) || dynamic_cast<TsfSkinSpinEdit*>(C) ||
               dynamic_cast<TsfSkinCustomComboBox*>(C) || dynamic_cast<TsfSkinCustomListBox*>(C) ||
               dynamic_cast<TsfSkinCustomSlider*>(C) || dynamic_cast<TsfSkinTrackBar*>(C) ||
               dynamic_cast<TsfSkinCustomTreeView*>(C) || dynamic_cast<TsfSkinHorzListBox*>(C) ||
               dynamic_cast<TsfSkinPageControl*>(C) || dynamic_cast<TsfSkinTabControl*>(C) ||
               dynamic_cast<TButtonControl*>(C) || dynamic_cast<TsfSkinSpeedButton*>(C);
    };
    auto Usable = [](TControl* C) {
        if (!C->Enabled() || !C->Visible()) return false;
        for (TWinControl* P = C->Parent(); P; P = P->Parent())
            if (!P->Enabled() || !P->Visible()) return false;
        auto* W = dynamic_cast<TWinControl*>(C);
        if (!W) return C->Parent() && C->Parent()->HandleAllocated() && IsWindowVisible(C->Parent()->Handle());
        return W->HandleAllocated() && IsWindowVisible(W->Handle());
    };
    // A radio box of a group stands for its group.
    auto GroupOf = [](TControl* C) -> std::pair<TWinControl*, Integer> {
        auto* R = dynamic_cast<TsfSkinCheckRadioBox*>(C);
        if (!R || !R->Radio() || R->GroupIndex() == 0) return {nullptr, 0};
        return {R->Parent(), R->GroupIndex()};
    };
    auto Describe = [](TControl* C) {
        return UTF8Encode(C->ClassName()) + " " + UTF8Encode(C->Name()) + " \"" + UTF8Encode(C->Caption()) + "\"";
    };
    auto Same = [](const guitest::TDib& A, const guitest::TDib& B) {
        for (int Y = 0; Y < A.Height(); ++Y)
            for (int X = 0; X < A.Width(); ++X)
                if (A.Pixel(X, Y) != B.Pixel(X, Y)) return false;
        return true;
    };
    EachDialog([&](const char* Name, TForm* Made) {
        SCOPED_TRACE(Name);
        std::unique_ptr<TForm> D(Made);
        D->Show();
        SetForegroundWindow(D->Handle());
        // The dialog closed just before may take the activation back late;
        // the shared wait asks for it once more.
        WaitTakesKeys(D->Handle(), Name);
        ASSERT_TRUE(TakesKeys(D->Handle())) << "the dialog does not take the keys";
        std::vector<TControl*> Targets;
        std::function<void(TWinControl*)> Collect = [&](TWinControl* P) {
            for (Integer I = 0; I < P->ControlCount(); ++I) {
                TControl* C = P->Controls(I);
                if (!Usable(C)) continue;
                if (Acts(C)) Targets.push_back(C);
                auto* W = dynamic_cast<TWinControl*>(C);
                // A page control holds its pages' controls.
                if (W && (!Acts(W) || dynamic_cast<TCustomTabControl*>(W))) Collect(W);
            }
        };
        Collect(D.get());
        auto TargetOf = [&](HWND H) -> TControl* {
            TWinControl* W = FindControl(H);
            // A windowless button has the keyboard through its stand-in.
            if (auto* Stop = dynamic_cast<TsfKeyStop*>(W)) return dynamic_cast<TControl*>(Stop->Owner());
            for (TWinControl* C = W; C; C = C->Parent())
                if (std::find(Targets.begin(), Targets.end(), C) != Targets.end()) return C;
            return nullptr;
        };
        // What the controls without the focus show, once they stopped changing.
        auto Looks = [&](TControl* Focused) {
            std::map<TControl*, std::unique_ptr<guitest::TDib>> L;
            for (TControl* C : Targets) {
                if (C == Focused) continue;
                auto Last = skintest::CaptureControl(C);
                guitest::PumpUntil([&] {
                    auto Now = skintest::CaptureControl(C);
                    const bool Still = Same(*Now, *Last);
                    Last = std::move(Now);
                    return Still;
                }, 1000);
                L[C] = std::move(Last);
            }
            return L;
        };
        ::SetFocus(D->Handle());
        std::set<TControl*> Reached, Unmarked;
        std::vector<TControl*> Order;
        for (size_t Step = 0; Step <= Targets.size(); ++Step) {
            const auto Before = Looks(TargetOf(GetFocus()));
            EXPECT_TRUE(guitest::PressKey(VK_TAB)) << "Tab did not arrive";
            guitest::Pump();
            TControl* Now = TargetOf(GetFocus());
            // A stop on a window no user acts on shows nothing (a picture, a panel).
            if (!Now && GetFocus() != D->Handle()) {
                TWinControl* Stray = FindControl(GetFocus());
                ADD_FAILURE() << "Tab stops on " << (Stray ? Describe(Stray) : std::string("a window of no control"));
            }
            if (!Now || !Before.count(Now)) continue;
            if (!Reached.count(Now)) Order.push_back(Now);
            Reached.insert(Now);
            if (!guitest::PumpUntilShown([&] { return !Same(*skintest::CaptureControl(Now), *Before.at(Now)); }))
                Unmarked.insert(Now);
        }
        // Reading order among the controls of one group: the next one is not
        // above the last in its column, nor left of it on its row.
        for (size_t I = 1; I < Order.size(); ++I) {
            TControl *A = Order[I - 1], *B = Order[I];
            if (A->Parent() != B->Parent()) continue;
            const bool Columns = B->Left() < A->Left() + A->Width() && A->Left() < B->Left() + B->Width();
            const bool Rows = B->Top() < A->Top() + A->Height() && A->Top() < B->Top() + B->Height();
            const bool Above = Columns && B->Top() + B->Height() <= A->Top();
            const bool Before = Rows && B->Left() + B->Width() <= A->Left();
            EXPECT_FALSE(Above || Before) << Describe(B) << " comes after " << Describe(A);
        }
        for (TControl* C : Targets) {
            EXPECT_FALSE(Unmarked.count(C)) << "the focused " << Describe(C) << " does not show it";
            const auto Group = GroupOf(C);
            if (!Group.first) {
                EXPECT_TRUE(Reached.count(C)) << "Tab never reaches " << Describe(C);
                continue;
            }
            // One stop per group: the checked box, else one box.
            Integer Stops = 0;
            bool AnyChecked = false;
            for (TControl* M : Targets)
                if (GroupOf(M) == Group) {
                    Stops += Reached.count(M) ? 1 : 0;
                    AnyChecked = AnyChecked || static_cast<TsfSkinCheckRadioBox*>(M)->Checked();
                }
            EXPECT_EQ(Stops, 1) << "the group of " << Describe(C);
            if (static_cast<TsfSkinCheckRadioBox*>(C)->Checked())
                EXPECT_TRUE(Reached.count(C)) << "Tab never reaches the checked " << Describe(C);
            else if (AnyChecked)
                EXPECT_FALSE(Reached.count(C)) << "Tab stops on the unchecked " << Describe(C);
        }
        D->Hide();
        guitest::Pump();
    });
}

// Fit to Window in the restored window shows the whole of a 6000 x 5000
// picture with the canvas handles around it, in every window size and skin:
// its four edges are on the screen. It once fitted the view with its scroll
// bars and rounded the percent up: 11 % cut the top and bottom off.
TEST_F(MainWindowSkins, FitToWindowShowsTheWholePictureInEverySizeAndSkin)
{
    Open(2);
    ASSERT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    // A band of its own colour along each edge, wide enough to show at any fit.
    const TColor32 Top = 0xFFE00000, Bottom = 0xFF0000E0, Left = 0xFF00C000, Right = 0xFFE0E000;
    {
        TBitmap32 B;
        B.SetSize(6000, 5000);
        B.Clear(0xFF808080);
        B.FillRectS(0, 0, 6000, 600, Top);
        B.FillRectS(0, 4400, 6000, 5000, Bottom);
        B.FillRectS(0, 600, 600, 4400, Left);
        B.FillRectS(5400, 600, 6000, 4400, Right);
        SaveBitmap32ToFile(&B, Data / u"large.png", ifPng, 0);
    }
    ASSERT_TRUE(Form->Documents().OpenImageFile(Data / u"large.png"));
    TImgView32* View = Form->Image();
    TCanvasZoom& Zoom = Form->Zoom();
    const TSize Sizes[] = {{800, 600}, {1180, 760}, {1024, 700}, {900, 780}, {1280, 720}, {1000, 640}};
    for (Integer Skin : {0, 1, 2, 3}) {
        Locale().muSkinItems[Skin]->Click();
        guitest::Pump();
        for (const TSize& Size : Sizes) {
            SCOPED_TRACE(UTF8Encode(Form->SkinData()->SkinName) + " " + std::to_string(Size.cx) + " x " +
                         std::to_string(Size.cy));
            Form->SkinForm()->SetWindowState(wsNormal);
            Form->SetBounds(0, 0, Size.cx, Size.cy);
            Zoom.SetZoom(100, true);
            guitest::Pump();
            // The fit button, by the pointer.
            const TPoint At = Zoom.sbFittoWindow->ClientToScreen(
                TPoint{Zoom.sbFittoWindow->Width() / 2, Zoom.sbFittoWindow->Height() / 2});
            guitest::MovePointer(At);
            guitest::LeftButton(true);
            guitest::Pump();
            guitest::LeftButton(false);
            ASSERT_TRUE(guitest::PumpUntil([&] { return Zoom.CurrentZoom() != 100; })) << "the fit button took no click";
            guitest::MovePointer(View->ClientToScreen(TPoint{5, 5}));
            guitest::Pump();
            // The picture and its handles lie within what the view shows.
            const TRect Port = View->GetViewportRect(), Pic = View->GetBitmapRect();
            TImageDraw& Doc = *Form->Documents().Live();
            Doc.Overlay().CalcCanvasCtrRects();
            for (Integer H = 1; H <= 8; ++H) {
                const TRect R = Doc.Overlay().CanvasCtrRect(H);
                EXPECT_TRUE(R.Left >= Port.Left && R.Top >= Port.Top && R.Right <= Port.Right && R.Bottom <= Port.Bottom)
                    << "handle " << H << " at " << R.Left << "," << R.Top << " in a view of " << Port.Right << " x "
                    << Port.Bottom << " at " << Zoom.CurrentZoom() << " %";
            }
            // Each edge on the screen, in its band's colour.
            const Integer MidX = (Pic.Left + Pic.Right) / 2, MidY = (Pic.Top + Pic.Bottom) / 2;
            const struct {
                const char* Edge;
                TPoint P;
                TColor32 Want;
            } Edges[] = {{"top", {MidX, Pic.Top}, Top},
                         {"bottom", {MidX, Pic.Bottom - 1}, Bottom},
                         {"left", {Pic.Left, MidY}, Left},
                         {"right", {Pic.Right - 1, MidY}, Right}};
            for (const auto& E : Edges) {
                const bool Inside = E.P.X >= Port.Left && E.P.Y >= Port.Top && E.P.X < Port.Right && E.P.Y < Port.Bottom;
                EXPECT_TRUE(Inside) << E.Edge << " edge at " << E.P.X << "," << E.P.Y << " at " << Zoom.CurrentZoom() << " %";
                if (!Inside) continue;
                const TPoint S = View->ClientToScreen(E.P);
                EXPECT_EQ(guitest::ScreenPixel(S.X, S.Y), static_cast<COLORREF>(Color32ToWinColor(E.Want))) << E.Edge;
            }
        }
    }
}

// Alt+Space is the window's system menu also once the "Menu" button's menu
// was opened (the button keeps the focus then, and a skin change goes through
// it): the Space's release, whichever key lets go first, is no click on it.
TEST_F(MainWindowSkins, AltSpaceOpensTheSystemMenuAlsoAfterTheMenuButtonsMenu)
{
    Open(2);
    ASSERT_TRUE(guitest::PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    Form->SkinForm()->SetWindowState(wsNormal);
    Form->SetBounds(0, 0, 1180, 760);
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(guitest::PumpUntil([&] { return GetForegroundWindow() == Form->Handle(); }));
    TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
    auto* Button = dynamic_cast<TWinControl*>(Form->FindComponent(u"btnMenu"));
    ASSERT_NE(Button, nullptr);
    auto FirstRow = [&] { return Engine->Visible() ? Engine->Level(0)->ItemList[0]->MenuItem->Name() : String(); };
    auto Held = [](WORD K) { return (GetKeyState(K) & 0x8000) != 0; };
    // Two key events, in this order.
    auto Send = [](WORD First, bool FirstUp, WORD Second, bool SecondUp) {
        INPUT In[2] = {};
        In[0].type = In[1].type = INPUT_KEYBOARD;
        In[0].ki = {First, 0, DWORD(FirstUp ? KEYEVENTF_KEYUP : 0), 0, 0};
        In[1].ki = {Second, 0, DWORD(SecondUp ? KEYEVENTF_KEYUP : 0), 0, 0};
        SendInput(2, In, sizeof(INPUT));
    };
    const struct {
        const char* Name;
        bool AltFirst;
    } Cases[] = {{"Space let go first", false}, {"Alt let go first", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The program's menu by a click on its button, closed by Escape.
        const POINT At = {Button->Width() / 2, Button->Height() / 2};
        POINT S = At;
        ClientToScreen(Button->Handle(), &S);
        guitest::MovePointer({S.x, S.y});
        guitest::LeftButton(true);
        guitest::LeftButton(false);
        ASSERT_TRUE(guitest::PumpUntil([&] { return FirstRow() == u"muSettings"; }))
            << "the program's menu did not open";
        // The button opens its menu without taking the keyboard from where it was.
        EXPECT_FALSE(Button->Focused());
        Send(VK_ESCAPE, false, VK_ESCAPE, true);
        ASSERT_TRUE(guitest::PumpUntil([&] { return !Engine->Visible(); }));
        // Alt+Space, the keys let go in the case's order.
        Send(VK_MENU, false, VK_SPACE, false);
        if (C.AltFirst) Send(VK_MENU, true, VK_SPACE, true);
        else Send(VK_SPACE, true, VK_MENU, true);
        EXPECT_TRUE(guitest::PumpUntil([&] { return Engine->Visible() && !Held(VK_SPACE) && !Held(VK_MENU); }))
            << "Alt+Space opened no menu";
        guitest::Pump();
        EXPECT_EQ(FirstRow(), u"DSF_MINITEM") << "Alt+Space opened another menu than the system menu";
        Engine->Hide();
        guitest::Pump();
    }
}

// The settings dialog has a single border with no caption button in any skin,
// the close button included (Enter, Escape or the caption's system menu close it).
TEST_F(MainWindowSkins, TheSettingsDialogShowsNoCaptionButtonInAnySkin)
{
    Open(2);
    for (Integer Skin = 0; Skin < 4; ++Skin) {
        Locale().muSkinItems[Skin]->Click();
        guitest::Pump();
        SCOPED_TRACE(UTF8Encode(Form->SkinData()->SkinName));
        TfrmOption D(Application, Form->SkinData(), Form);
        D.Show();
        guitest::Pump();
        TsfSkinForm* Frame = GetSkinForm(&D);
        ASSERT_NE(Frame, nullptr);
        for (const auto& O : Frame->Objects().ObjectList) {
            const bool Button = O->Kind == TsfFrameObjectKind::StdButton || O->Kind == TsfFrameObjectKind::Animate;
            // A button drawn into the frame's own picture cannot leave it; any other is not shown.
            if (Button) EXPECT_FALSE(O->Enabled || (O->Visible && O->SkinRectInAPicture)) << UTF8Encode(O->IDName);
        }
        D.Hide();
        guitest::Pump();
    }
}

// A control the localisation tables name but the window does not keep gets
// no text, font or colour, silently: every listed control, menu items
// included, is in its slot in the shown window, named after it; a second
// control made for a taken slot is refused.
TEST_F(MainWindowSkins, EveryControlTheTextFontAndColourTablesNameExists)
{
    Open(2);
    const TMainControlSlots& Slots = Locale().Controls();
    for (Integer I = 0; I < MainControlCount; ++I) {
        const auto Control = static_cast<MainControl>(I);
        EXPECT_NE(Slots[Control], nullptr) << UTF8Encode(MainControlName(Control));
        if (!Slots[Control]) continue;
        EXPECT_EQ(Slots[Control]->Name(), MainControlName(Control));
        EXPECT_EQ(Slots.Find(Slots[Control]), Control) << UTF8Encode(MainControlName(Control));
    }
    TComponent Second(nullptr);
    EXPECT_THROW(Form->Controls().Put(MainControl::sbCopy, &Second), EComponentError);
    EXPECT_TRUE(Second.Name().empty());
    EXPECT_EQ(Slots.Find(&Second), std::nullopt);
}

namespace {

// The main window's Tab order, walked with real keys from the window round
// to its first stop again, in two skins: the push buttons whose click leaves the keys where
// they were (the Menu button, the selection's feather, the ruler's clear) are
// stops of it. Space and Enter on each do what its click does: the program's
// menu (and from it the settings, by Enter), the feather dialog, the
// measurement cleared; once the menu or the dialog is closed by Escape the
// keys are on the button again. An arrow key on the Menu button keeps the
// keys on the stops of that round.
TEST_F(MainWindowSkins, TabReachesThePushButtonsAndSpaceOrEnterDoesWhatTheirClickDoes)
{
    auto Name = [](HWND W) {
        if (!W) return std::string("nothing");
        TWinControl* C = FindControl(W);
        return C ? UTF8Encode(C->ClassName() + u" " + C->Name()) : std::string("a window of no control");
    };
    auto Holder = [&] { return "the focus on " + Name(GetFocus()) + ", " + Name(GetActiveWindow()) + " active"; };
    for (const char16_t* SkinName : {u"Rire", u"Cool"}) {
        SCOPED_TRACE(UTF8Encode(SkinName));
        Open(2, SkinName);
        ASSERT_EQ(Form->SkinData()->SkinName, SkinName);
        Form->SkinForm()->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1180, 760);
        WaitShown(Form);
        WaitTakesKeys(Form->Handle(), "the main window");
        TsfSkinMenu* Engine = Form->SkinForm()->Menus().SkinMenu();
        auto* MenuButton = dynamic_cast<TsfSkinButton*>(Form->FindComponent(u"btnMenu"));
        ASSERT_NE(MenuButton, nullptr);
        TsfSkinButton* Feather = Form->PropertyPanels().btnSelectionFeather;
        TsfSkinButton* Clear = Form->Rulers().btnRulerClear;
        // One Tab, seen to move the keys; where they went.
        auto Tab = [&] {
            const HWND Was = GetFocus();
            EXPECT_TRUE(guitest::PressKey(VK_TAB)) << "Tab did not arrive";
            EXPECT_TRUE(guitest::PumpUntil([&] { return GetFocus() != Was; }))
                << "Tab left the keys on " << Name(Was);
            return GetFocus();
        };
        // Waits until the main window takes the keys with the focus where
        // Focused says. Without a window manager a late focus event of the
        // dialog just closed can leave no window in front for good: when no
        // window of the program is in front after 3 s the test asks for the
        // activation once, as a user's click would; where the focus is then
        // stays the program's doing.
        auto KeysOn = [&](const std::function<bool()>& Focused) {
            const auto There = [&] { return TakesKeys(Form->Handle()) && Focused(); };
            if (guitest::PumpUntil(There, 3000)) return true;
            DWORD Process = 0;
            GetWindowThreadProcessId(GetForegroundWindow(), &Process);
            if (Process != GetCurrentProcessId()) SetForegroundWindow(Form->Handle());
            return guitest::PumpUntil(There);
        };
        // The window itself holds the keys, no control of it: Tab starts at
        // the first stop. (The canvas keeps every key it gets, Tab too.)
        auto FocusWindow = [&] {
            ::SetFocus(Form->Handle());
            if (KeysOn([&] {
                    if (GetFocus() != Form->Handle()) ::SetFocus(Form->Handle());
                    return GetFocus() == Form->Handle();
                }))
                return true;
            ADD_FAILURE() << "the window did not take the keys, " << Holder();
            return false;
        };
        // The whole round from the window back to the first stop.
        auto Round = [&] {
            std::vector<HWND> Stops;
            if (!FocusWindow()) return Stops;
            for (Integer Step = 0; Step < 200; ++Step) {
                const HWND Now = Tab();
                if (!Stops.empty() && Now == Stops.front()) return Stops;
                if (std::find(Stops.begin(), Stops.end(), Now) != Stops.end()) {
                    ADD_FAILURE() << "Tab went round without coming back to " << Name(Stops.front());
                    return Stops;
                }
                if (!Now || !IsChild(Form->Handle(), Now) || !IsWindowVisible(Now)) {
                    ADD_FAILURE() << "Tab left the window for " << Name(Now);
                    return Stops;
                }
                Stops.push_back(Now);
            }
            ADD_FAILURE() << "Tab did not come round in 200 steps";
            return Stops;
        };
        // From the window by Tab onto Target, within one round.
        auto TabTo = [&](TWinControl* Target) {
            if (!FocusWindow()) return false;
            for (Integer Step = 0; Step < 200 && GetFocus() != Target->Handle(); ++Step) {
                const HWND Was = GetFocus();
                if (Tab() == Was) return false;
            }
            return GetFocus() == Target->Handle();
        };
        // What a key on each button opens, closed by Escape; or what it does.
        auto MenuOpen = [&] {
            const bool Open = guitest::PumpUntil([&] {
                TsfSkinPopupWindow* L = Engine->Visible() ? Engine->DeepestLevel() : nullptr;
                if (!L || !IsWindowVisible(L->Handle())) return false;
                RECT R;
                GetWindowRect(L->Handle(), &R);
                return WindowFromPoint({(R.left + R.right) / 2, (R.top + R.bottom) / 2}) == L->Handle();
            });
            if (!Open) {
                ADD_FAILURE() << "the program's menu did not open, " << Holder();
                return false;
            }
            EXPECT_EQ(Engine->Level(0)->ItemList[0]->MenuItem->Name(), u"muSettings") << "not the program's menu";
            // The pointer away from the menu, so that it answers the keys alone.
            guitest::MovePointer({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
            return true;
        };
        auto ProgramMenu = [&] {
            if (!MenuOpen()) return;
            QueueKey(VK_ESCAPE);
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Engine->Visible(); })) << "Escape left the menu open";
        };
        // The menu opened by a key stands on its first row, Settings: Enter
        // opens the dialog, Escape closes it.
        auto Settings = [&] {
            if (!MenuOpen()) return;
            bool Shown = false;
            TTimer Watch(nullptr);
            Watch.SetInterval(1);
            Watch.OnTimer = [&](TObject*) {
                auto* D = dynamic_cast<TfrmOption*>(FindControl(GetActiveWindow()));
                if (!D || !IsWindowVisible(D->Handle())) return;
                Watch.SetEnabled(false);
                Shown = true;
                WaitTakesKeys(D);
                QueueKey(VK_ESCAPE);
            };
            QueueKey(VK_RETURN);
            EXPECT_TRUE(guitest::PumpUntil([&] { return Shown && !Engine->Visible(); }))
                << "Enter opened no settings, " << Holder();
            Watch.SetEnabled(false);
        };
        Integer FeatherShown = 0, FeatherSeen = 0, Measures = 0;
        Form->PropertyPanels().OnDialogShown = [&](TForm& D) {
            ++FeatherShown;
            WhenModal(&D, [] { QueueKey(VK_ESCAPE); });
        };
        auto FeatherDialog = [&] {
            EXPECT_TRUE(guitest::PumpUntil([&] { return FeatherShown == FeatherSeen + 1; }))
                << "no feather dialog came, " << Holder();
            FeatherSeen = FeatherShown;
        };
        auto Cleared = [&] {
            EXPECT_TRUE(guitest::PumpUntil([&] { return !Form->Documents().Live()->Guides().RulerEnabled(); }))
                << "the measurement stayed";
            // The program's idle step: the button goes grey with nothing to clear.
            Form->ToolPanels().IdleUpdate();
            EXPECT_FALSE(Clear->Enabled());
        };
        const struct {
            const char* Name;
            std::function<void()> Tool;   // shows the button's panel
            std::function<void()> Ready;  // makes its click do something
            TsfSkinButton* Button;
            std::function<void()> Done;  // what the key did, seen
            bool KeysBack;               // a menu or a dialog closed: the keys are on the button again
        } Cases[] = {
            {"the Menu button", [] {}, [] {}, MenuButton, ProgramMenu, true},
            {"the Menu button's settings", [] {}, [] {}, MenuButton, Settings, true},
            {"the selection's feather",
             [&] { Click(ScreenCentre(Form->ToolPanels().Button(MainControl::sbSelection0))); },
             [&] {
                 if (!Form->Documents().Live()->SelectionExists()) DragOnCanvas(*Form, {40, 40}, {160, 120});
                 EXPECT_TRUE(guitest::PumpUntil([&] { return Feather->Enabled(); })) << "no selection";
             },
             Feather, FeatherDialog, true},
            {"the ruler's clear", [&] { Form->ToolPanels().SelectTool(shRuler); },
             [&] {
                 // Each measurement starts elsewhere: a press where the last began
                 // would be a double click.
                 const Integer X = 10 + 40 * Measures++;
                 if (!Form->Documents().Live()->Guides().RulerEnabled()) DragOnCanvas(*Form, {X, 10}, {X + 50, 40});
                 Form->ToolPanels().IdleUpdate();  // the program's idle step shows the measuring panel
                 EXPECT_TRUE(guitest::PumpUntil([&] { return Clear->Showing() && Clear->Enabled(); }))
                     << "no measurement to clear";
             },
             Clear, Cleared, false},
        };
        for (const auto& C : Cases) {
            SCOPED_TRACE(C.Name);
            C.Tool();
            C.Ready();
            const std::vector<HWND> Stops = Round();
            EXPECT_NE(std::find(Stops.begin(), Stops.end(), C.Button->Handle()), Stops.end())
                << "Tab never reaches it in a round of " << Stops.size() << " stops";
            for (WORD Key : {WORD(VK_SPACE), WORD(VK_RETURN)}) {
                SCOPED_TRACE(Key == VK_SPACE ? "Space" : "Enter");
                C.Ready();
                if (!TabTo(C.Button)) {
                    ADD_FAILURE() << "Tab does not reach it, " << Holder();
                    continue;
                }
                EXPECT_TRUE(guitest::PressKey(Key)) << "the key did not arrive";
                C.Done();
                if (C.KeysBack)
                    EXPECT_TRUE(KeysOn([&] { return GetFocus() == C.Button->Handle(); }))
                        << "the keys did not come back to it, " << Holder();
                else
                    EXPECT_TRUE(KeysOn([] { return true; })) << "the window lost the keys, " << Holder();
            }
        }
        // An arrow key on the Menu button moves the keys only among the Tab
        // stops, or leaves them where they are: Shift+Tab then reaches the
        // stop before, and Space on the Menu button still opens its menu.
        const std::vector<HWND> Stops = Round();
        auto ShiftTab = [&] {
            const HWND Was = GetFocus();
            INPUT In[4] = {};
            for (INPUT& I : In) I.type = INPUT_KEYBOARD;
            In[0].ki.wVk = In[3].ki.wVk = VK_SHIFT;
            In[1].ki.wVk = In[2].ki.wVk = VK_TAB;
            In[2].ki.dwFlags = In[3].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(4, In, sizeof(INPUT));
            EXPECT_TRUE(guitest::PumpUntil([&] { return GetFocus() != Was && GetKeyState(VK_SHIFT) >= 0; }))
                << "Shift+Tab left the keys on " << Name(Was);
            return GetFocus();
        };
        for (const auto& [Key, KeyName] : {std::pair{WORD(VK_LEFT), "Left"}, std::pair{WORD(VK_RIGHT), "Right"},
                                           std::pair{WORD(VK_UP), "Up"}, std::pair{WORD(VK_DOWN), "Down"}}) {
            SCOPED_TRACE(KeyName);
            if (!TabTo(MenuButton)) {
                ADD_FAILURE() << "Tab does not reach the Menu button, " << Holder();
                continue;
            }
            EXPECT_TRUE(guitest::PressKey(Key)) << "the key did not arrive";
            guitest::Pump();
            const HWND At = GetFocus();
            const auto Stop = std::find(Stops.begin(), Stops.end(), At);
            if (Stop == Stops.end()) {
                ADD_FAILURE() << "the arrow sent the keys to " << Name(At) << ", which Tab never reaches";
                continue;
            }
            if (At == MenuButton->Handle()) {
                EXPECT_TRUE(guitest::PressKey(VK_SPACE)) << "Space did not arrive";
                ProgramMenu();
                EXPECT_TRUE(KeysOn([&] { return GetFocus() == MenuButton->Handle(); }))
                    << "the keys did not come back to the Menu button, " << Holder();
            }
            const HWND Before = Stop == Stops.begin() ? Stops.back() : *(Stop - 1);
            EXPECT_EQ(ShiftTab(), Before) << "Shift+Tab went to " << Name(GetFocus()) << ", not " << Name(Before);
        }
        Form->PropertyPanels().OnDialogShown = nullptr;
        delete Form;
        Form = nullptr;
        DoneGlobals();
    }
}

}  // namespace
