// The network client's five protocols as the Internet update's tests play them: each member records what it was called
// with and answers what the test scripted. A download counts its bytes up as the clock runs.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "update/net/protocols.h"

struct FakeIndexEntry {
  std::u16string name = u"K9Z0M-V-4009.CAP";
  UINT64 version = 4009;
  std::u16string path = u"/pub/VELK/mb/bios/AM4";
};

struct FakeNetwork {
  // One call per line, "member argument ...", in order.
  std::vector<std::string> calls;

  // Devices of each protocol, and what each call answers in turn (EFI_SUCCESS once a queue is empty).
  UINTN cable_devices = 1;
  UINTN pppoe_devices = 1;
  UINTN dns_devices = 1;
  UINTN http_devices = 1;
  EFI_STATUS cable_device_handle = EFI_SUCCESS;
  std::deque<EFI_STATUS> cable_start;
  std::deque<EFI_STATUS> pppoe_init;
  std::deque<EFI_STATUS> discovery;
  std::deque<EFI_STATUS> session;
  std::deque<EFI_STATUS> resolve;
  std::deque<EFI_STATUS> http_connect;
  EFI_STATUS get_index = EFI_SUCCESS;
  std::vector<FakeIndexEntry> index = {FakeIndexEntry{}};
  EFI_STATUS download = EFI_SUCCESS;
  Buffer image;

  // What the flow handed over.
  PPPOE_CONFIG_DATA pppoe_config{};
  std::vector<std::string> dns_servers;  // gDnsServerAddress at each GetIPbyName.
  std::vector<std::string> parsed;       // The texts given to ParseIpv4.
  std::string index_host;
  std::string index_path;
  EFI_IP4_IPCONFIG_DATA http_config{};
  bool http_config_null = false;
  EFI_IP4_ROUTE_TABLE http_route{};
  size_t mnp_resets = 0;

  // The download: its announced size and what has come in.
  UINT64 total = 0;
  UINT64 received = 0;
};

inline FakeNetwork gNet;

// Fills the five tables with the fakes and forgets what an earlier test scripted.
void InstallFakeNetwork();
// The handle that the fakes give out as device `index` of a protocol.
EFI_HANDLE FakeDevice(const char* protocol, size_t index);
// Calls of the recorded list that begin with `prefix`.
std::vector<std::string> CallsOf(const std::string& prefix);
