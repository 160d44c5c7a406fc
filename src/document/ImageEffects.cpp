/*
 * Supports gradient, texture and closed-shape drawing for the document. Gradients arrive as
 * delimited text lists, are split into rows and become colour and position stops. Texture files
 * pass path, size, header and decode checks before their bytes enter one shared table, and callers
 * refer to them by row index. Closed shapes are recorded as an ordered list of path items, while
 * the drawing itself goes to the shape's backend. Two sets of hooks are consulted: without a
 * picture loader no new texture can be registered, and without a remote-drive test no path is
 * refused on that ground.
 */
#include "document/ImageEffects.h"
#include "document/DocumentBackend.h"

#include <algorithm>
#include <cmath>

#include "document/ImageDrawHooks.h"
#include "document/ImgShape.h"
#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/SysUtils.h"

TImageEffectsHooks ImageEffectsHooks;

// ---------------------------------------------------------------------------
// Gradient lists

void SplitGradientList(const String& List, TRow& Row) { Row.Init(List, u'/'); }

// Colors and Positions are overwritten and come out equally long. Opacity runs from 0 to 255 and
// scales the per-stop percentages; the alpha already in a colour is dropped.
void BuildGradientBlend(const TRow& ColorRow, const TRow& OpacityRow, const TRow& PositionRow, Integer Opacity,
                        std::vector<TColor32>& Colors, std::vector<Single>& Positions, Integer ForeColor,
                        Integer BackColor)
{
    // The shortest list decides, so surplus entries in the others are ignored and every GetItem
    // below stays in range.
    const Integer N = std::min({ColorRow.ItemCount(), OpacityRow.ItemCount(), PositionRow.ItemCount()});
    if (N <= 0) {
        Colors.clear();
        Positions.clear();
        return;
    }
    // The blend has to span 0 to 1, so a missing end gets an extra stop. Positions 0.2 and 0.8
    // give four stops: 0, 0.2, 0.8 and 1. The test compares text, so "0.0" gets a lead stop too.
    const Integer Lead = PositionRow.GetItem(0)->Text() == u"0" ? 0 : 1;
    const Integer Trail = PositionRow.GetItem(N - 1)->Text() == u"1" ? 0 : 1;
    const size_t Size = static_cast<size_t>(N + Lead + Trail);
    Colors.assign(Size, 0);
    Positions.assign(Size, 0);
    for (Integer i = 0; i < N; ++i) {
        const String C = ColorRow.GetItem(i)->Text();
        TColor32 Base;
        if (C == u"ForeColor")
            Base = ColorToColor32(ForeColor);
        else if (C == u"BackColor")
            Base = ColorToColor32(BackColor);
        else
            Base = ColorToColor32(StrToIntDef(Trim(C), 0));
        // Held as Extended so that the division by 100 keeps its fraction: 50 percent with Opacity
        // 128 gives 127.5 * 128 / 255, an alpha of 64.
        const Extended Percent = StrToIntDef(Trim(OpacityRow.GetItem(i)->Text()), 0);
        const Integer Alpha = static_cast<Integer>(
            std::clamp<Extended>(Round((Percent * 255 / 100) * (static_cast<Extended>(Opacity) / 255)), 0, 255));
        const size_t k = static_cast<size_t>(i + Lead);
        Colors[k] = (Base & 0x00FFFFFF) | (static_cast<TColor32>(Alpha) << 24);
        Positions[k] = CellTextToFloat(Trim(PositionRow.GetItem(i)->Text()), 0);
    }
    // The end stops repeat their neighbour's colour, so this must follow the loop that fills it. N
    // is at least 1 here, so the neighbour exists.
    if (Lead) {
        Colors[0] = Colors[1];
        Positions[0] = 0;
    }
    if (Trail) {
        Colors[Size - 1] = Colors[Size - 2];
        Positions[Size - 1] = 1.0f;
    }
}

// Grows the box by 10 on each side, keeping its middle, until the ellipse with the box's axes
// around Centre holds every point. It grows at least once, even when all points already fit. A 100
// by 100 box around (50, 50) with a point at (110, 50) stops at 120 by 120, where 60 * 60 / 3600
// is exactly 1.
TGradientBox GrowEllipticGradientBox(TGradientBox Box, const TFloatPoint& Centre,
                                     std::initializer_list<TFloatPoint> Inside)
{
    // A far point of a damaged document stops growing somewhere.
    for (Integer Guard = 0; Guard < 100000; ++Guard) {
        Box.X -= 10;
        Box.Y -= 10;
        Box.Width += 20;
        Box.Height += 20;
        bool All = true;
        for (const TFloatPoint& P : Inside) {
            const Extended dx = P.X - Centre.X, dy = P.Y - Centre.Y;
            if (dx * dx / (Box.Width * Box.Width / 4) + dy * dy / (Box.Height * Box.Height / 4) > 1) All = false;
        }
        if (All) break;
    }
    return Box;
}

// ---------------------------------------------------------------------------
// Textures

namespace {
// The static inside the function is built on first use, so the table does not depend on the
// initialisation order of other globals.
std::unique_ptr<TDataTable>& TextureTableHolder()
{
    static std::unique_ptr<TDataTable> Table;
    return Table;
}

bool IsSeparator(Char C) { return C == u'\\' || C == u'/'; }

// CON, PRN, AUX, NUL, COM1..9, LPT1..9 (also with an extension or trailing
// spaces): the platform opens the device whatever folder is named.
bool IsDeviceName(const String& FileName)
{
    String Name = ExtractFileName(FileName);
    for (Char& C : Name)
        if (C == u'/') C = u'\\';
    const size_t Slash = Name.find_last_of(u'\\');
    if (Slash != String::npos) Name.erase(0, Slash + 1);
    // Cutting at the first dot comes before trimming, so "con .txt" becomes "con " and then "con";
    // the upper-casing below makes the match ignore case.
    const size_t Dot = Name.find(u'.');
    if (Dot != String::npos) Name.erase(Dot);
    while (!Name.empty() && (Name.back() == u' ' || Name.back() == u':')) Name.pop_back();
    Name = UpperCase(Name);
    if (Name == u"CON" || Name == u"PRN" || Name == u"AUX" || Name == u"NUL" || Name == u"CONIN$" ||
        Name == u"CONOUT$")
        return true;
    return Name.size() == 4 && (Name.starts_with(u"COM") || Name.starts_with(u"LPT")) && Name[3] >= u'1' &&
           Name[3] <= u'9';
}
}  // namespace

// The reference is good only until ClearTextureTable; the next call then starts an empty table.
TDataTable& TextureTable()
{
    auto& Table = TextureTableHolder();
    if (!Table) Table = std::make_unique<TDataTable>();
    return *Table;
}

void ClearTextureTable() { TextureTableHolder().reset(); }

bool IsLocalFilePath(const String& FileName)
{
    if (FileName.empty()) return false;
    // "\\server\share", "//server", "\\.\device", "\\?\UNC\...", "\??\".
    if (FileName.size() >= 2 && IsSeparator(FileName[0]) && IsSeparator(FileName[1])) return false;
    if (FileName.starts_with(u"\\??\\")) return false;
    // "file:" or "http:" style names are not paths of this machine either.
    const size_t Colon = FileName.find(u':');
    // A first colon at index 1 is taken as the one after a drive letter, as in "C:\a.png"; "http:"
    // has it at index 4 and is refused.
    if (Colon != String::npos && Colon != 1) return false;
    if (IsDeviceName(FileName)) return false;
    if (ImageEffectsHooks.IsRemoteDrive && ImageEffectsHooks.IsRemoteDrive(FileName)) return false;
    return true;
}

// Returns the row index of the texture, or -1 when it cannot be used. A name already in the table
// is answered without touching the disk, so a later change of the file goes unnoticed until the
// table is cleared.
Integer RegisterTexture(const String& FileName)
{
    TDataTable& Table = TextureTable();
    const Integer Found = Table.IndexOfText(TextureCol::FileName, FileName);
    if (Found >= 0) return Found;
    if (!IsLocalFilePath(FileName) || !FileExists(FileName)) return -1;
    const Int64 Size = FileSizeOf(FileName);
    if (Size <= 0 || Size > MaxTextureFileSize) return -1;
    // The decoders apply no size limit: a small file may claim a picture far
    // too large for memory, so the header must name a size the document takes.
    TImageHeader Header;
    if (!ReadImageFileHeader(FileName, Header) || !PictureSizeAllowed(Header.Width, Header.Height)) return -1;
    if (!ImageDrawHooks.LoadPicture) return -1;
    std::unique_ptr<TCustomBitmap32> Picture;
    try {
        // The decoded picture only proves that the file can be read; it is dropped on return, and
        // the table keeps the file's original bytes.
        Picture = ImageDrawHooks.LoadPicture(FileName);
    } catch (const Exception&) {
        return -1;  // an unreadable texture gives no fill
    }
    if (!Picture || Picture->Width() <= 0 || Picture->Height() <= 0) return -1;
    auto Bytes = std::make_unique<TMemoryStream>();
    try {
        TFileStream File(FileName, fmOpenRead | fmShareDenyWrite);
        // The size is checked again on the open stream, because the file may have changed since
        // the first check.
        const Int64 Now = File.Size();
        if (Now <= 0 || Now > MaxTextureFileSize) return -1;
        Bytes->CopyFrom(&File, Now);
    } catch (const Exception&) {
        return -1;
    }
    // Copying leaves the position at the end, so it is rewound for whoever reads the stream next.
    Bytes->SetPosition(0);
    // The row is added only after every check has passed, so a refused file leaves no half-filled
    // row behind.
    TRow* Row = Table.AddItem(u",,,,,");
    Row->GetItem(TextureCol::FileName)->SetText(FileName);
    Row->Data().Own(std::move(Bytes));
    return Row->GetIndex();
}

// ---------------------------------------------------------------------------
// Closed-shape drawing

namespace {
TShapePath::TItem BoxItem(TShapePath::TOp Op, Single X, Single Y, Single Width, Single Height, Single Start = 0,
                          Single Sweep = 0)
{
    return TShapePath::TItem{
        .Op = Op, .X = X, .Y = Y, .Width = Width, .Height = Height, .Start = Start, .Sweep = Sweep};
}
}  // namespace

void TShapePath::AddRectangle(Single X, Single Y, Single Width, Single Height)
{
    FItems.push_back(BoxItem(TOp::Rectangle, X, Y, Width, Height));
}

void TShapePath::AddEllipse(Single X, Single Y, Single Width, Single Height)
{
    FItems.push_back(BoxItem(TOp::Ellipse, X, Y, Width, Height));
}

void TShapePath::AddArc(Single X, Single Y, Single Width, Single Height, Single StartAngle, Single SweepAngle)
{
    FItems.push_back(BoxItem(TOp::Arc, X, Y, Width, Height, StartAngle, SweepAngle));
}

// Stored as a Lines item of two points, so a single line needs no operation of its own.
void TShapePath::AddLine(Single X1, Single Y1, Single X2, Single Y2) { AddLines({{X1, Y1}, {X2, Y2}}); }

void TShapePath::AddLines(std::vector<TFloatPoint> Points)
{
    FItems.push_back({.Op = TOp::Lines, .Points = std::move(Points)});
}

void TShapePath::AddPolygon(std::vector<TFloatPoint> Points)
{
    FItems.push_back({.Op = TOp::Polygon, .Points = std::move(Points)});
}

void TShapePath::AddBeziers(std::vector<TFloatPoint> Points)
{
    FItems.push_back({.Op = TOp::Beziers, .Points = std::move(Points)});
}

void TShapePath::AddCurve(std::vector<TFloatPoint> Points, Single Tension)
{
    FItems.push_back({.Op = TOp::Curve, .Points = std::move(Points), .Tension = Tension});
}

void TShapePath::AddClosedCurve(std::vector<TFloatPoint> Points, Single Tension)
{
    FItems.push_back({.Op = TOp::ClosedCurve, .Points = std::move(Points), .Tension = Tension});
}

// Figure marks are items in the same list, so their place among the other calls matters; their box
// values are unused zeros.
void TShapePath::StartFigure() { FItems.push_back(BoxItem(TOp::StartFigure, 0, 0, 0, 0)); }

void TShapePath::CloseFigure() { FItems.push_back(BoxItem(TOp::CloseFigure, 0, 0, 0, 0)); }

// A null Target means the shape's own bitmap. Nothing is drawn when that is missing too, when the
// bitmap is empty or when the shape has no backend.
void DrawClosedShape(TImgShape& Shape, TCustomBitmap32* Target, const TClosedShapeDraw& Args)
{
    if (!Target) Target = Shape.Bitmap32();
    TDocumentBackend* B = Shape.Backend();
    if (!Target || Target->Empty() || !B) return;
    B->DrawClosedShape(Shape, *Target, Args);
}
