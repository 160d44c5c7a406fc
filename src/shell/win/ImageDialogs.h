// ImageDialogs: the main window's image commands meet their dialogs: the
// new-image, canvas, image-size and watermark commands show them (owned by
// the application, shown modally, freed) and take their answers.
#pragma once

#include <functional>

#include "shell/win/MainGroupHost.h"

class TEditorCommands;
class TForm;
struct TDialogPlaces;

// What the image dialogs ask of the main window.
class TImageDialogsHost : public TMainGroupHost {
public:
    virtual TDialogPlaces& DialogPlaces() = 0;
    // The commands the dialogs answer.
    virtual TEditorCommands& Commands() = 0;
    // What frees the gallery window when there is one.
    virtual void SetOnCloseGallery(std::function<void()> Value) = 0;
    // What saves the gallery window's tables at the program's end: it throws
    // what stopped the save, and names the file a failure is about (the
    // table another program holds, else the folder it writes to).
    struct TGallerySave {
        std::function<String()> Folder;  // empty when no gallery window is open
        std::function<void()> Save;
        std::function<String(const std::exception&)> FailedFile;
    };
    virtual void SetGallerySave(TGallerySave Value) = 0;

protected:
    ~TImageDialogsHost() = default;
};

// OnShown, when set, runs with each of these dialogs just before it shows
// (tests drive the real dialogs from there).
void BindImageDialogs(TImageDialogsHost& Host, std::function<void(TForm&)> OnShown = nullptr);
