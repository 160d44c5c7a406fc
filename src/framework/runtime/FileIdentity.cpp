#include "framework/runtime/FileIdentity.h"

#include <atomic>
#include <vector>

#include "framework/runtime/SysUtils.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {
class TTextFileIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override { return AnsiUpperCase(FileName); }
};

bool IsSeparator(Char C) { return C == u'\\' || C == u'/'; }

// Where the name's root ends: "C:\", "\\server\share\", "\\?\C:\", "/".
size_t RootLength(const String& Name)
{
    if (Name.size() >= 2 && Name[1] == u':') return Name.size() >= 3 && IsSeparator(Name[2]) ? 3 : 2;
    if (Name.size() >= 2 && IsSeparator(Name[0]) && IsSeparator(Name[1])) {
        // Two more segments: the server and its share (or "?" and the drive).
        size_t I = 2;
        for (Integer Segments = 0; I < Name.size() && Segments < 2; ++I)
            if (IsSeparator(Name[I])) ++Segments;
        return I;
    }
    return !Name.empty() && IsSeparator(Name[0]) ? 1 : 0;
}

#ifdef _WIN32
// The system resolves "." and ".." and turns "/" into "\" (GetFullPathName);
// only a folder's closing separator is left to drop.
String FullName(const String& FileName)
{
    String Full = ExpandFileName(FileName);
    const size_t Root = RootLength(Full);
    while (Full.size() > Root && IsSeparator(Full.back())) Full.pop_back();
    return Full;
}
#else
// The host resolves nothing: "." and ".." segments and repeated separators
// are resolved here, every separator becomes "/".
String FullName(const String& FileName)
{
    const String Full = ExpandFileName(FileName);
    const size_t Root = RootLength(Full);
    String Name = Full.substr(0, Root);
    for (Char& C : Name)
        if (IsSeparator(C)) C = u'/';
    std::vector<String> Parts;
    String Part;
    auto Close = [&] {
        if (Part == u"..") {
            if (!Parts.empty()) Parts.pop_back();
        } else if (!Part.empty() && Part != u".") {
            Parts.push_back(Part);
        }
        Part.clear();
    };
    for (size_t I = Root; I < Full.size(); ++I) {
        if (IsSeparator(Full[I]))
            Close();
        else
            Part += Full[I];
    }
    Close();
    for (size_t I = 0; I < Parts.size(); ++I) {
        if (I) Name += u'/';
        Name += Parts[I];
    }
    return Name;
}

// A file by its device and node numbers, whatever name (a link too) reached it.
class THostFileIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override
    {
        if (RootLength(FileName) == 0)
            return u"name:" + AnsiUpperCase(FileName);
        struct stat St {};
        if (stat(HostPath(FileName).c_str(), &St) == 0)
            return u"file:" + IntToHex(static_cast<Int64>(St.st_dev), 8) + u":" +
                   IntToHex(static_cast<Int64>(St.st_ino), 16);
        return u"path:" + AnsiUpperCase(FullName(FileName));
    }
};
#endif

std::atomic<const TFileIdentity*> SystemIdentity{nullptr};

// The folder that holds Name (a full name), empty for a root.
String ParentOf(const String& Name)
{
    const size_t Root = RootLength(Name);
    size_t End = Name.size();
    while (End > Root && !IsSeparator(Name[End - 1])) --End;
    if (End <= Root) return End == Root && Name.size() > Root ? Name.substr(0, Root) : String();
    return Name.substr(0, End - 1);
}

}  // namespace

const TFileIdentity& TextFileIdentity()
{
    static const TTextFileIdentity Identity;
    return Identity;
}

const TFileIdentity& SystemFileIdentity()
{
    const TFileIdentity* Identity = SystemIdentity.load();
    if (Identity) return *Identity;
#ifdef _WIN32
    return TextFileIdentity();
#else
    static const THostFileIdentity Host;
    return Host;
#endif
}

void SetSystemFileIdentity(const TFileIdentity& Identity) { SystemIdentity = &Identity; }

String FileKey(const String& FileName) { return SystemFileIdentity().IdentityOf(FullName(FileName)); }

bool SameFile(const String& A, const String& B)
{
    return !Trim(A).empty() && !Trim(B).empty() && FileKey(A) == FileKey(B);
}

bool InFolder(const String& FileName, const String& Folder)
{
    if (Trim(FileName).empty() || Trim(Folder).empty()) return false;
    const String Key = FileKey(Folder);
    for (String Dir = ParentOf(FullName(FileName)); !Dir.empty(); Dir = ParentOf(Dir))
        if (SystemFileIdentity().IdentityOf(Dir) == Key) return true;
    return false;
}
