#include "board/boot_manager/devices.h"

#include "platform/debug.h"
#include "platform/services.h"
#include "platform/uefi/bds.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/global_variables.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/text_console.h"
#include "platform/variables.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/setup.h"

namespace board {
namespace {

// The ACPI tables describe the PCI resources, so their driver waits for this group.
constexpr EFI_GUID kRootBridgesConnectedGroup = Guid("24A2D66F-EEDD-4086-9042-F26E4797EE69");

void Connect(EFI_HANDLE device, bool with_children) { gBS->ConnectController(device, nullptr, nullptr, with_children); }

void InstallTag(EFI_HANDLE handle, const EFI_GUID& tag) { InstallProtocol<void>(handle, nullptr, tag); }

// The console splitter takes the devices that carry `tag`. Its own handles are the ones without a device path.
void JoinConsole(const EFI_GUID& protocol, const EFI_GUID& tag) {
  for (const EFI_HANDLE device : HandlesWith(protocol)) {
    if (!HasProtocol(device, EFI_DEVICE_PATH_PROTOCOL::kGuid) || HasProtocol(device, tag)) continue;
    InstallTag(device, tag);
    Connect(device, false);
  }
}

// The firmware's network stack runs only once the user has enabled it.
bool NetworkStackEnabled() {
  const auto stack = ReadVariable(kNetworkStackName, kNetworkStackGuid);
  const auto setup = ReadVariable(kSetupVariableName, kSetupVariableGuid);
  return stack && setup && NetworkStackOn(*stack, *setup);
}

bool IsNetworkController(EFI_HANDLE device) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(device);
  UINT8 base_class = 0;
  return pci && !EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint8, PCI_CLASSCODE_OFFSET + 2, 1, &base_class)) &&
         base_class == PCI_CLASS_NETWORK;
}

// Every device below the root bridges but, while the network stack is off, the network controllers.
void ConnectPciDevices(bool with_network) {
  for (const EFI_HANDLE device : HandlesWith(EFI_PCI_IO_PROTOCOL::kGuid)) {
    if (!with_network && IsNetworkController(device)) {
      Trace("boot manager: the network stack is off; a network controller stays unconnected\n");
      continue;
    }
    Connect(device, true);
  }
}

// The console starts in its largest mode, and the front end leaves that alone while it shows the logo. Its popups are
// centred on a page of 100 by 31 cells, and so on the screen only in the mode of that size.
void SelectTextMode() {
  auto* console = gST->ConOut;
  for (INT32 mode = 0; console && mode < console->Mode->MaxMode; ++mode) {
    UINTN columns = 0, rows = 0;
    if (EFI_ERROR(console->QueryMode(console, mode, &columns, &rows)) || columns != 100 || rows != 31) continue;
    console->SetMode(console, mode);
    return;
  }
}

}  // namespace

void ConnectDevices() {
  // Listed before PCI is enumerated, so that each device is visited once, from its root.
  const auto roots = HandlesWith(EFI_DEVICE_PATH_PROTOCOL::kGuid);

  for (const EFI_HANDLE bridge : HandlesWith(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL::kGuid)) Connect(bridge, false);
  SignalEventGroup(kRootBridgesConnectedGroup);
  SignalEventGroup(kEndOfDxeEventGroupGuid);
  InstallTag(nullptr, kDxeSmmReadyToLockProtocolGuid);

  const bool with_network = NetworkStackEnabled();
  ConnectPciDevices(with_network);
  for (const EFI_HANDLE root : roots) {
    if (!HasProtocol(root, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL::kGuid)) Connect(root, true);
  }
}

void ConnectConsoles() {
  JoinConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, kConsoleOutDeviceGuid);
  JoinConsole(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, kConsoleInDeviceGuid);
  SelectTextMode();
}

}  // namespace board
