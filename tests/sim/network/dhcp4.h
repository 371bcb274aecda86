// The firmware's DHCPv4 driver on one network device: a service binding whose children share the device's one lease,
// and a DHCP server that the test scripts. Destroying a child leaves a bound lease in place, as the real driver does.
//
//   sim::Dhcp4Service dhcp(firmware);
//   dhcp.server = sim::DhcpServer::BindsAfter;
//   dhcp.lease.router = std::nullopt;
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/network.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/firmware.h"

namespace sim {

struct DhcpLease {
  EFI_IPv4_ADDRESS client{{192, 168, 50, 20}};
  EFI_IPv4_ADDRESS mask{{255, 255, 255, 0}};
  std::optional<EFI_IPv4_ADDRESS> router = EFI_IPv4_ADDRESS{{192, 168, 50, 1}};
  EFI_IPv4_ADDRESS server{{192, 168, 50, 1}};
  UINT32 seconds = 3600;
};

enum class DhcpServer {
  BindsAfter,        // Start's exchange binds the lease after `exchange_time`.
  AlreadyBound,      // The lease was bound before the first child was made.
  Silent,            // No server answers: the exchange never ends.
  CompletesUnbound,  // After `exchange_time` the exchange ends in failure, with no lease.
};

class Dhcp4Service {
 public:
  // Installs the service binding on `device`, or on a new handle.
  explicit Dhcp4Service(Firmware& firmware, EFI_HANDLE device = nullptr);
  Dhcp4Service(const Dhcp4Service&) = delete;
  Dhcp4Service& operator=(const Dhcp4Service&) = delete;

  EFI_HANDLE DeviceHandle() const { return device_; }

  // Read when they are needed, so that a test may change them until then.
  DhcpServer server = DhcpServer::BindsAfter;
  DhcpLease lease;
  Duration exchange_time = 3s;
  EFI_STATUS create_child_status = EFI_SUCCESS;
  bool children_without_interface = false;  // CreateChild makes a handle with no DHCPv4 protocol on it.
  EFI_STATUS configure_status = EFI_SUCCESS;

  EFI_DHCP4_STATE State() const;
  size_t LiveChildren() const { return children_.size(); }
  size_t Starts() const { return starts_; }
  // The options of the last successful Configure, each as its code, length and data.
  const std::vector<Buffer>& ConfiguredOptions() const { return options_; }

 private:
  struct Child {
    explicit Child(Dhcp4Service& service) : service(service) {}
    EFI_STATUS GetModeData(EFI_DHCP4_MODE_DATA* mode);
    EFI_STATUS Configure(EFI_DHCP4_CONFIG_DATA* config);
    EFI_STATUS Start(EFI_EVENT done);

    Dhcp4Service& service;
    Bound<EFI_DHCP4_PROTOCOL, Child> dhcp4{this};
    EFI_HANDLE handle = nullptr;
    bool configured = false;
    bool installed = false;
  };

  EFI_STATUS CreateChild(EFI_HANDLE* child);
  EFI_STATUS DestroyChild(EFI_HANDLE child);
  void EndExchange(size_t start, EFI_EVENT done);

  Firmware& firmware_;
  EFI_HANDLE device_;
  Bound<EFI_SERVICE_BINDING_PROTOCOL, Dhcp4Service> binding_{this};
  std::list<std::unique_ptr<Child>> children_;
  Child* exchanging_ = nullptr;  // The child whose Start is under way.
  bool bound_ = false;
  size_t starts_ = 0;
  std::vector<Buffer> options_;
  EFI_DHCP4_CONFIG_DATA config_{};
  std::vector<EFI_DHCP4_PACKET_OPTION*> option_list_;
};

}  // namespace sim
