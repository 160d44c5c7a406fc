// FreeNames: a rename that says why it failed, and the one search for a free name by which a file is kept aside
// (an unread document file, an unreadable table file).
// FileExists sees no folder and (on the host) no link leading nowhere, and
// RenameFile answers no more than false.
#pragma once

#include <functional>

#include "framework/runtime/NameHolders.h"
#include "framework/runtime/System.h"

// RenameFile, never over anything at NewName; when it fails, Why is the
// system's own text of the reason, and Held (when given) whether the system
// refused NewName as held by something.
bool RenameFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held = nullptr);
// A copy of OldName's bytes made as NewName, which is created new: never
// over anything at NewName, and a copy cut short is taken away again. When
// it fails, Why is the system's own text of the reason, and Held (when given)
// whether the system refused NewName as held by something.
bool CopyFileSayingWhy(const String& OldName, const String& NewName, String& Why, bool* Held = nullptr);

// Whether a file kept aside leaves its name (a rename) or stays there too (a copy).
enum class TKeepAside { Move, Copy };
// Keeps the file Name aside under the first of Name + Mark, Name + Mark +
// "2" ... Name + Mark + "1000" that nothing holds (no file, folder or link),
// by How. A name something holds (or that the system refuses to make as
// held, whatever the look before said) is passed over and never written over;
// when Kept is given, it is asked of the one of them written last (the copy
// kept last) whether what is there already is the copy to keep (Size: its
// size as the folder lists it; then that name is the answer, and nothing
// more is made). The taken names come from one listing of the folder, so the
// search costs about the same with a thousand names taken as with none. Returns
// where the file is kept; empty when it could not be, Why (when given) then
// the system's reason.
String KeepFileAside(const String& Name, const String& Mark, TKeepAside How, String* Why = nullptr,
                     const std::function<bool(const String& Aside, Int64 Size)>& Kept = nullptr);
