// A form with every panel, check and radio box, label, bevel and splitter, in
// each of the program's four skins and without one: what it shows is
// compared pixel for pixel with tests/data/skin/controls/controls-<skin>.bmp,
// and kept as test output too (screenshots/controls-<skin>.png).
#include <gtest/gtest.h>

#include "framework/controls/win/GoldenDib.h"
#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinCheckCtrls.h"
#include "skin/controls/win/SkinLabels.h"
#include "skin/controls/win/SkinPanels.h"

using namespace skintest;

namespace {

// One form is built once and then reused for every pass. Its controls sit in a left column and a
// right client area, and the interface pointers to the skinned ones are gathered in a list after
// the form is shown. Each pass swaps the skin data through that list, repaints synchronously,
// saves a screenshot and compares the client area with a stored bitmap. Because the controls live
// on between passes, the later images also depend on switching cleanly from the skin before.
class SkinControlsScreenshot : public SkinFormTest {};

}  // namespace

TEST_F(SkinControlsScreenshot, EveryControlInEverySkin)
{
    TForm* form = NewForm(20, 20, 640, 420);
    form->SetColor(clBtnFace);
    // The TRect only carries four numbers here: Right and Bottom are passed as width and height.
    // {220, 10, 200, 120} is thus a control 200 wide and 120 high at (220, 10), not one ending at
    // x 200.
    auto place = [&](TControl* C, TWinControl* Parent, TRect R) {
        C->SetParent(Parent);
        C->SetBounds(R.Left, R.Top, R.Right, R.Bottom);
    };
    std::vector<IsfSkinnedControl*> skinned;

    auto* body = new TsfSkinPanel(form);
    // Both left-aligned controls get their bounds before their alignment, so the panel at x 0 lies
    // left of the splitter at x 180.
    place(body, form, {0, 0, 180, 400});
    body->SetAlign(alLeft);
    auto* split = new TsfSkinSplitterEx(form);
    place(split, form, {180, 0, 6, 400});
    split->SetAlign(alLeft);
    auto* status = new TsfSkinStatusBar(form);
    status->SetParent(form);
    status->SetCaption(u"Ready");
    status->SetSizeGrip(true);
    auto* right = new TsfSkinPanel(form);
    right->SetParent(form);
    // Takes the space the other aligned controls leave, so it needs no bounds of its own.
    right->SetAlign(alClient);
    right->SetBorderStyle(TsfSkinBorderStyle::bvNone);

    // Left: boxes and labels on the plain panel.
    const char16_t* names[] = {u"Unchecked", u"Checked", u"Grayed", u"Disabled"};
    // Rows are 28 apart and 25 high, so the tops are 10, 38, 66 and 94. The last box ends at 119,
    // clear of the radio boxes that start at 130.
    for (int i = 0; i < 4; ++i) {
        auto* b = new TsfSkinCheckRadioBox(form);
        place(b, body, {10, 10 + 28 * i, 160, 25});
        b->SetCaption(names[i]);
        b->SetAllowGrayed(true);
        if (i == 1) b->SetChecked(true);
        if (i == 2) b->SetState(cbGrayed);
        if (i == 3) b->SetEnabled(false);
    }
    for (int i = 0; i < 2; ++i) {
        auto* r = new TsfSkinCheckRadioBox(form);
        place(r, body, {10, 130 + 28 * i, 160, 25});
        r->SetSkinDataName(u"radiobox");
        r->SetRadio(true);
        // Both radio boxes share group 1 and only the first is checked, so the image holds one
        // radio in each state.
        r->SetGroupIndex(1);
        r->SetCaption(i ? u"Radio off" : u"Radio on");
        if (!i) r->SetChecked(true);
    }
    // The same control with Flat off, once checked and once not, at tops 190 and 218.
    for (int i = 0; i < 2; ++i) {
        auto* b = new TsfSkinCheckRadioBox(form);
        place(b, body, {10, 190 + 28 * i, 160, 25});
        b->SetFlat(false);
        b->SetCaption(i ? u"Body box" : u"Body box checked");
        if (!i) b->SetChecked(true);
    }
    auto* label = new TsfSkinStdLabel(form);
    place(label, body, {12, 260, 150, 18});
    label->SetCaption(u"Skinned label");
    auto* grey = new TsfSkinStdLabel(form);
    place(grey, body, {12, 282, 150, 18});
    grey->SetCaption(u"Disabled label");
    grey->SetEnabled(false);
    auto* line = new TsfSkinBevel(form);
    place(line, body, {10, 306, 160, 4});
    line->SetShape(bsTopLine);
    auto* groove = new TsfSkinBevel(form);
    place(groove, body, {10, 314, 160, 12});
    groove->SetShape(bsTopLine);
    groove->SetDividerMode(true);
    auto* box = new TsfSkinBevel(form);
    place(box, body, {10, 332, 160, 40});
    box->SetShape(bsFrame);

    // Right: the panel looks.
    auto* caption = new TsfSkinPanel(form);
    place(caption, right, {10, 10, 200, 120});
    caption->SetCaption(u"Caption panel");
    caption->SetSkinDataName(u"groupbox");
    caption->SetCaptionMode(true);
    caption->SetCheckedMode(true);
    caption->SetChecked(true);
    caption->SetRollUpMode(true);
    auto* inner = new TsfSkinCheckRadioBox(form);
    // The bounds count from the caption panel's corner, not from the right-hand area.
    place(inner, caption, {15, 40, 150, 25});
    inner->SetCaption(u"Inside");
    auto* rolled = new TsfSkinPanel(form);
    place(rolled, right, {220, 10, 200, 120});
    rolled->SetCaption(u"Rolled up");
    rolled->SetSkinDataName(u"groupbox");
    rolled->SetCaptionMode(true);
    // Only the mode is set here; the panel is actually rolled up inside the skin loop.
    rolled->SetRollUpMode(true);
    auto* group = new TsfSkinPanel(form);
    place(group, right, {10, 140, 200, 100});
    group->SetCaption(u"Group box look");
    group->SetTransparentMode(true);
    group->SetCaptionMode(true);
    auto* groupBox = new TsfSkinCheckRadioBox(form);
    place(groupBox, group, {10, 30, 150, 25});
    groupBox->SetCaption(u"In the group");
    auto* transparent = new TsfSkinPanel(form);
    place(transparent, right, {220, 140, 200, 100});
    transparent->SetTransparentMode(true);
    auto* paint = new TsfSkinPaintPanel(form);
    place(paint, right, {10, 250, 200, 100});
    // Draws a diagonal inset by 10 at each end: for a rectangle of {0, 0, 200, 100} it runs from
    // (10, 10) to (190, 90).
    paint->OnPanelPaint = [](TObject*, TCanvas* C, TRect R) {
        C->Pen()->SetColor(clRed);
        C->MoveTo(R.Left + 10, R.Top + 10);
        C->LineTo(R.Right - 10, R.Bottom - 10);
    };
    auto* ribbon = new TsfSkinPanel(form);
    place(ribbon, right, {220, 250, 200, 100});
    ribbon->SetCaption(u"Own caption height");
    ribbon->SetSkinDataName(u"groupbox");
    ribbon->SetCaptionMode(true);
    ribbon->SetUseSkinSize(false);
    ribbon->SetDefaultCaptionHeight(40);

    ShowAndWait(form);
    // The pointer off the form, so that no control shows itself hovered.
    guitest::MovePointer({700, 470});
    // Collected once, after the last control is created: one added below this line would not be in
    // the list and would miss the skin changes.
    CollectSkinnedControls(form, skinned);
    for (const char16_t* skin : {u"", u"Rire", u"Charm", u"Laconic", u"Cool"}) {
        TsfSkinData* sd = *skin ? Skin(skin) : nullptr;
        // A separate loop, so that every control has been told of the change before the first one
        // receives new skin data.
        for (IsfSkinnedControl* c : skinned) c->BeforeChangeSkinData();
        for (IsfSkinnedControl* c : skinned) {
            c->SetSkinData(sd);
            // With null data the change is also announced explicitly; with a real skin SetSkinData
            // is left to do it alone.
            if (!sd) c->ChangeSkinData();
        }
        // The panel is still rolled up from the previous pass. Opening it first makes the second
        // call a real change of state, so it rolls up anew under the current skin.
        rolled->SetRollUpState(false);
        rolled->SetRollUpState(true);
        form->Invalidate();
        guitest::Pump();
        UpdateWindow(form->Handle());
        // UpdateWindow above covers only the form's own window. This call also invalidates the
        // child windows and paints them before it returns, so the capture does not show the
        // previous skin.
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        guitest::Pump();
        const String Name = String(u"controls-") + (*skin ? skin : u"none");
        // Saved ahead of the checks, so the picture exists even when they fail.
        SaveScreenshot(ScreenRect(form), Name);
        // A failed expectation does not end the test, so the remaining skins are still drawn and
        // compared.
        EXPECT_TRUE(rolled->RollUpState());
        guitest::ExpectGoldenDib(*CaptureClientArea(form), "skin/controls/" + UTF8Encode(Name), pf8bit);
    }
}
