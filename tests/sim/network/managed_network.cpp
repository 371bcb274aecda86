#include "tests/sim/network/managed_network.h"

#include <algorithm>

#include "platform/services.h"

namespace sim {
namespace {

constexpr size_t kMediaHeaderSize = 14;
constexpr size_t kEtherTypeOffset = 12;
constexpr MacAddress kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr UINT32 kMaxPacketSize = 1500;

// What an IPv4 child opens: nothing to call.
UINT8 gIp4Interface;

EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID& guid, void* interface) {
  return gBS->InstallProtocolInterface(handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

UINT16 EtherTypeOf(Bytes frame) {
  return static_cast<UINT16>(frame[kEtherTypeOffset] << 8 | frame[kEtherTypeOffset + 1]);
}

}  // namespace

struct ManagedNetwork::Delivery {
  ManagedNetwork* owner;
  Buffer frame;
  EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
};

struct ManagedNetwork::Child {
  using Token = EFI_MANAGED_NETWORK_COMPLETION_TOKEN;

  explicit Child(ManagedNetwork& network) : owner(network) {
    mnp.GetModeData = Method<&Child::GetModeData>::Call;
    mnp.Configure = Method<&Child::Configure>::Call;
    mnp.McastIpToMac = Method<&Child::McastIpToMac>::Call;
    mnp.Groups = Method<&Child::Groups>::Call;
    mnp.Transmit = Method<&Child::Transmit>::Call;
    mnp.Receive = Method<&Child::Receive>::Call;
    mnp.Cancel = Method<&Child::Cancel>::Call;
    mnp.Poll = Method<&Child::Poll>::Call;
  }

  EFI_STATUS GetModeData(EFI_MANAGED_NETWORK_CONFIG_DATA* config_data, EFI_SIMPLE_NETWORK_MODE* mode) {
    if (mode) *mode = owner.mode_;
    if (!config) return EFI_NOT_STARTED;
    if (config_data) *config_data = *config;
    return EFI_SUCCESS;
  }

  EFI_STATUS Configure(EFI_MANAGED_NETWORK_CONFIG_DATA* config_data) {
    if (!config_data) {
      CancelAll();
      queued.clear();
      config.reset();
      return EFI_SUCCESS;
    }
    config = *config_data;
    return EFI_SUCCESS;
  }

  EFI_STATUS McastIpToMac(BOOLEAN, EFI_IP_ADDRESS*, EFI_MAC_ADDRESS*) { return EFI_UNSUPPORTED; }
  EFI_STATUS Groups(BOOLEAN, EFI_MAC_ADDRESS*) { return EFI_UNSUPPORTED; }
  EFI_STATUS Poll() { return config ? EFI_SUCCESS : EFI_NOT_STARTED; }

  EFI_STATUS Transmit(Token* token) {
    if (!token || !token->Event || !token->Packet.TxData) return EFI_INVALID_PARAMETER;
    if (!config) return EFI_NOT_STARTED;
    const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
    Buffer payload;
    for (UINT16 i = 0; i < data.FragmentCount; ++i) {
      const EFI_MANAGED_NETWORK_FRAGMENT_DATA& fragment = data.FragmentTable[i];
      if (!fragment.FragmentBuffer || fragment.FragmentLength == 0) return EFI_INVALID_PARAMETER;
      const Bytes bytes = BytesAt(fragment.FragmentBuffer, fragment.FragmentLength);
      payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    Buffer frame;
    if (!data.DestinationAddress) {
      // The fragments hold the media header.
      if (data.HeaderLength != kMediaHeaderSize || payload.size() != data.DataLength + data.HeaderLength) {
        return EFI_INVALID_PARAMETER;
      }
      frame = std::move(payload);
    } else {
      if (payload.size() != data.DataLength) return EFI_INVALID_PARAMETER;
      const UINT8* source = data.SourceAddress ? data.SourceAddress->Addr : owner.mac_.data();
      frame = ByteWriter()
                  .Append(BytesAt(data.DestinationAddress->Addr, 6))
                  .Append(BytesAt(source, 6))
                  .U16(__builtin_bswap16(data.ProtocolType))
                  .Append(payload)
                  .Finish();
    }
    if (frame.size() > kMediaHeaderSize + kMaxPacketSize) return EFI_BAD_BUFFER_SIZE;
    owner.sent_.push_back(frame);
    ManagedNetwork* network = &owner;
    owner.firmware_.After(0ns, [network, token, frame] {
      token->Status = EFI_SUCCESS;
      gBS->SignalEvent(token->Event);
      if (network->listener_) network->listener_(frame);
    });
    return EFI_SUCCESS;
  }

  EFI_STATUS Receive(Token* token) {
    if (!token || !token->Event) return EFI_INVALID_PARAMETER;
    if (!config) return EFI_NOT_STARTED;
    if (std::ranges::find(receives, token) != receives.end()) return EFI_ACCESS_DENIED;
    receives.push_back(token);
    owner.Complete(*this);
    return EFI_SUCCESS;
  }

  EFI_STATUS Cancel(Token* token) {
    if (!token) {
      CancelAll();
      return EFI_SUCCESS;
    }
    const auto found = std::ranges::find(receives, token);
    if (found == receives.end()) return EFI_NOT_FOUND;
    receives.erase(found);
    Abort(token);
    return EFI_SUCCESS;
  }

  void CancelAll() {
    while (!receives.empty()) {
      Token* token = receives.front();
      receives.pop_front();
      Abort(token);
    }
  }

  static void Abort(Token* token) {
    token->Status = EFI_ABORTED;
    gBS->SignalEvent(token->Event);
  }

  bool Takes(Bytes frame) const {
    if (!config || frame.size() < kMediaHeaderSize) return false;
    if (config->ProtocolTypeFilter != 0 && config->ProtocolTypeFilter != EtherTypeOf(frame)) return false;
    if (config->EnablePromiscuousReceive) return true;
    if (std::ranges::equal(frame.first(6), owner.mac_)) return config->EnableUnicastReceive;
    if (std::ranges::equal(frame.first(6), kBroadcast)) return config->EnableBroadcastReceive;
    return false;
  }

  ManagedNetwork& owner;
  Bound<EFI_MANAGED_NETWORK_PROTOCOL, Child> mnp{this};
  EFI_HANDLE handle = nullptr;
  std::optional<EFI_MANAGED_NETWORK_CONFIG_DATA> config;
  std::deque<Token*> receives;
  std::deque<Buffer> queued;
};

ManagedNetwork::ManagedNetwork(Firmware& firmware, MacAddress mac) : firmware_(firmware), mac_(mac) {
  mode_.HwAddressSize = 6;
  mode_.MediaHeaderSize = kMediaHeaderSize;
  mode_.MaxPacketSize = kMaxPacketSize;
  mode_.IfType = 1;
  mode_.MediaPresentSupported = true;
  mode_.MediaPresent = true;
  std::ranges::copy(mac_, mode_.CurrentAddress.Addr);
  std::ranges::copy(mac_, mode_.PermanentAddress.Addr);
  std::ranges::copy(kBroadcast, mode_.BroadcastAddress.Addr);
  binding_.CreateChild = Method<&ManagedNetwork::CreateChild>::Call;
  binding_.DestroyChild = Method<&ManagedNetwork::DestroyChild>::Call;
  ip4_binding_.CreateChild = Method<&ManagedNetwork::CreateIp4Child>::Call;
  ip4_binding_.DestroyChild = Method<&ManagedNetwork::DestroyIp4Child>::Call;
  Install(&handle_, EFI_MANAGED_NETWORK_PROTOCOL::kServiceBindingGuid, binding_.Interface());
  Install(&handle_, EFI_IP4_PROTOCOL::kServiceBindingGuid, ip4_binding_.Interface());
}

ManagedNetwork::~ManagedNetwork() {
  listener_ = nullptr;
  for (Child& child : children_) {
    child.CancelAll();
    UninstallProtocol(child.handle, child.mnp.Interface());
  }
  for (EFI_HANDLE child : ip4_children_)
    gBS->UninstallProtocolInterface(child, &EFI_IP4_PROTOCOL::kGuid, &gIp4Interface);
  gBS->UninstallProtocolInterface(handle_, &EFI_MANAGED_NETWORK_PROTOCOL::kServiceBindingGuid, binding_.Interface());
  gBS->UninstallProtocolInterface(handle_, &EFI_IP4_PROTOCOL::kServiceBindingGuid, ip4_binding_.Interface());
}

EFI_STATUS ManagedNetwork::CreateChild(EFI_HANDLE* child) {
  if (!child) return EFI_INVALID_PARAMETER;
  Child& made = children_.emplace_back(*this);
  const EFI_STATUS status = Install(&made.handle, EFI_MANAGED_NETWORK_PROTOCOL::kGuid, made.mnp.Interface());
  if (EFI_ERROR(status)) {
    children_.pop_back();
    return status;
  }
  *child = made.handle;
  return EFI_SUCCESS;
}

EFI_STATUS ManagedNetwork::DestroyChild(EFI_HANDLE child) {
  const auto found = std::ranges::find(children_, child, &Child::handle);
  if (found == children_.end()) return EFI_INVALID_PARAMETER;
  found->CancelAll();
  const EFI_STATUS status = UninstallProtocol(child, found->mnp.Interface());
  if (EFI_ERROR(status)) return status;
  children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS ManagedNetwork::CreateIp4Child(EFI_HANDLE* child) {
  if (!child) return EFI_INVALID_PARAMETER;
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = Install(&handle, EFI_IP4_PROTOCOL::kGuid, &gIp4Interface);
  if (EFI_ERROR(status)) return status;
  ip4_children_.push_back(handle);
  *child = handle;
  return EFI_SUCCESS;
}

EFI_STATUS ManagedNetwork::DestroyIp4Child(EFI_HANDLE child) {
  const auto found = std::ranges::find(ip4_children_, child);
  if (found == ip4_children_.end()) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = gBS->UninstallProtocolInterface(child, &EFI_IP4_PROTOCOL::kGuid, &gIp4Interface);
  if (EFI_ERROR(status)) return status;
  ip4_children_.erase(found);
  return EFI_SUCCESS;
}

void ManagedNetwork::Deliver(Bytes frame) {
  for (Child& child : children_) {
    if (!child.Takes(frame)) continue;
    if (child.queued.size() < kQueuedFrames) child.queued.push_back(ToBuffer(frame));
    Complete(child);
  }
}

void ManagedNetwork::Complete(Child& child) {
  while (!child.receives.empty() && !child.queued.empty()) {
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child.receives.front();
    child.receives.pop_front();
    auto* delivery = new Delivery{this, std::move(child.queued.front())};
    child.queued.pop_front();
    Buffer& frame = delivery->frame;
    EFI_MANAGED_NETWORK_RECEIVE_DATA& data = delivery->data;
    gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, OnRecycled, delivery, &data.RecycleEvent);
    data.PacketLength = static_cast<UINT32>(frame.size());
    data.HeaderLength = kMediaHeaderSize;
    data.AddressLength = 6;
    data.DataLength = static_cast<UINT32>(frame.size() - kMediaHeaderSize);
    data.BroadcastFlag = std::ranges::equal(Bytes(frame).first(6), kBroadcast);
    data.ProtocolType = EtherTypeOf(frame);
    data.DestinationAddress = frame.data();
    data.SourceAddress = frame.data() + 6;
    data.MediaHeader = frame.data();
    data.PacketData = frame.data() + kMediaHeaderSize;
    ++unrecycled_;
    token->Packet.RxData = &data;
    token->Status = EFI_SUCCESS;
    gBS->SignalEvent(token->Event);
  }
}

void EFIAPI ManagedNetwork::OnRecycled(EFI_EVENT event, void* context) {
  auto* delivery = static_cast<Delivery*>(context);
  --delivery->owner->unrecycled_;
  gBS->CloseEvent(event);
  delete delivery;
}

size_t ManagedNetwork::PostedReceives() const {
  size_t posted = 0;
  for (const Child& child : children_) posted += child.receives.size();
  return posted;
}

std::optional<UINT16> ManagedNetwork::ProtocolFilter() const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    if (child->config) return child->config->ProtocolTypeFilter;
  }
  return std::nullopt;
}

}  // namespace sim
