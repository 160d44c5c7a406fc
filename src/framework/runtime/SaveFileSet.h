// SaveFileSet: files that must change together (a folder of a description
// and the files it names), saved through the one atomic save of a file.
#pragma once

#include <functional>
#include <vector>

#include "framework/runtime/Classes.h"

// Each file is written whole through SaveFileAtomically into a temporary
// beside it ("~<name>.new.tmp"); only when all are written are they put in
// place, each old file kept under a third name ("~<name>.old.tmp") until all
// are in place. A failure anywhere raises as SaveFileAtomically does and
// leaves every old file as it was (a file that was not there stays absent),
// with no temporary left. A file given twice, by any of its names
// (FileKey), is written once, the last time.
struct TFileToSave {
    String FileName;
    std::function<void(TStream* Stream)> Write;
};
void SaveFilesAtomically(const std::vector<TFileToSave>& Files);

// What a temporary left by the saves above (a program ended midway) was for:
// the file name it was to become or was kept aside from, given the name of
// "~12.jpg.0A1B2C3D.tmp", "~2.dat.new.tmp", "~~2.dat.new.tmp.0A1B2C3D.tmp"
// (12.jpg, 2.dat) or "~2.dat.old.tmp" (2.dat, KeptOld: the old file set
// aside while a set was placed, the only copy when 2.dat is missing).
// Target is empty for any other name. Names only, without folders.
struct TSaveTemporaryName {
    String Target;
    bool KeptOld = false;
};
TSaveTemporaryName SaveTemporaryTarget(const String& Name);
