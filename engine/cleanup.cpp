#include "engine/cleanup.h"

#include "engine/forms/merge.h"
#include "engine/host.h"
#include "engine/setup_data.h"
#include "engine/text/glyphs.h"
#include "engine/text/post_screen.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "platform/services.h"

EFI_STATUS CleanupSetupEngine(EFI_STATUS status) {
  CloseForms();
  gVariableCache.Free();
  RestoreBuildTimeTables();
  FreeGlyphWidthCache();

  if (gST->ConOut) {
    // A reset takes the console back to 80 by 25, and boxes may still have to be shown on it.
    gST->ConOut->Reset(gST->ConOut, false);
    FitPageToConsole();
  }
  ClearConsole();
  return status;
}
