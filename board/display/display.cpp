#include "board/display/display.h"

#include "board/display/mode_filter.h"
#include "board/events.h"
#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

// The board's adapter shows the EDID at the start of its registers.
constexpr UINT32 kAdapterId = 0x1111'1234;  // Device and vendor.
constexpr UINT8 kRegisterBar = 2;

UINT8 gEdid[kEdidBlockSize];
EFI_EDID_ACTIVE_PROTOCOL gActiveEdid = {sizeof(gEdid), gEdid};
Event gConsolesConnected;

bool ReadEdid(EFI_HANDLE output) {
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(output);
  EFI_HANDLE adapter = nullptr;
  if (!path || EFI_ERROR(gBS->LocateDevicePath(&EFI_PCI_IO_PROTOCOL::kGuid, &path, &adapter))) return false;
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(adapter);
  UINT32 id = 0;
  pci->Pci.Read(pci, EfiPciIoWidthUint32, PCI_VENDOR_ID_OFFSET, 1, &id);
  return id == kAdapterId && !EFI_ERROR(pci->Mem.Read(pci, EfiPciIoWidthUint8, kRegisterBar, 0, sizeof(gEdid), gEdid));
}

void EFIAPI Publish(EFI_EVENT, void*) {
  gConsolesConnected.Close();
  for (EFI_HANDLE output : HandlesWith(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (!ReadEdid(output)) continue;
    InstallProtocol(output, &gActiveEdid);
    return;
  }
}

}  // namespace

EFI_STATUS DisplayEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  if (const EFI_STATUS status = FilterDisplayModes(); EFI_ERROR(status)) return status;
  return gConsolesConnected.CreateInGroup(kConsolesConnectedGroup, TPL_CALLBACK, Publish);
}

}  // namespace board
