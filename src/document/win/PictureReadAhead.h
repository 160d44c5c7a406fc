// PictureReadAhead: an image file read and decoded on a worker thread while
// the program does other things (the picture named on the command line is
// decoded while the main window is being built). One file at a time.
#pragma once

#include <memory>

#include "foundation/HyFileUtils_ImageInfo.h"
#include "framework/runtime/Classes.h"
#include "Component/Raster32/win/Ras32_GDI.h"

// What reading and decoding a file gave, as the opener would have got it:
// the file's bytes (null when the file could not be read) and the decoder's
// picture, alpha, depth code and status (LoadImageBytesToBitmap32).
struct TReadPicture {
    std::unique_ptr<TMemoryStream> Bytes;
    std::unique_ptr<TBitmap32> Picture;
    bool HasAlpha = false;
    Integer BitDepth = -1;
    TImageLoadStatus Status;
};

// Reads FileName and decodes its bytes, here and now.
TReadPicture ReadPicture(const String& FileName);

// Starts ReadPicture(FileName) on a worker thread, dropping any earlier read
// not taken. A file that does not exist or has a document file beside it (the
// document reads that instead) is not read. Until the read is taken, the
// worker then also brings in the memory of the document's other surfaces of
// the picture's size (kept by the raster backend for them).
void StartPictureReadAhead(const String& FileName);
// The read of FileName (the same file by any of its names: FileKey), waited
// for, into Out: true. False, and Out untouched, when no read of
// that file was started; a read of another file is kept.
bool TakePictureReadAhead(const String& FileName, TReadPicture& Out);
// Waits for a read not taken and frees what it read.
void DropPictureReadAhead();
