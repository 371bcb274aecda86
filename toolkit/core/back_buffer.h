// Moves pixels to and from the display. Without a display nothing happens.
#pragma once

#include <SkBitmap.h>

#include <span>

#include "platform/uefi/graphics.h"

class CBackBuffer {
 public:
  static CBackBuffer& GetInstance();

  void SetDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) { display_ = display; }

  void CopyRects(std::span<const SkIRect> areas, const SkBitmap& source);

  void CaptureScreen();
  void RestoreScreen();

 private:
  void Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const SkBitmap& bitmap, const SkIRect& area);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* display_ = nullptr;
  SkBitmap capture_;
};
