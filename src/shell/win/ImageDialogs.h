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

protected:
    ~TImageDialogsHost() = default;
};

// OnShown, when set, runs with each of these dialogs just before it shows
// (tests drive the real dialogs from there).
void BindImageDialogs(TImageDialogsHost& Host, std::function<void(TForm&)> OnShown = nullptr);
