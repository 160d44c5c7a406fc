/*
 * Exercises a skinned form's frame objects (caption, caption buttons, objects added by the
 * application) from hit testing and mouse input to painting, timers and skin changes. The tests
 * build a shown, active form through the fixture, find objects in its ObjectList, then either move
 * the pointer and pump messages or call the object list directly with form coordinates. Looks are
 * checked by painting the frame into a bitmap and comparing pixels, and timers run on the
 * fixture's clock, advanced by hand. Tests that reload a live model first install the message
 * sender, which is global state, and set it back to null at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "SkinControlTestEnv.h"
#include "framework/controls/win/ExtCtrls.h"
#include "framework/controls/win/HandleCount.h"
#include "foundation/TempFolder.h"
#include "skin/controls/win/SkinButtons.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/model/SFMessages.h"
#include "skin/model/win/SkinData_Win.h"

using namespace guitest;
using namespace skintest;

namespace {

// The message is sent, not posted, so the bitmap is filled when the call returns. It has the size
// of the whole form, so its pixels use the same coordinates as ObjectRect.
std::unique_ptr<TDib> FrameInto(TCustomForm* Form)
{
    auto Dib = std::make_unique<TDib>(Form->Width(), Form->Height());
    SendMessageW(Form->Handle(), WM_PAINTFRAMEINTO, reinterpret_cast<WPARAM>(Dib->DC()), 0);
    return Dib;
}

// R is half-open: its right column and bottom row are not compared. An empty R compares nothing
// and gives true, so callers that rely on a match need a rectangle with some area.
bool SameArea(const TDib& A, const TDib& B, const TRect& R)
{
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
}

class SkinObjects : public SkinFormTest {
protected:
    // Model, when given, wins over SkinName, which may then be null because Skin() is not
    // evaluated. The skin is set while the form is still small and the wanted size comes after it,
    // so W and H are the last size set before showing. The form is also made active, which tests
    // of the caption's active state rely on.
    TsfSkinForm* NewSkinnedForm(const char16_t* SkinName, int W = 300, int H = 200, TsfSkinData* Model = nullptr)
    {
        TForm* F = NewForm(100, 100, 100, 100);
        F->SetCaption(u"Skinned");
        auto* C = new TsfSkinForm(F);
        C->SetSkinData(Model ? Model : Skin(SkinName));
        F->SetBounds(100, 100, W, H);
        ShowAndWait(F);
        SetActiveWindow(F->Handle());
        return C;
    }
    template <class T = TsfActiveSkinObject>
    static T* Object(TsfSkinForm* C, const char16_t* Name)
    {
        // The search ends at the first object of that name. If it is of another kind than T the
        // result is null, even when a later object of the same name would fit, so null means
        // either missing or of the wrong kind.
        for (const auto& O : C->Objects().ObjectList)
            if (O->IDName == Name) return dynamic_cast<T*>(O.get());
        return nullptr;
    }
    // ObjectRect counts from the window's top left corner, not the client area's, so the window
    // rectangle is what must be added. An object from 270 to 290 in a window at 100 has its centre
    // at 100 + 280 = 380.
    static TPoint ScreenCentre(TsfSkinForm* C, const TsfActiveSkinObject* O)
    {
        RECT W;
        GetWindowRect(C->Form()->Handle(), &W);
        return {W.left + (O->ObjectRect.Left + O->ObjectRect.Right) / 2, W.top + (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2};
    }
};

// A user object of the application, found by hit tests.
std::unique_ptr<TsfUserObject> UserObject(TsfSkinForm* C, const char16_t* Name, TRect R)
{
    auto O = std::make_unique<TsfUserObject>(&C->Objects().ObjectHost(), nullptr);
    O->IDName = Name;
    // Both rectangles are the same, so the object lies at R in form coordinates.
    O->SkinRect = O->ObjectRect = R;
    return O;
}

} // namespace

TEST_F(SkinObjects, FactoryFollowsTheSkinsOrderAndEarlierObjectsWinOverlaps)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    std::vector<String> Names;
    for (const auto& O : C->Objects().ObjectList) Names.push_back(O->IDName);
    // Menu items and the menu bar's buttons are the menus' own.
    EXPECT_EQ(Names, (std::vector<String>{u"closebutton", u"maxbutton", u"minbutton", u"sysmenubutton",
                                          u"dialogclosebutton", u"caption"}));
    EXPECT_NE(Object<TsfSkinStdButtonObject>(C, u"closebutton"), nullptr);
    EXPECT_NE(Object<TsfSkinCaptionObject>(C, u"caption"), nullptr);

    // Two overlapping objects in the client strip; the first has a mask whose pixel (2, 2) is white.
    C->Objects().ObjectList.clear();
    C->Objects().ObjectList.push_back(UserObject(C, u"first", {40, 40, 60, 60}));
    C->Objects().ObjectList.push_back(UserObject(C, u"second", {40, 40, 70, 70}));
    TsfBitmap Mask;
    Mask.SetSize(20, 20);
    Mask.Clear(0xFF000000);
    Mask.SetPixel(2, 2, 0xFFFFFFFF);
    // The object gets the address of a local bitmap, so the list has to be emptied before the test
    // returns.
    C->Objects().ObjectList[0]->ActiveMaskPicture = &Mask;
    // Mask pixels count from the object's corner: (45, 45) is mask pixel (5, 5), black, and hits
    // the first object, while (42, 42) is the white pixel (2, 2) and falls through to the second.
    // At x = 60 the first object has ended, as right edges are exclusive, and for the same reason
    // 70 misses both.
    struct { int X, Y; Integer Want; } Cases[] = {
        {45, 45, 0}, {42, 42, 1}, {65, 65, 1}, {60, 50, 1}, {39, 50, -1}, {70, 50, -1},
    };
    for (const auto& K : Cases) {
        C->Objects().FindActiveObject(K.X, K.Y, true);
        EXPECT_EQ(C->Objects().ActiveObject, K.Want) << K.X << ',' << K.Y;
    }
    // While one object holds the mouse another does not become hot.
    C->Objects().MouseCaptureObject = 1;
    C->Objects().FindActiveObject(45, 45, true);
    EXPECT_EQ(C->Objects().ActiveObject, -1);
    C->Objects().MouseCaptureObject = -1;
    // The hot object is dropped before the list is emptied, so no index of a removed object stays
    // behind as the active one.
    C->Objects().FindActiveObject(-1, -1, false);
    C->Objects().ObjectList.clear();
}

// Runs the same press twice, once with the release away from the button and once over it. The
// visibility of the window tells whether the close took place.
TEST_F(SkinObjects, CloseClosesOnlyOnAReleaseOverIt)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    TCustomForm* F = C->Form();
    auto* Close = Object<TsfSkinStdButtonObject>(C, u"closebutton");
    ASSERT_NE(Close, nullptr);
    const TPoint P = ScreenCentre(C, Close);
    MovePointer({P.X - 120, P.Y + 80});  // off the frame, wherever an earlier test left it
    // Clears any hot state before the handlers are set, so that Events starts empty and the first
    // entry is the enter caused by this test.
    C->Objects().FindActiveObject(-1, -1, false);
    std::vector<String> Events;
    C->OnMouseEnterEvent = [&](const String& N) { Events.push_back(u"enter " + N); };
    C->OnMouseLeaveEvent = [&](const String& N) { Events.push_back(u"leave " + N); };
    // Press, leave, release: the form stays.
    MovePointer(P);
    LeftButton(true);
    Pump();
    EXPECT_TRUE(Close->Down());
    MovePointer({P.X - 120, P.Y + 80});
    FClock.Clock.Advance(50);  // the cursor poll notices the leave
    LeftButton(false);
    Pump();
    EXPECT_FALSE(Close->Down());
    EXPECT_TRUE(IsWindowVisible(F->Handle()));
    // The press and the release add nothing here: the list holds just one enter and one leave, in
    // that order.
    EXPECT_EQ(Events, (std::vector<String>{u"enter closebutton", u"leave closebutton"}));
    // Press and release over it: closed.
    MovePointer(P);
    LeftButton(true);
    Pump();
    LeftButton(false);
    Pump();
    EXPECT_FALSE(IsWindowVisible(F->Handle()));
}

TEST_F(SkinObjects, MaximisedFormShowsTheRestoreLookAndHint)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    auto* Max = Object<TsfSkinStdButtonObject>(C, u"maxbutton");
    ASSERT_NE(Max, nullptr);
    // The restore look must exist in this skin, or the comparison after maximising would be made
    // against an empty rectangle.
    ASSERT_FALSE(IsNullRect(Max->RestoreRect));
    // Paints a new frame at each call and reads ObjectRect again, because the button moves when
    // the form is maximised. Look is a rectangle in the skin picture, from which just the corner
    // is used; the size comes from the button.
    auto LookIs = [&](const TRect& Look) {
        auto Dib = FrameInto(C->Form());
        const TRect& R = Max->ObjectRect;
        for (int y = 0; y < R.Height(); ++y)
            for (int x = 0; x < R.Width(); ++x)
                if (Dib->Pixel(R.Left + x, R.Top + y) != (Max->ActivePicture->GetPixel(Look.Left + x, Look.Top + y) & 0xFFFFFF))
                    return false;
        return true;
    };
    EXPECT_TRUE(LookIs(Max->SkinRect));
    // Three pixels in from the corner is well inside the button. The hint is read after this call
    // because it depends on what the button means at the time of hovering.
    C->Objects().FindActiveObject(Max->ObjectRect.Left + 3, Max->ObjectRect.Top + 3, true);
    EXPECT_EQ(Max->Hint, u"Maximize");
    C->Objects().FindActiveObject(-1, -1, false);
    C->SetWindowState(wsMaximized);
    Pump();
    EXPECT_TRUE(Max->MeansRestore());
    EXPECT_TRUE(LookIs(Max->RestoreRect));
    C->Objects().FindActiveObject(Max->ObjectRect.Left + 3, Max->ObjectRect.Top + 3, true);
    EXPECT_EQ(Max->Hint, u"Restore");
    // A skin may have no hot look for the restore state, so this is checked just when the
    // rectangle is there.
    if (!IsNullRect(Max->RestoreActiveRect)) EXPECT_TRUE(LookIs(Max->RestoreActiveRect));
    // A click restores the form.
    MovePointer(ScreenCentre(C, Max));
    LeftButton(true);
    Pump();
    LeftButton(false);
    Pump();
    EXPECT_EQ(C->WindowState(), wsNormal);
}

TEST_F(SkinObjects, SkinMessagesRebuildTheObjectsAndKeepTheClientWidth)
{
    InstallSkinDataWin();  // the model's messages go to the forms
    auto Model = LoadSkin(u"Rire");
    TsfSkinForm* C = NewSkinnedForm(nullptr, 300, 200, Model.get());
    TCustomForm* F = C->Form();
    ASSERT_FALSE(C->Objects().ObjectList.empty());
    // The two messages are sent by hand to see the halves of a skin change apart: the first
    // empties the object list, the second fills it again. Pointers to objects taken before the
    // first are dead after it.
    SendMessageW(F->Handle(), WM_BEFORECHANGESKINDATA, reinterpret_cast<WPARAM>(Model.get()), 1000);
    EXPECT_TRUE(C->Objects().ObjectList.empty());
    SendMessageW(F->Handle(), WM_AFTERCHANGESKINDATA, reinterpret_cast<WPARAM>(Model.get()), 1000);
    // Six is the number of objects this skin gives, the same six names the factory test lists.
    EXPECT_EQ(C->Objects().ObjectList.size(), 6u);
    // A too small form grows to the skin's minimum.
    F->SetBounds(100, 100, 60, 30);
    C->ChangeSkinData();
    EXPECT_GE(F->Width(), C->GetMinWidth());
    EXPECT_GE(F->Height(), C->GetMinHeight());
    EXPECT_GT(F->Width(), 60);
    // The client width set on the component survives every skin and no skin.
    C->ClientWidth = 300;
    for (const char16_t* Name : SkinNames) {
        // Loading into the live model reaches the form through the installed sender, so no call on
        // the form itself is needed between the load and the check.
        ASSERT_TRUE(Model->LoadFromCompressedFile(String(u"" LM_SKIN_FOLDER) + Name + u".skn"));
        EXPECT_EQ(F->ClientWidth(), 300) << std::string(UTF8Encode(Name));
    }
    Model->ClearSkin();
    EXPECT_EQ(F->ClientWidth(), 300);
    // The sender is global, so it is taken out again before the local model goes and other tests
    // run.
    SfSkinMessageSender = nullptr;
}

TEST_F(SkinObjects, DialogWithOnlyTheSystemMenuShowsTheDialogCloseButton)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    // Icons is a set of bits. The system menu alone, or no icon at all, selects the dialog close
    // button; adding the minimise bit brings back the normal one. The two are never both usable in
    // these cases.
    struct { TsfBorderIcons Icons; bool Dialog; } Cases[] = {
        {sfbiSystemMenu, true}, {sfbiSystemMenu | sfbiMinimize, false}, {0, true},
    };
    for (const auto& K : Cases) {
        C->SetBorderIcons(K.Icons);
        // Brings the buttons' Visible and Enabled flags in line with the icons just set, and so
        // must come before they are read.
        C->Objects().UpdateCaptionButtons();
        auto* Normal = Object(C, u"closebutton");
        auto* Dialog = Object(C, u"dialogclosebutton");
        EXPECT_EQ(Dialog->Visible && Dialog->Enabled, K.Dialog) << int(K.Icons);
        EXPECT_EQ(Normal->Visible && Normal->Enabled, !K.Dialog) << int(K.Icons);
        EXPECT_EQ(Object(C, u"minbutton")->Enabled, (K.Icons & sfbiMinimize) != 0);
    }
}

// A caption in characters its font lacks (a Chinese file name in Arial, to
// which the platform links no other font) is written in a face that has
// them, not as boxes: two different characters give two different pictures.
TEST_F(SkinObjects, CaptionCharactersTheFontLacksAreWrittenInAFaceThatHasThem)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire", 300, 200);
    TCustomForm* F = C->Form();
    // With the skin's font in use the Arial set below would not be the face under test.
    C->UseSkinFontInCaption = false;
    C->DefCaptionFont()->SetName(u"Arial");
    C->DefCaptionFont()->SetHeight(-14);
    auto* Cap = Object<TsfSkinCaptionObject>(C, u"caption");
    ASSERT_NE(Cap, nullptr);
    const TRect TR = Cap->TextRectOnForm();
    F->SetCaption(u"");
    auto Blank = FrameInto(F);
    F->SetCaption(u"\u6211 1.jpg");
    auto First = FrameInto(F);
    F->SetCaption(u"\u7684 1.jpg");
    auto Second = FrameInto(F);
    // Differing from the blank frame shows that something was drawn. Differing from each other
    // shows that it was not one shared box, since the rest of both captions, " 1.jpg", is the
    // same.
    EXPECT_FALSE(SameArea(*First, *Blank, TR));
    EXPECT_FALSE(SameArea(*First, *Second, TR));
    // Latin text keeps the caption's own face.
    EXPECT_EQ(C->DefCaptionFont()->Name(), u"Arial");
}

// Works by difference from a frame with an empty caption: a pixel that differs belongs to the
// text. That needs the same form size and active state in both frames.
TEST_F(SkinObjects, CaptionTextIsCutAtItsRectangleAndFollowsTheWidth)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire", 300, 200);
    TCustomForm* F = C->Form();
    auto* Cap = Object<TsfSkinCaptionObject>(C, u"caption");
    ASSERT_NE(Cap, nullptr);
    const TRect TR = Cap->TextRectOnForm();
    ASSERT_FALSE(IsNullRect(TR));
    F->SetCaption(u"");
    auto Blank = FrameInto(F);
    // The rightmost column where the frame differs from the frame without text.
    auto RightmostText = [&](const TDib& D) {
        int Right = -1;
        for (int y = TR.Top; y < TR.Bottom; ++y)
            for (int x = 0; x < F->Width(); ++x)
                if (D.Pixel(x, y) != Blank->Pixel(x, y)) Right = std::max(Right, x);
        return Right;
    };
    // Two hundred wide letters cannot fit on a form 300 pixels wide, so the text has to be cut.
    F->SetCaption(String(200, u'W'));
    auto Long = FrameInto(F);
    const int Right = RightmostText(*Long);
    EXPECT_LT(Right, TR.Right);
    // Together with the check above, the last text pixel lies in the rectangle's final six
    // columns: for a right edge of 200, from 194 to 199.
    EXPECT_GE(Right, TR.Right - 6);  // "..." ends at the rectangle's edge
    // The dots: the last pixels of text are low, not a full-height letter.
    int Top = TR.Bottom;
    // Finds the highest text pixel in that last column. In a rectangle 16 high it must lie more
    // than 6 below the top, which a dot does and a full-height letter would not.
    for (int y = TR.Top; y < TR.Bottom; ++y)
        if (Long->Pixel(Right, y) != Blank->Pixel(Right, y)) Top = std::min(Top, y);
    EXPECT_GT(Top, TR.Top + TR.Height() / 2 - 2);

    // 100 more pixels of form: the right edge moves 100 pixels.
    F->SetBounds(100, 100, 400, 200);
    Pump();
    EXPECT_EQ(Cap->TextRectOnForm().Right, TR.Right + 100);

    // An empty text rectangle draws nothing.
    F->SetBounds(100, 100, 300, 200);
    Pump();
    Cap->TextRct = {};
    EXPECT_TRUE(SameArea(*FrameInto(F), *Blank, {0, 0, 300, 30}));

    // OnCaptionPaint replaces the text, not the rest.
    Object<TsfSkinCaptionObject>(C, u"caption")->TextRct = Object<TsfSkinCaptionObject>(C, u"caption")->TextRct;
    C->ChangeSkinData();
    // The skin has been applied again, so the caption is looked up anew: the old pointer may
    // belong to an object that is gone. The new object also has its text rectangle back after it
    // was emptied above.
    Cap = Object<TsfSkinCaptionObject>(C, u"caption");
    int Calls = 0;
    C->OnCaptionPaint = [&](TCanvas* Cnvs, TRect R, bool Active) {
        ++Calls;
        EXPECT_EQ(R, Cap->ObjectRect);
        EXPECT_TRUE(Active);
        // The handler marks a 4 by 4 corner in a colour that is easy to find in the frame
        // afterwards.
        Cnvs->Brush()->SetColor(clRed);
        Cnvs->FillRect({R.Left, R.Top, R.Left + 4, R.Top + 4});
    };
    auto Painted = FrameInto(F);
    EXPECT_GE(Calls, 1);
    // Pixel gives red in the high byte, so pure red reads as 0xFF0000.
    EXPECT_EQ(Painted->Pixel(Cap->ObjectRect.Left, Cap->ObjectRect.Top), 0xFF0000u);
    TRect Rest = Cap->ObjectRect;
    // Leaves out the four columns the handler painted in; what remains must equal the frame
    // without text.
    Rest.Left += 4;
    EXPECT_TRUE(SameArea(*Painted, *Blank, Rest));  // no text: the handler drew instead
    // The handler holds references to Calls and Cap, so it is removed before they go out of scope.
    C->OnCaptionPaint = nullptr;
}

// A leak shows as growth over many switches. Counts are taken after a warm-up and again after 200
// more switches, with 30 skinned buttons on the form to multiply anything left behind.
TEST_F(SkinObjects, SkinSwitchesKeepHandleCountsFlat)
{
    InstallSkinDataWin();
    auto Model = LoadSkin(u"Rire");
    TsfSkinForm* C = NewSkinnedForm(nullptr, 500, 400, Model.get());
    TCustomForm* F = C->Form();
    for (int i = 0; i < 30; ++i) {
        auto* B = new TsfSkinButton(F);
        B->SetParent(F);
        // Six columns and five rows: button 7 is in column 1, row 1, at left 90 and top 50.
        B->SetBounds(10 + (i % 6) * 80, 10 + (i / 6) * 40, 75, 30);
        B->SetSkinData(Model.get());
        B->SetCaption(u"B");
    }
    Pump();
    auto Switch = [&](int i) {
        ASSERT_TRUE(Model->LoadFromCompressedFile(String(u"" LM_SKIN_FOLDER) + SkinNames[i % 4] + u".skn"));
        Pump();
    };
    // Eight switches go through the four skins twice. The last one here, 7, and the last one
    // below, 199, both pick index 3, so the counts before and after are taken under the same skin.
    for (int i = 0; i < 8; ++i) Switch(i);  // caches and first-use allocations settle
    const int Gdi = LiveGdiObjects(), User = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    const int Windows = ThreadWindowCount();
    const auto Start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) Switch(i);
    const auto Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    // The time is printed for information and not checked, so a slow machine does not fail the
    // test.
    std::printf("skin switch with 30 skinned controls: %.1f ms each\n", Ms / 200);
    // Four handles of slack allow for small changes, while a leak of one handle per switch would
    // add 200.
    EXPECT_LE(LiveGdiObjects(), Gdi + 4);
    EXPECT_LE(static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)), User + 4);
    EXPECT_EQ(ThreadWindowCount(), Windows);
    SfSkinMessageSender = nullptr;
}

TEST_F(SkinObjects, ScreenshotsOfCaptionAndButtonsInTheFourSkins)
{
    // The pictures go below the test's own folder, not wherever it was started.
    TTempFolder Dir(u"lm_objects_");
    const String Started = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDirectoryW(WStr(Dir.Path())));
    // Declared after Dir and so destroyed before it: the process leaves the folder first, as
    // Windows does not remove a directory that is some process's current one.
    auto Back = ScopeExit([&] { SetCurrentDirectoryW(WStr(Started)); });
    for (const char16_t* Name : SkinNames) {
        TsfSkinForm* C = NewSkinnedForm(Name, 320, 160);
        TCustomForm* F = C->Form();
        auto* Max = Object(C, u"maxbutton");
        C->Objects().FindActiveObject(Max->ObjectRect.Left + 3, Max->ObjectRect.Top + 3, true);  // hot
        Pump();
        RECT W;
        GetWindowRect(F->Handle(), &W);
        // Ten pixels of screen around the window are taken too, which shows the window's outer
        // edge.
        SaveScreenshot(TRect{W.left - 10, W.top - 10, W.right + 10, W.bottom + 10}, String(u"objects_") + Name);
        C->Objects().FindActiveObject(-1, -1, false);
        // The form is hidden so that it does not stand behind the next one in its picture.
        F->Hide();
    }
}

TEST_F(SkinObjects, MorphFadesBackFromWhereItIsOnTheMorphTimer)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    auto* Min = Object<TsfSkinStdButtonObject>(C, u"minbutton");
    Min->Morphing = true;
    ASSERT_TRUE(Min->EnableMorphing());
    C->Objects().FindActiveObject(Min->ObjectRect.Left + 3, Min->ObjectRect.Top + 3, true);
    EXPECT_TRUE(C->Objects().MorphTimerRunning());
    // A step is 25 ms and moves the blend by 0.2, so 50 ms give 0.4.
    FClock.Clock.Advance(50);  // two steps
    EXPECT_NEAR(Min->MorphKf(), 0.4, 1e-9);
    // Half-way the look is neither the normal nor the hot one.
    auto Dib = FrameInto(C->Form());
    const TRect& R = Min->ObjectRect;
    // Both flags start true and fall at the first pixel that does not match their look; a blend
    // must make both fall.
    bool Normal = true, Hot = true;
    for (int y = 0; y < R.Height(); ++y)
        for (int x = 0; x < R.Width(); ++x) {
            const DWORD P = Dib->Pixel(R.Left + x, R.Top + y);
            Normal = Normal && P == (Min->ActivePicture->GetPixel(Min->SkinRect.Left + x, Min->SkinRect.Top + y) & 0xFFFFFF);
            Hot = Hot && P == (Min->ActivePicture->GetPixel(Min->ActiveSkinRect.Left + x, Min->ActiveSkinRect.Top + y) & 0xFFFFFF);
        }
    EXPECT_FALSE(Normal);
    EXPECT_FALSE(Hot);
    C->Objects().FindActiveObject(-1, -1, false);
    FClock.Clock.Advance(25);
    EXPECT_NEAR(Min->MorphKf(), 0.2, 1e-9);  // back from 0.4, not from 1
    FClock.Clock.Advance(25);
    // The end value is compared exactly, unlike those before it, since the fade has to finish at
    // zero itself and not near it.
    EXPECT_EQ(Min->MorphKf(), 0.0);
    // One more step is needed: the timer runs on while the blend still changes and stops on the
    // step that finds nothing to move.
    FClock.Clock.Advance(25);
    EXPECT_FALSE(C->Objects().MorphTimerRunning());  // stops once nothing steps
}

TEST_F(SkinObjects, CaptionAnimatesEveryIntervalOnTheAnimationTimer)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    auto* Cap = Object<TsfSkinCaptionObject>(C, u"caption");
    // Three frames stacked downwards from the normal look: with a caption 20 high the rectangle is
    // 60 high. Just the frame counter is checked here, not what is drawn.
    Cap->AnimateSkinRect = {Cap->SkinRect.Left, Cap->SkinRect.Top, Cap->SkinRect.Right,
                            Cap->SkinRect.Top + 3 * Cap->SkinRect.Height()};
    Cap->FrameCount = 3;
    Cap->AnimateInterval = 100;
    ASSERT_TRUE(Cap->EnableAnimation());
    Cap->Active = true;
    // Resets the animation, so the count starts at frame 0 with no time already used up.
    Cap->Animation = {};
    C->Objects().StartAnimateTimer();
    std::vector<Integer> Frames;
    for (int i = 0; i < 12; ++i) {
        FClock.Clock.Advance(25);
        Frames.push_back(Cap->Animation.CurrentFrame);
    }
    // Four ticks of 25 ms make one interval of 100. The reading at i = 3, after 100 ms, is still
    // 0, and the next tick shows frame 1.
    EXPECT_EQ(Frames, (std::vector<Integer>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
    // Another 500 ms, more than the frames need, so the timer has had time to stop by itself.
    for (int i = 0; i < 20; ++i) FClock.Clock.Advance(25);
    EXPECT_FALSE(C->Objects().AnimateTimerRunning());  // past the last frame: nothing more to do
    // Deactivated (keeping the animated look): it runs back down to 0, one frame per interval.
    Cap->InActiveAnimation = true;
    TForm* Other = NewForm(600, 100, 100, 100);
    ShowAndWait(Other);
    // Activating another form is what deactivates the skinned one, and this starts the timer again
    // for the way back.
    SetActiveWindow(Other->Handle());
    Pump();
    ASSERT_FALSE(C->Form()->Active());
    EXPECT_TRUE(C->Objects().AnimateTimerRunning());
    std::vector<Integer> Back;
    // At most 40 ticks, one second of the test's clock, so a timer that did not stop would fail
    // the check below and not hang the test. Back takes a frame just when it differs from the last
    // one kept.
    for (int i = 0; i < 40 && C->Objects().AnimateTimerRunning(); ++i) {
        FClock.Clock.Advance(25);
        if (Back.empty() || Back.back() != Cap->Animation.CurrentFrame) Back.push_back(Cap->Animation.CurrentFrame);
    }
    EXPECT_EQ(Back.back(), 0);
    EXPECT_FALSE(C->Objects().AnimateTimerRunning());
}

TEST_F(SkinObjects, GroupedButtonsLatchOneAtATime)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    // make_unique passes on the type of its arguments, so this variable gives the constructor a
    // null TsfDataSkinButton pointer and not a bare nullptr.
    const TsfDataSkinButton* None = nullptr;
    auto Make = [&](const char16_t* Name, TRect R) {
        auto B = std::make_unique<TsfSkinButtonObject>(&C->Objects().ObjectHost(), None);
        B->IDName = Name;
        // The shared nonzero index puts both buttons in one group, so pressing one releases the
        // other.
        B->GroupIndex = 1;
        B->SkinRect = B->ObjectRect = R;
        return B;
    };
    C->Objects().ObjectList.push_back(Make(u"one", {40, 60, 60, 80}));
    C->Objects().ObjectList.push_back(Make(u"two", {70, 60, 90, 80}));
    auto* One = Object<TsfSkinButtonObject>(C, u"one");
    auto* Two = Object<TsfSkinButtonObject>(C, u"two");
    std::vector<String> Ups;
    C->OnMouseUpEvent = [&](const String& N, Integer, Integer, TRect, TMouseButton) { Ups.push_back(N); };
    // Press and release go straight to the object list in form coordinates, without the real
    // pointer or the message queue.
    auto Click = [&](int X, int Y) {
        C->Objects().ObjectsMouseDown(mbLeft, X, Y);
        C->Objects().ObjectsMouseUp(mbLeft, X, Y);
    };
    Click(45, 65);
    EXPECT_TRUE(One->Down());
    Click(75, 65);
    EXPECT_FALSE(One->Down());
    EXPECT_TRUE(Two->Down());  // the release leaves it down
    EXPECT_EQ(Ups, (std::vector<String>{u"one", u"two"}));
    // A release after the mouse left fires nothing.
    C->Objects().ObjectsMouseDown(mbLeft, 45, 65);
    C->Objects().FindActiveObject(-1, -1, false);
    C->Objects().ObjectsMouseUp(mbLeft, 0, 0);
    EXPECT_EQ(Ups.size(), 2u);
    // The two added buttons are at the end, so removing from the back leaves the skin's own
    // objects as they were.
    C->Objects().ObjectList.pop_back();
    C->Objects().ObjectList.pop_back();
}

TEST_F(SkinObjects, UserObjectIsDrawnByTheApplication)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    TCustomForm* F = C->Form();
    const auto Before = FrameInto(F);
    C->Objects().ObjectList.push_back(UserObject(C, u"user", {40, 8, 60, 20}));
    EXPECT_TRUE(SameArea(*FrameInto(F), *Before, {0, 0, 300, 30}));  // without a handler the frame shows
    C->OnPaintEvent = [&](const String& N, TCanvas* Cnvs, TRect R) {
        EXPECT_EQ(N, u"user");
        Cnvs->Brush()->SetColor(clLime);
        Cnvs->FillRect(R);
    };
    auto After = FrameInto(F);
    // The point (45, 10) lies inside the object's rectangle, 40 to 60 by 8 to 20, which the
    // handler filled.
    EXPECT_EQ(After->Pixel(45, 10), 0x00FF00u);
    C->OnPaintEvent = nullptr;
    C->Objects().ObjectList.pop_back();
}

TEST_F(SkinObjects, DefaultFrameButtonsLookHotOnlyWhileHovered)
{
    TForm* F = NewForm(100, 100, 100, 100);
    F->SetCaption(u"Default");
    // No skin data is set on this component, so the form gets the default frame, whose buttons are
    // drawn in system colours.
    auto* C = new TsfSkinForm(F);
    F->SetBounds(100, 100, 200, 150);
    ShowAndWait(F);
    SetActiveWindow(F->Handle());
    FrameInto(F);  // the first painting makes the buttons
    auto* Close = Object<TsfSkinStdButtonObject>(C, u"closebutton");
    ASSERT_NE(Close, nullptr);
    const TRect R = Close->ObjectRect;
    EXPECT_EQ(FrameInto(F)->Pixel(R.Left, R.Top), static_cast<DWORD>(ColorToRGB(clBtnFace)));
    C->Objects().FindActiveObject(R.Left + 3, R.Top + 3, true);
    auto Hot = FrameInto(F);
    EXPECT_EQ(Hot->Pixel(R.Left, R.Top), 0x000080u);   // navy frame
    EXPECT_EQ(Hot->Pixel(R.Left + 1, R.Top + 1), 0xB6BDD2u);  // hot face
    C->Objects().FindActiveObject(-1, -1, false);
    // A button whose border icon is off draws its glyph in the shadow colour.
    C->SetBorderIcons(sfbiSystemMenu);
    C->Objects().UpdateCaptionButtons();
    auto* Max = Object<TsfSkinStdButtonObject>(C, u"maxbutton");
    EXPECT_FALSE(Max->Enabled);
    EXPECT_FALSE(Max->Visible);
}

TEST_F(SkinObjects, SystemMenuButtonDoubleClickClosesTheForm)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    auto* Sys = Object(C, u"sysmenubutton");
    ASSERT_TRUE(Sys->Visible);
    const TPoint P = ScreenCentre(C, Sys);
    MovePointer(P);
    // There is no Pump between the clicks, so that the second follows at once and the pair can
    // count as a double click.
    for (int i = 0; i < 2; ++i) {
        LeftButton(true);
        LeftButton(false);
    }
    Pump();
    EXPECT_FALSE(IsWindowVisible(C->Form()->Handle()));
}

// Two models are in use on one form. Each reload must reach the controls tied to that model, and
// the frame just when its own model changes.
TEST_F(SkinObjects, SkinChangeReappliesOnlyTheControlsOfThatSkin)
{
    // Counts the calls the skin change makes on a skinned button.
    class TCountingButton : public TsfSkinButton {
    public:
        using TsfSkinButton::TsfSkinButton;
        void BeforeChangeSkinData() override
        {
            ++Before;
            TsfSkinButton::BeforeChangeSkinData();
        }
        void ChangeSkinData() override
        {
            ++After;
            TsfSkinButton::ChangeSkinData();
        }
        int Before = 0, After = 0;
    };
    InstallSkinDataWin();
    auto First = LoadSkin(u"Rire");
    auto Second = LoadSkin(u"Cool");
    TsfSkinForm* C = NewSkinnedForm(nullptr, 300, 200, First.get());
    auto* Panel = new TPanel(C->Form());
    Panel->SetParent(C->Form());
    auto* Mine = new TCountingButton(C->Form());
    Mine->SetParent(Panel);  // reached through its parent
    Mine->SetSkinData(First.get());
    auto* Other = new TCountingButton(C->Form());
    Other->SetParent(C->Form());
    Other->SetSkinData(Second.get());
    Mine->Before = Mine->After = Other->Before = Other->After = 0;  // setting the skin applies it
    ASSERT_TRUE(First->LoadFromCompressedFile(String(u"" LM_SKIN_FOLDER) + u"Laconic.skn"));
    EXPECT_EQ(Mine->Before, 1);
    EXPECT_EQ(Mine->After, 1);
    EXPECT_EQ(Other->Before, 0);
    EXPECT_EQ(Other->After, 0);
    // A reload of the other skin reaches its control, and leaves this form's frame alone.
    const size_t Objects = C->Objects().ObjectList.size();
    ASSERT_TRUE(Second->LoadFromCompressedFile(String(u"" LM_SKIN_FOLDER) + u"Charm.skn"));
    EXPECT_EQ(Other->After, 1);
    EXPECT_EQ(Mine->After, 1);
    EXPECT_EQ(C->Objects().ObjectList.size(), Objects);
    SfSkinMessageSender = nullptr;
}

// The maximised state must pass from the skinned frame to the platform's and back. It is asked of
// the form while the platform's frame is on and of the component while the skin is on.
TEST_F(SkinObjects, MaximisedFormStaysMaximisedAcrossTheSkinnableSwitch)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    TCustomForm* F = C->Form();
    C->SetWindowState(wsMaximized);
    Pump();
    C->SetSkinnableForm(false);
    Pump();
    EXPECT_EQ(F->WindowState(), wsMaximized);
    // Asks the window itself, since the state the form reports could differ from what is on the
    // screen.
    EXPECT_TRUE(IsZoomed(F->Handle()));
    EXPECT_TRUE(IsWindowVisible(F->Handle()));
    EXPECT_TRUE(C->Objects().ObjectList.empty());  // the platform's frame: no skin objects
    C->SetSkinnableForm(true);
    Pump();
    EXPECT_EQ(C->WindowState(), wsMaximized);
    EXPECT_TRUE(IsWindowVisible(F->Handle()));
    EXPECT_EQ(C->Objects().ObjectList.size(), 6u);
    EXPECT_TRUE(Object<TsfSkinStdButtonObject>(C, u"maxbutton")->MeansRestore());
}

TEST_F(SkinObjects, ObjectsAreReachedByTheirFirstNameAndKind)
{
    TsfSkinForm* C = NewSkinnedForm(u"Rire");
    // Objects added below start at this index, so the four are at this count plus 0 to 3, and
    // cutting the list back to it removes them.
    const size_t SkinObjectCount = C->Objects().ObjectList.size();
    const TsfDataSkinButton* None = nullptr;
    auto Button = [&](const char16_t* Name, TRect R) {
        auto B = std::make_unique<TsfSkinButtonObject>(&C->Objects().ObjectHost(), None);
        B->IDName = Name;
        B->SkinRect = B->ObjectRect = R;
        return B;
    };
    C->Objects().ObjectList.push_back(Button(u"b", {40, 60, 60, 80}));
    C->Objects().ObjectList.push_back(Button(u"b", {70, 60, 90, 80}));
    C->Objects().ObjectList.push_back(UserObject(C, u"x", {100, 60, 120, 80}));
    C->Objects().ObjectList.push_back(Button(u"x", {130, 60, 150, 80}));
    // Taken by index, because a search by name would give the first "b" both times and could not
    // reach the second.
    auto* First = C->Objects().ObjectList[SkinObjectCount].get();
    auto* Second = C->Objects().ObjectList[SkinObjectCount + 1].get();
    auto* LaterX = C->Objects().ObjectList[SkinObjectCount + 3].get();
    std::vector<String> Painted;
    C->OnPaintEvent = [&](const String& N, TCanvas*, TRect) { Painted.push_back(N); };

    EXPECT_EQ(C->Objects().GetIndex(u"b"), static_cast<Integer>(SkinObjectCount));
    EXPECT_EQ(C->Objects().GetIndex(u"B"), -1);  // names are case-sensitive
    C->Objects().ButtonSetDown(u"b", true);
    EXPECT_TRUE(C->Objects().ButtonGetDown(u"b"));
    EXPECT_FALSE(static_cast<TsfSkinButtonObject*>(Second)->Down());
    // "x" is first a user object: button calls pass it by, even with a later button of that name.
    C->Objects().ButtonSetDown(u"x", true);
    EXPECT_FALSE(C->Objects().ButtonGetDown(u"x"));
    EXPECT_FALSE(static_cast<TsfSkinButtonObject*>(LaterX)->Down());
    C->Objects().UserObjectDraw(u"x");
    C->Objects().UserObjectDraw(u"b");
    // The user object is drawn through the handler; "b" is a button, so the same call on it paints
    // nothing and leaves a single entry.
    EXPECT_EQ(Painted, (std::vector<String>{u"x"}));
    // Missing names: nothing happens, neutral values read.
    C->Objects().ButtonSetDown(u"missing", true);
    C->Objects().UserObjectDraw(u"missing");
    C->Objects().SetEnabled(u"missing", false);
    C->Objects().CaptionSetText(u"missing", u"t");
    EXPECT_FALSE(C->Objects().ButtonGetDown(u"missing"));
    EXPECT_EQ(C->Objects().GetIndex(u"missing"), -1);
    // SetEnabled reaches every kind, the skin's caption buttons too.
    C->Objects().SetEnabled(u"b", false);
    EXPECT_FALSE(First->Enabled);
    EXPECT_TRUE(Second->Enabled);
    TsfSkinStdButtonObject* Std = nullptr;
    TsfSkinCaptionObject* Caption = nullptr;
    // Keeps the first object of either kind among those the skin made, whatever their names are in
    // that skin.
    for (size_t i = 0; i < SkinObjectCount; ++i) {
        if (!Std) Std = dynamic_cast<TsfSkinStdButtonObject*>(C->Objects().ObjectList[i].get());
        if (!Caption) Caption = dynamic_cast<TsfSkinCaptionObject*>(C->Objects().ObjectList[i].get());
    }
    ASSERT_TRUE(Std && Caption);
    C->Objects().SetEnabled(Std->IDName, false);
    EXPECT_FALSE(Std->Enabled);
    // Enabled again, so that the object is left as the skin made it.
    C->Objects().SetEnabled(Std->IDName, true);
    C->Objects().CaptionSetText(Caption->IDName, u"Named text");
    EXPECT_EQ(Caption->TextValue(), u"Named text");
    C->OnPaintEvent = nullptr;
    // Destroys the four added objects, after which First, Second and LaterX must not be used.
    C->Objects().ObjectList.resize(SkinObjectCount);
}
