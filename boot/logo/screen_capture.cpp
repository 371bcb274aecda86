// Keeping the logo screen while a password prompt uses the console.

#include "boot/logo/graphics_modes.h"
#include "engine/console.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/text/post_screen.h"
#include "engine/text/screen.h"

std::optional<PixelImage> CaptureGraphicsScreen() {
  LocateGraphicsOutput();
  return IsLogoShown() ? ReadGraphicsScreen() : std::nullopt;
}

void RestoreGraphicsScreen(const std::optional<PixelImage>& capture) {
  if (capture) {
    if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ConsoleScreenMode::Graphics);
    const ScreenSize size = {capture->width, capture->height};
    if (size != GetGraphicsResolution()) SetClosestGraphicsMode(size);
    WriteGraphicsScreen(*capture);
  }
  if (gST->ConOut && (!IsLogoShown() || !gGraphicsOutput)) {
    ForgetFlushedScreen();
    ClearGraphicsScreen();
    ClearBootLogoDisplayed();
    ShowTextPostScreen();
  }
}
