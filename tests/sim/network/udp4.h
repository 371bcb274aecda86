// The firmware's UDPv4 driver on one network device: a service binding and its children, with the far end played by
// the test. Each datagram that a child sends is kept and shown to the peer, whose answer, if any, comes back to that
// child after its delay. Tokens complete through the firmware's events, and a received datagram stays held until its
// recycle event is signalled, as with the real driver.
//
//   sim::Udp4Service udp(firmware);
//   udp.peer = [](const sim::Datagram& query) { return sim::Udp4Reply{AnswerTo(query.data), 20ms}; };
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/network.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/firmware.h"

namespace sim {

struct Datagram {
  EFI_IPv4_ADDRESS source{};
  UINT16 source_port = 0;
  EFI_IPv4_ADDRESS destination{};
  UINT16 destination_port = 0;
  Buffer data;
};

struct Udp4Route {
  EFI_IPv4_ADDRESS subnet;
  EFI_IPv4_ADDRESS mask;
  EFI_IPv4_ADDRESS gateway;

  bool operator==(const Udp4Route&) const = default;
};

struct Udp4Reply {
  Buffer data;
  Duration delay = 5ms;
};

class Udp4Service {
 public:
  // Installs the service binding on `device`, or on a new handle.
  explicit Udp4Service(Firmware& firmware, EFI_HANDLE device = nullptr);
  Udp4Service(const Udp4Service&) = delete;
  Udp4Service& operator=(const Udp4Service&) = delete;

  EFI_HANDLE DeviceHandle() const { return device_; }

  // Asked for every datagram sent; nothing is silence.
  std::function<std::optional<Udp4Reply>(const Datagram&)> peer;
  // Faults. Without a transmit result, transmits never complete.
  EFI_STATUS create_child_status = EFI_SUCCESS;
  EFI_STATUS configure_status = EFI_SUCCESS;
  EFI_STATUS routes_status = EFI_SUCCESS;
  std::optional<EFI_STATUS> transmit_result = EFI_SUCCESS;

  const std::vector<Datagram>& Sent() const { return sent_; }
  // The routes that children added and still have, in the order they were added.
  std::vector<Udp4Route> Routes() const;
  // The configuration of the newest child that has one, with the port that the driver chose.
  std::optional<EFI_UDP4_CONFIG_DATA> Configuration() const;
  size_t LiveChildren() const { return children_.size(); }
  size_t PostedReceives() const;
  size_t PendingTransmits() const;
  size_t HeldDatagrams() const { return held_.size(); }  // Delivered and not yet recycled.

 private:
  using Token = EFI_UDP4_COMPLETION_TOKEN;

  struct Child {
    Child(Udp4Service& service, size_t serial) : service(service), serial(serial) {}
    EFI_STATUS GetModeData(EFI_UDP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA*, EFI_MANAGED_NETWORK_CONFIG_DATA*,
                           EFI_SIMPLE_NETWORK_MODE*);
    EFI_STATUS Configure(EFI_UDP4_CONFIG_DATA* config);
    EFI_STATUS Groups(BOOLEAN, EFI_IPv4_ADDRESS*) { return EFI_UNSUPPORTED; }
    EFI_STATUS Routes(BOOLEAN delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
                      EFI_IPv4_ADDRESS* gateway);
    EFI_STATUS Transmit(Token* token);
    EFI_STATUS Receive(Token* token);
    EFI_STATUS Cancel(Token* token);
    EFI_STATUS Poll() { return EFI_SUCCESS; }

    void CancelAll();
    void Drain();

    Udp4Service& service;
    size_t serial;
    Bound<EFI_UDP4_PROTOCOL, Child> udp4{this};
    EFI_HANDLE handle = nullptr;
    std::optional<EFI_UDP4_CONFIG_DATA> config;
    std::vector<Udp4Route> routes;
    std::deque<Token*> receives;
    std::vector<Token*> transmits;
    std::deque<Datagram> arrived;
  };

  // A datagram in a receiver's hands.
  struct Held {
    EFI_UDP4_RECEIVE_DATA data{};
    Buffer bytes;
    EFI_EVENT recycle = nullptr;
    Udp4Service* service = nullptr;
  };

  EFI_STATUS CreateChild(EFI_HANDLE* child);
  EFI_STATUS DestroyChild(EFI_HANDLE child);
  Child* Find(size_t serial);
  void Arrive(size_t serial, Datagram datagram);
  void CompleteTransmit(size_t serial, Token* token);
  static void EFIAPI OnRecycle(EFI_EVENT event, void* context);

  Firmware& firmware_;
  EFI_HANDLE device_;
  Bound<EFI_SERVICE_BINDING_PROTOCOL, Udp4Service> binding_{this};
  std::list<std::unique_ptr<Child>> children_;
  std::list<Held> held_;
  std::vector<Datagram> sent_;
  size_t serials_ = 0;
  UINT16 next_port_ = 49152;
};

}  // namespace sim
