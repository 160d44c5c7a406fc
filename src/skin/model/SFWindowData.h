// SFWindowData: the descriptions of whole windows (popup menu, layered border,
// hint), the named areas of the window frame and the ten skin colours. Each of
// the window descriptions and the colours reads and writes one fixed section.
// Portable.
#pragma once

#include "skin/model/SFIniCodecs.h"

// A named rectangle of the window frame with its anchor flags. TsfSkinContent keeps these in
// AreaList, finds them by IDName with GetAreaIndex and saves each as one text line. Names are not
// checked for duplicates when an area is added; a lookup gives the first.
class TsfDataSkinArea : public TObject {
public:
    // The flags come in the order of the saved text: use anchors, left, top, right, bottom.
    // ReadSkinAreas passes its five parsed flags straight through, so reordering these parameters
    // would silently mix up the sides.
    TsfDataSkinArea(const String& AIDName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft, bool AAnchorTop,
                    bool AAnchorRight, bool AAnchorBottom)
        : IDName(AIDName), AreaRect(ARect), UseAnchors(AUseAnchors), AnchorLeft(AAnchorLeft), AnchorTop(AAnchorTop),
          AnchorRight(AAnchorRight), AnchorBottom(AAnchorBottom)
    {
    }
    String ClassName() const override { return u"TsfDataSkinArea"; }

    String IDName;
    TRect AreaRect;
    bool UseAnchors;
    bool AnchorLeft;
    bool AnchorTop;
    bool AnchorRight;
    bool AnchorBottom;
};

// A window description of one fixed section (Derived::Section): the reader
// reads Derived::Keys there, the writer erases the section and writes them.
template <class Derived>
class TsfWindowSection : public TObject {
public:
    // The cast is valid only because each description passes itself as Derived; a class that named
    // another here would be read through the wrong type. Derived::Section and Derived::Keys are
    // looked up at compile time, so no virtual call is needed.
    void LoadFromFile(const TCustomIniFile* IniFile)
    {
        ReadSkinKeys(IniFile, Derived::Section, static_cast<Derived&>(*this), Derived::Keys);
    }
    void SaveToFile(TCustomIniFile* IniFile) const
    {
        // Erasing first removes keys left in the section by an earlier skin or by hand, so that
        // afterwards it holds only what this description writes.
        IniFile->EraseSection(Derived::Section);
        WriteSkinKeys(IniFile, Derived::Section, static_cast<const Derived&>(*this), Derived::Keys);
    }
};

// Section "POPUPWINDOW".
class TsfDataSkinPopupWindow : public TsfWindowSection<TsfDataSkinPopupWindow> {
public:
    String ClassName() const override { return u"TsfDataSkinPopupWindow"; }
    static constexpr const char16_t* Section = u"POPUPWINDOW";
    // Defined in SFWindowData.cpp; the member must be static and named Keys because the base
    // template looks it up by that name.
    static const TSkinKeys<TsfDataSkinPopupWindow> Keys;

    // ClearObjects resets just this index to -1 to drop the popup description; the other fields
    // keep their old values until the next load.
    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    TPoint LTPoint, RTPoint, LBPoint, RBPoint;
    TRect ItemsRect;
    Integer ScrollMarkerColor = 0;
    Integer ScrollMarkerActiveColor = 0;
    Integer CursorIndex = -1;
    bool TopStretch = false;
    bool LeftStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    // sfstFull is also the enumeration's value 0.
    TsfStretchType StretchType = sfstFull;
};

// Section "LAYERFRAME". A PictureIndex of -1 means no layered border.
class TsfDataSkinLayerFrame : public TsfWindowSection<TsfDataSkinLayerFrame> {
public:
    String ClassName() const override { return u"TsfDataSkinLayerFrame"; }
    static constexpr const char16_t* Section = u"LAYERFRAME";
    static const TSkinKeys<TsfDataSkinLayerFrame> Keys;

    // The four picture indexes of this class start at -1, since 0 is the first entry of a picture
    // list.
    Integer PictureIndex = -1;
    Integer MaskPictureIndex = -1;
    Integer InActivePictureIndex = -1;
    Integer InActiveMaskPictureIndex = -1;
    TPoint LTPoint, RTPoint, LBPoint, RBPoint;
    TRect ClRect;
    Integer AlphaBlendValue = 255;
    Integer InActiveAlphaBlendValue = 255;
    TRect BorderRect;
    bool HitTestEnable = false;
    bool FullBorder = false;
    Integer HitTestSize = 0;
    TRect CaptionRect;
    // These are taken as read. The replacement of null hit-test points by the frame's corners in
    // TsfSkinContent::ReadFormInfo applies to that class's own points, not to these.
    TPoint HitTestLTPoint, HitTestRTPoint, HitTestLBPoint, HitTestRBPoint;
    TRect ButtonsRect;
    TRect SysMenuButtonRect;
    bool FullStretch = false;
    Integer RollUpFormHeight = 0;
    Integer ButtonsTopOffset = 0;
    Integer SysButtonTopOffset = 0;
    // This index too uses -1 for no picture.
    Integer BlurMaskPictureIndex = -1;
    TRect IntersectBlurMaskRect;
    TRect ExcludeBlurMaskRect;
    Integer LeftOffset = 0;
    Integer TopOffset = 0;
    Integer WidthOffset = 0;
    Integer HeightOffset = 0;
};

// Section "HINTWINDOW".
class TsfDataSkinHintWindow : public TsfWindowSection<TsfDataSkinHintWindow> {
public:
    String ClassName() const override { return u"TsfDataSkinHintWindow"; }
    static constexpr const char16_t* Section = u"HINTWINDOW";
    static const TSkinKeys<TsfDataSkinHintWindow> Keys;

    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    TPoint LTPoint, RTPoint, LBPoint, RBPoint;
    TRect ClRect;
    String FontName = u"Arial";
    TFontStyles FontStyle = 0;
    // GlobalChangeFont adds its correction to this height, so repeated calls add up.
    Integer FontHeight = 12;  // the reader's default is 14
    TColor FontColor = 0;
    bool TopStretch = false;
    bool LeftStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TsfStretchType StretchType = sfstFull;
};

// Section "SKINCOLORS": the colours skinned controls use in place of the system's.
class TsfSkinColors : public TObject {
public:
    String ClassName() const override { return u"TsfSkinColors"; }
    // Writes the ten keys without erasing the section first.
    void LoadFromFile(const TCustomIniFile* IniFile);
    // Const, because saving only reads the fields through the key table.
    void SaveToFile(TCustomIniFile* IniFile) const;
    // The system colours (0xFF0000nn) of the ten roles.
    void SetColorsToDefault();
    static const TSkinKeys<TsfSkinColors> Keys;

    // The accessors from here on are plain reads and writes of the field. A setter sends no
    // message, so a caller that changes a colour of a live skin has to get the controls repainted
    // itself.
    TColor cBtnFace() const { return FcBtnFace; }
    void SetcBtnFace(TColor Value) { FcBtnFace = Value; }
    TColor cBtnText() const { return FcBtnText; }
    void SetcBtnText(TColor Value) { FcBtnText = Value; }
    TColor cWindow() const { return FcWindow; }
    void SetcWindow(TColor Value) { FcWindow = Value; }
    TColor cWindowText() const { return FcWindowText; }
    void SetcWindowText(TColor Value) { FcWindowText = Value; }
    TColor cHighLight() const { return FcHighLight; }
    void SetcHighLight(TColor Value) { FcHighLight = Value; }
    TColor cHighLightText() const { return FcHighLightText; }
    void SetcHighLightText(TColor Value) { FcHighLightText = Value; }
    TColor cBtnHighLight() const { return FcBtnHighLight; }
    void SetcBtnHighLight(TColor Value) { FcBtnHighLight = Value; }
    TColor cBtnShadow() const { return FcBtnShadow; }
    void SetcBtnShadow(TColor Value) { FcBtnShadow = Value; }
    TColor c3DLight() const { return Fc3DLight; }
    void Setc3DLight(TColor Value) { Fc3DLight = Value; }
    TColor c3DDkShadow() const { return Fc3DDkShadow; }
    void Setc3DDkShadow(TColor Value) { Fc3DDkShadow = Value; }

protected:
    // All fields start at 0, which is black as a TColor. The constructor of TsfSkinContent calls
    // SetColorsToDefault at once, so a skin's own colour object does not stay in that state.
    TColor FcBtnFace = 0;
    TColor FcBtnText = 0;
    TColor FcWindow = 0;
    TColor FcWindowText = 0;
    TColor FcHighLight = 0;
    TColor FcHighLightText = 0;
    TColor FcBtnHighLight = 0;
    TColor FcBtnShadow = 0;
    TColor Fc3DLight = 0;
    TColor Fc3DDkShadow = 0;
};
