// The system's ANSI code page for a test, as the program finds it: the host
// reads it from the locale of its environment (as a POSIX program does), so
// the scope names the locale there and puts the old one back; Windows keeps
// the system's page, and a test that needs another one checks
// AnsiCodePage() and stops.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class TAnsiCodePageScope {
public:
    explicit TAnsiCodePageScope(unsigned CodePage)
    {
#ifndef _WIN32
        if (const char* Old = std::getenv("LC_ALL")) FOld = Old;
#endif
        Set(CodePage);
    }
    ~TAnsiCodePageScope()
    {
#ifndef _WIN32
        if (FOld) setenv("LC_ALL", FOld->c_str(), 1);
        else unsetenv("LC_ALL");
#endif
    }
    TAnsiCodePageScope(const TAnsiCodePageScope&) = delete;
    TAnsiCodePageScope& operator=(const TAnsiCodePageScope&) = delete;

    // 936 (a Chinese system) or 1252 (any other).
    void Set(unsigned CodePage)
    {
#ifndef _WIN32
        setenv("LC_ALL", CodePage == 936 ? "zh_CN.UTF-8" : "C", 1);
#else
        (void)CodePage;
#endif
    }

private:
    [[maybe_unused]] std::optional<std::string> FOld;
};
