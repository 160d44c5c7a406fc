// LangTexts: the names of the interface texts the program asks for, one
// enumeration per group of the language table "DbLang" (resources/lang/texts.tsv).
// The numbers are the rows the table keeps within its group: they never
// change, and a text added to the table gets its name here. GetLangText
// finds a name's group by its type.
#pragma once

#include "framework/runtime/System.h"

// The text of (Group, Index) in the current language column (the table
// LoadLangTable filled), with the language's colon (LabelColon) appended when
// AddColon. Raises EListError outside the table.
String GetLangText(Integer Group, Integer Index, bool AddColon = false);

// What the program puts between the texts it composes into one message, in
// the current language: Chinese takes full-width marks with no blank beside
// them ("错误：无法添加图片“a.jpg”"), English ASCII marks and blanks
// ("Error: Could not add the image "a.jpg""). Every composed message goes
// through these, so that it is punctuated as its language is.
// The colon that ends a label: "：" or ":".
String LabelColon();
// A label and what it labels: "标签：值" or "Label: value".
String Labelled(const String& Label, const String& Value);
// A name (a file's, a category's) in quotes: “name” or "name".
String QuotedName(const String& Name);
// Two texts of a sentence, joined: as they are in Chinese; in English with a
// blank between, unless one is there or Second begins with a mark.
String JoinWords(const String& First, const String& Second);
// A sentence with a quoted name in it, between two texts of the table:
// JoinWords(JoinWords(Before, QuotedName(Name)), After).
String NameInText(const String& Before, const String& Name, const String& After);
// A count after a label: "标签（3）" or "Label (3)".
String Counted(const String& Label, Integer Count);
// What ends a list cut short, on a line of its own: "……" or "...".
String Ellipsis();
// A text of the table closed as a sentence: "图库文件夹。" or "Gallery folder.".
String Sentence(const String& Text);
// A message about one file: Headline (when given) on a line of its own, the
// file's name quoted (QuotedName) on the next, a blank line and the Cause
// (when given). Every message that names a file names it quoted, as here.
String FileMessage(const String& Headline, const String& FileName, const String& Cause);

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
    X(EditorTitle, 160) \
    X(EditorTitlePro, 161) \
    X(EditorTitleCapture, 162) \
    X(EditorTitleStandard, 163) \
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
    X(FilesNotWritten, 221) \
    /* A failure whose own message is the program's English (FailureCause). */ \
    X(FileDamaged, 222) \
    X(UnexpectedError, 223)

// Group 1: the main window and its dialogs: new picture, sizes, options, colour, gradients.
#define LM_MAIN_TEXTS(X) \
    X(PasteCopiedPicture, 0) \
    X(UntitledPicture, 1) \
    X(OpenPicture, 2) \
    X(CopyPicture, 3) \
    X(CopyPictureToClipboard, 4) \
    X(CopyPictureWithoutObjects, 5) \
    X(PasteFromClipboard, 6) \
    X(PasteFromFile, 7) \
    X(RotateOrFlipPicture, 8) \
    X(Rotate90Left, 9) \
    X(Rotate90Right, 10) \
    X(Rotate180, 11) \
    X(FlipHorizontally, 12) \
    X(FlipVertically, 13) \
    X(Gallery, 14) \
    X(Canvas, 15) \
    X(Pixels, 16) \
    X(SavePicture, 17) \
    X(Redo, 18) \
    X(Undo, 19) \
    X(Rotate, 20) \
    X(Copy, 21) \
    X(Outline, 22) \
    X(Fill, 23) \
    X(FitToWindow, 24) \
    X(ZoomOut, 25) \
    X(ZoomIn, 26) \
    X(OpenGallery, 27) \
    X(More, 28) \
    X(ActualSize, 29) \
    X(Arrow, 31) \
    X(FreeCurve, 33) \
    X(Ellipse, 35) \
    X(Line, 37) \
    X(Polygon, 38) \
    X(HighlightArea, 40) \
    X(TextShape, 41) \
    X(Callout, 42) \
    X(Rectangle, 43) \
    X(FreeShape, 44) \
    X(DefaultButton, 46) \
    X(Ok, 47) \
    X(Cancel, 48) \
    X(AllProperties, 49) \
    X(OpacityProperty, 50) \
    X(OutlineColour, 51) \
    X(FillColour, 52) \
    X(LineStyle, 53) \
    X(Editable, 54) \
    X(SaveAsMenu, 55) \
    X(PencilStrokesStayObjects, 56) \
    X(OutlineWidth, 57) \
    X(MagicTools, 58) \
    X(Selection, 59) \
    X(File, 60) \
    X(Image, 61) \
    X(VectorTools, 62) \
    X(Properties, 63) \
    X(Styles, 64) \
    X(Text, 65) \
    X(BasicTools, 66) \
    X(Flip, 67) \
    X(CopyProperties, 68) \
    X(PasteProperties, 69) \
    X(BringToFront, 70) \
    X(SendToBack, 71) \
    X(MergeIntoPicture, 72) \
    X(MergeAllIntoPicture, 73) \
    X(Cut, 74) \
    X(EditCopy, 75) \
    X(Paste, 76) \
    X(EditDelete, 77) \
    X(SelectAllObjects, 78) \
    X(EditCrop, 79) \
    X(CanvasSizeCaption, 80) \
    X(CanvasColour, 81) \
    X(CanvasSizeGroup, 82) \
    X(PictureSize, 83) \
    X(AddTakeMargins, 84) \
    X(PictureSizeMenu, 85) \
    X(ReplacePicture, 86) \
    X(Transform, 87) \
    X(SelectWholePicture, 88) \
    X(Skew, 89) \
    X(ColourDepth, 92) \
    X(StatusPictureSize, 93) \
    X(EditInvertSelection, 94) \
    X(CopyToClipboard, 95) \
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
    X(PictureOverPixelLimit, 123) \
    X(SelectionOutsidePicture, 125) \
    X(ReplaceOriginal, 126) \
    X(ReplaceOriginalQuestion, 127) \
    X(NoDocumentFileWarning, 129) \
    X(NewPicture, 130) \
    X(ChoosePatternFirst, 131) \
    X(Pattern, 132) \
    X(NewColour, 133) \
    X(NewPresets, 134) \
    X(Transparent, 137) \
    X(Symbols, 140) \
    X(Nature, 141) \
    X(Decorations, 142) \
    X(SaveChangesTo, 149) \
    X(PictureFiles, 150) \
    X(SaveChangesEnd, 151) \
    X(ReplaceExistingFile, 152) \
    X(NoPrinterFound, 155) \
    X(PictureFileUnreadable, 156) \
    X(PresetText, 160) \
    X(TextFontFace, 161) \
    X(CloseDocumentHint, 169) \
    X(TheFile, 174) \
    X(IsOpenChooseAnother, 175) \
    X(ExportOriginal, 176) \
    X(RGBAdjustment, 177) \
    X(SkewAmount, 180) \
    X(CustomRotation, 181) \
    X(RotationAngle, 182) \
    X(SmoothStrokes, 184) \
    X(ClearRuler, 185) \
    X(ArrowType, 186) \
    X(BringForward, 190) \
    X(SendBackward, 191) \
    X(Arrange, 192) \
    X(Align, 193) \
    X(AlignLeft, 194) \
    X(CentreHorizontally, 195) \
    X(AlignRight, 196) \
    X(AlignTop, 197) \
    X(CentreVertically, 198) \
    X(AlignBottom, 199) \
    X(SelectSameKind, 200) \
    X(SaveCropSize, 201) \
    X(ApplyCropSize, 202) \
    X(NewPictureFromSelection, 203) \
    X(ConvertToPictureObject, 204) \
    X(Lightness, 207) \
    X(Restore, 208) \
    X(Brightness, 210) \
    X(Contrast, 211) \
    X(Saturation, 212) \
    X(Hue, 213) \
    X(GoBackToOriginal, 214) \
    X(Guides, 215) \
    X(AddHorizontalGuide, 216) \
    X(AddVerticalGuide, 217) \
    X(ClearGuides, 218) \
    X(LockGuides, 219) \
    X(RectangleSelection, 220) \
    X(RoundedRectangleSelection, 221) \
    X(EllipseSelection, 222) \
    X(PolygonSelection, 223) \
    X(LassoSelection, 224) \
    X(MagicWand, 225) \
    X(SelectByColour, 226) \
    X(BrushSelection, 227) \
    X(SelectAll, 228) \
    X(InvertSelection, 229) \
    X(Contiguous, 231) \
    X(Tolerance, 232) \
    X(AntiAliasing, 233) \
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
    X(Effects, 250) \
    X(Frames, 251) \
    X(UnreadableJpeg, 252) \
    X(OnlyPictureTypes, 253) \
    X(PickCloneSourceFirst, 254) \
    X(Language, 255) \
    X(Help, 256) \
    X(UnitPixels, 260) \
    X(UnitInches, 261) \
    X(UnitMillimetres, 262) \
    X(ChoosePattern, 263) \
    X(ChoosePatternFile, 264) \
    X(Clipboard, 265) \
    X(LastSize, 266) \
    X(ClipboardPictureSize, 267) \
    X(LoadSelection, 270) \
    X(SaveSelection, 271) \
    X(LoadSelectionCaption, 272) \
    X(SaveSelectionCaption, 273) \
    X(FixedRatio, 275) \
    X(RatioOfPicture, 276) \
    X(FreeRatio, 277) \
    X(CopyMerged, 278) \
    X(JpegOptions, 280) \
    X(PictureOptions, 281) \
    X(Quality, 282) \
    X(FileSize, 283) \
    X(KeepOptions, 284) \
    X(Bits24, 285) \
    X(Bits32, 286) \
    X(BmpOptions, 287) \
    X(Settings, 290) \
    X(Cool, 291) \
    X(Rire, 292) \
    X(Laconic, 293) \
    X(Charm, 294) \
    X(Skins, 295) \
    X(Forum, 296) \
    X(Menu, 297) \
    X(About, 298) \
    X(Pencil, 300) \
    X(Brush, 301) \
    X(CloneStamp, 302) \
    X(Hand, 303) \
    X(Ruler, 304) \
    X(Eraser, 307) \
    X(FillTool, 308) \
    X(Zoom, 309) \
    X(Crop, 310) \
    X(ShadowEffect, 311) \
    X(ReflectionEffect, 312) \
    X(GradientEffect, 313) \
    X(InvertColours, 316) \
    X(Greyscale, 317) \
    X(ColourAdjustment, 318) \
    X(BrightnessContrast, 320) \
    X(ColourBalance, 321) \
    X(HueSaturation, 322) \
    X(BatchProcessing, 323) \
    X(FeatherSelection, 330) \
    X(FeatherRadius, 331) \
    X(AddPolygonNode, 332) \
    X(SelectAndMoveShape, 340) \
    X(EditNodes, 341) \
    X(RotateAndSkewShape, 342) \
    X(AddNode, 343) \
    X(DeleteNode, 344) \
    X(SmoothNode, 347) \
    X(CornerNode, 348) \
    X(HideTangents, 349) \
    X(CloseShape, 350) \
    X(BreakNode, 351) \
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
    X(EditGradient, 373) \
    X(GradientSettingsMenu, 375) \
    X(GradientStyle, 376) \
    X(NoGradient, 377) \
    X(WatermarkTooLarge, 381) \
    X(TextureTooLarge, 382) \
    X(TextureSlow, 383) \
    X(PictureSizeIs, 384) \
    X(PictureTooLarge, 385) \
    X(DeleteQuestion, 387) \
    X(AndItsDocumentFile, 388) \
    X(Capture, 389) \
    X(ShowJpegOptions, 390) \
    X(ShowJpegOptionsNote, 391) \
    X(ShowOrHideRight, 392) \
    X(ShowColourUnderCursor, 393) \
    X(FitImagesWhenOpened, 394) \
    X(PictureHasNoSize, 395) \
    X(DefaultText, 396) \
    X(SkinUnreadable, 430) \
    X(SkinUnreadableAtStart, 432) \
    X(PictureNotSaved, 431) \
    X(SettingsNotWritten, 436) \
    X(CanvasWouldBeEmpty, 475) \
    X(DocumentNotRead, 540) \
    X(DocumentNotRestored, 541) \
    X(DocumentObjectsOver, 542) \
    X(DocumentFileRowsOver, 543) \
    X(DocumentSelectionsOver, 544) \
    X(DocumentObjectCellsOver, 545) \
    X(DocumentFileCellsOver, 546) \
    X(DocumentSelectionCellsOver, 547) \
    X(DocumentFileTextOver, 548) \
    X(DocumentObjectTextOver, 549) \
    X(DocumentSelectionTextOver, 550) \
    X(DocumentPartTooLarge, 551) \
    X(DocumentPictureDamaged, 552) \
    X(DocumentLengthDamaged, 553) \
    X(DocumentShorter, 554) \
    X(DocumentFileNotDeciphered, 555) \
    X(DocumentObjectPicturesOver, 556) \
    X(DocumentOriginalOver, 557) \
    X(DocumentNoPicture, 558) \
    X(DocumentFileNotEnciphered, 559) \
    X(FileNotCreated, 560) \
    X(DiskNotWritten, 561) \
    X(FolderNotWritable, 562) \
    X(NotEnoughMemory, 563) \
    X(DocumentObjectsFull, 564) \
    X(SavedSelectionsFull, 565) \
    X(DocumentPicturesFull, 566) \
    X(TransformOverPixelLimit, 567) \
    X(PictureWouldPassLimit, 568) \
    X(DocumentCutShort, 580) \
    X(PictureNotItsDocument, 581) \
    X(PictureNotItsDocumentLeft, 582) \
    X(DocumentRecordDamaged, 583) \
    X(PictureObjectsFull, 590) \
    X(ClipboardPictureTooLarge, 591) \
    X(FontDrawnInstead, 600) \
    X(PictureNotWritten, 615) \
    X(UnreadDocumentFileKept, 616) \
    X(UnreadDocumentFileNotAside, 617) \
    X(OtherPicturesDocumentFileKept, 618) \
    X(UnreadFileNotKept, 622) \
    X(FileInUse, 623) \
    X(FileAccessDenied, 624) \
    X(FileFolderGone, 625) \
    X(FolderHoldsFileName, 626) \
    X(StartFileNotRead, 627) \
    X(SettingsNotReadNotWritten, 628) \
    X(GalleryNotWritten, 629) \
    X(FolderTakesNoFile, 650) \
    X(LinkLeadsNowhere, 651) \
    X(StartFilesNotRead, 652) \
    X(HoldsSettings, 653) \
    X(HoldsOpenPictures, 654) \
    X(HoldsHotkeys, 655) \
    X(HoldsObjectDefaults, 656) \
    X(HoldsShadowPresets, 657) \
    X(HoldsObjectGradients, 658) \
    X(HoldsGradients, 659) \
    X(HoldsSelectionTools, 660) \
    X(HoldsTextTemplates, 661) \
    X(UnreadNotWrittenOver, 662) \
    X(StartFileKeptAside, 663) \
    X(StartFilesKeptAside, 664) \
    X(StartFileNotKept, 665) \
    X(StartFilesNotKept, 666) \
    X(DamagedCopyKeptAs, 667) \
    X(WhyNoCopyKept, 668) \
    X(NotOpenedNotWrittenOver, 669) \
    X(DamagedNotReplaced, 670) \
    X(SettingsNotWrittenNoneEarlier, 671) \
    X(FileReadOnly, 680)

// Group 2: the effect dialogs: shadow, reflection, gradients, textures.
#define LM_EFFECT_TEXTS(X) \
    X(Bulge, 0) \
    X(Warp, 1) \
    X(RedEyeRemoval, 2) \
    X(Highlighter, 3) \
    X(Mosaic, 4) \
    X(EffectBrush, 5) \
    X(Strength, 6) \
    X(BrushAmount, 8) \
    X(Size, 9) \
    X(Colouring, 10) \
    X(Colorize, 11) \
    X(Bokeh, 12) \
    X(Preview, 14) \
    X(NoiseAmount, 16) \
    X(Monochrome, 18) \
    X(BrushSize, 19) \
    X(CellSize, 20) \
    X(Radius, 21) \
    X(BrushColour, 22) \
    X(Erase, 23) \
    X(Style, 24) \
    X(Whiten, 25) \
    X(Hair, 26) \
    X(Sharpness, 27) \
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
    X(Reset, 79) \
    X(Saturation, 87) \
    X(Sharpen, 88) \
    X(BlurTool, 89) \
    X(Twirl, 90) \
    X(Dodge, 91) \
    X(Burn, 92)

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
    X(SourcesNotRead, 86) \
    X(NotProcessed, 87) \
    X(StoppedAtFileNotWritten, 88) \
    X(TextTemplates, 90) \
    X(FirstTemplate, 91) \
    X(Template2, 92) \
    X(Template3, 93) \
    X(InsertTodaysDate, 94)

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
    X(PrintingPage, 28) \
    /* A print that failed, and why. */ \
    X(PictureNotPrinted, 29) \
    X(PrinterNotOpened, 30) \
    X(PrinterSettingsNotRead, 31) \
    X(PrintNotStarted, 32) \
    X(PageNotStarted, 33) \
    X(PictureNotTaken, 34) \
    X(PrintNotFinished, 35) \
    /* What did not happen when the printer failed on the dialog's other roads. */ \
    X(PrinterNotChosen, 36) \
    X(CopiesNotSet, 37) \
    X(OrientationNotChanged, 38) \
    X(PrinterNotSetUp, 39) \
    X(PrinterNotShown, 40) \
    X(PrinterNotReached, 41)

// Group 5: the frames, the gallery's restore and the picture options.
#define LM_OPTION_TEXTS(X) \
    X(Frame, 0) \
    X(Outer, 1) \
    X(Middle, 2) \
    X(Inner, 3) \
    X(Corner, 4) \
    X(Radius, 5) \
    X(Width, 6) \
    X(Spacing, 7) \
    X(Border, 8) \
    X(Strength, 9) \
    X(ThreeDEdge, 10) \
    X(LineWidth, 11) \
    X(Shape, 12) \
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
    X(BitDepth, 29) \
    X(PointerPosition, 40) \
    X(ColourUnderPointer, 41) \
    X(Object, 42) \
    X(Angle, 43)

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
    X(MyPictures, 30) \
    X(Photos, 31) \
    X(Screenshots, 32) \
    X(Other, 33) \
    X(Cliparts, 37) \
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
    X(AddingStopped, 126) \
    X(CategoriesUnread, 127) \
    X(DamagedFileKeptAs, 128) \
    X(DamagedFileNotKept, 129) \
    X(GalleryFolderGone, 130) \
    X(GalleryNotOpened, 131) \
    X(NoItemIdLeft, 132) \
    X(FreeTheHighestId, 133) \
    X(FilesNotDeletedYet, 134)

// Group 7: the screen capture and the colour picker.
#define LM_CAPTURE_TEXTS(X) \
    X(DefaultFormat, 1) \
    X(SendCapturesTo, 2) \
    X(Editor, 3) \
    X(Clipboard, 4) \
    X(Gallery, 5) \
    X(Width, 6) \
    X(Height, 7) \
    X(ShowOnlyWhileCtrl, 8) \
    X(GalleryThenEdit, 9) \
    X(InsertIntoCurrentPicture, 10) \
    X(IncludePointer, 11) \
    X(CaptureRegion, 13) \
    X(CapturePolygonRegion, 14) \
    X(CaptureFixedRegion, 15) \
    X(CaptureActiveWindow, 16) \
    X(CaptureWindow, 17) \
    X(CaptureScrollingWindow, 18) \
    X(CaptureMenu, 19) \
    X(CaptureFullScreen, 20) \
    X(MovePointerToCapture, 25) \
    X(OpenMenuToCapture, 26) \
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

// The row a name stands for, for the tables and rules that hand a text on as
// a number of its known group (0 often meaning none).
template <class TText, Integer = TLangGroupOf<TText>::Group>
constexpr Integer LangRow(TText Text)
{
    return static_cast<Integer>(Text);
}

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
