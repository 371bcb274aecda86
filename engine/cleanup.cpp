#include "engine/cleanup.h"

#include "engine/host.h"
#include "engine/setup_data.h"
#include "engine/text/glyphs.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "platform/services.h"

EFI_STATUS CleanupSetupEngine(EFI_STATUS status) {
  CloseForms();
  gVariableCache.Free();
  RestoreBuildTimeTables();
  FreeGlyphWidthCache();

  if (gST->ConOut) gST->ConOut->Reset(gST->ConOut, false);
  ClearConsole();
  return status;
}
