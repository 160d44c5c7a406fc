// HyImageSnap: DArAdozuDeve, the capture front end the main window owns. It
// runs the selection window (SnapScreenForm) over a frozen screenshot and
// keeps the marked pixels in FBitmap; it also grabs another program's open
// menus without any window of its own.
#pragma once

#include <functional>
#include <memory>

#include "shell/win/SnapScreenForm.h"

class DArAdozuDeve {
public:
    DArAdozuDeve();
    ~DArAdozuDeve();
    DArAdozuDeve(const DArAdozuDeve&) = delete;
    DArAdozuDeve& operator=(const DArAdozuDeve&) = delete;

    // Empties the result.
    void InitBitmap();
    // One of the seven texts the selection window shows (index 0 to 6).
    void SetStringArray(Integer Index, const String& S);
    // Runs the selection window; true when the user confirmed, the marked
    // pixels then being in FBitmap. The size is the fixed rectangle's.
    bool SnapArea(ScreenCapture::TSnapMode Mode, bool IncludeCursor, Integer ImageWidth, Integer ImageHeight);
    // Grabs the chain of open menus (topmost on top) into FBitmap; MenuExists
    // tells whether any menu window was found.
    bool SnapMenu(bool IncludeCursor, bool& MenuExists);
    // The application's key filter: Enter, Esc and the arrows act on a shown
    // selection window (which in window mode lets clicks through and so
    // cannot take the keys itself).
    void KeyListen(MSG& Msg, bool& Handled);

    std::unique_ptr<TBitmap> FBitmap;
    String FStrings[ScreenCapture::ssCount];
    // Runs once the selection window is shown (tests and road scripts).
    std::function<void(TfrmSnapScreen*)> OnSelectionShown;
};
