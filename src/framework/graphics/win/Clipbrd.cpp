/*
 * Moves text, bitmaps, metafiles and raw handles between the program and the Windows clipboard.
 * Reads and writes run between Open and Close, which count nested calls so that only the outermost
 * pair reaches the system. Writers call Adding after Open, and the first such call in a session
 * discards the old contents, so several formats can then be put side by side. Assign and AssignTo
 * pick a path by the run-time class of the other object, with a temporary bitmap standing in for
 * graphics that have no path of their own.
 */
#include "framework/graphics/win/Clipbrd.h"

#include <cstring>

#include "framework/graphics/win/Metafile.h"
#include "framework/runtime/win/SystemErrorText.h"

namespace {

// A movable global block holding a copy of Size bytes.
HGLOBAL GlobalCopy(const void* Data, size_t Size)
{
    // SetClipboardData wants memory from GlobalAlloc with GMEM_MOVEABLE. The caller owns the block
    // until the clipboard accepts it.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, Size);
    if (!h) throw EOutOfMemory(u"Out of memory");
    void* p = GlobalLock(h);
    std::memcpy(p, Data, Size);
    GlobalUnlock(h);
    return h;
}

}  // namespace

TClipboard::~TClipboard()
{
    // One CloseClipboard is enough for any count, since nested opens opened the system clipboard
    // once.
    if (FOpenRefCount > 0) CloseClipboard();
    if (FWindow) DestroyWindow(FWindow);
}

void TClipboard::Open()
{
    if (FOpenRefCount == 0) {
        if (!FWindow) {
            // A message-only window owns what is put, as the clipboard expects an owner.
            FWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        }
        // Another program may hold the clipboard for a moment. Nothing tells
        // when it lets go: asked again every few milliseconds, up to the bound.
        if (!OpenClipboard(FWindow)) {
            const auto Now = [this] { return FClock ? FClock() : static_cast<unsigned>(GetTickCount()); };
            const unsigned start = Now();
            DWORD error = GetLastError();
            for (;;) {
                // The unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to
                // 0x00000100 gives 512 ms.
                if (Now() - start >= OpenWaitMs)
                    throw EClipboardException(u"Cannot open clipboard: " + SystemErrorText(error));
                Sleep(5);
                if (OpenClipboard(FWindow)) break;
                // Kept fresh so that the exception gives the reason of the latest refusal.
                error = GetLastError();
            }
        }
        // Reset by the outermost Open only; a nested one must not let Adding wipe formats already
        // put.
        FEmptied = false;
    }
    // Counted after success, so an Open that throws must not be paired with a Close.
    ++FOpenRefCount;
}

void TClipboard::Close()
{
    // A surplus Close is ignored and cannot drive the count below zero.
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear()
{
    Open();
    EmptyClipboard();
    Close();
}

void TClipboard::Adding()
{
    // Does nothing on a second call in the same session: AssignBitmap's CF_BITMAP joins its CF_DIB
    // instead of replacing it.
    if (FOpenRefCount != 0 && !FEmptied) {
        EmptyClipboard();
        FEmptied = true;
    }
}

// This query needs no open clipboard, so it neither waits nor throws.
bool TClipboard::HasFormat(Word Format) const { return IsClipboardFormatAvailable(Format) != 0; }

String TClipboard::AsText()
{
    String text;
    Open();
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (h) {
        auto* p = static_cast<const char16_t*>(GlobalLock(h));
        if (p) {
            // The block's size bounds the search, as another program's text may lack its
            // terminating zero.
            size_t max = GlobalSize(h) / sizeof(char16_t), n = 0;
            while (n < max && p[n]) ++n;
            text.assign(p, n);
            GlobalUnlock(h);
        }
    }
    Close();
    return text;
}

void TClipboard::SetAsText(const String& Value)
{
    // The extra unit is the terminating zero: "ab" takes 6 bytes.
    HGLOBAL h = GlobalCopy(Value.c_str(), (Value.size() + 1) * sizeof(char16_t));
    // The clipboard owns the memory only once it took it.
    auto Free = ScopeExit([&] { GlobalFree(h); });
    SetAsHandle(CF_UNICODETEXT, h);
    Free.Dismiss();
}

HANDLE TClipboard::GetAsHandle(Word Format)
{
    Open();
    HANDLE h = GetClipboardData(Format);
    Close();
    return h;
}

void TClipboard::SetAsHandle(Word Format, HANDLE Value)
{
    Open();
    Adding();
    bool ok = SetClipboardData(Format, Value) != nullptr;
    // Read before Close, whose own system call could overwrite the error.
    DWORD error = GetLastError();
    Close();
    if (!ok) throw EClipboardException(u"Cannot put data on the clipboard: " + SystemErrorText(error));
}

void TClipboard::AssignBitmap(TBitmap* Bitmap)
{
    TDibImage img;
    Bitmap->GetDib(img);
    // Built before Open, so a failure here leaves the clipboard's contents alone.
    std::vector<uint8_t> dib = MakePackedDib(img);
    Open();
    {
        auto Closed = ScopeExit([&] { Close(); });
        Adding();
        // The exact pixels for readers of device-independent bitmaps...
        HGLOBAL h = GlobalCopy(dib.data(), dib.size());
        // A refused block still belongs to this code and is freed; CF_BITMAP is tried all the
        // same.
        if (!SetClipboardData(CF_DIB, h)) GlobalFree(h);
        // ... and a device bitmap for the others.
        if (!img.Empty()) {
            const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
            // Counts the 4-byte entries between header and pixels: palette colours, or three
            // channel masks for 16-bit. With a 40-byte header, 256 colours put the pixels at 40 +
            // 1024 = 1064, the masks at 40 + 12 = 52.
            size_t colors = IsIndexedFormat(img.PixelFormat) ? info->bmiHeader.biClrUsed
                            : img.PixelFormat == pf16bit   ? 3
                                                            : 0;
            const uint8_t* bits = dib.data() + info->bmiHeader.biSize + colors * 4;
            TGdiObject<HBITMAP> ddb(
                CreateDIBitmap(TClientDC(nullptr), &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS));
            // The clipboard owns the bitmap once it took it.
            if (ddb.Handle() && SetClipboardData(CF_BITMAP, ddb.Handle())) ddb.Release();
        }
    }
}

void TClipboard::ReadBitmap(TBitmap* Bitmap)
{
    Open();
    {
        auto Closed = ScopeExit([&] { Close(); });
        if (HANDLE h = GetClipboardData(CF_DIB)) {
            const auto* p = static_cast<const uint8_t*>(GlobalLock(h));
            TDibImage img;
            {
                // Declared before the null check, so it also runs on that throw, hence its own
                // test of p.
                auto Unlock = ScopeExit([&] {
                    if (p) GlobalUnlock(h);
                });
                if (!p) throw EInvalidGraphic(u"Unsupported clipboard format");
                ReadPackedDib(p, GlobalSize(h), img);
            }
            Bitmap->SetDib(img);
        } else if (HANDLE b = GetClipboardData(CF_BITMAP)) {
            // The clipboard keeps its bitmap: the picture takes a copy, of a
            // size the picture limit admits.
            BITMAP bm{};
            if (!GetObjectW(b, sizeof bm, &bm)) throw EInvalidGraphic(u"Unsupported clipboard format");
            CheckPicturePixels(bm.bmWidth, bm.bmHeight);
            HBITMAP copy = static_cast<HBITMAP>(CopyImage(b, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            if (!copy) throw EInvalidGraphic(u"Unsupported clipboard format");
            Bitmap->SetHandle(copy);
        } else {
            throw EInvalidGraphic(u"Unsupported clipboard format");
        }
    }
}

void TClipboard::Assign(TPersistent* Source)
{
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        AssignBitmap(b);
    } else if (auto* m = dynamic_cast<TMetafile*>(Source)) {
        Open();
        try {
            Adding();
            m->SaveToOpenClipboard();
        } catch (...) {
            Close();
            throw;
        }
        Close();
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        // Runs the choice again on the picture's graphic, so a metafile inside stays a metafile.
        Assign(p->Graphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        // Reached after the TBitmap and TMetafile tests, which must come first because this branch
        // takes any graphic.
        TBitmap tmp;
        tmp.Assign(g);
        AssignBitmap(&tmp);
    } else {
        TPersistent::Assign(Source);
    }
}

bool TClipboard::ReadMetafile(TMetafile* Metafile)
{
    Open();
    bool Read = false;
    try {
        Read = Metafile->LoadFromOpenClipboard();
    } catch (...) {
        Close();
        throw;
    }
    Close();
    return Read;
}

void TClipboard::AssignTo(TPersistent* Dest)
{
    // A clipboard that holds only a metafile gives the metafile.
    const bool OnlyMetafile = !HasFormat(CF_DIB) && !HasFormat(CF_BITMAP) &&
                              (HasFormat(CF_ENHMETAFILE) || HasFormat(CF_METAFILEPICT));
    if (auto* m = dynamic_cast<TMetafile*>(Dest)) {
        if (!ReadMetafile(m)) throw EInvalidGraphic(u"Unsupported clipboard format");
    } else if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        ReadBitmap(b);
    } else if (auto* p = dynamic_cast<TPicture*>(Dest)) {
        // When a bitmap format is present as well, the picture takes the bitmap.
        if (OnlyMetafile) {
            TMetafile tmp;
            if (!ReadMetafile(&tmp)) throw EInvalidGraphic(u"Unsupported clipboard format");
            p->SetGraphic(&tmp);
            return;
        }
        TBitmap tmp;
        ReadBitmap(&tmp);
        p->Bitmap()->Assign(&tmp);
    } else if (auto* g = dynamic_cast<TGraphic*>(Dest)) {
        TBitmap tmp;
        ReadBitmap(&tmp);
        g->Assign(&tmp);
    } else {
        TPersistent::AssignTo(Dest);
    }
}

TClipboard* Clipboard()
{
    // Built on the first call and destroyed at program exit, so callers must not delete the
    // pointer.
    static std::unique_ptr<TClipboard> Instance = std::make_unique<TClipboard>();
    return Instance.get();
}
