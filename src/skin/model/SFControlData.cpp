/*
 * Binds the skin controls' data classes to the words used for them in a skin description file. A
 * class has a key table whose rows pair a key word with the member that holds its value, and
 * shared helpers walk such a table to read or write the section named by the object's IDName. The
 * base class reads and writes its section directly, while the frame and up-down classes go through
 * their parent's keys first and then correct what was read. On saving, the base part has to run
 * before any subclass part, because it erases the section. The last part maps kind words to
 * classes, to create an object from a word and to find the word for an object.
 */
#include "skin/model/SFControlData.h"

// A row is the key word, the member, and in some rows the value for a key the section lacks. The
// picture, mask and cursor indexes use -1 for that, since 0 is itself a usable index. The key
// words are part of the file format: a member can be renamed freely, but changing a word makes
// existing files fall back to the default. The member's type decides how the text is converted, so
// no row carries a type.
const TSkinKeys<TsfDataSkinControl> TsfDataSkinControl::Keys = {
    {u"pictureindex", &TsfDataSkinControl::PictureIndex, -1},
    {u"maskpictureindex", &TsfDataSkinControl::MaskPictureIndex, -1},
    {u"cursorindex", &TsfDataSkinControl::CursorIndex, -1},
    {u"skinrect", &TsfDataSkinControl::SkinRect},
};

// Reads the keys shared by the skin controls from the section named IDName, so IDName must be set
// before loading. Subclasses reach these keys through their parent and add their own from the same
// section.
void TsfDataSkinControl::LoadFromFile(const TCustomIniFile* IniFile)
{
    ReadSkinKeys(IniFile, IDName, *this, Keys);
}

// Writes the base keys into a freshly emptied section. Two objects with the same IDName would
// share one section, and the one saved later would wipe out what the earlier one wrote.
void TsfDataSkinControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Erasing first drops keys left from an earlier save, including those of another control class
    // that used this name. It also fixes the order for subclasses: whatever they wrote before this
    // call would be lost, so parent keys go first and their own after.
    IniFile->EraseSection(IDName);
    // Keys here is the base table, as it is looked up in this class and not in the object's actual
    // class. A subclass's extra members therefore need a write of their own.
    WriteSkinKeys(IniFile, IDName, *this, Keys);
}

// The corner points and the client rectangle describe how the skin picture is divided, and the
// stretch flags describe how its parts are filled. The members are abbreviated where the key words
// are not: lefttoppoint goes to LTPoint and clientrect to ClRect. TsfDataSkinUpDownControl zeroes
// the four points and ClRect again after loading, but leaves the stretch settings as read.
const TSkinKeys<TsfDataSkinCustomControl> TsfDataSkinCustomControl::Keys = {
    {u"lefttoppoint", &TsfDataSkinCustomControl::LTPoint},
    {u"righttoppoint", &TsfDataSkinCustomControl::RTPoint},
    {u"leftbottompoint", &TsfDataSkinCustomControl::LBPoint},
    {u"rightbottompoint", &TsfDataSkinCustomControl::RBPoint},
    {u"clientrect", &TsfDataSkinCustomControl::ClRect},
    {u"stretcheffect", &TsfDataSkinCustomControl::StretchEffect},
    {u"leftstretch", &TsfDataSkinCustomControl::LeftStretch},
    {u"topstretch", &TsfDataSkinCustomControl::TopStretch},
    {u"rightstretch", &TsfDataSkinCustomControl::RightStretch},
    {u"bottomstretch", &TsfDataSkinCustomControl::BottomStretch},
    {u"stretchtype", &TsfDataSkinCustomControl::StretchType},
};

// Neither colour has a default in its row, so a skin is expected to give both.
const TSkinKeys<TsfDataSkinBevel> TsfDataSkinBevel::Keys = {
    {u"lightcolor", &TsfDataSkinBevel::LightColor},
    {u"darkcolor", &TsfDataSkinBevel::DarkColor},
};

// The h and v rows hold separate rectangles for the horizontal and the vertical slider, so one
// section serves both directions. Nothing here derives one set from the other.
const TSkinKeys<TsfDataSkinSlider> TsfDataSkinSlider::Keys = {
    {u"bgcolor", &TsfDataSkinSlider::BGColor},
    {u"hrulerrect", &TsfDataSkinSlider::HRulerRect},
    {u"hthumbrect", &TsfDataSkinSlider::HThumbRect},
    {u"vrulerrect", &TsfDataSkinSlider::VRulerRect},
    {u"vthumbrect", &TsfDataSkinSlider::VThumbRect},
    {u"edgesize", &TsfDataSkinSlider::EdgeSize},
    {u"pointscolor", &TsfDataSkinSlider::PointsColor},
};

// The font rows, with Arial and 14 as defaults, come back in many tables below. They are repeated
// because a row holds a pointer to a member of its own class, so the rows of one class cannot be
// used for an unrelated one. A change of the default font has to be made in each table.
const TSkinKeys<TsfDataSkinTreeView> TsfDataSkinTreeView::Keys = {
    {u"fontname", &TsfDataSkinTreeView::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinTreeView::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinTreeView::FontStyle},
    {u"fontcolor", &TsfDataSkinTreeView::FontColor},
    {u"bgcolor", &TsfDataSkinTreeView::BGColor},
    {u"expandimagerect", &TsfDataSkinTreeView::ExpandImageRect},
    {u"noexpandimagerect", &TsfDataSkinTreeView::NoExpandImageRect},
};

// Same key words as the tree view without the two expand images. A section written for a tree view
// would load here too, with those two keys left unread.
const TSkinKeys<TsfDataSkinListView> TsfDataSkinListView::Keys = {
    {u"fontname", &TsfDataSkinListView::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinListView::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinListView::FontStyle},
    {u"fontcolor", &TsfDataSkinListView::FontColor},
    {u"bgcolor", &TsfDataSkinListView::BGColor},
};

// Row for row the same words and defaults as the list view. The two tables stay separate because
// their member pointers belong to different classes, so a key added to one does not appear in the
// other.
const TSkinKeys<TsfDataSkinRichEdit> TsfDataSkinRichEdit::Keys = {
    {u"fontname", &TsfDataSkinRichEdit::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinRichEdit::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinRichEdit::FontStyle},
    {u"fontcolor", &TsfDataSkinRichEdit::FontColor},
    {u"bgcolor", &TsfDataSkinRichEdit::BGColor},
};

// Key words need to be distinct only within one section. stretcheffect and itemtransparent also
// occur in other tables without conflict, because each object reads the section of its own IDName.
const TSkinKeys<TsfDataSkinMainMenuBar> TsfDataSkinMainMenuBar::Keys = {
    {u"itemsrect", &TsfDataSkinMainMenuBar::ItemsRect},
    {u"menubaritem", &TsfDataSkinMainMenuBar::MenuBarItem},
    {u"closebutton", &TsfDataSkinMainMenuBar::CloseButton},
    {u"minbutton", &TsfDataSkinMainMenuBar::MinButton},
    {u"maxbutton", &TsfDataSkinMainMenuBar::MaxButton},
    {u"sysmenubutton", &TsfDataSkinMainMenuBar::SysMenuButton},
    {u"trackmarkcolor", &TsfDataSkinMainMenuBar::TrackMarkColor},
    {u"trackmarkactivecolor", &TsfDataSkinMainMenuBar::TrackMarkActiveColor},
    {u"stretcheffect", &TsfDataSkinMainMenuBar::StretchEffect},
    {u"itemtransparent", &TsfDataSkinMainMenuBar::ItemTransparent},
};

// This table carries its own corner points, client rectangle and stretch keys, with the same words
// as the custom control's table. There are two stretch flags: tabstretcheffect concerns the tabs
// and stretcheffect the rest, and mixing them up would still load without an error. bgpictureindex
// uses -1 for no picture. The close button's transparency keys are spelled buttontransparent and
// buttontransparentcolor, in the singular, unlike the plural words of the expanding panel.
const TSkinKeys<TsfDataSkinTabControl> TsfDataSkinTabControl::Keys = {
    {u"tabrect", &TsfDataSkinTabControl::TabRect},
    {u"activetabrect", &TsfDataSkinTabControl::ActiveTabRect},
    {u"focustabrect", &TsfDataSkinTabControl::FocusTabRect},
    {u"mouseintabrect", &TsfDataSkinTabControl::MouseInTabRect},
    {u"clientrect", &TsfDataSkinTabControl::ClRect},
    {u"bgpictureindex", &TsfDataSkinTabControl::BGPictureIndex, -1},
    {u"lefttoppoint", &TsfDataSkinTabControl::LTPoint},
    {u"righttoppoint", &TsfDataSkinTabControl::RTPoint},
    {u"leftbottompoint", &TsfDataSkinTabControl::LBPoint},
    {u"rightbottompoint", &TsfDataSkinTabControl::RBPoint},
    {u"tableftoffset", &TsfDataSkinTabControl::TabLeftOffset},
    {u"tabrightoffset", &TsfDataSkinTabControl::TabRightOffset},
    {u"tabsbgrect", &TsfDataSkinTabControl::TabsBGRect},
    {u"tabstretcheffect", &TsfDataSkinTabControl::TabStretchEffect},
    {u"leftstretch", &TsfDataSkinTabControl::LeftStretch},
    {u"topstretch", &TsfDataSkinTabControl::TopStretch},
    {u"rightstretch", &TsfDataSkinTabControl::RightStretch},
    {u"bottomstretch", &TsfDataSkinTabControl::BottomStretch},
    {u"stretcheffect", &TsfDataSkinTabControl::StretchEffect},
    {u"stretchtype", &TsfDataSkinTabControl::StretchType},
    {u"fontname", &TsfDataSkinTabControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinTabControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinTabControl::FontStyle},
    {u"fontcolor", &TsfDataSkinTabControl::FontColor},
    {u"activefontcolor", &TsfDataSkinTabControl::ActiveFontColor},
    {u"focusfontcolor", &TsfDataSkinTabControl::FocusFontColor},
    {u"mouseinfontcolor", &TsfDataSkinTabControl::MouseInFontColor},
    {u"updown", &TsfDataSkinTabControl::UpDown},
    {u"showfocus", &TsfDataSkinTabControl::ShowFocus},
    {u"focusoffsetx", &TsfDataSkinTabControl::FocusOffsetX},
    {u"focusoffsety", &TsfDataSkinTabControl::FocusOffsetY},
    {u"closebuttonrect", &TsfDataSkinTabControl::CloseButtonRect},
    {u"closebuttonactiverect", &TsfDataSkinTabControl::CloseButtonActiveRect},
    {u"closebuttondownrect", &TsfDataSkinTabControl::CloseButtonDownRect},
    {u"buttontransparent", &TsfDataSkinTabControl::ButtonTransparent},
    {u"buttontransparentcolor", &TsfDataSkinTabControl::ButtonTransparentColor},
    {u"tableftbottomactiverect", &TsfDataSkinTabControl::TabLeftBottomActiveRect},
    {u"tableftbottomfocusrect", &TsfDataSkinTabControl::TabLeftBottomFocusRect},
};

// Normal cells and fixed cells have separate sets of offsets, text rectangle, font and stretch
// flag. The fixed font does not fall back to the normal one: a section with fontname=Courier and
// no fixedfontname gives Courier in the cells and Arial in the fixed cells. The same holds for the
// height, where a missing fixedfontheight gives 14 whatever fontheight says.
const TSkinKeys<TsfDataSkinGridControl> TsfDataSkinGridControl::Keys = {
    {u"fixedcellrect", &TsfDataSkinGridControl::FixedCellRect},
    {u"selectcellrect", &TsfDataSkinGridControl::SelectCellRect},
    {u"focuscellrect", &TsfDataSkinGridControl::FocusCellRect},
    {u"fixedcellleftoffset", &TsfDataSkinGridControl::FixedCellLeftOffset},
    {u"fixedcellrightoffset", &TsfDataSkinGridControl::FixedCellRightOffset},
    {u"fixedcelltextrect", &TsfDataSkinGridControl::FixedCellTextRect},
    {u"cellleftoffset", &TsfDataSkinGridControl::CellLeftOffset},
    {u"cellrightoffset", &TsfDataSkinGridControl::CellRightOffset},
    {u"celltextrect", &TsfDataSkinGridControl::CellTextRect},
    {u"linescolor", &TsfDataSkinGridControl::LinesColor},
    {u"bgcolor", &TsfDataSkinGridControl::BGColor},
    {u"bgpictureindex", &TsfDataSkinGridControl::BGPictureIndex, -1},
    {u"fontname", &TsfDataSkinGridControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinGridControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinGridControl::FontStyle},
    {u"fontcolor", &TsfDataSkinGridControl::FontColor},
    {u"selectfontcolor", &TsfDataSkinGridControl::SelectFontColor},
    {u"focusfontcolor", &TsfDataSkinGridControl::FocusFontColor},
    {u"fixedfontname", &TsfDataSkinGridControl::FixedFontName, u"Arial"},
    {u"fixedfontheight", &TsfDataSkinGridControl::FixedFontHeight, 14},
    {u"fixedfontstyle", &TsfDataSkinGridControl::FixedFontStyle},
    {u"fixedfontcolor", &TsfDataSkinGridControl::FixedFontColor},
    {u"cellstretcheffect", &TsfDataSkinGridControl::CellStretchEffect},
    {u"fixedcellstretcheffect", &TsfDataSkinGridControl::FixedCellStretchEffect},
    {u"showfocus", &TsfDataSkinGridControl::ShowFocus},
};

// The word is framescount, with an s after frame, while the button's table uses framecount. The
// two are not interchangeable, and a misspelled key is simply not found, so the count would become
// 1 here.
const TSkinKeys<TsfDataSkinFrameControl> TsfDataSkinFrameControl::Keys = {
    {u"framescount", &TsfDataSkinFrameControl::FramesCount, 1},
    {u"framesplacement", &TsfDataSkinFrameControl::FramesPlacement},
};

// Loads the parent's keys and the two rows above, then makes sure that there is at least one
// frame, so code using this data need not handle a count of zero.
void TsfDataSkinFrameControl::LoadFromFile(const TCustomIniFile* IniFile)
{
    ReadParentAndKeys(*this, IniFile);
    // The default in the table covers only a missing key. A value present in the file but out of
    // range gets past it, so it is raised here: framescount=0 or framescount=-3 both end as 1,
    // while 5 stays 5. There is no upper limit.
    if (FramesCount < 1) FramesCount = 1;
}

// This kind key is a setting of the regulator and fills its Kind member. It is not the kind word
// of the table at the end, which decides the class of the object.
const TSkinKeys<TsfDataSkinFrameRegulator> TsfDataSkinFrameRegulator::Keys = {
    {u"kind", &TsfDataSkinFrameRegulator::Kind},
};

// activefontcolor is the one colour row among these tables with a default of its own. Without the
// key the active text gets that colour, whatever fontcolor is set to.
const TSkinKeys<TsfDataSkinStdLabelControl> TsfDataSkinStdLabelControl::Keys = {
    {u"fontname", &TsfDataSkinStdLabelControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinStdLabelControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinStdLabelControl::FontStyle},
    {u"fontcolor", &TsfDataSkinStdLabelControl::FontColor},
    {u"activefontcolor", &TsfDataSkinStdLabelControl::ActiveFontColor, 16711680},
};

// Three defaults differ from the usual ones. animateinterval falls back to 25, so that an animated
// button without the key still has an interval; both glow picture indexes fall back to -1, meaning
// no glow picture; and glowlayeralphablendvalue falls back to 255, so a glow layer given without a
// blend value is not invisible. framecount has no default and is not raised to 1 as framescount
// is, so it can be 0 for a button without an animation.
const TSkinKeys<TsfDataSkinButtonControl> TsfDataSkinButtonControl::Keys = {
    {u"fontname", &TsfDataSkinButtonControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinButtonControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinButtonControl::FontStyle},
    {u"fontcolor", &TsfDataSkinButtonControl::FontColor},
    {u"activefontcolor", &TsfDataSkinButtonControl::ActiveFontColor},
    {u"downfontcolor", &TsfDataSkinButtonControl::DownFontColor},
    {u"disabledfontcolor", &TsfDataSkinButtonControl::DisabledFontColor},
    {u"morphing", &TsfDataSkinButtonControl::Morphing},
    {u"morphkind", &TsfDataSkinButtonControl::MorphKind},
    {u"activeskinrect", &TsfDataSkinButtonControl::ActiveSkinRect},
    {u"downskinrect", &TsfDataSkinButtonControl::DownSkinRect},
    {u"focusedskinrect", &TsfDataSkinButtonControl::FocusedSkinRect},
    {u"disabledskinrect", &TsfDataSkinButtonControl::DisabledSkinRect},
    {u"animateskinrect", &TsfDataSkinButtonControl::AnimateSkinRect},
    {u"framecount", &TsfDataSkinButtonControl::FrameCount},
    {u"animateinterval", &TsfDataSkinButtonControl::AnimateInterval, 25},
    {u"showfocus", &TsfDataSkinButtonControl::ShowFocus},
    {u"menumarkerflatrect", &TsfDataSkinButtonControl::MenuMarkerFlatRect},
    {u"menumarkerrect", &TsfDataSkinButtonControl::MenuMarkerRect},
    {u"menumarkeractiverect", &TsfDataSkinButtonControl::MenuMarkerActiveRect},
    {u"menumarkerdownrect", &TsfDataSkinButtonControl::MenuMarkerDownRect},
    {u"menumarkertransparentcolor", &TsfDataSkinButtonControl::MenuMarkerTransparentColor},
    {u"glowlayerpictureindex", &TsfDataSkinButtonControl::GlowLayerPictureIndex, -1},
    {u"glowlayermaskpictureindex", &TsfDataSkinButtonControl::GlowLayerMaskPictureIndex, -1},
    {u"glowlayeroffsetleft", &TsfDataSkinButtonControl::GlowLayerOffsetLeft},
    {u"glowlayeroffsetright", &TsfDataSkinButtonControl::GlowLayerOffsetRight},
    {u"glowlayeroffsettop", &TsfDataSkinButtonControl::GlowLayerOffsetTop},
    {u"glowlayeroffsetbottom", &TsfDataSkinButtonControl::GlowLayerOffsetBottom},
    {u"glowlayershowoffsetx", &TsfDataSkinButtonControl::GlowLayerShowOffsetX},
    {u"glowlayershowoffsety", &TsfDataSkinButtonControl::GlowLayerShowOffsetY},
    {u"glowlayeralphablendvalue", &TsfDataSkinButtonControl::GlowLayerAlphaBlendValue, 255},
};

// Holds just the rectangle of the drop-down part. The other button settings come from the parent's
// keys, read from the same section.
const TSkinKeys<TsfDataSkinMenuButtonControl> TsfDataSkinMenuButtonControl::Keys = {
    {u"trackbuttonrect", &TsfDataSkinMenuButtonControl::TrackButtonRect},
};

// The check pictures come in combinations of state: checked, unchecked or grayed, each with an
// active form, and the first two also with an unenabled form. There is no key for an unenabled
// grayed picture. The disabled state is spelled unenabled here but disabled in the button's table,
// so keys cannot be copied from one section to the other unchanged.
const TSkinKeys<TsfDataSkinCheckRadioControl> TsfDataSkinCheckRadioControl::Keys = {
    {u"fontname", &TsfDataSkinCheckRadioControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinCheckRadioControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinCheckRadioControl::FontStyle},
    {u"fontcolor", &TsfDataSkinCheckRadioControl::FontColor},
    {u"activefontcolor", &TsfDataSkinCheckRadioControl::ActiveFontColor},
    {u"unenabledfontcolor", &TsfDataSkinCheckRadioControl::UnEnabledFontColor},
    {u"framefontcolor", &TsfDataSkinCheckRadioControl::FrameFontColor},
    {u"morphing", &TsfDataSkinCheckRadioControl::Morphing},
    {u"morphkind", &TsfDataSkinCheckRadioControl::MorphKind},
    {u"activeskinrect", &TsfDataSkinCheckRadioControl::ActiveSkinRect},
    {u"checkimagearea", &TsfDataSkinCheckRadioControl::CheckImageArea},
    {u"textarea", &TsfDataSkinCheckRadioControl::TextArea},
    {u"checkimagerect", &TsfDataSkinCheckRadioControl::CheckImageRect},
    {u"uncheckimagerect", &TsfDataSkinCheckRadioControl::UnCheckImageRect},
    {u"activecheckimagerect", &TsfDataSkinCheckRadioControl::ActiveCheckImageRect},
    {u"activeuncheckimagerect", &TsfDataSkinCheckRadioControl::ActiveUnCheckImageRect},
    {u"unenabledcheckimagerect", &TsfDataSkinCheckRadioControl::UnEnabledCheckImageRect},
    {u"unenableduncheckimagerect", &TsfDataSkinCheckRadioControl::UnEnabledUnCheckImageRect},
    {u"grayedcheckimagerect", &TsfDataSkinCheckRadioControl::GrayedCheckImageRect},
    {u"activegrayedcheckimagerect", &TsfDataSkinCheckRadioControl::ActiveGrayedCheckImageRect},
};

// The caption, the frame and the gripper each have their own group of keys. The gripper's three
// words are the same as the splitter's, though the members belong to different classes.
const TSkinKeys<TsfDataSkinPanelControl> TsfDataSkinPanelControl::Keys = {
    {u"bgpictureindex", &TsfDataSkinPanelControl::BGPictureIndex, -1},
    {u"captionrect", &TsfDataSkinPanelControl::CaptionRect},
    {u"alignment", &TsfDataSkinPanelControl::Alignment},
    {u"fontname", &TsfDataSkinPanelControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinPanelControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinPanelControl::FontStyle},
    {u"fontcolor", &TsfDataSkinPanelControl::FontColor},
    {u"checkimagerect", &TsfDataSkinPanelControl::CheckImageRect},
    {u"uncheckimagerect", &TsfDataSkinPanelControl::UnCheckImageRect},
    {u"markframerect", &TsfDataSkinPanelControl::MarkFrameRect},
    {u"framerect", &TsfDataSkinPanelControl::FrameRect},
    {u"frametextrect", &TsfDataSkinPanelControl::FrameTextRect},
    {u"frameleftoffset", &TsfDataSkinPanelControl::FrameLeftOffset},
    {u"framerightoffset", &TsfDataSkinPanelControl::FrameRightOffset},
    {u"gripperrect", &TsfDataSkinPanelControl::GripperRect},
    {u"grippertransparent", &TsfDataSkinPanelControl::GripperTransparent},
    {u"grippertransparentcolor", &TsfDataSkinPanelControl::GripperTransparentColor},
};

// The keys for a rolled-up panel exist twice, h for one direction and v for the other: skin
// rectangle, caption rectangle, and a roll and a restore button with normal, active and down
// pictures. The plain captionrect is a third caption area beside rollhcaptionrect and
// rollvcaptionrect. One pair, buttonstransparent and buttonstransparentcolor, covers the buttons
// together, and its words are plural, unlike those of the tab and track bar tables.
const TSkinKeys<TsfDataSkinExPanelControl> TsfDataSkinExPanelControl::Keys = {
    {u"rollhskinrect", &TsfDataSkinExPanelControl::RollHSkinRect},
    {u"rollvskinrect", &TsfDataSkinExPanelControl::RollVSkinRect},
    {u"rollleftoffset", &TsfDataSkinExPanelControl::RollLeftOffset},
    {u"rollrightoffset", &TsfDataSkinExPanelControl::RollRightOffset},
    {u"rolltopoffset", &TsfDataSkinExPanelControl::RollTopOffset},
    {u"rollbottomoffset", &TsfDataSkinExPanelControl::RollBottomOffset},
    {u"rollvcaptionrect", &TsfDataSkinExPanelControl::RollVCaptionRect},
    {u"rollhcaptionrect", &TsfDataSkinExPanelControl::RollHCaptionRect},
    {u"closebuttonrect", &TsfDataSkinExPanelControl::CloseButtonRect},
    {u"closebuttonactiverect", &TsfDataSkinExPanelControl::CloseButtonActiveRect},
    {u"closebuttondownrect", &TsfDataSkinExPanelControl::CloseButtonDownRect},
    {u"hrollbuttonrect", &TsfDataSkinExPanelControl::HRollButtonRect},
    {u"hrollbuttonactiverect", &TsfDataSkinExPanelControl::HRollButtonActiveRect},
    {u"hrollbuttondownrect", &TsfDataSkinExPanelControl::HRollButtonDownRect},
    {u"hrestorebuttonrect", &TsfDataSkinExPanelControl::HRestoreButtonRect},
    {u"hrestorebuttonactiverect", &TsfDataSkinExPanelControl::HRestoreButtonActiveRect},
    {u"hrestorebuttondownrect", &TsfDataSkinExPanelControl::HRestoreButtonDownRect},
    {u"vrollbuttonrect", &TsfDataSkinExPanelControl::VRollButtonRect},
    {u"vrollbuttonactiverect", &TsfDataSkinExPanelControl::VRollButtonActiveRect},
    {u"vrollbuttondownrect", &TsfDataSkinExPanelControl::VRollButtonDownRect},
    {u"vrestorebuttonrect", &TsfDataSkinExPanelControl::VRestoreButtonRect},
    {u"vrestorebuttonactiverect", &TsfDataSkinExPanelControl::VRestoreButtonActiveRect},
    {u"vrestorebuttondownrect", &TsfDataSkinExPanelControl::VRestoreButtonDownRect},
    {u"captionrect", &TsfDataSkinExPanelControl::CaptionRect},
    {u"fontname", &TsfDataSkinExPanelControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinExPanelControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinExPanelControl::FontStyle},
    {u"fontcolor", &TsfDataSkinExPanelControl::FontColor},
    {u"buttonstransparent", &TsfDataSkinExPanelControl::ButtonsTransparent},
    {u"buttonstransparentcolor", &TsfDataSkinExPanelControl::ButtonsTransparentColor},
};

// A missing key gives -1, no background picture, instead of the picture at index 0.
const TSkinKeys<TsfDataSkinScrollBoxControl> TsfDataSkinScrollBoxControl::Keys = {
    {u"bgpictureindex", &TsfDataSkinScrollBoxControl::BGPictureIndex, -1},
};

// There are two independent animations, one with the plain animation words and one with the
// progressanimation words, each with its own rectangle, frame count and timer interval. The begin
// and end offsets named animation... belong to the first; the plain beginoffset and endoffset
// belong to the progress area. The frame counts are taken as the file gives them, without the
// lower limit that framescount has.
const TSkinKeys<TsfDataSkinGaugeControl> TsfDataSkinGaugeControl::Keys = {
    {u"progressarea", &TsfDataSkinGaugeControl::ProgressArea},
    {u"progressrect", &TsfDataSkinGaugeControl::ProgressRect},
    {u"beginoffset", &TsfDataSkinGaugeControl::BeginOffset},
    {u"endoffset", &TsfDataSkinGaugeControl::EndOffset},
    {u"vertical", &TsfDataSkinGaugeControl::Vertical},
    {u"fontname", &TsfDataSkinGaugeControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinGaugeControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinGaugeControl::FontStyle},
    {u"fontcolor", &TsfDataSkinGaugeControl::FontColor},
    {u"progresstransparent", &TsfDataSkinGaugeControl::ProgressTransparent},
    {u"progresstransparentcolor", &TsfDataSkinGaugeControl::ProgressTransparentColor},
    {u"progressstretch", &TsfDataSkinGaugeControl::ProgressStretch},
    {u"animationskinrect", &TsfDataSkinGaugeControl::AnimationSkinRect},
    {u"animationcountframes", &TsfDataSkinGaugeControl::AnimationCountFrames},
    {u"animationtimerinterval", &TsfDataSkinGaugeControl::AnimationTimerInterval},
    {u"progressanimationskinrect", &TsfDataSkinGaugeControl::ProgressAnimationSkinRect},
    {u"progressanimationcountframes", &TsfDataSkinGaugeControl::ProgressAnimationCountFrames},
    {u"progressanimationtimerinterval", &TsfDataSkinGaugeControl::ProgressAnimationTimerInterval},
    {u"animationbeginoffset", &TsfDataSkinGaugeControl::AnimationBeginOffset},
    {u"animationendoffset", &TsfDataSkinGaugeControl::AnimationEndOffset},
};

const TSkinKeys<TsfDataSkinSplitterControl> TsfDataSkinSplitterControl::Keys = {
    {u"gripperrect", &TsfDataSkinSplitterControl::GripperRect},
    {u"grippertransparent", &TsfDataSkinSplitterControl::GripperTransparent},
    {u"grippertransparentcolor", &TsfDataSkinSplitterControl::GripperTransparentColor},
};

// One section describes one direction, chosen by the vertical flag, unlike the slider, which keeps
// rectangles for both directions together.
const TSkinKeys<TsfDataSkinTrackBarControl> TsfDataSkinTrackBarControl::Keys = {
    {u"activeskinrect", &TsfDataSkinTrackBarControl::ActiveSkinRect},
    {u"trackarea", &TsfDataSkinTrackBarControl::TrackArea},
    {u"buttonrect", &TsfDataSkinTrackBarControl::ButtonRect},
    {u"activebuttonrect", &TsfDataSkinTrackBarControl::ActiveButtonRect},
    {u"vertical", &TsfDataSkinTrackBarControl::Vertical},
    {u"buttontransparent", &TsfDataSkinTrackBarControl::ButtonTransparent},
    {u"buttontransparentcolor", &TsfDataSkinTrackBarControl::ButtonTransparentColor},
};

const TSkinKeys<TsfDataSkinLabelControl> TsfDataSkinLabelControl::Keys = {
    {u"fontname", &TsfDataSkinLabelControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinLabelControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinLabelControl::FontStyle},
    {u"fontcolor", &TsfDataSkinLabelControl::FontColor},
};

const TSkinKeys<TsfDataSkinBitLabelControl> TsfDataSkinBitLabelControl::Keys = {
    {u"skintextrect", &TsfDataSkinBitLabelControl::SkinTextRect},
    {u"symbolwidth", &TsfDataSkinBitLabelControl::SymbolWidth},
    {u"symbolheight", &TsfDataSkinBitLabelControl::SymbolHeight},
    {u"symbols", &TsfDataSkinBitLabelControl::Symbols},
};

// Down has two meanings in these words. In downbuttonrect it names the button that scrolls down;
// as a prefix it means pressed. So downupbuttonrect is the up button while pressed, and
// downdownbuttonrect the down button while pressed. For the thumb and the glyph, which have no
// direction, downthumbrect and downglyphrect are simply the pressed pictures.
const TSkinKeys<TsfDataSkinScrollBarControl> TsfDataSkinScrollBarControl::Keys = {
    {u"trackarea", &TsfDataSkinScrollBarControl::TrackArea},
    {u"upbuttonrect", &TsfDataSkinScrollBarControl::UpButtonRect},
    {u"activeupbuttonrect", &TsfDataSkinScrollBarControl::ActiveUpButtonRect},
    {u"downupbuttonrect", &TsfDataSkinScrollBarControl::DownUpButtonRect},
    {u"downbuttonrect", &TsfDataSkinScrollBarControl::DownButtonRect},
    {u"activedownbuttonrect", &TsfDataSkinScrollBarControl::ActiveDownButtonRect},
    {u"downdownbuttonrect", &TsfDataSkinScrollBarControl::DownDownButtonRect},
    {u"thumbrect", &TsfDataSkinScrollBarControl::ThumbRect},
    {u"activethumbrect", &TsfDataSkinScrollBarControl::ActiveThumbRect},
    {u"downthumbrect", &TsfDataSkinScrollBarControl::DownThumbRect},
    {u"thumboffset1", &TsfDataSkinScrollBarControl::ThumbOffset1},
    {u"thumboffset2", &TsfDataSkinScrollBarControl::ThumbOffset2},
    {u"thumbtransparent", &TsfDataSkinScrollBarControl::ThumbTransparent},
    {u"thumbtransparentcolor", &TsfDataSkinScrollBarControl::ThumbTransparentColor},
    {u"thumbstretcheffect", &TsfDataSkinScrollBarControl::ThumbStretchEffect},
    {u"thumbminsize", &TsfDataSkinScrollBarControl::ThumbMinSize},
    {u"thumbminpagesize", &TsfDataSkinScrollBarControl::ThumbMinPageSize},
    {u"glyphrect", &TsfDataSkinScrollBarControl::GlyphRect},
    {u"activeglyphrect", &TsfDataSkinScrollBarControl::ActiveGlyphRect},
    {u"downglyphrect", &TsfDataSkinScrollBarControl::DownGlyphRect},
    {u"glyphtransparent", &TsfDataSkinScrollBarControl::GlyphTransparent},
    {u"glyphtransparentcolor", &TsfDataSkinScrollBarControl::GlyphTransparentColor},
};

// The same six words as in the spin edit, list box and scroll bar tables, with down used both for
// the direction and for the pressed state.
const TSkinKeys<TsfDataSkinUpDownControl> TsfDataSkinUpDownControl::Keys = {
    {u"upbuttonrect", &TsfDataSkinUpDownControl::UpButtonRect},
    {u"activeupbuttonrect", &TsfDataSkinUpDownControl::ActiveUpButtonRect},
    {u"downupbuttonrect", &TsfDataSkinUpDownControl::DownUpButtonRect},
    {u"downbuttonrect", &TsfDataSkinUpDownControl::DownButtonRect},
    {u"activedownbuttonrect", &TsfDataSkinUpDownControl::ActiveDownButtonRect},
    {u"downdownbuttonrect", &TsfDataSkinUpDownControl::DownDownButtonRect},
};

// Takes the parent's keys as well, so the skin rectangle and picture indexes are loaded as for
// other controls, but discards the geometry that came with them.
void TsfDataSkinUpDownControl::LoadFromFile(const TCustomIniFile* IniFile)
{
    ReadParentAndKeys(*this, IniFile);
    // Must follow the read, which would otherwise fill the points again. A section with
    // lefttoppoint=5,5 still loads as 0,0.
    ClearGeometry();
}

// Saving changes the object itself: the geometry members are zeroed in memory and not just left
// out of the file.
void TsfDataSkinUpDownControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Done before writing, because the points may have been set in code since the last load. This
    // way no value other than zero can reach the file for them.
    ClearGeometry();
    WriteParentAndKeys(*this, IniFile);
}

// In this table downbuttonrect is the edit's single button while pressed, not a button that points
// down as in the spin edit. The disabled state also has two spellings side by side:
// disabledfontcolor for the text and unenabledbuttonrect for the button.
const TSkinKeys<TsfDataSkinEditControl> TsfDataSkinEditControl::Keys = {
    {u"activeskinrect", &TsfDataSkinEditControl::ActiveSkinRect},
    {u"fontname", &TsfDataSkinEditControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinEditControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinEditControl::FontStyle},
    {u"fontcolor", &TsfDataSkinEditControl::FontColor},
    {u"activefontcolor", &TsfDataSkinEditControl::ActiveFontColor},
    {u"disabledfontcolor", &TsfDataSkinEditControl::DisabledFontColor},
    {u"buttonrect", &TsfDataSkinEditControl::ButtonRect},
    {u"activebuttonrect", &TsfDataSkinEditControl::ActiveButtonRect},
    {u"downbuttonrect", &TsfDataSkinEditControl::DownButtonRect},
    {u"unenabledbuttonrect", &TsfDataSkinEditControl::UnEnabledButtonRect},
};

// The memo adds just its background colours. Its fonts and the active rectangle come from the
// parent's keys in the same section.
const TSkinKeys<TsfDataSkinMemoControl> TsfDataSkinMemoControl::Keys = {
    {u"bgcolor", &TsfDataSkinMemoControl::BGColor},
    {u"activebgcolor", &TsfDataSkinMemoControl::ActiveBGColor},
};

// Here downbuttonrect is the lower of the two buttons in its normal state, so an edit section
// turned into a spin edit section would load a pressed picture as a normal one.
const TSkinKeys<TsfDataSkinSpinEditControl> TsfDataSkinSpinEditControl::Keys = {
    {u"activeskinrect", &TsfDataSkinSpinEditControl::ActiveSkinRect},
    {u"fontname", &TsfDataSkinSpinEditControl::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinSpinEditControl::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinSpinEditControl::FontStyle},
    {u"fontcolor", &TsfDataSkinSpinEditControl::FontColor},
    {u"activefontcolor", &TsfDataSkinSpinEditControl::ActiveFontColor},
    {u"disabledfontcolor", &TsfDataSkinSpinEditControl::DisabledFontColor},
    {u"upbuttonrect", &TsfDataSkinSpinEditControl::UpButtonRect},
    {u"activeupbuttonrect", &TsfDataSkinSpinEditControl::ActiveUpButtonRect},
    {u"downupbuttonrect", &TsfDataSkinSpinEditControl::DownUpButtonRect},
    {u"downbuttonrect", &TsfDataSkinSpinEditControl::DownButtonRect},
    {u"activedownbuttonrect", &TsfDataSkinSpinEditControl::ActiveDownButtonRect},
    {u"downdownbuttonrect", &TsfDataSkinSpinEditControl::DownDownButtonRect},
};

// The key itemrect fills SItemRect. listboxname refers to the list box data by its name and not by
// a pointer, so the two sections can be loaded in either order; without a default it stays empty
// when the key is absent. As in the edit, downbuttonrect is the pressed form of the one button.
const TSkinKeys<TsfDataSkinComboBox> TsfDataSkinComboBox::Keys = {
    {u"activeskinrect", &TsfDataSkinComboBox::ActiveSkinRect},
    {u"itemrect", &TsfDataSkinComboBox::SItemRect},
    {u"activeitemrect", &TsfDataSkinComboBox::ActiveItemRect},
    {u"focusitemrect", &TsfDataSkinComboBox::FocusItemRect},
    {u"itemleftoffset", &TsfDataSkinComboBox::ItemLeftOffset},
    {u"itemrightoffset", &TsfDataSkinComboBox::ItemRightOffset},
    {u"itemtextrect", &TsfDataSkinComboBox::ItemTextRect},
    {u"fontname", &TsfDataSkinComboBox::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinComboBox::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinComboBox::FontStyle},
    {u"fontcolor", &TsfDataSkinComboBox::FontColor},
    {u"focusfontcolor", &TsfDataSkinComboBox::FocusFontColor},
    {u"activefontcolor", &TsfDataSkinComboBox::ActiveFontColor},
    {u"buttonrect", &TsfDataSkinComboBox::ButtonRect},
    {u"activebuttonrect", &TsfDataSkinComboBox::ActiveButtonRect},
    {u"downbuttonrect", &TsfDataSkinComboBox::DownButtonRect},
    {u"unenabledbuttonrect", &TsfDataSkinComboBox::UnEnabledButtonRect},
    {u"listboxname", &TsfDataSkinComboBox::ListBoxName},
    {u"itemstretcheffect", &TsfDataSkinComboBox::ItemStretchEffect},
    {u"focusitemstretcheffect", &TsfDataSkinComboBox::FocusItemStretchEffect},
    {u"showfocus", &TsfDataSkinComboBox::ShowFocus},
};

// The caption has its own font with its own Arial and 14, so it does not follow fontname when its
// keys are missing. The scroll bars are given by name, and a skin that leaves the keys out gets
// vscrollbar, hscrollbar and bothhscrollbar, so sections with those names are found without being
// mentioned here. The double h in bothhscrollbarname and its default is the spelling of the file
// format, though the member is BothScrollBarName, and both must stay as they are.
const TSkinKeys<TsfDataSkinListBox> TsfDataSkinListBox::Keys = {
    {u"itemrect", &TsfDataSkinListBox::SItemRect},
    {u"activeitemrect", &TsfDataSkinListBox::ActiveItemRect},
    {u"focusitemrect", &TsfDataSkinListBox::FocusItemRect},
    {u"itemleftoffset", &TsfDataSkinListBox::ItemLeftOffset},
    {u"itemrightoffset", &TsfDataSkinListBox::ItemRightOffset},
    {u"itemtextrect", &TsfDataSkinListBox::ItemTextRect},
    {u"fontname", &TsfDataSkinListBox::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinListBox::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinListBox::FontStyle},
    {u"fontcolor", &TsfDataSkinListBox::FontColor},
    {u"activefontcolor", &TsfDataSkinListBox::ActiveFontColor},
    {u"focusfontcolor", &TsfDataSkinListBox::FocusFontColor},
    {u"captionrect", &TsfDataSkinListBox::CaptionRect},
    {u"captionfontname", &TsfDataSkinListBox::CaptionFontName, u"Arial"},
    {u"captionfontheight", &TsfDataSkinListBox::CaptionFontHeight, 14},
    {u"captionfontstyle", &TsfDataSkinListBox::CaptionFontStyle},
    {u"captionfontcolor", &TsfDataSkinListBox::CaptionFontColor},
    {u"upbuttonrect", &TsfDataSkinListBox::UpButtonRect},
    {u"activeupbuttonrect", &TsfDataSkinListBox::ActiveUpButtonRect},
    {u"downupbuttonrect", &TsfDataSkinListBox::DownUpButtonRect},
    {u"downbuttonrect", &TsfDataSkinListBox::DownButtonRect},
    {u"activedownbuttonrect", &TsfDataSkinListBox::ActiveDownButtonRect},
    {u"downdownbuttonrect", &TsfDataSkinListBox::DownDownButtonRect},
    {u"checkbuttonrect", &TsfDataSkinListBox::CheckButtonRect},
    {u"activecheckbuttonrect", &TsfDataSkinListBox::ActiveCheckButtonRect},
    {u"downcheckbuttonrect", &TsfDataSkinListBox::DownCheckButtonRect},
    {u"vscrollbarname", &TsfDataSkinListBox::VScrollBarName, u"vscrollbar"},
    {u"hscrollbarname", &TsfDataSkinListBox::HScrollBarName, u"hscrollbar"},
    {u"bothhscrollbarname", &TsfDataSkinListBox::BothScrollBarName, u"bothhscrollbar"},
    {u"showfocus", &TsfDataSkinListBox::ShowFocus},
    {u"disabledbuttonsrect", &TsfDataSkinListBox::DisabledButtonsRect},
    {u"buttonsarea", &TsfDataSkinListBox::ButtonsArea},
};

// Adds the check mark's place and its two pictures to the keys of the plain list box.
const TSkinKeys<TsfDataSkinCheckListBox> TsfDataSkinCheckListBox::Keys = {
    {u"itemcheckrect", &TsfDataSkinCheckListBox::ItemCheckRect},
    {u"uncheckimagerect", &TsfDataSkinCheckListBox::UnCheckImageRect},
    {u"checkimagerect", &TsfDataSkinCheckListBox::CheckImageRect},
};

// Both item offsets fall back to 3, while the grip offsets have no default. Items and grips have
// separate transparency flags and colours, and the grip rectangles exist for both directions.
const TSkinKeys<TsfDataSkinControlBar> TsfDataSkinControlBar::Keys = {
    {u"itemrect", &TsfDataSkinControlBar::ItemRect},
    {u"bgpictureindex", &TsfDataSkinControlBar::BGPictureIndex, -1},
    {u"hgriprect", &TsfDataSkinControlBar::HGripRect},
    {u"vgriprect", &TsfDataSkinControlBar::VGripRect},
    {u"gripoffset1", &TsfDataSkinControlBar::GripOffset1},
    {u"gripoffset2", &TsfDataSkinControlBar::GripOffset2},
    {u"itemoffset1", &TsfDataSkinControlBar::ItemOffset1, 3},
    {u"itemoffset2", &TsfDataSkinControlBar::ItemOffset2, 3},
    {u"itemstretcheffect", &TsfDataSkinControlBar::ItemStretchEffect},
    {u"itemtransparent", &TsfDataSkinControlBar::ItemTransparent},
    {u"itemtransparentcolor", &TsfDataSkinControlBar::ItemTransparentColor},
    {u"griptransparent", &TsfDataSkinControlBar::GripTransparent},
    {u"griptransparentcolor", &TsfDataSkinControlBar::GripTransparentColor},
};

// The up-down buttons are drawn whole: no corner points, no client part.
void TsfDataSkinUpDownControl::ClearGeometry()
{
    // A default-constructed TPoint is 0,0, so the four corners coincide at the origin. The skin
    // rectangle, the picture indexes and the stretch settings are not touched.
    LTPoint = RTPoint = LBPoint = RBPoint = TPoint();
    ClRect = TRect();
}

// ---------------------------------------------------------------------------

namespace {

// Fixes the base type, so that the rows below name just the class and its word. C appears in no
// parameter and cannot be deduced, so it has to be written out. Being constexpr, it lets the whole
// table be built at compile time, ready before any code runs.
template <class C>
constexpr TSkinKind<TsfDataSkinControl> Kind(const char16_t* Word)
{
    return SkinKind<TsfDataSkinControl, C>(Word);
}

// The single place that ties kind words to classes: a new control class needs a row here to be
// created from its word and to be given a word again. The words must be unique. Keep menubutton
// ahead of button, memo ahead of edit and checklistbox ahead of listbox: the first of each pair is
// the more special class, and a search that accepts derived classes would stop at the general row
// if that came first.
constexpr TSkinKind<TsfDataSkinControl> ControlKinds[] = {
    Kind<TsfDataSkinSlider>(u"slider"),
    Kind<TsfDataSkinBevel>(u"bevel"),
    Kind<TsfDataSkinPanelControl>(u"panel"),
    Kind<TsfDataSkinExPanelControl>(u"expanel"),
    Kind<TsfDataSkinMenuButtonControl>(u"menubutton"),
    Kind<TsfDataSkinButtonControl>(u"button"),
    Kind<TsfDataSkinCheckRadioControl>(u"checkradio"),
    Kind<TsfDataSkinGaugeControl>(u"gauge"),
    Kind<TsfDataSkinSplitterControl>(u"splitter"),
    Kind<TsfDataSkinTrackBarControl>(u"trackbar"),
    Kind<TsfDataSkinLabelControl>(u"label"),
    Kind<TsfDataSkinStdLabelControl>(u"stdlabel"),
    Kind<TsfDataSkinBitLabelControl>(u"bitlabel"),
    Kind<TsfDataSkinFrameRegulator>(u"frameregulator"),
    Kind<TsfDataSkinFrameGauge>(u"framegauge"),
    Kind<TsfDataSkinAnimateControl>(u"animate"),
    Kind<TsfDataSkinUpDownControl>(u"updown"),
    Kind<TsfDataSkinSwitchControl>(u"switch"),
    Kind<TsfDataSkinGridControl>(u"grid"),
    Kind<TsfDataSkinTabControl>(u"tab"),
    Kind<TsfDataSkinMainMenuBar>(u"mainmenubar"),
    Kind<TsfDataSkinControlBar>(u"controlbar"),
    Kind<TsfDataSkinMemoControl>(u"memo"),
    Kind<TsfDataSkinEditControl>(u"edit"),
    Kind<TsfDataSkinCheckListBox>(u"checklistbox"),
    Kind<TsfDataSkinListBox>(u"listbox"),
    Kind<TsfDataSkinComboBox>(u"combobox"),
    Kind<TsfDataSkinScrollBarControl>(u"scrollbar"),
    Kind<TsfDataSkinSpinEditControl>(u"spinedit"),
    Kind<TsfDataSkinScrollBoxControl>(u"scrollbox"),
    Kind<TsfDataSkinTreeView>(u"treeview"),
    Kind<TsfDataSkinListView>(u"listview"),
    Kind<TsfDataSkinRichEdit>(u"richedit"),
};

}  // namespace

// Creates the data object for a kind word and gives it its section name. The caller owns the
// result and still has to load it, since no skin file is passed in. Inside this function the
// parameter Kind hides the template of the same name.
std::unique_ptr<TsfDataSkinControl> CreateSkinControlData(const String& Kind, const String& IDName)
{
    return CreateSkinData(ControlKinds, Kind, IDName);
}

// The reverse of CreateSkinControlData, using the same table, so a word found here creates an
// object of the same class again. The object is only looked at and stays with its owner.
String SkinControlKind(const TsfDataSkinControl* Data)
{
    return SkinKindOf(ControlKinds, Data);
}
