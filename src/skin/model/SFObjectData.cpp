/*
 * Describes how each kind of skin object is stored in an ini file, and creates such objects from a
 * kind word. A static Keys table per class pairs key texts with members, and the same table serves
 * reading and writing of the section named by IDName. Derived classes read their parent's keys
 * first, then their own, and some then correct the fields that depend on what was read. The kind
 * table at the end links each word to its class for both creating an object and naming an existing
 * one.
 */
#include "skin/model/SFObjectData.h"

#include "skin/model/SFUtils.h"

namespace {

// A restore look without a hint of its own takes "Restore" when the button's
// hint and command are one of the three caption-button pairs (exact texts).
void DefaultRestoreHint(const String& Hint, TStdCommand Command, String& RestoreHint)
{
    // A hint given by the skin itself wins and is never replaced.
    if (!RestoreHint.empty()) return;
    // Hint and command have to agree: "Maximize" with cmMinimize leaves the restore hint empty,
    // and so does "maximize" in lower case. Only the roll-up pair accepts two spellings.
    if ((Hint == u"Maximize" && Command == cmMaximize) || (Hint == u"Minimize" && Command == cmMinimize) ||
        ((Hint == u"RollUp" || Hint == u"Roll Up") && Command == cmRollUp))
        RestoreHint = u"Restore";
}

}  // namespace

// The key texts are the file format: a member can be renamed freely, but a changed key no longer
// finds its value in existing skin files. A third value in a row is the key's default. The picture
// and cursor indexes use -1, so that an absent key is not taken for index 0, and the glow layer's
// blend value starts at 255.
const TSkinKeys<TsfDataSkinObject> TsfDataSkinObject::Keys = {
    {u"hint", &TsfDataSkinObject::Hint},
    {u"rollup", &TsfDataSkinObject::RollUp},
    {u"activepictureindex", &TsfDataSkinObject::ActivePictureIndex, -1},
    {u"activemaskpictureindex", &TsfDataSkinObject::ActiveMaskPictureIndex, -1},
    {u"skinrectinapicture", &TsfDataSkinObject::SkinRectInAPicture},
    {u"cursorindex", &TsfDataSkinObject::CursorIndex, -1},
    {u"skinrect", &TsfDataSkinObject::SkinRect},
    {u"activeskinrect", &TsfDataSkinObject::ActiveSkinRect},
    {u"inactiveskinrect", &TsfDataSkinObject::InActiveSkinRect},
    {u"morphing", &TsfDataSkinObject::Morphing},
    {u"morphkind", &TsfDataSkinObject::MorphKind},
    {u"glowlayerpictureindex", &TsfDataSkinObject::GlowLayerPictureIndex, -1},
    {u"glowlayermaskpictureindex", &TsfDataSkinObject::GlowLayerMaskPictureIndex, -1},
    {u"glowlayeroffsetx", &TsfDataSkinObject::GlowLayerOffsetX},
    {u"glowlayeroffsety", &TsfDataSkinObject::GlowLayerOffsetY},
    {u"glowlayeralphablendvalue", &TsfDataSkinObject::GlowLayerAlphaBlendValue, 255},
};

void TsfDataSkinObject::LoadFromFile(const TCustomIniFile* IniFile)
{
    // Keys is static and is looked up in this class, so this reads the base fields only, even when
    // the object is of a derived class with its own table.
    ReadSkinKeys(IniFile, IDName, *this, Keys);
}

void TsfDataSkinObject::SaveToFile(TCustomIniFile* IniFile) const
{
    // Erasing first drops keys left from an earlier save that the table no longer writes. It also
    // means that a derived save calling this one must do so before it writes its own keys, or they
    // would be lost.
    IniFile->EraseSection(IDName);
    WriteSkinKeys(IniFile, IDName, *this, Keys);
}

// Repeats three rows of the base table with the same keys and defaults. The object uses this list
// in place of the base one, so a change to one of these rows there has to be made here as well.
const TSkinKeys<TsfDataUserObject> TsfDataUserObject::Keys = {
    {u"rollup", &TsfDataUserObject::RollUp},
    {u"skinrect", &TsfDataUserObject::SkinRect},
    {u"cursorindex", &TsfDataUserObject::CursorIndex, -1},
};

void TsfDataUserObject::LoadFromFile(const TCustomIniFile* IniFile)
{
    // Not the base reader: every other base field keeps its initial value.
    ReadSkinKeys(IniFile, IDName, *this, Keys);
}

void TsfDataUserObject::SaveToFile(TCustomIniFile* IniFile) const
{
    // The section ends up with the keys of the short table alone: a "hint" or "activeskinrect"
    // that stood there before is removed and not written back.
    IniFile->EraseSection(IDName);
    WriteSkinKeys(IniFile, IDName, *this, Keys);
}

// Lists only what a button adds to the base object. The group index and the three alpha mask
// picture indexes default to -1, like the picture indexes of the base table.
const TSkinKeys<TsfDataSkinButton> TsfDataSkinButton::Keys = {
    {u"downrect", &TsfDataSkinButton::DownRect},
    {u"disableskinrsect", &TsfDataSkinButton::DisableSkinRect},
    {u"groupindex", &TsfDataSkinButton::GroupIndex, -1},
    {u"alphamaskpictureindex", &TsfDataSkinButton::AlphaMaskPictureIndex, -1},
    {u"alphamaskactivepictureindex", &TsfDataSkinButton::AlphaMaskActivePictureIndex, -1},
    {u"alphamaskinactivepictureindex", &TsfDataSkinButton::AlphaMaskInActivePictureIndex, -1},
};

// The restore rows form a second set of looks beside the normal, active, down and inactive ones,
// with a hint of their own. That hint may be left out, as LoadFromFile can supply it.
const TSkinKeys<TsfDataSkinStdButton> TsfDataSkinStdButton::Keys = {
    {u"command", &TsfDataSkinStdButton::Command},
    {u"restorerect", &TsfDataSkinStdButton::RestoreRect},
    {u"restoreactiverect", &TsfDataSkinStdButton::RestoreActiveRect},
    {u"restoredownrect", &TsfDataSkinStdButton::RestoreDownRect},
    {u"restoreinactiverect", &TsfDataSkinStdButton::RestoreInActiveRect},
    {u"restorehint", &TsfDataSkinStdButton::RestoreHint},
};

void TsfDataSkinStdButton::LoadFromFile(const TCustomIniFile* IniFile)
{
    ReadParentAndKeys(*this, IniFile);
    // Has to follow the read, because it judges Hint, a base field, and Command, a field of this
    // class. A maximize button with the hint "Maximize" and no "restorehint" key ends up with
    // "Restore".
    DefaultRestoreHint(Hint, Command, RestoreHint);
}

// Most rows have no default of their own. Those that do are the font (Arial, height 14), the
// animation interval (25), the glow size (3) and the quick button's mask picture (-1). A new
// caption setting needs a row here to be both loaded and saved.
const TSkinKeys<TsfDataSkinCaption> TsfDataSkinCaption::Keys = {
    {u"defaultcaption", &TsfDataSkinCaption::DefaultCaption},
    {u"textrect", &TsfDataSkinCaption::TextRct},
    {u"fontname", &TsfDataSkinCaption::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinCaption::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinCaption::FontStyle},
    {u"fontcolor", &TsfDataSkinCaption::FontColor},
    {u"activefontcolor", &TsfDataSkinCaption::ActiveFontColor},
    {u"alignment", &TsfDataSkinCaption::Alignment},
    {u"light", &TsfDataSkinCaption::Light},
    {u"lightcolor", &TsfDataSkinCaption::LightColor},
    {u"activelightcolor", &TsfDataSkinCaption::ActiveLightColor},
    {u"shadow", &TsfDataSkinCaption::Shadow},
    {u"shadowcolor", &TsfDataSkinCaption::ShadowColor},
    {u"activeshadowcolor", &TsfDataSkinCaption::ActiveShadowColor},
    {u"framerect", &TsfDataSkinCaption::FrameRect},
    {u"activeframerect", &TsfDataSkinCaption::ActiveFrameRect},
    {u"frametextrect", &TsfDataSkinCaption::FrameTextRect},
    {u"frameleftoffset", &TsfDataSkinCaption::FrameLeftOffset},
    {u"framerightoffset", &TsfDataSkinCaption::FrameRightOffset},
    {u"stretcheffect", &TsfDataSkinCaption::StretchEffect},
    {u"animateskinrect", &TsfDataSkinCaption::AnimateSkinRect},
    {u"framecount", &TsfDataSkinCaption::FrameCount},
    {u"animateinterval", &TsfDataSkinCaption::AnimateInterval, 25},
    {u"inactiveanimation", &TsfDataSkinCaption::InActiveAnimation},
    {u"fullframe", &TsfDataSkinCaption::FullFrame},
    {u"vistagloweffect", &TsfDataSkinCaption::VistaGlowEffect},
    {u"vistaglowinactiveeffect", &TsfDataSkinCaption::VistaGlowInActiveEffect},
    {u"gloweffect", &TsfDataSkinCaption::GlowEffect},
    {u"glowinactiveeffect", &TsfDataSkinCaption::GlowInActiveEffect},
    {u"glowsize", &TsfDataSkinCaption::GlowSize, 3},
    {u"glowcolor", &TsfDataSkinCaption::GlowColor},
    {u"glowactivecolor", &TsfDataSkinCaption::GlowActiveColor},
    {u"glowoffset", &TsfDataSkinCaption::GlowOffset},
    {u"reflectioneffect", &TsfDataSkinCaption::ReflectionEffect},
    {u"reflactioncolor", &TsfDataSkinCaption::ReflectionColor},
    {u"reflactionactivecolor", &TsfDataSkinCaption::ReflectionActiveColor},
    {u"reflectionoffset", &TsfDataSkinCaption::ReflectionOffset},
    {u"dividerrect", &TsfDataSkinCaption::DividerRect},
    {u"inactivedividerrect", &TsfDataSkinCaption::InActiveDividerRect},
    {u"dividertransparent", &TsfDataSkinCaption::DividerTransparent},
    {u"dividertransparentcolor", &TsfDataSkinCaption::DividerTransparentColor},
    {u"quickbuttonalphamaskpictureindex", &TsfDataSkinCaption::QuickButtonAlphaMaskPictureIndex, -1},
};

// The three active image rectangles (check, radio, arrow) may be missing from a skin, since
// LoadFromFile fills them from their normal counterparts. The font and animation defaults equal
// those of the caption table.
const TSkinKeys<TsfDataSkinMenuItem> TsfDataSkinMenuItem::Keys = {
    {u"itemleftoffset", &TsfDataSkinMenuItem::ItemLO},
    {u"itemrightoffset", &TsfDataSkinMenuItem::ItemRO},
    {u"dividerrect", &TsfDataSkinMenuItem::DividerRect},
    {u"dividerleftoffset", &TsfDataSkinMenuItem::DividerLO},
    {u"dividerrightoffset", &TsfDataSkinMenuItem::DividerRO},
    {u"textrect", &TsfDataSkinMenuItem::TextRct},
    {u"imagerect", &TsfDataSkinMenuItem::ImageRct},
    {u"fontname", &TsfDataSkinMenuItem::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinMenuItem::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinMenuItem::FontStyle},
    {u"fontcolor", &TsfDataSkinMenuItem::FontColor},
    {u"activefontcolor", &TsfDataSkinMenuItem::ActiveFontColor},
    {u"unenabledfontcolor", &TsfDataSkinMenuItem::UnEnabledFontColor},
    {u"stretcheffect", &TsfDataSkinMenuItem::StretchEffect},
    {u"inactivestretcheffect", &TsfDataSkinMenuItem::InActiveStretchEffect},
    {u"dividerstretcheffect", &TsfDataSkinMenuItem::DividerStretchEffect},
    {u"animateskinrect", &TsfDataSkinMenuItem::AnimateSkinRect},
    {u"framecount", &TsfDataSkinMenuItem::FrameCount},
    {u"animateinterval", &TsfDataSkinMenuItem::AnimateInterval, 25},
    {u"inactiveanimation", &TsfDataSkinMenuItem::InActiveAnimation},
    {u"useimagecolor", &TsfDataSkinMenuItem::UseImageColor},
    {u"imagecolor", &TsfDataSkinMenuItem::ImageColor},
    {u"activeimagecolor", &TsfDataSkinMenuItem::ActiveImageColor},
    {u"inactivetransparent", &TsfDataSkinMenuItem::InActiveTransparent},
    {u"checkimagerect", &TsfDataSkinMenuItem::CheckImageRect},
    {u"activecheckimagerect", &TsfDataSkinMenuItem::ActiveCheckImageRect},
    {u"radioimagerect", &TsfDataSkinMenuItem::RadioImageRect},
    {u"activeradioimagerect", &TsfDataSkinMenuItem::ActiveRadioImageRect},
    {u"arrowimagerect", &TsfDataSkinMenuItem::ArrowImageRect},
    {u"activearrowimagerect", &TsfDataSkinMenuItem::ActiveArrowImageRect},
};

void TsfDataSkinMenuItem::LoadFromFile(const TCustomIniFile* IniFile)
{
    // The rectangles must be read before they are tested below: a fallback made earlier would see
    // fields not yet loaded and then be overwritten by the read.
    ReadParentAndKeys(*this, IniFile);
    // An empty active image stands for the normal one.
    if (IsNullRect(ActiveCheckImageRect)) ActiveCheckImageRect = CheckImageRect;
    // Each pair is judged by itself, so a skin may give its own active check image and still share
    // the radio image between both states. If the normal rectangle is empty too, the active one
    // stays empty.
    if (IsNullRect(ActiveRadioImageRect)) ActiveRadioImageRect = RadioImageRect;
    if (IsNullRect(ActiveArrowImageRect)) ActiveArrowImageRect = ArrowImageRect;
}

// Has many keys in common with the menu item table but is a separate list, so a key meant for both
// kinds of item must be added twice. The capital in "unenabledfontColor" makes no difference, as
// keys match without case.
const TSkinKeys<TsfDataSkinMainMenuItem> TsfDataSkinMainMenuItem::Keys = {
    {u"itemleftoffset", &TsfDataSkinMainMenuItem::ItemLO},
    {u"itemrightoffset", &TsfDataSkinMainMenuItem::ItemRO},
    {u"downrect", &TsfDataSkinMainMenuItem::DownRect},
    {u"textrect", &TsfDataSkinMainMenuItem::TextRct},
    {u"fontname", &TsfDataSkinMainMenuItem::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinMainMenuItem::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinMainMenuItem::FontStyle},
    {u"fontcolor", &TsfDataSkinMainMenuItem::FontColor},
    {u"activefontcolor", &TsfDataSkinMainMenuItem::ActiveFontColor},
    {u"downfontcolor", &TsfDataSkinMainMenuItem::DownFontColor},
    {u"unenabledfontColor", &TsfDataSkinMainMenuItem::UnEnabledFontColor},
    {u"stretcheffect", &TsfDataSkinMainMenuItem::StretchEffect},
    {u"animateskinrect", &TsfDataSkinMainMenuItem::AnimateSkinRect},
    {u"framecount", &TsfDataSkinMainMenuItem::FrameCount},
    {u"animateinterval", &TsfDataSkinMainMenuItem::AnimateInterval, 25},
    {u"inactiveanimation", &TsfDataSkinMainMenuItem::InActiveAnimation},
};

// The two points and the two values are separate rows, and the loader does not compare them: a
// skin with "minvalue" above "maxvalue" is stored as it stands.
const TSkinKeys<TsfDataSkinTrackBar> TsfDataSkinTrackBar::Keys = {
    {u"buttonrect", &TsfDataSkinTrackBar::ButtonRect},
    {u"activebuttonrect", &TsfDataSkinTrackBar::ActiveButtonRect},
    {u"beginpoint", &TsfDataSkinTrackBar::BeginPoint},
    {u"endpoint", &TsfDataSkinTrackBar::EndPoint},
    {u"minvalue", &TsfDataSkinTrackBar::MinValue},
    {u"maxvalue", &TsfDataSkinTrackBar::MaxValue},
    {u"mousedownchangevalue", &TsfDataSkinTrackBar::MouseDownChangeValue},
    {u"buttontransparent", &TsfDataSkinTrackBar::ButtonTransparent},
    {u"buttontransparentcolor", &TsfDataSkinTrackBar::ButtonTransparentColor},
};

void TsfDataSkinTrackBar::LoadFromFile(const TCustomIniFile* IniFile)
{
    ReadParentAndKeys(*this, IniFile);
    // The base table has a "morphing" key, so the field may just have been set from the file.
    // Clearing it after the read makes sure that a track bar never morphs, whatever the skin says;
    // clearing it before would be undone.
    Morphing = false;
}

// The limits have no default here, and the loader does not check that they differ. Code that
// divides by their distance has to allow for equal values.
const TSkinKeys<TsfDataSkinGauge> TsfDataSkinGauge::Keys = {
    {u"minvalue", &TsfDataSkinGauge::MinValue},
    {u"maxvalue", &TsfDataSkinGauge::MaxValue},
    {u"kind", &TsfDataSkinGauge::Kind},
};

const TSkinKeys<TsfDataSkinFrameGaugeObject> TsfDataSkinFrameGaugeObject::Keys = {
    {u"minvalue", &TsfDataSkinFrameGaugeObject::MinValue},
    {u"maxvalue", &TsfDataSkinFrameGaugeObject::MaxValue},
    {u"countframes", &TsfDataSkinFrameGaugeObject::CountFrames},
    {u"framesplacement", &TsfDataSkinFrameGaugeObject::FramesPlacement},
};

// The first four rows match the frame gauge's table key for key; only "kind" is added. The tables
// are separate because each row points to a member of its own class.
const TSkinKeys<TsfDataSkinFrameRegulatorObject> TsfDataSkinFrameRegulatorObject::Keys = {
    {u"minvalue", &TsfDataSkinFrameRegulatorObject::MinValue},
    {u"maxvalue", &TsfDataSkinFrameRegulatorObject::MaxValue},
    {u"countframes", &TsfDataSkinFrameRegulatorObject::CountFrames},
    {u"framesplacement", &TsfDataSkinFrameRegulatorObject::FramesPlacement},
    {u"kind", &TsfDataSkinFrameRegulatorObject::Kind},
};

// The font defaults, Arial at height 14, are the same as for captions and menu items.
const TSkinKeys<TsfDataSkinLabel> TsfDataSkinLabel::Keys = {
    // The reader asks for "fontName", the writer writes "fontname": one key, as keys match without case.
    {u"fontname", &TsfDataSkinLabel::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinLabel::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinLabel::FontStyle},
    {u"fontcolor", &TsfDataSkinLabel::FontColor},
    {u"activefontcolor", &TsfDataSkinLabel::ActiveFontColor},
    {u"alignment", &TsfDataSkinLabel::Alignment},
    {u"textvalue", &TsfDataSkinLabel::TextValue},
};

// The default transparent colour 16711935 is 0xFF00FF, full red and blue without green, so a skin
// that draws its background in that colour can leave the key out.
const TSkinKeys<TsfDataSkinBitLabel> TsfDataSkinBitLabel::Keys = {
    {u"textvalue", &TsfDataSkinBitLabel::TextValue},
    {u"symbolwidth", &TsfDataSkinBitLabel::SymbolWidth},
    {u"symbolheight", &TsfDataSkinBitLabel::SymbolHeight},
    {u"symbols", &TsfDataSkinBitLabel::Symbols},
    {u"transparent", &TsfDataSkinBitLabel::Transparent},
    {u"transparentcolor", &TsfDataSkinBitLabel::TransparentColor, 16711935},
};

void TsfDataSkinBitLabel::LoadFromFile(const TCustomIniFile* IniFile)
{
    inherited::LoadFromFile(IniFile);
    // Overrides what the inherited load took from the file. The table read next has no "morphing"
    // row, so the field stays false.
    Morphing = false;
    ReadSkinKeys(IniFile, IDName, *this, Keys);
}

// The restore rows and "command" use the same key texts as the standard button, so an animated
// object can stand in for a caption button. The frame count defaults to 1 and the timer interval
// to 50.
const TSkinKeys<TsfDataSkinAnimate> TsfDataSkinAnimate::Keys = {
    {u"countframes", &TsfDataSkinAnimate::CountFrames, 1},
    {u"cycle", &TsfDataSkinAnimate::Cycle},
    {u"buttonstyle", &TsfDataSkinAnimate::ButtonStyle},
    {u"timerinterval", &TsfDataSkinAnimate::TimerInterval, 50},
    {u"command", &TsfDataSkinAnimate::Command},
    {u"downskinrect", &TsfDataSkinAnimate::DownSkinRect},
    {u"restorerect", &TsfDataSkinAnimate::RestoreRect},
    {u"restoreactiverect", &TsfDataSkinAnimate::RestoreActiveRect},
    {u"restoredownrect", &TsfDataSkinAnimate::RestoreDownRect},
    {u"restoreinactiverect", &TsfDataSkinAnimate::RestoreInActiveRect},
    {u"restorehint", &TsfDataSkinAnimate::RestoreHint},
};

void TsfDataSkinAnimate::LoadFromFile(const TCustomIniFile* IniFile)
{
    inherited::LoadFromFile(IniFile);
    // Must come after the inherited load, which may set the field from the "morphing" key.
    Morphing = false;
    ReadSkinKeys(IniFile, IDName, *this, Keys);
    // Applies the same rule as for standard buttons. It comes last because Command and RestoreHint
    // are only known once this class's own keys are read.
    DefaultRestoreHint(Hint, Command, RestoreHint);
}

// ---------------------------------------------------------------------------

namespace {

// Fixes the base type, so that a row of the table below needs only the class and its word.
template <class C>
constexpr TSkinKind<TsfDataSkinObject> Kind(const char16_t* Word)
{
    return SkinKind<TsfDataSkinObject, C>(Word);
}

// Each word and each class has exactly one row, which keeps the lookup unambiguous in both
// directions. A new class needs a row here before it can be created from its word. The words are
// part of the skin file format, so changing one cuts off existing skins.
constexpr TSkinKind<TsfDataSkinObject> ObjectKinds[] = {
    Kind<TsfDataSkinMenuItem>(u"menuitem"),
    Kind<TsfDataSkinMainMenuBarItem>(u"mainmenubaritem"),
    Kind<TsfDataSkinMainMenuItem>(u"mainmenuitem"),
    Kind<TsfDataSkinMainMenuBarButton>(u"mainmenubarbutton"),
    Kind<TsfDataSkinStdButton>(u"stdbutton"),
    Kind<TsfDataSkinButton>(u"button"),
    Kind<TsfDataSkinCaption>(u"caption"),
    Kind<TsfDataSkinTrackBar>(u"trackbar"),
    Kind<TsfDataSkinGauge>(u"gauge"),
    Kind<TsfDataSkinFrameGaugeObject>(u"framegauge"),
    Kind<TsfDataSkinFrameRegulatorObject>(u"frameregulator"),
    Kind<TsfDataSkinLabel>(u"label"),
    Kind<TsfDataSkinBitLabel>(u"bitlabel"),
    Kind<TsfDataSkinSwitch>(u"switch"),
    Kind<TsfDataSkinAnimate>(u"animate"),
    Kind<TsfDataUserObject>(u"userobject"),
};

}  // namespace

// The caller owns the returned object. Inside this function Kind is the parameter, which hides the
// template of the same name.
std::unique_ptr<TsfDataSkinObject> CreateSkinObjectData(const String& Kind, const String& IDName)
{
    return CreateSkinData(ObjectKinds, Kind, IDName);
}

// The reverse of CreateSkinObjectData: an object created from "gauge" gives "gauge" again, so a
// saved kind word leads back to the same class. Data is only looked at and stays the caller's.
String SkinObjectKind(const TsfDataSkinObject* Data)
{
    return SkinKindOf(ObjectKinds, Data);
}
