#include "tests/sim/network/udp4.h"

#include <utility>

#include "platform/services.h"

namespace sim {
namespace {

constexpr Duration kTransmitTime = 100us;

bool HasFragments(UINT32 count, const EFI_UDP4_FRAGMENT_DATA* table, UINT32 length) {
  UINT64 total = 0;
  for (UINT32 i = 0; i < count; ++i) {
    if (!table[i].FragmentBuffer && table[i].FragmentLength != 0) return false;
    total += table[i].FragmentLength;
  }
  return count != 0 && total == length;
}

void Complete(EFI_UDP4_COMPLETION_TOKEN* token, EFI_STATUS status) {
  token->Status = status;
  gBS->SignalEvent(token->Event);
}

}  // namespace

Udp4Service::Udp4Service(Firmware& firmware, EFI_HANDLE device) : firmware_(firmware), device_(device) {
  binding_.CreateChild = Method<&Udp4Service::CreateChild>::Call;
  binding_.DestroyChild = Method<&Udp4Service::DestroyChild>::Call;
  InstallProtocol(device_, binding_.Interface(), EFI_UDP4_PROTOCOL::kServiceBindingGuid);
}

std::vector<Udp4Route> Udp4Service::Routes() const {
  std::vector<Udp4Route> routes;
  for (const auto& child : children_) routes.insert(routes.end(), child->routes.begin(), child->routes.end());
  return routes;
}

std::optional<EFI_UDP4_CONFIG_DATA> Udp4Service::Configuration() const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    if ((*child)->config) return (*child)->config;
  }
  return std::nullopt;
}

size_t Udp4Service::PostedReceives() const {
  size_t count = 0;
  for (const auto& child : children_) count += child->receives.size();
  return count;
}

size_t Udp4Service::PendingTransmits() const {
  size_t count = 0;
  for (const auto& child : children_) count += child->transmits.size();
  return count;
}

Udp4Service::Child* Udp4Service::Find(size_t serial) {
  for (const auto& child : children_) {
    if (child->serial == serial) return child.get();
  }
  return nullptr;
}

EFI_STATUS Udp4Service::CreateChild(EFI_HANDLE* handle) {
  if (!handle) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(create_child_status)) return create_child_status;
  auto child = std::make_unique<Child>(*this, ++serials_);
  auto& udp4 = child->udp4;
  udp4.GetModeData = Method<&Child::GetModeData>::Call;
  udp4.Configure = Method<&Child::Configure>::Call;
  udp4.Groups = Method<&Child::Groups>::Call;
  udp4.Routes = Method<&Child::Routes>::Call;
  udp4.Transmit = Method<&Child::Transmit>::Call;
  udp4.Receive = Method<&Child::Receive>::Call;
  udp4.Cancel = Method<&Child::Cancel>::Call;
  udp4.Poll = Method<&Child::Poll>::Call;
  const EFI_STATUS status = InstallProtocol(child->handle, udp4.Interface());
  if (EFI_ERROR(status)) return status;
  *handle = child->handle;
  children_.push_back(std::move(child));
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::DestroyChild(EFI_HANDLE handle) {
  const auto found = std::ranges::find(children_, handle, [](const auto& child) { return child->handle; });
  if (found == children_.end()) return EFI_INVALID_PARAMETER;
  // The real driver cannot take its protocol away from a driver that still has it open.
  for (const auto& user : ProtocolUsers(handle, EFI_UDP4_PROTOCOL::kGuid)) {
    if (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) return EFI_ACCESS_DENIED;
  }
  (*found)->CancelAll();
  UninstallProtocol(handle, (*found)->udp4.Interface());
  children_.erase(found);
  return EFI_SUCCESS;
}

void Udp4Service::Arrive(size_t serial, Datagram datagram) {
  Child* child = Find(serial);
  if (!child || !child->config) return;
  child->arrived.push_back(std::move(datagram));
  child->Drain();
}

void Udp4Service::CompleteTransmit(size_t serial, Token* token) {
  Child* child = Find(serial);
  if (!child || std::erase(child->transmits, token) == 0) return;
  Complete(token, *transmit_result);
}

void EFIAPI Udp4Service::OnRecycle(EFI_EVENT event, void* context) {
  auto* held = static_cast<Held*>(context);
  Udp4Service& service = *held->service;
  gBS->CloseEvent(event);
  // Freed at once, so that a read after the recycle is caught.
  service.held_.remove_if([&](const Held& it) { return &it == held; });
}

void Udp4Service::Child::Drain() {
  while (!receives.empty() && !arrived.empty()) {
    Token* token = receives.front();
    receives.pop_front();
    Held& held = service.held_.emplace_back();
    held.service = &service;
    held.bytes = std::move(arrived.front().data);
    arrived.pop_front();
    gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, OnRecycle, &held, &held.recycle);
    held.data.RecycleSignal = held.recycle;
    held.data.UdpSession = {config->RemoteAddress, config->RemotePort, config->StationAddress, config->StationPort};
    held.data.DataLength = static_cast<UINT32>(held.bytes.size());
    held.data.FragmentCount = 1;
    held.data.FragmentTable[0] = {held.data.DataLength, held.bytes.data()};
    token->Packet.RxData = &held.data;
    Complete(token, EFI_SUCCESS);
  }
}

void Udp4Service::Child::CancelAll() {
  for (Token* token : std::exchange(transmits, {})) Complete(token, EFI_ABORTED);
  for (Token* token : std::exchange(receives, {})) Complete(token, EFI_ABORTED);
}

EFI_STATUS Udp4Service::Child::GetModeData(EFI_UDP4_CONFIG_DATA* out, EFI_IP4_MODE_DATA*,
                                           EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*) {
  if (!config) return EFI_NOT_STARTED;
  if (out) *out = *config;
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::Child::Configure(EFI_UDP4_CONFIG_DATA* data) {
  if (!data) {
    CancelAll();
    config.reset();
    routes.clear();
    arrived.clear();
    return EFI_SUCCESS;
  }
  if (config) return EFI_ALREADY_STARTED;
  if (EFI_ERROR(service.configure_status)) return service.configure_status;
  config = *data;
  if (config->StationPort == 0) config->StationPort = service.next_port_++;
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::Child::Routes(BOOLEAN delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
                                      EFI_IPv4_ADDRESS* gateway) {
  if (!subnet || !mask || !gateway) return EFI_INVALID_PARAMETER;
  if (!config) return EFI_NOT_STARTED;
  if (EFI_ERROR(service.routes_status)) return service.routes_status;
  const Udp4Route route{*subnet, *mask, *gateway};
  if (delete_route) return std::erase(routes, route) ? EFI_SUCCESS : EFI_NOT_FOUND;
  routes.push_back(route);
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::Child::Transmit(Token* token) {
  if (!token || !token->Event || !token->Packet.TxData) return EFI_INVALID_PARAMETER;
  if (!config) return EFI_NOT_STARTED;
  const EFI_UDP4_TRANSMIT_DATA& tx = *token->Packet.TxData;
  if (!HasFragments(tx.FragmentCount, tx.FragmentTable, tx.DataLength)) return EFI_INVALID_PARAMETER;
  if (std::ranges::count(transmits, token) != 0) return EFI_ACCESS_DENIED;

  Datagram datagram{config->StationAddress, config->StationPort, config->RemoteAddress, config->RemotePort, {}};
  if (const EFI_UDP4_SESSION_DATA* session = tx.UdpSessionData) {
    datagram.destination = session->DestinationAddress;
    datagram.destination_port = session->DestinationPort;
  }
  for (UINT32 i = 0; i < tx.FragmentCount; ++i) {
    const Bytes fragment = BytesAt(tx.FragmentTable[i].FragmentBuffer, tx.FragmentTable[i].FragmentLength);
    datagram.data.insert(datagram.data.end(), fragment.begin(), fragment.end());
  }
  service.sent_.push_back(datagram);

  if (!service.transmit_result) {
    transmits.push_back(token);
    return EFI_SUCCESS;
  }
  transmits.push_back(token);
  service.firmware_.After(kTransmitTime,
                          [&service = service, serial = serial, token] { service.CompleteTransmit(serial, token); });
  if (EFI_ERROR(*service.transmit_result) || !service.peer) return EFI_SUCCESS;
  if (auto reply = service.peer(datagram)) {
    Datagram answer{datagram.destination, datagram.destination_port, datagram.source, datagram.source_port,
                    std::move(reply->data)};
    service.firmware_.After(reply->delay, [&service = service, serial = serial, answer = std::move(answer)] {
      service.Arrive(serial, answer);
    });
  }
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::Child::Receive(Token* token) {
  if (!token || !token->Event) return EFI_INVALID_PARAMETER;
  if (!config) return EFI_NOT_STARTED;
  if (std::ranges::count(receives, token) != 0) return EFI_ACCESS_DENIED;
  receives.push_back(token);
  Drain();
  return EFI_SUCCESS;
}

EFI_STATUS Udp4Service::Child::Cancel(Token* token) {
  if (!token) {
    CancelAll();
    return EFI_SUCCESS;
  }
  if (std::erase(transmits, token) == 0 && std::erase(receives, token) == 0) return EFI_NOT_FOUND;
  Complete(token, EFI_ABORTED);
  return EFI_SUCCESS;
}

}  // namespace sim
