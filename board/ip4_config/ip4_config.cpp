#include "board/ip4_config/ip4_config.h"

#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/services.h"
#include "platform/uefi/network.h"

namespace board {
namespace {

// Nothing here configures an address, so the policy never starts and has no data to give.
EFI_STATUS EFIAPI Start(EFI_IP4_CONFIG_PROTOCOL*, EFI_EVENT, EFI_EVENT) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI Stop(EFI_IP4_CONFIG_PROTOCOL*) { return EFI_NOT_STARTED; }
EFI_STATUS EFIAPI GetData(EFI_IP4_CONFIG_PROTOCOL*, UINTN*, EFI_IP4_IPCONFIG_DATA*) { return EFI_NOT_STARTED; }

// One table serves every device, as it holds no state.
EFI_IP4_CONFIG_PROTOCOL gIp4Config = {Start, Stop, GetData};

Event gNetworkDeviceAdded;
void* gRegistration = nullptr;

void Equip(EFI_HANDLE device) {
  if (HasProtocol(device, EFI_IP4_CONFIG_PROTOCOL::kGuid)) return;
  const EFI_STATUS status = InstallProtocol(device, &gIp4Config);
  if (EFI_ERROR(status)) Trace("ip4 config: cannot install on a network device: %r\n", status);
}

void EFIAPI OnNetworkDeviceAdded(EFI_EVENT, void*) {
  while (const EFI_HANDLE device = NextNotifiedHandle(gRegistration)) Equip(device);
}

}  // namespace

EFI_STATUS Ip4ConfigEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // The devices that are there now, then those that the network drivers bring later.
  for (const EFI_HANDLE device : HandlesWith(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid)) Equip(device);
  return gNetworkDeviceAdded.CreateProtocolNotify(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid, OnNetworkDeviceAdded, nullptr,
                                                  &gRegistration);
}

}  // namespace board
