// FileIdentity: whether two names reach one file or one folder. A file has
// many names: another letter case, a short 8.3 name, another drive mapped to
// the same folder, a link, "." and ".." on the way, a separator at the end of
// a folder's name. The platform knows which names are one file
// (win/PlatformFileIdentity, the system's identity once the platform's
// start-up installed it; in the portable build the host's device and node
// numbers); without it, names are compared as text, ignoring case. Every
// unit that asks whether two names are one file or one folder asks here.
#pragma once

#include "framework/runtime/System.h"

class TFileIdentity {
public:
    virtual ~TFileIdentity() = default;
    // A key that is the same for every name of one file and differs between
    // files. A name that is no file (an untitled document's) keys as its text.
    virtual String IdentityOf(const String& FileName) const = 0;

protected:
    TFileIdentity() = default;
    TFileIdentity(const TFileIdentity&) = default;
    TFileIdentity& operator=(const TFileIdentity&) = default;
};

// Names as text without regard to case.
const TFileIdentity& TextFileIdentity();
// The platform's identity once InstallRuntimePlatform ran (on Windows), the
// text's before; in a portable build the host's (a file by its device and
// node numbers, a name of no file by its full path).
const TFileIdentity& SystemFileIdentity();
// Start-up only (the platform's install): Identity, which lives as long as
// the program, becomes the system's.
void SetSystemFileIdentity(const TFileIdentity& Identity);

// The system's key of the file or folder a name reaches, a relative name
// taken from the current folder: two names of one file key alike, and so do
// a folder's name with and without its closing separator.
String FileKey(const String& FileName);
// Both names (neither empty) reach one file or one folder.
bool SameFile(const String& A, const String& B);
// FileName lies in Folder or in a folder below it, whatever names reach
// either (neither empty).
bool InFolder(const String& FileName, const String& Folder);
