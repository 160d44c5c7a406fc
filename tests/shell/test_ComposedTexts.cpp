// The messages the program composes of several texts (a label and its
// value, a question around a quoted name, a failure and its cause, a count)
// are punctuated as their language is: in Chinese full-width colons and
// brackets, “…” around a name and no blank beside them; in English as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ChineseText.h"
#include "EnglishTexts.h"
#include "dialogs/BatchProcessCore.h"
#include "dialogs/GalleryCore.h"
#include "dialogs/GalleryFolder.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/ProgramSettings.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/PropertyPanelsCore.h"
#include "shell/SkinChoice.h"

namespace {

// Composes the program's messages in Chinese and English and compares them with the full texts
// expected, then checks that file names in them are quoted. The language is the global LangColumn,
// 0 for Chinese and 2 for English here, and each text is read from the language table at the
// moment a message is composed; that is why messages are held as functions and run once per
// language. One test works from a list of whole messages, one gives the composers two fixed names,
// and one walks the rows of the language table itself. LoadEnglishTexts comes first in each test.
struct TComposed {
    // Put into the trace, so that a failure in the loop tells which message it was.
    const char* What;
    // A function and not a finished text: the table is built before a test loads the texts or sets
    // the language.
    std::function<String()> Compose;
    const char16_t* English;
    const char16_t* Chinese;  // null: only its punctuation is checked
};

// The path has Chinese characters in it in both languages, since a name passes into the message
// unchanged and only the words and marks around it are translated.
const String Picture = u"C:\\图库\\Files\\g01.jpg";
// Ends in a backslash, so a file name can be appended to it directly.
const String Folder = u"C:\\图库\\Files\\";

// A run of four: one written, one source that could not be read, one whose
// output could not be written (which ended the run).
BatchProcess::TBatchResult Summary()
{
    // The numbers leave one over on purpose: 4 in all, less 1 written and 2 failed, is the 1 image
    // the summary reports as not processed.
    BatchProcess::TBatchResult R;
    R.Total = 4;
    R.Written = 1;
    R.Failed = 2;
    // The causes are read from the language table here, so the result has to be built anew for
    // each language.
    R.Unread = {{u"a.jpg", GetLangText(CommonText::FileNotPicture)}};
    R.Error = GetLangText(MainText::DiskNotWritten);
    // The cause that ended the run is also the cause of the file that was not written, so it
    // stands in both places.
    R.NotWritten = {{u"b.png", R.Error}};
    return R;
}

// A run of twelve: eleven sources that could not be read, more than the
// summary names, and the last file not written (nothing was left after it).
BatchProcess::TBatchResult LongSummary()
{
    // Failed equals the total, 11 sources unread and 1 file not written, so the summary has no
    // line for images not processed and no sentence about a run that stopped, although Error is
    // set.
    BatchProcess::TBatchResult R;
    R.Total = R.Failed = 12;
    // One more than the ten names the summary lists: 1.jpg to 10.jpg are named and 11.jpg gives
    // way to the ellipsis, while the count in the heading stays 11.
    for (Integer I = 1; I <= 11; ++I) R.Unread.push_back({IntToStr(I) + u".jpg", GetLangText(CommonText::FileDamaged)});
    R.Error = GetLangText(MainText::DiskNotWritten);
    R.NotWritten = {{u"12.png", R.Error}};
    return R;
}

// Each entry gives a description for the trace, the composing function and the text expected in
// English and in Chinese. The texts are complete, line breaks included, so a change to a row of
// the language table that one of them uses has to be made here too.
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
         // The name goes between two pieces of the sentence. English needs a blank on both sides
         // of the quoted name, Chinese has none.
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
    {"a save refused over an unread document file, with the system's reason",
     [] {
         // The system's text, in the system's language.
         const String Why = LangColumn == 0 ? String(u"另一个程序正在使用此文件，进程无法访问。")
                                            : String(u"The process cannot access the file because it is being used by "
                                                     u"another process.");
         // One message inside another: the row is filled first and then handed over as the cause.
         // The quotes around the document file come from the row's own text, as Format only fills
         // in what it is given; the picture's name is quoted by the composer around it.
         return PictureNotSavedText(Picture,
                                    Format(GetLangText(MainText::UnreadDocumentFileNotAside), {u"a.png.vuxa", Why}));
     },
     u"The picture could not be saved; the file on the disk is as it was:\n\"C:\\图库\\Files\\g01.jpg\"\n\nThe "
     u"document file \"a.png.vuxa\" had not been read and could not be renamed to keep it; saving would write over "
     u"it, so nothing was saved.\nWhy it could not be renamed: The process cannot access the file because it is "
     u"being used by another process.",
     u"无法保存图片，磁盘上的文件保持原样：\n“C:\\图库\\Files\\g01.jpg”\n\n文档文件“a.png.vuxa”未被读取过，且无法改名"
     u"保留；保存会覆盖它，因此没有保存。\n无法改名的原因：另一个程序正在使用此文件，进程无法访问。"},
    {"a save as onto another picture that kept that picture's document file",
     [] {
         // No composer is involved here: the row itself has to bring the quotes for both names.
         return Format(GetLangText(MainText::OtherPicturesDocumentFileKept), {u"b.png.vuxa", u"b.png.vuxa.old"});
     },
     u"The document file \"b.png.vuxa\" went with the picture that was there before, so the save did not write over "
     u"it: it was kept as \"b.png.vuxa.old\".",
     u"文档文件“b.png.vuxa”属于此前在该处的图片，保存时没有覆盖它，已改名为“b.png.vuxa.old”保留。"},
    {"the settings not written at the end",
     [] {
         // Without a kind given, a failure counts as a settings table that was not written. Both
         // stand under one heading, each on a line of its own with its name and cause.
         return SettingsNotWrittenText({{u"Config.db", GetLangText(MainText::DiskNotWritten)},
                                        {u"OpenFile.db", GetLangText(MainText::FolderNotWritable)}});
     },
     u"The settings could not be written; the next start takes the earlier ones:\n\n\"Config.db\": The disk is full, "
     u"or the file could not be written to it.\n\"OpenFile.db\": The file could not be made there: the folder is "
     u"gone, or writing to it is not allowed.",
     u"无法保存设置，下次启动时将使用之前的设置：\n\n“Config.db”：磁盘已满，或无法写入该文件。\n“OpenFile.db”：无法在该处"
     u"创建文件：文件夹不存在，或不允许写入。"},
    {"the gallery's files not written at the end, the settings written",
     [] {
         // With only the gallery's failure in the list the heading about the settings must not
         // appear, since the settings were written.
         return SettingsNotWrittenText(
             {{u"D:\\图库\\", GetLangText(MainText::DiskNotWritten), TFileFailureKind::Gallery}});
     },
     u"The gallery's files could not be written:\n\n\"D:\\图库\\\": The disk is full, or the file could not be "
     u"written to it.",
     u"无法写入图库的文件：\n\n“D:\\图库\\”：磁盘已满，或无法写入该文件。"},
    {"the gallery's files and a settings table not written at the end",
     [] {
         // The gallery comes first in the list and last in the message: the order of the parts
         // follows the kind of failure, not the order in which failures were added.
         return SettingsNotWrittenText({{u"D:\\图库\\", GetLangText(MainText::DiskNotWritten), TFileFailureKind::Gallery},
                                        {u"Hotkey.db", GetLangText(MainText::FileInUse)}});
     },
     u"The settings could not be written; the next start takes the earlier ones:\n\n\"Hotkey.db\": The file is in "
     u"use by another program.\n\nThe gallery's files could not be written:\n\n\"D:\\图库\\\": The disk is full, "
     u"or the file could not be written to it.",
     u"无法保存设置，下次启动时将使用之前的设置：\n\n“Hotkey.db”：该文件正被其他程序使用。\n\n无法写入图库的文件：\n\n"
     u"“D:\\图库\\”：磁盘已满，或无法写入该文件。"},
    {"a table file not read at the start",
     [] { return StartFilesNotReadText({{u"C:\\设置\\Config.db", TFileFault::InUse, MainText::HoldsSettings}}); },
     u"This file could not be read at the start: the program runs on the defaults in its place and will not write "
     u"over it at the exit.\n\nThe settings: \"C:\\设置\\Config.db\"\nThe file is in use by another program.",
     u"启动时无法读取这个文件：本次运行以默认内容代替它，退出时不会覆盖该文件。\n\n设置：“C:\\设置\\Config.db”\n该文件正被其他"
     u"程序使用。"},
    {"several table files not read at the start, each by what it holds",
     [] {
         // Three files bring the plural heading where one file has the singular. Each has a
         // paragraph that begins with what the file holds, and the fault chooses the sentence
         // below the name.
         return StartFilesNotReadText({{u"C:\\设置\\Config.db", TFileFault::LinkNowhere, MainText::HoldsSettings},
                                       {u"C:\\设置\\OpenFile.db", TFileFault::NotAFile, MainText::HoldsOpenPictures},
                                       {u"C:\\设置\\Hotkey.db", TFileFault::Other, MainText::HoldsHotkeys}});
     },
     u"These files could not be read at the start: the program runs on the defaults in their place and will not "
     u"write over them at the exit.\n\nThe settings: \"C:\\设置\\Config.db\"\nA link holds the file's name and leads "
     u"to nothing: its drive may not be connected, or what it led to was moved or deleted.\n\nThe pictures open at "
     u"the last exit: \"C:\\设置\\OpenFile.db\"\nA folder holds the file's name.\n\nThe hotkeys: "
     u"\"C:\\设置\\Hotkey.db\"\nThe file could not be read: another program may be using it, or you may not "
     u"have the right to read it.",
     u"启动时无法读取以下文件：本次运行以默认内容代替它们，退出时不会覆盖这些文件。\n\n设置：“C:\\设置\\Config.db”\n该文件"
     u"名是一个链接，但它指向的位置不存在：所在的驱动器可能未连接，或者它指向的文件已被移动或删除。\n\n上次退出时打开的图片："
     u"“C:\\设置\\OpenFile.db”\n该名称已被一个文件夹占用。\n\n热键：“C:\\设置\\Hotkey.db”\n无法读取该文件：可能有其他程序正在"
     u"使用它，或者您没有读取它的权限。"},
    {"a settings file that stays unread, beside one its folder takes no more",
     [] {
         // The system's text, in the system's language.
         const String Why = LangColumn == 0 ? String(u"拒绝访问。") : String(u"Access denied.");
         // The file that could not be kept is listed first but is told last, under its own
         // heading. Its cause is a filled row that names the full path again and has a second line
         // with the system's reason.
         return SettingsNotWrittenText(
             {{u"Config.db", Format(GetLangText(MainText::UnreadFileNotKept), {u"D:\\设置\\Config.db", Why}),
               TFileFailureKind::NotKept},
              {u"OpenFile.db", GetLangText(MainText::FolderTakesNoFile)}});
     },
     u"The settings could not be written; the next start takes the earlier ones:\n\n\"OpenFile.db\": The folder does "
     u"not allow files to be written in it.\n\nThese files could not be read, so they were not written over; the next "
     u"start cannot read them either and runs on the defaults again:\n\n\"Config.db\": The file \"D:\\设置\\Config.db\" "
     u"could not be read, and no copy of it could be kept beside it; saving would write over it, so it was not "
     u"saved.\nWhy no copy could be kept: Access denied.",
     u"无法保存设置，下次启动时将使用之前的设置：\n\n“OpenFile.db”：该文件夹不允许写入文件。\n\n以下文件无法读取，因此没有覆盖"
     u"它们；下次启动同样无法读取，仍将使用默认内容：\n\n“Config.db”：文件“D:\\设置\\Config.db”无法读取，且无法在它旁边保留"
     u"副本；保存会覆盖它，因此没有保存。\n无法保留副本的原因：拒绝访问。"},
    {"a damaged table file kept aside at the start",
     [] {
         // There is no read fault here; the state chooses the heading for damaged files, and the
         // last value is the name under which the copy is kept.
         return StartFilesNotReadText({{u"C:\\设置\\Hotkey.db", TFileFault::None, MainText::HoldsHotkeys,
                                        TStartFileState::KeptAside, u"C:\\设置\\Hotkey.db.bad"}});
     },
     u"This file was damaged and could not be read: a copy of it is kept, and the program runs on the defaults in its "
     u"place.\n\nThe hotkeys: \"C:\\设置\\Hotkey.db\"\nThe copy is kept as \"C:\\设置\\Hotkey.db.bad\".",
     u"这个文件已损坏，无法读取：它的副本已保留，本次运行以默认内容代替它。\n\n热键：“C:\\设置\\Hotkey.db”\n副本已保留为"
     u"“C:\\设置\\Hotkey.db.bad”。"},
    {"table files of every kind at the start, each under the heading of its kind",
     [] {
         // The system's text, in the system's language.
         const String Why = LangColumn == 0 ? String(u"拒绝访问。") : String(u"Access denied.");
         using enum TStartFileState;
         // Five files fall under three headings, and the order of the list holds only inside a
         // heading: the settings come first here but stand in the last part. Both files without a
         // copy are given the system's reason, yet the settings show the sentence for a folder
         // that takes no files, because their fault already says so; the other file, whose fault
         // is a general one, shows the reason itself.
         return StartFilesNotReadText(
             {{u"C:\\设置\\Config.db", TFileFault::FolderDenied, MainText::HoldsSettings, NotKept, String(), Why},
              {u"C:\\设置\\OpenFile.db", TFileFault::NotAFile, MainText::HoldsOpenPictures},
              {u"C:\\设置\\Hotkey.db", TFileFault::None, MainText::HoldsHotkeys, KeptAside, u"C:\\设置\\Hotkey.db.bad"},
              {u"C:\\设置\\Gradient.db", TFileFault::None, MainText::HoldsGradients, KeptAside,
               u"C:\\设置\\Gradient.db.bad2"},
              {u"C:\\设置\\Selection.db", TFileFault::Other, MainText::HoldsSelectionTools, NotKept, String(), Why}});
     },
     u"This file could not be read at the start: the program runs on the defaults in its place and will not write "
     u"over it at the exit.\n\nThe pictures open at the last exit: \"C:\\设置\\OpenFile.db\"\nA folder holds the "
     u"file's name.\n\nThese files were damaged and could not be read: a copy of each is kept, and the program runs "
     u"on the defaults in their place.\n\nThe hotkeys: \"C:\\设置\\Hotkey.db\"\nThe copy is kept as "
     u"\"C:\\设置\\Hotkey.db.bad\".\n\nThe gradient presets: \"C:\\设置\\Gradient.db\"\nThe copy is kept as "
     u"\"C:\\设置\\Gradient.db.bad2\".\n\nThese files are damaged and could not be read, and no copy of them could be "
     u"kept: the program runs on the defaults in their place and will not write over them at the exit.\n\nThe "
     u"settings: \"C:\\设置\\Config.db\"\nWhy no copy could be kept: The folder does not allow files to be written in "
     u"it.\n\nThe selection tools' settings: \"C:\\设置\\Selection.db\"\nWhy no copy could be kept: Access denied.",
     u"启动时无法读取这个文件：本次运行以默认内容代替它，退出时不会覆盖该文件。\n\n上次退出时打开的图片：“C:\\设置\\OpenFile.db”"
     u"\n该名称已被一个文件夹占用。\n\n以下文件已损坏，无法读取：每个文件的副本都已保留，本次运行以默认内容代替它们。\n\n热键："
     u"“C:\\设置\\Hotkey.db”\n副本已保留为“C:\\设置\\Hotkey.db.bad”。\n\n渐变预设：“C:\\设置\\Gradient.db”\n副本已保留为"
     u"“C:\\设置\\Gradient.db.bad2”。\n\n以下文件已损坏，无法读取，且无法保留它们的副本：本次运行以默认内容代替它们，退出时不会"
     u"覆盖这些文件。\n\n设置：“C:\\设置\\Config.db”\n无法保留副本的原因：该文件夹不允许写入文件。\n\n选区工具的设置："
     u"“C:\\设置\\Selection.db”\n无法保留副本的原因：拒绝访问。"},
    {"settings files of every kind at the exit, each under the heading true of it",
     [] {
         using enum TFileFailureKind;
         // Read inside the function, and so in the language that is set when the message is
         // composed.
         const String Disk = GetLangText(MainText::DiskNotWritten);
         // Six failures under five headings. The two files that were not opened share one heading
         // and keep their order, and the gallery again comes last. The headings differ in what
         // they promise for the next start: earlier settings, the defaults again, or another
         // attempt to read the file.
         return SettingsNotWrittenText(
             {{u"Gradient.db", Disk},
              {u"Hotkey.db", Disk, DamagedStays},
              {u"OpenFile.db", GetLangText(MainText::FolderHoldsFileName), NotOpened},
              {u"Config.db", GetLangText(MainText::LinkLeadsNowhere), NotOpened},
              {u"Selection.db",
               Format(GetLangText(MainText::UnreadFileNotKept),
                      {u"D:\\设置\\Selection.db", GetLangText(MainText::FolderTakesNoFile)}),
               NotKept},
              {u"D:\\图库\\", GetLangText(MainText::FileInUse), Gallery}});
     },
     u"The settings could not be written; the next start takes the earlier ones:\n\n\"Gradient.db\": The disk is full, "
     u"or the file could not be written to it.\n\nThese damaged files could not be replaced with the defaults; the "
     u"next start finds them damaged again and runs on the defaults again:\n\n\"Hotkey.db\": The disk is full, or the "
     u"file could not be written to it.\n\nThese files could not be read at the start, so they were not written over; "
     u"the next start tries to read them again:\n\n\"OpenFile.db\": A folder holds the file's name.\n\"Config.db\": A "
     u"link holds the file's name and leads to nothing: its drive may not be connected, or what it led to was moved "
     u"or deleted.\n\nThese files could not be read, so they were not written over; the next start cannot read them "
     u"either and runs on the defaults again:\n\n\"Selection.db\": The file \"D:\\设置\\Selection.db\" could not be "
     u"read, and no copy of it could be kept beside it; saving would write over it, so it was not saved.\nWhy no copy "
     u"could be kept: The folder does not allow files to be written in it.\n\nThe gallery's files could not be "
     u"written:\n\n\"D:\\图库\\\": The file is in use by another program.",
     u"无法保存设置，下次启动时将使用之前的设置：\n\n“Gradient.db”：磁盘已满，或无法写入该文件。\n\n以下已损坏的文件无法以默认"
     u"内容替换；下次启动时仍会发现它们已损坏，再次使用默认内容：\n\n“Hotkey.db”：磁盘已满，或无法写入该文件。\n\n以下文件在启动"
     u"时无法读取，因此没有覆盖它们；下次启动时将再次尝试读取：\n\n“OpenFile.db”：该名称已被一个文件夹占用。\n“Config.db”：该"
     u"文件名是一个链接，但它指向的位置不存在：所在的驱动器可能未连接，或者它指向的文件已被移动或删除。\n\n以下文件无法读取，因此"
     u"没有覆盖它们；下次启动同样无法读取，仍将使用默认内容：\n\n“Selection.db”：文件“D:\\设置\\Selection.db”无法读取，且无法"
     u"在它旁边保留副本；保存会覆盖它，因此没有保存。\n无法保留副本的原因：该文件夹不允许写入文件。\n\n无法写入图库的文件：\n\n"
     u"“D:\\图库\\”：该文件正被其他程序使用。"},
    {"a skin that could not be read",
     [] { return SkinChoice::SkinUnreadableText(u"C:\\Prog\\Skin\\Cool.skn", GetLangText(CommonText::FileDamaged)); },
     u"This skin could not be read; the window keeps its skin:\n\"C:\\Prog\\Skin\\Cool.skn\"\n\nThe file is damaged "
     u"and cannot be read.",
     u"无法读取这个皮肤，窗口保留原来的皮肤：\n“C:\\Prog\\Skin\\Cool.skn”\n\n该文件已损坏，无法读取。"},
    {"the chosen skin unreadable at start",
     [] {
         // Takes the skin's name and its file: the name goes into the sentence and the path on a
         // line of its own, both quoted.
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
         // The folder's cause is composed first and placed under the image's name. The numbers
         // mean 2 added of 5, and both languages have to give them in these roles although their
         // sentences are built differently.
         return Gallery::StoreFailureMessage(
             Picture, Gallery::StoreFailureCause(Folder, GetLangText(MainText::FolderNotWritable)), 2, 5);
     },
     u"Error: Could not add the image \"C:\\图库\\Files\\g01.jpg\"\n\n\"C:\\图库\\Files\\\": The file could not be "
     u"made there: the folder is gone, or writing to it is not allowed.\n\nThe adding stopped: 2 of 5 images were added.",
     u"错误：无法添加图片“C:\\图库\\Files\\g01.jpg”\n\n“C:\\图库\\Files\\”：无法在该处创建文件：文件夹不存在，或不允许"
     u"写入。\n\n添加已停止：已添加 2 张图片（共 5 张）。"},
    {"the gallery's catalogue kept aside",
     [] { return Gallery::CatalogUnreadMessage(Folder + u"Catalog.dat", Folder + u"Catalog.dat.bad", String()); },
     u"The gallery's categories could not be read, so the gallery shows its first categories again; the pictures "
     u"stay in the gallery folder.\n\"C:\\图库\\Files\\Catalog.dat\"\n\nThe file is damaged and cannot be read; it "
     u"was kept as \"C:\\图库\\Files\\Catalog.dat.bad\".",
     u"无法读取图库的分类，图库重新显示它的初始分类；图片仍保留在图库文件夹中。\n“C:\\图库\\Files\\Catalog.dat”\n\n该"
     u"文件已损坏，无法读取；它已保留为“C:\\图库\\Files\\Catalog.dat.bad”。"},
    {"the gallery's catalogue not kept aside",
     [] {
         // An empty name for the copy means that none could be kept, and the last argument then
         // says why. The entry before this one is the opposite case: a name and no reason.
         return Gallery::CatalogUnreadMessage(Folder + u"Catalog.dat", String(), GetLangText(MainText::DiskNotWritten));
     },
     u"The gallery's categories could not be read, so the gallery shows its first categories again; the pictures "
     u"stay in the gallery folder.\n\"C:\\图库\\Files\\Catalog.dat\"\n\nThe file is damaged and cannot be read; "
     u"no copy of it could be kept, so it is not written over.\nWhy no copy could be kept: The disk is full, or the "
     u"file could not be written to it.",
     u"无法读取图库的分类，图库重新显示它的初始分类；图片仍保留在图库文件夹中。\n“C:\\图库\\Files\\Catalog.dat”\n\n该"
     u"文件已损坏，无法读取；无法保留它的副本，因此不会覆盖它。\n无法保留副本的原因：磁盘已满，或无法写入该文件。"},
    {"a gallery folder that is gone", [] { return Gallery::FolderGoneMessage(u"E:\\图库\\"); },
     u"The gallery folder \"E:\\图库\\\" cannot be found: its drive may not be connected, or the folder was "
     u"moved or deleted. Choose another folder, or cancel to keep this one for when it is back.",
     u"找不到图库文件夹“E:\\图库\\”：它所在的驱动器可能未连接，或者该文件夹已被移动或删除。请选择另一个文件夹，或者"
     u"取消以保留此文件夹，待它恢复后继续使用。"},
    {"the batch's summary", [] { return BatchProcess::SummaryText(Summary()); },
     u"Batch processing is finished.\nImages: 4\nWritten: 1\nFailed: 2\nNot processed: 1\n\nThe run stopped at a file "
     u"that could not be written; the images after it were not processed.\n\nSources that could not be read (1):\n"
     u"\"a.jpg\": The file is not a picture in a format the program can read.\n\nFiles not written (1):\n\"b.png\": The "
     u"disk is full, or the file could not be written to it.",
     u"批量处理完成。\n图片总数：4\n成功：1\n失败：2\n未处理：1\n\n处理在一个无法写出的文件处停止，其后的图片均未处理。\n\n"
     u"无法读取的源文件（1）：\n“a.jpg”：该文件不是本程序能读取的图片格式。\n\n未能写出的文件（1）：\n“b.png”：磁盘已满，或无法"
     u"写入该文件。"},
    {"the batch's summary of more files than it names",
     [] { return BatchProcess::SummaryText(LongSummary()); },
     u"Batch processing is finished.\nImages: 12\nWritten: 0\nFailed: 12\n\nSources that could not be read (11):\n"
     u"\"1.jpg\": The file is damaged and cannot be read.\n\"2.jpg\": The file is damaged and cannot be read.\n"
     u"\"3.jpg\": The file is damaged and cannot be read.\n\"4.jpg\": The file is damaged and cannot be read.\n"
     u"\"5.jpg\": The file is damaged and cannot be read.\n\"6.jpg\": The file is damaged and cannot be read.\n"
     u"\"7.jpg\": The file is damaged and cannot be read.\n\"8.jpg\": The file is damaged and cannot be read.\n"
     u"\"9.jpg\": The file is damaged and cannot be read.\n\"10.jpg\": The file is damaged and cannot be read.\n...\n\n"
     u"Files not written (1):\n\"12.png\": The disk is full, or the file could not be written to it.",
     u"批量处理完成。\n图片总数：12\n成功：0\n失败：12\n\n无法读取的源文件（11）：\n“1.jpg”：该文件已损坏，无法读取。\n"
     u"“2.jpg”：该文件已损坏，无法读取。\n“3.jpg”：该文件已损坏，无法读取。\n“4.jpg”：该文件已损坏，无法读取。\n"
     u"“5.jpg”：该文件已损坏，无法读取。\n“6.jpg”：该文件已损坏，无法读取。\n“7.jpg”：该文件已损坏，无法读取。\n"
     u"“8.jpg”：该文件已损坏，无法读取。\n“9.jpg”：该文件已损坏，无法读取。\n“10.jpg”：该文件已损坏，无法读取。\n……\n\n"
     u"未能写出的文件（1）：\n“12.png”：磁盘已满，或无法写入该文件。"},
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

// Runs each message twice, in Chinese first and then in English. The Chinese text is checked for
// its punctuation even where no full text is given for it.
TEST(ComposedTexts, EachMessageIsPunctuatedAsItsLanguage)
{
    // Must come before the first message is composed, as the composers read the language table.
    LoadEnglishTexts();
    for (const TComposed& M : Messages) {
        SCOPED_TRACE(M.What);
        // A global that the composers read on each call, so it has to be set before Compose runs
        // and not after.
        LangColumn = 0;
        const String Chinese = M.Compose();
        // The function answers with a description of what it found, so an empty answer is the good
        // one and a failure prints the fault itself.
        EXPECT_EQ(chinese_text::PunctuationFaults(Chinese), "") << UTF8Encode(Chinese);
        // Compared as UTF-8, so that a failure prints readable text on both sides.
        if (M.Chinese) EXPECT_EQ(UTF8Encode(Chinese), UTF8Encode(M.Chinese));
        // The same function is run again: nothing of the Chinese result may be kept for the
        // English one.
        LangColumn = 2;
        if (M.English) EXPECT_EQ(UTF8Encode(M.Compose()), UTF8Encode(M.English));
    }
}

namespace {

size_t Count(const String& Text, const String& Piece)
{
    size_t N = 0;
    // Moves on by one character after a find and not by the length of Piece, so overlapping finds
    // count too: "aa" is found twice in "aaa".
    for (size_t At = Text.find(Piece); At != String::npos; At = Text.find(Piece, At + 1)) ++N;
    return N;
}

// Each of Names that Text holds stands quoted as the language quotes
// (QuotedName), never bare; the first is there.
void ExpectNamesQuoted(const String& Text, std::initializer_list<String> Names)
{
    // Guards the comparison below, which would also hold for a message that does not name the file
    // at all.
    EXPECT_GE(Count(Text, QuotedName(*Names.begin())), 1u) << UTF8Encode(Text);
    // A quoted name contains the bare one, so the two counts are equal only if each occurrence is
    // quoted. One quoted and one bare give 2 against 1. A name the message does not use gives 0 on
    // both sides and passes.
    for (const String& N : Names)
        EXPECT_EQ(Count(Text, N), Count(Text, QuotedName(N))) << "a name stands bare: " << UTF8Encode(Text);
}

}  // namespace

// Every composer that takes a file's or a folder's name names it one way, in
// both languages: quoted, never bare. The rows of the table that take a name
// themselves are checked below, each of them.
TEST(ComposedTexts, EveryMessageNamesItsFileQuoted)
{
    // Loaded here as well, so that the test does not depend on another one having run before it.
    LoadEnglishTexts();
    // Neither name is part of the other, so counting one never counts the other.
    const String Name = u"C:\\图库\\Files\\g01.jpg", Other = u"D:\\kept\\b.vuxa";
    // A function, because the text must be read after the loop below has set the language.
    auto Cause = [] { return GetLangText(MainText::DiskNotWritten); };
    // The functions capture the two names and Cause by reference; they are run only inside this
    // test, while those are alive.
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
         [&] {
             // The names change places here: Other is the picture and Name the document file
             // inside the cause. Name has to appear in the message either way, since it is the one
             // the check insists on.
             return PictureNotSavedText(Other,
                                        Format(GetLangText(MainText::UnreadDocumentFileNotAside), {Name, Cause()}));
         }},
        {"another picture's document file kept aside at a save as",
         [&] { return Format(GetLangText(MainText::OtherPicturesDocumentFileKept), {Name, Other}); }},
        {"the settings not written", [&] { return SettingsNotWrittenText({{Name, Cause()}, {Other, Cause()}}); }},
        {"the gallery's files and the settings not written",
         [&] { return SettingsNotWrittenText({{Name, Cause(), TFileFailureKind::Gallery}, {Other, Cause()}}); }},
        {"a settings file that stays unread",
         [&] { return SettingsNotWrittenText({{Name, Cause(), TFileFailureKind::NotKept}}); }},
        {"a settings file the start could not open, and a damaged one that stays",
         [&] {
             // One failure of each kind, so the names are checked under two different headings of
             // one message.
             return SettingsNotWrittenText(
                 {{Name, Cause(), TFileFailureKind::NotOpened}, {Other, Cause(), TFileFailureKind::DamagedStays}});
         }},
        {"a damaged table file kept aside at the start",
         [&] {
             // The second name is the copy's, which has to be quoted like the name of the damaged
             // file.
             return StartFilesNotReadText({{Name, TFileFault::None, MainText::HoldsHotkeys,
                                            TStartFileState::KeptAside, Other}});
         }},
        {"table files not read at the start",
         [&] {
             // Two files give the plural form of the heading, with one name in each paragraph.
             return StartFilesNotReadText(
                 {{Name, TFileFault::InUse, MainText::HoldsSettings}, {Other, TFileFault::Other, MainText::HoldsHotkeys}});
         }},
        {"a skin that could not be read", [&] { return SkinChoice::SkinUnreadableText(Name, String()); }},
        {"the chosen skin unreadable at start",
         [&] { return SkinChoice::SkinUnreadableAtStartText(u"Laconic", Name, String()); }},
        {"a save under the name of an open document",
         [&] {
             return SaveAsOpenRefusal(Name, GetLangText(MainText::TheFile), GetLangText(MainText::IsOpenChooseAnother));
         }},
        {"the save question", [&] { return SaveChangesQuestion(Name); }},
        {"the question before a document is deleted", [&] { return DeleteDocumentQuestion(Name); }},
        {"an image the gallery could not add",
         [&] { return Gallery::AddFailureMessage(PictureRefusalText(Name, GetLangText(GalleryText::FileDamaged))); }},
        {"an image the gallery could not store",
         [&] { return Gallery::StoreFailureMessage(Name, Gallery::StoreFailureCause(Other, Cause()), 1, 2); }},
        {"the gallery's disk full",
         [&] { return Gallery::StoreFailureMessage(Name, Format(GetLangText(GalleryText::DiskFull), {u"D:", Other}), 1, 2); }},
        {"the gallery's tables not written", [&] { return Gallery::SaveFailureMessage(Name, Cause()); }},
        {"a gallery folder the shared row cannot hold", [&] { return Gallery::UnstorableFolderMessage(Name); }},
        {"the gallery's catalogue kept aside", [&] { return Gallery::CatalogUnreadMessage(Name, Other, String()); }},
        {"the gallery's catalogue not kept aside", [&] { return Gallery::CatalogUnreadMessage(Name, String(), Cause()); }},
        {"a gallery folder that is gone", [&] { return Gallery::FolderGoneMessage(Name); }},
        {"the batch's summary",
         [&] {
             // Built inside the function so that its causes are in the language of the pass. One
             // name goes to the unread sources and the other to the files not written, so both
             // lists of the summary are checked.
             BatchProcess::TBatchResult R;
             R.Total = R.Failed = 2;
             R.Unread = {{Name, GetLangText(CommonText::FileNotPicture)}};
             R.NotWritten = {{Other, Cause()}};
             return BatchProcess::SummaryText(R);
         }},
    };
    // The two columns of the language table that these tests use: 0 for Chinese, 2 for English.
    for (const Integer Column : {0, 2}) {
        LangColumn = Column;
        for (const auto& M : Messages) {
            // The trace names the language too, as the same message may be right in one and wrong
            // in the other.
            SCOPED_TRACE(std::string(M.What) + (Column == 0 ? " (Chinese)" : " (English)"));
            // Both names are given for each message. For one that uses only the first, the second
            // is simply not found, which counts as no fault.
            ExpectNamesQuoted(M.Compose(), {Name, Other});
        }
    }
}

// What a %s of a row of the table takes where it is not a name (of a file, a
// folder, a skin or a printer). Every other %s of the table takes a name, so
// that a row added with one is held to quoting it as soon as it is there.
namespace {

// Name is what a placeholder is taken for unless a row is listed otherwise; the other kinds are
// filled with a plain value and are not checked for quotes.
enum class TSlot { Name, Number, Cause, Drive, Font };

// Names one row of the language table by its group and its place in the group, the same two
// numbers the walk over the table counts with.
struct TRowSlots {
    Integer Group, Row;
    std::vector<TSlot> Slots;  // each %s of the row in turn
};

// Lets a row be listed by its enum value: the type of the value gives the group and the value
// gives the row, so the list needs no bare numbers that would shift when a row is added.
template <class TText>
TRowSlots RowSlots(TText Text, std::vector<TSlot> Slots)
{
    return {TLangGroupOf<TText>::Group, LangRow(Text), std::move(Slots)};
}

// The kinds of a text's placeholders in turn, as Format reads them: 's' a
// text, 'd' a number; another letter, or '?' for a placeholder that picks its
// argument by number or takes its width from one. A '%' before no letter is
// no placeholder.
std::string Placeholders(const String& Text)
{
    // One letter for each placeholder, in order: "%d of %s" gives "ds", "100%% of %s" gives "s",
    // and "%1:s" gives "?".
    std::string Kinds;
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'%') continue;
        // A doubled percent sign is a literal one. Both characters are passed over, or the second
        // would be taken for the start of a placeholder.
        if (I + 1 < Text.size() && Text[I + 1] == u'%') {
            ++I;
            continue;
        }
        size_t J = I + 1;
        bool Plain = true;
        // Runs over the digits and signs that may stand between the percent sign and its letter. A
        // colon picks an argument by number and a star takes the width from one; either means the
        // arguments can no longer be counted off in order, so Plain is lost.
        for (; J < Text.size() && String(u"0123456789-.:*").find(Text[J]) != String::npos; ++J)
            Plain = Plain && Text[J] != u':' && Text[J] != u'*';
        // The end of the text or another sign ends the search without a placeholder, as in "50%
        // of". The bit added to the letter makes it lower case, so %S and %s count as the same
        // kind.
        if (J < Text.size() && ((Text[J] >= u'a' && Text[J] <= u'z') || (Text[J] >= u'A' && Text[J] <= u'Z')))
            Kinds += Plain ? static_cast<char>(Text[J] | 0x20) : '?';
        // Goes on behind the character where the search ended; at the end of the text this also
        // ends the loop.
        I = J;
    }
    return Kinds;
}

}  // namespace

// Every row of the language table whose placeholder takes a name quotes it,
// in both languages: the rows are found in the table itself, so a row that
// loses its quotes, or a new row that never had them, fails here.
TEST(ComposedTexts, EveryRowThatTakesANameQuotesIt)
{
    // Must run before the walk, which reads the number of groups and rows from the loaded table.
    LoadEnglishTexts();
    using enum TSlot;
    // Lists only rows with a %s that takes something other than a name. Each entry has to describe
    // every %s of its row in order, names included, as it replaces the assumption that all of them
    // are names. Numbers are listed where they arrive as text, such as 30,000,000; a %d needs no
    // entry.
    const TRowSlots OtherSlots[] = {
        RowSlots(CommonText::NumberOutOfRange, {Number, Number}),
        RowSlots(CommonText::WholeNumberOutOfRange, {Number, Number}),
        RowSlots(MainText::PictureOverPixelLimit, {Number}),
        RowSlots(MainText::PictureTooLarge, {Number}),
        RowSlots(MainText::DocumentNotRead, {Name, Cause}),
        RowSlots(MainText::DocumentNotRestored, {Cause}),
        RowSlots(MainText::DocumentObjectPicturesOver, {Number}),
        RowSlots(MainText::DocumentOriginalOver, {Number}),
        RowSlots(MainText::DocumentPicturesFull, {Number}),
        RowSlots(MainText::TransformOverPixelLimit, {Number}),
        RowSlots(MainText::PictureWouldPassLimit, {Number}),
        RowSlots(MainText::PictureObjectsFull, {Number}),
        RowSlots(MainText::ClipboardPictureTooLarge, {Number}),
        // Fonts are quoted by the message's composer (FontReplacedText).
        RowSlots(MainText::FontDrawnInstead, {Font, Font}),
        // The system's reason a rename failed.
        RowSlots(MainText::UnreadDocumentFileNotAside, {Name, Cause}),
        RowSlots(MainText::UnreadFileNotKept, {Name, Cause}),
        RowSlots(MainText::WhyNoCopyKept, {Cause}),
        RowSlots(GalleryText::DiskFull, {Drive, Name}),
        RowSlots(GalleryText::DamagedFileNotKept, {Cause}),
    };
    // Three different names, as many as the placeholders a row may have here. The last has a blank
    // in it, where a missing quote would be hardest to see in a message.
    const String Names[] = {u"C:\\图库\\Files\\g01.jpg", u"D:\\kept\\b.vuxa", u"E:\\c d.png"};
    for (const Integer Column : {0, 2}) {
        LangColumn = Column;
        // Counted anew for each language, so that neither can pass on what was found in the other.
        size_t NamesPlaced = 0, OthersSeen = 0;
        // Takes the groups and rows from the table and not from a list, so a row added later is
        // checked without a change to this test.
        for (Integer G = 0; G < LangTable->PropCount(); ++G)
            for (Integer I = 0; I < LangTable->GetProp(G)->Value(); ++I) {
                const String Row = GetLangText(G, I);
                // Worked out for each language separately, since a translation may order or write
                // its placeholders differently.
                const std::string Kinds = Placeholders(Row);
                const size_t Texts = std::count(Kinds.begin(), Kinds.end(), 's');
                // Rows without a text placeholder have no place for a name; this also skips rows
                // that hold only numbers.
                if (Texts == 0) continue;
                SCOPED_TRACE(testing::Message() << "group " << G << " row " << I
                                                << (Column == 0 ? " (Chinese): " : " (English): ") << UTF8Encode(Row));
                // The strict assumption first: each %s takes a name and must be quoted. Only an
                // entry in the list above can relax it.
                std::vector<TSlot> Slots(Texts, Name);
                for (const TRowSlots& O : OtherSlots)
                    if (O.Group == G && O.Row == I) {
                        // Counted so that the end of the pass can tell whether each listed row was
                        // met in the table.
                        ++OthersSeen;
                        Slots = O.Slots;
                    }
                // Three reasons not to fill the row: the list describes another number of texts
                // than the row has, a placeholder is neither a text nor a number, or there are
                // more than the three that can be passed on below.
                if (Slots.size() != Texts || Kinds.find_first_not_of("sd") != std::string::npos || Kinds.size() > 3) {
                    // Reports the row and goes on with the next one, so one run shows all the rows
                    // that need an entry.
                    ADD_FAILURE() << "the row's placeholders are not the ones listed above, or not ones this check "
                                     "fills: say what each takes";
                    continue;
                }
                std::vector<TVarRec> Args;
                std::vector<String> Placed;
                // K counts all placeholders and S only the text ones, because the slots describe
                // no numbers. In "%d of %s" the text is at K = 1 but takes slot 0.
                for (size_t K = 0, S = 0; K < Kinds.size(); ++K) {
                    if (Kinds[K] == 'd') {
                        // The value does not matter; it only has to fill the place so that the
                        // arguments after it stay in step.
                        Args.emplace_back(7);
                        continue;
                    }
                    switch (Slots[S++]) {
                    // Takes the next name not used yet, so two names in one row differ and can be
                    // told apart. The limit of three placeholders keeps the index inside Names.
                    case Name: Placed.push_back(Names[Placed.size()]); Args.emplace_back(Placed.back()); break;
                    case Number: Args.emplace_back(u"30,000,000"); break;
                    case Cause: Args.emplace_back(GetLangText(MainText::DiskNotWritten)); break;
                    case Drive: Args.emplace_back(u"F:"); break;
                    case Font: Args.emplace_back(u"C059"); break;
                    }
                }
                // Format is given a braced list, whose length has to be written out, so there is
                // one call for each number of arguments. The checks above leave between one and
                // three.
                const String Said = Args.size() == 1   ? Format(Row, {Args[0]})
                                    : Args.size() == 2 ? Format(Row, {Args[0], Args[1]})
                                                       : Format(Row, {Args[0], Args[1], Args[2]});
                for (const String& N : Placed) {
                    // Together with the next line this says that the name is there once and that
                    // this one place is quoted. If the row loses its quotes, this line still
                    // passes and the next one fails.
                    EXPECT_EQ(Count(Said, N), 1u) << UTF8Encode(Said);
                    EXPECT_EQ(Count(Said, QuotedName(N)), 1u) << "a name stands bare: " << UTF8Encode(Said);
                }
                NamesPlaced += Placed.size();
            }
        // A table read empty, or one no row of which takes a name, checks nothing.
        EXPECT_GT(NamesPlaced, 0u);
        // A listed row that no longer has a %s is skipped before it is counted, so the number
        // falls short and the outdated entry shows.
        EXPECT_EQ(OthersSeen, std::size(OtherSlots)) << "a row listed above has no %s in the table";
    }
    // The language is global and stays set after the test, so it is left at English.
    LangColumn = 2;
}

// The pieces themselves, in both languages: a name is quoted, a label ends in
// the language's colon, and English puts a blank where the texts lack one.
TEST(ComposedTexts, ThePiecesOfAComposedMessage)
{
    // The first half checks Chinese and the second English, with the language switched in between.
    LoadEnglishTexts();
    LangColumn = 0;
    EXPECT_EQ(QuotedName(u"a.jpg"), u"“a.jpg”");
    EXPECT_EQ(Labelled(u"错误", u"a"), u"错误：a");
    EXPECT_EQ(LabelColon(), u"：");
    // Chinese words are joined with nothing between them, where English would get a blank.
    EXPECT_EQ(JoinWords(u"是否删除", u"“a”"), u"是否删除“a”");
    EXPECT_EQ(Counted(u"对象", 7), u"对象（7）");
    EXPECT_EQ(Ellipsis(), u"……");
    EXPECT_EQ(Sentence(u"图库文件夹"), u"图库文件夹。");
    // The order is a heading, the quoted name on the next line, then a blank line and the cause.
    EXPECT_EQ(FileMessage(u"无法保存：", u"a.jpg", u"原因。"), u"无法保存：\n“a.jpg”\n\n原因。");
    // With no heading and no cause only the quoted name is left; the line breaks that would set
    // them apart go too.
    EXPECT_EQ(FileMessage(String(), u"a.jpg", String()), u"“a.jpg”");
    // The second argument asks for the text as a label, which adds the colon of the language.
    EXPECT_EQ(GetLangText(CommonText::Error, true), u"错误：");
    LangColumn = 2;
    EXPECT_EQ(QuotedName(u"a.jpg"), u"\"a.jpg\"");
    EXPECT_EQ(Labelled(u"Error", u"a"), u"Error: a");
    EXPECT_EQ(LabelColon(), u":");
    // A blank is added only where two words would touch: after Delete and before "is open.". None
    // is added if one side already has a blank or a line break there, if a question mark follows,
    // or if the first piece is empty.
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
    EXPECT_EQ(Ellipsis(), u"...");
    EXPECT_EQ(Sentence(u"Gallery folder"), u"Gallery folder.");
    // The same layout as in Chinese; only the quotation marks differ.
    EXPECT_EQ(FileMessage(u"Not saved:", u"a.jpg", u"Why."), u"Not saved:\n\"a.jpg\"\n\nWhy.");
}
