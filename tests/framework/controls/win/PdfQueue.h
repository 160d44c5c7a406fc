// The private PDF print queue of the printing tests: scripts/test.sh starts
// a cupsd of its own with a PDF queue (LM_PRINT_QUEUE names it, LM_PDF_DIR is
// where its files land). A test prints under a unique title, waits for the
// PDF and renders its pages with pdftoppm (a Linux program Wine runs).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/runtime/SysUtils.h"
#include "framework/runtime/Types.h"
#include "framework/runtime/win/WinPlatform.h"

#include "DisplayBound.h"
#include "HostCommand.h"

namespace pdfqueue {

inline String Env(const char* Name)
{
    const char* V = getenv(Name);
    return V ? Str(V) : String();
}

// A Linux path as Wine shows it.
inline String WinePath(const String& UnixPath)
{
    String P = u"Z:" + UnixPath;
    for (Char& C : P)
        if (C == u'/') C = u'\\';
    return P;
}

// A rendered page: 8-bit grey rows from a P5 file.
struct TPage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Grey;
    // The box of the dark pixels (value below 128), or an empty box.
    TRect DarkBox() const
    {
        TRect R = Rect(Width, Height, 0, 0);
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                if (Grey[size_t(Y) * Width + X] < 128) {
                    R.Left = std::min(R.Left, X);
                    R.Top = std::min(R.Top, Y);
                    R.Right = std::max(R.Right, X + 1);
                    R.Bottom = std::max(R.Bottom, Y + 1);
                }
        return R;
    }
};

// What keeps this program's titles and scratch files its own. The queue
// writes into the user's ~/PDF, which another test run on the machine shares,
// and that run's Wine server hands out the same small process ids: the
// performance counter's ticks when first asked tell the two apart. Short, as
// the queue cuts a file name after 64 characters.
inline const String& RunMark()
{
    static const String Mark = [] {
        LARGE_INTEGER Ticks;
        QueryPerformanceCounter(&Ticks);
        char Text[32];
        std::snprintf(Text, sizeof Text, "%lu-%08x", static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned>(Ticks.QuadPart));
        return Str(Text);
    }();
    return Mark;
}

// Runs a shell command line and says whether it succeeded (its exit status
// was 0).
inline bool RunAndWait(const String& CommandLine)
{
    return hostcommand::RunOnHost(std::wstring(WStr(CommandLine))) == 0;
}

// Renders every page of Pdf at Dpi (pdftoppm, a Linux program Wine runs).
inline std::vector<TPage> RenderPdf(const String& UnixPdf, int Dpi)
{
    const String Prefix = u"/tmp/lm_printtest_" + RunMark();
    RunAndWait(Format(u"pdftoppm -gray -r %d '%s' %s", {Dpi, UnixPdf, Prefix}));
    std::vector<TPage> Pages;
    for (int N = 1;; ++N) {
        String Name = WinePath(Prefix + u"-" + IntToStr(N) + u".pgm");
        FILE* F = _wfopen(WStr(Name), L"rb");
        if (!F) break;
        TPage P;
        int Max = 0;
        if (fscanf(F, "P5 %d %d %d", &P.Width, &P.Height, &Max) == 3 && Max == 255 && P.Width > 0 && P.Height > 0) {
            fgetc(F);
            P.Grey.resize(size_t(P.Width) * P.Height);
            if (fread(P.Grey.data(), 1, P.Grey.size(), F) == P.Grey.size()) Pages.push_back(std::move(P));
        }
        fclose(F);
        DeleteFileW(WStr(Name));
    }
    return Pages;
}

// Waits for the PDF that cups-pdf makes of a document titled Title (the
// spooler and Ghostscript run in other processes) and returns its Linux path.
inline String WaitForPdf(const String& Title)
{
    const String Dir = Env("LM_PDF_DIR");
    // The newest file of the title: name and size.
    auto Look = [&](String& Name, DWORD& Size) {
        WIN32_FIND_DATAW Data;
        HANDLE Find = FindFirstFileW(WStr(WinePath(Dir + u"/" + Title + u"*.pdf")), &Data);
        if (Find == INVALID_HANDLE_VALUE) return false;
        FindClose(Find);
        Name = FromWStr(Data.cFileName);
        Size = Data.nFileSizeLow;
        return true;
    };
    for (int Tries = 0; Tries < 100; ++Tries) {
        String Name1, Name2;
        DWORD Size1 = 0, Size2 = 0;
        const bool Found = Look(Name1, Size1);
        Sleep(300);
        // Complete once the same file is there with the same size a moment later.
        if (Found && Look(Name2, Size2) && Name1 == Name2 && Size1 == Size2 && Size1 > 0) return Dir + u"/" + Name1;
    }
    return String();
}

// The spooler counts the sheets of a job in its page log: pages times copies.
inline Integer PrintedSheets(const String& Title)
{
    String Socket = Env("CUPS_SERVER");
    const String Log = WinePath(Socket.substr(0, Socket.rfind(u'/')) + u"/log/page_log");
    for (int Tries = 0; Tries < int(guitest::DisplayBound / 100); ++Tries) {
        if (FILE* F = _wfopen(WStr(Log), L"rb")) {
            char Line[1024];
            Integer Sheets = -1;
            while (fgets(Line, sizeof Line, F)) {
                const std::string L = Line;
                const size_t Total = L.find(" total ");
                if (L.find(UTF8Encode(Title) + " ") != std::string::npos && Total != std::string::npos)
                    Sheets = atoi(L.c_str() + Total + 7);
            }
            fclose(F);
            if (Sheets >= 0) return Sheets;
        }
        Sleep(100);
    }
    return -1;
}

// The queue that printed the job titled Title, from the spooler's page log
// (each line begins with the queue's name); empty when none did.
inline String PrintedOn(const String& Title)
{
    String Socket = Env("CUPS_SERVER");
    const String Log = WinePath(Socket.substr(0, Socket.rfind(u'/')) + u"/log/page_log");
    for (int Tries = 0; Tries < int(guitest::DisplayBound / 100); ++Tries) {
        if (FILE* F = _wfopen(WStr(Log), L"rb")) {
            char Line[1024];
            std::string Queue;
            while (fgets(Line, sizeof Line, F)) {
                const std::string L = Line;
                if (L.find(" " + UTF8Encode(Title) + " ") != std::string::npos) Queue = L.substr(0, L.find(' '));
            }
            fclose(F);
            if (!Queue.empty()) return UTF8Decode(Queue);
        }
        Sleep(100);
    }
    return String();
}

inline String UniqueTitle(const char16_t* What)
{
    static int Count = 0;
    return Format(u"LmPrint-%s-%s-%d", {String(What), RunMark(), ++Count});
}

}  // namespace pdfqueue
