/*
 * Supplies the gallery store with image reading, image writing and a lock between processes, using
 * Windows routines. One stateless object, made on first use, serves the whole program.
 */
#include "dialogs/win/GalleryPlatform.h"

#include "framework/runtime/win/WinPlatform.h"

#include "Component/Raster32/win/Ras32_GDI.h"
#include "foundation/win/HyFileUtils_Image.h"

namespace Gallery {

namespace {

class TWinGalleryPlatform : public TGalleryPlatform {
public:
    std::unique_ptr<TCustomBitmap32> DecodeImage(const String& FileName) override
    {
        // This caller gets no reason for a failure; the status is dropped.
        TImageLoadStatus Status;
        return DecodeImageWithStatus(FileName, Status);
    }
    std::unique_ptr<TCustomBitmap32> DecodeImageWithStatus(const String& FileName, TImageLoadStatus& Status) override
    {
        bool HasAlpha = false;
        Integer BitDepth = -1;
        return LoadImageToBitmap32(FileName, HasAlpha, BitDepth, &Status);
    }

    void WriteImage(TCustomBitmap32* Source, const String& FileName, TImageFormat Type) override
    {
        // The writers take the platform bitmap; a portable one is copied.
        TBitmap32 Copy;
        TBitmap32* Bitmap = dynamic_cast<TBitmap32*>(Source);
        if (!Bitmap) {
            Copy.Assign(Source);
            Bitmap = &Copy;
        }
        switch (Type) {
            case ifBmp: SaveBitmap32ToFile(Bitmap, FileName, ifBmp, 24); break;
            case ifJpg: SaveBitmap32ToFile(Bitmap, FileName, ifJpg, 9); break;
            case ifGif: SaveBitmap32ToFile(Bitmap, FileName, ifGif, 0); break;
            // A format without a case of its own is written as PNG.
            default: SaveBitmap32ToFile(Bitmap, FileName, ifPng, 0); break;
        }
    }

    std::shared_ptr<void> LockIdCounter(const String& Folder) override
    {
        HANDLE Mutex = CreateMutexW(nullptr, FALSE, WStr(IdLockName(Folder)));
        // Null means the lock was not obtained, either here or after the ten-second wait below, so
        // the caller must test the result.
        if (!Mutex) return nullptr;
        // An abandoned mutex (the other program died holding it) is ours now.
        const DWORD Wait = WaitForSingleObject(Mutex, 10000);
        if (Wait != WAIT_OBJECT_0 && Wait != WAIT_ABANDONED) {
            CloseHandle(Mutex);
            return nullptr;
        }
        // Dropping the last copy of the pointer releases the mutex. Windows accepts the release
        // only from the thread that took it, so that copy must go on the locking thread.
        return std::shared_ptr<void>(Mutex, [](void* M) {
            ReleaseMutex(static_cast<HANDLE>(M));
            CloseHandle(static_cast<HANDLE>(M));
        });
    }
};

}  // namespace

String IdLockName(const String& Folder)
{
    // Backslashes would name a kernel namespace: they become "/".
    String Name = AnsiUpperCase(ExcludeTrailingPathDelimiter(Folder));
    // For example "C:\Gallery\" and "c:\gallery" both end as "C:/GALLERY" after the prefix.
    for (Char& C : Name)
        if (C == u'\\') C = u'/';
    return u"QuorvanGalleryIds:" + Name;
}

TGalleryPlatform& WinGalleryPlatform()
{
    static TWinGalleryPlatform Platform;
    return Platform;
}

}  // namespace Gallery
