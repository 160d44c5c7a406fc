// SFKernels_Win: the platform's part of the skin kernels' start-up: the DIB
// sections behind every TsfBitmap, the optional "msimg32.dll", the screen's
// colour depth and the choice of the keyed route to a device context.
#pragma once

#include "framework/runtime/win/WinPlatform.h"
#include "skin/model/SFBitmap.h"
#include "skin/model/win/SFDibSections_Win.h"

// The program's start-up call: InstallSkinKernels plus the platform's part.
// UninstallSkinKernels undoes both.
void InstallSkinKernelsWin();

// BITSPIXEL x PLANES of the screen, measured at start-up.
Integer ScreenColorDepth();
bool IsTrueColorScreen();
// Whether "msimg32.dll" was loaded (the frame's buttons may then use its alpha copy).
bool IsMsImgLoaded();

// The keyed route to a device context (SkinKeyedCopy), chosen at start-up:
// TransparentBlt when the platform has it and the screen has 24 bits or
// more, else a temporary bitmap drawn in memory. As a test switch, false
// binds the temporary-bitmap route.
void BindDCKeyedRoute(bool UseTransparentBlt);
