// The PPPoE link under the managed network: what a network device sends and hands back while the update's session
// record is absent, inactive or active, seen from the managed network's side and on the device's wire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

#include "board/pppoe_link/pppoe_link.h"
#include "board/pppoe_link/session_frames.h"
#include "platform/owners.h"
#include "platform/protocols/pppoe_session.h"
#include "platform/services.h"
#include "platform/uefi/network.h"
#include "tests/sim/firmware.h"

namespace {

using testing::ElementsAre;
using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

constexpr UINT8 kClient[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr UINT8 kServer[6] = {0x52, 0x54, 0x00, 0xAA, 0xBB, 0xCC};
constexpr UINT8 kStranger[6] = {0x52, 0x54, 0x00, 0x01, 0x02, 0x03};
constexpr UINT8 kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

Buffer Concat(std::initializer_list<Bytes> parts) {
  Buffer all;
  for (const Bytes part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Buffer Big16(UINT16 value) { return {static_cast<UINT8>(value >> 8), static_cast<UINT8>(value)}; }

// An IPv4 packet of `size` bytes whose header gives its length.
Buffer Ipv4Packet(size_t size, UINT8 fill = 0x5A) {
  Buffer packet(size, fill);
  packet[0] = 0x45;
  packet[2] = static_cast<UINT8>(size >> 8);
  packet[3] = static_cast<UINT8>(size);
  return packet;
}

Buffer EthernetFrame(Bytes destination, Bytes source, UINT16 type, Bytes payload) {
  return Concat({destination, source, Big16(type), payload});
}

Buffer SessionFrame(Bytes destination, Bytes source, UINT16 session, UINT16 ppp_protocol, Bytes payload,
                    int length_change = 0) {
  const Buffer header = Concat({Buffer{0x11, 0x00}, Big16(session),
                                Big16(static_cast<UINT16>(payload.size() + 2 + length_change)), Big16(ppp_protocol)});
  return EthernetFrame(destination, source, kPppoeSessionEtherType, Concat({header, payload}));
}

// From the server to the client, and the other way.
Buffer Incoming(Bytes source, UINT16 session, UINT16 ppp_protocol, Bytes payload, int length_change = 0) {
  return SessionFrame(kClient, source, session, ppp_protocol, payload, length_change);
}
Buffer Outgoing(Bytes payload) { return SessionFrame(kServer, kClient, 0x1234, kPppIpv4Protocol, payload); }

Buffer ArpRequest(Bytes sender_ip, Bytes target_ip) {
  const Buffer body = Concat({Buffer{0, 1, 8, 0, 6, 4, 0, 1}, kClient, sender_ip, Buffer(6, 0), target_ip});
  return EthernetFrame(kBroadcast, kClient, board::kArpEtherType, body);
}

// What the managed network offers the device for each frame: the media header, the MTU that it sees and the frame
// check sequence.
constexpr size_t kManagedNetworkBuffer = 14 + kPppoeMtu + 4;

// A network device that records what reaches its wire and returns each sent buffer once, in order. Like a virtual
// device, it makes its receive buffers when it is initialized, for the largest frame that its mode then names, and
// never receives a longer one.
struct FakeDevice {
  FakeDevice() {
    mode.HwAddressSize = 6;
    mode.MediaHeaderSize = 14;
    mode.MaxPacketSize = 1500;
    std::memcpy(mode.CurrentAddress.Addr, kClient, 6);
    snp.Mode = &mode;
    snp.Transmit = [](Snp* self, UINTN header_size, UINTN size, void* buffer, EFI_MAC_ADDRESS* source,
                      EFI_MAC_ADDRESS* destination, UINT16* protocol) EFIAPI -> EFI_STATUS {
      FakeDevice& device = Of(self);
      if (size < 14 || size > 14 + self->Mode->MaxPacketSize) return EFI_INVALID_PARAMETER;
      auto* frame = static_cast<UINT8*>(buffer);
      if (header_size != 0) {
        std::memcpy(frame, destination->Addr, 6);
        std::memcpy(frame + 6, (source ? source : &self->Mode->CurrentAddress)->Addr, 6);
        frame[12] = static_cast<UINT8>(*protocol >> 8);
        frame[13] = static_cast<UINT8>(*protocol);
      }
      device.wire.emplace_back(frame, frame + size);
      device.sent.push_back(buffer);
      return EFI_SUCCESS;
    };
    snp.GetStatus = [](Snp* self, UINT32* interrupts, void** transmitted) EFIAPI -> EFI_STATUS {
      FakeDevice& device = Of(self);
      if (interrupts) *interrupts = 0;
      if (transmitted) {
        *transmitted = device.sent.empty() ? nullptr : device.sent.front();
        if (!device.sent.empty()) device.sent.pop_front();
      }
      return EFI_SUCCESS;
    };
    snp.Initialize = [](Snp* self, UINTN, UINTN) EFIAPI -> EFI_STATUS {
      Of(self).receive_limit = self->Mode->MediaHeaderSize + self->Mode->MaxPacketSize;
      return EFI_SUCCESS;
    };
    snp.Receive = [](Snp* self, UINTN* header_size, UINTN* size, void* buffer, EFI_MAC_ADDRESS* source,
                     EFI_MAC_ADDRESS* destination, UINT16* protocol) EFIAPI -> EFI_STATUS {
      FakeDevice& device = Of(self);
      while (!device.incoming.empty() && device.incoming.front().size() > device.receive_limit) {
        device.incoming.pop_front();
      }
      if (device.incoming.empty()) return EFI_NOT_READY;
      const Buffer frame = device.incoming.front();
      if (*size < frame.size()) {
        *size = frame.size();
        return EFI_BUFFER_TOO_SMALL;
      }
      device.incoming.pop_front();
      std::memcpy(buffer, frame.data(), frame.size());
      *size = frame.size();
      if (header_size) *header_size = 14;
      if (source) std::memcpy(source->Addr, frame.data() + 6, 6);
      if (destination) std::memcpy(destination->Addr, frame.data(), 6);
      if (protocol) *protocol = static_cast<UINT16>(frame[12] << 8 | frame[13]);
      return EFI_SUCCESS;
    };
    snp.Shutdown = [](Snp* self) EFIAPI -> EFI_STATUS {
      Of(self).sent.clear();
      return EFI_SUCCESS;
    };
  }
  static FakeDevice& Of(Snp* snp) { return *reinterpret_cast<FakeDevice*>(snp); }

  Snp snp{};  // First, so that the protocol's address is the device's.
  EFI_SIMPLE_NETWORK_MODE mode{};
  std::vector<Buffer> wire;
  std::deque<void*> sent;
  std::deque<Buffer> incoming;
  size_t receive_limit = 0;
};

class PppoeLink : public testing::Test {
 protected:
  PppoeLink() {
    EXPECT_EQ(board::PppoeLinkEntry(nullptr, nullptr), EFI_SUCCESS);
    // The device arrives after the driver, as it does when the boot manager connects it.
    EXPECT_EQ(InstallProtocol(device_handle_, &device_.snp), EFI_SUCCESS);
    EXPECT_EQ(snp_->Initialize(snp_, 0, 0), EFI_SUCCESS);  // As the managed network does when it binds.
    session_.Active = 1;
    std::memcpy(session_.ClientAddress, kClient, 6);
    std::memcpy(session_.ServerAddress, kServer, 6);
    session_.EtherType = kPppoeSessionEtherType;
    session_.VersionType = 0x11;
    session_.SessionId[0] = 0x12;
    session_.SessionId[1] = 0x34;
    session_.PppProtocol = kPppIpv4Protocol;
  }

  void Publish() { EXPECT_EQ(InstallProtocol(session_handle_, &session_), EFI_SUCCESS); }

  // Sends as the managed network does: the whole frame, or the payload with the header left to the device.
  EFI_STATUS Send(Buffer& frame, bool device_writes_header = false) {
    if (!device_writes_header) return snp_->Transmit(snp_, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
    EFI_MAC_ADDRESS destination{}, source{};
    std::memcpy(destination.Addr, frame.data(), 6);
    std::memcpy(source.Addr, frame.data() + 6, 6);
    UINT16 type = static_cast<UINT16>(frame[12] << 8 | frame[13]);
    std::fill_n(frame.begin(), 14, 0);
    return snp_->Transmit(snp_, 14, frame.size(), frame.data(), &source, &destination, &type);
  }

  std::vector<void*> HandedBack() {
    std::vector<void*> buffers;
    for (void* buffer = nullptr; snp_->GetStatus(snp_, nullptr, &buffer) == EFI_SUCCESS && buffer;) {
      buffers.push_back(buffer);
    }
    return buffers;
  }

  // What the managed network receives, or nothing.
  std::optional<Buffer> Take(UINT16* type = nullptr) {
    Buffer frame(kManagedNetworkBuffer);
    UINTN size = frame.size();
    EFI_MAC_ADDRESS source{}, destination{};
    if (snp_->Receive(snp_, nullptr, &size, frame.data(), &source, &destination, type) != EFI_SUCCESS) {
      return std::nullopt;
    }
    frame.resize(size);
    EXPECT_TRUE(SameBytes(BytesAt(source.Addr, 6), Bytes(frame).subspan(6, 6)));
    return frame;
  }

  sim::Firmware firmware_;
  FakeDevice device_;
  EFI_HANDLE device_handle_ = nullptr;
  Snp* snp_ = &device_.snp;
  VELK_PPPOE_DATA session_{};
  EFI_HANDLE session_handle_ = nullptr;
};

TEST_F(PppoeLink, WithoutAnActiveSessionOfThisDeviceFramesPassAsTheyAre) {
  // The stack above binds with the session's MTU already.
  EXPECT_EQ(device_.mode.MaxPacketSize, kPppoeMtu);
  const Buffer server_ip = Incoming(kServer, 0x1234, kPppIpv4Protocol, Ipv4Packet(40));
  auto exchange = [&] {
    Buffer ip = EthernetFrame(kServer, kClient, board::kIpv4EtherType, Ipv4Packet(60));
    Buffer arp = ArpRequest(Buffer{192, 0, 2, 9}, Buffer{192, 0, 2, 1});
    const Buffer sent_ip = ip, sent_arp = arp;
    device_.wire.clear();
    EXPECT_EQ(Send(ip), EFI_SUCCESS);
    EXPECT_EQ(Send(arp), EFI_SUCCESS);
    EXPECT_THAT(device_.wire, ElementsAre(sent_ip, sent_arp));
    EXPECT_THAT(HandedBack(), ElementsAre(ip.data(), arp.data()));
    device_.incoming.push_back(server_ip);
    EXPECT_EQ(Take(), server_ip);
  };

  exchange();  // No record.
  session_.Active = 0;
  Publish();
  exchange();
  session_.Active = 1;  // Active, but for another device.
  session_.ClientAddress[5] ^= 1;
  exchange();
}

TEST_F(PppoeLink, IPv4GoesOutInTheSessionAndTheCallersBuffersComeBack) {
  Publish();
  Buffer small = EthernetFrame(kStranger, kClient, board::kIpv4EtherType, Concat({Ipv4Packet(46), Buffer(8, 0)}));
  Buffer largest = EthernetFrame(kStranger, kClient, board::kIpv4EtherType, Ipv4Packet(kPppoeMtu, 0x77));
  Buffer too_large = EthernetFrame(kStranger, kClient, board::kIpv4EtherType, Ipv4Packet(kPppoeMtu + 1));
  EXPECT_EQ(Send(small), EFI_SUCCESS);
  EXPECT_EQ(Send(largest, true), EFI_SUCCESS);
  EXPECT_EQ(Send(too_large), EFI_INVALID_PARAMETER);

  // The padding behind the packet stays behind; the device's header is written for it.
  EXPECT_THAT(device_.wire, ElementsAre(Outgoing(Ipv4Packet(46)), Outgoing(Ipv4Packet(kPppoeMtu, 0x77))));
  EXPECT_THAT(HandedBack(), ElementsAre(small.data(), largest.data()));
  EXPECT_THAT(HandedBack(), ElementsAre());

  // Frames of other kinds, the PPPoE client's own among them, pass.
  Buffer lcp = EthernetFrame(kServer, kClient, kPppoeSessionEtherType, Buffer{0x11, 0, 0x12, 0x34, 0, 2, 0xC0, 0x21});
  device_.wire.clear();
  EXPECT_EQ(Send(lcp), EFI_SUCCESS);
  EXPECT_THAT(device_.wire, ElementsAre(lcp));
  EXPECT_THAT(HandedBack(), ElementsAre(lcp.data()));
}

TEST_F(PppoeLink, TheServersIPv4ComesOutOfTheSessionAndNothingElseChanges) {
  Publish();
  const Buffer packet = Ipv4Packet(kPppoeMtu);
  const Buffer lcp_echo = Incoming(kServer, 0x1234, 0xC021, Buffer{9, 1, 0, 8, 1, 2, 3, 4});
  const Buffer foreign_session = Incoming(kServer, 0x4321, kPppIpv4Protocol, Ipv4Packet(100));
  const Buffer from_stranger = Incoming(kStranger, 0x1234, kPppIpv4Protocol, Ipv4Packet(100));
  device_.incoming = {Incoming(kServer, 0x1234, kPppIpv4Protocol, packet),
                      Incoming(kServer, 0x1234, kPppIpv4Protocol, Ipv4Packet(28), 1),
                      Concat({Incoming(kServer, 0x1234, kPppIpv4Protocol, Ipv4Packet(20)), Buffer(18, 0)}),
                      lcp_echo,
                      foreign_session,
                      from_stranger};
  UINT16 type = 0;
  EXPECT_EQ(Take(&type), EthernetFrame(kClient, kServer, board::kIpv4EtherType, packet));
  EXPECT_EQ(type, board::kIpv4EtherType);
  EXPECT_EQ(Take(), std::nullopt);  // Its length runs past the frame: dropped.
  EXPECT_EQ(Take(), EthernetFrame(kClient, kServer, board::kIpv4EtherType, Ipv4Packet(20)));  // Padding goes.
  EXPECT_EQ(Take(&type), lcp_echo);
  EXPECT_EQ(type, kPppoeSessionEtherType);
  EXPECT_EQ(Take(), foreign_session);
  EXPECT_EQ(Take(), from_stranger);
}

TEST_F(PppoeLink, ArpIsAnsweredWithTheServersAddressWithoutReachingTheWire) {
  Publish();
  Buffer requests[] = {ArpRequest(Buffer{198, 51, 100, 10}, Buffer{192, 0, 2, 1}),
                       ArpRequest(Buffer{198, 51, 100, 10}, Buffer{8, 8, 8, 8}),
                       ArpRequest(Buffer{0, 0, 0, 0}, Buffer{198, 51, 100, 10}),  // Probes get no answer.
                       ArpRequest(Buffer{198, 51, 100, 10}, Buffer{198, 51, 100, 10})};
  EXPECT_EQ(Send(requests[0]), EFI_SUCCESS);
  EXPECT_EQ(Send(requests[1], true), EFI_SUCCESS);
  EXPECT_EQ(Send(requests[2]), EFI_SUCCESS);
  EXPECT_EQ(Send(requests[3]), EFI_SUCCESS);
  EXPECT_THAT(device_.wire, ElementsAre());
  EXPECT_THAT(HandedBack(),
              ElementsAre(requests[0].data(), requests[1].data(), requests[2].data(), requests[3].data()));

  auto answer = [](Bytes ip) {
    const Buffer body = Concat({Buffer{0, 1, 8, 0, 6, 4, 0, 2}, kServer, ip, kClient, Buffer{198, 51, 100, 10}});
    return EthernetFrame(kClient, kServer, board::kArpEtherType, body);
  };
  const Buffer waiting = EthernetFrame(kClient, kStranger, board::kIpv4EtherType, Ipv4Packet(20));
  device_.incoming.push_back(waiting);
  UINT16 type = 0;
  EXPECT_EQ(Take(&type), answer(Buffer{192, 0, 2, 1}));
  EXPECT_EQ(type, board::kArpEtherType);
  EXPECT_EQ(Take(), answer(Buffer{8, 8, 8, 8}));
  EXPECT_EQ(Take(), waiting);

  // Answers still waiting when the session ends are not given.
  EXPECT_EQ(Send(requests[0]), EFI_SUCCESS);
  session_.Active = 0;
  EXPECT_EQ(Take(), std::nullopt);
}

}  // namespace
