/*
 * Simulates a DHCPv4 service binding whose children work on state held by the service: the
 * configuration, the lease and the one exchange that may run at a time. A child must be configured
 * before Start, which marks it as the exchanging child and, if the scripted server is to respond,
 * sets a timer. When the timer fires, EndExchange clears the mark, binds the lease or not, and
 * signals the caller's event. Each start has a serial number, by which a late timer recognises
 * that its exchange is over.
 */
#include "tests/sim/network/dhcp4.h"

#include "platform/services.h"

namespace sim {
namespace {

// What a child without the DHCPv4 protocol carries, since a handle exists only while it has a protocol.
constexpr EFI_GUID kBareChild = Guid("5E1D0A47-93C2-4B8E-A6F1-2D7C9B04E318");
// How long a Start without an event may wait for a server that never answers.
constexpr Duration kSynchronousLimit = 60s;

}  // namespace

Dhcp4Service::Dhcp4Service(Firmware& firmware, EFI_HANDLE device) : firmware_(firmware), device_(device) {
  binding_.CreateChild = Method<&Dhcp4Service::CreateChild>::Call;
  binding_.DestroyChild = Method<&Dhcp4Service::DestroyChild>::Call;
  InstallProtocol(device_, binding_.Interface(), EFI_DHCP4_PROTOCOL::kServiceBindingGuid);
}

EFI_DHCP4_STATE Dhcp4Service::State() const {
  if (bound_ || server == DhcpServer::AlreadyBound) return Dhcp4Bound;
  return exchanging_ ? Dhcp4Selecting : Dhcp4Init;
}

EFI_STATUS Dhcp4Service::CreateChild(EFI_HANDLE* handle) {
  if (!handle) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(create_child_status)) return create_child_status;
  auto child = std::make_unique<Child>(*this);
  child->dhcp4.GetModeData = Method<&Child::GetModeData>::Call;
  child->dhcp4.Configure = Method<&Child::Configure>::Call;
  child->dhcp4.Start = Method<&Child::Start>::Call;
  child->installed = !children_without_interface;
  const EFI_STATUS status =
      child->installed ? InstallProtocol(child->handle, child->dhcp4.Interface())
                       : gBS->InstallProtocolInterface(&child->handle, &kBareChild, EFI_NATIVE_INTERFACE, nullptr);
  // On failure the unique_ptr frees the child, and the caller's handle is left alone.
  if (EFI_ERROR(status)) return status;
  *handle = child->handle;
  // Only the pointer moves; the Child stays at its address, which the installed interface depends
  // on.
  children_.push_back(std::move(child));
  return EFI_SUCCESS;
}

EFI_STATUS Dhcp4Service::DestroyChild(EFI_HANDLE handle) {
  const auto found = std::ranges::find(children_, handle, [](const auto& child) { return child->handle; });
  if (found == children_.end()) return EFI_INVALID_PARAMETER;
  Child& child = **found;
  // The real driver cannot take its protocol away from a driver that still has it open.
  for (const auto& user : ProtocolUsers(handle, EFI_DHCP4_PROTOCOL::kGuid)) {
    if (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) return EFI_ACCESS_DENIED;
  }
  // Otherwise the service would keep a pointer to a freed child and refuse further starts.
  if (exchanging_ == &child) exchanging_ = nullptr;
  // Mirrors what CreateChild installed, and comes before the erase because the child owns the
  // interface.
  if (child.installed) {
    UninstallProtocol(handle, child.dhcp4.Interface());
  } else {
    gBS->UninstallProtocolInterface(handle, &kBareChild, nullptr);
  }
  children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS Dhcp4Service::Child::GetModeData(EFI_DHCP4_MODE_DATA* mode) {
  if (!mode) return EFI_INVALID_PARAMETER;
  const bool bound = service.State() == Dhcp4Bound;
  *mode = {.State = service.State(), .ConfigData = service.config_};
  if (bound) {
    mode->ClientAddress = service.lease.client;
    mode->ServerAddress = service.lease.server;
    mode->RouterAddress = service.lease.router.value_or(EFI_IPv4_ADDRESS{});
    mode->SubnetMask = service.lease.mask;
    mode->LeaseTime = service.lease.seconds;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Dhcp4Service::Child::Configure(EFI_DHCP4_CONFIG_DATA* config) {
  if (service.exchanging_) return EFI_ACCESS_DENIED;
  if (EFI_ERROR(service.configure_status)) return service.configure_status;
  // A null configuration resets this child alone; the shared options stay.
  configured = config != nullptr;
  if (!config) return EFI_SUCCESS;
  if (config->OptionCount != 0 && !config->OptionList) return EFI_INVALID_PARAMETER;
  service.options_.clear();
  for (UINT32 i = 0; i < config->OptionCount; ++i) {
    const EFI_DHCP4_PACKET_OPTION* option = config->OptionList[i];
    if (!option) return EFI_INVALID_PARAMETER;
    // The length byte counts the data only, so 2 more bytes cover the code and the length: a
    // Length of 4 copies 6 bytes.
    service.options_.push_back(ToBuffer(BytesAt(option, 2u + option->Length)));
  }
  // Kept in the service's own memory, as the mode data hands it out again.
  service.option_list_.clear();
  for (Buffer& option : service.options_)
    service.option_list_.push_back(reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(option.data()));
  // This copies the caller's OptionList pointer as well, which the next line replaces.
  service.config_ = *config;
  service.config_.OptionList = service.option_list_.data();
  return EFI_SUCCESS;
}

EFI_STATUS Dhcp4Service::Child::Start(EFI_EVENT done) {
  if (!configured) return EFI_NOT_STARTED;
  if (service.exchanging_ || service.State() == Dhcp4Bound) return EFI_ALREADY_STARTED;
  ++service.starts_;
  service.exchanging_ = this;
  // A silent server gets no timer, and AlreadyBound has been turned away above.
  if (service.server == DhcpServer::BindsAfter || service.server == DhcpServer::CompletesUnbound) {
    // Captures the service and not the child, which may be destroyed before the timer fires.
    service.firmware_.After(service.exchange_time, [&service = service, serial = service.starts_, done] {
      service.EndExchange(serial, done);
    });
  }
  if (done) return EFI_SUCCESS;
  const Duration end = service.firmware_.Now() + kSynchronousLimit;
  while (service.exchanging_ == this && service.firmware_.Now() < end) hardware::Idle();
  // Giving up clears the mark, so a timer due after the limit finds no exchange to end.
  if (service.exchanging_ == this) service.exchanging_ = nullptr;
  // CompletesUnbound ends the wait early but leaves bound_ false.
  return service.bound_ ? EFI_SUCCESS : EFI_NO_RESPONSE;
}

// Say child A starts at 0s and is destroyed, and child B starts at 1s, with an exchange time of
// 3s. The timer at 3s carries serial 1 while starts_ is 2, so it is ignored; the one at 4s ends
// B's exchange.
void Dhcp4Service::EndExchange(size_t start, EFI_EVENT done) {
  // A child destroyed meanwhile has stopped its exchange.
  if (!exchanging_ || start != starts_) return;
  // Cleared before the event is signalled, so that its callback already sees the final state.
  exchanging_ = nullptr;
  if (server == DhcpServer::BindsAfter) bound_ = true;
  if (done) gBS->SignalEvent(done);
}

}  // namespace sim
