// The graphical side of an entry: the mode and its scale, the pointer, the picture packages, and what is left when
// the session ends.
#include <SkGraphics.h>

#include <algorithm>

#include "boot/post_services.h"
#include "engine/cleanup.h"
#include "engine/console.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "gui/keyboard/onscreen_keyboard_host.h"
#include "gui/session/pointer_source.h"
#include "gui/session/session.h"
#include "gui/session/session_steps.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/protocols/image_resource.h"
#include "platform/services.h"
#include "resources/images.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"
#include "toolkit/text/font_table.h"

namespace {

constexpr UINT32 kDesignWidth = 1024;
constexpr UINT32 kDesignHeight = 768;

// The reset control register: with its system-reset bit already set, a full reset through it is the quickest.
constexpr UINT8 kSystemResetEnabled = 0x08;
constexpr UINT8 kFullResetCommand = 0x0E;

void TakeScreenSize(const EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  gScreenWidth = display.Mode->Info->HorizontalResolution;
  gScreenHeight = display.Mode->Info->VerticalResolution;
  if (gScreenWidth == kDesignWidth && gScreenHeight == kDesignHeight) return;
  gHorizontalScale = static_cast<float>(gScreenWidth) * (1.0f / kDesignWidth);
  gVerticalScale = static_cast<float>(gScreenHeight) / static_cast<float>(kDesignHeight);
}

void StartPointer(POINTER_DRIVER_PROTOCOL& pointer) {
  pointer.SetRange(&pointer, 0, 0, static_cast<INT32>(gScreenWidth), static_cast<INT32>(gScreenHeight));
  pointer.Open(&pointer, kAllPointingDevices);
  pointer.SetMode(&pointer, PointerMode::Shown);
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  const size_t pixels = size_t{gScreenWidth} * gScreenHeight;
  const auto black = AllocatePool<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(pixels * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (!black) return;
  std::fill_n(black.get(), pixels, EFI_GRAPHICS_OUTPUT_BLT_PIXEL{});
  display.Blt(&display, black.get(), EfiBltBufferToVideo, 0, 0, 0, 0, gScreenWidth, gScreenHeight,
              gScreenWidth * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
}

void ResetMachine() {
  BeforeResetHook();
  if (hardware::ReadPort8(hardware::kResetControlPort) & kSystemResetEnabled) {
    hardware::WritePort8(hardware::kResetControlPort, kFullResetCommand);
  } else {
    gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  }
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  // Its notify function must not poll hot keys while the setup has the screen.
  gPostHotKeyTimer.Close();
  gInGraphicalSetup = true;
  UpdateVersionStrings();
  const EFI_STATUS status = SetupGraphicsAndRun(gImageHandle, gST);
  gInGraphicalSetup = false;
  return status;
}

void SelectWideGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  for (UINT32 mode = 0;; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(display.QueryMode(&display, mode, &size, &info))) return;
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
    if (info->HorizontalResolution == kDesignWidth) {
      display.SetMode(&display, mode);
      return;
    }
  }
}

EFI_STATUS SetupGraphicsAndRun(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* const display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!display) return EFI_NOT_FOUND;
  SelectWideGraphicsMode(*display);
  TakeScreenSize(*display);
  // Without memory for the screen-sized canvas nothing could be drawn; the session does not start.
  if (!CRootControl::GetInstance().UseDisplay(*display)) return EFI_OUT_OF_RESOURCES;

  gPointerDriver = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  if (!gPointerDriver) return EFI_NOT_FOUND;
  StartPointer(*gPointerDriver);
  CPointerDriverSource pointer(gPointerDriver);
  CApplication::GetInstance().SetPointerSource(&pointer);

  auto* const images = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (images) images->OpenPackage(&kDefaultImagePackageGuid);
  const EFI_STATUS status = RunGraphicalSession();
  if (images) images->ClosePackage(&kDefaultImagePackageGuid);

  ClearScreen(*display);
  TeardownGraphicalSetup();
  CApplication::GetInstance().SetPointerSource(nullptr);
  SkGraphics::PurgeFontCache();
  // A preparation that failed half way leaves the engine's form state to be torn down too.
  if (gSessionPrepared || EFI_ERROR(status)) {
    CleanupSetupEngine(EFI_SUCCESS);
    gSessionPrepared = false;
  }
  if (gResetRequired) ResetMachine();
  return status;
}

void TeardownGraphicalSetup() {
  if (gPointerDriver) gPointerDriver->Close(gPointerDriver);
  ReleaseOnScreenKeyboard();
  ReleaseGuiFonts();
  ReleaseSessionPages();
}
