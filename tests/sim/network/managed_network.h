// A network device as the firmware's network stack leaves it: a managed-network service binding whose children send
// and receive whole Ethernet frames, and an IPv4 service binding whose children do nothing.
//
// The test sees each frame that a child transmits and delivers frames to the children, as the wire would:
//
//   sim::ManagedNetwork nic(firmware);
//   nic.OnTransmit([&](Bytes frame) { nic.Deliver(AnswerTo(frame)); });
//
// Completions and deliveries reach the children through events, at the next turn of the clock.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <list>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/network.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/firmware.h"

namespace sim {

using MacAddress = std::array<UINT8, 6>;

class ManagedNetwork {
 public:
  static constexpr MacAddress kDefaultMac = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  static constexpr size_t kQueuedFrames = 16;  // Per child, while it has no receive posted.

  explicit ManagedNetwork(Firmware& firmware, MacAddress mac = kDefaultMac);
  // Takes the device off the handle database, as far as no driver holds it open.
  ~ManagedNetwork();
  ManagedNetwork(const ManagedNetwork&) = delete;
  ManagedNetwork& operator=(const ManagedNetwork&) = delete;

  EFI_HANDLE DeviceHandle() const { return handle_; }
  MacAddress Mac() const { return mac_; }

  // Every frame transmitted so far, media header first.
  const std::vector<Buffer>& Sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }
  // Called with each transmitted frame after its transmission has completed.
  void OnTransmit(std::function<void(Bytes frame)> listener) { listener_ = std::move(listener); }

  // Hands a whole frame to each configured child whose filters take it.
  void Deliver(Bytes frame);

  size_t Children() const { return children_.size(); }
  size_t PostedReceives() const;
  // Frames delivered to a child and not yet recycled by it.
  size_t Unrecycled() const { return unrecycled_; }
  // The filter of the newest configured child, or nothing when none is configured.
  std::optional<UINT16> ProtocolFilter() const;

 private:
  struct Child;
  struct Delivery;

  EFI_STATUS CreateChild(EFI_HANDLE* child);
  EFI_STATUS DestroyChild(EFI_HANDLE child);
  EFI_STATUS CreateIp4Child(EFI_HANDLE* child);
  EFI_STATUS DestroyIp4Child(EFI_HANDLE child);
  void Complete(Child& child);
  static void EFIAPI OnRecycled(EFI_EVENT event, void* delivery);

  Firmware& firmware_;
  MacAddress mac_;
  EFI_SIMPLE_NETWORK_MODE mode_{};
  Bound<EFI_SERVICE_BINDING_PROTOCOL, ManagedNetwork> binding_{this};
  Bound<EFI_SERVICE_BINDING_PROTOCOL, ManagedNetwork> ip4_binding_{this};
  EFI_HANDLE handle_ = nullptr;
  std::list<Child> children_;
  std::vector<EFI_HANDLE> ip4_children_;
  std::vector<Buffer> sent_;
  std::function<void(Bytes)> listener_;
  size_t unrecycled_ = 0;
};

}  // namespace sim
