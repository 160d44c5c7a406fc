// The program file and the platform it runs on: the version resource, and
// the fonts every form and every GDI+ text call relies on.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "skin/model/SFCompressedSkin.h"
#include "skin/model/SFResStrData.h"
#include "skin/model/SkinData.h"

namespace {

// Each byte of LM_EXE_PATH becomes one wchar_t, with no decoding, so the result is right only
// while the path is plain ASCII.
std::wstring ExePath()
{
    std::string s = LM_EXE_PATH;
    return std::wstring(s.begin(), s.end());
}

// Looks a string up in the block for US English (0409) in Unicode (04B0, code page 1200). A
// resource with its strings under another language or code page gives an empty result, so the
// caller's comparison fails instead of reading a null pointer.
std::wstring VersionString(const std::vector<char>& Info, const wchar_t* Name)
{
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + Name;
    wchar_t* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(Info.data(), key.c_str(), reinterpret_cast<void**>(&value), &len) || !value)
        return L"";
    // The pointer leads into Info's buffer; returning a wstring copies the text out of it.
    return value;
}

TEST(Lumatra, CarriesItsVersionResource)
{
    std::wstring path = ExePath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 5));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 6));
    EXPECT_EQ(VersionString(info, L"ProductName"), L"Quorvan Lumatra Standard");
    EXPECT_EQ(VersionString(info, L"FileVersion"), L"5.2.6.0");

    // Loaded as a data file, the program's resources can be read without running its code or
    // loading the libraries it imports.
    HMODULE exe = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    EXPECT_NE(FindResourceW(exe, L"MAINICON", reinterpret_cast<LPCWSTR>(RT_GROUP_ICON)), nullptr);
    // The manifest asks for version 6 of the common controls.
    HRSRC manifest = FindResourceW(exe, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_MANIFEST));
    ASSERT_NE(manifest, nullptr);
    // A resource has no terminating zero, so the length has to come from SizeofResource.
    std::string text(static_cast<const char*>(LockResource(LoadResource(exe, manifest))), SizeofResource(exe, manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    FreeLibrary(exe);
}

// The bytes of an RCDATA resource of the program file.
std::string ResourceBytes(HMODULE Module, const wchar_t* Name)
{
    HRSRC res = FindResourceW(Module, Name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
    // A missing resource comes back as an empty string, which looks the same as an empty resource.
    if (!res) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(Module, res)));
    // Copied with its length, so zero bytes inside survive and the string stays valid once the
    // module is freed.
    return std::string(data, SizeofResource(Module, res));
}

// The built-in skin is a resource of the program; the other skins are files in
// "Skin" beside it; the skin library's texts come in both languages.
TEST(Lumatra, CarriesItsSkinsAndTheSkinTexts)
{
    HMODULE exe = LoadLibraryExW(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    const std::string rire = ResourceBytes(exe, L"Rire");
    const std::string zh = ResourceBytes(exe, L"SkinStringsZh"), en = ResourceBytes(exe, L"SkinStringsEn");
    FreeLibrary(exe);

    TMemoryStream skn;
    skn.WriteBuffer(rire.data(), Integer(rire.size()));
    TsfCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(&skn);
    TsfSkinData skin(nullptr);
    ASSERT_TRUE(skin.LoadCompressedStoredSkin(&stored)) << UTF8Encode(skin.LoadError());
    EXPECT_EQ(skin.SkinName, u"Rire");
    const String folder = ExtractFilePath(UTF8ToString(LM_EXE_PATH)) + u"Skin\\";
    // One skin object takes all the loads in turn, so the name check also shows that each load
    // replaced the skin before it.
    for (const char16_t* name : {u"Charm", u"Laconic", u"Cool"}) {
        EXPECT_TRUE(skin.LoadFromCompressedFile(folder + name + u".skn")) << UTF8Encode(skin.LoadError());
        EXPECT_EQ(skin.SkinName, name);
    }

    TsfResourceStrData texts(nullptr);
    // The same object takes Chinese first, then English: the second pass holds only if the new
    // texts override the old ones.
    for (const auto& [bytes, close] : {std::pair{zh, String(u"关闭(&C)")}, std::pair{en, String(u"&Close")}}) {
        TStringList lines;
        lines.SetText(UTF8ToString(bytes));
        texts.SetResStrings(&lines);
        EXPECT_EQ(texts.GetResStr(u"MI_CLOSECAPTION"), close);
        EXPECT_FALSE(texts.GetResStr(u"PICKCOLOR").empty());
    }
}

// CreateFontW succeeds even for a face that is not installed, because GDI substitutes another.
// Only the face name read back from a device context tells which font was really chosen.
std::wstring GdiFaceOf(const wchar_t* Face)
{
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, Face);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    // The font must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return name;
}

TEST(Platform, GdiFindsTheFacesThePogramAsksFor)
{
    EXPECT_EQ(GdiFaceOf(L"Tahoma"), L"Tahoma");
    EXPECT_EQ(GdiFaceOf(L"Marlett"), L"Marlett");
}

// The ink of one character drawn white on black in a 32x32 DIB, as a bitmap of
// lit pixels, so that two characters can be compared.
std::vector<int> Ink(const wchar_t* Face, wchar_t Ch)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 32;
    // A negative height puts the top row first, so pixel (x, y) is at y * 32 + x.
    bi.bmiHeader.biHeight = -32;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    // Without antialiasing, faint edge pixels don't count as lit.
    HFONT font = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                             NONANTIALIASED_QUALITY, 0, Face);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 2, 2, &Ch, 1);
    // GDI may batch its drawing; the bits may be read directly only after a flush.
    GdiFlush();
    std::vector<int> lit(32 * 32);
    // The mask drops the top byte, which holds no colour. The pixels are copied here because
    // deleting the bitmap frees them.
    for (int i = 0; i < 32 * 32; ++i)
        lit[i] = (static_cast<const DWORD*>(bits)[i] & 0xFFFFFF) != 0;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
    return lit;
}

TEST(Platform, ChineseFaceDrawsChineseGlyphs)
{
    const wchar_t* yahei = L"\x5FAE\x8F6F\x96C5\x9ED1"; // the face name 微软雅黑
    std::vector<int> zhong = Ink(yahei, L'\x4E2D');       // 中
    std::vector<int> wen = Ink(yahei, L'\x6587');         // 文
    std::vector<int> missing = Ink(yahei, L'\xE000');     // a private-use code: the missing glyph
    int ink = 0;
    for (int v : zhong) ink += v;
    // A blank glyph would also differ from the others, so some ink is required first.
    EXPECT_GT(ink, 20);
    // Boxes would all look alike.
    EXPECT_NE(zhong, wen);
    // Catches a face that has one of the two characters but draws the missing glyph for this one.
    EXPECT_NE(zhong, missing);
}

// Keeps GDI+ running for the length of each test: the token from the start-up is what the shutdown
// needs, and GDI+ objects must be released before TearDown.
class GdiPlusSession : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&Token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

TEST_F(GdiPlusSession, FindsTheFamiliesThePogramAsksFor)
{
    for (const wchar_t* name : {L"Arial", L"Tahoma", L"Courier New", L"SimSun"}) {
        // Stays null when the lookup fails, so only a family that was really created is deleted.
        Gdiplus::GpFontFamily* family = nullptr;
        EXPECT_EQ(Gdiplus::DllExports::GdipCreateFontFamilyFromName(name, nullptr, &family), Gdiplus::Ok)
            << "family " << std::string(name, name + wcslen(name));
        if (family)
            Gdiplus::DllExports::GdipDeleteFontFamily(family);
    }
    Gdiplus::GpFontFamily* sans = nullptr;
    EXPECT_EQ(Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&sans), Gdiplus::Ok);
    EXPECT_NE(sans, nullptr);
}

} // namespace
