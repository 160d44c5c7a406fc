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
#include "dialogs/GalleryFolder.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/SkinChoice.h"

namespace {

struct TComposed {
    const char* What;
    std::function<String()> Compose;
    const char16_t* English;
    const char16_t* Chinese;  // null: only its punctuation is checked
};

const String Picture = u"C:\\图库\\Files\\g01.jpg";
const String Folder = u"C:\\图库\\Files\\";

// A run of four: one written, one source that could not be read, one whose
// output could not be written (which ended the run).
BatchProcess::TBatchResult Summary()
{
    BatchProcess::TBatchResult R;
    R.Total = 4;
    R.Written = 1;
    R.Failed = 2;
    R.Unread = {{u"a.jpg", GetLangText(CommonText::FileNotPicture)}};
    R.Error = GetLangText(MainText::DiskNotWritten);
    R.NotWritten = {{u"b.png", R.Error}};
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
    {"a picture refused", [] { return PictureRefusalText(Picture, GetLangText(CommonText::FileNotPicture)); },
     u"\"C:\\图库\\Files\\g01.jpg\"\n\nThe file is not a picture in a format the program can read.",
     u"“C:\\图库\\Files\\g01.jpg”\n\n该文件不是本程序能读取的图片格式。"},
    {"a save that failed", [] { return PictureNotSavedText(Picture, GetLangText(MainText::DiskNotWritten)); },
     u"The picture could not be saved; the file on the disk is as it was:\n\"C:\\图库\\Files\\g01.jpg\"\n\nThe disk "
     u"is full, or the file could not be written to it.",
     u"无法保存图片，磁盘上的文件保持原样：\n“C:\\图库\\Files\\g01.jpg”\n\n磁盘已满，或无法写入该文件。"},
    {"a save under a new name that failed",
     [] { return PictureNotSavedText(Picture, GetLangText(MainText::DiskNotWritten), false); },
     u"The picture could not be saved; nothing was written:\n\"C:\\图库\\Files\\g01.jpg\"\n\nThe disk is full, or "
     u"the file could not be written to it.",
     u"无法保存图片，没有写入任何文件：\n“C:\\图库\\Files\\g01.jpg”\n\n磁盘已满，或无法写入该文件。"},
    {"a save that kept an unread document file aside",
     [] { return Format(GetLangText(MainText::UnreadDocumentFileKept), {u"a.png.vuxa", u"a.png.vuxa.old"}); },
     u"The document file \"a.png.vuxa\" had not been read, so the save did not write over it: it was kept as "
     u"\"a.png.vuxa.old\".",
     u"文档文件“a.png.vuxa”未被读取过，保存时没有覆盖它，已改名为“a.png.vuxa.old”保留。"},
    {"a save refused over an unread document file",
     [] {
         return PictureNotSavedText(Picture, Format(GetLangText(MainText::UnreadDocumentFileNotAside), {u"a.png.vuxa"}));
     },
     u"The picture could not be saved; the file on the disk is as it was:\n\"C:\\图库\\Files\\g01.jpg\"\n\nThe "
     u"document file \"a.png.vuxa\" had not been read and could not be renamed to keep it; saving would write over "
     u"it, so nothing was saved.",
     u"无法保存图片，磁盘上的文件保持原样：\n“C:\\图库\\Files\\g01.jpg”\n\n文档文件“a.png.vuxa”未被读取过，且无法改名"
     u"保留；保存会覆盖它，因此没有保存。"},
    {"the settings not written at the end",
     [] {
         return SettingsNotWrittenText({{u"Config.db", GetLangText(MainText::DiskNotWritten)},
                                        {u"OpenFile.db", GetLangText(MainText::FolderNotWritable)}});
     },
     u"The settings could not be written; the next start takes the earlier ones:\n\n\"Config.db\": The disk is full, "
     u"or the file could not be written to it.\n\"OpenFile.db\": The file could not be made there: the folder is "
     u"gone, or writing to it is not allowed.",
     u"无法保存设置，下次启动时将使用之前的设置：\n\n“Config.db”：磁盘已满，或无法写入该文件。\n“OpenFile.db”：无法在该处"
     u"创建文件：文件夹不存在，或不允许写入。"},
    {"a skin that could not be read",
     [] { return SkinChoice::SkinUnreadableText(u"C:\\Prog\\Skin\\Cool.skn", GetLangText(CommonText::FileDamaged)); },
     u"This skin could not be read; the window keeps its skin:\n\"C:\\Prog\\Skin\\Cool.skn\"\n\nThe file is damaged "
     u"and cannot be read.",
     u"无法读取这个皮肤，窗口保留原来的皮肤：\n“C:\\Prog\\Skin\\Cool.skn”\n\n该文件已损坏，无法读取。"},
    {"the chosen skin unreadable at start",
     [] {
         return SkinChoice::SkinUnreadableAtStartText(u"Laconic", u"C:\\Prog\\Skin\\Laconic.skn",
                                                      GetLangText(CommonText::FileDamaged));
     },
     u"The chosen skin \"Laconic\" could not be read; the window wears its built-in skin:\n"
     u"\"C:\\Prog\\Skin\\Laconic.skn\"\n\nThe file is damaged and cannot be read.",
     u"无法读取所选的皮肤“Laconic”，窗口改用内置的皮肤：\n“C:\\Prog\\Skin\\Laconic.skn”\n\n该文件已损坏，无法读取。"},
    {"the gallery folder left empty", [] { return Gallery::EmptyFolderMessage(); }, u"Gallery folder.",
     u"图库文件夹。"},
    {"a gallery folder the shared row cannot hold", [] { return Gallery::UnstorableFolderMessage(u"C:\\a, b\\"); },
     u"Gallery folder: \"C:\\a, b\\\"", u"图库文件夹：“C:\\a, b\\”"},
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
     [] { return Gallery::SaveFailureMessage(Folder, GetLangText(CommonText::UnexpectedError)); },
     u"Error: \"C:\\图库\\Files\\\"\n\nThe program met an error it did not expect.",
     u"错误：“C:\\图库\\Files\\”\n\n程序遇到了意外的错误。"},
    {"an image the gallery could not store",
     [] {
         return Gallery::StoreFailureMessage(
             Picture, Gallery::StoreFailureCause(Folder, GetLangText(MainText::FolderNotWritable)), 2, 5);
     },
     u"Error: Could not add the image \"C:\\图库\\Files\\g01.jpg\"\n\n\"C:\\图库\\Files\\\": The file could not be "
     u"made there: the folder is gone, or writing to it is not allowed.\n\nThe adding stopped: 2 of 5 images were added.",
     u"错误：无法添加图片“C:\\图库\\Files\\g01.jpg”\n\n“C:\\图库\\Files\\”：无法在该处创建文件：文件夹不存在，或不允许"
     u"写入。\n\n添加已停止：已添加 2 张图片（共 5 张）。"},
    {"the batch's summary", [] { return BatchProcess::SummaryText(Summary()); },
     u"Batch processing is finished.\nImages: 4\nWritten: 1\nFailed: 2\n\nSources that could not be read (1):\n"
     u"\"a.jpg\": The file is not a picture in a format the program can read.\n\nFiles not written (1):\n\"b.png\": The "
     u"disk is full, or the file could not be written to it.",
     u"批量处理完成。\n图片总数：4\n成功：1\n失败：2\n\n无法读取的源文件（1）：\n“a.jpg”：该文件不是本程序能读取的图片格式。"
     u"\n\n未能写出的文件（1）：\n“b.png”：磁盘已满，或无法写入该文件。"},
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

// Every message that names a file or a folder names it one way, in both
// languages: quoted as the language quotes (QuotedName), never bare; the
// rows of the table that take a name in their text quote it alike.
TEST(ComposedTexts, EveryMessageNamesItsFileQuoted)
{
    LoadEnglishTexts();
    const String Name = u"C:\\图库\\Files\\g01.jpg", Other = u"D:\\kept\\b.vuxa";
    auto Cause = [] { return GetLangText(MainText::DiskNotWritten); };
    const struct {
        const char* What;
        std::function<String()> Compose;
    } Messages[] = {
        {"a picture refused", [&] { return PictureRefusalText(Name, Cause()); }},
        {"a save that failed", [&] { return PictureNotSavedText(Name, Cause()); }},
        {"a save under a new name that failed", [&] { return PictureNotSavedText(Name, Cause(), false); }},
        {"an unread document file kept aside at a save",
         [&] { return Format(GetLangText(MainText::UnreadDocumentFileKept), {Name, Other}); }},
        {"a save refused over an unread document file",
         [&] { return PictureNotSavedText(Other, Format(GetLangText(MainText::UnreadDocumentFileNotAside), {Name})); }},
        {"the settings not written", [&] { return SettingsNotWrittenText({{Name, Cause()}, {Other, Cause()}}); }},
        {"a skin that could not be read", [&] { return SkinChoice::SkinUnreadableText(Name, String()); }},
        {"the chosen skin unreadable at start",
         [&] { return SkinChoice::SkinUnreadableAtStartText(u"Laconic", Name, String()); }},
        {"a save under the name of an open document",
         [&] {
             return SaveAsOpenRefusal(Name, GetLangText(MainText::TheFile), GetLangText(MainText::IsOpenChooseAnother));
         }},
        {"the save question", [&] { return SaveChangesQuestion(Name); }},
        {"the question before a document is deleted", [&] { return DeleteDocumentQuestion(Name); }},
        {"a document file not read", [&] { return Format(GetLangText(MainText::DocumentNotRead), {Name, Cause()}); }},
        {"a document file set aside", [&] { return Format(GetLangText(MainText::PictureNotItsDocument), {Name, Other}); }},
        {"an image the gallery could not add",
         [&] { return Gallery::AddFailureMessage(PictureRefusalText(Name, GetLangText(GalleryText::FileDamaged))); }},
        {"an image the gallery could not store",
         [&] { return Gallery::StoreFailureMessage(Name, Gallery::StoreFailureCause(Other, Cause()), 1, 2); }},
        {"the gallery's disk full",
         [&] { return Gallery::StoreFailureMessage(Name, Format(GetLangText(GalleryText::DiskFull), {u"D:", Other}), 1, 2); }},
        {"the gallery's tables not written", [&] { return Gallery::SaveFailureMessage(Name, Cause()); }},
        {"a gallery folder the shared row cannot hold", [&] { return Gallery::UnstorableFolderMessage(Name); }},
        {"the batch's summary",
         [&] {
             BatchProcess::TBatchResult R;
             R.Total = R.Failed = 2;
             R.Unread = {{Name, GetLangText(CommonText::FileNotPicture)}};
             R.NotWritten = {{Other, Cause()}};
             return BatchProcess::SummaryText(R);
         }},
    };
    auto Count = [](const String& Text, const String& Piece) {
        size_t N = 0;
        for (size_t At = Text.find(Piece); At != String::npos; At = Text.find(Piece, At + 1)) ++N;
        return N;
    };
    for (const Integer Column : {0, 2}) {
        LangColumn = Column;
        for (const auto& M : Messages) {
            SCOPED_TRACE(std::string(M.What) + (Column == 0 ? " (Chinese)" : " (English)"));
            const String Text = M.Compose();
            EXPECT_GE(Count(Text, QuotedName(Name)), 1u) << UTF8Encode(Text);
            for (const String& N : {Name, Other})
                EXPECT_EQ(Count(Text, N), Count(Text, QuotedName(N))) << "a name stands bare: " << UTF8Encode(Text);
        }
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
    EXPECT_EQ(Sentence(u"图库文件夹"), u"图库文件夹。");
    EXPECT_EQ(FileMessage(u"无法保存：", u"a.jpg", u"原因。"), u"无法保存：\n“a.jpg”\n\n原因。");
    EXPECT_EQ(FileMessage(String(), u"a.jpg", String()), u"“a.jpg”");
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
    EXPECT_EQ(Sentence(u"Gallery folder"), u"Gallery folder.");
    EXPECT_EQ(FileMessage(u"Not saved:", u"a.jpg", u"Why."), u"Not saved:\n\"a.jpg\"\n\nWhy.");
}
