#include "board/pppoe_link/pppoe_link.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "board/pppoe_link/session_frames.h"
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/uefi/network.h"

namespace board {
namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

// Wrapped frames that the device may still be sending, and frames that never reach it but are reported as sent.
constexpr size_t kSlotCount = 32;
constexpr size_t kLocallySentLimit = 16;
constexpr size_t kArpAnswerLimit = 4;

struct Slot {
  UINT8* frame = nullptr;
  void* caller = nullptr;  // The caller's buffer that this frame stands for; null while the slot is free.
};

struct Link {
  Snp* snp = nullptr;
  Snp device;  // The device's own functions.
  UINT32 device_max_packet = 0;
  PoolPtr<UINT8> frames;
  // Where a frame is received while the session is up: a session frame is 8 bytes longer than the IPv4 frame that the
  // stack above receives, and the stack's buffers fit only that.
  PoolPtr<UINT8> received;
  size_t received_size = 0;
  std::array<Slot, kSlotCount> slots;
  std::array<void*, kLocallySentLimit> locally_sent{};
  size_t locally_sent_count = 0;
  std::array<std::array<UINT8, kArpFrameSize>, kArpAnswerLimit> answers{};
  size_t answer_count = 0;
};

std::vector<std::unique_ptr<Link>> gLinks;
Event gArrival;
void* gRegistration = nullptr;

Link* Find(Snp* snp) {
  for (const auto& link : gLinks) {
    if (link->snp == snp) return link.get();
  }
  return nullptr;
}

// The session, when it is up and runs over this device. The record is looked up each time, since its owner may
// replace it.
const VELK_PPPOE_DATA* ActiveSession(const Link& link) {
  const auto* session = LocateProtocol<VELK_PPPOE_DATA>();
  if (!session || session->Active == 0 || !link.snp->Mode) return nullptr;
  return SameBytes(session->ClientAddress, BytesAt(link.snp->Mode->CurrentAddress.Addr, kMacSize)) ? session : nullptr;
}

// The stack sees the session's MTU, but a wrapped frame is 8 bytes longer, which the device itself must accept: when
// it sends one, and when it makes its receive buffers.
class DeviceLimit {
 public:
  explicit DeviceLimit(Link& link) : mode_(link.snp->Mode), lowered_(mode_->MaxPacketSize) {
    mode_->MaxPacketSize = link.device_max_packet;
  }
  DeviceLimit(const DeviceLimit&) = delete;
  DeviceLimit& operator=(const DeviceLimit&) = delete;
  ~DeviceLimit() { mode_->MaxPacketSize = lowered_; }

 private:
  EFI_SIMPLE_NETWORK_MODE* mode_;
  UINT32 lowered_;
};

// What the device would write in front of a frame whose caller left the media header to it.
bool WriteMediaHeader(const Link& link, UINTN header_size, UINTN buffer_size, void* buffer,
                      const EFI_MAC_ADDRESS* source, const EFI_MAC_ADDRESS* destination, const UINT16* protocol) {
  if (header_size != kEthernetHeaderSize || buffer_size < header_size || !destination || !protocol) return false;
  auto* header = static_cast<UINT8*>(buffer);
  std::memcpy(header, destination->Addr, kMacSize);
  std::memcpy(header + kMacSize, (source ? *source : link.snp->Mode->CurrentAddress).Addr, kMacSize);
  header[12] = static_cast<UINT8>(*protocol >> 8);
  header[13] = static_cast<UINT8>(*protocol);
  return true;
}

Slot* FreeSlot(Link& link) {
  for (Slot& slot : link.slots) {
    if (!slot.caller) return &slot;
  }
  return nullptr;
}

EFI_STATUS SendWrapped(Link& link, const VELK_PPPOE_DATA& session, Bytes frame, void* caller) {
  Slot* slot = FreeSlot(link);
  if (!slot) return EFI_NOT_READY;
  const auto size = WrapIpv4(session, frame, {slot->frame, kSessionFrameLimit});
  if (!size) return EFI_INVALID_PARAMETER;
  const DeviceLimit limit(link);
  const EFI_STATUS status = link.device.Transmit(link.snp, 0, *size, slot->frame, nullptr, nullptr, nullptr);
  if (!EFI_ERROR(status)) slot->caller = caller;
  if (EFI_ERROR(status)) Trace("pppoe link: a session frame was not sent: %r\n", status);
  return status;
}

// An ARP request never reaches the wire while the session is up; the caller gets its buffer back as sent.
EFI_STATUS AnswerLocally(Link& link, const VELK_PPPOE_DATA& session, Bytes frame, void* caller, bool& handled) {
  std::array<UINT8, kArpFrameSize> answer;
  const ArpRequest kind = AnswerArp(session, frame, answer);
  handled = kind != ArpRequest::Other;
  if (!handled) return EFI_SUCCESS;
  if (link.locally_sent_count == kLocallySentLimit) return EFI_NOT_READY;
  link.locally_sent[link.locally_sent_count++] = caller;
  if (kind == ArpRequest::Answer) {
    if (link.answer_count == kArpAnswerLimit) {  // The oldest answer goes; ARP asks again.
      std::move(link.answers.begin() + 1, link.answers.end(), link.answers.begin());
      --link.answer_count;
    }
    link.answers[link.answer_count++] = answer;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Transmit(Snp* snp, UINTN header_size, UINTN buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
                           EFI_MAC_ADDRESS* destination, UINT16* protocol) {
  Link& link = *Find(snp);
  const VELK_PPPOE_DATA* session = ActiveSession(link);
  const bool ours = protocol && (*protocol == kIpv4EtherType || *protocol == kArpEtherType);
  if (!session || !buffer || (header_size != 0 && !ours)) {
    return link.device.Transmit(snp, header_size, buffer_size, buffer, source, destination, protocol);
  }
  if (header_size != 0 && !WriteMediaHeader(link, header_size, buffer_size, buffer, source, destination, protocol)) {
    return EFI_INVALID_PARAMETER;
  }
  const Bytes frame = BytesAt(buffer, buffer_size);
  const auto type = EtherTypeOf(frame);
  if (type == kIpv4EtherType) return SendWrapped(link, *session, frame, buffer);
  if (type == kArpEtherType) {
    bool handled = false;
    const EFI_STATUS status = AnswerLocally(link, *session, frame, buffer, handled);
    if (handled) return status;
  }
  return link.device.Transmit(snp, 0, buffer_size, buffer, nullptr, nullptr, nullptr);
}

void ReportHeader(Bytes frame, UINTN* header_size, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                  UINT16* protocol) {
  if (header_size) *header_size = kEthernetHeaderSize;
  for (auto [address, offset] : {std::pair{destination, size_t{0}}, std::pair{source, kMacSize}}) {
    if (!address) continue;
    *address = {};
    CopyBytes(address->Addr, frame.subspan(offset, kMacSize));
  }
  if (protocol) *protocol = *EtherTypeOf(frame);
}

EFI_STATUS EFIAPI Receive(Snp* snp, UINTN* header_size, UINTN* buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
                          EFI_MAC_ADDRESS* destination, UINT16* protocol) {
  Link& link = *Find(snp);
  const VELK_PPPOE_DATA* session = ActiveSession(link);
  if (!session) link.answer_count = 0;
  if (link.answer_count != 0 && buffer_size && buffer) {
    if (*buffer_size < kArpFrameSize) {
      *buffer_size = kArpFrameSize;
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, link.answers[0].data(), kArpFrameSize);
    std::move(link.answers.begin() + 1, link.answers.end(), link.answers.begin());
    --link.answer_count;
    *buffer_size = kArpFrameSize;
    ReportHeader(BytesAt(buffer, kArpFrameSize), header_size, source, destination, protocol);
    return EFI_SUCCESS;
  }

  if (!session || !buffer_size || !buffer) {
    return link.device.Receive(snp, header_size, buffer_size, buffer, source, destination, protocol);
  }
  UINTN size = link.received_size;
  const EFI_STATUS status =
      link.device.Receive(snp, header_size, &size, link.received.get(), source, destination, protocol);
  if (EFI_ERROR(status)) {
    if (status == EFI_BUFFER_TOO_SMALL) *buffer_size = size;
    return status;
  }
  size_t frame_size = size;
  switch (UnwrapIpv4(*session, {link.received.get(), link.received_size}, frame_size)) {
    case SessionFrame::Other: break;
    case SessionFrame::Damaged: return EFI_NOT_READY;
    case SessionFrame::Ipv4:
      if (protocol) *protocol = kIpv4EtherType;
      break;
  }
  // A frame that the caller has no room for is dropped, as the device drops one that its buffer cannot take.
  if (*buffer_size < frame_size) {
    *buffer_size = frame_size;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, link.received.get(), frame_size);
  *buffer_size = frame_size;
  return status;
}

// The device makes its receive buffers when it starts, for the largest frame that it says it takes.
EFI_STATUS EFIAPI Initialize(Snp* snp, UINTN extra_receive_buffer, UINTN extra_transmit_buffer) {
  Link& link = *Find(snp);
  const DeviceLimit limit(link);
  return link.device.Initialize(snp, extra_receive_buffer, extra_transmit_buffer);
}

// Hands back each buffer exactly as its caller gave it, whether the device sent it, a wrapped copy of it, or nothing.
EFI_STATUS EFIAPI GetStatus(Snp* snp, UINT32* interrupts, void** transmitted) {
  Link& link = *Find(snp);
  if (transmitted && link.locally_sent_count != 0) {
    if (interrupts) {
      if (const EFI_STATUS status = link.device.GetStatus(snp, interrupts, nullptr); EFI_ERROR(status)) return status;
    }
    *transmitted = link.locally_sent[0];
    std::move(link.locally_sent.begin() + 1, link.locally_sent.end(), link.locally_sent.begin());
    --link.locally_sent_count;
    return EFI_SUCCESS;
  }
  const EFI_STATUS status = link.device.GetStatus(snp, interrupts, transmitted);
  if (EFI_ERROR(status) || !transmitted || !*transmitted) return status;
  for (Slot& slot : link.slots) {
    if (slot.caller && slot.frame == *transmitted) {
      *transmitted = slot.caller;
      slot.caller = nullptr;
      break;
    }
  }
  return status;
}

// A device that is shut down sends nothing more and returns nothing more.
EFI_STATUS EFIAPI Shutdown(Snp* snp) {
  Link& link = *Find(snp);
  const EFI_STATUS status = link.device.Shutdown(snp);
  if (EFI_ERROR(status)) return status;
  for (Slot& slot : link.slots) slot.caller = nullptr;
  link.locally_sent_count = link.answer_count = 0;
  return status;
}

void Wrap(Snp* snp) {
  if (!snp || !snp->Mode || Find(snp)) return;
  auto link = std::make_unique<Link>();
  link->frames = AllocatePool(kSlotCount * kSessionFrameLimit);
  link->received_size = std::max<size_t>(kSessionFrameLimit, snp->Mode->MediaHeaderSize + snp->Mode->MaxPacketSize);
  link->received = AllocatePool(link->received_size);
  if (!link->frames || !link->received) return;
  for (size_t i = 0; i < kSlotCount; ++i) link->slots[i].frame = link->frames.get() + i * kSessionFrameLimit;
  link->snp = snp;
  link->device = *snp;
  link->device_max_packet = snp->Mode->MaxPacketSize;
  // The stack above takes its MTU from here once, when it binds, before any session exists.
  if (snp->Mode->MaxPacketSize > kPppoeMtu) snp->Mode->MaxPacketSize = kPppoeMtu;
  snp->Initialize = Initialize;
  snp->Transmit = Transmit;
  snp->Receive = Receive;
  snp->GetStatus = GetStatus;
  snp->Shutdown = Shutdown;
  gLinks.push_back(std::move(link));
}

void EFIAPI OnArrival(EFI_EVENT, void*) {
  while (const EFI_HANDLE handle = NextNotifiedHandle(gRegistration)) Wrap(HandleProtocol<Snp>(handle));
}

}  // namespace

EFI_STATUS PppoeLinkEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  for (const EFI_HANDLE handle : HandlesWith(Snp::kGuid)) Wrap(HandleProtocol<Snp>(handle));
  return gArrival.CreateProtocolNotify(Snp::kGuid, OnArrival, nullptr, &gRegistration);
}

}  // namespace board
