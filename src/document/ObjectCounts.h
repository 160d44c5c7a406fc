// ObjectCounts: how many objects a document's object table holds, counted
// each way its callers ask, and the pixels its picture objects hold (what the
// document file's bounds are checked against: CheckRoomForObjects,
// document/DocumentFile.h). A selection or crop frame is a row of the table
// (on top, while it is open) but no object.
#pragma once

#include "document/base/ImageDrawTypes.h"
#include "foundation/HyDataTable.h"

// The kind of the top row, shNone for an empty table.
TShapeType TopRowKind(const TDataTable& Objects);

// The objects as the document file's reader counts them: every row but a
// frame on top.
Integer StoredObjectCount(const TDataTable& Objects);
// The counts of what the user sees, each object by its own state where it
// has one (it is ahead of its row while edited), else by its row's cells:
// the visible objects; those of them not fixed; those not fixed that are
// drawn (not pictures); the unfixed pictures.
Integer ShapeCount(const TDataTable& Objects);
Integer ShapeEditableCount(const TDataTable& Objects);
Integer VectorObjectCount(const TDataTable& Objects);
Integer BitmapObjectCount(const TDataTable& Objects);
// The selected ids but a frame's on top.
Integer ShapeSelectedCount(const TDataTable& Objects, const TRow& SelectedIds);

class TImgSmall;

// The pixels of the pictures the picture objects hold, together.
Int64 ObjectPicturePixels(const TDataTable& Objects);
// The one check of the room the picture objects share: whether their
// pictures hold no more than MaxPicturePixels together (what the document
// file is read with) once Object's picture holds Pixels instead of what it
// holds now, or, with Object null, once pictures of Pixels more are added.
// Every command that adds a picture object or makes one's picture larger
// asks it before it changes anything.
bool PictureObjectsFit(const TDataTable& Objects, const TImgSmall* Object, Int64 Pixels);
