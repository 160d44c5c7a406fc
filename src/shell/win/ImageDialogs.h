// ImageDialogs: the main window's image commands meet their dialogs: the
// new-image, canvas, image-size and watermark commands show them (owned by
// the application, shown modally, freed) and take their answers.
#pragma once

#include <functional>

class TForm;
class TfrmZezavEzazer;

// OnShown, when set, runs with each of these dialogs just before it shows
// (tests drive the real dialogs from there).
void BindImageDialogs(TfrmZezavEzazer& Form, std::function<void(TForm&)> OnShown = nullptr);
