// PlatformFileIdentity: the system's own answer to whether two names reach
// one file or folder. One that exists is known by its volume's serial number and its
// index on that volume, whatever name reached it (another letter case, a
// short 8.3 name, a mapped drive, a hard link). A name of no file keys as its
// full long path, upper-cased as the file system compares names. A name that
// is no path (an untitled document's) keys as its text.
#pragma once

#include "framework/runtime/FileIdentity.h"

class TPlatformFileIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override;
};

// The runtime's start-up on Windows (once; a later call does nothing): the
// system's file identity becomes the platform's.
void InstallRuntimePlatform();
