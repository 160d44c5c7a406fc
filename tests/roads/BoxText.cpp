// box_text CAPTION: prints, as UTF-8, the text of the message box shown with
// that caption (the system's box: its static text), so that a road reads back
// what the program said, not only that it said something. Exit status 1 when
// no such box is shown.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

struct TSearch {
    const wchar_t* Caption;
    HWND Box = nullptr;
};

// The text of a window of another process: asked of the window itself.
std::wstring TextOf(HWND Window)
{
    DWORD_PTR Length = 0;
    if (!SendMessageTimeoutW(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &Length)) return std::wstring();
    std::wstring Text(Length + 1, L'\0');
    DWORD_PTR Got = 0;
    if (!SendMessageTimeoutW(Window, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()), SMTO_ABORTIFHUNG,
                             5000, &Got))
        return std::wstring();
    Text.resize(Got);
    return Text;
}

BOOL CALLBACK Visit(HWND Window, LPARAM Data)
{
    auto* Search = reinterpret_cast<TSearch*>(Data);
    wchar_t Class[16] = {};
    GetClassNameW(Window, Class, 16);
    if (!IsWindowVisible(Window) || std::wstring(Class) != L"#32770") return TRUE;
    if (TextOf(Window) != Search->Caption) return TRUE;
    Search->Box = Window;
    return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: box_text CAPTION\n");
        return 2;
    }
    TSearch Search{argv[1]};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&Search));
    // The box's text is its static control, which the system numbers 0xFFFF.
    const HWND Static = Search.Box ? GetDlgItem(Search.Box, 0xFFFF) : nullptr;
    if (!Static) {
        std::fwprintf(stderr, L"no message box \"%ls\"\n", argv[1]);
        return 1;
    }
    const std::wstring Text = TextOf(Static);
    const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr,
                                          nullptr);
    std::string Utf8(static_cast<size_t>(Bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Utf8.data(), Bytes, nullptr, nullptr);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(Utf8.data(), 1, Utf8.size(), stdout);
    std::fflush(stdout);
    return 0;
}
