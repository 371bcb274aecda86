#include "board/boot_manager/boot_manager.h"

#include "board/boot_manager/boot_drives.h"
#include "board/boot_manager/devices.h"
#include "board/boot_manager/drive_options.h"
#include "board/events.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/owners.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/bds.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"

namespace board {
namespace {

constexpr CHAR16 kFirmwareVendor[] = u"Virtual Board";

// Operating systems read the name after boot services have ended.
void PublishFirmwareVendor() {
  auto vendor = AllocatePool<CHAR16>(sizeof(kFirmwareVendor), EfiRuntimeServicesData);
  if (!vendor) return;
  std::memcpy(vendor.get(), kFirmwareVendor, sizeof(kFirmwareVendor));
  gST->FirmwareVendor = vendor.release();
  UpdateSystemTableCrc();
}

// After a flash update or in recovery the earlier boot phase leaves the rest to the flash utility, which the setup
// opens in these modes. The POST flow enters the setup without a key in the flash-update flow, which an update that
// needs a reboot asks for through "EnterQyUpdate". That request lasts until the utility clears it, which a successful
// write never lets it do, so the board asks for the flow itself, for this power-on only.
void RequestFlashUtilityInFlashBootModes() {
  const EFI_BOOT_MODE mode = GetBootMode();
  if (mode != BOOT_ON_FLASH_UPDATE && mode != BOOT_IN_RECOVERY_MODE) return;
  const EFI_STATUS status =
      WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootTime, BytesOf(BootFlow::FlashUpdate));
  Trace("boot manager: boot mode 0x%x asks for the flash utility: %r\n", mode, status);
}

void RunPostFlow() {
  const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!post) {
    Trace("boot manager: no POST services\n");
    return;
  }
  // The flow returns only when it gives up a fast boot; the second call then goes the full way.
  for (const char* call : {"first", "second"}) {
    Trace("boot manager: %a call of the POST flow\n", call);
    const EFI_STATUS status = post->RunPostFlow();
    Trace("boot manager: the POST flow returned %r\n", status);
  }
}

void EFIAPI Enter(EFI_BDS_ARCH_PROTOCOL*) {
  Trace("boot manager: started\n");
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  PublishFirmwareVendor();
  ConnectDevices();
  ConnectConsoles();
  Trace("boot manager: devices connected\n");
  KeepDriveOptions(FindBootDrives());
  Trace("boot manager: boot options kept\n");
  AnnounceConsoles();
  RequestFlashUtilityInFlashBootModes();
  RunPostFlow();
  Trace("boot manager: halted\n");
  hardware::Halt();
}

EFI_BDS_ARCH_PROTOCOL gBootManager = {Enter};

}  // namespace

EFI_STATUS BootManagerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, &gBootManager);
}

}  // namespace board
