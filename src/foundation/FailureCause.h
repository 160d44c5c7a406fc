// FailureCause: what the user is told of a failure, in the user's language.
// A refusal worded for the user (TWordedForUser: a document's bounds, a
// picture's size) says its own message. Every other exception's message is
// the program's own English ("Stream read error" from a stream, "compression
// error" from zlib, a printer's or a decoder's): it never reaches the user,
// who reads the cause the caller's road gives from the language table
// instead. A detail that is no words of the program (a file's name, a number,
// the system's own text) may be shown beside it by the caller.
#pragma once

#include <exception>

#include "framework/runtime/SysUtils.h"

// The message of a refusal worded for the user; for a lack of memory, that;
// else Otherwise.
String FailureCause(const std::exception& E, const String& Otherwise);
// A failure on a road that reads no file of the user's: one the program did
// not expect, unless worded or a lack of memory.
String FailureCause(const std::exception& E);
// A failure to read a file the user has (a picture, a document, a skin): a
// file that could not be opened says so; one whose bytes could not be read
// (short, inflating to nothing, not decoding) says Damaged (by default that
// the file is damaged).
String ReadFailureCause(const std::exception& E, const String& Damaged = String());
// What the system said of a file it refused (another program holds it, no
// right to it, a full disk, its folder gone, a folder at its name, a folder
// that takes no new file, a link at its name leading nowhere), in the user's
// words; Otherwise for a reason it did not say.
String FileFaultCause(TFileFault Fault, const String& Otherwise);
