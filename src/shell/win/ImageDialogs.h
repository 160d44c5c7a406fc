// ImageDialogs: the main window's image commands meet their dialogs: the
// new-image, canvas, image-size and watermark commands show them (owned by
// the application, shown modally, freed) and take their answers.
#pragma once

#include <functional>

class TEditorCommands;
class TForm;
class TMainWindowServices;
class TOpenDocuments;
class TsfSkinData;
struct TDialogPlaces;

// What the image dialogs ask of the main window.
class TImageDialogsHost {
public:
    virtual TsfSkinData* SkinData() const = 0;
    // What the dialogs themselves ask of the window.
    virtual TMainWindowServices& Services() = 0;
    virtual TDialogPlaces& DialogPlaces() = 0;
    // The commands the dialogs answer.
    virtual TEditorCommands& Commands() = 0;
    virtual TOpenDocuments& Documents() = 0;
    virtual void AfterModalDialog() = 0;
    // What frees the gallery window when there is one.
    virtual void SetOnCloseGallery(std::function<void()> Value) = 0;

protected:
    ~TImageDialogsHost() = default;
};

// OnShown, when set, runs with each of these dialogs just before it shows
// (tests drive the real dialogs from there).
void BindImageDialogs(TImageDialogsHost& Host, std::function<void(TForm&)> OnShown = nullptr);
