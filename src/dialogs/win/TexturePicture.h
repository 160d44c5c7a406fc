// TexturePicture: choosing the picture a texture is made of, as the frame and
// the gradient dialogs do: the open dialog on the image types, and the size
// check that refuses an empty or huge picture and asks before a slow one.
#pragma once

#include <functional>

#include "framework/runtime/System.h"

// The picture a user picks, starting in Folder: Choose's answer when there is
// one (a test's), else the open dialog's; empty when none is picked.
String ChooseTexturePicture(const std::function<String(const String& Folder)>& Choose, const String& Folder);

// Whether File's picture may serve as a texture. It is read for its size (an
// hourglass meanwhile); an empty or too large one is refused with a message
// through Ask, a slow one taken only when Ask answers yes.
bool TexturePictureAccepted(const String& File, const std::function<Integer(const String& Text, Cardinal Flags)>& Ask);
