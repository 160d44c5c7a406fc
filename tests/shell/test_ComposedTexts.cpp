// The messages the program composes of several texts (a label and its
// value, a question around a quoted name, a failure and its cause, a count)
// are punctuated as their language is: in Chinese full-width colons and
// brackets, “…” around a name and no blank beside them; in English as before.
#include <gtest/gtest.h>

#include <functional>

#include "ChineseText.h"
#include "EnglishTexts.h"
#include "dialogs/BatchProcessCore.h"
#include "dialogs/GalleryCore.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/PropertyPanelsCore.h"

namespace {

struct TComposed {
    const char* What;
    std::function<String()> Compose;
    const char16_t* English;
    const char16_t* Chinese;  // null: only its punctuation is checked
};

const String Picture = u"C:\\图库\\Files\\g01.jpg";
const String Folder = u"C:\\图库\\Files\\";

BatchProcess::TBatchResult Summary()
{
    BatchProcess::TBatchResult R;
    R.Total = 3;
    R.Written = 2;
    R.Failed = 1;
    R.FailedNames = {u"a.jpg"};
    return R;
}

const TComposed Messages[] = {
    {"a label", [] { return GetLangText(BatchText::Images, true); }, u"Images:", u"图片总数："},
    {"a label and its value", [] { return SelectionPanel::FeatherCaption(GetLangText(MainText::Feather), true, 12); },
     u"Feather: 12", nullptr},
    {"the save question", [] { return SaveChangesQuestion(u"新图片1"); }, u"Save the changes to \"新图片1\"?",
     u"是否保存对“新图片1”的更改？"},
    {"the question before a document is deleted", [] { return DeleteDocumentQuestion(u"a.png"); },
     u"Delete \"a.png\" and its document file?", u"是否删除“a.png”及其文档文件？"},
    {"a save under the name of an open document",
     [] {
         return SaveAsOpenRefusal(u"a.png", GetLangText(MainText::TheFile), GetLangText(MainText::IsOpenChooseAnother));
     },
     u"The file \"a.png\" is open already; choose another name.", u"文件“a.png”已经打开，请换一个文件名。"},
    {"a picture refused", [] { return PictureRefusalText(Picture, GetLangText(CommonText::FileNotOpened)); }, nullptr,
     nullptr},
    {"the question before a category is deleted", [] { return Gallery::DeleteCategoryQuestion(u"照片"); },
     u"Delete the category \"照片\" and all of its images?", u"确定要删除分类“照片”及其中的全部图片吗？"},
    {"the question before images are deleted", [] { return Gallery::DeleteImagesQuestion(3); },
     u"Delete the selected images and their files? (3)", u"确定要删除选中的图片及其文件吗？（3）"},
    {"the thumbnail size", [] { return Gallery::ThumbnailSizeTitle(120, 90); }, u"Thumbnail size: 120 \u00d7 90",
     u"缩略图大小：120 \u00d7 90"},
    {"an image the gallery could not add",
     [] { return Gallery::AddFailureMessage(PictureRefusalText(Picture, GetLangText(GalleryText::FileDamaged))); },
     u"Error: Could not add the image \"C:\\图库\\Files\\g01.jpg\"\n\nThe file may be damaged or is not a supported "
     u"picture format.",
     u"错误：无法添加图片“C:\\图库\\Files\\g01.jpg”\n\n该文件可能已损坏，或者不是支持的图片格式。"},
    {"the gallery's tables not written",
     [] { return Gallery::SaveFailureMessage(Folder, GetLangText(CommonText::UnexpectedError)); }, nullptr, nullptr},
    {"an image the gallery could not store",
     [] { return Gallery::StoreFailureMessage(Picture, Labelled(Folder, GetLangText(CommonText::FileNotOpened)), 2, 5); },
     nullptr, nullptr},
    {"the batch's summary", [] { return BatchProcess::SummaryText(Summary()); }, nullptr, nullptr},
    {"a category with its count", [] { return Gallery::CategoryNodeText(u"照片", 12); }, u"照片(12)", u"照片（12）"},
    {"a picture too large", [] { return PictureSizeRefusalText(6001, 5000); },
     u"The picture is too large to open (30,000,000 pixels at most).\r\nPicture size: 6001 \u00d7 5000 = 30005000.",
     u"图片太大，无法打开（最多 30,000,000 像素）。\r\n图片尺寸：6001 \u00d7 5000 = 30005000。"},
    {"a choice with its count", [] { return Counted(GetLangText(BatchText::Objects), 3); }, u"Objects (3)",
     u"对象（3）"},
    {"a font the texts' drawing cannot use", [] { return TextPanel::FontReplacedText(u"C059", u"Tahoma"); },
     u"The font \"C059\" cannot be used on this computer: its texts are drawn in \"Tahoma\".",
     u"此电脑无法使用字体“C059”，该字体的文字改用“Tahoma”显示。"},
};

}  // namespace

TEST(ComposedTexts, EachMessageIsPunctuatedAsItsLanguage)
{
    LoadEnglishTexts();
    for (const TComposed& M : Messages) {
        SCOPED_TRACE(M.What);
        LangColumn = 0;
        const String Chinese = M.Compose();
        EXPECT_EQ(chinese_text::PunctuationFaults(Chinese), "") << UTF8Encode(Chinese);
        if (M.Chinese) EXPECT_EQ(UTF8Encode(Chinese), UTF8Encode(M.Chinese));
        LangColumn = 2;
        if (M.English) EXPECT_EQ(UTF8Encode(M.Compose()), UTF8Encode(M.English));
    }
}

// The pieces themselves, in both languages: a name is quoted, a label ends in
// the language's colon, and English puts a blank where the texts lack one.
TEST(ComposedTexts, ThePiecesOfAComposedMessage)
{
    LoadEnglishTexts();
    LangColumn = 0;
    EXPECT_EQ(QuotedName(u"a.jpg"), u"“a.jpg”");
    EXPECT_EQ(Labelled(u"错误", u"a"), u"错误：a");
    EXPECT_EQ(LabelColon(), u"：");
    EXPECT_EQ(JoinWords(u"是否删除", u"“a”"), u"是否删除“a”");
    EXPECT_EQ(Counted(u"对象", 7), u"对象（7）");
    EXPECT_EQ(GetLangText(CommonText::Error, true), u"错误：");
    LangColumn = 2;
    EXPECT_EQ(QuotedName(u"a.jpg"), u"\"a.jpg\"");
    EXPECT_EQ(Labelled(u"Error", u"a"), u"Error: a");
    EXPECT_EQ(LabelColon(), u":");
    struct TJoin {
        const char16_t *First, *Second, *Joined;
    } Joins[] = {
        {u"Delete", u"\"a\"", u"Delete \"a\""},      {u"Save to ", u"\"a\"", u"Save to \"a\""},
        {u"\"a\"", u"?", u"\"a\"?"},                  {u"\"a\"", u" and", u"\"a\" and"},
        {u"\"a\"", u"is open.", u"\"a\" is open."}, {u"Error:", u"\n\nwhy", u"Error:\n\nwhy"},
        {u"", u"a", u"a"},
    };
    for (const TJoin& J : Joins) EXPECT_EQ(JoinWords(J.First, J.Second), J.Joined);
    EXPECT_EQ(Counted(u"Objects", 7), u"Objects (7)");
}
