// A board with one network device, a scripted access concentrator on its wire, and the PPPoE client's calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/net/pppoe_peer.h"
#include "tests/sim/firmware.h"
#include "tests/sim/network/managed_network.h"
#include "update/net/pppoe/client.h"

class PppoeTest : public testing::Test {
 protected:
  PppoeTest() { SetCredentials("user", "secret"); }

  void SetCredentials(const std::string& account, const std::string& password) {
    std::memset(config.Login_Name, 0, sizeof(config.Login_Name));
    std::memset(config.Login_Password, 0, sizeof(config.Login_Password));
    std::memcpy(config.Login_Name, account.data(), std::min(account.size(), sizeof(config.Login_Name)));
    std::memcpy(config.Login_Password, password.data(), std::min(password.size(), sizeof(config.Login_Password)));
  }

  EFI_STATUS Init() { return gPppoeProtocol.PPPOEInit(&gPppoeProtocol, nic.DeviceHandle(), &service, &config); }
  EFI_STATUS Discover() { return gPppoeProtocol.Discovery(&gPppoeProtocol, service); }
  EFI_STATUS StartSession() { return gPppoeProtocol.Session(&gPppoeProtocol, service, &local, &dns); }
  EFI_STATUS Stop() { return gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, service); }

  // Set-up, discovery and the session, stopping at the first failure.
  EFI_STATUS Connect() {
    EFI_STATUS status = Init();
    if (!EFI_ERROR(status)) status = Discover();
    if (!EFI_ERROR(status)) status = StartSession();
    return status;
  }

  std::string& Traces() { return firmware.Machine().traces; }
  PPP_SERVICE* Ppp() { return service->Ppp; }
  LCP_SERVICE* Lcp() { return PPP_Lcp(service->Ppp); }
  IPCP_SERVICE* Ipcp() { return PPP_Ipcp(service->Ppp); }

  // Lets the wire and the timer run for a while.
  void Pass(sim::Duration time = 20ms) { firmware.RunFor(time); }

  sim::Firmware firmware;
  sim::ManagedNetwork nic{firmware};
  peer::Concentrator ac{firmware, nic};
  PPPOE_CONFIG_DATA config{};
  PPPOE_SERVICE* service = nullptr;
  EFI_IPv4_ADDRESS local{};
  EFI_IPv4_ADDRESS dns{};
};

inline Buffer Packet(UINT8 code, UINT8 identifier, Bytes data) {
  Buffer packet{code, identifier, static_cast<UINT8>((data.size() + 4) >> 8), static_cast<UINT8>(data.size() + 4)};
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

// The PPP protocol and control packet of a frame the client sent.
inline UINT16 ProtocolOf(const Buffer& frame) { return static_cast<UINT16>(frame[20] << 8 | frame[21]); }
inline Bytes PacketOf(const Buffer& frame) { return Bytes(frame).subspan(22); }
