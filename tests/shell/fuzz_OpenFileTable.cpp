// Fuzz target of the open-documents table "OpenFile.db" the editor reads at
// start. The first byte chooses: even, the rest is the file as it lies on
// the disk; odd, the rest is the table's text, written as the program writes
// the table. The rows are prepared as at start (here a file exists when its
// name ends in "x"), then each row is found again by its name, its stored
// zoom and its tile's flags read, and a new untitled row registered. Nothing
// raises; every row kept has the cells the program reads; the table saved
// reads back to itself.
#include "FuzzSupport.h"
#include "foundation/HyDataTable.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"
#include "shell/OpenFileStripCore.h"

namespace {

std::unique_ptr<TDataTable> NewOpenFileTable()
{
    auto Table = std::make_unique<TDataTable>(String(), ColumnSet({OpenFileCol::FileName}));
    Table->SetIsAddVerifyCode(true);
    return Table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 32768) return 0;
    const String File = FuzzScratch().Path() + u"OpenFile.db";
    if (Data[0] % 2) {
        auto Table = NewOpenFileTable();
        Table->Init(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + 1), Size - 1)));
        Table->SaveAs(File);
    } else {
        FuzzWriteFile(File, Data + 1, Size - 1);
    }
    auto Table = NewOpenFileTable();
    Table->Load(File);
    PrepareOpenFileRows(*Table, [](const String& F) { return !F.empty() && F.back() == u'x'; });
    for (Integer I = 0; I < Table->ItemCount(); ++I) {
        TRow& Row = *Table->GetItem(I);
        FuzzCheck(Row.ItemCount() >= OpenFileCells, "a kept row lacks cells the program reads");
        const Integer Found = FindOpenFileRow(*Table, Row.GetItem(OpenFileCol::FileName)->Text());
        FuzzCheck(Found >= 0 && Found <= I, "a kept row is not found by its name");
        Single Scale = 0;
        if (StoredScale(Row, Scale)) FuzzCheck(Scale > 0, "a stored zoom of 0 or less");
        OpenFileTileLook(static_cast<bool>(Row.Data()), 80, 60, Row.GetItem(OpenFileCol::Current)->AsBool(),
                         Row.GetItem(OpenFileCol::Hover)->AsBool(), Row.GetItem(OpenFileCol::Modified)->AsBool(),
                         Table->ItemCount(), TPoint{9, 9}, TPoint{9, 9});
    }
    const String Untitled = UntitledName(*Table, u"Untitled", Data[0] / 2 % 2);
    const TRegisteredRow New = RegisterOpenFileRow(*Table, Untitled, true, 640, 480);
    FuzzCheck(New.Added && New.Index == 0, "an untitled name already held");
    for (Integer I = 0; I < Table->ItemCount(); ++I)
        FuzzCheck(Table->GetItem(I)->GetItem(OpenFileCol::Current)->AsBool() == (I == 0), "two rows are current");
    StashViewCells(*Table->GetItem(0), TDocumentView{1.5f, 3, 4, true, 0});

    Table->SaveAs(File);
    const String Saved = Table->ToString(true);
    auto Again = NewOpenFileTable();
    Again->Load(File);
    FuzzCheck(Again->ToString(true) == Saved, "a saved open-documents table reads back to another");
    DeleteFile(File);
    return 0;
}
