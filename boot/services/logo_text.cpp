// A line of text on the logo screen.

#include "boot/logo/post_images.h"
#include "boot/post_services.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/post_status.h"
#include "engine/text/glyphs.h"
#include "engine/text/hii_strings.h"
#include "platform/services.h"
#include "platform/text.h"

EFI_STATUS EFIAPI ShowLogoScreenText(const CHAR16* text, UINTN x, UINTN y, ImageAlignment alignment,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!gST->ConOut) return EFI_NOT_READY;
  LocateGraphicsOutput();
  if (EFI_ERROR(LocateHiiProtocols()) || !gGraphicsOutput || !IsLogoShown()) return EFI_UNSUPPORTED;
  if (BoundedText(text).empty()) return EFI_SUCCESS;

  std::optional<PixelImage> line;
  const EFI_STATUS status = RenderStringToImage(text, foreground, background, line);
  if (line) BlitImageAligned(*line, {alignment, x, y});
  return status;
}
