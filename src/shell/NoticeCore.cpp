/*
 * Decides what the notice window and the message ticker show, and leaves the drawing and the
 * settings file to its callers. A downloaded reply is taken apart into a message table and an
 * extra text; the table's rows are then matched against the log, and the rotation steps through
 * those still open. The done mark in a row's first cell ties these stages together: sorting,
 * rotation and a click all set it, and the rotation skips the rows that carry it. The caller keeps
 * the rotation index between calls, and it stands one past the row last picked. The extra text and
 * the command rows end up as properties of the settings table.
 */
#include "shell/NoticeCore.h"

#include "foundation/ConfigSettings.h"
#include "foundation/HyDataTable.h"
#include "foundation/HySysUtils.h"

namespace Notices {

namespace {

namespace M = MessageCell;
// A command row: which setting (cell 2) takes which value (cell 3).
namespace CommandCell {
constexpr Integer Command = 2, Value = 3;
}
// Row 0 of the extra text of a download.
namespace ExtraCell {
constexpr Integer Shown = 1, Text = 2, Link = 3, BackId = 4, Text1 = 5, Text2 = 6, Text3 = 7;
}
// One past the last cell named above, so a row grown to this size has cells 1 to 7 to read.
constexpr Integer ExtraCells = 8;
namespace P = ConfigPropCell;

// A row shorter than expected reads as empty text, so rows from a download or the log need no
// length check first.
String CellText(const TRow& Row, Integer Cell) { return Cell < Row.ItemCount() ? Row.GetItem(Cell)->Text() : String(); }

// Appends empty cells up to Cells; a longer row keeps all it has.
void Grow(TRow& Row, Integer Cells)
{
    while (Row.ItemCount() < Cells) Row.AddItem(String());
}

}  // namespace

String CountdownText(Integer StepsLeft)
{
    return StepsLeft <= 60 ? u"( " + IntToStr(StepsLeft) + u" )" : String();
}

TNoticeLayout NoticeLayout(const TMsgFormInfo& Info, bool TitleEmpty, bool UrlEmpty)
{
    TNoticeLayout L;
    // A RespondMode other than 1 or 2 gives no buttons.
    L.ConfirmVisible = Info.RespondMode == 2;
    L.CancelVisible = Info.RespondMode == 1 || Info.RespondMode == 2;
    if (L.ConfirmVisible) {
        // With Confirm at 58 and 70 wide, Cancel spans 154 to 224, which leaves 58 free on the
        // right of the 282 wide form as on the left.
        L.CancelLeft = 154;
        L.CancelWidth = 70;
    } else {
        L.CancelWidth = 95;
        // Cancel alone is centred: (282 - 95) / 2 = 93.
        L.CancelLeft = (FormWidth - 95) / 2;
    }
    const bool Buttons = L.CancelVisible;
    L.TitleVisible = !TitleEmpty;
    if (L.TitleVisible) {
        L.ContentTop = 30;
        L.ContentHeight = Buttons ? 77 : 110;
    } else {
        L.ContentTop = 7;
        L.ContentHeight = Buttons ? 102 : 135;
    }
    L.HandCursor = !UrlEmpty;
    // 0 means no countdown and has to be caught here, since CountdownText would turn it into "( 0
    // )".
    L.Timelapse = Info.CountDown != 0 ? CountdownText(Info.CountDown) : String();
    return L;
}

TPoint NoticePlace(Integer ScreenWidth, Integer ScreenHeight, Integer Width, Integer Height, Integer Slot)
{
    // On a 1920 by 1080 screen a 282 by 168 notice stands at 1628, 877 in slot 0 and at 1578, 847
    // in slot 1.
    return TPoint{ScreenWidth - Width - 10 - Slot * 50, ScreenHeight - Height - 35 - Slot * 30};
}

TTickerPaint TickerPaint(const TTickerLook& L)
{
    TTickerPaint P;
    // A transparent ticker gets neither background nor edge. Otherwise one edge at most is drawn:
    // the frame goes before the top line, and that before the bottom line.
    if (!L.Transparent) {
        P.Fill = true;
        if (L.DrawBorder) {
            P.Edge = TTickerPaint::Frame;
        } else if (L.DrawTop) {
            P.Edge = TTickerPaint::TopLine;
            P.LineFrom = TPoint{0, 0};
            P.LineTo = TPoint{L.Width, 0};
        } else if (L.DrawBottom) {
            P.Edge = TTickerPaint::BottomLine;
            P.LineFrom = TPoint{0, L.Height - 1};
            P.LineTo = TPoint{L.Width, L.Height - 1};
        }
        P.EraseTop = L.EraseTopBorder;
    }
    // The picture takes no room from the text; the margins alone keep the two apart.
    P.TextRect = TRect{L.LeftAligned ? L.MarginLeft : 0, 0, L.Width - L.MarginRight, L.Height};
    if (L.PictureWidth > 0 && L.PictureHeight > 0) {
        P.Picture = true;
        // PictureMarginLeft counts for a left picture alone. In a ticker 200 wide, a picture 16
        // wide stands at 181 on the right and at 92 in the centre.
        const Integer X = L.GlyphAlignment == 1   ? L.Width - L.PictureWidth - 3
                          : L.GlyphAlignment == 2 ? (L.Width - L.PictureWidth) / 2
                                                  : L.PictureMarginLeft;
        P.PictureAt = TPoint{X, L.PictureMarginTop};
    }
    if (L.DrawPointer) {
        P.Pointer = true;
        const Integer Middle = L.Height / 2;
        // A small triangle pointing right, its tip at x 8; with a height of 20 the corners are (8,
        // 10), (5, 7) and (5, 13).
        P.PointerCorners[0] = TPoint{8, Middle};
        P.PointerCorners[1] = TPoint{5, Middle - 3};
        P.PointerCorners[2] = TPoint{5, Middle + 3};
    }
    return P;
}

TButtonCaptions ConfirmCaptions(Integer LangId)
{
    if (LangId != 0) return {u"OK", u"Cancel"};
    return {u"确 定", u"取 消"};
}

TReply ParseReply(const String& Text)
{
    TReply R;
    String S = Text;
    if (Copy(S, 1, 7) != u"Trivane") return R;
    const Integer L = static_cast<Integer>(S.size());
    const Integer P = Pos(u"DSSTART", S);
    // P + 7 is the first character after DSSTART, and DSEND takes the last 5, so L - P - 11
    // characters lie between; 0 is a valid, empty extra text. The rest must be cut back to before
    // DSSTART, or the test for the closing "}" would fail.
    if (EndsStr(u"DSEND", S) && P > 0 && L - P - 11 >= 0) {
        R.Extra = Copy(S, P + 7, L - P - 11);
        S = Copy(S, 1, P - 1);
    }
    if (S.size() <= 9 || !EndsStr(u"}", S)) {
        R.Kind = TReply::Ignored;
        return R;
    }
    // Position 9 follows the prefix and its extra character, and the length leaves out the "}":
    // "Trivane{ok}" has 11 characters, so 2 are taken, "ok".
    S = Copy(S, 9, static_cast<Integer>(S.size()) - 9);
    if (S == u"ok") {
        R.Kind = TReply::Ok;
        return R;
    }
    // The escapes are undone in the table text; Extra is returned as it came.
    S = StringReplace(S, u"/BR/", u"\n", rfReplaceAll);
    S = StringReplace(S, u"/#26/", String(1, char16_t(26)), rfReplaceAll);
    S = StringReplace(S, u"/#27/", String(1, char16_t(27)), rfReplaceAll);
    R.Kind = TReply::Table;
    R.TableText = S;
    return R;
}

// Text that is not a number counts as kind 0, a ticker message. Bits above the low seven are
// dropped, so 131 is read as kind 3.
Integer RowKind(const TRow& Row) { return StrToIntDef(CellText(Row, M::Kind), 0) & 0x7F; }

bool RowDone(const TRow& Row) { return M::Done < Row.ItemCount() && Row.GetItem(M::Done)->AsBool(); }

void SetRowDone(TRow& Row)
{
    Grow(Row, M::Done + 1);
    Row.GetItem(M::Done)->SetAsBool(true);
}

std::unique_ptr<TDataTable> NewMessageTable() { return std::make_unique<TDataTable>(String(), ColumnRange(2, 5)); }

std::unique_ptr<TDataTable> LoadMessageLog(const String& FileName)
{
    auto Log = NewMessageTable();
    Log->SetReserveLFSet(ColumnSet({3, 4}));
    try {
        Log->Load(FileName);
    } catch (const Exception&) {
        // Rows read before the failure go too, so the caller gets an empty log it can use.
        Log->Clear();
    }
    return Log;
}

bool TakeReplyTable(TDataTable& Table, TDataTable& Log, const String& TableText, const TReplyHooks& Hooks)
{
    Table.Clear();
    Table.Init(TableText);
    bool Left = false;
    for (Integer I = 0; I < Table.ItemCount(); ++I) {
        TRow& Row = *Table.GetItem(I);
        Grow(Row, MessageCells);
        bool Logged = false;
        // A message is known by caption and address together. Log grows during the outer loop, so
        // a second row with the same pair in one reply is also marked done.
        for (Integer J = 0; J < Log.ItemCount() && !Logged; ++J) {
            const TRow& Shown = *Log.GetItem(J);
            Logged = CellText(Shown, M::Caption) == CellText(Row, M::Caption) &&
                     CellText(Shown, M::Url) == CellText(Row, M::Url);
        }
        if (Logged) {
            SetRowDone(Row);
            continue;
        }
        const Integer Kind = RowKind(Row);
        switch (Kind) {
            case 3:
                if (Hooks.OnCommand) Hooks.OnCommand(Row);
                SetRowDone(Row);
                break;
            case 4:
                // Without the hook the row stays open, as if the folder did not exist.
                if (Hooks.DataFolderExists && Hooks.DataFolderExists(CellText(Row, M::Product))) SetRowDone(Row);
                break;
            case 5:
            case 6:
                if (Hooks.OnUpgrade && !Hooks.OnUpgrade(CellText(Row, M::Product))) SetRowDone(Row);
                break;
            default: break;
        }
        // Commands stay out of the log, so that having run once does not keep one from running in
        // a later reply.
        if (Kind != 3) Log.AddItem(&Row, true);
        if (!RowDone(Row)) Left = true;
    }
    return Left;
}

TRotationStep NextMessage(TDataTable& Table, Integer& Index, bool PointerOver)
{
    TRotationStep Step;
    const Integer Count = Table.ItemCount();
    if (PointerOver || Count == 0) return Step;
    // The table may have been refilled with fewer rows since the last call.
    if (Index < 0 || Index >= Count) Index = 0;
    Integer Row = Index;
    Integer Looked = 0;
    // Looks at each row once at most, wrapping at the end. With 3 rows, Index 2 and row 2 done, an
    // open row 0 is picked and Index becomes 1.
    while (Looked < Count && RowDone(*Table.GetItem(Row))) {
        Row = (Row + 1) % Count;
        ++Looked;
    }
    if (Looked == Count) {
        Step.Action = TRotationStep::AllDone;
        return Step;
    }
    TRow& R = *Table.GetItem(Row);
    Step.Row = Row;
    switch (RowKind(R)) {
        case 0:
        case 4:
        // Ticker rows are not marked here, so they come round again until MarkCurrentShown marks
        // them; the other kinds are marked as they are picked and come up once.
        case 5: Step.Action = TRotationStep::Ticker; break;
        case 1:
        case 6:
            SetRowDone(R);
            Step.Action = TRotationStep::Notice;
            break;
        case 2:
            SetRowDone(R);
            Step.Action = TRotationStep::Upgrade;
            break;
        default:
            SetRowDone(R);
            Step.Action = TRotationStep::Logged;
            break;
    }
    Index = (Row + 1) % Count;
    return Step;
}

void MarkCurrentShown(TDataTable& Table, Integer Index, bool CaptionEmpty)
{
    const Integer Count = Table.ItemCount();
    if (CaptionEmpty || Count == 0) return;
    // Undoes the step past the row in NextMessage: with 3 rows, Index 1 means row 0, and Index 0
    // has wrapped, so row 2. An Index beyond the table also gives the last row.
    const Integer Row = Index <= 0 ? Count - 1 : std::min(Index, Count) - 1;
    SetRowDone(*Table.GetItem(Row));
}

String ApplyAccessExtra(TDataTable& Config, const String& Extra, Integer Year, Integer Month, Integer Day)
{
    if (Extra.empty()) return String();
    TDataTable Ad;
    Ad.Init(Extra);
    String BackId;
    if (Ad.ItemCount() > 0) {
        TRow& Row = *Ad.GetItem(0);
        // Cells the download left out become empty and overwrite the earlier settings like the
        // others.
        Grow(Row, ExtraCells);
        Config.GetProp(P::ExtraShown)->SetAsBool(Row.GetItem(ExtraCell::Shown)->AsBool());
        Config.GetProp(P::ExtraText)->SetText(Row.GetItem(ExtraCell::Text)->Text());
        Config.GetProp(P::ExtraLink)->SetText(Row.GetItem(ExtraCell::Link)->Text());
        BackId = Row.GetItem(ExtraCell::BackId)->Text();
        Config.GetProp(P::ExtraText1)->SetText(Row.GetItem(ExtraCell::Text1)->Text());
        Config.GetProp(P::ExtraText2)->SetText(Row.GetItem(ExtraCell::Text2)->Text());
        Config.GetProp(P::ExtraText3)->SetText(Row.GetItem(ExtraCell::Text3)->Text());
    }
    // The date and the count are also updated when the text held no rows; the returned id is then
    // empty.
    Config.GetProp(P::AccessYear)->SetValue(Year);
    Config.GetProp(P::AccessMonth)->SetValue(Month);
    Config.GetProp(P::AccessDay)->SetValue(Day);
    Config.GetProp(P::AccessCount)->SetValue(Config.GetProp(P::AccessCount)->Value() + 1);
    return BackId;
}

void ApplyMsgCommand(TDataTable& Config, const TRow& Row)
{
    const Integer Command = StrToIntDef(CellText(Row, CommandCell::Command), 0);
    Integer Prop = -1;
    switch (Command) {
        case 1: Prop = P::WebBase; break;
        case 5: Prop = P::LinkCaption; break;
        case 6: Prop = P::LinkUrl; break;
        case 7: Prop = P::LinkColor; break;
        // An unknown or unreadable command number changes no setting.
        default: return;
    }
    // A row without a value cell sets the property to empty text.
    Config.GetProp(Prop)->SetText(CellText(Row, CommandCell::Value));
}

bool UpgradeWanted(const String& ProgramVersion, const String& Version)
{
    // A version text that is not dotted numbers offers nothing.
    try {
        return CompareVersion(ProgramVersion, Version) == u"<";
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace Notices
