// Whatever discovery frame arrives, in whichever discovery state, the client drops it or takes it apart within
// its bytes.
#include <cstdlib>

#include "tests/sim/network/managed_network.h"
#include "update/net/pppoe/client.h"

namespace {

struct Board {
  Board() {
    PPPOE_CONFIG_DATA* config = new PPPOE_CONFIG_DATA{};
    if (EFI_ERROR(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, nic.DeviceHandle(), &service, config))) std::abort();
    // The concentrator's address, as an earlier PADO would have set it.
    for (int i = 0; i < 6; ++i) service->Address->ServerMac.Addr[i] = static_cast<UINT8>(0x02 + i);
  }
  sim::Firmware firmware;
  sim::ManagedNetwork nic{firmware};
  PPPOE_SERVICE* service = nullptr;
};

constexpr UINT16 kStates[] = {kPppoeIdle, kPppoePadiSent, kPppoePadrSent, kPppoeSession};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Board* const board = new Board;
  if (size == 0) return 0;
  PPPOE_SERVICE* service = board->service;
  service->PPPOEState = kStates[data[0] % 4];
  service->EndReason = kEndNone;
  PPPOE_DiscoveryReceive(service, {data + 1, size - 1});
  board->firmware.RunFor(1ms);
  board->nic.ClearSent();
  board->firmware.Machine().traces.clear();
  return 0;
}
