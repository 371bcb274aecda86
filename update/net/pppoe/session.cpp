// Bringing the session up once discovery has opened it: LCP, then PAP or CHAP as the peer asked, then IPCP for the
// client's address and DNS server; and publishing the session's link-layer data for the firmware's network stack.
#include "platform/debug.h"
#include "platform/owners.h"
#include "update/net/pppoe/client.h"

namespace {

// Each phase of the bring-up waits at most this many ticks, 10 s, for the peer.
constexpr UINT32 kPhaseTicks = 20;

enum class Waited { Reached, Failed, TimedOut };

// Waits until `reached` holds. It gives up when `failed` holds, when the connection has ended for any reason, or
// when the peer has been silent for a phase's time.
template <typename Reached, typename Failed>
Waited WaitFor(PPPOE_SERVICE* service, Reached reached, Failed failed) {
  const UINT32 start = service->TickCount;
  while (!reached()) {
    PPPOE_WaitPass();
    if (failed() || service->EndReason != kEndNone) return Waited::Failed;
    if (service->TickCount - start >= kPhaseTicks) return Waited::TimedOut;
  }
  return Waited::Reached;
}

// The result of a bring-up that has ended: by the peer, or in a failed phase.
EFI_STATUS Ended(const PPPOE_SERVICE* service) {
  switch (service->EndReason) {
    case kEndLcpFailed: Trace("LCP_FAIL\n"); return EFI_UNSUPPORTED;
    case kEndPapRefused: Trace("PAP_FAIL\n"); return EFI_INVALID_PARAMETER;
    case kEndChapRefused: Trace("CHAP_FAIL\n"); return EFI_INVALID_PARAMETER;
    case kEndIpcpFailed: Trace("IPCP_FAIL\n"); return EFI_UNSUPPORTED;
    default: Trace("PPPoE session ended\n"); return EFI_ABORTED;
  }
}

EFI_STATUS Unfinished(const PPPOE_SERVICE* service, Waited waited, const char* phase) {
  if (waited == Waited::Failed) return Ended(service);
  Trace("%a: no answer from the peer\n", phase);
  return EFI_TIMEOUT;
}

EFI_STATUS OpenLink(PPPOE_SERVICE* service) {
  PPP_SERVICE* ppp = service->Ppp;
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  Trace("!!PPP LCP Configure Request!!\n");
  service->Config->CurrentProtocol = kPppLcp;
  lcp->Protocol = kPppLcp;
  PPP_Output(ppp);
  const Waited waited = WaitFor(
      service, [&] { return lcp->LCPCurrentState == kStateOpened; }, [] { return false; });
  return waited == Waited::Reached ? EFI_SUCCESS : Unfinished(service, waited, "LCP");
}

// Authenticates as the peer asked and waits until IPCP has acknowledged the peer's own request.
EFI_STATUS Authenticate(PPPOE_SERVICE* service) {
  PPP_SERVICE* ppp = service->Ppp;
  PAP_SERVICE* pap = PPP_Pap(ppp);
  CHAP_SERVICE* chap = PPP_Chap(ppp);
  const PPP_PEER_AUTH auth = PPP_PeerAuth();
  if (auth == kAuthChap) {
    Trace("!!PPP CHAP Configure Request!!\n");
    service->Config->CurrentProtocol = kPppChap;
    ppp->CurrentProtocol = kPhaseChap;
  }
  if (auth == kAuthPap) {
    Trace("!!PPP PAP Configure Request!!\n");
    service->Config->CurrentProtocol = kPppPap;
    pap->Protocol = kPppPap;
    pap->PacketLength = static_cast<UINT16>(pap->LoginLength + pap->PasswordLength + 6);
    ppp->CurrentProtocol = kPhasePap;
    PPP_Output(ppp);
  }
  const IPCP_SERVICE* ipcp = PPP_Ipcp(ppp);
  const Waited waited = WaitFor(
      service, [&] { return ipcp->IPCPCurrentState == kStateAckSent; },
      [&] {
        if (auth == kAuthPap && pap->State == kPapRefused) service->EndReason = kEndPapRefused;
        if (auth == kAuthChap && chap->State == kChapRefused) service->EndReason = kEndChapRefused;
        return service->EndReason != kEndNone;
      });
  return waited == Waited::Reached ? EFI_SUCCESS : Unfinished(service, waited, "Authentication");
}

EFI_STATUS ConfigureIp(PPPOE_SERVICE* service) {
  PPP_SERVICE* ppp = service->Ppp;
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  const IPCP_SERVICE* ipcp = PPP_Ipcp(ppp);
  Trace("!!PPP IPCP Configure Request!!\n");
  service->Config->CurrentProtocol = kPppIpcp;
  lcp->Protocol = kPppIpcp;
  lcp->RequestLength = NCP_IP_RequestLength(ipcp);
  ppp->CurrentProtocol = kPhaseIpcp;
  PPP_Output(ppp);
  const Waited waited = WaitFor(
      service, [&] { return ipcp->IPCPCurrentState == kStateOpened; }, [] { return false; });
  return waited == Waited::Reached ? EFI_SUCCESS : Unfinished(service, waited, "IPCP");
}

VELK_PPPOE_DATA* FindSessionRecord() {
  void* record = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&VELK_PPPOE_DATA::kGuid, nullptr, &record))
             ? nullptr
             : static_cast<VELK_PPPOE_DATA*>(record);
}

}  // namespace

EFI_STATUS EFIAPI Session(PPPOE_PROTOCOL*, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns) {
  Trace("PPPOE Session Phase start\n");
  if (!service || !local || !dns) return EFI_INVALID_PARAMETER;
  if (service->PPPOEState != kPppoeSession) return EFI_NOT_READY;
  EFI_STATUS status = OpenLink(service);
  if (!EFI_ERROR(status)) status = Authenticate(service);
  if (!EFI_ERROR(status)) status = ConfigureIp(service);
  if (EFI_ERROR(status)) return status;
  const IPCP_SERVICE* ipcp = PPP_Ipcp(service->Ppp);
  *local = ipcp->LocalAddress;
  *dns = ipcp->PrimaryDns;
  Trace("!!PPP Connect IpConfig!!\n");
  status = PPPOE_PublishSession(service);
  if (EFI_ERROR(status)) Trace("Init_MnpConfig = %r\n", status);
  return status;
}

void PPPOE_SessionMonitor(PPPOE_SERVICE* service) {
  PPP_SERVICE* ppp = service->Ppp;
  LCP_ResendTick(ppp);
  const auto failed = [](UINT16 state) {
    return state == kStateStarting || state == kStateClosed || state == kStateStopped;
  };
  if (failed(PPP_Lcp(ppp)->LCPCurrentState)) service->EndReason = kEndLcpFailed;
  if (failed(PPP_Ipcp(ppp)->IPCPCurrentState)) service->EndReason = kEndIpcpFailed;
}

EFI_STATUS PPPOE_PublishSession(PPPOE_SERVICE* service) {
  void* found = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&VELK_PPPOE_DATA::kGuid, nullptr, &found);
  auto* record = static_cast<VELK_PPPOE_DATA*>(found);
  if (status == EFI_NOT_FOUND) {
    auto made = AllocatePool<VELK_PPPOE_DATA>(sizeof(VELK_PPPOE_DATA));
    if (!made) return EFI_OUT_OF_RESOURCES;
    made->Active = 0;
    EFI_HANDLE handle = service->ImageHandle;
    status = gBS->InstallProtocolInterface(&handle, &VELK_PPPOE_DATA::kGuid, EFI_NATIVE_INTERFACE, made.get());
    Trace("VelkPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) return status;
    record = made.release();
  } else if (EFI_ERROR(status)) {
    Trace("VelkPppoeData LocateProtocol fail Status=%r\n", status);
    return status;
  }
  const PPPOE_ADDRESS& address = *service->Address;
  record->EtherType = kPppoeSessionEtherType;
  record->VersionType = kPppoeVersionType;
  record->Code = kCodeSession;
  CopyBytes(record->SessionId, BytesOf(address.SessionId));
  record->PppProtocol = kPppIpv4Protocol;
  CopyBytes(record->ClientAddress, BytesAt(address.ClientMac.Addr, kMacSize));
  CopyBytes(record->ServerAddress, BytesAt(address.ServerMac.Addr, kMacSize));
  // Last, so that a reader that sees the session active sees all of it.
  record->Active = 1;
  const UINT8* c = record->ClientAddress;
  const UINT8* s = record->ServerAddress;
  Trace("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", c[0], c[1], c[2], c[3], c[4], c[5]);
  Trace("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", s[0], s[1], s[2], s[3], s[4], s[5]);
  return EFI_SUCCESS;
}

void PPPOE_DeactivateSession() {
  if (VELK_PPPOE_DATA* record = FindSessionRecord()) record->Active = 0;
}
