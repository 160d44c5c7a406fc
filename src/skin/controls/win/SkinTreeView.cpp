/*
 * Dresses the platform's tree view in a skin. ChangeSkinData turns the skin's description into a
 * font, colours and button pictures kept in fields, and the row painting reads those fields later.
 * A custom draw notification first goes to the inherited handler, where DrawRow can paint the
 * whole row; DrawRowsInLetters then picks a font for rows left to the platform. Scrolling runs
 * both ways: UpDateScrollBars copies the native scroll state to the outside bars, and a bar's
 * OnChange sends the native scroll message back to the window.
 */
#include "skin/controls/win/SkinTreeView.h"

#include <algorithm>

#include "framework/controls/win/Messages.h"
#include "skin/controls/SkinListCore.h"
#include "skin/model/SFControlData.h"
#include "skin/model/SFSkinImage.h"
#include "skin/model/SFUtils.h"
#include "skin/model/win/SFUtils_Win.h"

namespace {

bool HasArea(const TRect& R) { return !IsNullRect(R); }

// Area R of a skin picture as a transparent bitmap (keyed by its bottom-left pixel).
std::unique_ptr<TBitmap> CutPicture(const TsfBitmap* Pic, const TRect& R)
{
    // The caller owns a copy of the pixels, so the picture doesn't follow later changes of the
    // skin; ChangeSkinData cuts it again.
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(R.Width(), R.Height());
    BitBlt(B->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), Pic->DC(), R.Left, R.Top, SRCCOPY);
    B->SetTransparent(true);
    return B;
}

// LineTo stops before its end point: a line from (5, 0) to (5, 10) paints rows 0 to 9.
void Line(TCanvas* C, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

}  // namespace

TsfSkinCustomTreeView::TsfSkinCustomTreeView(TComponent* AOwner)
    : TsfSkinnedControlOf(AOwner, u"treeview"), FDefaultFont(std::make_unique<TFont>()),
      FRowCanvas(std::make_unique<TCanvas>())
{
    FDefaultFont->SetName(u"Arial");
    // A positive height is the height of the whole character cell; a negative one would leave out
    // the internal leading.
    FDefaultFont->SetHeight(14);
    FDefaultFont->SetStyle(0);
}

TsfSkinCustomTreeView::~TsfSkinCustomTreeView()
{
    // Outside bars stay with their owner; they must not call into a freed tree.
    for (TsfSkinScrollBar* B : {FVScrollBar, FHScrollBar})
        if (B) {
            B->OnChange = nullptr;
            B->RemoveFreeNotification(this);
        }
}

void TsfSkinCustomTreeView::CreateParams(TCreateParams& Params)
{
    inherited::CreateParams(Params);
    Params.Style &= ~DWORD(WS_HSCROLL | WS_VSCROLL);
    // The platform's tree makes a top-level tip window for cut item texts,
    // which Wine never shows and which would cover the skinned row in the
    // plain look; the control's hints are the framework's own.
    Params.Style |= TVS_NOTOOLTIPS;
}

void TsfSkinCustomTreeView::SetSkinData(TsfSkinData* Value)
{
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
    // A null or empty skin is only stored, and the look already applied stays until ChangeSkinData
    // runs again. During loading that call returns at once, and Loaded repeats it.
    if (FSD && !FSD->Empty && !(ComponentState() & csDesigning)) ChangeSkinData();
}

void TsfSkinCustomTreeView::SetDrawSkin(bool Value)
{
    FDrawSkin = Value;
    // The handler acts only before a row is painted. DrawRow clears DefaultDraw when it paints the
    // row itself; otherwise the platform draws it.
    if (Value && !(ComponentState() & csDesigning))
        OnAdvancedCustomDrawItem = [this](TCustomTreeView*, TTreeNode* Node, TCustomDrawState State,
                                          TCustomDrawStage Stage, bool&, bool& DefaultDraw) {
            if (Stage == cdPrePaint) DrawRow(Node, State, DefaultDraw);
        };
}

void TsfSkinCustomTreeView::SetDefaultFont(TFont* Value)
{
    FDefaultFont->Assign(Value);
    // While a description is in use the new font is only kept; ChangeSkinData assigns it once the
    // description is gone or FUseSkinFont is off.
    if (FIndex == -1) Font()->Assign(Value);
}

void TsfSkinCustomTreeView::SetDefaultColor(TColor Value)
{
    FDefaultColor = Value;
    if (FIndex == -1) SetColor(Value);
}

void TsfSkinCustomTreeView::SetButtonImageList(TCustomImageList* Value)
{
    // The list isn't owned. The notification lets the tree forget it when it is destroyed, and the
    // buttons then come from the skin's pictures or the plain box.
    if (FButtonImageList) FButtonImageList->RemoveFreeNotification(this);
    FButtonImageList = Value;
    if (FButtonImageList) FButtonImageList->FreeNotification(this);
}

void TsfSkinCustomTreeView::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // These components are being destroyed, so the pointers are only cleared and nothing is called
    // through them.
    if (AComponent == FSD) FSD = nullptr;
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    if (AComponent == FButtonImageList) FButtonImageList = nullptr;
}

void TsfSkinCustomTreeView::Loaded()
{
    inherited::Loaded();
    ChangeSkinData();
}

void TsfSkinCustomTreeView::ChangeSkinData()
{
    if (ComponentState() & csLoading) return;
    FIndex = FSD && !FSD->Empty && !FSkinDataName.empty() ? FSD->GetControlIndex(FSkinDataName) : -1;
    // The name may belong to a description of another kind. The cast then gives null and FIndex
    // goes back to -1, so that SetDefaultFont and SetDefaultColor also see the tree as unskinned.
    auto* D = FIndex != -1 ? dynamic_cast<TsfDataSkinTreeView*>(FSD->CtrlList[FIndex].get()) : nullptr;
    if (!D) FIndex = -1;
    // Dropped first, so that a skin without button areas doesn't keep the pictures of the one
    // before.
    FExpandImage.reset();
    FNoExpandImage.reset();
    // The platform's tree lays its items out anew at each font change.
    ChangeSkinFont(Font(), [&](TFont* F) {
        if (D && FUseSkinFont) {
            F->SetName(D->FontName);
            F->SetStyle(D->FontStyle);
            F->SetHeight(D->FontHeight);
        } else {
            F->Assign(FDefaultFont.get());
        }
        // The description's text colour applies even when FUseSkinFont is off, because the
        // background comes from the skin too.
        if (D) F->SetColor(D->FontColor);
        if (FSD) SetSkinCharset(F, FSD);
        else F->SetCharset(FDefaultFont->Charset());
    });
    if (!D) {
        SetColor(FDefaultColor);
        FLineColor = TColor(0x808080);
        FButtonColor = TColor(0x808080);
    } else {
        SetColor(D->BGColor);
        // The line colour is the button colour mixed with the background once more, which brings
        // it nearer to the background.
        FLineColor = MixColors(MixColors(D->FontColor, D->BGColor), D->BGColor);
        FButtonColor = MixColors(D->FontColor, D->BGColor);
        // A picture index outside the skin gives the plain buttons.
        const TsfBitmap* Pic = FSD->ActiveBitmap(D->PictureIndex);
        // Both areas are needed, since a button switches between the two pictures; with only one,
        // the plain box is drawn.
        if (Pic && HasArea(D->ExpandImageRect) && HasArea(D->NoExpandImageRect)) {
            FExpandImage = CutPicture(Pic, D->ExpandImageRect);
            FNoExpandImage = CutPicture(Pic, D->NoExpandImageRect);
        }
    }
    if (Images()) Images()->SetBkColor(Color());
    if (StateImages()) StateImages()->SetBkColor(Color());
    UpDateScrollBars();
    Invalidate();
}

void TsfSkinCustomTreeView::LinkBar(TsfSkinScrollBar*& Field, TsfSkinScrollBar* Value, bool Vertical)
{
    if (Field) {
        Field->OnChange = nullptr;
        Field->RemoveFreeNotification(this);
    }
    Field = Value;
    if (!Field) return;
    Field->FreeNotification(this);
    Field->SetEnabled(true);
    // Hidden until UpDateScrollBars, which both setters call next, finds something to scroll.
    Field->SetVisible(false);
    if (Vertical) Field->OnChange = [this](TObject* S) { VBarChange(S); };
    else Field->OnChange = [this](TObject* S) { HBarChange(S); };
}

void TsfSkinCustomTreeView::SetVScrollBar(TsfSkinScrollBar* Value)
{
    LinkBar(FVScrollBar, Value, true);
    UpDateScrollBars();
}

void TsfSkinCustomTreeView::SetHScrollBar(TsfSkinScrollBar* Value)
{
    LinkBar(FHScrollBar, Value, false);
    UpDateScrollBars();
}

void TsfSkinCustomTreeView::UpDateScrollBars()
{
    if ((ComponentState() & csLoading) || FInCheckScrollBars || !HandleAllocated()) return;
    // Showing a bar or realigning the parent can resize the tree, and WM_SIZE leads back here; the
    // flag ends that loop. The scope guard clears it however the method is left.
    FInCheckScrollBars = true;
    auto Done = ScopeExit([this] { FInCheckScrollBars = false; });
    bool Realign = false;
    if (FVScrollBar) {
        SCROLLINFO SI{sizeof(SI), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(Handle(), SB_VERT, &SI);
        // The vertical bar works in rows, with the number that fit in the window as its last range
        // argument; the horizontal bar below works in pixels and passes the width.
        const Integer VisibleCount = Integer(SendMessageW(Handle(), TVM_GETVISIBLECOUNT, 0, 0));
        const bool Show = TreeVBarVisible(SI.nMax, VisibleCount, Items()->Count(), Visible());
        if (Show) FVScrollBar->SetRange(SI.nMin, SI.nMax, SI.nPos, VisibleCount);
        // This runs after each WM_PAINT, so the parent is realigned only when a bar really appears
        // or disappears.
        if (FVScrollBar->Visible() != Show) {
            FVScrollBar->SetVisible(Show);
            Realign = true;
        }
    }
    if (FHScrollBar) {
        SCROLLINFO SI{sizeof(SI), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(Handle(), SB_HORZ, &SI);
        const bool Show = TreeHBarVisible(SI.nMax, Width(), Visible());
        if (Show) FHScrollBar->SetRange(SI.nMin, SI.nMax, SI.nPos, Width());
        // Has to follow the vertical part, which has just settled whether that bar is visible.
        if (FVScrollBar) FHScrollBar->SetBoth(FVScrollBar->Visible());
        if (FHScrollBar->Visible() != Show) {
            FHScrollBar->SetVisible(Show);
            Realign = true;
        }
    }
    if (Realign && Align() != alNone && Parent()) Parent()->Realign();
}

void TsfSkinCustomTreeView::VBarChange(TObject*)
{
    if (!HandleAllocated() || !FVScrollBar) return;
    OSVERSIONINFOW V{sizeof(V), 0, 0, 0, 0, {}};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&V);
#pragma GCC diagnostic pop
    // The scroll message has only 16 bits for the position, while SetScrollInfo takes 32, so from
    // major version 6 on the full position is stored first, without a redraw. A program without a
    // manifest for newer systems is told 6.2, which still passes the test.
    if (V.dwMajorVersion > 5) {
        SCROLLINFO SI{sizeof(SI), SIF_POS, 0, 0, 0, FVScrollBar->Position(), 0};
        ::SetScrollInfo(Handle(), SB_VERT, &SI, FALSE);
    }
    SendMessageW(Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, FVScrollBar->Position()), 0);
}

void TsfSkinCustomTreeView::HBarChange(TObject*)
{
    if (!HandleAllocated() || !FHScrollBar) return;
    SendMessageW(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, FHScrollBar->Position()), 0);
}

void TsfSkinCustomTreeView::Change(TTreeNode* Node)
{
    inherited::Change(Node);
    // A new selection can be scrolled into view, which moves the native position.
    UpDateScrollBars();
}

void TsfSkinCustomTreeView::WndProc(TMessage& Message)
{
    if (AnswerFramedClientOnly(Message)) return;
    // LParam points to an NMHDR only for a notification, so the message is tested first. The
    // inherited handler runs before DrawRowsInLetters, which reads its result and adds flags to
    // it.
    if (Message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(Message.LParam)->code == NM_CUSTOMDRAW) {
        inherited::WndProc(Message);
        DrawRowsInLetters(Message);
        return;
    }
    // The platform handles the message first, so the scroll state read below is already the new
    // one.
    inherited::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_PAINT:
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
        UpDateScrollBars();
        break;
    case CM_VISIBLECHANGED:
        // Hidden directly, because UpDateScrollBars does nothing while the tree has no window
        // handle.
        for (TsfSkinScrollBar* B : {FVScrollBar, FHScrollBar})
            if (B && !Visible()) B->SetVisible(false);
        UpDateScrollBars();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Rows

void TsfSkinCustomTreeView::DrawRowsInLetters(TMessage& Message)
{
    auto& Draw = *reinterpret_cast<NMTVCUSTOMDRAW*>(Message.LParam);
    const DWORD Stage = Draw.nmcd.dwDrawStage;
    // The row has already been painted in full, so its font no longer matters.
    if (Message.Result & CDRF_SKIPDEFAULT) return;
    if (Stage == CDDS_PREPAINT) {
        // Without this flag the platform sends no notification for the single items, and the part
        // below would never run.
        Message.Result |= CDRF_NOTIFYITEMDRAW;
        return;
    }
    auto* Node = reinterpret_cast<TTreeNode*>(Draw.nmcd.lItemlParam);
    if (Stage != CDDS_ITEMPREPAINT || !Node || Node->Text().empty()) return;
    // A Chinese name in an English session's face shows as empty boxes where
    // the platform links no other font to it: the row is drawn, and measured,
    // in the first face that has its letters, in the row's size and style.
    const HDC DC = Draw.nmcd.hdc;
    // The font the platform has selected for this row; it may differ in style from the tree's own,
    // for example for a bold item.
    const HGDIOBJ Own = GetCurrentObject(DC, OBJ_FONT);
    LOGFONTW Lf{};
    if (!Own || GetObjectW(Own, sizeof Lf, &Lf) != sizeof Lf) return;
    TFont* F = FRowCanvas->Font();
    F->Assign(Font());
    // Weight 700 or more counts as bold, so a normal row of weight 400 gets no bold flag.
    F->SetStyle((Lf.lfWeight >= FW_BOLD ? fsBold : 0) | (Lf.lfItalic ? fsItalic : 0) |
                (Lf.lfUnderline ? fsUnderline : 0) | (Lf.lfStrikeOut ? fsStrikeOut : 0));
    FRowCanvas->SetHandle(DC);
    const bool InOther = FallBackToGlyphsOf(FRowCanvas.get(), Node->Text());
    // The DC belongs to the platform and is only lent to the canvas for the measuring.
    FRowCanvas->SetHandle(nullptr);
    // The platform puts its own font back once the row is drawn.
    SelectObject(DC, InOther ? F->Handle() : Own);
    // Tells the platform that the DC holds another font. It draws with that font after this method
    // returns, so the font must outlive the call; that is why FRowCanvas is a field and not a
    // local canvas.
    if (InOther) Message.Result |= CDRF_NEWFONT;
}

TsfDataSkinListBox* TsfSkinCustomTreeView::ItemDescription(TsfBitmap*& Picture) const
{
    // Three results are possible: no description, a description with its picture, or a description
    // with a null picture, for which DrawRow paints a plain highlight.
    Picture = nullptr;
    if (!FSD || FSD->Empty) return nullptr;
    const Integer I = FSD->GetControlIndex(FItemSkinDataName);
    auto* D = I != -1 ? dynamic_cast<TsfDataSkinListBox*>(FSD->CtrlList[I].get()) : nullptr;
    if (D) Picture = FSD->ActiveBitmap(D->PictureIndex);
    return D;
}

void TsfSkinCustomTreeView::DrawFadingLine(HDC DC, Integer X1, Integer X2, Integer Y)
{
    const Integer Len = X2 - X1;
    if (Len <= 0) return;
    // A 1-pixel strip blended over what the row already shows.
    TsfBitmap Strip;
    Strip.SetSize(Len, 1);
    BitBlt(Strip.DC(), 0, 0, Len, 1, DC, X1, Y, SRCCOPY);
    const TColor L = ColorToRGB(FLineColor);
    // A TColor keeps red in its lowest byte, while a bitmap pixel keeps blue there, so the
    // channels are taken apart in opposite order.
    const Integer LR = L & 0xFF, LG = (L >> 8) & 0xFF, LB = (L >> 16) & 0xFF;
    for (Integer I = 0; I < Len; ++I) {
        const Integer A = TreeFadeAlpha(I, Len);
        TsfColor* P = Strip.PixelAddress(I, 0);
        const Integer B = *P & 0xFF, G = (*P >> 8) & 0xFF, R = (*P >> 16) & 0xFF;
        // Alpha 255 gives the pure line colour and 0 leaves the row as it was. A line value of 128
        // over 255 at alpha 127 gives (128 * 127 + 255 * 128) / 255 = 191.
        const Integer NR = (LR * A + R * (255 - A)) / 255, NG = (LG * A + G * (255 - A)) / 255,
                      NB = (LB * A + B * (255 - A)) / 255;
        *P = TsfColor(0xFF000000u | (NR << 16) | (NG << 8) | NB);
    }
    BitBlt(DC, X1, Y, Len, 1, Strip.DC(), 0, 0, SRCCOPY);
}

// R.Left is the left edge of the node's own indent column, and B and M are the button's centre.
// With R at (0, 0), a height of 16, an indent of 19 and a half size E of 5, B is 9, M is 8 and the
// plain box spans x 4 to 14 and y 3 to 13.
void TsfSkinCustomTreeView::DrawLinesAndButton(TCanvas* C, TTreeNode* Node, const TRect& R)
{
    const Integer Ind = Indent();
    const Integer M = R.Top + R.Height() / 2;
    Integer B = R.Left + Ind / 2;
    const Integer Cx = B - 1;
    const Integer ImgSize = FButtonImageList ? std::max(FButtonImageList->Width(), FButtonImageList->Height()) : 0;
    const Integer E = FButtonSize =
        TreeButtonHalf(ImgSize, FExpandImage && FNoExpandImage, FExpandImage ? FExpandImage->Width() : 0);
    const bool Kids = Node->HasChildren();
    C->Pen()->SetColor(FLineColor);
    if (ShowLines()) {
        // With children the line starts at the button's right side; without them it starts at the
        // vertical connector.
        if (Kids) DrawFadingLine(C->Handle(), B + E - 1, R.Left + Ind + E - 5, M - 1);
        else DrawFadingLine(C->Handle(), Cx, R.Left + Ind, M - 1);
        if (!Node->IsFirstNode()) Line(C, Cx, M - 1, Cx, R.Top - 1);
        TTreeNode* Next = Node->GetNextVisible();
        // The lower half is drawn when a sibling follows. The next visible node of an expanded
        // node is its child, so the sibling is asked for as well.
        if ((Next && Next->Level() == Node->Level()) || Node->GetNextSibling()) Line(C, Cx, M, Cx, R.Bottom + 1);
        Integer X = B;
        // Each ancestor's column lies one indent further left. A line passes through this row only
        // where that ancestor has a later sibling; a top-level ancestor also needs ShowRoot. With
        // an indent of 19 and B at 47, the parent's column is at 28 and the grandparent's at 9.
        for (TTreeNode* P = Node->Parent(); P; P = P->Parent()) {
            X -= Ind;
            if (P->GetNextSibling() && (ShowRoot() || P->Parent())) Line(C, X - 1, R.Top, X - 1, R.Bottom);
        }
    }
    if (!Kids || !ShowButtons()) return;
    const bool Open = Node->Expanded();
    if (FButtonImageList) {
        // The square is cleared first, so that the connector lines don't show through transparent
        // parts of the image.
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(Rect(B - E, M - E, B + E, M + E));
        const Integer Img = Open ? ButtonExpandImageIndex : ButtonNoExpandImageIndex;
        if (Img >= 0 && Img < FButtonImageList->Count()) FButtonImageList->Draw(C, B - E, M - E, Img, true);
        return;
    }
    if (FExpandImage && FNoExpandImage) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(Rect(B - E - 2, M - E - 2, B + E - 2, M + E - 2));
        C->Draw(B - E - 3, M - E - 3, Open ? FExpandImage.get() : FNoExpandImage.get());
        return;
    }
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(FButtonColor);
    C->Rectangle(B - E, M - E, B + E, M + E);
    C->Pen()->SetColor(Font()->Color());
    Line(C, B - E + 2, M - 1, B + E - 2, M - 1);
    // The horizontal stroke alone is the minus of an open node; this second stroke makes the plus
    // of a closed one.
    if (!Open) Line(C, Cx, M - E + 2, Cx, M + E - 2);
}

void TsfSkinCustomTreeView::DrawRow(TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)
{
    TsfBitmap* ItemPic = nullptr;
    TsfDataSkinListBox* D = ItemDescription(ItemPic);
    // DefaultDraw is still untouched here, so the platform draws the row when the skin has no item
    // description.
    if (!D || !Node) return;
    DefaultDraw = false;
    TCanvas* C = Canvas();
    SCROLLINFO SI{sizeof(SI), SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(Handle(), SB_HORZ, &SI);
    TRect Row = Node->DisplayRect(false);
    TRect Text = Node->DisplayRect(true);
    // The full row rectangle starts at the window's edge, so the horizontal scroll position is
    // taken off by hand; the text rectangle is already scrolled. Scrolled by 30, a level 2 node
    // with an indent of 19 gets R.Left = -30 + 38 = 8.
    Row.Left -= SI.nPos;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(Row);
    C->FillRect(Text);
    // Without root lines the top nodes have no button column. Their level becomes -1, and the
    // image, placed one indent to the right of R.Left, lands on the row's left edge.
    const Integer Level = Node->Level() - (ShowRoot() ? 0 : 1);
    TRect R = Row;
    R.Left = Row.Left + Level * Indent();
    DrawLinesAndButton(C, Node, R);
    // The node's image.
    const Integer E = FButtonSize;
    TCustomImageList* Imgs = Images();
    // A node whose index is outside the list gets no image, and its text keeps its place.
    if (Imgs && Node->ImageIndex() >= 0 && Node->ImageIndex() < Imgs->Count())
        Imgs->Draw(C, R.Left + Indent() + E - E, R.Top + R.Height() / 2 - Imgs->Height() / 2, Node->ImageIndex(),
                   true);
    C->Font()->Assign(Font());
    // A name in letters the face lacks in a face that has them, its text's
    // place as wide as it is there (the platform measured it in the tree's face).
    const bool InOther = FallBackToGlyphsOf(C, Node->Text());
    if (InOther) Text.Right = std::max(Text.Right, Text.Left + GetWideTextWidth(C, Node->Text()) + 4);
    const bool Selected = (State & cdsSelected) != 0;
    if (!Selected) {
        C->Brush()->SetStyle(bsClear);
        TRect T = Text;
        T.Left += 1;
        T.Top += 1;
        DrawVCenterText(C, Node->Text(), T);
        return;
    }
    const bool Foc = Focused();
    const Integer W = Text.Width(), H = Text.Height();
    // An empty text area has nothing to highlight, and no bitmap of that size is made.
    if (W <= 0 || H <= 0) return;
    TsfBitmap B;
    B.SetSize(W, H);
    // The highlight is built at the text's size, not the row's, and changes with the focus, as the
    // font colour below does.
    if (ItemPic) CreateStretchImage(&B, ItemPic, Foc ? D->FocusItemRect : D->ActiveItemRect, D->ItemTextRect, true);
    else B.Clear(SkinColorOf(clHighlight));  // a description without a picture: a plain highlight
    TCanvas* BC = B.Canvas();
    BC->Font()->Assign(C->Font());
    // Set after Assign, which would overwrite it; Assign also brings over the face chosen by
    // FallBackToGlyphsOf.
    BC->Font()->SetColor(Foc ? D->FocusFontColor : D->ActiveFontColor);
    BC->Brush()->SetStyle(bsClear);
    DrawVCenterText(BC, Node->Text(), Rect(2, 1, W, H));
    // Picture and text reach the window in a single copy, so the highlight is never seen without
    // its text.
    BitBlt(C->Handle(), Text.Left, Text.Top, W, H, B.DC(), 0, 0, SRCCOPY);
}
