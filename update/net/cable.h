// The wired connection: brings a network device up with an address from a DHCP server, through the firmware's DHCPv4
// driver, and hands the lease on as an IPv4 configuration with one default route for the DNS and HTTP clients.
#pragma once

#include "update/net/protocols.h"

// What Start reports when DHCP has finished but holds no bound lease: the device has no address to use.
inline constexpr EFI_STATUS kCableNotBound = EFI_NO_MAPPING;

EFI_STATUS EFIAPI Cable_Init(CABLE_PROTOCOL* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config);

// Notifies the end of a DHCP exchange: the context is the byte that the waiting loop watches.
void EFIAPI OnDhcpDone(EFI_EVENT event, void* context);

// The other two members of the table; every network protocol has ones of these names.
namespace cable {
EFI_STATUS EFIAPI DeviceHandle(CABLE_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
EFI_STATUS EFIAPI Stop(CABLE_PROTOCOL* self);
}  // namespace cable
