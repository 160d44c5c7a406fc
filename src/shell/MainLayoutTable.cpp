#include "shell/MainLayoutTable.h"

namespace {

using K = TMainPartKind;
using A = TMainPartAlign;
using M = MainControl;
namespace S = MainLayoutSize;

// Docked parts first (outermost first), the canvas last so that it takes
// what is left; floating parts after.
const std::vector<TMainPart> Parts = {
    // The top bar: the tool's property panels, the style strip and the
    // right-panel switch.
    {M::pnlProp, std::nullopt, K::Panel, A::Top, 0, 0, 0, S::PropHeight, true},
    {M::pnlShape, M::pnlProp, K::Panel, A::None, S::LeftWidth, 0, S::ShapeWidth, S::PropHeight, true},
    {M::pnlStyles, M::pnlProp, K::Panel, A::None, S::LeftWidth + S::ShapeWidth + 3, 0, 480, S::PropHeight, true},
    {M::pnlStyleC, M::pnlStyles, K::Panel, A::Right, 0, 0, S::StyleButtonsWidth, 0, true},
    // Left of pnlStyleC, placed by the style panel: whole rows high.
    {M::pnlStyleContainer, M::pnlStyles, K::Panel, A::None, 0, 0, 0, 0, true},
    {M::pnlStyle, M::pnlStyleContainer, K::Panel, A::None, 0, 0, 454, S::PropHeight, true},
    {M::pnlShowRight, M::pnlProp, K::Panel, A::None, 850, 0, S::ShowRightWidth, S::PropHeight, true},
    // The status bar at the very bottom, the open-documents strip above it.
    {M::pnlStatus, std::nullopt, K::Panel, A::Bottom, 0, 0, 0, S::StatusHeight, true},
    {M::lblMsg1, M::pnlStatus, K::Label, A::Left, 0, 0, S::MsgLabelWidth, 0, true},
    {M::lblARGB, M::pnlStatus, K::Label, A::Right, 0, 0, 160, 0, true},
    {M::lblXY, M::pnlStatus, K::Label, A::Right, 0, 0, 90, 0, true},
    {M::bevelARGB, M::pnlStatus, K::Bevel, A::Right, 0, 0, 4, 0, true},
    {M::lblImageBits, M::pnlStatus, K::Label, A::Right, 0, 0, 40, 0, true},
    {M::lblImageSize, M::pnlStatus, K::Label, A::Right, 0, 0, 110, 0, true},
    {M::lblMessage, M::pnlStatus, K::MsgText, A::Client, 0, 0, 0, 0, true},
    {M::pnlOpenFile, std::nullopt, K::Panel, A::Bottom, 0, 0, 0, S::OpenFileHeight, true},
    {M::pnlOpenFileRight, M::pnlOpenFile, K::Panel, A::Right, 0, 0, 40, 0, true},
    {M::boxOpenFile, M::pnlOpenFile, K::ScrollBox, A::Client, 0, 0, 0, 0, true},
    // The tools on the left, the presets on the right.
    {M::pnlLeft, std::nullopt, K::Panel, A::Left, 0, 0, S::LeftWidth, 0, true},
    {M::pnlTools, M::pnlLeft, K::Panel, A::None, 0, 0, S::LeftWidth, 152, true},
    {M::pnlSelection, M::pnlLeft, K::Panel, A::None, 0, 154, S::LeftWidth, 152, true},
    {M::pnlMagicTools, M::pnlLeft, K::Panel, A::None, 0, 308, S::LeftWidth, 212, true},
    {M::lblLink, M::pnlLeft, K::LinkLabel, A::None, 2, 440, S::LeftWidth - 4, 18, false},
    {M::pnlRight, std::nullopt, K::Panel, A::Right, 0, 0, S::RightWidth, 0, true},
    {M::pnlThumb, M::pnlRight, K::Panel, A::Client, 0, 0, 0, 0, true},
    // The canvas with its rulers (made by the rulers' own code).
    {M::pnlImage, std::nullopt, K::Panel, A::Client, 0, 0, 0, 0, true},
    {M::Image, M::pnlImage, K::ImageView, A::Client, 0, 0, 0, 0, true},
    // The floating text panel, placed by the settings.
    {M::pnlText, std::nullopt, K::Panel, A::None, 0, 0, 220, 170, false},
    // The tools' option panels: shown by the tool, placed on the bar between
    // the tool's panel and the styles.
    {M::pnlPropPencil, M::pnlProp, K::Panel, A::None, 0, 0, 120, S::PropHeight, false},
    {M::pnlPropFill, M::pnlProp, K::Panel, A::None, 0, 0, 150, S::PropHeight, false},
    {M::pnlPropSelection0, M::pnlProp, K::Panel, A::None, 0, 0, 188, S::PropHeight, false},
    {M::pnlPropPolygon, M::pnlProp, K::Panel, A::None, 0, 0, 60, S::PropHeight, false},
    {M::pnlPropFreeShape, M::pnlProp, K::Panel, A::None, 0, 0, 190, S::PropHeight, false},
};

}  // namespace

const std::vector<TMainPart>& MainLayoutParts() { return Parts; }

const TMainPart* FindMainPart(MainControl Name)
{
    for (const TMainPart& P : Parts)
        if (Name == P.Name) return &P;
    return nullptr;
}
