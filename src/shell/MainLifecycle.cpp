/*
 * Decisions for the main window's start, its layout and its close, together with the text that
 * reports settings files which could not be written. At the start the stored lists are turned into
 * tables and cleaned, and the first document is chosen. When saving fails, SettingsFailure sorts
 * each error into a kind with the help of what the start noted about the file, and
 * SettingsNotWrittenText groups those kinds into one message.
 */
#include "shell/MainLifecycle.h"

#include <algorithm>
#include <cstring>

#include "foundation/ConfigSettings.h"
#include "foundation/FailureCause.h"
#include "foundation/LangTexts.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SaveFault.h"
#include "shell/MainLayoutTable.h"
#include "shell/OpenFileCells.h"

String MainTitleSuffix(Integer LangColumn)
{
    return LangColumn == 0 ? String(u"- 阔文卢玛特拉") : String(u"- Quorvan Lumatra Standard");
}

void LoadCropSizes(TDataTable& Table, const String& Text)
{
    // The text holds all widths first, then all heights: "800.1024.600.768" gives N = 2 and the
    // rows 800,600 and 1024,768. A piece left over from an odd count is not used.
    TRow Pieces;
    Pieces.Init(Text.empty() ? String(DefaultCropSizes) : Text, u'.');
    const Integer N = Pieces.ItemCount() / 2;
    Table.Clear();
    for (Integer I = 0; I < N; ++I)
        Table.AddItem(Pieces.GetItem(I)->Text() + u"," + Pieces.GetItem(I + N)->Text());
}

String CropSizesText(const TDataTable& Table)
{
    // Writes the layout LoadCropSizes reads. Each width ends with a dot while heights only have
    // dots between them, so the halves join without an extra piece. A missing height leaves an
    // empty piece, which keeps the two halves equally long. An empty table gives empty text, which
    // loads as the default sizes.
    String Widths, Heights;
    for (Integer I = 0; I < Table.ItemCount(); ++I) {
        const TRow* R = Table.GetItem(I);
        Widths += R->GetItem(CropSizeCol::Width)->Text() + u".";
        if (I > 0) Heights += u".";
        Heights += R->ItemCount() > CropSizeCol::Height ? R->GetItem(CropSizeCol::Height)->Text() : String();
    }
    return Widths + Heights;
}

void PrepareOpenFileRows(TDataTable& Table, const std::function<bool(const String&)>& FileExists,
                         const TFileIdentity& Identity)
{
    // Runs from the end so that removing a row does not shift those still to be visited.
    for (Integer I = Table.ItemCount() - 1; I >= 0; --I) {
        TRow* R = Table.GetItem(I);
        while (R->ItemCount() < OpenFileCells) R->AddItem(String());
        // Marks from the last session do not carry over: each row starts unmodified, without
        // anti-aliasing and with no stored scale.
        R->GetItem(OpenFileCol::Modified)->SetText(u"0");
        R->GetItem(OpenFileCol::AntiAlias)->SetText(u"0");
        R->GetItem(OpenFileCol::Scale)->SetText(String());
        if (!FileExists(R->GetItem(OpenFileCol::FileName)->Text())) {
            Table.RemoveItemByIndex(I);
            continue;
        }
        // Rows that stay get fresh, empty tables of their own, so later code finds both present.
        R->Data4().Own(std::make_unique<TDataTable>());
        R->Data5().Own(std::make_unique<TDataTable>());
    }
    // One file, one row: the first row of each file stays.
    std::vector<String> Keys;
    for (Integer I = 0; I < Table.ItemCount(); ++I) {
        const String Key = Identity.IdentityOf(Table.GetItem(I)->GetItem(OpenFileCol::FileName)->Text());
        const auto Earlier = std::find(Keys.begin(), Keys.end(), Key);
        if (Earlier == Keys.end()) {
            Keys.push_back(Key);
            continue;
        }
        // If the duplicate was the current document, the mark moves to the row that stays, so
        // removing the duplicate does not lose it.
        if (Table.GetItem(I)->GetItem(OpenFileCol::Current)->AsBool())
            Table.GetItem(static_cast<Integer>(Earlier - Keys.begin()))->GetItem(OpenFileCol::Current)->SetAsBool(true);
        // The next row slides into this index, so the step back makes the loop look at it too.
        Table.RemoveItemByIndex(I--);
    }
}

String ChooseFirstDocument(const TFirstDocumentInput& In, const std::function<bool(const String&)>& FileExists)
{
    // A file given at the start wins over both settings, provided it exists.
    if (!In.ArgFile.empty() && FileExists(In.ArgFile)) return In.ArgFile;
    // Settings must point to a row once this line is reached; there is no null check.
    const TRow& S = *In.Settings;
    // The settings file may be older or damaged: a missing cell reads empty.
    auto Cell = [&S](Integer Index) { return Index < S.ItemCount() ? S.GetItem(Index)->Text() : String(); };
    auto Flag = [&S](Integer Index) { return Index < S.ItemCount() && S.GetItem(Index)->AsBool(); };
    // A default picture that is empty or gone does not end the search: the last picture is tried
    // next if its own switch is on.
    if (Flag(EditorCell::OpenDefaultAtStart)) {
        const String Default = UnescapeCellText(Cell(EditorCell::DefaultPicture));
        if (!Default.empty() && FileExists(Default)) return Default;
    }
    if (Flag(EditorCell::OpenLastAtStart)) {
        const String Last = UnescapeCellText(Cell(EditorCell::LastPicture));
        if (!Last.empty() && FileExists(Last)) return Last;
        // The fallback is returned as given, without an existence check here, and may be empty.
        return In.FirstOpenFile;
    }
    return String();
}

Integer CalledAppIdOf(const String& Arg)
{
    Integer Id = 0;
    // Text that is not a number gives 0, the same as a literal 0.
    return TryStrToInt(Trim(Arg), Id) ? Id : 0;
}

TMainCloseStep DecideClose(bool DeveloperMode, bool AppClosed, bool NoticeNotAgain)
{
    // The order matters: developer mode asks even when AppClosed is set, and the notice counts
    // only when neither of the first two applies.
    if (DeveloperMode) return TMainCloseStep::AskAndEnd;
    if (AppClosed) return TMainCloseStep::End;
    return NoticeNotAgain ? TMainCloseStep::Hide : TMainCloseStep::HideWithNotice;
}

TPanelPlace DefaultTextPanelPlace(Integer FormWidth, Integer RightWidth, Integer TextWidth, Integer TopHeight)
{
    // Keeps 20 pixels from the right panel and 25 below the top bar: widths 1180, 230 and 220 with
    // a top of 93 give (710, 118).
    return {FormWidth - RightWidth - TextWidth - 20, TopHeight + 25};
}

Integer StyleColumnCount(Integer ScreenWidth, Integer StylesLeft, Integer StyleButtonsWidth)
{
    // Whole columns only: a width of 900 with the styles at 472 and buttons of 24 leaves 389
    // pixels, which is 5 columns of 67.
    const Integer N = (ScreenWidth - StylesLeft - StyleButtonsWidth - 15) / MainLayoutSize::StylePitchX;
    // A narrow screen still shows one column rather than none.
    return N < 1 ? 1 : (N > MainLayoutSize::StyleMaxColumns ? MainLayoutSize::StyleMaxColumns : N);
}

const std::vector<TCursorResource>& CanvasCursorResources()
{
    // The numbers have gaps, so an entry must be found by its number, not by its place in the
    // table.
    static const std::vector<TCursorResource> Table = {
        {10, u"Cursor_Zoom"},
        {11, u"Cursor_Pencil"},
        {12, u"Cursor_Fill"},
        {13, u"Cursor_ColorPick"},
        {14, u"Cursor_Hand"},
        {20, u"Cursor_Rotate"},
        {21, u"Cursor_FreeShape_AddNode"},
        {22, u"Cursor_FreeShape_AddNode_P"},
        {30, u"Cursor_Selection_Cross"},
        {31, u"Cursor_Selection_Cross_P"},
        {32, u"Cursor_Selection_Cross_M"},
        {33, u"Cursor_Selection_Lasso"},
        {34, u"Cursor_Selection_Lasso_P"},
        {35, u"Cursor_Selection_Lasso_M"},
        {36, u"Cursor_Selection_PolyLasso"},
        {37, u"Cursor_Selection_PolyLasso_P"},
        {38, u"Cursor_Selection_PolyLasso_M"},
        {39, u"Cursor_Selection_NodeLasso"},
        {42, u"Cursor_Selection_Wand"},
        {43, u"Cursor_Selection_Wand_P"},
        {44, u"Cursor_Selection_Wand_M"},
        {45, u"Cursor_Selection_MoveCut"},
        {46, u"Cursor_Selection_Move"},
        {47, u"Cursor_Selection_MoveCopy"},
    };
    return Table;
}

// The 6 taken off here and the 15 in StyleColumnCount make up the 18 + 3. A bar of 900 with styles
// at 472 and a group of 24 gives 5 columns, ending at 876. The minimum of one column holds even
// when it does not fit.
Integer TopBarStyleColumns(Integer BarWidth, Integer StylesLeft, Integer SwitchGroupWidth)
{
    // The style area is Columns x pitch + buttons + 18 wide: left + that + 3
    // + the group must stay within the bar.
    return StyleColumnCount(BarWidth - SwitchGroupWidth - 6, StylesLeft, MainLayoutSize::StyleButtonsWidth);
}

String CopiedFileName(const void* Data, std::size_t Bytes)
{
    String Name;
    if (!Data) return Name;
    // Counts whole characters, so an odd last byte is ignored and a block without a closing zero
    // is read no further than its end.
    const std::size_t Count = Bytes / sizeof(Char);
    const auto* P = static_cast<const unsigned char*>(Data);
    for (std::size_t I = 0; I < Count; ++I) {
        Char C;
        std::memcpy(&C, P + I * sizeof(Char), sizeof(Char));  // the block need not be aligned
        if (C == 0) break;
        Name += C;
    }
    return Name;
}

namespace {
bool SameBytes(const String& A, const String& B)
{
    // Both files are read into memory whole. One that cannot be read counts as different, so the
    // caller does not claim the damaged file is unchanged.
    try {
        TMemoryStream MA, MB;
        MA.LoadFromFile(A);
        MB.LoadFromFile(B);
        return MA.Size() == MB.Size() &&
               (MA.Size() == 0 || std::memcmp(MA.Memory(), MB.Memory(), static_cast<size_t>(MA.Size())) == 0);
    } catch (const Exception&) {
        return false;
    }
}
}  // namespace

String SettingsNotWrittenText(const std::vector<TFileFailure>& Failures)
{
    using K = TFileFailureKind;
    // The order here is the order of the message, and a kind must be listed here to be reported.
    const struct {
        TFileFailureKind Kind;
        MainText Heading;
    } Groups[] = {
        {K::NotWritten, MainText::SettingsNotWritten},
        {K::NoneEarlier, MainText::SettingsNotWrittenNoneEarlier},
        {K::DamagedStays, MainText::DamagedNotReplaced},
        {K::NotOpened, MainText::NotOpenedNotWrittenOver},
        {K::NotKept, MainText::UnreadNotWrittenOver},
        {K::Gallery, MainText::GalleryNotWritten},
    };
    String S;
    for (const auto& G : Groups) {
        String Lines;
        // Each line starts with its own line break, which together with the one after the heading
        // leaves a blank line beneath the heading.
        for (const TFileFailure& F : Failures)
            if (F.Kind == G.Kind) Lines += u"\n" + Labelled(QuotedName(F.FileName), F.Cause);
        if (Lines.empty()) continue;
        if (!S.empty()) S += u"\n\n";
        S += GetLangText(G.Heading) + u"\n" + Lines;
    }
    // Stays empty when there is nothing to report.
    return S;
}

// The tests run from the most specific error to the most general, and the first that fits decides.
// The exception's type settles the first two; the rest depend on the start's note and on what is
// on disk now, so this should be called while the file is still as the failed save left it.
TFileFailure SettingsFailure(const String& FileName, const std::exception& E,
                             const std::vector<TUnreadStartFile>& AtStart)
{
    const String Name = ExtractFileName(FileName);
    const auto Note = std::find_if(AtStart.begin(), AtStart.end(),
                                   [&](const TUnreadStartFile& U) { return SameFile(U.FileName, FileName); });
    // Note may be read only when this is true, which is why each use below tests Said first.
    const bool Said = Note != AtStart.end();
    // The next start meets the same damaged file, of which it can keep no
    // copy either, and runs on the defaults again.
    if (dynamic_cast<const EUnreadFileNotKept*>(&E)) return {Name, SaveFailureCause(E), TFileFailureKind::NotKept};
    // Never opened at the start: not written over, and the next start tries
    // it again; why it was not opened, as the start said it.
    if (dynamic_cast<const ETableNotRead*>(&E) || dynamic_cast<const ESettingsNotRead*>(&E))
        return {Name,
                Said && Note->State == TStartFileState::NotOpened
                    ? FileFaultCause(Note->Fault, GetLangText(CommonText::FileNotOpened))
                    : SaveFailureCause(E),
                TFileFailureKind::NotOpened};
    // A damaged file the start kept a copy of, still there as it was: the
    // next start finds it damaged again.
    if (Said && Note->State == TStartFileState::KeptAside && SameBytes(FileName, Note->KeptAs))
        return {Name, SaveFailureCause(E), TFileFailureKind::DamagedStays};
    // No file at its name (the start made the table): nothing earlier for
    // the next start to take.
    return {Name, SaveFailureCause(E), FileExists(FileName) ? TFileFailureKind::NotWritten : TFileFailureKind::NoneEarlier};
}
