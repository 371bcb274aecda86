// Where the POST progress bar lies on the logo screen, and how far it has come.
#pragma once

#include "platform/uefi/graphics.h"

struct POST_PROGRESS_RECORD {
  UINTN left = 0;
  UINTN top = 0;
  UINTN width = 0;  // A whole number of steps.
  UINTN height = 0;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL background{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL border{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL fill{};
  UINTN step_width = 0;
  UINTN filled_width = 0;
  bool drawable = false;  // The logo screen is up.
  bool started = false;
};

inline POST_PROGRESS_RECORD gPostProgress;
