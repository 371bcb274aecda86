// A scripted access concentrator for the PPPoE client: it answers discovery, runs LCP, authenticates the client by
// PAP or CHAP or not at all, assigns addresses by IPCP, and can be told to misbehave at each step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tests/sim/network/managed_network.h"

namespace peer {

enum class Auth { None, Pap, Chap };
// How far the session has come, as the concentrator sees it.
enum class Stage { Discovery, Lcp, Auth, Ipcp, Up };

struct Options {
  sim::MacAddress mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0xAC};
  bool answer_padi = true;
  bool answer_padr = true;
  std::string service_name = "BIOS";  // Offered in the PADO and the PADS.
  std::optional<std::string> ac_name = "concentrator";
  Buffer cookie = {0xC0, 0x0C, 0x1E};
  bool pado_to_broadcast = false;
  std::optional<UINT16> pado_error_tag;
  std::optional<UINT16> pads_error_tag;
  UINT16 session_id = 0x1234;
  Auth auth = Auth::Pap;
  std::string account = "user";
  std::string password = "secret";
  int mru_naks = 0;  // Naks the client's MRU this many times, suggesting kSuggestedMru.
  bool reject_mru = false;
  bool reject_dns = false;
  bool reject_ip_address = false;
  EFI_IPv4_ADDRESS peer_address{{10, 0, 0, 1}};
  EFI_IPv4_ADDRESS client_address{{10, 0, 0, 2}};
  EFI_IPv4_ADDRESS primary_dns{{10, 0, 0, 3}};
  EFI_IPv4_ADDRESS secondary_dns{{10, 0, 0, 4}};
  // A frame of the client's for which this returns true is lost on the way.
  std::function<bool(Bytes frame)> lose;
  bool echo_when_up = false;
  // Sends an LCP Terminate-Request or a PADT on reaching the stage, and then falls silent.
  std::optional<Stage> terminate_at;
  std::optional<Stage> padt_at;
  std::optional<Stage> silent_from;  // Answers nothing from the stage on.
};

inline constexpr UINT16 kSuggestedMru = 1400;

// A control packet that the client sent in the session: its protocol and the packet from its code on.
struct Packet {
  UINT16 protocol;
  Buffer bytes;

  UINT8 Code() const { return bytes[0]; }
  UINT8 Identifier() const { return bytes[1]; }
  Bytes Data() const { return Bytes(bytes).subspan(4); }
};

class Concentrator {
 public:
  explicit Concentrator(sim::Firmware& firmware, sim::ManagedNetwork& nic, Options options = {});

  Options& Settings() { return options_; }
  Stage Reached() const { return stage_; }
  // The client's control packets of a protocol, and of a code when one is given.
  std::vector<Packet> From(UINT16 protocol, std::optional<UINT8> code = std::nullopt) const;
  // The client's discovery frames of a code.
  size_t DiscoveryFrames(UINT8 code) const;

  // Sends a frame to the client now, or a PPP packet in the session.
  void Send(Bytes frame);
  void SendPpp(UINT16 protocol, Bytes packet);
  Buffer SessionFrame(UINT16 protocol, Bytes packet) const;
  Buffer DiscoveryFrame(UINT8 code, UINT16 session_id, Bytes tags, bool broadcast = false) const;

 private:
  void OnFrame(Bytes frame);
  void OnDiscovery(Bytes frame);
  void OnSession(UINT16 protocol, Bytes packet);
  void OnLcp(const Packet& packet);
  void OnPap(const Packet& packet);
  void OnChap(const Packet& packet);
  void OnIpcp(const Packet& packet);
  void Reach(Stage stage);
  void SendLcpRequest();
  void SendIpcpRequest();
  void CheckLcpOpen();
  void CheckIpcpOpen();

  sim::Firmware& firmware_;
  sim::ManagedNetwork& nic_;
  Options options_;
  Stage stage_ = Stage::Discovery;
  std::vector<Packet> received_;
  std::vector<UINT8> discovery_codes_;
  UINT8 identifier_ = 0x40;
  bool lcp_acked_by_client_ = false;
  bool lcp_acked_client_ = false;
  bool ipcp_acked_by_client_ = false;
  bool ipcp_acked_client_ = false;
  int mru_naks_sent_ = 0;
  Buffer challenge_;
};

}  // namespace peer
