// Fuzz target of what other programs hand the editor: its command line (the
// picture and the calling program's id), the file name a second start sends
// to the running copy (a WM_COPYDATA block), and the names of files dropped
// on the window. The first byte chooses: even, the rest is the arguments,
// NUL-separated UTF-8; odd, the rest is the copied block as it comes. The
// first document is chosen from the arguments, the dropped names are sorted
// out; nothing raises, and only picture names of the kinds read pass.
#include <vector>

#include "FuzzSupport.h"
#include "foundation/HyDataTable.h"
#include "shell/MainLifecycle.h"
#include "shell/OpenDocumentsCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1 || Size > 16384) return 0;
    std::vector<String> Args;
    if (Data[0] % 2) {
        const String Name = CopiedFileName(Data + 1, Size - 1);
        FuzzCheck(Name.size() <= (Size - 1) / 2, "a copied name longer than its block");
        FuzzCheck(Name.find(u'\0') == String::npos, "a copied name past its end");
        Args.push_back(Name);
    } else {
        size_t From = 1;
        for (size_t I = 1; I <= Size; ++I)
            if (I == Size || Data[I] == 0) {
                Args.push_back(UTF8ToString(UTF8String(reinterpret_cast<const char*>(Data + From), I - From)));
                From = I + 1;
            }
    }
    if (Args.size() >= 2) CalledAppIdOf(Args[1]);
    TRow Settings;
    for (Integer I = 0; I < 40; ++I) Settings.AddItem(String());
    Settings.GetItem(30)->SetText(Data[0] & 2 ? u"-1" : u"0");
    Settings.GetItem(31)->SetText(Args.size() >= 3 ? Args[2] : String());
    auto Exists = [](const String& F) { return !F.empty() && F.back() == u'x'; };
    // The first open-documents row is one whose file was there at start.
    const String FirstRow = Args.size() >= 4 && Exists(Args[3]) ? Args[3] : String();
    const TFirstDocumentInput In{Args.empty() ? String() : Args[0], &Settings, FirstRow};
    const String First = ChooseFirstDocument(In, Exists);
    FuzzCheck(First.empty() || First.back() == u'x', "a first document that is not there");

    const std::vector<String> Accepted = AcceptedDroppedFiles(Args);
    FuzzCheck(Accepted.size() <= Args.size(), "more dropped names taken than given");
    size_t At = 0;
    for (const String& A : Accepted) {
        while (At < Args.size() && Args[At] != A) ++At;
        FuzzCheck(At < Args.size(), "a dropped name taken that was not given, or out of order");
        ++At;
        const String Ext = LowerCase(ExtractFileExt(A));
        FuzzCheck(Ext == u".bmp" || Ext == u".jpg" || Ext == u".jpe" || Ext == u".jpeg" || Ext == u".png" ||
                      Ext == u".gif",
                  "a dropped name of a kind the editor does not read");
    }
    return 0;
}
