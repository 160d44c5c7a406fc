/*
 * Ties the key words of the skin text to the fields of the window descriptions and of the skin
 * colours. Each table row pairs a word with a member pointer and, where one is given, a default
 * for the reader. TsfWindowSection passes the window tables to ReadSkinKeys and WriteSkinKeys, and
 * TsfSkinColors does the same with its own table, so one row serves both directions. A new field
 * needs a row here, or it is neither loaded nor saved.
 */
#include "skin/model/SFWindowData.h"

// The picture, mask and cursor rows give -1 as default because 0 is a usable list index; a default
// of 0 would point a skin without the key at the first picture.
const TSkinKeys<TsfDataSkinPopupWindow> TsfDataSkinPopupWindow::Keys = {
    {u"windowpictureindex", &TsfDataSkinPopupWindow::WindowPictureIndex, -1},
    {u"maskpictureindex", &TsfDataSkinPopupWindow::MaskPictureIndex, -1},
    {u"lefttoppoint", &TsfDataSkinPopupWindow::LTPoint},
    {u"righttoppoint", &TsfDataSkinPopupWindow::RTPoint},
    {u"leftbottompoint", &TsfDataSkinPopupWindow::LBPoint},
    {u"rightbottompoint", &TsfDataSkinPopupWindow::RBPoint},
    {u"itemsrect", &TsfDataSkinPopupWindow::ItemsRect},
    {u"cursorindex", &TsfDataSkinPopupWindow::CursorIndex, -1},
    {u"scrollmarkercolor", &TsfDataSkinPopupWindow::ScrollMarkerColor},
    {u"scrollmarkeractivecolor", &TsfDataSkinPopupWindow::ScrollMarkerActiveColor},
    {u"leftstretch", &TsfDataSkinPopupWindow::LeftStretch},
    {u"rightstretch", &TsfDataSkinPopupWindow::RightStretch},
    {u"topstretch", &TsfDataSkinPopupWindow::TopStretch},
    {u"bottomstretch", &TsfDataSkinPopupWindow::BottomStretch},
    {u"stretcheffect", &TsfDataSkinPopupWindow::StretchEffect},
    {u"stretchtype", &TsfDataSkinPopupWindow::StretchType},
};

// The words are the file format: renaming one makes existing skins lose that value, while the C++
// member may be renamed freely. Both alpha rows default to 255, the same value the members start
// with, so a description that was read without these keys matches a fresh one.
const TSkinKeys<TsfDataSkinLayerFrame> TsfDataSkinLayerFrame::Keys = {
    {u"pictureindex", &TsfDataSkinLayerFrame::PictureIndex, -1},
    {u"maskpictureindex", &TsfDataSkinLayerFrame::MaskPictureIndex, -1},
    {u"inactivepictureindex", &TsfDataSkinLayerFrame::InActivePictureIndex, -1},
    {u"inactivemaskpictureindex", &TsfDataSkinLayerFrame::InActiveMaskPictureIndex, -1},
    {u"lefttoppoint", &TsfDataSkinLayerFrame::LTPoint},
    {u"righttoppoint", &TsfDataSkinLayerFrame::RTPoint},
    {u"leftbottompoint", &TsfDataSkinLayerFrame::LBPoint},
    {u"rightbottompoint", &TsfDataSkinLayerFrame::RBPoint},
    {u"clientrect", &TsfDataSkinLayerFrame::ClRect},
    {u"alphablendvalue", &TsfDataSkinLayerFrame::AlphaBlendValue, 255},
    {u"inactivealphablendvalue", &TsfDataSkinLayerFrame::InActiveAlphaBlendValue, 255},
    {u"borderrect", &TsfDataSkinLayerFrame::BorderRect},
    {u"hittestenable", &TsfDataSkinLayerFrame::HitTestEnable},
    {u"fullborder", &TsfDataSkinLayerFrame::FullBorder},
    {u"hittestsize", &TsfDataSkinLayerFrame::HitTestSize},
    {u"captionrect", &TsfDataSkinLayerFrame::CaptionRect},
    {u"hittestlefttoppoint", &TsfDataSkinLayerFrame::HitTestLTPoint},
    {u"hittestrighttoppoint", &TsfDataSkinLayerFrame::HitTestRTPoint},
    {u"hittestleftbottompoint", &TsfDataSkinLayerFrame::HitTestLBPoint},
    {u"hittestrightbottompoint", &TsfDataSkinLayerFrame::HitTestRBPoint},
    {u"buttonsrect", &TsfDataSkinLayerFrame::ButtonsRect},
    {u"sysmenubuttonrect", &TsfDataSkinLayerFrame::SysMenuButtonRect},
    {u"fullstretch", &TsfDataSkinLayerFrame::FullStretch},
    {u"rollupformheight", &TsfDataSkinLayerFrame::RollUpFormHeight},
    {u"buttonstopoffset", &TsfDataSkinLayerFrame::ButtonsTopOffset},
    {u"sysbuttontopoffset", &TsfDataSkinLayerFrame::SysButtonTopOffset},
    {u"blurmaskpictureindex", &TsfDataSkinLayerFrame::BlurMaskPictureIndex, -1},
    {u"intersectblurmaskrect", &TsfDataSkinLayerFrame::IntersectBlurMaskRect},
    {u"excludeblurmaskrect", &TsfDataSkinLayerFrame::ExcludeBlurMaskRect},
    {u"leftoffset", &TsfDataSkinLayerFrame::LeftOffset},
    {u"topoffset", &TsfDataSkinLayerFrame::TopOffset},
    {u"widthoffset", &TsfDataSkinLayerFrame::WidthOffset},
    {u"heightoffset", &TsfDataSkinLayerFrame::HeightOffset},
};

// This table's row for the client area uses the word "clientrect" for ClRect, as the layer frame
// does. The font height default of 14 applies to a description that is read; one that was only
// constructed keeps the member's own starting value.
const TSkinKeys<TsfDataSkinHintWindow> TsfDataSkinHintWindow::Keys = {
    {u"windowpictureindex", &TsfDataSkinHintWindow::WindowPictureIndex, -1},
    {u"maskpictureindex", &TsfDataSkinHintWindow::MaskPictureIndex, -1},
    {u"lefttoppoint", &TsfDataSkinHintWindow::LTPoint},
    {u"righttoppoint", &TsfDataSkinHintWindow::RTPoint},
    {u"leftbottompoint", &TsfDataSkinHintWindow::LBPoint},
    {u"rightbottompoint", &TsfDataSkinHintWindow::RBPoint},
    {u"clientrect", &TsfDataSkinHintWindow::ClRect},
    {u"fontname", &TsfDataSkinHintWindow::FontName, u"Arial"},
    {u"fontheight", &TsfDataSkinHintWindow::FontHeight, 14},
    {u"fontstyle", &TsfDataSkinHintWindow::FontStyle},
    {u"fontcolor", &TsfDataSkinHintWindow::FontColor},
    {u"leftstretch", &TsfDataSkinHintWindow::LeftStretch},
    {u"rightstretch", &TsfDataSkinHintWindow::RightStretch},
    {u"topstretch", &TsfDataSkinHintWindow::TopStretch},
    {u"bottomstretch", &TsfDataSkinHintWindow::BottomStretch},
    {u"stretcheffect", &TsfDataSkinHintWindow::StretchEffect},
    {u"stretchtype", &TsfDataSkinHintWindow::StretchType},
};

// The rows point at the protected fields directly, so reading and writing bypass the public
// setters. Logic added to a setter would therefore not run during a load.
const TSkinKeys<TsfSkinColors> TsfSkinColors::Keys = {
    {u"cbtnface", &TsfSkinColors::FcBtnFace},
    {u"cbtntext", &TsfSkinColors::FcBtnText},
    {u"cwindow", &TsfSkinColors::FcWindow},
    {u"cwindowtext", &TsfSkinColors::FcWindowText},
    {u"chighlight", &TsfSkinColors::FcHighLight},
    {u"chighlighttext", &TsfSkinColors::FcHighLightText},
    {u"cbtnhighlight", &TsfSkinColors::FcBtnHighLight},
    {u"cbtnshadow", &TsfSkinColors::FcBtnShadow},
    {u"c3dlight", &TsfSkinColors::Fc3DLight},
    {u"c3ddkshadow", &TsfSkinColors::Fc3DDkShadow},
};

void TsfSkinColors::LoadFromFile(const TCustomIniFile* IniFile)
{
    // The section name is spelled out here and again in SaveToFile; the two must stay equal for a
    // saved skin to get its colours back.
    ReadSkinKeys(IniFile, u"SKINCOLORS", *this, Keys);
}

void TsfSkinColors::SaveToFile(TCustomIniFile* IniFile) const
{
    // Unlike the window descriptions, this does not call EraseSection first, and
    // TsfSkinContent::SaveToCustomIniFile does not erase "SKINCOLORS" either. The ten keys are
    // written into whatever section the target already holds.
    WriteSkinKeys(IniFile, u"SKINCOLORS", *this, Keys);
}

void TsfSkinColors::SetColorsToDefault()
{
    // 0xFF0000nn stands for system colour nn.
    constexpr auto System = [](Integer Index) { return static_cast<TColor>(0xFF000000u | Index); };
    // The numbers are the Windows COLOR_ indexes, so the button face, COLOR_BTNFACE = 15, becomes
    // 0xFF00000F. What is stored is a reference to a system colour, not its present value: code
    // that needs real channels must resolve it first, as MixColors does through ColorToColor32.
    FcBtnFace = System(15);
    FcBtnText = System(18);
    FcWindow = System(5);
    FcWindowText = System(8);
    FcHighLight = System(13);
    FcHighLightText = System(14);
    FcBtnHighLight = System(20);
    FcBtnShadow = System(16);
    Fc3DLight = System(22);
    Fc3DDkShadow = System(21);
}
