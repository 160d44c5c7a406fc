#include <gtest/gtest.h>

#include "document/base/SidecarNames.h"
#include "framework/runtime/Classes.h"

// Each name a document file may have counts as one beside the picture; a
// file of another name does not.
TEST(SidecarNames, AnyOfTheThreeNamesIsADocumentFile)
{
    const String Image = u"test_SidecarNames.png";
    EXPECT_EQ(SidecarName(Image), u"test_SidecarNames.png.vuxa");
    struct Case {
        String Beside;
        bool Has;
    };
    const Case Cases[] = {
        {u"", false},
        {u"test_SidecarNames.png.vuxa", true},
        {u"test_SidecarNames.png.qelm", true},
        {u"test_SidecarNames.qelm", true},
        {u"test_SidecarNames.vuxa", false},
        {u"test_SidecarNames.png.bak", false},
    };
    for (const Case& C : Cases) {
        if (!C.Beside.empty()) TFileStream(C.Beside, fmCreate).Write("x", 1);
        EXPECT_EQ(HasSidecar(Image), C.Has) << UTF8Encode(C.Beside);
        if (!C.Beside.empty()) DeleteFile(C.Beside);
    }
}
