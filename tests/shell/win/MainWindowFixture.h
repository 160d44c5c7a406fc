// A shown main window over a fresh profile with a new 300 x 200 document, on
// the injectable skin clock: the ground of the shell's window tests. The
// document draws its objects with the routines the program installs at its
// start, so the tests see what the user sees.
#pragma once

#include <gtest/gtest.h>

#include "../../dialogs/win/DialogTest.h"

#include "Component/Raster32/win/Ras32_Image.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "shell/win/OpenDocuments.h"
#include "shell/win/CanvasInput.h"
#include "shell/win/PresetPanel.h"
#include "shell/win/ZezavEzazerForm.h"
#include "skin/frame/win/SkinForm.h"
#include "skin/controls/SkinClock.h"

// A picture point of the main window's canvas on the screen.
inline TPoint CanvasScreenPoint(TfrmZezavEzazer& Form, TPoint Image)
{
    return Form.Image()->ClientToScreen(Form.Image()->BitmapToControl(Image));
}

// A real drag with the left button on the main window's canvas, from one
// picture point to another by way of the point halfway: it waits until the
// canvas took the press, and after the release until it took that too.
inline void DragOnCanvas(TfrmZezavEzazer& Form, TPoint From, TPoint To)
{
    const TPoint Pressed = CanvasScreenPoint(Form, From);
    guitest::MovePointer(Pressed);
    guitest::LeftButton(true);
    EXPECT_TRUE(guitest::PumpUntil([&] {
        TImageDraw* Doc = Form.Documents().Live();
        return Form.CanvasInput().Core().MouseDownLeft() || (Doc && Doc->Pointer().Keys.LeftDown);
    })) << "timed out waiting for the canvas to take the pressed button; there is " << guitest::WindowAt(Pressed);
    guitest::MovePointer(CanvasScreenPoint(Form, {(From.X + To.X) / 2, (From.Y + To.Y) / 2}));
    guitest::MovePointer(CanvasScreenPoint(Form, To));
    guitest::LeftButton(false);
    EXPECT_TRUE(guitest::PumpUntil([&] { return !Form.CanvasInput().Core().MouseDownLeft(); }))
        << "timed out waiting for the canvas to take the released button";
    guitest::Pump();
}

// A click on the main window's canvas at a picture point through the bounded
// click helper (ClickAtUntil): sent once, sent again only when the press
// never reached the canvas, and a failure names what the pointer found.
template <class F>
bool ClickCanvasUntil(TfrmZezavEzazer& Form, TPoint Image, F Done, const char* What)
{
    return ClickAtUntil(CanvasScreenPoint(Form, Image), Form.Image()->Handle(), Done, What);
}

// Answers for the documents' questions: nothing is asked of a person.
class TQuietPrompts : public TDocumentPrompts {
public:
    std::vector<String> Messages;
    // What the open and save dialogs answer (nothing by default).
    String OpenName, SaveName;
    Integer SaveFilterIndex = 2;
    void ShowMessage(const String& Text) override { Messages.push_back(Text); }
    Integer Ask(const String&, Cardinal) override { return IDNO; }
    String ChooseOpenFile(const String&, const String&) override { return OpenName; }
    String ChooseSaveFile(const String&, const String&, Integer, Integer& FilterIndex) override
    {
        FilterIndex = SaveFilterIndex;
        return SaveName;
    }
    bool JpgOptions(TImageDraw&) override { return false; }
    bool BmpOptions(TImageDraw&) override { return false; }
};

// A step refused at the picture limit left the 6000 x 5000 picture as it was:
// not changed (Save not offered), no undo state kept past UndoStates, and one
// message naming the limit.
inline void ExpectLeftAtThePictureLimit(TImageDraw* Doc, Integer UndoStates, const TQuietPrompts& Prompts)
{
    EXPECT_EQ(Doc->Width(), 6000);
    EXPECT_EQ(Doc->Height(), 5000);
    EXPECT_FALSE(Doc->Changed()) << "Save is offered";
    EXPECT_EQ(Doc->UndoHistory().UndoCount(), UndoStates) << "an undo state was kept";
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].find(u"30,000,000"), String::npos) << UTF8Encode(Prompts.Messages[0]);
}

// The live document saved as Prompts.SaveName, closed and opened again from
// that file as the user would: it opens, with no message on the way.
inline void SaveAndOpenAgain(TfrmZezavEzazer& Form, TQuietPrompts& Prompts)
{
    ASSERT_TRUE(Form.Documents().SaveAs());
    Prompts.Messages.clear();
    Form.Documents().CloseOpenDocument(0, Form.Documents().OpenFileIndex());
    EXPECT_TRUE(Form.OpenImageFile(Prompts.SaveName));
    for (const String& M : Prompts.Messages) ADD_FAILURE() << UTF8Encode(M);
    ASSERT_NE(Form.Documents().Live(), nullptr);
}

class MainWindowFixture : public GlobalsTest {
protected:
    TSkinClockScope Clock;
    TfrmZezavEzazer* Form = nullptr;
    // The new document's canvas colour.
    TColor CanvasColour = 0xFFFFFF;

    void SetUp() override
    {
        GlobalsTest::SetUp();
        InstallImageDrawHooks();
        Form = new TfrmZezavEzazer(nullptr);
        // The layout these tests know: the window restored from its maximised start.
        Form->SkinForm()->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1180, 760);
        Form->Show();
        WaitShown(Form);
        // In front before any key: on a loaded machine the activation comes
        // a while after the window is on the screen.
        WaitTakesKeys(Form->Handle(), "the main window");
        ASSERT_NE(Doc(), nullptr);
        ConfigTable->GetItem(1)->GetItem(0)->SetValue(300);
        ConfigTable->GetItem(1)->GetItem(1)->SetValue(200);
        ConfigTable->GetItem(1)->GetItem(2)->SetValue(CanvasColour);
        ConfigTable->GetItem(1)->GetItem(3)->SetValue(0);
        ASSERT_TRUE(Form->Documents().LoadDocument(String(), true));
        guitest::Pump();
    }
    void TearDown() override
    {
        Form->Presets().StopWorker();
        delete Form;
        GlobalsTest::TearDown();
    }
    TImageDraw* Doc() { return Form->Documents().Live(); }
    // The canvas at 100 %, so that picture and screen pixels line up.
    void ViewAtFullSize()
    {
        Form->Image()->SetScale(1);
        Doc()->SetScale(1);
        guitest::Pump();
    }
};
