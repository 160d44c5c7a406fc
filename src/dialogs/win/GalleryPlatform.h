// GalleryPlatform: the gallery store's pictures and its id lock on Windows.
// Pictures go through the program's image-file routines; the lock is a named
// mutex that every process adding images to the same folder takes.
#pragma once

#include "dialogs/GalleryStore.h"

namespace Gallery {

// The one platform of the program.
TGalleryPlatform& WinGalleryPlatform();
// The mutex name for a gallery folder: the same for every spelling of its
// path that differs only in letter case or a trailing backslash.
String IdLockName(const String& Folder);

}  // namespace Gallery
