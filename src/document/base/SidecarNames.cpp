/*
 * Derives the three names from the image path by string work and probes the disk for them.
 */
#include "document/base/SidecarNames.h"

String SidecarName(const String& ImageFile) { return ImageFile + u".vuxa"; }

String OlderSidecarName(const String& ImageFile) { return ImageFile + u".qelm"; }

// a.jpg and a.png both give a.qelm here, so two images can share this name.
String OldestSidecarName(const String& ImageFile) { return ChangeFileExt(ImageFile, u"") + u".qelm"; }

bool HasSidecar(const String& ImageFile)
{
    return FileExists(SidecarName(ImageFile)) || FileExists(OlderSidecarName(ImageFile)) ||
           FileExists(OldestSidecarName(ImageFile));
}
