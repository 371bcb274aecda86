#include "toolkit/core/back_buffer.h"

static_assert(kN32_SkColorType == kBGRA_8888_SkColorType, "Bitmaps go to the display as they are");

CBackBuffer& CBackBuffer::GetInstance() {
  static auto* const buffer = new CBackBuffer;
  return *buffer;
}

void CBackBuffer::CopyRects(std::span<const SkIRect> areas, const SkBitmap& source) {
  for (const SkIRect& area : areas) Transfer(EfiBltBufferToVideo, source, area);
}

void CBackBuffer::CaptureScreen() {
  capture_.reset();
  if (!display_) return;
  const auto& mode = *display_->Mode->Info;
  if (!capture_.tryAllocN32Pixels(mode.HorizontalResolution, mode.VerticalResolution)) return;
  Transfer(EfiBltVideoToBltBuffer, capture_, capture_.bounds());
}

void CBackBuffer::RestoreScreen() { Transfer(EfiBltBufferToVideo, capture_, capture_.bounds()); }

void CBackBuffer::Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const SkBitmap& bitmap, const SkIRect& area) {
  if (!display_ || bitmap.isNull()) return;
  display_->Blt(display_, static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap.getPixels()), operation, area.x(),
                area.y(), area.x(), area.y(), area.width(), area.height(), bitmap.rowBytes());
}
