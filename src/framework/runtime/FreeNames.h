// FreeNames: whether a name is held by anything, and a rename that says why
// it failed, for a file kept aside under a name nothing holds yet.
// FileExists sees no folder and (on the host) no link leading nowhere, and
// RenameFile answers no more than false.
#pragma once

#include "framework/runtime/System.h"

// Anything holds Name: a file, a folder, a link (one that leads nowhere
// too), or a name the system refuses to look at.
bool NameTaken(const String& Name);
// RenameFile, never over anything at NewName; when it fails, Why is the
// system's own text of the reason.
bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why);
