// The firmware's TCPv4 driver on one network device, with the far end played by the test.
//
// The service binding sits on the network device's handle, or on a handle of its own; each child is a connection. The
// test sees the bytes of every Transmit and answers with chunks of its choosing, each delivered by one Receive, or
// stays silent, closes or resets. Tokens complete as the real driver completes them: from Poll, or from its timer on
// the firmware's clock.
//
//   sim::Tcp4Service tcp;
//   tcp.on_transmit = [&](std::string_view request) { tcp.Send("HTTP/1.1 200 OK\r\n..."); };
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/network.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

struct TcpRoute {
  bool deleted;
  EFI_IPv4_ADDRESS subnet;
  EFI_IPv4_ADDRESS mask;
  EFI_IPv4_ADDRESS gateway;

  bool operator==(const TcpRoute&) const = default;
};

class Tcp4Service {
 public:
  // Installs the service binding on `device`, or on a new handle.
  explicit Tcp4Service(EFI_HANDLE device = nullptr);
  ~Tcp4Service();
  Tcp4Service(const Tcp4Service&) = delete;
  Tcp4Service& operator=(const Tcp4Service&) = delete;

  EFI_HANDLE Handle() const { return handle_; }

  // The far end of the newest connection. What is sent waits for the receives that come.
  void Send(Bytes chunk);  // One receive, or more when it is larger than the receive's buffer.
  void Send(std::string_view text) { Send(ElementBytes(text)); }
  void Finish();  // Closes after what was sent.
  void Reset();

  // Called with the bytes of each Transmit as the driver takes them; it may answer at once.
  std::function<void(std::string_view data)> on_transmit;

  // How a Connect ends: with this status, or never when it is empty.
  std::optional<EFI_STATUS> connect_result = EFI_SUCCESS;
  EFI_STATUS configure_result = EFI_SUCCESS;
  EFI_STATUS routes_result = EFI_SUCCESS;
  bool answers_close = true;
  bool completes_transmits = true;

  // What the driver's users did.
  std::vector<std::string> transmitted;
  std::vector<TcpRoute> routes;
  std::optional<EFI_TCP4_CONFIG_DATA> configuration;  // The last one; its option pointer is not kept.
  std::optional<EFI_TCP4_OPTION> option;
  size_t children_made = 0;
  size_t LiveChildren() const { return children_.size(); }
  bool Connected() const;
  size_t closes = 0;
  size_t cancels = 0;
  // Tokens that a child holds and has not completed.
  size_t PendingTokens() const;

  // What the driver's timer does; Poll does it for one connection.
  void Tick();

 private:
  class Child;

  EFI_STATUS CreateChild(EFI_HANDLE* child);
  EFI_STATUS DestroyChild(EFI_HANDLE child);
  Child* Newest() const;

  Bound<EFI_SERVICE_BINDING_PROTOCOL, Tcp4Service> binding_{this};
  EFI_HANDLE handle_ = nullptr;
  EFI_EVENT timer_ = nullptr;
  std::list<std::unique_ptr<Child>> children_;
};

}  // namespace sim
