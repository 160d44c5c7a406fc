/*
 * Keeps guides as two rows of integers, Y values for horizontal and X values for vertical ones,
 * and the ruler as two ends with a flag. Read and Store must agree on separator and field order,
 * since one parses what the other writes. The editing methods report through two callbacks, which
 * are called untested and so must be set; Offset, Read and Store call neither.
 */
#include "document/GuidesAndRuler.h"

#include "document/ObjectRows.h"

using namespace ImageDrawRows;

namespace {
// The stored texts join their values with ".".
constexpr Char Separator = u'.';

String JoinValues(const TRow& Row) { return Row.ToString(true, Separator); }
}  // namespace

TGuidesAndRuler::TGuidesAndRuler(std::function<void()> Changed, std::function<void()> RulerMoved)
    : FChanged(std::move(Changed)), FRulerMoved(std::move(RulerMoved))
{
}

void TGuidesAndRuler::Read(const TRow& Props)
{
    // The row is emptied before the text is looked at, so no text means no guides; "10.x.30" gives
    // 10 and 30.
    auto Split = [](TRow& Row, const String& Text) {
        Row.Clear();
        if (Text.empty()) return;
        TRow Values;
        Values.Init(Text, Separator);
        for (Integer i = 0; i < Values.ItemCount(); ++i) {
            Integer V;
            if (TryStrToInt(Trim(Values.GetItem(i)->Text()), V)) Row.AddItem(V);
        }
    };
    Split(*FHorzGuidesRow, TextOf(Props, ObjProp::HorzGuides));
    Split(*FVertGuidesRow, TextOf(Props, ObjProp::VertGuides));
    const String Ruler = TextOf(Props, ObjProp::Ruler);
    if (!Ruler.empty()) {
        TRow R;
        R.Init(Ruler, Separator);
        // Field 0 is the flag, stored as -1, and 1 to 4 are the ends: "-1.10.20.110.20" is a ruler
        // from (10, 20) to (110, 20).
        FRulerEnabled = BoolOf(R, 0);
        FRulerP1 = TPoint{IntOf(R, 1), IntOf(R, 2)};
        FRulerP2 = TPoint{IntOf(R, 3), IntOf(R, 4)};
    }
}

void TGuidesAndRuler::Store(TRow& Props) const
{
    SetText(Props, ObjProp::HorzGuides, JoinValues(*FHorzGuidesRow));
    SetText(Props, ObjProp::VertGuides, JoinValues(*FVertGuidesRow));
    String Ruler;
    // A disabled ruler is stored as an empty text, so its ends are not kept.
    if (FRulerEnabled) {
        TRow R;
        R.Init(std::vector<Integer>{-1, FRulerP1.X, FRulerP1.Y, FRulerP2.X, FRulerP2.Y});
        Ruler = JoinValues(R);
    }
    SetText(Props, ObjProp::Ruler, Ruler);
}

void TGuidesAndRuler::CreateGuides(Integer X, Integer Y, bool IsHorzGuides)
{
    TRow& Guides = IsHorzGuides ? *FHorzGuidesRow : *FVertGuidesRow;
    const Integer Position = IsHorzGuides ? Y : X;
    for (Integer i = 0; i < Guides.ItemCount(); ++i)
        if (IntOf(Guides, i) == Position) return;
    Guides.AddItem(Position);
    FChanged();
}

void TGuidesAndRuler::SetGuidesPosition(const TCanvasHit& Hit, Integer X, Integer Y)
{
    if (Hit.Is(TCanvasHitKind::Guide)) {
        TRow& Guides = Hit.Horizontal ? *FHorzGuidesRow : *FVertGuidesRow;
        // The row may have become shorter since the hit was taken.
        if (Hit.Index >= 0 && Hit.Index < Guides.ItemCount())
            Guides.GetItem(Hit.Index)->SetValue(Hit.Horizontal ? Y : X);
    }
    FChanged();
}

void TGuidesAndRuler::ClearGuides()
{
    FHorzGuidesRow->Clear();
    FVertGuidesRow->Clear();
    FChanged();
}

void TGuidesAndRuler::Offset(Integer DX, Integer DY)
{
    for (Integer i = 0; i < FHorzGuidesRow->ItemCount(); ++i) {
        TCell* Guide = FHorzGuidesRow->GetItem(i);
        Guide->SetValue(Guide->Value() + DY);
    }
    for (Integer i = 0; i < FVertGuidesRow->ItemCount(); ++i) {
        TCell* Guide = FVertGuidesRow->GetItem(i);
        Guide->SetValue(Guide->Value() + DX);
    }
}

void TGuidesAndRuler::CreateRuler(Integer X, Integer Y, Integer X2, Integer Y2)
{
    FRulerP1 = TPoint{X, Y};
    FRulerP2 = TPoint{X2, Y2};
    FRulerEnabled = true;
    FChanged();
    FRulerMoved();
}

void TGuidesAndRuler::SetRulerPosition(const TCanvasHit& Hit, const TPoint& From1, const TPoint& From2, Integer DX,
                                       Integer DY)
{
    // Index 0 drags the whole ruler, 1 or 2 one end. DX and DY count from the drag's start, so
    // they are added to From1 and From2: from 10, moves of 5 and then 8 end at 18, not 23.
    const Integer Part = Hit.Is(TCanvasHitKind::Ruler) ? Hit.Index : -1;
    if (Part == 0 || Part == 1) FRulerP1 = TPoint{From1.X + DX, From1.Y + DY};
    if (Part == 0 || Part == 2) FRulerP2 = TPoint{From2.X + DX, From2.Y + DY};
    FChanged();
    FRulerMoved();
}

void TGuidesAndRuler::ClearRuler()
{
    FRulerEnabled = false;
    FChanged();
    FRulerMoved();
}
