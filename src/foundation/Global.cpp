#include "foundation/Global.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/ConfigSettings.h"
#include "foundation/HyCrypUtils.h"
#include "foundation/HyFileUtils.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "framework/runtime/FileIdentity.h"
#include "framework/runtime/FreeNames.h"

String BaseFolder;
String ShareFileName;
String ProductName;
Byte EditionCode = 0;
String ProgramFolder;
String ProductVersion;
String SystemFolder;
String WindowsFolder;
String TempFolder;
String DataFolder;
String ConfigFileName;
bool IsZezavEzazerExe = false;
std::unique_ptr<TDataTable> ConfigTable;
TFileFault ConfigUnread = TFileFault::None;
std::vector<TUnreadStartFile> UnreadStartFiles;
std::unique_ptr<TRow> ProductShareRow;
Integer LangColumn = 2;
std::unique_ptr<TDataTable> SkinTable;
String EditionTitle;
std::unique_ptr<TDataTable> LangTable;
std::unique_ptr<TDataTable> HotkeyTable;

std::function<void()> ShareRetryPause;

namespace {

TGlobalPlatform* Platform = nullptr;

// The shapes the program's code relies on when it indexes these tables.
constexpr Integer ConfigRows = 10, ConfigCells = 50, ConfigProps = 100;
constexpr Integer ShareCells = 15;
constexpr Integer HotkeyCells = 4;

// The site behind the "home" and "FAQ" links.
const char16_t* const DefaultWebBase = u"https://www.quorvan.example";

const char16_t* const SkinRows[] = {
    u"Charm,魅力淡蓝,15656669,6710532,16777215,0,16774887,8388608,15979701,13023362,,15984357,32768,16737843,,,,,,,,,,,,,,,,",
    u"Laconic,简明银灰,0,4671305,16777215,0,15790557,6697728,11776949,10066329,,15263978,6697728,16737843,,,,,,,,,,,,,,,,",
    u"Rire,曙光银白,0,8341319,16777215,0,16052702,6697728,12632256,10066329,,16777215,6697728,16737843,,,,,,,,,,,,,,,,",
    u"Cool,凉爽浅青,15656669,8947208,16777215,0,16379103,16323920,13814984,8421504,,15000806,6644737,0,,,,,,,,,,,,,,,,",
};

TGlobalPlatform& ThePlatform()
{
    if (!Platform) throw EInvalidOperation(u"InitGlobals has not run");
    return *Platform;
}

// Pads a row with empty cells up to Count.
void PadRow(TRow* Row, Integer Count)
{
    while (Row->ItemCount() < Count) Row->AddItem(String());
}

// Brings a loaded table to the shape its owner indexes: at least Rows rows of
// at least Cells cells and Props properties. A short or damaged file would
// otherwise make every later lookup of a missing cell raise.
void EnsureShape(TDataTable& Table, Integer Rows, Integer Cells, Integer Props)
{
    for (Integer R = 0; R < Rows; ++R) {
        if (R >= Table.ItemCount()) Table.AddItem(String(static_cast<size_t>(Cells - 1), u','));
        PadRow(Table.GetItem(R), Cells);
    }
    if (Table.PropCount() < Props) Table.AddPropCount(Props - Table.PropCount());
}

Integer IntOf(const String& Text)
{
    return StrToIntDef(Trim(Text), 0);
}

// Share6.db is also written by the maker's other programs; a file they hold
// open for a moment is tried again for about a second before giving up.
template <class Op>
void WithShareRetry(Op Operation)
{
    constexpr int Attempts = 20;
    for (int Attempt = 1;; ++Attempt) {
        try {
            Operation();
            return;
        } catch (const EFileStreamError&) {
            if (Attempt >= Attempts) throw;
            if (ShareRetryPause)
                ShareRetryPause();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

std::unique_ptr<TDataTable> LoadShareTable()
{
    auto Table = std::make_unique<TDataTable>();
    WithShareRetry([&] { Table->Load(ShareFileName, 0, 0); });
    return Table;
}

void SaveShareTable(TDataTable& Table)
{
    if (!Table.DataChanged()) return;
    ForceDirectories(BaseFolder);
    WithShareRetry([&] { Table.Save(false); });
}

String NewShareRowText(const String& AProductName)
{
    return AProductName + String(static_cast<size_t>(ShareCells - 1), u',');
}


TCell* Config(Integer Row, Integer Cell)
{
    return ConfigTable->GetItem(Row)->GetItem(Cell);
}

TCell* ConfigProp(Integer Index)
{
    return ConfigTable->GetProp(Index);
}

TRow* HotkeyRow(Integer Row)
{
    if (!HotkeyTable) throw EInvalidOperation(u"InitHotkeys has not run");
    return HotkeyTable->GetItem(Row);
}

}  // namespace

TGlobalPlatform* GlobalPlatform()
{
    return Platform;
}

// ---------------------------------------------------------------------------
// Set-up

void InitGlobals(const String& AProductName, Byte AEditionCode, const String& DataFolderOverride,
                 TGlobalPlatform& APlatform)
{
    Platform = &APlatform;
    String AppData = GetEnvironmentVariable(u"APPDATA");
    // Without APPDATA the folders would land in "\Quorvan\" on the current drive.
    if (AppData.empty()) AppData = APlatform.ShellAppDataFolder();
    BaseFolder = (AppData.empty() ? String() : IncludeTrailingPathDelimiter(AppData)) + u"Quorvan\\";
    ShareFileName = BaseFolder + u"Share6.db";
    ProductName = AProductName;
    EditionCode = AEditionCode;
    const String ProgramFile = APlatform.ProgramFileName();
    ProgramFolder = ExtractFilePath(ProgramFile);
    ProductVersion = APlatform.FileVersionText(ProgramFile);
    SystemFolder = APlatform.SystemFolder();
    WindowsFolder = GetEnvironmentVariable(u"WINDIR") + u"\\";
    TempFolder = GetEnvironmentVariable(u"TEMP") + u"\\";

    DataFolder = DataFolderOverride.empty() ? BaseFolder + ProductName + u"\\"
                                            : IncludeTrailingPathDelimiter(DataFolderOverride);
    if (!DirectoryExists(DataFolder)) ForceDirectories(DataFolder);
    ConfigFileName = DataFolder + u"Config.db";
    IsZezavEzazerExe = Pos(u"ZezavEzazer.exe", ProgramFile) > 0;

    ConfigTable = std::make_unique<TDataTable>();
    ConfigTable->SetIsAddVerifyCode(true);
    // A file another program holds, a folder at its name or a link there
    // that leads nowhere (which the load takes for no file): the program
    // starts on the defaults, says so, and never writes over it.
    UnreadStartFiles.clear();
    // Kept by Settings::Save.
    ConfigUnread = LoadStartTable(*ConfigTable, ConfigFileName, MainText::HoldsSettings);
    if (ConfigTable->ItemCount() == 0) {
        ConfigTable->Init(ConfigRows, ConfigCells);
        ConfigTable->SetPropCount(ConfigProps);
        ConfigTable->GetProp(ConfigPropCell::CodePage)->SetValue(static_cast<Integer>(AnsiCodePage()));
        ConfigTable->GetProp(ConfigPropCell::OSVersion)->SetText(APlatform.OSVersionText());
        // A damaged file of which no copy could be kept stays as it is: the
        // program starts on the new table, and the exit says it is not saved.
        bool Written = false;
        if (ConfigUnread == TFileFault::None && ConfigTable->MayWriteOver(ConfigFileName)) {
            // A folder that takes no file (a read-only disk) leaves it to the
            // exit, which says so.
            try {
                ConfigTable->SaveAs(ConfigFileName);
                Written = true;
            } catch (const Exception&) {
            }
        }
        if (!Written) ConfigTable->SetDataChanged(true);
        // The copy may have been kept at that second try.
        if (ConfigUnread == TFileFault::None) NoteDamagedStartTable(*ConfigTable, ConfigFileName, MainText::HoldsSettings);
    } else {
        EnsureShape(*ConfigTable, ConfigRows, ConfigCells, ConfigProps);
    }
    // A number or flag cell emptied or changed outside the program (an older
    // or hand-edited file, whose raised version runs no upgrade step) reads
    // as the value a new table gets, not as 0: no hidden panel, no zero size.
    ConfigTable->SetCellDefaults(&ConfigDefaults());

    // The shared table belongs to every program of the maker: when it stays
    // locked or unwritable, this program starts anyway with its row in memory.
    try {
        ProductShareRow = GetShareRow(ProductName);
    } catch (const Exception&) {
        ProductShareRow.reset();
    }
    if (!ProductShareRow) {
        ProductShareRow = std::make_unique<TRow>(nullptr);
        ProductShareRow->Init(NewShareRowText(ProductName), u',');
        try {
            SetShareRow(ProductName, ProductShareRow.get());
        } catch (const Exception&) {
        }
    }

    LangColumn = IntOf(ConfigTable->GetProp(ConfigPropCell::CodePage)->Text()) == 936 ? 0 : 2;
}

namespace {
// A table read again at the start is listed by what its last read found.
void ForgetStartFile(const String& FileName)
{
    auto Same = [&](const TUnreadStartFile& U) { return SameFile(U.FileName, FileName); };
    UnreadStartFiles.erase(std::remove_if(UnreadStartFiles.begin(), UnreadStartFiles.end(), Same),
                           UnreadStartFiles.end());
}
}  // namespace

TFileFault LoadStartTable(TDataTable& Table, const String& FileName, MainText Holds)
{
    TFileFault Fault = TFileFault::None;
    try {
        Table.Load(FileName, 0, 0);
        // The load takes a folder or a link leading nowhere at the name for
        // no file; opening it says what the system makes of it.
        if (!FileExists(FileName) && NameTaken(FileName)) {
            try {
                const TFileStream Probe(FileName, fmOpenRead | fmShareDenyWrite);
            } catch (const EFileStreamError& E) {
                // Neither a file nor a folder, and nothing found where it
                // leads: the user's settings may be on a drive not connected
                // yet, and a new file would take the link's place.
                const bool Nowhere = E.Fault() == TFileFault::Other || E.Fault() == TFileFault::FolderGone;
                if (Nowhere && !DirectoryExists(FileName)) throw EFOpenError(E.Message(), TFileFault::LinkNowhere);
                throw;
            }
        }
    } catch (const EFileStreamError& E) {
        Fault = E.Fault() == TFileFault::None ? TFileFault::Other : E.Fault();
        Table.Clear();
        Table.SetFileName(FileName);
        Table.SetNotRead(FileName);
    }
    ForgetStartFile(FileName);
    if (Fault != TFileFault::None)
        UnreadStartFiles.push_back({FileName, Fault, Holds});
    else
        NoteDamagedStartTable(Table, FileName, Holds);
    return Fault;
}

void NoteDamagedStartTable(const TDataTable& Table, const String& FileName, MainText Holds)
{
    ForgetStartFile(FileName);
    if (!Table.KeptAs().empty())
        UnreadStartFiles.push_back({FileName, TFileFault::None, Holds, TStartFileState::KeptAside, Table.KeptAs()});
    else if (!Table.UnkeptFile().empty() && SameFile(Table.UnkeptFile(), FileName))
        UnreadStartFiles.push_back(
            {FileName, Table.UnkeptFault(), Holds, TStartFileState::NotKept, String(), Table.UnkeptWhy()});
}

const TUnreadStartFile* StartFileNote(const String& FileName)
{
    for (const TUnreadStartFile& U : UnreadStartFiles)
        if (SameFile(U.FileName, FileName)) return &U;
    return nullptr;
}

void DoneGlobals()
{
    HotkeyTable.reset();
    SetPictureRefusalText(nullptr);
    LangTable.reset();
    SkinTable.reset();
    ProductShareRow.reset();
    ConfigTable.reset();
    ConfigUnread = TFileFault::None;
    UnreadStartFiles.clear();
    Platform = nullptr;
}

void InitSkinTable(bool AllowMessages)
{
    if (AllowMessages) ThePlatform().AllowDropAndCopyData();
    SkinTable = std::make_unique<TDataTable>();
    for (const char16_t* Row : SkinRows) SkinTable->AddItem(Row);
    if (ConfigProp(ConfigPropCell::SkinName)->Text().empty()) ConfigProp(ConfigPropCell::SkinName)->SetText(u"Rire");
}

void ValidateSkinName()
{
    const String Name = ConfigProp(ConfigPropCell::SkinName)->Text();
    // "Rire" is built into the main window and needs no file.
    if (Name != u"Rire" && !FileExists(ProgramFolder + u"Skin\\" + Name + u".skn"))
        ConfigProp(ConfigPropCell::SkinName)->SetText(u"Rire");
}

// ---------------------------------------------------------------------------
// Settings upgrade: each step writes only the cells introduced with it, so a
// table written by an older program keeps the values its user chose.

namespace {

// The steps above version V on Table; WithSamples copies the sample pictures
// and names them (the defaults alone leave the files be).
void RunUpgradeSteps(TDataTable& Table, Integer V, bool WithSamples)
{
    auto Cell = [&Table](Integer Row, Integer Index) { return Table.GetItem(Row)->GetItem(Index); };
    auto Prop = [&Table](Integer Index) { return Table.GetProp(Index); };
    auto Set = [&Cell](Integer Row, std::initializer_list<std::pair<Integer, Integer>> Values) {
        for (const auto& [Index, Value] : Values) Cell(Row, Index)->SetValue(Value);
    };
    auto Step = [&](Integer Number, auto Body) {
        if (V >= Number) return;
        Body();
        Prop(ConfigPropCell::Version)->SetValue(Number);
    };

    Step(1, [&] {
        Prop(77)->SetAsBool(true);
        Set(1, {{EditorCell::NewWidth, EditorDefault::NewWidth},
                {EditorCell::NewHeight, EditorDefault::NewHeight},
                {EditorCell::NewColor, EditorDefault::NewColor}});
        Cell(1, 13)->SetText(u"120.320.120.240");
        Cell(1, EditorCell::PencilEditable)->SetAsBool(EditorDefault::PencilEditable);
        Cell(1, EditorCell::PencilDebounce)->SetAsBool(EditorDefault::PencilDebounce);
        Set(1, {{35, 0},
                {EditorCell::GradientForeColor, EditorDefault::GradientForeColor},
                {EditorCell::GradientBackColor, EditorDefault::GradientBackColor}});
        Cell(1, EditorCell::ShowPixelValue)->SetAsBool(EditorDefault::ShowPixelValue);
        Cell(1, 34)->SetText(LangColumn == 0 ? u"请输入文本" : u"Please enter the text");

        // Paths are kept escaped: the settings columns are not, and a "," in
        // a user's folder name would split the cell.
        if (WithSamples) {
            const String HomeFolder =
                GetEnvironmentVariable(u"HOMEDRIVE") + GetEnvironmentVariable(u"HOMEPATH") + u"\\Quorvan\\";
            if (!DirectoryExists(HomeFolder)) ForceDirectories(HomeFolder);
            const String Sample = HomeFolder + u"Sample" + IntToStr(EditionCode) + u".jpg";
            CopyFileNoOverwrite(ProgramFolder + u"Media\\Sample.jpg", Sample);
            if (FileExists(Sample)) {
                Cell(1, 31)->SetText(EscapeCellText(Sample));
                Cell(1, 33)->SetText(EscapeCellText(Sample));
                Cell(1, 30)->SetAsBool(true);
            }
            const String WMSample = HomeFolder + u"WMSample.png";
            CopyFileNoOverwrite(ProgramFolder + u"Media\\WMSample.png", WMSample);
            if (FileExists(WMSample)) Cell(3, 11)->SetText(EscapeCellText(WMSample));
        }

        {
            namespace D = WatermarkDefault;
            constexpr Integer At = WatermarkCell::FirstDistance;
            Set(3, {{WatermarkCell::Location, D::Location}, {At, D::Distances[0]}, {At + 1, D::Distances[1]},
                    {At + 2, D::Distances[2]}, {At + 3, D::Distances[3]}, {WatermarkCell::Opacity, D::Opacity},
                    {WatermarkCell::TransparentColor, D::TransparentColor}});
        }
        Cell(4, 1)->SetValue(1);
        Cell(4, 3)->SetText(u"0.81");
        Cell(4, 4)->SetText(u"0.81");
        Cell(4, 5)->SetText(u"0.76");
        Cell(4, 6)->SetText(u"0.76");
        Set(2, {{10, 8}, {4, 30}, {3, 3}, {2, 1}, {1, 3}, {10, 10}, {11, 60}, {14, 20}, {13, 80}, {12, 60},
                {15, 60}, {16, 255}, {17, 10}, {18, 65535}, {19, 20}, {20, 80}, {21, 50}, {22, 80}, {23, 50}});
        Cell(6, 2)->SetValue(110);
        Cell(6, 4)->SetAsBool(true);
        Cell(6, 6)->SetValue(180);
    });
    Step(2, [&] { Cell(1, EditorCell::BrushTip)->SetValue(EditorDefault::BrushTip); });
    Step(4, [&] { Cell(1, 10)->SetValue(-100000); });
    Step(5, [&] {
        Set(2, {{25, 120}, {26, 12}, {27, 9}, {28, 12}, {29, 1}, {30, 15}, {31, 15}});
        for (Integer Index : {32, 33, 34}) Cell(2, Index)->SetText(u"8.140.140.8.8.8.140.140");
    });
    Step(7, [&] {
        Cell(1, EditorCell::RightPanelShown)->SetAsBool(EditorDefault::RightPanelShown);
        Set(2, {{35, 80}, {36, 50}, {8, 12}, {9, 50}, {41, 1}, {42, 60}, {37, 50}, {38, 60}, {39, 50}, {40, 60}});
    });
    // Enciphered as a salted text, which may hold a ","; kept escaped.
    Step(8, [&] {
        Prop(ConfigPropCell::WebBase)->SetText(EscapeCellText(PwdEncryptStr(DefaultWebBase, String(), 0, 0)));
    });
    Step(9, [&] { Set(2, {{43, 50}, {44, 60}}); });
    Step(10, [] {});
    Step(11, [&] { Cell(4, 30)->SetValue(31); });
}

}  // namespace

void UpgradeConfigDefaults()
{
    RunUpgradeSteps(*ConfigTable, IntOf(ConfigProp(ConfigPropCell::Version)->Text()), true);
    Config(1, 3)->SetValue(0);
}

const TDataTable& ConfigDefaults()
{
    static const std::unique_ptr<TDataTable> Defaults = [] {
        auto Table = std::make_unique<TDataTable>();
        Table->Init(ConfigRows, ConfigCells);
        Table->SetPropCount(ConfigProps);
        RunUpgradeSteps(*Table, 0, false);
        return Table;
    }();
    return *Defaults;
}

// ---------------------------------------------------------------------------
// Share6.db

void SetShareCells(const String& AProductName, Integer Index, const String& Text, Integer Index2,
                   const String& Text2)
{
    std::unique_ptr<TDataTable> Table = LoadShareTable();
    Integer R = Table->IndexOfText(0, AProductName);
    if (R < 0) {
        Table->AddItem(NewShareRowText(AProductName));
        R = Table->ItemCount() - 1;
    }
    TRow* Row = Table->GetItem(R);
    PadRow(Row, std::max({ShareCells, Index + 1, Index2 + 1}));
    Row->GetItem(Index)->SetText(Text);
    if (Index2 >= 0) Row->GetItem(Index2)->SetText(Text2);
    SaveShareTable(*Table);
}

void SetShareRow(const String& AProductName, const TRow* ARow)
{
    std::unique_ptr<TDataTable> Table = LoadShareTable();
    Integer R = Table->IndexOfText(0, AProductName);
    if (R >= 0)
        Table->GetItem(R)->CopyFrom(ARow);
    else
        Table->AddItem(const_cast<TRow*>(ARow), true);
    SaveShareTable(*Table);
}

String GetShareCell(const String& AProductName, Integer Index)
{
    std::unique_ptr<TRow> Row = GetShareRow(AProductName);
    return Row && Index >= 0 && Index < Row->ItemCount() ? Row->GetItem(Index)->Text() : String();
}

std::unique_ptr<TRow> GetShareRow(const String& AProductName)
{
    std::unique_ptr<TDataTable> Table = LoadShareTable();
    Integer R = Table->IndexOfText(0, AProductName);
    if (R < 0) return nullptr;
    auto Row = std::make_unique<TRow>(nullptr);
    Row->CopyFrom(Table->GetItem(R));
    PadRow(Row.get(), ShareCells);
    return Row;
}

// ---------------------------------------------------------------------------
// Language table and web links

void LoadLangTable()
{
    std::unique_ptr<TStream> Resource = ThePlatform().OpenResource(u"DbLang");
    LangTable = std::make_unique<TDataTable>(String(), ColumnRange(0, 9));
    LangTable->SetReserveLFSet(ColumnRange(0, 9));
    LangTable->LoadFromStream(Resource.get());
    // A picture refused for its size anywhere is refused in the user's language.
    SetPictureRefusalText(PictureSizeRefusalText);
}

String GetLangText(Integer Group, Integer Index, bool AddColon)
{
    if (!LangTable) throw EInvalidOperation(u"The language table is not loaded");
    // The group sizes are read from the table: summed wide, so that no sizes
    // can wrap the row number round to a row that exists.
    Int64 Row = Index;
    for (Integer G = 0; G < Group; ++G) Row += IntOf(LangTable->GetProp(G)->Text());
    if (Row < 0 || Row >= LangTable->ItemCount())
        throw EListError(Format(u"List index out of bounds (%d)", {Row}));
    String Text = LangTable->GetItem(static_cast<Integer>(Row))->GetItem(LangColumn)->Text();
    if (AddColon) Text += LabelColon();
    return Text;
}

namespace {
bool ChineseTexts() { return LangColumn == 0; }
}  // namespace

String LabelColon() { return ChineseTexts() ? u"：" : u":"; }

String Labelled(const String& Label, const String& Value)
{
    return Label + (ChineseTexts() ? u"：" : u": ") + Value;
}

String QuotedName(const String& Name) { return ChineseTexts() ? u"“" + Name + u"”" : u"\"" + Name + u"\""; }

String JoinWords(const String& First, const String& Second)
{
    if (ChineseTexts() || First.empty() || Second.empty() || First.back() == u' ' || First.back() == u'\n' ||
        String(u" \n.,:;?!)").find(Second.front()) != String::npos)
        return First + Second;
    return First + u" " + Second;
}

String NameInText(const String& Before, const String& Name, const String& After)
{
    return JoinWords(JoinWords(Before, QuotedName(Name)), After);
}

String Counted(const String& Label, Integer Count)
{
    return ChineseTexts() ? Label + u"（" + IntToStr(Count) + u"）" : Label + u" (" + IntToStr(Count) + u")";
}

String Ellipsis() { return ChineseTexts() ? u"……" : u"..."; }

String Sentence(const String& Text) { return Text + (ChineseTexts() ? u"。" : u"."); }

String FileMessage(const String& Headline, const String& FileName, const String& Cause)
{
    return (Headline.empty() ? String() : Headline + u"\n") + QuotedName(FileName) +
           (Cause.empty() ? String() : u"\n\n" + Cause);
}

String BuildWebLink(const String& Action)
{
    String Name = ProductName;
    if (Pos(u"Lumatra", Name) > 0) Name = Copy(Name, 1, static_cast<Integer>(Name.size()) - 3);
    String Link = PwdDecryptStr(UnescapeCellText(ConfigProp(ConfigPropCell::WebBase)->Text()), String());
    Link += u"/index.php?n=";
    Link += LowerCase(Name);
    Link += u"&v=";
    Link += StringReplace(ProductVersion, u".", u"", rfReplaceAll);
    Link += u"&l=";
    Link += IntToStr(LangColumn);
    Link += u"&s=";
    Link += Copy(ConfigProp(ConfigPropCell::OSVersion)->Text(), 1, 2);
    Link += u"&a=";
    Link += LowerCase(Action);
    return Link;
}

// ---------------------------------------------------------------------------
// Global hotkeys

void InitHotkeys(Integer RowCount, const TByteSet& Rows, const std::vector<Integer>& Modifiers,
                 const std::vector<Integer>& Keys)
{
    HotkeyTable = std::make_unique<TDataTable>();
    HotkeyTable->SetIsAddVerifyCode(true);
    // Held by another program: the default keys, and the file kept as it is.
    LoadStartTable(*HotkeyTable, DataFolder + u"Hotkey.db", MainText::HoldsHotkeys);
    if (HotkeyTable->ItemCount() == 0)
        for (Integer R = 0; R < RowCount; ++R) HotkeyTable->AddItem(u"0,0,0,0");
    else
        EnsureShape(*HotkeyTable, RowCount, HotkeyCells, 0);
    // An atom kept in the file was an earlier process's: never this one's to
    // take back.
    for (Integer R = 0; R < HotkeyTable->ItemCount(); ++R) {
        TRow* Row = HotkeyTable->GetItem(R);
        if (Row->ItemCount() > HotkeyCell::Atom && IntOf(Row->GetItem(HotkeyCell::Atom)->Text()) != 0)
            Row->GetItem(HotkeyCell::Atom)->SetValue(0);
    }
    size_t K = 0;
    for (Integer I = 0; I < RowCount && I < 256; ++I) {
        if (!Rows.test(static_cast<size_t>(I))) continue;
        TRow* Row = HotkeyTable->GetItem(I);
        // The modifiers are the defaults at every start; a stored key is kept.
        if (K < Modifiers.size()) Row->GetItem(HotkeyCell::Modifiers)->SetValue(Modifiers[K]);
        if (IntOf(Row->GetItem(HotkeyCell::Key)->Text()) == 0 && K < Keys.size())
            Row->GetItem(HotkeyCell::Key)->SetValue(Keys[K]);
        Row->GetItem(HotkeyCell::Enabled)->SetAsBool(RegisterHotkeyRow(I, 0));
        ++K;
    }
}

void DoneHotkeys(bool Write)
{
    if (!HotkeyTable) return;
    // Every slot holding an atom, registered or not: a failed registration
    // keeps its atom, which would otherwise stay in the system's table.
    for (Integer R = 0; R < HotkeyTable->ItemCount(); ++R)
        if (HotkeyTable->GetItem(R)->ItemCount() >= HotkeyCells) UnregisterHotkeyRow(R);
    if (Write) {
        try {
            HotkeyTable->Save(false);
        } catch (const EUnreadFileNotKept& E) {
            if (TableLogProc) TableLogProc(E.Message());
        }
    }
    HotkeyTable.reset();
}

bool RegisterHotkeyRow(Integer Row, Integer Key)
{
    TRow* R = HotkeyRow(Row);
    const Word Atom = ThePlatform().FindOrAddAtom(u"Quorvan_HK_" + IntToStr(Row));
    R->GetItem(HotkeyCell::Atom)->SetValue(Atom);
    if (Atom == 0) return false;
    if (Key == 0) Key = IntOf(R->GetItem(HotkeyCell::Key)->Text());
    if (!ThePlatform().RegisterHotKey(Atom, IntOf(R->GetItem(HotkeyCell::Modifiers)->Text()), Key)) return false;
    R->GetItem(HotkeyCell::Key)->SetValue(Key);
    return true;
}

void UnregisterHotkeyRow(Integer Row)
{
    TRow* R = HotkeyRow(Row);
    const Integer Atom = IntOf(R->GetItem(HotkeyCell::Atom)->Text());
    if (Atom < 1 || Atom > 0xFFFF) return;
    ThePlatform().UnregisterHotKey(static_cast<Word>(Atom));
    ThePlatform().DeleteAtom(static_cast<Word>(Atom));
    R->GetItem(HotkeyCell::Atom)->SetValue(0);
}

void SetHotkeyEnabled(Integer Row, bool& Enabled)
{
    if (!Enabled) {
        UnregisterHotkeyRow(Row);
    } else if (!RegisterHotkeyRow(Row, 0)) {
        ThePlatform().ShowInfoMsg(GetLangText(CommonText::HotkeyNotSwitchedOn), EditionTitle);
        Enabled = false;
    }
    HotkeyRow(Row)->GetItem(HotkeyCell::Enabled)->SetAsBool(Enabled);
}

void SetHotkeyKey(Integer Row, Char& Key)
{
    // Letters and digits only: their character codes are their virtual keys.
    // Other characters' codes name other keys ("[" would be the Windows key).
    if (Key >= u'a' && Key <= u'z')
        Key = static_cast<Char>(Key - 32);
    else if (!((Key >= u'0' && Key <= u'9') || (Key >= u'A' && Key <= u'Z'))) {
        Key = 0;
        return;
    }
    TRow* R = HotkeyRow(Row);
    if (!R->GetItem(HotkeyCell::Enabled)->AsBool()) {
        R->GetItem(HotkeyCell::Key)->SetValue(Key);
        return;
    }
    UnregisterHotkeyRow(Row);
    if (RegisterHotkeyRow(Row, Key)) return;
    ThePlatform().ShowInfoMsg(GetLangText(CommonText::HotkeyNotChanged), EditionTitle);
    Key = 0;
    // The slot goes back to its old key rather than staying enabled with
    // nothing registered.
    if (!RegisterHotkeyRow(Row, 0)) R->GetItem(HotkeyCell::Enabled)->SetAsBool(false);
}

String HotkeyMenuCaption(const String& Caption, Integer Row)
{
    if (HotkeyRow(Row)->GetItem(HotkeyCell::Enabled)->AsBool()) return Caption;
    return Caption + u"    [" + GetLangText(CommonText::Off) + u"]";
}

Word HotkeyShortCut(Integer Row)
{
    TRow* R = HotkeyRow(Row);
    if (!R->GetItem(HotkeyCell::Enabled)->AsBool()) return 0;
    const Integer Modifiers = IntOf(R->GetItem(HotkeyCell::Modifiers)->Text());
    Integer ShortCut = IntOf(R->GetItem(HotkeyCell::Key)->Text()) & 0xFF;
    if (Modifiers & HotkeyCtrl) ShortCut += 0x4000;
    if (Modifiers & HotkeyShift) ShortCut += 0x2000;
    if (Modifiers & HotkeyAlt) ShortCut += 0x8000;
    return static_cast<Word>(ShortCut);
}
