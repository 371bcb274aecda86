// Whatever session frame arrives, in whichever LCP and IPCP state and phase, PPP answers within its bytes and its
// buffers.
#include <cstdlib>

#include "tests/sim/network/managed_network.h"
#include "update/net/pppoe/client.h"

namespace {

struct Board {
  Board() {
    PPPOE_CONFIG_DATA* config = new PPPOE_CONFIG_DATA{};
    config->Login_Name[0] = 'u';
    config->Login_Password[0] = 'p';
    if (EFI_ERROR(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, nic.DeviceHandle(), &service, config))) std::abort();
    service->PPPOEState = kPppoeSession;
    PPP_StartSession(service->Ppp);
  }
  sim::Firmware firmware;
  sim::ManagedNetwork nic{firmware};
  PPPOE_SERVICE* service = nullptr;
};

constexpr UINT16 kProtocols[] = {0, 0xC021, 0x8021};

}  // namespace

// The first three bytes pick the LCP state, the IPCP state and the phase; the rest is the PPP payload of a session
// frame, or with the phase's top bit a whole frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Board* const board = new Board;
  if (size < 3) return 0;
  PPP_SERVICE* ppp = board->service->Ppp;
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  lcp->LCPCurrentState = data[0] % 10;
  PPP_Ipcp(ppp)->IPCPCurrentState = data[1] % 10;
  ppp->CurrentProtocol = static_cast<UINT16>(1 + data[2] % 4);
  lcp->Protocol = kProtocols[(data[2] >> 2) % 3];
  const Bytes rest(data + 3, size - 3);
  if (data[2] & 0x80) {
    PPP_Dispatch(ppp, rest);
  } else {
    Buffer frame(kFrameHeaderSize, 0);
    frame[12] = 0x88;
    frame[13] = 0x64;
    frame[14] = kPppoeVersionType;
    frame[18] = static_cast<UINT8>(rest.size() >> 8);
    frame[19] = static_cast<UINT8>(rest.size());
    frame.insert(frame.end(), rest.begin(), rest.end());
    PPP_Dispatch(ppp, frame);
  }
  board->firmware.RunFor(1ms);
  board->nic.ClearSent();
  board->firmware.Machine().traces.clear();
  return 0;
}
