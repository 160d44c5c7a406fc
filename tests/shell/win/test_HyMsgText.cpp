// Notices and the ticker on real windows: a notice with only Cancel refuses
// the window's close and ends cancelled by its button; a countdown of 90
// steps shows no number until 60 remain and ends confirmed, telling the
// caller; a cancelled one tells nobody; five notices fill the slots and a
// sixth is dropped; the ticker takes a download's reply (failure, "ok", the
// extra text, a table), shows its texts again and again and its notices
// once, and pauses under the pointer; the ticker paints one edge, its
// picture and pointer, keeps its text within its margins, sizes itself with
// them, and on glass puts a glow behind its text.
#include <gtest/gtest.h>

#include "../../dialogs/win/DialogTest.h"

#include "foundation/HyDataTable.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/StdCtrls.h"
#include "shell/win/HyMsgText.h"
#include "skin/controls/win/SkinButtons.h"

namespace {

using namespace Notices;

TMsgFormInfo Record(Integer Mode, Integer CountDown, HWND Caller)
{
    TMsgFormInfo I;
    I.Msg = WM_NOTICE;
    I.sCaption.Set("Lumatra");
    I.sTitle.Set("Title");
    I.sContent.Set("Some text");
    I.sConfirm.Set("OK");
    I.sCancel.Set("Cancel");
    I.TimerInterval = 1000;
    I.CountDown = static_cast<std::uint16_t>(CountDown);
    I.RespondMode = static_cast<std::uint8_t>(Mode);
    I.CallerHandle = static_cast<std::uint32_t>(reinterpret_cast<uintptr_t>(Caller));
    I.SendToCaller = 99;
    return I;
}

// A ticker whose text stands on glass (no window of the program has any).
class TGlassTicker : public THyMsgText {
public:
    using THyMsgText::THyMsgText;

protected:
    bool PaintsOnGlass() const override { return true; }
};

class NoticeForms : public GlobalsTest {
protected:
    TForm* Caller = nullptr;
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Caller = new TForm(nullptr);
        Caller->HandleNeeded();
    }
    void TearDown() override
    {
        delete Caller;
        GlobalsTest::TearDown();
    }
    void Show(THyMsgForm& F, const TMsgFormInfo& I)
    {
        F.SetFormPosition(100, 100, F.GetFormWidth(), F.GetFormHeight());
        F.SetActive(true);
        SendMessageW(F.GetMsgFormHandle(), WM_NOTICE, 0, reinterpret_cast<LPARAM>(&I));
        guitest::Pump();
    }
    // The confirmation the caller got, if any (its wParam), taken off its queue.
    Integer Confirmed()
    {
        MSG M;
        if (PeekMessageW(&M, Caller->Handle(), WM_NOTICE_CONFIRMED, WM_NOTICE_CONFIRMED, PM_REMOVE))
            return static_cast<Integer>(M.wParam);
        return -1;
    }
};

TEST_F(NoticeForms, ANoticeWithOnlyCancelRefusesTheCloseAndCancelEndsItCancelled)
{
    THyMsgForm F(nullptr);
    Show(F, Record(1, 0, Caller->Handle()));
    TfrmMsg* M = F.MsgForm();
    WaitShown(M);
    EXPECT_FALSE(M->sbConfirm->Visible());
    ASSERT_TRUE(M->sbCancel->Visible());
    EXPECT_EQ(M->sbCancel->Width(), 95);
    EXPECT_EQ(M->sbCancel->Caption(), u"Cancel");
    EXPECT_EQ(M->lblContent->Top(), 30);
    EXPECT_EQ(M->lblContent->Height(), 77);
    // The window's close button does nothing.
    SendMessageW(M->Handle(), WM_CLOSE, 0, 0);
    guitest::Pump();
    EXPECT_TRUE(F.Active());
    EXPECT_TRUE(IsWindowVisible(M->Handle()));
    ClickUntil(M->sbCancel, [&] { return !F.Active(); }, "the click that closes the notice");
    EXPECT_FALSE(F.Active());
    EXPECT_FALSE(IsWindowVisible(M->Handle()));
    EXPECT_EQ(M->MsgFormInfo().Canceled, 1);
    EXPECT_EQ(Confirmed(), -1) << "a cancelled notice tells nobody";
}

TEST_F(NoticeForms, ACountdownOf90ShowsNoNumberUntil60AndEndsConfirmed)
{
    THyMsgForm F(nullptr);
    Show(F, Record(2, 90, Caller->Handle()));
    TfrmMsg* M = F.MsgForm();
    EXPECT_TRUE(M->Timer1->Enabled());
    EXPECT_EQ(M->lblTimelapse->Caption(), u"");
    EXPECT_TRUE(M->sbConfirm->Visible());
    EXPECT_EQ(M->sbCancel->Left(), 154);
    for (Integer I = 0; I < 29; ++I) M->Timer1->OnTimer(M->Timer1);
    EXPECT_EQ(M->lblTimelapse->Caption(), u"");
    M->Timer1->OnTimer(M->Timer1);
    EXPECT_EQ(M->lblTimelapse->Caption(), u"( 60 )");
    for (Integer I = 0; I < 59; ++I) M->Timer1->OnTimer(M->Timer1);
    EXPECT_EQ(M->lblTimelapse->Caption(), u"( 1 )");
    EXPECT_TRUE(F.Active());
    M->Timer1->OnTimer(M->Timer1);
    EXPECT_FALSE(F.Active());
    EXPECT_FALSE(M->Timer1->Enabled());
    EXPECT_EQ(M->MsgFormInfo().Canceled, 0);
    EXPECT_EQ(Confirmed(), 99);
}

TEST_F(NoticeForms, TheTickerTakesRepliesShowsTextsAgainAndNoticesOnce)
{
    TForm Host(nullptr);
    Host.SetBounds(0, 0, 400, 100);
    auto* Ticker = new THyMsgText(&Host);
    Ticker->SetBounds(0, 0, 300, 20);
    Ticker->SetParent(&Host);
    Ticker->SetLangId(2);
    Ticker->PointerOver = [] { return false; };
    ASSERT_TRUE(Ticker->InitData(u"Lumatra", Dir.Path(), u"Rire", Dir.Path(), Caller->Handle()));
    bool Success = false;
    String Extra = u"none";
    Integer Calls = 0;
    Ticker->OnMsgAccessFinished = [&](TObject*, bool S, const String& E) {
        ++Calls;
        Success = S;
        Extra = E;
    };
    Ticker->MsgDataReceived(u"Nothing of ours");
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Success);
    Ticker->MsgDataReceived(u"Trivane{");
    EXPECT_EQ(Calls, 1) << "too short: no event";
    Ticker->MsgDataReceived(u"Trivane{ok}");
    EXPECT_TRUE(Success);
    EXPECT_EQ(Extra, u"");
    Ticker->MsgDataReceived(u"Trivane{ok}DSSTARTabcDSEND");
    EXPECT_EQ(Extra, u"abc");
    EXPECT_FALSE(Ticker->Rotating());

    Ticker->MsgDataReceived(u"Trivane{0,0,,Hello there,hint,http://example.invalid/|0,1,News,A notice}");
    EXPECT_TRUE(Ticker->Rotating());
    EXPECT_EQ(Ticker->Caption(), u"Hello there");
    EXPECT_EQ(Ticker->Url(), u"http://example.invalid/");
    Ticker->ShowNextMessage();
    ASSERT_NE(Ticker->Slot(0), nullptr);
    EXPECT_TRUE(Ticker->Slot(0)->Active());
    EXPECT_EQ(Ticker->Slot(0)->MsgForm()->lblContent->Caption(), u"A notice");
    EXPECT_EQ(Ticker->Slot(0)->MsgForm()->Caption(), u"Lumatra");
    Ticker->ShowNextMessage();
    EXPECT_EQ(Ticker->Caption(), u"Hello there") << "the text comes round again";
    Ticker->ShowNextMessage();
    EXPECT_EQ(Ticker->Slot(1), nullptr) << "the notice came once";
    // Under the pointer nothing moves on.
    const Integer Index = Ticker->MsgIndex();
    Ticker->PointerOver = [] { return true; };
    Ticker->ShowNextMessage();
    EXPECT_EQ(Ticker->MsgIndex(), Index);
    // Both rows are in the log; the same reply again shows nothing new.
    EXPECT_EQ(Ticker->ClickLog()->ItemCount(), 2);
    Ticker->SaveData();
    EXPECT_TRUE(FileExists(Dir / u"Message.db"));
    Ticker->Close();
    EXPECT_EQ(Ticker->Caption(), u"");
    EXPECT_FALSE(Ticker->Rotating());
}

TEST_F(NoticeForms, FiveNoticesFillTheSlotsAndASixthIsDropped)
{
    TForm Host(nullptr);
    auto* Ticker = new THyMsgText(&Host);
    Ticker->SetParent(&Host);
    Ticker->InitData(u"Lumatra", Dir.Path(), u"Rire", Dir.Path(), Caller->Handle());
    for (Integer I = 0; I < 6; ++I) Ticker->ShowMsgPopup(0, u"T", 0, String(), u"Text " + IntToStr(I));
    guitest::Pump();
    for (Integer I = 0; I < SlotCount; ++I) {
        ASSERT_NE(Ticker->Slot(I), nullptr);
        EXPECT_TRUE(Ticker->Slot(I)->Active());
        EXPECT_EQ(Ticker->Slot(I)->MsgForm()->lblContent->Caption(), u"Text " + IntToStr(I));
    }
    // Each further up and to the left.
    RECT A, B;
    GetWindowRect(Ticker->Slot(0)->GetMsgFormHandle(), &A);
    GetWindowRect(Ticker->Slot(1)->GetMsgFormHandle(), &B);
    EXPECT_EQ(A.left - B.left, 50);
    EXPECT_EQ(A.top - B.top, 30);
    // An ended notice frees its slot for the next.
    Ticker->Slot(2)->MsgForm()->EndNotice(true);
    Ticker->ShowMsgPopup(0, u"T", 0, String(), u"Again");
    EXPECT_EQ(Ticker->Slot(2)->MsgForm()->lblContent->Caption(), u"Again");
}

// The ticker as the screen shows it: 0xRRGGBB by column and row.
std::vector<std::vector<DWORD>> Seen(TControl* C)
{
    RedrawWindow(C->Parent()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    guitest::Pump();
    const TPoint At = C->ClientToScreen(TPoint{0, 0});
    auto Shot = guitest::CaptureScreen(TRect{At.X, At.Y, At.X + C->Width(), At.Y + C->Height()});
    std::vector<std::vector<DWORD>> Px(size_t(C->Width()), std::vector<DWORD>(size_t(C->Height())));
    for (Integer X = 0; X < C->Width(); ++X)
        for (Integer Y = 0; Y < C->Height(); ++Y) Px[size_t(X)][size_t(Y)] = Shot->Pixel(X, Y);
    return Px;
}

// The columns where the text has ink (anything far from the background).
std::pair<Integer, Integer> InkColumns(const std::vector<std::vector<DWORD>>& Px, DWORD Background, Integer FromRow,
                                       Integer ToRow)
{
    Integer First = -1, Last = -1;
    for (Integer X = 0; X < Integer(Px.size()); ++X)
        for (Integer Y = FromRow; Y < ToRow; ++Y)
            if ((Px[size_t(X)][size_t(Y)] & 0xFF) < (Background & 0xFF) / 2) {
                if (First < 0) First = X;
                Last = X;
            }
    return {First, Last};
}

TEST_F(NoticeForms, TheTickerPaintsOneEdgeItsPictureAndPointer)
{
    TForm* Host = NewForm(100, 100, 300, 80);
    Host->SetColor(clWhite);
    auto* Ticker = new THyMsgText(Host);
    Ticker->SetBounds(10, 10, 200, 21);
    Ticker->SetColor(TColor(0xE0E0E0));
    Ticker->SetColorShadow(TColor(0x0000C0));  // red, as BGR
    Ticker->SetColorHighLight(TColor(0x00C000));
    Ticker->SetParent(Host);
    // A red square on magenta, the bottom-left colour that drawing leaves out.
    TPicture Picture;
    TBitmap* B = Picture.Bitmap();
    B->SetPixelFormat(pf24bit);
    B->SetSize(8, 8);
    B->Canvas()->Brush()->SetColor(TColor(0xFF00FF));
    B->Canvas()->FillRect(TRect{0, 0, 8, 8});
    B->Canvas()->Brush()->SetColor(clRed);
    B->Canvas()->FillRect(TRect{2, 2, 6, 6});
    Ticker->SetPicture(&Picture);
    Ticker->SetPictureMarginLeft(30);
    Ticker->SetPictureMarginTop(6);
    Ticker->SetDrawPointer(true);
    ShowAndWait(Host);

    // The frame first: green top and left, red bottom and right.
    auto Px = Seen(Ticker);
    EXPECT_EQ(Px[0][5], 0x00C000u);
    EXPECT_EQ(Px[5][0], 0x00C000u);
    EXPECT_EQ(Px[199][5], 0xC00000u);
    EXPECT_EQ(Px[5][20], 0xC00000u);
    // A top line instead: red across the top row, the rest the control's colour.
    Ticker->SetDrawBorder(false);
    Ticker->SetDrawTop(true);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[0][0], 0xC00000u);
    EXPECT_EQ(Px[199][0], 0xC00000u);
    EXPECT_EQ(Px[0][5], 0xE0E0E0u);
    EXPECT_EQ(Px[100][20], 0xE0E0E0u);
    // The top row erased but for its ends... of which the first is the line's.
    Ticker->SetEraseTopBorder(true);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[0][0], 0xC00000u);
    EXPECT_EQ(Px[1][0], 0xE0E0E0u);
    EXPECT_EQ(Px[198][0], 0xE0E0E0u);
    EXPECT_EQ(Px[199][0], 0xC00000u);
    Ticker->SetEraseTopBorder(false);
    // A bottom line only without the top one.
    Ticker->SetDrawTop(false);
    Ticker->SetDrawBottom(true);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[100][0], 0xE0E0E0u);
    EXPECT_EQ(Px[100][20], 0xC00000u);
    // The picture without its magenta, where its margins put it.
    EXPECT_EQ(Px[32][8], 0xFF0000u);
    EXPECT_EQ(Px[35][11], 0xFF0000u);
    EXPECT_EQ(Px[30][6], 0xE0E0E0u);
    EXPECT_EQ(Px[31][13], 0xE0E0E0u);
    // The pointer: a blue triangle, its tip at (8, 10).
    EXPECT_EQ(Px[5][10], 0x0000FFu);
    EXPECT_EQ(Px[7][10], 0x0000FFu);
    EXPECT_EQ(Px[5][7], 0x0000FFu);
    EXPECT_EQ(Px[5][13], 0x0000FFu);
    EXPECT_EQ(Px[9][10], 0xE0E0E0u);
    EXPECT_EQ(Px[7][7], 0xE0E0E0u);
    // Right-aligned and centred pictures.
    Ticker->SetGlyphAlignment(1);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[200 - 8 - 3 + 2][8], 0xFF0000u);
    EXPECT_EQ(Px[32][8], 0xE0E0E0u);
    Ticker->SetGlyphAlignment(2);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[96 + 2][8], 0xFF0000u);
    // Transparent: none of its own background, edge or erasing.
    Ticker->SetTransparent(true);
    Ticker->SetEraseTopBorder(true);
    Px = Seen(Ticker);
    EXPECT_EQ(Px[100][20], 0xFFFFFFu);
    EXPECT_EQ(Px[100][0], 0xFFFFFFu);
    EXPECT_EQ(Px[98][8], 0xFF0000u) << "the picture stays";
}

TEST_F(NoticeForms, TheTickerKeepsItsTextWithinItsMarginsAndSizesWithThem)
{
    TForm* Host = NewForm(100, 100, 300, 120);
    auto* Ticker = new THyMsgText(Host);
    Ticker->SetBounds(10, 10, 200, 21);
    Ticker->SetColor(clWhite);
    Ticker->SetDrawBorder(false);
    Ticker->Font()->SetColor(clBlack);
    Ticker->SetLayout(tlCenter);
    Ticker->SetCaption(u"MMMM");
    Ticker->SetParent(Host);
    ShowAndWait(Host);
    const Integer Plain = InkColumns(Seen(Ticker), 0xFFFFFF, 0, 21).first;
    ASSERT_GE(Plain, 0) << "the text shows";
    Ticker->SetMarginLeft(30);
    const auto [First, Last] = InkColumns(Seen(Ticker), 0xFFFFFF, 0, 21);
    EXPECT_EQ(First, Plain + 30);
    // Right-aligned: the right margin moves the text off the edge; the left one does not count.
    Ticker->SetAlignment(taRightJustify);
    const auto AtEdge = InkColumns(Seen(Ticker), 0xFFFFFF, 0, 21);
    EXPECT_GT(AtEdge.second, 200 - 10);
    Ticker->SetMarginRight(40);
    const auto Right = InkColumns(Seen(Ticker), 0xFFFFFF, 0, 21);
    EXPECT_EQ(Right.second, AtEdge.second - 40);
    EXPECT_EQ(Right.second - Right.first, Last - First);

    // Auto-size: the label's width for the text, and the left margin on top for left-aligned text.
    auto* Label = new TLabel(Host);
    Label->Font()->Assign(Ticker->Font());
    Label->SetCaption(u"MMMM");
    Label->SetParent(Host);
    Ticker->SetAlignment(taLeftJustify);
    Ticker->SetAutoSize(true);
    EXPECT_EQ(Ticker->Width(), Label->Width() + 30);
    Ticker->SetCaption(u"MMMMMMMM");
    Label->SetCaption(u"MMMMMMMM");
    EXPECT_EQ(Ticker->Width(), Label->Width() + 30);
    Ticker->SetMarginLeft(0);
    EXPECT_EQ(Ticker->Width(), Label->Width());
}

TEST_F(NoticeForms, OnGlassTheTickersTextStandsOnAGlowAndALinkTakesItsLook)
{
    TForm* Host = NewForm(100, 100, 300, 120);
    const TColor Dark = TColor(0x303030);
    THyMsgText* Tickers[2] = {new THyMsgText(Host), new TGlassTicker(Host)};
    for (Integer I = 0; I < 2; ++I) {
        THyMsgText* T = Tickers[I];
        T->SetBounds(10, 10 + I * 40, 200, 30);
        T->SetColor(Dark);
        T->SetDrawBorder(false);
        T->Font()->SetColor(clBlack);
        T->SetLayout(tlCenter);
        T->SetMarginLeft(20);
        T->SetGlowSize(4);
        T->SetCaption(u"Glow");
        T->SetParent(Host);
    }
    ShowAndWait(Host);
    auto Light = [](const std::vector<std::vector<DWORD>>& Px) {
        Integer N = 0;
        for (const auto& Column : Px)
            for (DWORD C : Column) N += (C & 0xFF) > 0x60 ? 1 : 0;
        return N;
    };
    EXPECT_EQ(Light(Seen(Tickers[0])), 0) << "black on dark, nothing lighter";
    const auto Glass = Seen(Tickers[1]);
    EXPECT_GT(Light(Glass), 40) << "a glow around the letters";
    // The glow keeps to the letters: the margin's far part and the far right stay dark.
    for (Integer Y = 0; Y < 30; ++Y) {
        EXPECT_EQ(Glass[2][size_t(Y)], 0x303030u);
        EXPECT_EQ(Glass[190][size_t(Y)], 0x303030u);
    }

    // A link under the pointer shows in the active colour, on glass or not.
    for (THyMsgText* T : Tickers) {
        T->SetUrl(u"http://example.invalid/");
        guitest::MovePointer(ScreenCentre(T));
        EXPECT_TRUE(guitest::PumpUntil([&] { return T->MouseIn(); }))
            << "timed out waiting for the link to take the pointer";
        const auto Px = Seen(T);
        Integer Blue = 0;
        for (const auto& Column : Px)
            for (DWORD C : Column) Blue += C == 0x0000FF ? 1 : 0;
        EXPECT_GT(Blue, 10) << UTF8Encode(T->ClassName());
    }
}

}  // namespace
