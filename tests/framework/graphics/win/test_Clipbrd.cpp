/*
 * Puts text, bitmaps, pictures and raw handles on the real system clipboard through the shared
 * Clipboard() object and reads them back. That clipboard is state common to the tests, so each one
 * puts or clears what it needs before reading. The last test adds a rival: THolder keeps the
 * clipboard open on a second thread while the test's own thread tries to write, first against real
 * time and then against a clock the test moves.
 */
#include "framework/graphics/win/Clipbrd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Clipboard, TextComesBackEqual)
{
    const String text = u"Hello, \u4E2D\u6587 text";
    Clipboard()->SetAsText(text);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(Clipboard()->AsText(), text);
    EXPECT_NE(Clipboard()->GetAsHandle(CF_UNICODETEXT), nullptr);
}

TEST(Clipboard, BitmapComesBackEqual)
{
    for (TPixelFormat f : {pf24bit, pf32bit, pf8bit}) {
        SCOPED_TRACE(f);
        TBitmap b;
        // Filled at 32 bits and converted afterwards, because the uint32_t writes suit only that
        // row layout. Pixel (6, 4) becomes 0x80B400C8.
        b.SetPixelFormat(pf32bit);
        b.SetSize(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                static_cast<uint32_t*>(b.ScanLine(y))[x] = 0x80000000u | static_cast<uint32_t>(x * 30 << 16 | y * 50);
        b.SetPixelFormat(f);
        Clipboard()->Assign(&b);
        EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
        EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
        TBitmap c;
        c.Assign(Clipboard());
        EXPECT_EQ(c.PixelFormat(), f);
        ASSERT_EQ(c.Width(), 7);
        ASSERT_EQ(c.Height(), 5);
        TDibImage x, y;
        b.GetDib(x);
        c.GetDib(y);
        // Compared with b after its conversion, so colours lost in going to pf8bit do not count
        // against the clipboard.
        EXPECT_EQ(x.Bits, y.Bits);
        EXPECT_EQ(x.Palette, y.Palette);
    }
}

TEST(Clipboard, FormatsPutTogetherBetweenOpenAndClose)
{
    TBitmap b(3, 2);
    Clipboard()->Open();
    Clipboard()->SetAsText(u"both");
    Clipboard()->Assign(&b);
    Clipboard()->Close();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    // A single put outside empties what was there.
    Clipboard()->SetAsText(u"alone");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));

    UINT own = RegisterClipboardFormatW(L"Lumatra test format");
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    *static_cast<uint32_t*>(GlobalLock(h)) = 0x12345678;
    GlobalUnlock(h);
    // Once put, the memory belongs to the clipboard, so neither h nor the handle read back is
    // freed here.
    Clipboard()->SetAsHandle(static_cast<Word>(own), h);
    HANDLE got = Clipboard()->GetAsHandle(static_cast<Word>(own));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*static_cast<uint32_t*>(GlobalLock(got)), 0x12345678u);
    GlobalUnlock(got);
}

TEST(Clipboard, DeviceBitmapOnlyAndNothingAtAll)
{
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 3);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, ddb);
    PatBlt(dc, 0, 0, 4, 3, WHITENESS);
    // The corner farthest from (0, 0), so a picture read back flipped or mirrored fails. An exact
    // match needs a screen that keeps 8 bits a channel.
    SetPixel(dc, 3, 2, RGB(10, 20, 30));
    // The bitmap has to leave the device context before it is handed over.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Clipboard()->SetAsHandle(CF_BITMAP, ddb);
    TBitmap b;
    b.Assign(Clipboard());
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Canvas()->Pixels(3, 2), static_cast<TColor>(RGB(10, 20, 30)));
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);

    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_EQ(Clipboard()->AsText(), u"");
    EXPECT_THROW(b.Assign(Clipboard()), EInvalidGraphic);
}

TEST(Clipboard, PicturesAndOtherGraphics)
{
    TPicture p;
    p.Bitmap()->SetSize(2, 2);
    p.Bitmap()->Canvas()->SetPixels(1, 1, clRed);
    Clipboard()->Assign(&p);
    TPicture q;
    q.Assign(Clipboard());
    // Checked before q.Bitmap() is called, since that gives a bitmap even on a fresh picture, as
    // with p above, and would prove nothing about what was read.
    ASSERT_NE(dynamic_cast<TBitmap*>(q.Graphic()), nullptr);
    EXPECT_EQ(q.Bitmap()->Canvas()->Pixels(1, 1), clRed);
}

namespace {

// Another program's hold of the clipboard, from a thread of its own (the
// clipboard is held by a thread, whichever process it is in): it opens the
// clipboard and lets go after Ms milliseconds, or once released.
class THolder {
public:
    explicit THolder(DWORD Ms)
        : FThread([this, Ms] {
              // FHeld is set before FStarted, so once the constructor sees FStarted, Held() has
              // its final answer.
              FHeld = OpenClipboard(nullptr) != 0;
              FStarted = true;
              const DWORD Start = GetTickCount();
              while (!FRelease && GetTickCount() - Start < Ms) Sleep(1);
              // Closed on this thread because Windows ties the open clipboard to the thread that
              // opened it.
              if (FHeld) CloseClipboard();
          })
    {
        while (!FStarted) Sleep(1);
    }
    ~THolder()
    {
        FRelease = true;
        FThread.join();
    }
    THolder(const THolder&) = delete;
    THolder& operator=(const THolder&) = delete;
    bool Held() const { return FHeld; }

private:
    // Declared before FThread, as members are built in this order and the thread uses the flags at
    // once.
    std::atomic<bool> FHeld{false}, FStarted{false}, FRelease{false};
    std::thread FThread;
};

}  // namespace

// A clipboard tool or a copy in another program holds the clipboard for
// moments: the program waits for it to let go, and says it cannot open the
// clipboard only once it held it past the bound a user waits.
TEST(Clipboard, AHoldOfMomentsIsWaitedForAndOnePastTheBoundIsSaidOnlyThen)
{
    for (DWORD Ms : {150u, 300u, 600u}) {
        SCOPED_TRACE(Ms);
        THolder Holder(Ms);
        ASSERT_TRUE(Holder.Held());
        EXPECT_NO_THROW(Clipboard()->SetAsText(u"after the hold"));
        EXPECT_EQ(Clipboard()->AsText(), u"after the hold");
    }

    // Each reading of the clock moves it on by 50 ms, so the bound is reached after a number of
    // readings and not after a real wait. The upper limit below leaves two such steps of slack.
    unsigned Now = 0;
    Clipboard()->SetClock([&] {
        const unsigned T = Now;
        Now += 50;
        return T;
    });
    {
        THolder Holder(INFINITE);
        ASSERT_TRUE(Holder.Held());
        try {
            Clipboard()->SetAsText(u"refused");
            ADD_FAILURE() << "the clipboard opened while another program held it";
        } catch (const EClipboardException& E) {
            EXPECT_EQ(Copy(E.Message(), 1, 22), u"Cannot open clipboard:");
        }
        EXPECT_GE(Now, TClipboard::OpenWaitMs) << "said before the bound";
        EXPECT_LE(Now, TClipboard::OpenWaitMs + 100) << "said long after the bound";
    }
    // The clock refers to the local Now, so it must not stay in the shared clipboard object after
    // this test.
    Clipboard()->SetClock(nullptr);
    // The refused put left the text of the last successful one in place.
    EXPECT_EQ(Clipboard()->AsText(), u"after the hold");
}
