// Traces, once the boot manager has connected the devices, how many handles carry each protocol of the firmware's
// network stack, and the MTU that each network device offers the stack.
#include "board/events.h"
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/uefi/network.h"

namespace {

struct Counted {
  const char* name;
  EFI_GUID guid;
};

// Those of the stack that this system does not use are only counted, by their UEFI GUIDs.
constexpr Counted kProtocols[] = {
    {"SNP", EFI_SIMPLE_NETWORK_PROTOCOL::kGuid},
    {"MNP", EFI_MANAGED_NETWORK_PROTOCOL::kServiceBindingGuid},
    {"ARP", Guid("F44C00EE-1F2C-4A00-AA09-1C9F3E0800A3")},
    {"IP4", EFI_IP4_PROTOCOL::kServiceBindingGuid},
    {"IP4CONFIG", EFI_IP4_CONFIG_PROTOCOL::kGuid},
    {"IP4CONFIG2", Guid("5B446ED1-E30B-4FAA-871A-3654ECA36080")},
    {"UDP4", EFI_UDP4_PROTOCOL::kServiceBindingGuid},
    {"DHCP4", EFI_DHCP4_PROTOCOL::kServiceBindingGuid},
    {"TCP4", EFI_TCP4_PROTOCOL::kServiceBindingGuid},
    {"DNS4", Guid("B625B186-E063-44F7-8905-6A74DC6F52B4")},
    {"HTTP", Guid("BDC8E6AF-D9BC-4379-A72A-E0C4E75DAE1C")},
    {"IP6", Guid("EC835DD3-FE0F-617B-A621-B350C3E13388")},
};

Event gConnected;

void EFIAPI TraceCounts(EFI_EVENT, void*) {
  gConnected.Close();
  for (const Counted& protocol : kProtocols) {
    Trace("network probe: %a=%d\n", protocol.name, static_cast<UINT32>(HandlesWith(protocol.guid).size()));
  }
  for (const EFI_HANDLE handle : HandlesWith(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid)) {
    const auto* snp = HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(handle);
    Trace("network probe: device MTU=%d\n", snp && snp->Mode ? snp->Mode->MaxPacketSize : 0);
  }
  Trace("network probe: done\n");
}

}  // namespace

EFI_STATUS NetworkProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConnected.CreateInGroup(board::kConsolesConnectedGroup, TPL_CALLBACK, TraceCounts);
}
