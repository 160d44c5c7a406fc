// NameHolders: what holds a file's name (a file, a folder, a link, one that
// leads nowhere too), and the file a save of a name writes: the one a link
// there leads to.
#pragma once

#include "framework/runtime/SysUtils.h"

// Anything holds Name: a file, a folder, a link (one that leads nowhere
// too), or a name the system refuses to look at. Under Wine, which shows no
// link leading nowhere, a free-looking name is made new to ask (the file so
// made goes at once).
bool NameTaken(const String& Name);
// Something the system shows at Name: a file, a folder, a link to one, or a
// name it will not look at. One look; under Wine a link leading nowhere is
// not shown, so it is for a choice that a later create makes safe.
bool NameShown(const String& Name);

// The file a save of FileName puts in place: the file a link at the name
// leads to (through every link on the way), so that the link stays and its
// file changes; else FileName itself, made full. Raises EFCreateError naming
// FileName, with nothing written, when a link there leads nowhere
// (LinkNowhere: a new file would take the link's place) or the file is
// marked read-only (ReadOnly: the rename that puts a file in place replaces
// one under Wine and on the host, though Windows refuses). A new name, a
// folder, or a name the system will not look at is left to the save's own
// steps to report.
String SaveTargetName(const String& FileName);
