/*
 * Builds twelve global preset tables and frees them again. The built-in contents are kept as
 * compact arrays and cell lists, which the Fill functions turn into rows through AddRow or
 * AddItem. Tables with a file go through LoadPresetTable, which chooses between the file's rows
 * and a Fill and then runs an upgrade. The property and selection fills write version 10 contents,
 * so their upgrade must follow before the rows have the current shape. Cells are addressed by
 * number, so fills, upgrades and shape checks must agree on the indexes. The globals are null
 * until the two Init functions run and again after DonePresetTables.
 */
#include "foundation/HyPresets.h"

#include <vector>

#include "foundation/Global.h"
#include "foundation/HyMediaPack.h"
#include "foundation/LangTexts.h"
#include "framework/runtime/SysUtils.h"

std::unique_ptr<TDataTable> EffectPresetTable;
std::unique_ptr<TDataTable> FramePresetTable;
std::unique_ptr<TDataTable> PropertyTable;
std::unique_ptr<TDataTable> ShadowPresetTable;
std::unique_ptr<TDataTable> ReflectPresetTable;
std::unique_ptr<TDataTable> ObjGradientTable;
std::unique_ptr<TDataTable> GradientObjTable;
std::unique_ptr<TDataTable> GradientTable;
std::unique_ptr<TDataTable> StylePresetTable;
std::unique_ptr<TDataTable> SelectionTable;
std::unique_ptr<TDataTable> TextTemplateTable;
std::unique_ptr<TDataTable> BrushTable;

// A namespace-scope const is normally local to its source file; the extern declarations in the
// included header give these names external linkage. Without that include other files could not
// link to them.
const char16_t* const PropertyFileName = u"Property1.db";
const char16_t* const ShadowPresetFileName = u"ShadowPreset.db";
const char16_t* const GradientObjFileName = u"GradientObj.db";
const char16_t* const GradientFileName = u"Gradient.db";
const char16_t* const SelectionFileName = u"Selection.db";
const char16_t* const TextTemplateFileName = u"TextTemplate.db";

namespace {

// The property that holds a table's version.
constexpr Integer pVersion = 9;

// One cell of a built-in row: its index and text.
struct TCellValue {
    // Must lie below the row's cell count, because AddRow creates the cells first and then sets
    // them by this index.
    Integer Index;
    String Text;
    // Numbers are stored as decimal text, so {18, 2} puts "2" in cell 18 and -1 becomes "-1".
    TCellValue(Integer I, Integer V) : Index(I), Text(IntToStr(V)) {}
    TCellValue(Integer I, const char16_t* V) : Index(I), Text(V) {}
    TCellValue(Integer I, String V) : Index(I), Text(std::move(V)) {}
};
using TCells = std::vector<TCellValue>;

// Appending keeps both entries when an index occurs twice. AddRow applies them in order, so the
// right-hand list overrides the left: Outline() + {{18, 3}} first sets cell 18 to 2 and then to 3.
TCells& operator+=(TCells& A, const TCells& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}
TCells operator+(TCells A, const TCells& B) { return A += B; }

// Cells From..To all holding V.
TCells Range(Integer From, Integer To, Integer V)
{
    // Both ends are included: Range(80, 84, 0) gives five cells. If To is below From the list is
    // empty.
    TCells R;
    for (Integer i = From; i <= To; ++i) R.emplace_back(i, V);
    return R;
}

// Appends a row of Count empty cells and sets the given ones through the
// cell's setter, so that escaped columns are escaped.
TRow* AddRow(TDataTable* T, Integer Count, const TCells& Cells)
{
    // N commas separate N + 1 cells, so Count 17 takes 16 commas. Count must be at least 1, as
    // Count - 1 is converted to an unsigned size.
    TRow* Row = T->AddItem(String(size_t(Count - 1), u','));
    // Setting the texts one by one, rather than joining them into the row string, keeps a comma
    // inside a text from splitting it into two cells.
    for (const TCellValue& C : Cells) Row->GetItem(C.Index)->SetText(C.Text);
    return Row;
}

// Reset must have run before this in a fill: it gives the table ten properties, which makes index
// 9 the last one.
void SetVersion(TDataTable* T, Integer Version) { T->GetProp(pVersion)->SetValue(Version); }
// A table too short to hold a version counts as version 0, so every upgrade step applies to it.
Integer Version(const TDataTable* T) { return T->PropCount() > pVersion ? T->GetProp(pVersion)->Value() : 0; }

// The language text, or Fallback when the language table cannot give it.
String LangTextOr(MainText Text, const char16_t* Fallback)
{
    // Both a raised Exception and an empty text lead to the fallback, so a fill can go on without
    // a usable language table.
    try {
        String S = GetLangText(Text);
        if (!S.empty()) return S;
    } catch (const Exception&) {
    }
    return Fallback;
}

// Does every row have at least MinCells cells, and are there MinRows rows?
bool HasShape(const TDataTable* T, Integer MinRows, Integer MinCells)
{
    // The row count is tested first, so code that indexes a fixed row, such as rows 9 and 13 in
    // UpgradePropertyTable, can rely on it once this returns true.
    if (T->ItemCount() < MinRows) return false;
    for (Integer i = 0; i < T->ItemCount(); ++i)
        if (T->GetItem(i)->ItemCount() < MinCells) return false;
    return true;
}

// A persistent preset table: loaded from FileName, refilled when it has no
// rows, rebuilt when it is damaged, then upgraded. Nothing raises.
template <class TFill, class TUpgrade>
void LoadPresetTable(TDataTable* T, const String& FileName, MainText Holds, Integer MinRows, Integer MinCells,
                     TFill Fill, TUpgrade Upgrade, const String& ReadFrom = String())
{
    // Three outcomes lead on to the upgrade: good rows are kept, no rows means a plain fill, and a
    // bad shape means logging, keeping the file and filling. Anything thrown on the way, by the
    // load, the fill, the upgrade or the last shape check, ends in the handler, which starts again
    // from the built-in rows.
    try {
        // A file of its own the system refuses to open (another program holds
        // it) reads as none: the built-in rows, said at the start, and the
        // file never written over.
        if (ReadFrom.empty())
            LoadStartTable(*T, FileName, Holds);
        else
            T->Load(ReadFrom);
        // No rows is tested before the shape because it is the normal state without a file;
        // HasShape would report it as damage, since the callers ask for at least one row.
        if (T->ItemCount() == 0)
            Fill(T);
        else if (!HasShape(T, MinRows, MinCells)) {
            LogStockError(Format(u"The preset table %s is damaged; its built-in rows are used", {FileName}));
            // The built-in rows will be saved over it: the user's file is kept
            // first, and the start says so.
            if (FileExists(FileName)) {
                // During an import FileName does not exist yet, so nothing is set aside here and
                // the old file in the temporary folder is left as it is.
                T->KeepUnreadFile(FileName);
                NoteDamagedStartTable(*T, FileName, Holds);
            }
            Fill(T);
        }
        Upgrade(T);
        // The shape is checked again because the first check saw the rows before the upgrade, and
        // a fresh fill has not been checked at all. Throwing here hands the table to the handler
        // below.
        if (!HasShape(T, MinRows, MinCells)) throw EInvalidOperation(u"unusable after its upgrade");
    } catch (const std::exception& E) {
        // Exception carries a wide message, while other standard exceptions offer only the narrow
        // what(); the cast tells which of the two can be logged.
        const Exception* LE = dynamic_cast<const Exception*>(&E);
        LogStockError(Format(u"The preset table %s cannot be read (%s); its built-in rows are used",
                             {FileName, LE ? LE->Message() : Str(E.what())}));
        // A file of its own read but unusable (its upgrade refused it) is the
        // user's all the same: kept aside before the built-in rows can be
        // saved over it, and said, as a damaged one is.
        if (ReadFrom.empty() && !StartFileNote(FileName) && FileExists(FileName)) {
            T->KeepUnreadFile(FileName);
            NoteDamagedStartTable(*T, FileName, Holds);
        }
        try {
            // The failure may have left half-loaded or half-upgraded rows. Each Fill begins with
            // Reset, which drops them, and the versioned fills write version 10 again, so the
            // upgrade runs from a known start.
            Fill(T);
            Upgrade(T);
        } catch (const std::exception&) {
            // The built-in rows always upgrade; nothing else can fail here.
        }
        // A file that could not be opened may still be good: it is not
        // overwritten with the built-in rows unless the user changes them.
        T->SetDataChanged(false);
    }
    // Set on every path and after loading, so that later saves go to the table's own file even
    // when the rows were read from ReadFrom or built in.
    T->SetFileName(FileName);
}

void NoUpgrade(TDataTable*) {}

std::unique_ptr<TDataTable> NewTable(const TColumnSet& ConvertSet = TColumnSet(), bool CheckBytes = false)
{
    auto T = std::make_unique<TDataTable>(String(), ConvertSet);
    T->SetIsAddVerifyCode(CheckBytes);
    return T;
}

// Starts a fill: no rows, a fresh property row of the default ten cells.
void Reset(TDataTable* T)
{
    // The fills rely on this to replace rather than append: row numbers carry meaning, and
    // leftover rows would shift them.
    T->Clear();
    T->SetPropCount(10);
}

// ---------------------------------------------------------------------------
// Object defaults

// Cells 70 to 99: one shadow, one reflection and one gradient record.
const TCells& EffectsBlock()
{
    // Each record starts on a multiple of ten and follows the cell order of its preset table:
    // cells 70 to 75 equal the first row of FillShadowPresets (45,4,0,3,0,175), 85 and 86 match
    // cells 5 and 6 of a reflection row, and 90 to 99 match cells 0 to 9 of ObjGradientRows. Cell
    // 98 is left out here and gets its 15 from UpgradePropertyTable.
    static const TCells Block = TCells{{70, 45}, {71, 4}, {72, 0}, {73, 3}, {74, 0}, {75, 175}} + Range(80, 84, 0) +
                                TCells{{85, 175},
                                       {86, 66},
                                       {90, u"26367/65535/26367"},
                                       {91, u"100/100/100"},
                                       {92, u"0/0.5/1"},
                                       {95, 0},
                                       {96, 45},
                                       {99, 0}};
    return Block;
}

const TCells& NoEffects()
{
    // Gives cells 27 to 31 the value -1. The list is built on first use and then shared by
    // reference; operator+ takes its left operand by value, so the shared list is not changed.
    static const TCells C = Range(27, 31, -1);
    return C;
}

TCells Plain() { return TCells{{19, 0}, {24, 0}} + NoEffects(); }
TCells Outline()
{
    // EffectsBlock reaches cell 99, so a list that contains it needs a row of 100 cells; Plain
    // stops at cell 31 and fits in 70.
    return TCells{{14, 255}, {16, 255}, {18, 2}, {19, 0}, {20, -1}, {24, 0}} + NoEffects() + EffectsBlock();
}

TCells TextRow()
{
    // The list is built anew on each call, so the font and sample text come from the language
    // table as it is at the time of the fill.
    return TCells{{16, 255},
                  {17, 0},
                  {18, 3},
                  {19, 0},
                  {24, 0},
                  {40, LangTextOr(MainText::TextFontFace, u"Tahoma")},
                  {41, 24},
                  {42, 255},
                  {46, 1},
                  {47, 1},
                  {50, 16711680},
                  {54, LangTextOr(MainText::PresetText, u"Text")},
                  {55, 0},
                  {56, 1}} +
           NoEffects() + EffectsBlock();
}

void AddPropertyRow(TDataTable* T, Integer Type)
{
    // Every type from 0 to 22 has a case and adds exactly one row. A type without a case would add
    // none, and every later row would then sit one below its type number. Rows with the effect
    // records have 100 cells and the others 70, a difference the upgrade uses to tell them apart.
    switch (Type) {
    case 0: case 1: case 6: case 19: case 20:
        AddRow(T, 70, Plain());
        break;
    case 2: case 3: case 5: case 10: case 15:
        AddRow(T, 100, Outline());
        break;
    case 4:
        // The added cell comes last and so replaces the 2 that Outline gives cell 18.
        AddRow(T, 100, Outline() + TCells{{18, 3}});
        break;
    case 7:
        AddRow(T, 70, TCells{{18, 5}, {19, 0}, {24, 0}} + NoEffects());
        break;
    case 8:
        AddRow(T, 100, TCells{{16, 255}, {19, 0}, {24, 0}} + NoEffects() + EffectsBlock());
        break;
    case 9:
        AddRow(T, 100, TextRow());
        break;
    case 11:
        AddRow(T, 70, TCells{{15, 255}, {19, 0}, {21, -1}, {24, 0}} + NoEffects());
        break;
    case 12:
        AddRow(T, 70, TCells{{15, 4259839}, {16, 255}, {19, 0}, {21, -1}, {24, 0}} + NoEffects());
        break;
    case 13:
        // The text row with the callout's colours; its cell 17 stays empty.
        AddRow(T, 100, TextRow() + TCells{{14, 901312}, {15, 8454143}, {17, u""}, {18, 2}, {20, -1}, {21, -1}});
        break;
    case 14:
        AddRow(T, 70, TCells{{16, 255}, {19, 0}, {24, 0}} + NoEffects());
        break;
    case 16:
        AddRow(T, 100,
               TCells{{14, 255}, {15, 901312}, {16, 255}, {18, 2}, {19, 0}, {20, -1}, {21, 0}, {24, 0}} + NoEffects() +
                   EffectsBlock());
        break;
    case 17:
        AddRow(T, 70, TCells{{15, 255}, {16, 255}, {18, 5}, {19, 0}, {21, -1}, {24, 0}} + NoEffects());
        break;
    case 18: case 21:
        AddRow(T, 70,
               TCells{{15, 255}, {16, 255}, {18, 35}, {19, 0}, {20, 0}, {21, -1}, {24, 0}, {40, 100}} + NoEffects());
        break;
    case 22:
        AddRow(T, 70, TCells{{16, 255}, {19, 0}, {21, -1}, {24, 0}} + NoEffects());
        break;
    }
}

// ---------------------------------------------------------------------------
// Effect presets

struct TEffectRow {
    // Position in the dot-separated category names that FillEffectPresets puts in properties 0 and
    // 2: 0 is Basic, 3 is Scene.
    Integer Category;
    const char16_t* Chinese;
    const char16_t* English;
    Integer Mode;  // a TEffectMode ordinal
    Integer Value;
    // A picture name for the rows of category 3, empty for the others.
    const char16_t* Scene;
};

const TEffectRow EffectRows[] = {
    {0, u"补光", u"Increase light", 9, 0, u""},
    {0, u"减光", u"Reduce light", 10, 0, u""},
    {0, u"单色", u"Colorize", 8, 60, u""},
    {0, u"柔化", u"Soften", 7, 3, u""},
    {0, u"模糊", u"Blur", 1, 3, u""},
    {0, u"锐化", u"Sharpen", 2, 1, u""},
    {0, u"增噪", u"Add noise", 3, 16, u""},
    {0, u"降噪", u"Denoising", 4, 5, u""},
    {1, u"LOMO", u"LOMO", 12, 0, u""},
    {1, u"旧照片", u"Old", 14, 0, u""},
    {1, u"晕影", u"Vignette", 13, 0, u""},
    {1, u"淡出", u"Fade", 15, 0, u""},
    {1, u"立体感", u"Bevel", 17, 0, u""},
    {1, u"撕裂", u"Torn", 16, 0, u""},
    {2, u"冷蓝", u"Cold Blue", 18, 100, u""},
    {2, u"冷绿", u"Cold Green", 19, 100, u""},
    {2, u"暖红", u"Warm Red", 20, 100, u""},
    {2, u"暖黄", u"Warm Yellow", 21, 100, u""},
    {2, u"淡雅", u"Elegant", 23, 100, u""},
    {2, u"冰冻", u"Freeze", 24, 0, u""},
    {2, u"调温", u"Attemperation", 25, 0, u""},
    {2, u"泛黄", u"Yellowing", 22, 100, u""},
    {3, u"日照", u"Sunshine", 27, 100, u"sunshine.jpg"},
    {3, u"阳光", u"Sunny", 28, 100, u"sunny.jpg"},
    {3, u"水珠", u"Droplet", 29, 100, u"droplet.jpg"},
    {3, u"心形", u"Heart", 32, 60, u"heart.jpg"},
    {3, u"雪花", u"Snow", 30, 100, u"snow.jpg"},
    {3, u"星空", u"Star", 31, 100, u"star.jpg"},
};

// ---------------------------------------------------------------------------
// Gradients

const char16_t* const ObjGradientRows[] = {
    u"3355443/16777215,100/100,0/1,,,0,45,,15,0",
    u"52479/10092543/16777164,100/100/100,0/0.5/1,,,0,45,,15,0",
    u"10079487/16776960/10079487,100/50/100,0/0.5/1,,,0,45,,15,0",
    u"10962245/16764057,100/100,0/0.802,,,1,45,,15,0",
    u"52479/10092543/16777215,100/100/100,0/0.652/1,,,1,45,,15,0",
    u"16542462/65535,80/40,0/1,,,1,0,,15,0",
    u"6723891/13434828,100/100,0.155/1,,,2,45,,15,0",
    u"39423/10092543,100/100,0.261/1,,,2,45,,15,0",
    u"16558444/10079487,100/62,0.312/1,,,2,45,,15,0",
};

// The first three texts are parallel lists split by slashes and must have equal lengths: entry k
// of each describes the same colour stop.
struct TGradientRow {
    const char16_t* Colours;
    const char16_t* Opacities;
    const char16_t* Positions;
    const char16_t* Chinese;
    const char16_t* English;
};

// Colour numbers hold red in the low byte: 255 is red, 16711680 (255 * 65536) is blue and 65535
// (255 + 255 * 256) is yellow, as the names of the fifth row show. In the stripes row a position
// given twice, such as 0.128, carries opacity 100 and then 0, which makes a hard edge instead of a
// fade.
const TGradientRow GradientRows[] = {
    {u"ForeColor/BackColor", u"100/100", u"0/1", u"前景到背景", u"Foreground to Background"},
    {u"ForeColor/BackColor", u"100/0", u"0/1", u"前景到透明", u"Foreground to Transparent"},
    {u"0/16777215", u"100/100", u"0/1", u"黑色到白色", u"Black to White"},
    {u"8388736/26367", u"100/100", u"0/1", u"紫色到橙色", u"Purple to Orange"},
    {u"16711680/255/65535", u"100/100/100", u"0/0.5/1", u"蓝色，红色，黄色", u"Blue,Red,Yellow"},
    {u"16711680/65535/16711680", u"100/100/100", u"0.15/0.5/0.85", u"蓝色，黄色，蓝色", u"Blue,Yellow,Blue"},
    {u"26367/65535/26367", u"100/100/100", u"0/0.5/1", u"橙色，黄色，橙色", u"Orange,Yellow,Orange"},
    {u"16711935/32768/26367", u"100/100/100", u"0/0.5/1", u"紫色，绿色，橙色", u"Purple,Green,Orange"},
    {u"65535/16711935/26367/16711680", u"100/100/100/100", u"0/0.33/0.66/1", u"黄色，紫色，橙色，蓝色",
     u"Yellow,Purple,Orange,Blue"},
    {u"255/16711935/16711680/16776960/65280/65535/255", u"100/100/100/100/100/100/100",
     u"0/0.16/0.34/0.52/0.69/0.85/1", u"色谱", u"Spectrum"},
    {u"255/255/255/65535/65280/16776960/16711680/16711935/16711935/16711935", u"0/79/100/100/100/100/100/100/80/0",
     u"0/0.07/0.12/0.27/0.42/0.58/0.74/0.88/0.93/1", u"透明彩虹", u"Transparent Rainbow"},
    {u"ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/ForeColor/"
     u"ForeColor/ForeColor/ForeColor/ForeColor",
     u"100/0/0/100/100/0/0/100/100/0/0/100/100/0",
     u"0.128/0.128/0.253/0.253/0.383/0.383/0.503/0.503/0.633/0.633/0.764/0.764/0.883/0.886", u"透明条纹",
     u"Transparent Stripes"},
};

// ---------------------------------------------------------------------------
// Style presets

struct TStyleGroup {
    Integer Type;
    std::vector<Integer> Styles;  // cell 2 for the group's presets 0, 1, 2, ...
};

// The position in the list becomes cell 0 and the value cell 2. For type 3 the list starts 0, 1,
// 3, 6, so preset 3 gets style 6. The group sizes add up to 82 rows.
const TStyleGroup StyleGroups[] = {
    {1, {0, 1}},
    {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {3, {0, 1, 3, 6, 4, 2, 7, 5, 8, 9, 10, 11}},
    {4, {0, 1, 2, 3}},
    {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {9, {0, 1, 4, 5, 2, 3}},
    {10, {0, 5, 1, 8, 9, 2, 3, 10, 11, 12, 6, 4, 7, 13, 14}},
    {13, {0, 1, 2, 4, 3, 5, 8, 9, 11, 6, 7, 10}},
    {15, {0, 1, 2, 3}},
};

// Cells 14, 15, 16, 18, 20, 42 and 54 of the callout styles, by preset number.
struct TCalloutStyle {
    Integer C14, C15, C16, C18, C20, C42;
    const char16_t* C54;
};
// Indexed by preset position, not by the style in cell 2: preset 3 of type 13 has style 4 but
// takes its colours from entry 3. The twelve entries must match the twelve presets of that group,
// because StyleCells does not check the index.
const TCalloutStyle CalloutStyles[] = {
    {901312, 8454143, 255, 1, -1, 255, u"Ab"},      {5734655, 11467515, 255, 2, -1, 255, u"Ab"},
    {14470546, 16777215, 255, 2, -1, 255, u"Ab"},   {8767365, 16777215, 255, 2, -1, 255, u"Ab"},
    {617699, 6750207, 255, 2, -1, 255, u""},        {8767365, 255, 255, 2, 0, 6750207, u"Ab"},
    {967865, 16777215, 255, 2, -1, 255, u"Ab"},     {8128233, 16777215, 255, 2, -1, 255, u"Ab"},
    {8128233, 104959, 255, 2, 0, 16777215, u"Ab"},  {8767365, 14270346, 255, 2, 0, 6750207, u""},
    {8767365, 14270346, 255, 2, 0, 6750207, u""},   {8767365, 23260, 23260, 2, 0, 6750207, u"Ab"},
};

// Returns the cells from 14 upwards and sets Count to the row length the type needs. Count must
// exceed the highest index returned, for example 26 for a list that ends at cell 25. Number
// matters only for the callouts.
TCells StyleCells(Integer Type, Integer Number, Integer& Count)
{
    const TCells Shape = {{14, 255}, {16, 255}, {17, 0}, {18, 2}, {19, 0}, {21, -1}};
    const TCells Text = TCells{{14, 255}, {16, 255}, {17, 0}, {18, 2}, {19, 0}, {20, -1}, {24, 0}} + NoEffects() +
                        TCells{{40, u"Tahoma"}, {41, 18}, {42, 255}, {46, 1}, {47, 1}, {54, u"Ab"}};
    switch (Type) {
    case 1: case 2: case 5:
        Count = 26;
        return Shape + TCells{{25, 0}};
    case 3: case 10: case 15:
        Count = 32;
        return Shape + TCells{{26, 0}};
    case 4:
        Count = 31;
        return TCells{{14, 255}, {16, 255}, {17, 0}, {18, 5}, {19, 0}, {21, -1}};
    case 9:
        Count = 57;
        return Text;
    // Any type without a case above lands here and reads CalloutStyles, so a new group in
    // StyleGroups needs its own case.
    default: {  // 13, the callouts
        Count = 57;
        const TCalloutStyle& S = CalloutStyles[Number];
        // These entries follow Text and override it: preset 5 turns cell 20 from -1 into 0 and
        // cell 42 from 255 into 6750207.
        return Text + TCells{{14, S.C14}, {15, S.C15}, {16, S.C16}, {18, S.C18}, {20, S.C20}, {21, -1},
                             {42, S.C42}, {54, S.C54}};
    }
    }
}

}  // namespace

// ---------------------------------------------------------------------------

String OldShadowPresetFileName() { return TempFolder + u"shadow00" + IntToStr(EditionCode) + u".tmp"; }

void FillEffectPresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    T->GetProp(0)->SetText(u"基本.风格.色彩.场景");
    T->GetProp(2)->SetText(u" Basic.Stylized.Color.Scene");
    T->GetProp(9)->SetAsBool(true);
    // The array order is the row order. Cells not named here, such as 3 and 6 to 9, stay empty.
    for (const TEffectRow& R : EffectRows)
        AddRow(T, 17,
               {{0, 0}, {1, R.Category}, {2, R.Chinese}, {4, R.English}, {5, R.Mode}, {10, R.Value}, {14, R.Scene}});
    T->EndUpdate(cmTableInit);
}

void FillPropertyDefaults(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    // Stops at 21 because row 22 belongs to the step to version 13. Adding it here while the
    // version stays 10 would make the upgrade append it a second time.
    for (Integer Type = 0; Type <= 21; ++Type) AddPropertyRow(T, Type);
    SetVersion(T, 10);
    T->EndUpdate(cmTableInit);
}

void UpgradePropertyTable(TDataTable* T)
{
    // The steps run in order and each records its version at the end: a fresh table goes from 10
    // to 12 to 13 in one call, a table at 12 takes only the second step, and one at 13 is left
    // alone.
    if (Version(T) < 12) {
        // A 70-cell row ends at cell 69 and has no effect records, so it is passed over.
        for (Integer i = 0; i < T->ItemCount(); ++i)
            if (T->GetItem(i)->ItemCount() > 70) T->GetItem(i)->GetItem(98)->SetValue(15);
        // The text row and the callout row, the two built from TextRow. They get a gradient record
        // of their own in cells 59 to 65, with the same three lists as cells 90 to 92.
        for (Integer Index : {9, 13}) {
            TRow* Row = T->GetItem(Index);
            Row->GetItem(59)->SetValue(-1);
            Row->GetItem(60)->SetText(u"26367/65535/26367");
            Row->GetItem(61)->SetText(u"100/100/100");
            Row->GetItem(62)->SetText(u"0/0.5/1");
            Row->GetItem(64)->SetValue(45);
            Row->GetItem(65)->SetValue(15);
        }
        SetVersion(T, 12);
    }
    if (Version(T) < 13) {
        // AddPropertyRow appends, so the table must hold exactly rows 0 to 21 at this point for
        // the new row to get index 22. The new row has 70 cells, and the loop below skips it.
        AddPropertyRow(T, 22);
        for (Integer i = 0; i < T->ItemCount(); ++i) {
            TRow* Row = T->GetItem(i);
            if (Row->ItemCount() <= 70) continue;
            Row->GetItem(87)->SetValue(3);
            Row->GetItem(88)->SetValue(255);
            Row->GetItem(89)->SetValue(65535);
        }
        SetVersion(T, 13);
    }
}

void FillShadowPresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    SetVersion(T, 10);
    // Nine commas give ten cells per row, with the last four empty; the loader asks for at least
    // 7.
    for (const char16_t* Row : {u"45,4,0,3,0,175,,,,", u"135,4,0,3,0,175,,,,", u"225,4,0,3,0,175,,,,",
                                u"315,4,0,3,0,175,,,,", u"45,0,3,10,0,200,,,,", u"45,0,8,20,0,255,,,,"})
        T->AddItem(Row);
    T->EndUpdate(cmTableInit);
}

void FillReflectPresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    for (const char16_t* Row : {u"0,0,0,0,0,175,50,,,", u"0,0,0,0,0,175,60,,,", u"0,0,0,0,0,175,75,,,",
                                u"0,0,0,0,0,175,90,,,", u"0,0,0,2,0,175,60,,,", u"0,0,0,2,0,175,75,,,"})
        T->AddItem(Row);
    T->EndUpdate(cmTableInit);
}

void FillObjGradients(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    for (const char16_t* Row : ObjGradientRows) T->AddItem(Row);
    T->EndUpdate(cmTableInit);
}

void FillGradientObjPresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    // The colour, opacity and position lists of object gradients 0 to 7, an
    // orange one, then those of object gradient 8.
    auto Add = [T](const String& Lists) {
        TRow Parts;
        // Splits the text at its commas into parts 0, 1 and 2, which move to cells 1, 2 and 3.
        // Further parts of an object gradient row, such as its angle-like numbers after the lists,
        // are not copied.
        Parts.Init(Lists, u',');
        AddRow(T, 20, {{1, Parts.GetItem(0)->Text()}, {2, Parts.GetItem(1)->Text()}, {3, Parts.GetItem(2)->Text()}});
    };
    for (Integer i = 0; i <= 7; ++i) Add(ObjGradientRows[i]);
    Add(u"26367/65535/26367,100/100/100,0/0.5/1");
    // Gives ten rows in all: object gradient 8 ends up in row 9, because the orange one takes row
    // 8.
    Add(ObjGradientRows[8]);
    T->EndUpdate(cmTableInit);
}

void FillGradientPresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    SetVersion(T, 10);
    T->GetProp(1)->SetValue(0);
    T->GetProp(2)->SetValue(0);
    for (const TGradientRow& R : GradientRows)
        AddRow(T, 20, {{1, R.Colours}, {2, R.Opacities}, {3, R.Positions}, {10, R.Chinese}, {12, R.English}});
    T->EndUpdate(cmTableInit);
}

void FillStylePresets(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    for (const TStyleGroup& G : StyleGroups)
        for (Integer Number = 0; Number < Integer(G.Styles.size()); ++Number) {
            Integer Count = 0;
            const TCells Cells = StyleCells(G.Type, Number, Count);
            AddRow(T, Count, TCells{{0, Number}, {1, G.Type}, {2, G.Styles[size_t(Number)]}} + Cells);
        }
    T->EndUpdate(cmTableInit);
}

void FillSelections(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    SetVersion(T, 10);
    // Twelve rows of twenty cells, the same figures that InitPropertyTables demands as the minimum
    // shape; change them together.
    T->Init(12, 20);
    for (Integer i = 1; i <= 4; ++i) T->GetItem(i)->GetItem(SelectionCell::Antialiasing)->SetAsBool(true);
    T->EndUpdate(cmTableInit);
}

void UpgradeSelectionTable(TDataTable* T)
{
    if (Version(T) < 11) {
        // Also runs on freshly filled rows, since FillSelections writes version 10; this is where
        // the built-in wand row gets the option. The shape check before it ensures that the row
        // exists.
        T->GetItem(SelectionWandRow)->GetItem(SelectionCell::Continuous)->SetAsBool(true);
        SetVersion(T, 11);
    }
}

void FillTextTemplates(TDataTable* T)
{
    T->BeginUpdate();
    Reset(T);
    // The commas alone set the row length, one cell more than there are commas, and the loader
    // asks for at least 20 cells.
    for (Integer i = 0; i < 5; ++i) T->AddItem(u",,,,,,,,,,,,,,,,,,,");
    T->EndUpdate(cmTableInit);
}

void InitEffectFrameTables()
{
    EffectPresetTable = NewTable();
    LoadEffectsPack(EffectPresetTable.get());
    // No rows after the load is the only sign looked at here, whatever the reason for it.
    if (EffectPresetTable->ItemCount() == 0) FillEffectPresets(EffectPresetTable.get());

    FramePresetTable = NewTable();
    FramePresetTable->GetProp(0)->SetText(u"填充.描边.图案.边饰");
    FramePresetTable->GetProp(2)->SetText(u" Pad . Band.Pattern. Edge");

    BrushTable = NewTable();
    LoadBrushPack(BrushTable.get());
}

void InitPropertyTables()
{
    PropertyTable = NewTable(TColumnSet(), true);
    // The minimum is 22 rows, one below the full 23, because a table older than version 13 gets
    // its last row only in the upgrade. The check inside the lambda therefore catches a table that
    // claims version 13 with 22 rows, which no upgrade step would complete.
    LoadPresetTable(
        PropertyTable.get(), DataFolder + PropertyFileName, MainText::HoldsObjectDefaults, PropertyTableRows - 1, 70,
        FillPropertyDefaults,
        [](TDataTable* T) {
            // A table that claims the last version but lacks its last row
            // cannot be indexed by object type.
            if (Version(T) >= PropertyTableVersion && T->ItemCount() < PropertyTableRows)
                throw EInvalidOperation(u"rows missing");
            UpgradePropertyTable(T);
        });

    // The shadow presets live in the data folder; older versions kept them in
    // the temporary folder, read here once.
    ShadowPresetTable = NewTable(TColumnSet(), true);
    const String ShadowFile = DataFolder + ShadowPresetFileName;
    // Worked out once, before loading, because both the load and the save below depend on it. An
    // existing file in the data folder takes precedence over the old one.
    const bool Import = !FileExists(ShadowFile) && FileExists(OldShadowPresetFileName());
    LoadPresetTable(ShadowPresetTable.get(), ShadowFile, MainText::HoldsShadowPresets, 1, 7, FillShadowPresets, NoUpgrade,
                    Import ? OldShadowPresetFileName() : String());
    if (Import) {
        try {
            // Once this has succeeded the file exists in the data folder, so Import is false at
            // the next start.
            ShadowPresetTable->SaveAs(ShadowFile);
        } catch (const Exception& E) {
            // Saved when the program closes, if the folder can be written then.
            ShadowPresetTable->SetDataChanged(true);
            LogStockError(Format(u"The shadow presets cannot be written to %s: %s", {ShadowFile, E.Message()}));
        }
    }

    ReflectPresetTable = NewTable();
    FillReflectPresets(ReflectPresetTable.get());
    ObjGradientTable = NewTable();
    FillObjGradients(ObjGradientTable.get());

    // The fill writes cells 1 to 3, so a usable row needs at least 4 cells.
    GradientObjTable = NewTable(ColumnRange(10, 19), true);
    LoadPresetTable(GradientObjTable.get(), DataFolder + GradientObjFileName, MainText::HoldsObjectGradients, 1, 4,
                    FillGradientObjPresets, NoUpgrade);
    // Columns 10 to 19 are the converted ones and include the names in cells 10 and 12. Some of
    // these contain commas, such as "Blue,Red,Yellow", which would otherwise read as cell
    // separators. The highest cell filled is 12, hence the minimum of 13.
    GradientTable = NewTable(ColumnRange(10, 19), true);
    LoadPresetTable(GradientTable.get(), DataFolder + GradientFileName, MainText::HoldsGradients, 1, 13,
                    FillGradientPresets, NoUpgrade);

    StylePresetTable = NewTable();
    FillStylePresets(StylePresetTable.get());

    SelectionTable = NewTable(TColumnSet(), true);
    LoadPresetTable(SelectionTable.get(), DataFolder + SelectionFileName, MainText::HoldsSelectionTools, 12, 20,
                    FillSelections, UpgradeSelectionTable);
    TextTemplateTable = NewTable(TColumnSet(), true);
    LoadPresetTable(TextTemplateTable.get(), DataFolder + TextTemplateFileName, MainText::HoldsTextTemplates, 1, 20,
                    FillTextTemplates, NoUpgrade);
}

void DonePresetTables()
{
    // The list holds pointers to the globals because a unique_ptr cannot be copied into it.
    // Nothing is saved here, so changed tables must be written before this call.
    for (auto* T : {&EffectPresetTable, &FramePresetTable, &PropertyTable, &ShadowPresetTable, &ReflectPresetTable,
                    &ObjGradientTable, &GradientObjTable, &GradientTable, &StylePresetTable, &SelectionTable,
                    &TextTemplateTable, &BrushTable})
        T->reset();
}
