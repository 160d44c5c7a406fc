// LangTexts: the names of the interface texts the program asks for, one
// enumeration per group of the language table "DbLang" (resources/lang/texts.tsv).
// The numbers are the rows the table keeps within its group: they never
// change, and a text added to the table gets its name here. GetLangText
// finds a name's group by its type.
#pragma once

#include "framework/runtime/System.h"

// The text of (Group, Index) in the current language column (the table
// LoadLangTable filled), with ":" appended when AddColon. Raises EListError
// outside the table.
String GetLangText(Integer Group, Integer Index, bool AddColon = false);

// One list per group: X(Name, row within the group). The lists also let the
// tests walk every name against the built table.

// Group 0: the texts every window shares: titles, buttons, menus, the gallery's categories.
#define LM_COMMON_TEXTS(X) \
    X(Confirm, 0) \
    X(Notice, 1) \
    X(Error, 2) \
    X(Ok, 6) \
    X(Cancel, 7) \
    X(Delete, 9) \
    X(Edit, 17) \
    X(SaveAs, 19) \
    X(Rename, 27) \
    X(ChooseSourceFolder, 30) \
    X(ChooseFolder, 31) \
    X(Ascending, 35) \
    X(Descending, 36) \
    X(Pixels, 37) \
    X(SelectAll, 40) \
    X(InvertSelection, 41) \
    X(OpenContainingFolder, 44) \
    X(CopyPath, 45) \
    X(CopyFile, 46) \
    X(DoNotRemindMe, 57) \
    X(Continue, 58) \
    X(Close, 59) \
    X(Categories, 60) \
    X(NewCategory, 62) \
    X(NewSubcategory, 63) \
    X(DeleteCategory, 65) \
    X(DeleteCategoryQuestion, 68) \
    X(DeleteCategoryQuestionEnd, 69) \
    X(NewCategoryName, 72) \
    X(ImageFiles, 83) \
    X(Off, 105) \
    X(HotkeyNotSwitchedOn, 106) \
    X(HotkeyNotChanged, 107) \
    X(NumberOutOfRange, 108) \
    X(About, 150) \
    X(StandardEdition, 155) \
    X(Exit, 194) \
    X(HideMainWindow, 195) \
    X(ShowMainWindow, 196) \
    X(CloseToTrayNotice, 197) \
    /* Why a picture file gives no picture, or a damaged one (PictureFault). */ \
    X(FileNotFound, 200) \
    X(FileIsFolder, 201) \
    X(FileNotOpened, 202) \
    X(FileEmpty, 203) \
    X(FileNotPicture, 204) \
    X(PictureDamaged, 205) \
    X(PictureDamagedShown, 206) \
    X(PictureNoMemory, 207) \
    X(WholeNumberOutOfRange, 220) \
    X(FilesNotWritten, 221)

// Group 1: the main window and its dialogs: new picture, sizes, options, colour, gradients.
#define LM_MAIN_TEXTS(X) \
    X(UntitledPicture, 1) \
    X(Pixels, 16) \
    X(FitToWindow, 24) \
    X(ZoomOut, 25) \
    X(ZoomIn, 26) \
    X(OpenGallery, 27) \
    X(ActualSize, 29) \
    X(Ok, 47) \
    X(Cancel, 48) \
    X(SaveAsMenu, 55) \
    X(CanvasSizeCaption, 80) \
    X(CanvasColour, 81) \
    X(CanvasSizeGroup, 82) \
    X(PictureSize, 83) \
    X(AddTakeMargins, 84) \
    X(PictureSizeMenu, 85) \
    X(Transform, 87) \
    X(CloseDocument, 96) \
    X(DeleteDocument, 97) \
    X(Browse, 99) \
    X(GalleryFolder, 100) \
    X(WhenProgramStarts, 101) \
    X(CreateNewBlankImage, 102) \
    X(OpenLastEditedImage, 103) \
    X(OpenDefaultImage, 104) \
    X(DefaultImage, 105) \
    X(MouseWheelCanvas, 108) \
    X(ScrollsImage, 109) \
    X(ZoomsImage, 110) \
    X(ChoosesByItself, 111) \
    X(StartUp, 112) \
    X(General, 113) \
    X(Other, 114) \
    X(DoNotWriteDocument, 115) \
    X(Top, 118) \
    X(Bottom, 119) \
    X(Left, 120) \
    X(Right, 121) \
    X(SelectionOutsidePicture, 125) \
    X(NoDocumentFileWarning, 129) \
    X(NewPicture, 130) \
    X(ChoosePatternFirst, 131) \
    X(Pattern, 132) \
    X(NewColour, 133) \
    X(NewPresets, 134) \
    X(Transparent, 137) \
    X(SaveChangesTo, 149) \
    X(PictureFiles, 150) \
    X(SaveChangesEnd, 151) \
    X(ReplaceExistingFile, 152) \
    X(CloseDocumentHint, 169) \
    X(TheFile, 174) \
    X(IsOpenChooseAnother, 175) \
    X(ClearRuler, 185) \
    X(Lightness, 207) \
    X(Brightness, 210) \
    X(Contrast, 211) \
    X(Saturation, 212) \
    X(Hue, 213) \
    X(BrushDiameter, 234) \
    X(BrushFlow, 235) \
    X(BrushStyle, 236) \
    X(Feather, 237) \
    X(Cyan, 242) \
    X(Red, 243) \
    X(Magenta, 244) \
    X(Green, 245) \
    X(Yellow, 246) \
    X(Blue, 247) \
    X(PreserveLuminosity, 248) \
    X(UnreadableJpeg, 252) \
    X(OnlyPictureTypes, 253) \
    X(PickCloneSourceFirst, 254) \
    X(ChoosePattern, 263) \
    X(ChoosePatternFile, 264) \
    X(Clipboard, 265) \
    X(LastSize, 266) \
    X(ClipboardPictureSize, 267) \
    X(JpegOptions, 280) \
    X(PictureOptions, 281) \
    X(Quality, 282) \
    X(FileSize, 283) \
    X(KeepOptions, 284) \
    X(Bits24, 285) \
    X(Bits32, 286) \
    X(BmpOptions, 287) \
    X(Settings, 290) \
    X(ColourAdjustment, 318) \
    X(BrightnessContrast, 320) \
    X(ColourBalance, 321) \
    X(HueSaturation, 322) \
    X(BatchProcessing, 323) \
    X(FeatherSelection, 330) \
    X(FeatherRadius, 331) \
    X(GradientEditor, 360) \
    X(GradientPresets, 361) \
    X(New, 362) \
    X(Delete, 363) \
    X(Name, 364) \
    X(Gradient, 365) \
    X(Position, 366) \
    X(ColourStop, 367) \
    X(StopColour, 368) \
    X(GradientStartColour, 369) \
    X(GradientEndColour, 370) \
    X(Opacity, 371) \
    X(GradientButton, 372) \
    X(GradientSettingsMenu, 375) \
    X(GradientStyle, 376) \
    X(NoGradient, 377) \
    X(TextureTooLarge, 382) \
    X(TextureSlow, 383) \
    X(PictureSizeIs, 384) \
    X(PictureTooLarge, 385) \
    X(DeleteQuestion, 387) \
    X(AndItsDocumentFile, 388) \
    X(Capture, 389) \
    X(ShowJpegOptions, 390) \
    X(ShowJpegOptionsNote, 391) \
    X(ShowColourUnderCursor, 393) \
    X(FitImagesWhenOpened, 394) \
    X(PictureHasNoSize, 395) \
    X(DefaultText, 396) \
    X(SkinUnreadable, 430) \
    X(PictureNotSaved, 431) \
    X(SettingsNotWritten, 436)

// Group 2: the effect dialogs: shadow, reflection, gradients, textures.
#define LM_EFFECT_TEXTS(X) \
    X(Size, 9) \
    X(Preview, 14) \
    X(Brush, 28) \
    X(Eraser, 29) \
    X(Colour, 30) \
    X(Effects, 31) \
    X(Frames, 32) \
    X(Angle, 33) \
    X(Distance, 34) \
    X(Blur, 35) \
    X(Enlargement, 36) \
    X(Opacity, 37) \
    X(Reflection, 38) \
    X(Height, 39) \
    X(LargePictureEffectQuestion, 40) \
    X(InnerShadow, 44) \
    X(Enable, 45) \
    X(Shadow, 46) \
    X(ObjectGradient, 50) \
    X(Fill, 51) \
    X(Linear, 52) \
    X(GammaCorrection, 59) \
    X(EdgingOnOutlineOnly, 60) \
    X(TextureFileMissing, 61) \
    X(ChooseTexturePicture, 62) \
    X(Amount, 70) \
    X(Direction, 71) \
    X(RoughEdge, 72) \
    X(Presets, 75) \
    X(Scale, 76) \
    X(Horizontal, 77) \
    X(Vertical, 78) \
    X(Reset, 79)

// Group 3: the watermark, the batch processing and the text templates.
#define LM_BATCH_TEXTS(X) \
    X(WatermarkCaption, 0) \
    X(UseWatermark, 1) \
    X(Place, 3) \
    X(TopLeft, 4) \
    X(Single, 19) \
    X(Tiled, 21) \
    X(Angle, 23) \
    X(Opacity, 24) \
    X(PictureFile, 25) \
    X(WatermarkFileMissing, 26) \
    X(TransparentColour, 27) \
    X(WatermarkMenu, 28) \
    X(SourceImages, 50) \
    X(Folder, 51) \
    X(ImagesFound, 52) \
    X(Refresh, 53) \
    X(Output, 54) \
    X(Format, 55) \
    X(Quality, 56) \
    X(ApplyEveryImage, 60) \
    X(ApplyImageSize, 61) \
    X(ApplyWatermark, 62) \
    X(Objects, 63) \
    X(Effects, 64) \
    X(Frames, 65) \
    X(ApplyEveryImageNote, 68) \
    X(Processing, 69) \
    X(Start, 72) \
    X(Stop, 73) \
    X(Close, 74) \
    X(OutputIsSource, 80) \
    X(BatchProcessingFinished, 81) \
    X(Images, 82) \
    X(Written, 83) \
    X(Failed, 84) \
    X(FramesLargerThanImage, 85) \
    X(TextTemplates, 90) \
    X(FirstTemplate, 91)

// Group 4: the print dialog.
#define LM_PRINT_TEXTS(X) \
    X(PrintCaption, 0) \
    X(Printer, 1) \
    X(PrinterSetup, 2) \
    X(PrintedSize, 3) \
    X(ActualSize, 4) \
    X(Automatic, 5) \
    X(FitPage, 6) \
    X(FitWidth, 7) \
    X(FitHeight, 8) \
    X(CustomCm, 9) \
    X(Width, 10) \
    X(Height, 11) \
    X(KeepProportions, 12) \
    X(Orientation, 13) \
    X(Portrait, 14) \
    X(Landscape, 15) \
    X(PlacePage, 16) \
    X(PageMarginsCm, 17) \
    X(Top, 18) \
    X(Bottom, 19) \
    X(Left, 20) \
    X(Right, 21) \
    X(Copies, 22) \
    X(NumberCopies, 23) \
    X(Page, 24) \
    X(PrintButton, 25) \
    X(Cancel, 26) \
    X(PreparingPrint, 27) \
    X(PrintingPage, 28)

// Group 5: the frames, the gallery's restore and the picture options.
#define LM_OPTION_TEXTS(X) \
    X(Frame, 0) \
    X(ThreeDEdge, 10) \
    X(UseTexturePicture, 13) \
    X(ChooseTexturePictureFirst, 14) \
    X(RestoreGallery, 20) \
    X(GalleryRestoredBackup, 21) \
    X(RestoreGalleryLatestBackup, 22) \
    X(GalleryBackupCouldNot, 23) \
    X(Bits1, 25) \
    X(Bits4, 26) \
    X(Bits8, 27) \
    X(Bits16, 28) \
    X(BitDepth, 29)

// Group 6: the gallery.
#define LM_GALLERY_TEXTS(X) \
    X(Gallery, 0) \
    X(Add, 2) \
    X(Edit, 3) \
    X(Insert, 4) \
    X(SortOrder, 11) \
    X(DateAdded, 12) \
    X(SortAutomatically, 18) \
    X(View, 19) \
    X(OpenSelectedInEditor, 28) \
    X(InsertSelectedImages, 38) \
    X(AddImageFiles, 39) \
    X(Selected, 40) \
    X(Images, 41) \
    X(AddingImages, 43) \
    X(CouldNotAddImage, 44) \
    X(ImageCopiedClipboard, 45) \
    X(ThumbnailSize, 49) \
    X(FileDamaged, 51) \
    X(CopyImage, 53) \
    X(DeleteSelectedImages, 54) \
    X(CannotRead, 97) \
    X(ClickNameHint, 98) \
    X(PreparingGalleryWait, 99) \
    X(DiskFull, 125) \
    X(AddingStopped, 126)

// Group 7: the screen capture and the colour picker.
#define LM_CAPTURE_TEXTS(X) \
    X(Width, 6) \
    X(Height, 7) \
    X(ShowOnlyWhileCtrl, 8) \
    X(CaptureRegion, 13) \
    X(CaptureFixedRegion, 15) \
    X(CaptureActiveWindow, 16) \
    X(CaptureMenu, 19) \
    X(CaptureFullScreen, 20) \
    X(NoOpenMenu, 27) \
    X(NoActiveWindow, 28) \
    X(ActiveWindowByHotkey, 29) \
    X(CloseDialogFirst, 31) \
    X(RegionCaptureHotkey, 35) \
    X(ActiveWindowCaptureHotkey, 36) \
    X(MenuCaptureHotkey, 37) \
    X(FullScreenCaptureHotkey, 38) \
    X(FirstSnapText, 41) \
    X(PickColourScreen, 65) \
    X(Copy, 66) \
    X(CloseAfterCopying, 67)

// The groups: number, enumeration, list.
#define LM_TEXT_GROUPS(G) \
    G(0, CommonText, LM_COMMON_TEXTS) \
    G(1, MainText, LM_MAIN_TEXTS) \
    G(2, EffectText, LM_EFFECT_TEXTS) \
    G(3, BatchText, LM_BATCH_TEXTS) \
    G(4, PrintText, LM_PRINT_TEXTS) \
    G(5, OptionText, LM_OPTION_TEXTS) \
    G(6, GalleryText, LM_GALLERY_TEXTS) \
    G(7, CaptureText, LM_CAPTURE_TEXTS)

// The group of the language table that each enumeration names.
template <class TText> struct TLangGroupOf;

#define LM_TEXT_ENUMERATOR(Name, Row) Name = Row,
#define LM_TEXT_GROUP(Number, Type, List) \
    enum class Type : Integer { List(LM_TEXT_ENUMERATOR) }; \
    template <> struct TLangGroupOf<Type> { static constexpr Integer Group = Number; };
LM_TEXT_GROUPS(LM_TEXT_GROUP)
#undef LM_TEXT_GROUP
#undef LM_TEXT_ENUMERATOR

template <class TText, Integer = TLangGroupOf<TText>::Group>
String GetLangText(TText Text, bool AddColon = false)
{
    return GetLangText(TLangGroupOf<TText>::Group, static_cast<Integer>(Text), AddColon);
}

// The text Offset rows after First, for the lists the table keeps in rows
// one after another (the watermark's places, the sort keys, the templates).
template <class TText, Integer = TLangGroupOf<TText>::Group>
String GetLangText(TText First, Integer Offset, bool AddColon = false)
{
    return GetLangText(TLangGroupOf<TText>::Group, static_cast<Integer>(First) + Offset, AddColon);
}
