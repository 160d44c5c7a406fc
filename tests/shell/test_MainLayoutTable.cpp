// The main window's layout table: every part can be made in table order and
// the sizes other parts of the window rely on hold.
#include <gtest/gtest.h>

#include <set>

#include "framework/runtime/SysUtils.h"
#include "shell/MainLayoutTable.h"

TEST(MainLayoutTable, ParentsComeFirstAndCanHoldChildren)
{
    std::set<MainControl> Made;
    for (const TMainPart& P : MainLayoutParts()) {
        const std::string Name = UTF8Encode(MainControlName(P.Name));
        EXPECT_TRUE(Made.insert(P.Name).second) << "twice: " << Name;
        if (!P.Parent) continue;
        const TMainPart* Parent = FindMainPart(*P.Parent);
        ASSERT_NE(Parent, nullptr) << Name;
        EXPECT_TRUE(Made.count(*P.Parent)) << Name << " before its parent";
        EXPECT_TRUE(Parent->Kind == TMainPartKind::Panel || Parent->Kind == TMainPartKind::ScrollBox)
            << Name << " in a part that holds no children";
    }
    // A listed control the table does not make.
    EXPECT_EQ(FindMainPart(MainControl::sbCopy), nullptr);
}

TEST(MainLayoutTable, KeepsTheFixedSizes)
{
    struct {
        MainControl Name;
        Integer Width, Height;
    } const Cases[] = {
        {MainControl::pnlOpenFile, 0, MainLayoutSize::OpenFileHeight},
        {MainControl::pnlProp, 0, 93},
        {MainControl::pnlStyles, -1, 93},
        {MainControl::lblMsg1, 240, 0},
        {MainControl::pnlShowRight, MainLayoutSize::ShowRightWidth, -1},
    };
    for (const auto& C : Cases) {
        const std::string Name = UTF8Encode(MainControlName(C.Name));
        const TMainPart* P = FindMainPart(C.Name);
        ASSERT_NE(P, nullptr) << Name;
        if (C.Width >= 0) EXPECT_EQ(P->Width, C.Width) << Name;
        if (C.Height >= 0) EXPECT_EQ(P->Height, C.Height) << Name;
    }
    EXPECT_EQ(MainLayoutSize::OpenFileHeight, 72);
    EXPECT_EQ(MainLayoutSize::RulerSize, 17);
    // The canvas takes what the docked parts leave.
    EXPECT_EQ(FindMainPart(MainControl::Image)->Align, TMainPartAlign::Client);
}
