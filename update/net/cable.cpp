#include "update/net/cable.h"

#include <iterator>

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/services.h"

namespace {

// DHCP options 55 (parameter request list): subnet mask, router, DNS servers.
constexpr UINT8 kParameterRequestList = 55;
constexpr UINT8 kSubnetMaskOption = 1;
constexpr UINT8 kRouterOption = 3;
constexpr UINT8 kDnsServerOption = 6;

struct RequestOption {
  UINT8 code = kParameterRequestList;
  UINT8 length = 3;
  UINT8 data[3] = {kSubnetMaskOption, kRouterOption, kDnsServerOption};
};
static_assert(sizeof(RequestOption) == 5);

// The wait ends once the real-time clock has changed its seconds more than this often, about 11 seconds.
constexpr int kClockChanges = 10;
constexpr UINTN kTurnMicroseconds = 500'000;
// A clock that stands still must not hold the wait for ever: half a minute of turns at most.
constexpr int kMostTurns = 60;

UINT8 ClockSecond() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return now.Second;
}

void TraceAddress(const EFI_IPv4_ADDRESS& address) {
  Trace("    %d.%d.%d.%d\n", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

// A DHCPv4 child of a controller's service, destroyed with its owner as the service binding asks.
class DhcpChild {
 public:
  DhcpChild(EFI_HANDLE image, EFI_HANDLE controller) : image_(image), controller_(controller) {}
  DhcpChild(const DhcpChild&) = delete;
  DhcpChild& operator=(const DhcpChild&) = delete;
  ~DhcpChild() {
    if (dhcp_) gBS->CloseProtocol(child_, &EFI_DHCP4_PROTOCOL::kGuid, image_, child_);
    if (!child_) return;
    void* binding = nullptr;
    if (!EFI_ERROR(gBS->OpenProtocol(controller_, &EFI_DHCP4_PROTOCOL::kServiceBindingGuid, &binding, image_,
                                     controller_, EFI_OPEN_PROTOCOL_GET_PROTOCOL)) &&
        binding) {
      auto* service = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(binding);
      service->DestroyChild(service, child_);
    }
  }

  EFI_STATUS Create() {
    void* binding = nullptr;
    EFI_STATUS status = gBS->OpenProtocol(controller_, &EFI_DHCP4_PROTOCOL::kServiceBindingGuid, &binding, image_,
                                          controller_, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
    if (!EFI_ERROR(status) && !binding) status = EFI_LOAD_ERROR;
    if (!EFI_ERROR(status)) {
      auto* service = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(binding);
      status = service->CreateChild(service, &child_);
      if (!EFI_ERROR(status) && !child_) status = EFI_LOAD_ERROR;
    }
    if (EFI_ERROR(status)) Trace("Cable_Init create service child fail -%r!\n", status);
    return status;
  }

  EFI_STATUS Open() {
    void* interface = nullptr;
    EFI_STATUS status =
        gBS->OpenProtocol(child_, &EFI_DHCP4_PROTOCOL::kGuid, &interface, image_, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (!EFI_ERROR(status) && !interface) {
      gBS->CloseProtocol(child_, &EFI_DHCP4_PROTOCOL::kGuid, image_, child_);
      status = EFI_LOAD_ERROR;
    }
    if (EFI_ERROR(status)) {
      Trace("Cable_Init open protocol fail -%r!\n", status);
      return status;
    }
    dhcp_ = static_cast<EFI_DHCP4_PROTOCOL*>(interface);
    return EFI_SUCCESS;
  }

  EFI_DHCP4_PROTOCOL* operator->() const { return dhcp_; }
  EFI_DHCP4_PROTOCOL* Get() const { return dhcp_; }

 private:
  EFI_HANDLE image_;
  EFI_HANDLE controller_;
  EFI_HANDLE child_ = nullptr;
  EFI_DHCP4_PROTOCOL* dhcp_ = nullptr;
};

EFI_STATUS StartExchange(EFI_DHCP4_PROTOCOL* dhcp, EFI_DHCP4_CONFIG_DATA config, Event& done_event,
                         volatile UINT8& done) {
  RequestOption request;
  EFI_DHCP4_PACKET_OPTION* options[] = {reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(&request)};
  config.OptionCount = 1;
  config.OptionList = options;
  // Many servers first check that an address is free and offer only after some seconds, and the firmware's DHCP
  // takes an offer when a discover's time runs out. Short discover times take a late offer well within the wait.
  UINT32 discover_seconds[] = {1, 1, 2, 2, 3};
  config.DiscoverTryCount = static_cast<UINT32>(std::size(discover_seconds));
  config.DiscoverTimeout = discover_seconds;
  EFI_STATUS status = dhcp->Configure(dhcp, &config);
  if (EFI_ERROR(status)) {
    Trace("Cable_Init DHCP configurature fail -%r!\n", status);
    return status;
  }
  status = done_event.Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnDhcpDone, const_cast<UINT8*>(&done));
  if (EFI_ERROR(status)) {
    Trace("Cable_Init create event fail -%r!\n", status);
    return status;
  }
  done = 0;
  status = dhcp->Start(dhcp, done_event.Get());
  if (EFI_ERROR(status)) Trace("Cable_Init start fail -%r!\n", status);
  return status;
}

EFI_STATUS WaitForExchange(const volatile UINT8& done) {
  UINT8 second = ClockSecond();
  int changes = 0;
  for (int turn = 0; turn < kMostTurns; ++turn) {
    if (done == 1) return EFI_SUCCESS;
    const UINT8 now = ClockSecond();
    if (now != second) {
      second = now;
      if (++changes > kClockChanges) break;
    }
    gBS->Stall(kTurnMicroseconds);
    hardware::Idle();
  }
  Trace("Cable_Init timeout fail -%r!\n", EFI_TIMEOUT);
  return EFI_TIMEOUT;
}

// The lease as the DNS and HTTP clients take it: the address, the mask and one default route through the router.
EFI_STATUS TakeLease(const EFI_DHCP4_MODE_DATA& mode, EFI_IP4_IPCONFIG_DATA* config) {
  auto route = AllocatePool<EFI_IP4_ROUTE_TABLE>(sizeof(EFI_IP4_ROUTE_TABLE));
  if (!route) return EFI_OUT_OF_RESOURCES;
  route->GatewayAddress = mode.RouterAddress;
  *config = {.StationAddress = mode.ClientAddress,
             .SubnetMask = mode.SubnetMask,
             .RouteTableSize = 1,
             .RouteTable = route.release()};
  Trace("Cable_Init start success:\n");
  TraceAddress(config->StationAddress);
  TraceAddress(config->SubnetMask);
  TraceAddress(config->RouteTable->GatewayAddress);
  return EFI_SUCCESS;
}

}  // namespace

CABLE_PROTOCOL gCableProtocol = {nullptr, cable::DeviceHandle, Cable_Init, cable::Stop};

EFI_STATUS EFIAPI cable::DeviceHandle(CABLE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_DHCP4_PROTOCOL::kServiceBindingGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) Trace("Locate Handle Buffer support Ip4 Config2 = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI cable::Stop(CABLE_PROTOCOL*) { return EFI_SUCCESS; }

void EFIAPI OnDhcpDone(EFI_EVENT, void* context) { *static_cast<volatile UINT8*>(context) = 1; }

EFI_STATUS EFIAPI Cable_Init(CABLE_PROTOCOL* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config) {
  if (!self || !controller || !config) {
    Trace("Cable_Init invalid parameters!\n");
    return EFI_INVALID_PARAMETER;
  }
  // Declared before the event, so that the event is closed first and the child is destroyed last.
  DhcpChild dhcp(self->ImageHandle, controller);
  EFI_STATUS status = dhcp.Create();
  if (EFI_ERROR(status)) return status;
  status = dhcp.Open();
  if (EFI_ERROR(status)) return status;

  volatile UINT8 done = 0;
  Event done_event;
  EFI_DHCP4_MODE_DATA mode{};
  status = dhcp->GetModeData(dhcp.Get(), &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.State == Dhcp4Bound) {
    Trace("Cable_Init DHCP already complete!\n");
  } else {
    status = StartExchange(dhcp.Get(), mode.ConfigData, done_event, done);
    if (!EFI_ERROR(status)) status = WaitForExchange(done);
    if (EFI_ERROR(status)) return status;
    mode = {};
    status = dhcp->GetModeData(dhcp.Get(), &mode);
    if (EFI_ERROR(status)) return status;
  }
  if (mode.State != Dhcp4Bound) {
    // The exchange ended without an address: the caller must not go on with an empty configuration.
    Trace("Cable_Init DHCP not bound -%r!\n", kCableNotBound);
    return kCableNotBound;
  }
  return TakeLease(mode, config);
}
