/*
 * Answers a panel's layout questions from plain numbers and flags, without touching a window. Only
 * the roll-up class keeps anything between calls: RollUp saves the height and the children's
 * visibility, Unroll gives the height back, and WasVisible is then asked child by child. The other
 * functions depend on their arguments alone. StatusGripWidth and StatusGripRect belong together:
 * the first says how much to take off the client's right side, the second places the grip just
 * beyond the narrowed edge.
 */
#include "skin/controls/SkinPanelCore.h"

bool TsfSkinPanelRollUp::RollUp(Integer Height, const std::vector<std::pair<const void*, bool>>& Children)
{
    // A second call must not replace the saved height with the already rolled one.
    if (FRealHeight != -1) return false;
    FRealHeight = Height;
    FVisible.clear();
    for (const auto& c : Children) FVisible[c.first] = c.second;
    return true;
}

Integer TsfSkinPanelRollUp::Unroll()
{
    const Integer h = FRealHeight;
    // FVisible stays filled, so WasVisible still answers after unrolling; the next RollUp clears
    // it.
    FRealHeight = -1;
    return h;
}

bool TsfSkinPanelRollUp::WasVisible(const void* Child) const
{
    auto it = FVisible.find(Child);
    return it == FVisible.end() || it->second;
}

Integer PanelRolledHeight(bool SkinSize, Integer Height, const TRect& NewClRect, Integer DefaultCaptionHeight)
{
    // A panel 100 high with a 70 high client area rolls up to 30.
    return SkinSize ? Height - NewClRect.Height() : DefaultCaptionHeight + 1;
}

bool PanelCaptionHit(const TPoint& P, bool HasDescription, const TRect& NewCaptionRect, Integer Width,
                     Integer DefaultCaptionHeight)
{
    const TRect r = HasDescription ? NewCaptionRect : TRect{1, 1, Width - 1, DefaultCaptionHeight};
    return P.X >= r.Left && P.X <= r.Right && P.Y >= r.Top && P.Y <= r.Bottom;
}

TRect PanelClientRect(const TsfPanelClientInput& In)
{
    TRect r = In.Client;
    if (In.HasDescription && In.TransparentMode && !In.Designing) {
        // The caption's text height replaces the top margin of 2 instead of adding to it: 200 x
        // 100 with text 15 high gives (2, 15, 198, 98).
        r = {2, 2, In.Client.Right - 2, In.Client.Bottom - 2};
        if (In.CaptionMode) r.Top = In.CaptionTextHeight;
        return r;
    }
    if (!In.HasDescription || In.Designing) {
        // The border comes off before the caption: 200 x 100 with both and a caption of 22 gives
        // (1, 23, 199, 99).
        if (In.BorderStyle != TsfSkinBorderStyle::bvNone) r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        if (In.CaptionMode) {
            if (In.RibbonStyle)
                r.Bottom -= In.DefaultCaptionHeight;
            else
                r.Top += In.DefaultCaptionHeight;
        }
        return r;
    }
    if (In.BGPictureIndex == -1 && (In.BorderStyle != TsfSkinBorderStyle::bvNone || In.CaptionMode || In.ResizeMode != 1))
        r = In.NewClRect;
    // A built-in caption overrides one edge only, measured from the full client and not from
    // NewClRect.
    if (!In.UseSkinSize && In.CaptionMode) {
        if (In.RibbonStyle)
            r.Bottom = In.Client.Bottom - In.DefaultCaptionHeight;
        else
            r.Top = In.Client.Top + In.DefaultCaptionHeight;
    }
    return r;
}

Integer StatusGripWidth(const TRect& Client, bool HasGripperPicture, const TRect& GripperRect)
{
    return HasGripperPicture && GripperRect.Width() > 0 && GripperRect.Height() > 0 ? GripperRect.Width()
                                                                                     : Client.Height();
}

TRect StatusGripRect(const TRect& Client, bool HasGripperPicture, const TRect& GripperRect)
{
    if (HasGripperPicture && GripperRect.Width() > 0 && GripperRect.Height() > 0)
        return {Client.Right, Client.Bottom - GripperRect.Height(), Client.Right + GripperRect.Width(),
                Client.Bottom};
    // A client ending at 180 and 20 high gives a grip from 181 to 200.
    return {Client.Right + 1, Client.Top, Client.Right + Client.Height(), Client.Bottom - 1};
}

Integer StatusGripHitTest(const TPoint& P, const TRect& Grip)
{
    return P.X >= Grip.Left && P.X <= Grip.Right && P.Y >= Grip.Top && P.Y <= Grip.Bottom ? SkinHitBottomRight
                                                                                          : SkinHitClient;
}

std::vector<TRect> PanelPictureRects(Integer W, Integer H, Integer PW, Integer PH, bool StretchEffect,
                                     TsfStretchType StretchType)
{
    std::vector<TRect> rects;
    // This also keeps the divisions below from dividing by zero.
    if (PW <= 0 || PH <= 0 || W <= 0 || H <= 0) return rects;
    if (StretchEffect) {
        switch (StretchType) {
        case sfstFull:
            rects.push_back({0, 0, W, H});
            break;
        case sfstHorz:
            // One column more than W / PW covers the remainder: W 100 and PW 30 give four, the
            // last ending at 120.
            for (Integer i = 0; i <= W / PW; ++i) rects.push_back({i * PW, 0, (i + 1) * PW, H});
            break;
        case sfstVert:
            for (Integer i = 0; i <= H / PH; ++i) rects.push_back({0, i * PH, W, (i + 1) * PH});
            break;
        }
        return rects;
    }
    for (Integer y = 0; y <= H / PH; ++y)
        for (Integer x = 0; x <= W / PW; ++x) rects.push_back({x * PW, y * PH, (x + 1) * PW, (y + 1) * PH});
    return rects;
}

TsfPanelCheckBox PanelDefaultCheckBox(const TRect& Bar)
{
    constexpr Integer Side = 13, Gap = 4;
    TsfPanelCheckBox C;
    // For a bar at (0, 0) 22 high, Top is 4, the box (3, 4, 16, 17), the mark (6, 6) and the text
    // starts at 20.
    const Integer Top = Bar.Top + (Bar.Height() - Side) / 2;
    C.Box = {Bar.Left + 3, Top, Bar.Left + 3 + Side, Top + Side};
    C.Mark = {C.Box.Left + 3, C.Box.Top + 2};
    C.TextLeft = C.Box.Right + Gap;
    return C;
}
