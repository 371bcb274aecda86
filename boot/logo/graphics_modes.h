// The screen's resolution during POST.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

struct ScreenSize {
  size_t width = 0;
  size_t height = 0;

  bool operator==(const ScreenSize&) const = default;
};

// The resolution at which the last picture was drawn, which is the one that an operating system is started in.
inline std::optional<ScreenSize> gLogoScreenSize;

// 0 by 0 without graphics output.
ScreenSize GetGraphicsResolution();

// Sets the mode even when it is the present one, which blanks the screen.
void SetClosestGraphicsMode(ScreenSize wanted);

// Sets the mode that suits the display best and blanks the screen. A display that describes itself keeps its mode
// unless the settings ask for the scaled logo.
void SelectGraphicsModeFromEdid();

// Goes back to the resolution at which the logo was drawn, if it was drawn and the mode has changed since.
void RestoreLogoResolution();

// Whether the stored engine settings ask for the logo at a size that follows the screen's.
bool IsScaledLogoChosen();
