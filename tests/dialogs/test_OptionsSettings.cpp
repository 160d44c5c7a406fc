// The options dialog's settings: the start-up choice, the wheel, the JPEG
// window's inverted cell and the free texts that must survive the table.
#include <gtest/gtest.h>

#include "dialogs/OptionsSettings.h"

using namespace Options;

namespace {

// Builds an empty table whose rows have 50 cells; the tests keep their settings in the row at
// index 1. The caller owns the table, and a TRow reference taken from it is good only while the
// table lives.
std::unique_ptr<TDataTable> SettingsTable()
{
    auto T = std::make_unique<TDataTable>();
    T->Init(3, 50);
    return T;
}

// Two cells hold one choice of three: 30 for the last image, 32 for the default image, neither for
// a new one. If both are set the default image wins, and a text such as "x" counts as not set.
TEST(OptionsSettings, TheStartUpChoiceFromItsTwoCells)
{
    struct {
        const char16_t *Last, *Default;
        TStartMode Mode;
    } Cases[] = {{u"0", u"0", smNewImage},     {u"", u"", smNewImage},       {u"-1", u"0", smLastImage},
                 {u"0", u"-1", smDefaultImage}, {u"-1", u"-1", smDefaultImage}, {u"x", u"", smNewImage}};
    auto T = SettingsTable();
    TRow& R = *T->GetItem(1);
    for (const auto& C : Cases) {
        R.GetItem(30)->SetText(C.Last);
        R.GetItem(32)->SetText(C.Default);
        EXPECT_EQ(ReadOptions(R).StartMode, C.Mode);
    }
    // The row is reused from mode to mode, so writing has to clear the cell of the mode before as
    // well as set its own; otherwise smLastImage would leave cell 30 set behind smDefaultImage.
    for (TStartMode M : {smNewImage, smLastImage, smDefaultImage}) {
        WriteStartMode(R, M);
        EXPECT_EQ(ReadOptions(R).StartMode, M);
        EXPECT_EQ(R.GetItem(30)->AsBool(), M == smLastImage);
        EXPECT_EQ(R.GetItem(32)->AsBool(), M == smDefaultImage);
    }
}

TEST(OptionsSettings, WhatTheDialogStoresOnClosingReadsBack)
{
    auto T = SettingsTable();
    TRow& R = *T->GetItem(1);
    TOptionsValues V;
    V.WheelMode = wmZoom;
    V.UseJpgOptions = false;  // unticking "use the JPEG window" stores true
    V.NotSaveDataFile = true;
    V.AutoFitWindow = true;
    V.ShowColorValue = true;
    // The comma and the bar are there on purpose: cells 33 and 34 must hold neither in plain form,
    // or reading the table's text back would cut the row in the wrong places.
    V.DefaultText = u"Hello, world | again";
    WriteOptionsOnClose(R, V);
    WriteDefaultImagePath(R, u"C:\\a,b|c\\d.png");
    EXPECT_EQ(R.GetItem(35)->Text(), u"2");
    EXPECT_TRUE(R.GetItem(48)->AsBool());
    EXPECT_EQ(R.GetItem(34)->Text().find_first_of(u",|"), String::npos);
    EXPECT_EQ(R.GetItem(33)->Text().find_first_of(u",|"), String::npos);
    // Through the table's text and back: one row of 50 cells still.
    TDataTable Back;
    Back.Init(T->ToString(true));
    ASSERT_EQ(Back.GetItem(1)->ItemCount(), 50);
    const TOptionsValues B = ReadOptions(*Back.GetItem(1));
    EXPECT_EQ(B.WheelMode, wmZoom);
    EXPECT_FALSE(B.UseJpgOptions);
    EXPECT_TRUE(B.NotSaveDataFile);
    EXPECT_TRUE(B.AutoFitWindow);
    EXPECT_TRUE(B.ShowColorValue);
    EXPECT_EQ(B.DefaultText, u"Hello, world | again");
    EXPECT_EQ(B.DefaultImagePath, u"C:\\a,b|c\\d.png");
}

// A wheel code that is not known, such as 7, and an empty cell both read as wmAuto, so a damaged
// setting still gives a working wheel.
TEST(OptionsSettings, WheelCodesAndAShortRow)
{
    struct {
        const char16_t* Stored;
        TWheelMode Mode;
    } Cases[] = {{u"0", wmAuto}, {u"1", wmScroll}, {u"2", wmZoom}, {u"7", wmAuto}, {u"", wmAuto}};
    auto T = SettingsTable();
    for (const auto& C : Cases) {
        T->GetItem(1)->GetItem(35)->SetText(C.Stored);
        EXPECT_EQ(ReadOptions(*T->GetItem(1)).WheelMode, C.Mode);
    }
    // A damaged row of a few cells reads as the defaults and grows when written.
    TRow Short;
    Short.Init(u"a,b", u',');
    // Reading must cope with cells that do not exist. UseJpgOptions comes out true because its
    // cell is inverted: nothing stored means the JPEG window is used.
    const TOptionsValues D = ReadOptions(Short);
    EXPECT_EQ(D.StartMode, smNewImage);
    EXPECT_TRUE(D.UseJpgOptions);
    WriteOptionsOnClose(Short, D);
    EXPECT_EQ(Short.ItemCount(), 50);
}

// 250 characters go in and 200 come back; the limit is counted on the text as the user reads it.
TEST(OptionsSettings, TheDefaultTextKeepsAtMostTwoHundredCharacters)
{
    auto T = SettingsTable();
    TOptionsValues V;
    V.DefaultText = String(250, u'x');
    WriteOptionsOnClose(*T->GetItem(1), V);
    EXPECT_EQ(ReadOptions(*T->GetItem(1)).DefaultText.size(), 200u);
}

// Letters and digits are their own key codes, and code 0, no key, gives an empty text.
TEST(OptionsSettings, HotkeyKeyTexts)
{
    EXPECT_EQ(HotkeyKeyText('Q'), u"Q");
    EXPECT_EQ(HotkeyKeyText('7'), u"7");
    EXPECT_EQ(HotkeyKeyText(0), u"");
}

}  // namespace
