/*
 * Keeps a skin in memory, reads it from a description file with pictures or from a compressed
 * body, and writes it back in either form. TsfSkinContent holds the data, and TsfSkinData adds the
 * component, its properties and the messages to the controls. A load fills a separate
 * TsfSkinContent and hands it to ApplySkin only when reading has succeeded, so a failed read
 * leaves the current skin in place. Picture names must be read before ReadFormInfo, which looks at
 * the mask's name. Saving gathers all text through SaveToCustomIniFile, whichever form is written.
 */
#include "skin/model/SkinData.h"

#include <algorithm>
#include <functional>
#include <new>

#include "framework/runtime/ComponentLinks.h"
#include "framework/runtime/SaveFileSet.h"
#include "framework/runtime/SysUtils.h"
#include "framework/runtime/ZLibStreams.h"
#include "skin/model/SFCompressedSkin.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SFUtils.h"

// Set from outside. While it is null, a skin that names a JPEG picture fails to load, because
// LoadSkinPictureFile raises an exception.
TsfJpegFileLoader SfJpegFileLoader = nullptr;
// While this is null, SendSkinDataMessage does nothing, and skins can be loaded and saved without
// any windows.
TsfSkinMessageSender SfSkinMessageSender = nullptr;
// While this is null, LoadFromFile still keeps the cursor names but loads no cursors.
TsfSkinCursorLoader SfSkinCursorLoader = nullptr;

namespace {

// [FORMINFO] in reading order, split where the two adjustments run.
const TSkinKeys<TsfSkinContent> FormInfoKeys1 = {
    {u"lefttoppoint", &TsfSkinContent::LTPoint},
    {u"righttoppoint", &TsfSkinContent::RTPoint},
    {u"leftbottompoint", &TsfSkinContent::LBPoint},
    {u"rightbottompoint", &TsfSkinContent::RBPoint},
    {u"clientrect", &TsfSkinContent::ClRect},
    {u"bgpictureindex", &TsfSkinContent::BGPictureIndex, -1},
    {u"mdibgpictureindex", &TsfSkinContent::MDIBGPictureIndex, -1},
    {u"leftstretch", &TsfSkinContent::LeftStretch},
    {u"rightstretch", &TsfSkinContent::RightStretch},
    {u"topstretch", &TsfSkinContent::TopStretch},
    {u"bottomstretch", &TsfSkinContent::BottomStretch},
    {u"stretcheffect", &TsfSkinContent::StretchEffect},
    {u"stretchtype", &TsfSkinContent::StretchType},
    {u"mdibgstretcheffect", &TsfSkinContent::MDIBGStretchEffect},
    {u"mdibgstretchtype", &TsfSkinContent::MDIBGStretchType},
    {u"buttonsrect", &TsfSkinContent::ButtonsRect},
    {u"captionrect", &TsfSkinContent::CaptionRect},
    {u"buttonsoffset", &TsfSkinContent::ButtonsOffset, 0},
    {u"buttonsinleft", &TsfSkinContent::CapButtonsInLeft},
    {u"maskrectarea", &TsfSkinContent::MaskRectArea},
    {u"hittestlefttoppoint", &TsfSkinContent::HitTestLTPoint},
    {u"hittestrighttoppoint", &TsfSkinContent::HitTestRTPoint},
    {u"hittestleftbottompoint", &TsfSkinContent::HitTestLBPoint},
    {u"hittestrightbottompoint", &TsfSkinContent::HitTestRBPoint},
    {u"rollupleftpoint", &TsfSkinContent::RollUpLeftPoint},
    {u"rolluprightpoint", &TsfSkinContent::RollUpRightPoint},
};
// Read between the two adjustments of ReadFormInfo. Saving writes the three tables one after
// another, so the split does not show in the file.
const TSkinKeys<TsfSkinContent> FormInfoKeys2 = {
    {u"mainmenurect", &TsfSkinContent::MainMenuRect},
    {u"iconrect", &TsfSkinContent::IconRect},
    {u"mainmenupopupup", &TsfSkinContent::MainMenuPopupUp},
    {u"borderwidth", &TsfSkinContent::BorderW, 0},
    {u"formminwidth", &TsfSkinContent::FormMinWidth, 0},
    {u"formminheight", &TsfSkinContent::FormMinHeight, 0},
    {u"mditabstransparent", &TsfSkinContent::MDITabsTransparent},
    {u"mainmenubartransparent", &TsfSkinContent::MainMenuBarTransparent},
    {u"cursorindex", &TsfSkinContent::CursorIndex, -1},
    {u"autorenderinginactiveimage", &TsfSkinContent::AutoRenderingInActiveImage},
    {u"inactiveeffect", &TsfSkinContent::InActiveEffect},
};
const TSkinKeys<TsfSkinContent> FormInfoKeys3 = {
    {u"sizegriparea", &TsfSkinContent::SizeGripArea},
    {u"statusbarname", &TsfSkinContent::StatusBarName, u""},
};
const TSkinKeys<TsfSkinContent> VersionKeys = {
    {u"skinname", &TsfSkinContent::SkinName, u""},
    {u"skinauthor", &TsfSkinContent::SkinAuthor, u""},
    {u"authoremail", &TsfSkinContent::AuthorEmail, u""},
    {u"authorurl", &TsfSkinContent::AuthorURL, u""},
    {u"skincomments", &TsfSkinContent::SkinComments, u""},
};

// A list section's count, bounded like every other count a skin gives.
Integer ListCount(const TCustomIniFile* F, const String& Section)
{
    // Only the upper end is bounded. A negative count passes through, and the loops that use it
    // then run zero times.
    return std::min(F->ReadInteger(Section, u"count", 0), MaxSkinListCount);
}

template <class List>
Integer IndexOfName(const List& Items, const String& AIDName)
{
    // The search is linear and case-sensitive. When a name occurs twice, the first one wins.
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->IDName == AIDName) return static_cast<Integer>(i);
    return -1;
}

template <class Base, class Create>
void ReadListSection(const TCustomIniFile* F, const String& Section, std::vector<std::unique_ptr<Base>>& List,
                     Create MakeData)
{
    // Each entry here becomes an object with a section of its own, so a second limit,
    // MaxSkinDescriptions, applies on top of that of ListCount.
    const Integer count = std::min(ListCount(F, Section), MaxSkinDescriptions);
    for (Integer i = 0; i < count; ++i) {
        const String line = F->ReadString(Section, IntToStr(i), u"");
        // A line has the form id:kind, split at the first colon. Without a colon both parts are
        // empty, and MakeData decides what that gives.
        const size_t colon = line.find(u':');
        const String id = colon == String::npos ? String() : line.substr(0, colon);
        const String kind = colon == String::npos ? String() : line.substr(colon + 1);
        std::unique_ptr<Base> data = MakeData(kind, id);
        // An entry for which MakeData returns null is left out, so later items move up: if entry 1
        // of 0 to 2 is skipped, entry 2 ends at list index 1. Items should be found by name, not
        // by their number in the file.
        if (!data) continue;
        // The raw pointer stays good after the move below, because moving a unique_ptr changes the
        // owner and not the object's address.
        Base* added = data.get();
        List.push_back(std::move(data));
        added->LoadFromFile(F);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
TsfSkinContent::TsfSkinContent()
    : FSkinColors(std::make_unique<TsfSkinColors>()), PopupWindow(std::make_unique<TsfDataSkinPopupWindow>()),
      LayerFrame(std::make_unique<TsfDataSkinLayerFrame>()), HintWindow(std::make_unique<TsfDataSkinHintWindow>()),
      FActivePicturesNames(std::make_unique<TStringList>()), FCursorsNames(std::make_unique<TStringList>())
{
    // Until a skin is read, the controls get the system's colours instead of the zeros the fields
    // start with.
    FSkinColors->SetColorsToDefault();
}

TsfSkinContent::~TsfSkinContent() = default;
// A moved-from content is left with null in its unique_ptr members, while the methods here use
// them without a check. It may only be destroyed or assigned to again, as happens to the staged
// content after ApplySkin.
TsfSkinContent::TsfSkinContent(TsfSkinContent&&) noexcept = default;
TsfSkinContent& TsfSkinContent::operator=(TsfSkinContent&&) noexcept = default;

TDibImage& TsfSkinContent::FixedPicture(TsfFixedPicture Which)
{
    // The order of this array has to follow the values of TsfFixedPicture, because Which is used
    // as the index without a range check.
    TDibImage* const pictures[] = {&FPicture, &FInActivePicture, &FMask, &FRollUpPicture, &FRollUpMask};
    return *pictures[Which];
}

const TDibImage& TsfSkinContent::FixedPicture(TsfFixedPicture Which) const
{
    // Reuses the other overload so that the array exists once. The cast is harmless because the
    // result goes back to the caller as const.
    return const_cast<TsfSkinContent*>(this)->FixedPicture(Which);
}

String& TsfSkinContent::FixedPictureName(TsfFixedPicture Which)
{
    // Same order as the array in FixedPicture. A picture and its name belong together only through
    // the shared index.
    String* const names[] = {&FPictureName, &FInActivePictureName, &FMaskName, &FRollUpPictureName,
                             &FRollUpMaskName};
    return *names[Which];
}

Integer TsfSkinContent::GetControlIndex(const String& AIDName) const { return IndexOfName(CtrlList, AIDName); }
Integer TsfSkinContent::GetIndex(const String& AIDName) const { return IndexOfName(ObjectList, AIDName); }
Integer TsfSkinContent::GetAreaIndex(const String& AIDName) const { return IndexOfName(AreaList, AIDName); }

void TsfSkinContent::AddSkinArea(const String& AName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft,
                                 bool AAnchorTop, bool AAnchorRight, bool AAnchorBottom)
{
    AreaList.push_back(std::make_unique<TsfDataSkinArea>(AName, ARect, AUseAnchors, AAnchorLeft, AAnchorTop,
                                                         AAnchorRight, AAnchorBottom));
}

TDibImage LoadSkinPictureFile(const String& Path, TsfSkinPixelBudget* Budget)
{
    TDibImage image;
    // Only the file name is examined, so a folder called "old.jpg" does not make its contents
    // JPEG, and lower-casing lets "Back.JPG" match.
    const String lower = LowerCase(ExtractFileName(Path));
    if (lower.find(u".jpg") != String::npos || lower.find(u".jpeg") != String::npos) {
        if (!SfJpegFileLoader) throw EInvalidGraphic(u"JPEG pictures are not available");
        SfJpegFileLoader(Path, image, Budget);
        return image;
    }
    // Others may read the file while it is open, but not write to it, so the picture cannot change
    // halfway through.
    TFileStream file(Path, fmOpenRead | fmShareDenyWrite);
    ReadSkinPicture(&file, image, Budget);
    return image;
}

void TsfSkinContent::AddBitMap(const String& FileName, TsfSkinPixelBudget* Budget)
{
    // The picture is read before either list is touched. If that raises an exception, no name is
    // left behind without its picture.
    TDibImage picture = LoadSkinPictureFile(FileName, Budget);
    FActivePicturesNames->Add(ExtractFileName(FileName));
    FActivePictures.push_back(std::move(picture));
}

void TsfSkinContent::DeleteBitMap(Integer Index)
{
    // An index outside the list raises EListError before anything is changed.
    if (Index < 0 || Index >= static_cast<Integer>(FActivePictures.size()))
        throw EListError(Format(u"List index out of bounds (%d)", {Index}));
    // Later pictures move down one place. The picture indexes stored in the descriptions are not
    // renumbered here.
    FActivePictures.erase(FActivePictures.begin() + Index);
    FActiveBitmaps.reset();
    // The names can be fewer than the pictures: ReadBody takes the pictures from the body and the
    // names from the text, and nothing makes the two counts agree.
    if (Index < FActivePicturesNames->Count()) FActivePicturesNames->Delete(Index);
}

// Clears the lists, the active pictures and the colours, but leaves the fixed pictures and their
// names, which ClearAll removes as well.
void TsfSkinContent::ClearObjects()
{
    AreaList.clear();
    ObjectList.clear();
    CtrlList.clear();
    FActivePictures.clear();
    FActiveBitmaps.reset();
    // The three window descriptions are kept as objects, because other code uses their pointers
    // without a null check. An index of -1 is what marks them as unused.
    PopupWindow->WindowPictureIndex = -1;
    HintWindow->WindowPictureIndex = -1;
    LayerFrame->PictureIndex = -1;
    FCursorsNames->Clear();
    FActivePicturesNames->Clear();
    FSkinColors->SetColorsToDefault();
}

// ---------------------------------------------------------------------------
// Reading
void TsfSkinContent::ReadVersion(const TCustomIniFile* F) { ReadSkinKeys(F, u"VERSION", *this, VersionKeys); }

void TsfSkinContent::ReadFormInfo(const TCustomIniFile* F)
{
    const String section = u"FORMINFO";
    ReadSkinKeys(F, section, *this, FormInfoKeys1);
    // Needs the mask's name to be set already, so both ReadBody and LoadFromFile read the picture
    // names before calling this. Without a mask, the area and the hit-test points stay as read.
    if (!FMaskName.empty()) {
        if (IsNullRect(MaskRectArea)) {
            MaskRectArea = ClRect;
        } else {
            // The area grows to cover the client area too. A mask area of (10, 30, 90, 80) with a
            // client area of (5, 30, 95, 70) becomes (5, 30, 95, 80).
            MaskRectArea.Left = std::min(MaskRectArea.Left, ClRect.Left);
            MaskRectArea.Top = std::min(MaskRectArea.Top, ClRect.Top);
            MaskRectArea.Right = std::max(MaskRectArea.Right, ClRect.Right);
            MaskRectArea.Bottom = std::max(MaskRectArea.Bottom, ClRect.Bottom);
        }
        // A hit-test point counts as missing when either coordinate is 0, so (0, 25) is replaced
        // as well. This runs before the corners are clamped below, so the copies hold the corners
        // as the skin gave them.
        const std::pair<TPoint*, const TPoint*> hitTests[] = {
            {&HitTestLTPoint, &LTPoint}, {&HitTestRTPoint, &RTPoint},
            {&HitTestLBPoint, &LBPoint}, {&HitTestRBPoint, &RBPoint}};
        for (auto [hit, corner] : hitTests)
            if (IsNullPoint(*hit)) *hit = *corner;
    }
    ReadSkinKeys(F, section, *this, FormInfoKeys2);
    // Skipped when the top-left and bottom-right points agree in either coordinate, as they do
    // when no corner was given and all are zero.
    if (RBPoint.X != LTPoint.X && RBPoint.Y != LTPoint.Y) {
        // Each corner point is moved to the client area's edge if it lies outside it on its own
        // sides. With ClRect.Left at 6, a left corner at 4 becomes 6 while one at 20 stays; with
        // ClRect.Right at 94, a right corner at 100 becomes 94.
        LTPoint.X = std::max(LTPoint.X, ClRect.Left);
        LTPoint.Y = std::max(LTPoint.Y, ClRect.Top);
        RTPoint.X = std::min(RTPoint.X, ClRect.Right);
        RTPoint.Y = std::max(RTPoint.Y, ClRect.Top);
        LBPoint.X = std::max(LBPoint.X, ClRect.Left);
        LBPoint.Y = std::min(LBPoint.Y, ClRect.Bottom);
        RBPoint.X = std::min(RBPoint.X, ClRect.Right);
        RBPoint.Y = std::min(RBPoint.Y, ClRect.Bottom);
    }
    ReadSkinKeys(F, section, *this, FormInfoKeys3);
}

void TsfSkinContent::ReadWindowsAndColors(const TCustomIniFile* F)
{
    PopupWindow->LoadFromFile(F);
    LayerFrame->LoadFromFile(F);
    HintWindow->LoadFromFile(F);
    FSkinColors->LoadFromFile(F);
}

void TsfSkinContent::ReadSkinAreas(const TCustomIniFile* F)
{
    const Integer count = ListCount(F, u"SKINAREAS");
    for (Integer i = 0; i < count; ++i) {
        const String line = F->ReadString(u"SKINAREAS", IntToStr(i), u"");
        // A line has the form name:rectangle;flags. Searching from the end lets the name itself
        // contain colons, since the last one is the separator.
        const size_t colon = line.rfind(u':');
        const size_t semicolon = line.rfind(u';');
        String name;
        TRect rect;
        if (colon != String::npos) {
            name = line.substr(0, colon);
            // A ";" before the ":" belongs to the name: the rectangle runs to the end.
            const size_t end = semicolon != String::npos && semicolon > colon ? semicolon : line.size();
            rect = ParseRectText(line.substr(colon + 1, end - colon - 1));
        }
        bool flags[5] = {};
        if (semicolon != String::npos) {
            const String text = line.substr(semicolon + 1);
            // Five digits and four commas make nine characters, with the digits at 0, 2, 4, 6 and
            // 8. "1,0,0,1,0" turns on the use of anchors and the right anchor. A text of any other
            // length leaves all five flags off.
            if (text.size() == 9)
                for (size_t k = 0; k < 5; ++k) flags[k] = text[2 * k] == u'1';
        }
        // A missing or malformed line still adds an area, if need be without a name, so areas keep
        // the numbers they have in the file.
        AddSkinArea(name, rect, flags[0], flags[1], flags[2], flags[3], flags[4]);
    }
}

void TsfSkinContent::ReadSkinObjects(const TCustomIniFile* F)
{
    // Objects and controls share one reading routine; only the section, the target list and the
    // creating function differ.
    ReadListSection(F, u"SKINOBJECTS", ObjectList, CreateSkinObjectData);
}

void TsfSkinContent::ReadSkinControls(const TCustomIniFile* F)
{
    ReadListSection(F, u"SKINCONTROLS", CtrlList, CreateSkinControlData);
}

void TsfSkinContent::ReadBody(TsfSkinBody& Body)
{
    // The pictures arrive decoded and are moved out of Body, so the caller must not use Body's
    // pictures afterwards.
    for (Integer i = 0; i < FixedPictureCount; ++i)
        FixedPicture(static_cast<TsfFixedPicture>(i)) = std::move(Body.Fixed[i]);
    FActivePictures = std::move(Body.Pictures);
    TStringList lines;
    SkinIniTextLines(Body.IniText, &lines);
    TMemIniFile ini(u"");
    ini.SetStrings(&lines);
    // The text goes through the same readers as in LoadFromFile. The picture names have to come
    // before ReadFormInfo, which tests the mask's name.
    ReadVersion(&ini);
    // The inactive picture's name is not read on this road.
    for (TsfFixedPicture which : {fpPicture, fpMask, fpRollUpPicture, fpRollUpMask})
        FixedPictureName(which) = ini.ReadString(u"PICTURES", SkinPictureKey(which), u"");
    // The names go straight into the list, without AddBitMap, because the pictures themselves are
    // already in place.
    ReadIndexedList(&ini, u"PICTURES", u"activepictures", FActivePicturesNames.get());
    ReadFormInfo(&ini);
    ReadWindowsAndColors(&ini);
    ReadSkinAreas(&ini);
    ReadSkinObjects(&ini);
    ReadSkinControls(&ini);
}

// ---------------------------------------------------------------------------
// Writing
void TsfSkinContent::SaveToCustomIniFile(TCustomIniFile* F) const
{
    // Old entries go first, or a shorter list would leave the tail of a longer one behind. The
    // popup, layer frame and hint sections are not listed because their own SaveToFile erases
    // them.
    for (const char16_t* section :
         {u"VERSION", u"PICTURES", u"CURSORS", u"FORMINFO", u"SKINAREAS", u"SKINOBJECTS", u"SKINCONTROLS"})
        F->EraseSection(section);
    // Has to follow the erasing above, which removes the whole section.
    F->WriteInteger(u"VERSION", u"ver", 2);
    WriteSkinKeys(F, u"VERSION", *this, VersionKeys);
    // FixedPictureName has no const form. The cast is used for reading only, and nothing in this
    // method changes the skin.
    auto* self = const_cast<TsfSkinContent*>(this);
    for (Integer i = 0; i < FixedPictureCount; ++i)
        F->WriteString(u"PICTURES", SkinPictureKey(static_cast<TsfFixedPicture>(i)), self->FixedPictureName(static_cast<TsfFixedPicture>(i)));
    WriteIndexedList(F, u"PICTURES", u"activepictures", FActivePicturesNames.get());
    F->WriteInteger(u"CURSORS", u"startcursorindex", StartCursorIndex);
    WriteIndexedList(F, u"CURSORS", u"cursors", FCursorsNames.get());
    WriteSkinKeys(F, u"FORMINFO", *this, FormInfoKeys1);
    WriteSkinKeys(F, u"FORMINFO", *this, FormInfoKeys2);
    WriteSkinKeys(F, u"FORMINFO", *this, FormInfoKeys3);
    PopupWindow->SaveToFile(F);
    LayerFrame->SaveToFile(F);
    HintWindow->SaveToFile(F);
    F->WriteInteger(u"SKINAREAS", u"count", static_cast<Integer>(AreaList.size()));
    for (size_t i = 0; i < AreaList.size(); ++i) {
        const TsfDataSkinArea& a = *AreaList[i];
        // Builds one digit plus its separator. The last flag gets no comma, which gives exactly
        // the nine characters ReadSkinAreas insists on.
        auto flag = [](bool B, const char16_t* Tail) { return String(1, B ? u'1' : u'0') + Tail; };
        F->WriteString(u"SKINAREAS", IntToStr(static_cast<Integer>(i)),
                       a.IDName + u":" + RectToText(a.AreaRect) + u";" + flag(a.UseAnchors, u",") +
                           flag(a.AnchorLeft, u",") + flag(a.AnchorTop, u",") + flag(a.AnchorRight, u",") +
                           flag(a.AnchorBottom, u""));
    }
    FSkinColors->SaveToFile(F);
    // One record serves both loops, so a control's name is checked after those of all objects.
    TSkinSectionsWritten Written;
    F->WriteInteger(u"SKINOBJECTS", u"count", static_cast<Integer>(ObjectList.size()));
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        // The list line is written even when Take refuses the name, so that the count and the
        // numbering stay true; only the item's own section is then left out.
        F->WriteString(u"SKINOBJECTS", IntToStr(static_cast<Integer>(i)),
                       ObjectList[i]->IDName + u":" + SkinObjectKind(ObjectList[i].get()));
        if (Written.Take(ObjectList[i]->IDName)) ObjectList[i]->SaveToFile(F);
    }
    F->WriteInteger(u"SKINCONTROLS", u"count", static_cast<Integer>(CtrlList.size()));
    for (size_t i = 0; i < CtrlList.size(); ++i) {
        F->WriteString(u"SKINCONTROLS", IntToStr(static_cast<Integer>(i)),
                       CtrlList[i]->IDName + u":" + SkinControlKind(CtrlList[i].get()));
        if (Written.Take(CtrlList[i]->IDName)) CtrlList[i]->SaveToFile(F);
    }
}

TsfSkinBody TsfSkinContent::MakeBody() const
{
    TsfSkinBody body;
    for (Integer i = 0; i < FixedPictureCount; ++i)
        body.Fixed[i] = FixedPicture(static_cast<TsfFixedPicture>(i));
    // The pictures are assigned, not moved, because saving must leave the skin as it was.
    body.Pictures = FActivePictures;
    TMemIniFile ini(u"");
    // The description goes through an in-memory ini file, so a compressed skin carries the same
    // sections as a saved description file. ReadBody is the way back.
    SaveToCustomIniFile(&ini);
    TStringList lines;
    ini.GetStrings(&lines);
    body.IniText = SkinIniTextBytes(&lines);
    return body;
}

// ---------------------------------------------------------------------------
TsfSkinData::TsfSkinData(TComponent* AOwner) : TComponent(AOwner) {}

TsfSkinData::~TsfSkinData()
{
    // Only clears; no messages go out from here, unlike in ClearSkin.
    Empty = true;
    ClearObjects();
}

// Silent as well: it sends nothing, and its callers ClearSkin and ApplySkin place the messages
// around it.
void TsfSkinData::ClearAll()
{
    ClearObjects();
    for (Integer i = 0; i < FixedPictureCount; ++i) {
        FixedPicture(static_cast<TsfFixedPicture>(i)) = TDibImage();
        FixedPictureName(static_cast<TsfFixedPicture>(i)).clear();
    }
    Empty = true;
}

void TsfSkinData::ClearSkin()
{
    // Announced before anything goes, as a load does: a receiver of 1225 may
    // still look at its old description while it lets go of it.
    Empty = true;
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    ClearAll();
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
    SendSkinDataMessage(WM_CHANGESKINDATAFINISHED);
}

void TsfSkinData::SendSkinDataMessage(Integer M)
{
    // Every message of this class passes here, so BuildMode silences them all at one point.
    if (BuildMode || !SfSkinMessageSender) return;
    SfSkinMessageSender(this, M);
}

void TsfSkinData::ApplySkin(TsfSkinContent&& Staged)
{
    // Set before the first message, so that receivers already see the skin as empty although the
    // old descriptions still exist until ClearAll.
    Empty = true;
    ChangeSkinDataProcess = true;
    // Receivers have to let go of pointers into the old skin now, because ClearAll and the move
    // destroy the objects behind them.
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    ClearAll();
    // Only the content part is replaced. The component's own properties, such as the linked skin
    // list, its index and the form settings, survive a change of skin.
    static_cast<TsfSkinContent&>(*this) = std::move(Staged);
    // Must come before OnLoadData and the next message, whose receivers look up their new
    // descriptions and would otherwise find the skin marked as empty.
    Empty = false;
    if (OnLoadData) OnLoadData(this);
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
    // Dropped before the last message, so its receivers see the change as over, while those of the
    // two earlier messages still see it running.
    ChangeSkinDataProcess = false;
    SendSkinDataMessage(WM_CHANGESKINDATAFINISHED);
}

// Runs Read, which stages a skin and gives false when the file is no skin; a
// failure it raises, or memory running out (within the caps a 32-bit process
// can still run short), becomes Error (and Failure) and false.
template <class TRead>
bool ReadSkinOrFail(String& Error, std::exception_ptr& Failure, const TRead& Read)
{
    // The result is false both for a file that is no skin and for a failure; only a failure sets
    // Error and Failure, so an empty error text tells the first case. Exceptions of other types
    // pass through to the caller.
    try {
        return Read();
    } catch (const Exception& E) {
        Error = E.Message();
        // Keeps the exception object alive beyond this handler, with its real type, which the
        // message text alone would lose.
        Failure = std::current_exception();
    } catch (const std::bad_alloc&) {
        Error = u"Out of memory";
        Failure = std::current_exception();
    }
    return false;
}

bool TsfSkinData::LoadCompressedStoredSkin(TsfCompressedStoredSkin* AStoredSkin)
{
    FLoadError.clear();
    FLoadFailure = nullptr;
    // A null or empty source is not treated as a failure: the result is false, the error text
    // stays empty and the current skin remains.
    if (!AStoredSkin || AStoredSkin->Empty()) return false;
    TsfSkinContent staged;
    const bool Staged = ReadSkinOrFail(FLoadError, FLoadFailure, [&] {
        TMemoryStream body;
        // Room for a typical body at once: growing a block of megabytes step
        // by step costs more than inflating it under Wine. Skins compress
        // about 25 to 1; a larger one still grows as needed.
        body.SetCapacity(std::min<Int64>(AStoredSkin->CompressedStream()->Size() * 32, Int64(64) << 20));
        // The limit is on the inflated size, which a small compressed stream can exceed many times
        // over.
        ZDecompressStream(&body, AStoredSkin->CompressedStream(), MaxSkinBodySize);
        // Writing has left the position at the end, and ReadSkinBody reads from the current
        // position.
        body.SetPosition(0);
        TsfSkinBody parts;
        ReadSkinBody(&body, parts);
        staged.ReadBody(parts);
        return true;
    });
    if (!Staged) return false;
    // Outside the guarded part on purpose of order: the old skin goes only after the new one is
    // complete. An exception from a receiver or from OnLoadData is not turned into a load error.
    ApplySkin(std::move(staged));
    return true;
}

bool TsfSkinData::LoadFromCompressedFile(const String& FileName)
{
    FLoadError.clear();
    FLoadFailure = nullptr;
    TsfCompressedStoredSkin stored(nullptr);
    try {
        stored.LoadFromCompressFile(FileName);
    } catch (const Exception& E) {
        FLoadError = E.Message();
        FLoadFailure = std::current_exception();
        return false;
    }
    // The inner call resets both error fields and leaves its own reason there, so nothing needs
    // copying on failure.
    if (!LoadCompressedStoredSkin(&stored)) return false;
    // Recorded only after success, so the name keeps matching the skin in use.
    FSkinFileName = FileName;
    return true;
}

bool TsfSkinData::LoadFromFile(const String& FileName)
{
    FLoadError.clear();
    FLoadFailure = nullptr;
    TsfSkinContent staged;
    const bool Staged = ReadSkinOrFail(FLoadError, FLoadFailure, [&] {
        if (!FileExists(FileName)) return false;
        TStringList lines;
        LoadSkinIniFile(FileName, &lines);
        TMemIniFile ini(u"");
        ini.SetStrings(&lines);
        if (!IsSkinIniFile(&ini)) return false;
        // Picture and cursor names are relative to the folder of the description file.
        const String base = ExtractFilePath(FileName);
        staged.ReadVersion(&ini);
        for (Integer i = 0; i < FixedPictureCount; ++i)
            staged.FixedPictureName(static_cast<TsfFixedPicture>(i)) =
                ini.ReadString(u"PICTURES", SkinPictureKey(static_cast<TsfFixedPicture>(i)), u"");
        // One budget is shared by the fixed and the active pictures, so many middling pictures
        // count together just as one huge picture does.
        TsfSkinPixelBudget budget;
        for (Integer i = 0; i < FixedPictureCount; ++i) {
            const String& name = staged.FixedPictureName(static_cast<TsfFixedPicture>(i));
            if (!name.empty())
                staged.FixedPicture(static_cast<TsfFixedPicture>(i)) = LoadSkinPictureFile(base + name, &budget);
        }
        TStringList names;
        // Read into a local list because AddBitMap appends each name itself; filling the skin's
        // own list here would enter every name twice.
        ReadIndexedList(&ini, u"PICTURES", u"activepictures", &names);
        for (Integer i = 0; i < names.Count(); ++i) staged.AddBitMap(base + names[i], &budget);
        // A start index of 0 or below is raised to 1.
        staged.StartCursorIndex = std::max(1, ini.ReadInteger(u"CURSORS", u"startcursorindex", 1));
        ReadIndexedList(&ini, u"CURSORS", u"cursors", staged.FCursorsNames.get());
        staged.ReadFormInfo(&ini);
        staged.ReadWindowsAndColors(&ini);
        staged.ReadSkinAreas(&ini);
        staged.ReadSkinObjects(&ini);
        staged.ReadSkinControls(&ini);
        return true;
    });
    if (!Staged) return false;
    const String base = ExtractFilePath(FileName);
    ApplySkin(std::move(staged));
    // A cursor file that cannot be loaded leaves its slot to the default cursor.
    if (!BuildMode && SfSkinCursorLoader)
        for (Integer i = 0; i < FCursorsNames->Count(); ++i)
            SfSkinCursorLoader(base + (*FCursorsNames)[i], StartCursorIndex + i);
    FSkinFileName = FileName;
    return true;
}

// ---------------------------------------------------------------------------
void TsfSkinData::SaveToFile(const String& FileName) const
{
    // Writes the description alone; StoreToDisk is the method that adds the pictures.
    TMemIniFile ini(FileName);
    SaveToCustomIniFile(&ini);
    // A TMemIniFile changes only its copy in memory until this call, so without it nothing would
    // reach the disk.
    ini.UpdateFile();
}

void TsfSkinData::StoreToDisk(const String& AFileName) const
{
    // The folder as a whole: a description beside pictures of another skin
    // would load as neither.
    TMemIniFile ini(AFileName);
    SaveToCustomIniFile(&ini);
    TStringList lines;
    ini.GetStrings(&lines);
    // The writers hold references to lines and ini and run only inside SaveFilesAtomically, so
    // both must live until that call returns.
    std::vector<TFileToSave> files{{AFileName, [&](TStream* S) { lines.SaveToStream(S, ini.Encoding()); }}};
    const String base = ExtractFilePath(AFileName);
    // A named picture that read as empty (a BMP of no rows) is written as
    // such: the description names it, so the folder reads back only with it.
    auto store = [&](const String& Name, const TDibImage& Picture) {
        // A picture without a name has no file to go to, and the description does not refer to one
        // either.
        if (Name.empty()) return;
        files.push_back({base + Name, [&Picture](TStream* S) { WriteBmp(S, Picture); }});
    };
    auto* self = const_cast<TsfSkinData*>(this);
    for (Integer i = 0; i < FixedPictureCount; ++i)
        store(self->FixedPictureName(static_cast<TsfFixedPicture>(i)), FixedPicture(static_cast<TsfFixedPicture>(i)));
    for (size_t i = 0; i < FActivePictures.size(); ++i)
        if (static_cast<Integer>(i) < FActivePicturesNames->Count())
            store((*FActivePicturesNames)[static_cast<Integer>(i)], FActivePictures[i]);
    SaveFilesAtomically(files);
}

void TsfSkinData::SaveToCompressedFile(const String& FileName)
{
    TsfCompressedStoredSkin stored(nullptr);
    // The same road as loading, run backwards: MakeBody gathers the pictures and the text, and the
    // stored skin turns them into the file.
    stored.LoadFromBody(MakeBody());
    stored.SaveToCompressFile(FileName);
}

void TsfSkinData::GlobalChangeFont(const String& ANewFontName, Integer AFontHeightCorrection)
{
    // Works for each class that has FontName and FontHeight. The correction is added to the
    // present height, so 14 with -2 becomes 12, and a second call makes it 10.
    auto change = [&](auto* D) {
        D->FontName = ANewFontName;
        D->FontHeight += AFontHeightCorrection;
    };
    change(HintWindow.get());
    for (auto& o : ObjectList) {
        // The first matching cast ends the chain. If one of the tested classes derives from
        // another, the derived one must stand first, or its own branch is not reached.
        if (auto* d = dynamic_cast<TsfDataSkinLabel*>(o.get())) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinMenuItem*>(o.get())) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinMainMenuBarItem*>(o.get())) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinCaption*>(o.get())) change(d);
    }
    for (auto& c : CtrlList) {
        TsfDataSkinControl* p = c.get();
        if (auto* d = dynamic_cast<TsfDataSkinTreeView*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinListView*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinRichEdit*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinTabControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinGridControl*>(p)) {
            change(d);
            // Grids carry a second font for their fixed cells, and list boxes below one for the
            // caption; both must change along with the main font.
            d->FixedFontName = ANewFontName;
            d->FixedFontHeight += AFontHeightCorrection;
        } else if (auto* d = dynamic_cast<TsfDataSkinComboBox*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinListBox*>(p)) {
            change(d);
            d->CaptionFontName = ANewFontName;
            d->CaptionFontHeight += AFontHeightCorrection;
        } else if (auto* d = dynamic_cast<TsfDataSkinSpinEditControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinEditControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinStdLabelControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinLabelControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinGaugeControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinButtonControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinCheckRadioControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinPanelControl*>(p)) change(d);
        else if (auto* d = dynamic_cast<TsfDataSkinExPanelControl*>(p)) change(d);
    }
}

// ---------------------------------------------------------------------------
// Properties
void TsfSkinData::SetCompressedStoredSkin(TsfCompressedStoredSkin* Value)
{
    ReferTo(*this, FCompressedStoredSkin, Value);
    // Setting null only drops the link and leaves the loaded skin as it is. The result of the load
    // is not returned, so a caller has to look at the load error fields.
    if (!Designing() && Value) LoadCompressedStoredSkin(Value);
}

void TsfSkinData::SetResourceStrData(TsfResourceStrData* Value)
{
    ReferTo(*this, FResourceStrData, Value);
    // Sent for null as well, so that controls go back from texts they took from the old source.
    if (!Designing()) SendSkinDataMessage(WM_CHANGERESSTRDATA);
}

void TsfSkinData::SetSkinList(TsfCompressedSkinList* Value)
{
    ReferTo(*this, FCompressedSkinList, Value);
    if (!Value) return;
    // The index may have been set while there was no list and was then stored unchecked, so its
    // range is tested here before use.
    if (!Designing() && FCompressedSkinIndex >= 0 && FCompressedSkinIndex < Value->Skins()->Count())
        LoadCompressedStoredSkin(Value->Skins()->Items(FCompressedSkinIndex)->Skin());
}

void TsfSkinData::SetSkinIndex(Integer Value)
{
    // Setting the same index again does not reload the skin.
    if (Value == FCompressedSkinIndex) return;
    if (!FCompressedSkinList) {
        // Without a list there is nothing to check against. The value waits for SetSkinList, so
        // the two properties may be set in either order.
        FCompressedSkinIndex = Value;
        return;
    }
    // With a list, an index out of range is ignored and the old one stays, which means -1 cannot
    // be set while a list is linked.
    if (Value < 0 || Value >= FCompressedSkinList->Skins()->Count()) return;
    FCompressedSkinIndex = Value;
    if (!Designing()) LoadCompressedStoredSkin(FCompressedSkinList->Skins()->Items(Value)->Skin());
}

void TsfSkinData::SetSkinnableForm(bool Value)
{
    if (Value == FSkinnableForm) return;
    FSkinnableForm = Value;
    // The value is stored in any case, but while designing or loading nobody is told. The two
    // setters below follow the same pattern.
    if (!DesigningOrLoading()) SendSkinDataMessage(WM_CHANGESKINNABLEFORM);
}

void TsfSkinData::SetShowLayeredBorders(bool Value)
{
    if (Value == FShowLayeredBorders) return;
    FShowLayeredBorders = Value;
    if (!DesigningOrLoading()) SendSkinDataMessage(WM_SHOWLAYEREDBORDERS);
}

void TsfSkinData::SetAeroBlurEnabled(bool Value)
{
    if (Value == FAeroBlurEnabled) return;
    FAeroBlurEnabled = Value;
    if (!DesigningOrLoading()) SendSkinDataMessage(WM_AEROBLURENABLED);
}

void TsfSkinData::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only removals matter here. The three links are tested one by one and set to null, since the
    // components belong to others and a later use would reach a destroyed object. The loaded skin
    // is not affected, as its content was read into this object.
    if (Operation != opRemove) return;
    if (AComponent == FCompressedStoredSkin) FCompressedStoredSkin = nullptr;
    if (AComponent == FResourceStrData) FResourceStrData = nullptr;
    if (AComponent == FCompressedSkinList) FCompressedSkinList = nullptr;
}
