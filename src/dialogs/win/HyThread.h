// HyThread: the gallery's worker: thumbnails of image files through the
// program's thumbnail road (LoadThumbnailFile), never enlarged, a white box
// marked as an error for every file the open refuses.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/win/ThumbWorkerThread.h"
#include "framework/runtime/Classes.h"

class TBitmap32;

using TGetImageInfoEvent =
    std::function<void(String& FileName, Integer& ThumbWidth, Integer& ThumbHeight, bool& OK)>;
// D belongs to the owner from the call on; Error when the file could not be read.
using TSetImageInfoEvent = std::function<void(Integer ImageWidth, Integer ImageHeight, Integer ThumbWidth,
                                              Integer ThumbHeight, TBitmap32* D, bool Error)>;

// The thumbnail size of an IW x IH image in a W x H box: the image's own
// size when it fits, else scaled to the box keeping its aspect ratio,
// truncated, each side at least 1.
void ReadImageThumbSize(Integer W, Integer H, Integer IW, Integer IH, Integer& TW, Integer& TH);

class TReadImageThread : public TThumbWorkerThread {
public:
    ~TReadImageThread() override;
    String ClassName() const override { return u"TReadImageThread"; }

    TGetImageInfoEvent FGetImageInfo;
    TSetImageInfoEvent FSetImageInfo;
    // During FSetImageInfo: the file's last write time (local) when it was
    // there and not empty as it was read, else false. Read here, off the
    // user-interface thread, where each look at a file costs.
    bool FileWritten(TDateTime& Written) const
    {
        Written = FWritten;
        return FHasWritten;
    }

protected:
    void TakeJob(bool& OK) override;
    void Render() override;
    void Deliver() override;

private:
    String FFileName;
    Integer FBoxW = 0, FBoxH = 0;
    Integer FImageW = 0, FImageH = 0, FThumbW = 0, FThumbH = 0;
    bool FError = false;
    bool FHasWritten = false;
    TDateTime FWritten = 0;
};
