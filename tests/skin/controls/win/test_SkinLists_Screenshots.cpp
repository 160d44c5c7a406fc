// The list box, combo box, font combo, tree view and horizontal image list on
// one form, in the built-in look and in each of the four skins: their
// captions whole and in the control's font; the forms are kept as
// screenshots too.
#include <gtest/gtest.h>

#include "skin/controls/SkinControlTestEnv.h"
#include "skin/controls/win/SkinBoxCtrls.h"
#include "skin/controls/win/SkinExCtrls.h"
#include "skin/controls/win/SkinTreeView.h"

using namespace skintest;

namespace {

class SkinListsScreenshots : public SkinFormTest {
protected:
    struct TLists {
        TForm* Form;
        TsfSkinListBox* List;
        TsfSkinComboBox* Open;
        TsfSkinHorzListBox* Horz;
    };
    // The form of every list control in the look (none, or a skin's name),
    // shown with a choice in each; the horizontal list draws its captions in
    // its default font or in the skin's.
    TLists Build(const char16_t* Look, bool HorzDefaultFont = true)
    {
        TForm* Form = NewForm(50, 50, 560, 300);
        TsfSkinData* SD = String(Look) == u"none" ? nullptr : Skin(Look);
        auto Place = [&](auto* C, Integer X, Integer Y, Integer W, Integer H) {
            C->SetParent(Form);
            C->SetBounds(X, Y, W, H);
            return C;
        };
        auto* L = Place(new TsfSkinListBox(Form), 10, 10, 150, 150);
        for (Integer I = 0; I < 12; ++I) L->Items()->Add(u"List item " + IntToStr(I));
        auto* Cap = Place(new TsfSkinListBox(Form), 170, 10, 150, 110);
        Cap->SetCaptionMode(true);
        Cap->SetCaption(u"Caption");
        for (Integer I = 0; I < 3; ++I) Cap->Items()->Add(u"Row " + IntToStr(I));
        auto* C = Place(new TsfSkinComboBox(Form), 10, 170, 150, 20);
        for (const char16_t* S : {u"Pixels", u"Inches", u"Centimetres"}) C->Items()->Add(S);
        auto* Open = Place(new TsfSkinComboBox(Form), 170, 130, 150, 20);
        for (Integer I = 0; I < 12; ++I) Open->Items()->Add(u"Choice " + IntToStr(I));
        auto* F = Place(new TsfSkinFontComboBox(Form), 10, 200, 150, 20);
        auto* Tool = Place(new TsfSkinComboBox(Form), 10, 230, 150, 24);
        Tool->SetToolButtonStyle(true);
        auto* Tall = Place(new TsfSkinComboBox(Form), 10, 262, 150, 28);
        Tall->SetUseSkinSize(false);
        Tall->SetStyle(sfcbEditStyle);
        for (auto* X : {Tool, Tall})
            for (const char16_t* S : {u"Fit to window", u"Actual size"}) X->Items()->Add(S);
        auto* T = Place(new TsfSkinTreeView(Form), 330, 10, 210, 150);
        T->SetDrawSkin(true);
        for (Integer I = 0; I < 3; ++I) {
            TTreeNode* N = T->Items()->Add(nullptr, u"Folder " + IntToStr(I));
            for (Integer K = 0; K < 2; ++K) T->Items()->AddChild(N, u"Child " + IntToStr(K));
        }
        T->Items()->Item(0)->Expand(false);
        auto* H = Place(new TsfSkinHorzListBox(Form), 170, 170, 370, 100);
        H->SetUseSkinFont(!HorzDefaultFont);
        for (Integer I = 0; I < 7; ++I) H->Items()->Add()->SetCaption(u"Preset " + IntToStr(I));
        ShowAndWait(Form);
        if (SD) {
            L->SetSkinData(SD);
            Cap->SetSkinData(SD);
            C->SetSkinData(SD);
            Open->SetSkinData(SD);
            F->SetSkinData(SD);
            Tool->SetSkinData(SD);
            Tall->SetSkinData(SD);
            T->SetSkinData(SD);
            H->SetSkinData(SD);
        }
        L->SetItemIndex(2);
        C->SetItemIndex(1);
        Tool->SetItemIndex(0);
        Tall->SetItemIndex(1);
        F->SetFontName(u"Arial");
        T->SetSelected(T->Items()->Item(1));
        H->SetItemIndex(2);
        Open->SetItemIndex(4);
        return {Form, L, Open, H};
    }
    // A rectangle of a control's client area in the form's client area.
    static TRect InForm(TForm* Form, TControl* C, const TRect& R)
    {
        const TPoint At = C->ClientToScreen({R.Left, R.Top}), Origin = Form->ClientToScreen({0, 0});
        return {At.X - Origin.X, At.Y - Origin.Y, At.X - Origin.X + R.Width(), At.Y - Origin.Y + R.Height()};
    }
};

const char16_t* const Looks[] = {u"none", SkinNames[0], SkinNames[1], SkinNames[2], SkinNames[3]};

}  // namespace

// The list box's rows, the selected one too, and the form kept with a combo
// box's list dropped down.
TEST_F(SkinListsScreenshots, ListRowsInTheirFontInTheFourSkins)
{
    for (const char16_t* Look : Looks) {
        const TLists C = Build(Look);
        C.Open->DropDown();
        guitest::Pump();
        TRect R = ScreenRect(C.Form);
        R.Bottom += 200;
        CaptureControl(C.Form);
        if (C.Open->ListBox()->HandleAllocated()) UpdateWindow(C.Open->ListBox()->Handle());
        SaveScreenshot(R, String(u"Lists_") + Look);
        C.Open->CloseUp(false);

        const TRect Inner = C.List->ListBox()->ClientRect();
        std::vector<TCaptionShown> Rows;
        for (Integer I = 0; I < C.List->Items()->Count(); ++I) {
            const TRect Row = C.List->ItemRect(I);
            // (The selected row's focus frame is drawn anew with it.)
            if (Row.Top >= Inner.Top && Row.Bottom <= Inner.Bottom && I != C.List->ItemIndex())
                Rows.push_back({InForm(C.Form, C.List->ListBox(), Row), C.List->Items()->Strings(I), C.List->Font(),
                                UTF8Encode(Look) + ": the list box's row"});
        }
        ASSERT_GE(Rows.size(), 5u) << UTF8Encode(Look);
        ExpectCaptions(C.Form, Rows, [&] {
            for (Integer I = 0; I < C.List->Items()->Count(); ++I) C.List->Items()->SetStrings(I, u"");
            C.List->SetItemIndex(2);
        });
        Forget(C.Form);
        delete C.Form;
    }
}

// Every caption of the horizontal image list, the selected one too: in its
// default font when told so; in the skin's font otherwise, one font for all
// (captions of one width, "Preset 0" to "Preset 6", have inks of one size).
TEST_F(SkinListsScreenshots, HorizontalListCaptionsInTheirFontInTheFourSkins)
{
    for (const bool Default : {true, false}) {
        for (const char16_t* Look : Looks) {
            const TLists C = Build(Look, Default);
            const std::string What =
                UTF8Encode(Look) + (Default ? ": the horizontal list's item" : ": the horizontal list's item in the skin font");
            const Integer Count = C.Horz->Items()->Count();
            std::vector<TCaptionShown> Items;
            for (Integer I = 0; I < Count; ++I) {
                const TRect Item = C.Horz->ItemRect(I);
                if (Item.Left >= 0 && Item.Right <= C.Horz->ClientWidth())
                    Items.push_back({InForm(C.Form, C.Horz, Item), C.Horz->Items()->Items(I)->Caption(),
                                     Default ? C.Horz->DefaultFont() : nullptr, What});
            }
            ASSERT_GE(Items.size(), 3u) << What;
            const std::vector<TRect> Inks = ExpectCaptions(C.Form, Items, [&] {
                for (Integer I = 0; I < Count; ++I) C.Horz->Items()->Items(I)->SetCaption(u"");
            });
            for (size_t I = 1; I < Inks.size(); ++I) {
                EXPECT_NEAR(Inks[I].Width(), Inks[0].Width(), 1) << What << " " << I << ": another font than the first";
                EXPECT_EQ(Inks[I].Height(), Inks[0].Height()) << What << " " << I << ": another font than the first";
            }
            Forget(C.Form);
            delete C.Form;
        }
    }
}
