// PPPOE_PROTOCOL: setting a connection up on a network device's managed network, and stopping it.
#include <cstring>

#include "platform/debug.h"
#include "platform/owners.h"
#include "update/net/pppoe/client.h"

namespace {

constexpr UINT64 kTickPeriod = 5'000'000;  // 0.5 s in units of 100 ns.
constexpr UINT8 kServiceName[] = {'B', 'I', 'O', 'S'};
constexpr UINT16 kLcpRequestLength = 14;
constexpr UINT16 kDefaultMru = kPppoeMtu;

// The characters of a text that may lack its terminator, or more than the limit when it is longer.
size_t BoundedLength(const CHAR8* text, size_t size) { return strnlen(text, size); }

bool CredentialsFit(const PPPOE_CONFIG_DATA* config) {
  return BoundedLength(config->Login_Name, sizeof(config->Login_Name)) <= kPppoeCredentialLength &&
         BoundedLength(config->Login_Password, sizeof(config->Login_Password)) <= kPppoeCredentialLength;
}

// Undoes what a failed set-up made, so that the caller is left with nothing to stop.
void ReleaseService(PPPOE_SERVICE* service) {
  if (service->Timer) gBS->CloseEvent(service->Timer);
  if (PPP_SERVICE* ppp = service->Ppp) {
    for (PPP_LIST* link = ppp->Entries.Next; link && link != &ppp->Entries;) {
      auto* entry =
          reinterpret_cast<PPP_PROTOCOL_ENTRY*>(reinterpret_cast<UINT8*>(link) - offsetof(PPP_PROTOCOL_ENTRY, Link));
      link = link->Next;
      if (entry->Id == kPhaseLcp && entry->Control) {
        if (entry->Control->NakBuffer) gBS->FreePool(entry->Control->NakBuffer);
        if (entry->Control->RejectBuffer) gBS->FreePool(entry->Control->RejectBuffer);
      }
      if (entry->Data) gBS->FreePool(entry->Data);
      gBS->FreePool(entry);
    }
    gBS->FreePool(ppp);
  }
  if (service->Address) gBS->FreePool(service->Address);
  PPPOE_CONFIG_DATA* config = service->Config;
  if (config && config->ServiceName) {
    gBS->FreePool(config->ServiceName);
    config->ServiceName = nullptr;
    config->ServiceNameLength = 0;
  }
  if (service->Ip4)
    gBS->CloseProtocol(service->Ip4Child, &EFI_IP4_PROTOCOL::kGuid, service->ImageHandle, service->Ip4Child);
  if (service->Ip4Child) service->Ip4Sb->DestroyChild(service->Ip4Sb, service->Ip4Child);
  if (service->Mnp) {
    service->Mnp->Configure(service->Mnp, nullptr);
    gBS->CloseProtocol(service->MnpChild, &EFI_MANAGED_NETWORK_PROTOCOL::kGuid, service->ImageHandle,
                       service->MnpChild);
  }
  if (service->MnpChild) service->MnpSb->DestroyChild(service->MnpSb, service->MnpChild);
  gBS->FreePool(service);
}

EFI_STATUS Failed(const char* text, EFI_STATUS status) {
  Trace(text, status);
  return status;
}

EFI_STATUS OpenChildren(PPPOE_SERVICE* service, EFI_HANDLE device) {
  EFI_STATUS status = gBS->HandleProtocol(device, &EFI_MANAGED_NETWORK_PROTOCOL::kServiceBindingGuid,
                                          reinterpret_cast<void**>(&service->MnpSb));
  if (EFI_ERROR(status)) return Failed("Locate Mnp Service Binding Fail = %r\n", status);
  Trace("Create Mnp Child Handle\n");
  status = service->MnpSb->CreateChild(service->MnpSb, &service->MnpChild);
  if (EFI_ERROR(status)) return Failed("Create Mnp Child Fail= %r\n", status);
  status = gBS->OpenProtocol(service->MnpChild, &EFI_MANAGED_NETWORK_PROTOCOL::kGuid,
                             reinterpret_cast<void**>(&service->Mnp), service->ImageHandle, service->MnpChild,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    service->Mnp = nullptr;
    return Failed("Open Mnp Protocol Fail= %r\n", status);
  }
  status =
      gBS->HandleProtocol(device, &EFI_IP4_PROTOCOL::kServiceBindingGuid, reinterpret_cast<void**>(&service->Ip4Sb));
  if (EFI_ERROR(status)) return Failed("Locate Ip Service Binding Protocol Fail= %r\n", status);
  status = service->Ip4Sb->CreateChild(service->Ip4Sb, &service->Ip4Child);
  if (EFI_ERROR(status)) return Failed("Create Ip Child Handle Fail = %r\n", status);
  status = gBS->OpenProtocol(service->Ip4Child, &EFI_IP4_PROTOCOL::kGuid, &service->Ip4, service->ImageHandle,
                             service->Ip4Child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    service->Ip4 = nullptr;
    return Failed("Open Ip Protocol Fail= %r\n", status);
  }
  return EFI_SUCCESS;
}

EFI_STATUS CompleteConfig(PPPOE_CONFIG_DATA* config) {
  Trace("Init PPPOE Configuratrion Table\n");
  auto name = CopyToPool(kServiceName);
  if (!name) return EFI_OUT_OF_RESOURCES;
  config->ServiceName = name.release();
  config->ServiceNameLength = sizeof(kServiceName);
  config->RequestLength = kLcpRequestLength;
  config->MruOption = 1;
  config->Mru = kDefaultMru;
  Trace("ConfigPtr->Login_Name = %a\n", config->Login_Name);
  config->LoginLength = static_cast<UINT8>(BoundedLength(config->Login_Name, sizeof(config->Login_Name)));
  config->PasswordLength = static_cast<UINT8>(BoundedLength(config->Login_Password, sizeof(config->Login_Password)));
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_EnvironmentInit(PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_SERVICE* service,
                                 PPPOE_CONFIG_DATA* config) {
  Trace("PPPOE Environment Init\n");
  service->ImageHandle = self->ImageHandle;
  service->Config = config;
  EFI_STATUS status = OpenChildren(service, device);
  if (EFI_ERROR(status)) return status;
  Trace("Include Mnp Configuration Table\n");
  status = PPPOE_ConfigureMnp(service, kPppoeDiscoveryEtherType);
  if (EFI_ERROR(status)) return Failed("Include Mnp Configuration Table Fail = %r\n", status);
  status = service->Mnp->GetModeData(service->Mnp, nullptr, &service->SnpMode);
  if (EFI_ERROR(status)) return Failed("Get Underlayer Mode(SnpMode) Fail = %r\n", status);
  status = CompleteConfig(config);
  if (EFI_ERROR(status)) return Failed("EFI OUT OF RESOURCES\n", status);
  Trace("Init PPPOE Address\n");
  service->Address = AllocatePool<PPPOE_ADDRESS>(sizeof(PPPOE_ADDRESS)).release();
  if (!service->Address) return Failed("EFI OUT OF RESOURCES\n", EFI_OUT_OF_RESOURCES);
  service->Address->ClientMac = service->SnpMode.CurrentAddress;
  service->PPPOEState = kPppoeIdle;
  service->PPPOEHostUniq = 0;
  service->TimerNotify = PPPOE_TimerNotify;
  service->Ppp = AllocatePool<PPP_SERVICE>(sizeof(PPP_SERVICE)).release();
  if (!service->Ppp) return Failed("EFI OUT OF RESOURCES\n", EFI_OUT_OF_RESOURCES);
  service->Ppp->Service = service;
  service->Ppp->Address = service->Address;
  Trace("End init environment\n");
  return EFI_SUCCESS;
}

EFI_STATUS StartTimer(PPPOE_SERVICE* service) {
  Trace("Init Event Start\n");
  EFI_STATUS status =
      gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, service->TimerNotify, service, &service->Timer);
  if (EFI_ERROR(status)) {
    service->Timer = nullptr;
    Trace("CreateEvent() = %r\n", status);
  } else {
    status = gBS->SetTimer(service->Timer, TimerPeriodic, kTickPeriod);
    if (EFI_ERROR(status)) Trace("Set Timer Error, %r\n", status);
  }
  if (EFI_ERROR(status)) Trace("Init create Callback event = %r\n", status);
  return status;
}

EFI_STATUS SetUp(PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_SERVICE* service, PPPOE_CONFIG_DATA* config) {
  EFI_STATUS status = PPPOE_EnvironmentInit(self, device, service, config);
  if (EFI_ERROR(status)) return Failed("PPPOE Environment Init Fail = %r\n", status);
  status = PPP_EnvironmentInit(service);
  if (EFI_ERROR(status)) return Failed("PPP Environment Init Fail = %r\n", status);
  return StartTimer(service);
}

}  // namespace

PPPOE_PROTOCOL gPppoeProtocol = {
    .ImageHandle = nullptr,
    .Handle = nullptr,
    .DeviceHandle = DeviceHandle,
    .PPPOEInit = PPPOEInit,
    .Discovery = Discovery,
    .Session = Session,
    .PPPOE_Stop = PPPOE_Stop,
};

EFI_STATUS EFIAPI DeviceHandle(PPPOE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_MANAGED_NETWORK_PROTOCOL::kServiceBindingGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) Trace("Error: Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI PPPOEInit(PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_SERVICE** service,
                            PPPOE_CONFIG_DATA* config) {
  Trace("PPPOE Start\n");
  if (!device) return EFI_ABORTED;
  if (!self || !service || !config) return EFI_INVALID_PARAMETER;
  // The authentication records keep 32 bytes of each.
  if (!CredentialsFit(config)) {
    Trace("PPPOE account or password longer than %d characters\n", kPppoeCredentialLength);
    return EFI_INVALID_PARAMETER;
  }
  auto made = AllocatePool<PPPOE_SERVICE>(sizeof(PPPOE_SERVICE));
  if (!made) return Failed("PPPOE Environment Init Fail = %r\n", EFI_OUT_OF_RESOURCES);
  const EFI_STATUS status = SetUp(self, device, made.get(), config);
  if (EFI_ERROR(status)) {
    ReleaseService(made.release());
    *service = nullptr;
    return status;
  }
  *service = made.release();
  Trace("PPPOE Environment Success\n");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PPPOE_Stop(PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!service) return EFI_INVALID_PARAMETER;
  Trace("PPPOE_Stop start\n");
  PPPOE_DeactivateSession();
  // A failed switch back is reported, but the connection is stopped all the same.
  const EFI_STATUS status = PPPOE_ConfigureMnp(service, kPppoeDiscoveryEtherType);
  if (EFI_ERROR(status)) Trace("Change Discovery Mode = %r\n", status);
  Trace("PPPOE Stop\n");
  PPPOETerminate(service);
  // The timer goes whether or not a receive was ever posted, so that no tick outlives the connection.
  if (service->Timer) {
    gBS->SetTimer(service->Timer, TimerCancel, 0);
    gBS->CloseEvent(service->Timer);
    service->Timer = nullptr;
  }
  if (PPPOE_RX_CONTEXT* rx = service->RxContext) {
    service->Mnp->Cancel(service->Mnp, &rx->Token);
    gBS->CloseEvent(rx->Token.Event);
    gBS->FreePool(rx);
    service->RxContext = nullptr;
    service->LastRxToken = nullptr;
  }
  return status;
}
