// SidecarNames: the document file kept beside an image file (its objects,
// guides and settings), under its name and the two older names a document
// file may still have from earlier versions. The document's reader renames
// an older one into place; whoever copies, deletes or looks for a document
// file asks here.
#pragma once

#include "framework/runtime/SysUtils.h"

// The document file of ImageFile: ImageFile + ".vuxa".
String SidecarName(const String& ImageFile);
// The older names, newest first: ImageFile + ".qelm", then ImageFile without
// its extension + ".qelm".
String OlderSidecarName(const String& ImageFile);
String OldestSidecarName(const String& ImageFile);
// A document file of any of the three names exists beside ImageFile.
bool HasSidecar(const String& ImageFile);
