// FileIdentity: whether two names reach one file. The open documents keep a
// row per file, and a file has many names: another letter case, a short 8.3
// name, another drive mapped to the same folder. The platform knows which
// names are one file (win/PlatformFileIdentity); without it, names are
// compared as text, ignoring case.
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
