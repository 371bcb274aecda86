// The PPP layer: its records, the framing of PPP packets in session frames, the dispatch of received ones by
// protocol, and the Link Control Protocol with its option checks and control packets, which IPCP shares.
#include "platform/debug.h"
#include "platform/owners.h"
#include "update/net/net_random.h"
#include "update/net/pppoe/client.h"

namespace {

// LCP options.
constexpr UINT8 kOptionMru = 1;
constexpr UINT8 kOptionAccm = 2;
constexpr UINT8 kOptionAuthentication = 3;
constexpr UINT8 kOptionMagicNumber = 5;
constexpr UINT8 kOptionProtocolCompression = 7;
constexpr UINT8 kOptionAddressCompression = 8;
constexpr UINT8 kOptionFcsAlternatives = 9;
constexpr UINT8 kMruOptionSize = 4;
constexpr UINT8 kMagicOptionSize = 6;

constexpr UINT8 kNakDue = 0x02;
constexpr UINT8 kRejectDue = 0x01;
constexpr UINT16 kSmallestMru = 128;
constexpr size_t kEchoRequestMinimum = 8;  // Header and magic number.

// An unanswered Configure-Request goes out again after this many ticks, this many times; then LCP gives up.
constexpr UINT16 kLcpResendTicks = 2;
constexpr UINT16 kLcpMaxResends = 5;

// One counter for the identifiers of all requests.
UINT8 gRequestIdentifier = 0;
PPP_PEER_AUTH gPeerAuth = kAuthNone;

enum class Checked { AckSent, NakOrRejectSent, NotSent };

PPP_PROTOCOL_ENTRY* EntryOf(PPP_LIST* link) {
  return reinterpret_cast<PPP_PROTOCOL_ENTRY*>(reinterpret_cast<UINT8*>(link) - offsetof(PPP_PROTOCOL_ENTRY, Link));
}

PPP_PROTOCOL_ENTRY* AddEntry(PPP_SERVICE* ppp, UINT32 signature, UINT16 id, size_t data_size) {
  auto entry = AllocatePool<PPP_PROTOCOL_ENTRY>(sizeof(PPP_PROTOCOL_ENTRY));
  auto data = AllocatePool(data_size);
  if (!entry || !data) return nullptr;
  entry->Signature = signature;
  entry->Id = id;
  entry->Data = data.release();
  entry->Link.Next = &ppp->Entries;
  entry->Link.Previous = ppp->Entries.Previous;
  ppp->Entries.Previous->Next = &entry->Link;
  ppp->Entries.Previous = &entry->Link;
  return entry.release();
}

void ResetLcp(LCP_SERVICE* lcp, const PPPOE_CONFIG_DATA* config) {
  lcp->Protocol = config->CurrentProtocol;
  lcp->RequestLength = config->RequestLength;
  lcp->MruOption = config->MruOption;
  lcp->Mru = config->MruOption && config->Mru ? config->Mru : kPppoeMtu;
  lcp->MagicOption = 1;
  lcp->NakLength = 0;
  lcp->RejectLength = 0;
}

void ResetIpcp(IPCP_SERVICE* ipcp, const PPPOE_CONFIG_DATA* config) {
  *ipcp = {};
  ipcp->RequestPrimaryDns = 1;
  ipcp->RequestSecondaryDns = 1;
  ipcp->PrimaryDns = config->PrimaryDns;
  ipcp->SecondaryDns = config->SecondaryDns;
}

void CopyCredential(UINT8* to, size_t size, const CHAR8* text, size_t length) {
  CopyBytes({to, size}, BytesAt(text, std::min(length, size)));
}

void ChangePhaseFor(PPP_SERVICE* ppp, UINT16 protocol) {
  if (protocol == kPppLcp) ppp->CurrentProtocol = kPhaseLcp;
  if (protocol == kPppIpcp) ppp->CurrentProtocol = kPhaseIpcp;
}

// A control packet in a new frame; the parts follow the header and are cut at the payload's end.
EFI_STATUS SendControl(PPP_SERVICE* ppp, UINT16 protocol, UINT16 payload, UINT8 code, UINT8 identifier, UINT16 length,
                       std::initializer_list<Bytes> parts) {
  UINT8* frame = PPP_BuildFrame(ppp, payload, protocol);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  UINT8* packet = frame + kPppPacketOffset;
  packet[0] = code;
  packet[1] = identifier;
  PutBigEndian16(packet + 2, length);
  size_t offset = kControlHeaderSize;
  for (const Bytes part : parts) {
    if (offset < payload) offset += CopyBytes({packet + offset, payload - offset}, part);
  }
  return PPPOE_Send_Frame(ppp->Service, frame);
}

void OpenLcp(PPP_SERVICE* ppp, LCP_SERVICE* lcp) {
  lcp->LCPCurrentState = kStateOpened;
  // Without authentication IPCP begins at once, as it would after an accepted PAP request.
  if (gPeerAuth == kAuthNone) {
    PPP_Ipcp(ppp)->IPCPCurrentState = kStateReqSent;
    Trace("IPCP CurrentState set to REQ_SENT\n");
  }
}

Checked SentAs(EFI_STATUS status, Checked checked) { return EFI_ERROR(status) ? Checked::NotSent : checked; }

Checked LCP_Configure_Req_Check(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP_Configure_Req_Check\n");
  lcp->Flags = 0;
  lcp->NakLength = 0;
  lcp->RejectLength = 0;
  gPeerAuth = kAuthNone;
  for (const Option& option : ReadOptions(packet.data)) {
    switch (option.type) {
      case kOptionMru:
      case kOptionAccm:
      case kOptionProtocolCompression:
      case kOptionAddressCompression:
      case kOptionFcsAlternatives: break;
      case kOptionAuthentication: {
        const UINT16 protocol =
            option.value.size() >= 2 ? static_cast<UINT16>(option.value[0] << 8 | option.value[1]) : UINT16{0};
        if (protocol == kPppChap) {
          Trace("PPP_CHAP_PROTOCOL\n");
          gPeerAuth = kAuthChap;
        } else if (protocol == kPppPap) {
          Trace("PPP_PAP_PROTOCOL\n");
          gPeerAuth = kAuthPap;
        } else {
          UINT8 nak[4] = {kOptionAuthentication, 4};
          PutBigEndian16(nak + 2, lcp->AuthProtocol);
          LCP_AddToBuffer(lcp, lcp->NakBuffer, &lcp->NakLength, nak);
          lcp->Flags |= kNakDue;
        }
        break;
      }
      case kOptionMagicNumber:
        if (option.value.size() == 4 && BigEndian32(option.value) == lcp->MagicNumber) {
          UINT8 nak[kMagicOptionSize] = {kOptionMagicNumber, kMagicOptionSize};
          PutBigEndian32(nak + 2, NetRandom());
          LCP_AddToBuffer(lcp, lcp->NakBuffer, &lcp->NakLength, nak);
          lcp->Flags |= kNakDue;
        }
        break;
      default: LCP_AddToBuffer(lcp, lcp->RejectBuffer, &lcp->RejectLength, option.whole); lcp->Flags |= kRejectDue;
    }
  }
  if (lcp->Flags & kNakDue) {
    const EFI_STATUS status = LCP_Send_Nak(ppp);
    lcp->NakLength = 0;
    return SentAs(status, Checked::NakOrRejectSent);
  }
  if (lcp->Flags & kRejectDue) {
    const EFI_STATUS status = LCP_Send_Reject(ppp);
    lcp->RejectLength = 0;
    return SentAs(status, Checked::NakOrRejectSent);
  }
  return SentAs(LCP_Send_Ack(ppp, packet), Checked::AckSent);
}

// Takes the peer's suggestions into the next request; 3 when a looped-back magic number was answered.
UINT8 LCP_Configure_Nak_Check(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  lcp->NakLength = 0;
  bool nak_due = false;
  for (const Option& option : ReadOptions(packet.data)) {
    if (option.type == kOptionMagicNumber && option.value.size() == 4 &&
        BigEndian32(option.value) == lcp->MagicNumber) {
      UINT8 nak[kMagicOptionSize] = {kOptionMagicNumber, kMagicOptionSize};
      PutBigEndian32(nak + 2, NetRandom());
      LCP_AddToBuffer(lcp, lcp->NakBuffer, &lcp->NakLength, nak);
      nak_due = true;
    }
    if (option.type == kOptionMru && option.value.size() == 2) {
      const UINT16 suggested = static_cast<UINT16>(option.value[0] << 8 | option.value[1]);
      if (suggested >= kSmallestMru && suggested <= lcp->BufferSize) lcp->Mru = suggested;
    }
  }
  if (!nak_due) return 0;
  LCP_Send_Nak(ppp);
  lcp->NakLength = 0;
  return 3;
}

// Leaves the rejected options out of the next request.
void LCP_Configure_Reject_Check(LCP_SERVICE* lcp, const ControlPacket& packet) {
  for (const Option& option : ReadOptions(packet.data)) {
    if (option.type == kOptionMru && lcp->MruOption) {
      lcp->MruOption = 0;
      lcp->RequestLength -= kMruOptionSize;
    }
    if (option.type == kOptionMagicNumber && lcp->MagicOption && lcp->MagicNumber) {
      lcp->MagicOption = 0;
      lcp->RequestLength -= kMagicOptionSize;
    }
  }
}

// The answers that every state from Req-Sent to Opened gives alike.
bool CommonAnswer(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  switch (packet.code) {
    case kEchoRequest: LCP_Send_Echo_Reply(ppp, packet); return true;
    case kDiscardRequest: return true;
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
    case kTerminateRequest:
    case kTerminateAck:
    case kCodeReject:
    case kEchoReply: return false;
    default: LCP_Send_Code_Reject(ppp, packet); return true;
  }
}

void LcpClosing(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Closing State\n");
  switch (packet.code) {
    case kTerminateRequest: LCP_Send_Terminate_Ack(ppp, packet); break;
    case kTerminateAck:
    case kCodeReject: lcp->LCPCurrentState = kStateClosed; break;
    case kEchoReply:
    case kProtocolReject: LCP_Send_Code_Reject(ppp, packet); break;
    default:
      if (packet.code == 0 || packet.code > kDiscardRequest) LCP_Send_Code_Reject(ppp, packet);
  }
}

void LcpStopping(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Stopping State\n");
  switch (packet.code) {
    case kTerminateRequest:
      if (!EFI_ERROR(LCP_Send_Terminate_Ack(ppp, packet))) lcp->LCPCurrentState = kStateStarting;
      break;
    case kTerminateAck:
    case kCodeReject: lcp->LCPCurrentState = kStateStopped; break;
    case kEchoReply:
    case kProtocolReject: LCP_Send_Code_Reject(ppp, packet); break;
    default:
      if (packet.code == 0 || packet.code > kDiscardRequest) LCP_Send_Code_Reject(ppp, packet);
  }
}

void LcpReqSent(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Req Sent State\n");
  if (CommonAnswer(ppp, lcp, packet)) return;
  switch (packet.code) {
    case kConfigureRequest:
      if (LCP_Configure_Req_Check(ppp, lcp, packet) == Checked::AckSent) lcp->LCPCurrentState = kStateAckSent;
      break;
    case kConfigureAck: lcp->LCPCurrentState = kStateAckRcvd; break;
    case kConfigureNak:
      LCP_Configure_Nak_Check(ppp, lcp, packet);
      LCP_Send_Config_Req(ppp);
      break;
    case kConfigureReject:
      LCP_Configure_Reject_Check(lcp, packet);
      LCP_Send_Config_Req(ppp);
      break;
    case kTerminateRequest: LCP_Send_Terminate_Ack(ppp, packet); break;
    case kCodeReject: lcp->LCPCurrentState = kStateStopped; break;
    case kEchoReply: LCP_Send_Code_Reject(ppp, packet); break;
  }
}

void LcpAckRcvd(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Ack Rcvd State\n");
  if (CommonAnswer(ppp, lcp, packet)) return;
  switch (packet.code) {
    case kConfigureRequest:
      if (LCP_Configure_Req_Check(ppp, lcp, packet) == Checked::AckSent) {
        Trace("Quist Set LCPCurrentState to OPENED\n");
        OpenLcp(ppp, lcp);
      }
      break;
    case kConfigureAck:
      LCP_Send_Config_Req(ppp);
      lcp->LCPCurrentState = kStateReqSent;
      break;
    case kConfigureNak:
      if (LCP_Configure_Nak_Check(ppp, lcp, packet) != 3) {
        LCP_Send_Config_Req(ppp);
        lcp->LCPCurrentState = kStateReqSent;
      }
      break;
    case kConfigureReject:
      LCP_Configure_Reject_Check(lcp, packet);
      LCP_Send_Config_Req(ppp);
      lcp->LCPCurrentState = kStateReqSent;
      break;
    case kTerminateRequest:
      if (!EFI_ERROR(LCP_Send_Terminate_Ack(ppp, packet))) lcp->LCPCurrentState = kStateReqSent;
      break;
    case kTerminateAck: lcp->LCPCurrentState = kStateReqSent; break;
    case kCodeReject: lcp->LCPCurrentState = kStateStopped; break;
    case kEchoReply: LCP_Send_Code_Reject(ppp, packet); break;
  }
}

void LcpAckSent(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Ack Sent State\n");
  if (CommonAnswer(ppp, lcp, packet)) return;
  switch (packet.code) {
    case kConfigureRequest:
      if (LCP_Configure_Req_Check(ppp, lcp, packet) != Checked::AckSent) lcp->LCPCurrentState = kStateReqSent;
      break;
    case kConfigureAck:
      Trace("Set LCPCurrentState to OPEND\n");
      OpenLcp(ppp, lcp);
      break;
    case kConfigureNak:
      if (LCP_Configure_Nak_Check(ppp, lcp, packet) != 3) LCP_Send_Config_Req(ppp);
      break;
    case kConfigureReject:
      LCP_Configure_Reject_Check(lcp, packet);
      LCP_Send_Config_Req(ppp);
      break;
    case kTerminateRequest:
      if (!EFI_ERROR(LCP_Send_Terminate_Ack(ppp, packet))) lcp->LCPCurrentState = kStateReqSent;
      break;
    case kTerminateAck: break;
    case kCodeReject: lcp->LCPCurrentState = kStateStopped; break;
    case kEchoReply: LCP_Send_Code_Reject(ppp, packet); break;
  }
}

void LcpOpened(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet) {
  Trace("LCP Open State\n");
  Trace("received LCP code is %d\n", packet.code);
  if (CommonAnswer(ppp, lcp, packet)) return;
  switch (packet.code) {
    case kConfigureRequest: {
      LCP_Send_Config_Req(ppp);
      const Checked checked = LCP_Configure_Req_Check(ppp, lcp, packet);
      if (checked == Checked::AckSent) lcp->LCPCurrentState = kStateAckSent;
      if (checked == Checked::NakOrRejectSent) lcp->LCPCurrentState = kStateReqSent;
      break;
    }
    case kConfigureAck:
    case kTerminateAck:
      if (!EFI_ERROR(LCP_Send_Config_Req(ppp))) lcp->LCPCurrentState = kStateReqSent;
      break;
    case kConfigureNak:
      if (LCP_Configure_Nak_Check(ppp, lcp, packet) == 0 && !EFI_ERROR(LCP_Send_Config_Req(ppp))) {
        lcp->LCPCurrentState = kStateReqSent;
      }
      break;
    case kConfigureReject:
      LCP_Configure_Reject_Check(lcp, packet);
      if (!EFI_ERROR(LCP_Send_Config_Req(ppp))) lcp->LCPCurrentState = kStateReqSent;
      break;
    case kTerminateRequest:
      lcp->LCPCurrentState = kStateStopping;
      LCP_Send_Terminate_Ack(ppp, packet);
      break;
    case kCodeReject:
      if (!EFI_ERROR(LCP_Send_Terminate_Req(ppp))) lcp->LCPCurrentState = kStateStopping;
      break;
    case kEchoReply: break;
  }
}

using LcpHandler = void (*)(PPP_SERVICE* ppp, LCP_SERVICE* lcp, const ControlPacket& packet);

struct LcpStateEntry {
  UINT16 state;
  LcpHandler handler;
};

constexpr UINT16 kEndOfStates = 0xFF;

// Starting, Stopped and Closed ignore everything; the session monitor takes them as a failed link.
constexpr LcpStateEntry kLcpStates[] = {
    {kStateStarting, nullptr},   {kStateStopped, nullptr},      {kStateClosed, nullptr},
    {kStateClosing, LcpClosing}, {kStateStopping, LcpStopping}, {kStateReqSent, LcpReqSent},
    {kStateAckRcvd, LcpAckRcvd}, {kStateAckSent, LcpAckSent},   {kStateOpened, LcpOpened},
    {kEndOfStates, nullptr},
};

void PPP_LCP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  LCP_TakeReceived(lcp, ppp->LastProtocol, packet);
  Trace("LCPCurrentState = %x\n", lcp->LCPCurrentState);
  Trace("PPP_LCP_Interpret\n");
  if (packet.code == kEchoRequest && packet.length < kEchoRequestMinimum) return Trace("Echo-Request too short\n");
  for (const LcpStateEntry& entry : kLcpStates) {
    if (entry.state == kEndOfStates) return;
    if (entry.state != lcp->LCPCurrentState) continue;
    if (entry.handler) entry.handler(ppp, lcp, packet);
    return;
  }
}

EFI_STATUS LCP_Output(PPP_SERVICE* ppp) {
  Trace("PPP LCP Configure Request\n");
  return LCP_Send_Config_Req(ppp);
}

}  // namespace

PPP_PROTOCOL_ENTRY* PPP_FindEntry(PPP_SERVICE* ppp, UINT16 id) {
  for (PPP_LIST* link = ppp->Entries.Next; link != &ppp->Entries; link = link->Next) {
    if (EntryOf(link)->Id == id) return EntryOf(link);
  }
  return nullptr;
}

LCP_SERVICE* PPP_Lcp(PPP_SERVICE* ppp) { return static_cast<LCP_SERVICE*>(PPP_FindEntry(ppp, kPhaseLcp)->Data); }
PAP_SERVICE* PPP_Pap(PPP_SERVICE* ppp) { return static_cast<PAP_SERVICE*>(PPP_FindEntry(ppp, kPhasePap)->Data); }
CHAP_SERVICE* PPP_Chap(PPP_SERVICE* ppp) { return static_cast<CHAP_SERVICE*>(PPP_FindEntry(ppp, kPhaseChap)->Data); }
IPCP_SERVICE* PPP_Ipcp(PPP_SERVICE* ppp) { return static_cast<IPCP_SERVICE*>(PPP_FindEntry(ppp, kPhaseIpcp)->Data); }

UINT8 PPP_NextIdentifier() { return ++gRequestIdentifier; }
PPP_PEER_AUTH PPP_PeerAuth() { return gPeerAuth; }

EFI_STATUS PPP_EnvironmentInit(PPPOE_SERVICE* service) {
  Trace("PPP Environment Init\n");
  PPP_SERVICE* ppp = service->Ppp;
  const PPPOE_CONFIG_DATA* config = service->Config;
  ppp->Entries.Next = ppp->Entries.Previous = &ppp->Entries;
  PPP_PROTOCOL_ENTRY* lcp_entry = AddEntry(ppp, kLcpSignature, kPhaseLcp, sizeof(LCP_SERVICE));
  PPP_PROTOCOL_ENTRY* pap_entry = lcp_entry ? AddEntry(ppp, kPapSignature, kPhasePap, sizeof(PAP_SERVICE)) : nullptr;
  PPP_PROTOCOL_ENTRY* chap_entry =
      pap_entry ? AddEntry(ppp, kChapSignature, kPhaseChap, sizeof(CHAP_SERVICE)) : nullptr;
  PPP_PROTOCOL_ENTRY* ipcp_entry =
      chap_entry ? AddEntry(ppp, kIpcpSignature, kPhaseIpcp, sizeof(IPCP_SERVICE)) : nullptr;
  if (!ipcp_entry) {
    Trace("EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto* lcp = static_cast<LCP_SERVICE*>(lcp_entry->Data);
  lcp_entry->Control = lcp;
  pap_entry->Control = chap_entry->Control = ipcp_entry->Control = lcp;
  ResetLcp(lcp, config);
  lcp->BufferSize = lcp->Mru;
  lcp->NakBuffer = AllocatePool(lcp->BufferSize).release();
  lcp->RejectBuffer = AllocatePool(lcp->BufferSize).release();
  if (!lcp->NakBuffer || !lcp->RejectBuffer) {
    Trace("EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  lcp->MagicNumber = NetRandom();
  lcp->AuthProtocol = kPppPap;

  auto* pap = static_cast<PAP_SERVICE*>(pap_entry->Data);
  pap->LoginLength = config->LoginLength;
  pap->PasswordLength = config->PasswordLength;
  CopyCredential(pap->Login, sizeof(pap->Login), config->Login_Name, config->LoginLength);
  CopyCredential(pap->Password, sizeof(pap->Password), config->Login_Password, config->PasswordLength);
  auto* chap = static_cast<CHAP_SERVICE*>(chap_entry->Data);
  chap->LoginLength = config->LoginLength;
  chap->PasswordLength = config->PasswordLength;
  CopyCredential(chap->Login, sizeof(chap->Login), config->Login_Name, config->LoginLength);
  CopyCredential(chap->Password, sizeof(chap->Password), config->Login_Password, config->PasswordLength);
  ResetIpcp(static_cast<IPCP_SERVICE*>(ipcp_entry->Data), config);
  gPeerAuth = kAuthNone;
  return EFI_SUCCESS;
}

void PPP_StartSession(PPP_SERVICE* ppp) {
  const PPPOE_CONFIG_DATA* config = ppp->Service->Config;
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  ResetLcp(lcp, config);
  lcp->Mru = std::min(lcp->Mru, lcp->BufferSize);
  lcp->LCPCurrentState = kStateReqSent;
  PPP_Pap(ppp)->State = 0;
  CHAP_SERVICE* chap = PPP_Chap(ppp);
  chap->State = 0;
  chap->Succeeded = false;
  ResetIpcp(PPP_Ipcp(ppp), config);
  gPeerAuth = kAuthNone;
  ppp->SessionStart = 1;
  ppp->CurrentProtocol = kPhaseLcp;
  ppp->LcpRequestAge = 0;
  ppp->LcpResends = 0;
}

UINT8* PPP_BuildFrame(PPP_SERVICE* ppp, UINT16 payload_length, UINT16 protocol) {
  auto frame = AllocatePool(kPppPacketOffset + payload_length);
  if (!frame) return nullptr;
  auto* header = reinterpret_cast<PPPOE_FRAME_HEADER*>(frame.get());
  const PPPOE_ADDRESS& address = *ppp->Address;
  CopyBytes(header->Destination, BytesAt(address.ServerMac.Addr, kMacSize));
  CopyBytes(header->Source, BytesAt(address.ClientMac.Addr, kMacSize));
  PutBigEndian16(header->EtherType, kPppoeSessionEtherType);
  header->VersionType = kPppoeVersionType;
  header->Code = kCodeSession;
  CopyBytes(header->SessionId, BytesOf(address.SessionId));
  PutBigEndian16(header->Length, static_cast<UINT16>(payload_length + kPppProtocolSize));
  PutBigEndian16(frame.get() + kFrameHeaderSize, protocol);
  return frame.release();
}

void PPP_Dispatch(PPP_SERVICE* ppp, Bytes frame) {
  const FrameReading reading = ReadPppoeFrame(frame);
  if (reading.fault != FrameFault::None) return;
  const Bytes payload = reading.frame.payload;
  const auto protocol = ReadPppProtocol(payload);
  if (!protocol) return;
  if (*protocol == kPppIp) {
    ppp->LastProtocol = kPppIp;
    return;
  }
  if (*protocol != kPppIpcp && *protocol != kPppLcp && *protocol != kPppPap && *protocol != kPppChap) {
    LCP_Send_Protocol_Reject(ppp, payload);
    return;
  }
  const auto packet = ReadControlPacket(payload);
  if (!packet) return Trace("PPP packet length does not fit its frame\n");
  ppp->LastProtocol = *protocol;
  switch (*protocol) {
    case kPppIpcp: return PPP_NCP_IP_Interpret(ppp, *packet);
    case kPppLcp: return PPP_LCP_Interpret(ppp, *packet);
    case kPppPap: return PPP_PAP_Interpret(ppp, *packet);
    default: return PPP_CHAP_Interpret(ppp, *packet);
  }
}

EFI_STATUS PPP_Output(PPP_SERVICE* ppp) {
  const UINT16 lcp_state = PPP_Lcp(ppp)->LCPCurrentState;
  switch (ppp->CurrentProtocol) {
    case kPhaseLcp: {
      EFI_STATUS status = EFI_SUCCESS;
      if (lcp_state == kStateClosed || lcp_state == kStateOpened) status = LCP_Output(ppp);
      if (ppp->SessionStart == 1) status = LCP_Output(ppp);
      return status;
    }
    case kPhasePap:
      if (lcp_state != kStateOpened) return EFI_INVALID_PARAMETER;
      // Marked first, so that a refusal arriving before the send returns is not overwritten.
      PPP_Pap(ppp)->State = kPapRequestSent;
      return PAP_Send_Authentication(ppp);
    case kPhaseChap: return lcp_state == kStateOpened ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    case kPhaseIpcp:
      if (lcp_state != kStateOpened) return EFI_INVALID_PARAMETER;
      NCP_IP_Send_Config_Req(ppp, PPP_FindEntry(ppp, kPhaseIpcp));
      return EFI_SUCCESS;
    default: return EFI_INVALID_PARAMETER;
  }
}

void LCP_TakeReceived(LCP_SERVICE* lcp, UINT16 protocol, const ControlPacket& packet) {
  lcp->ReceiveIdentifier = packet.identifier;
  lcp->RxProtocol = protocol;
  lcp->RxLength = packet.length;
}

void LCP_AddToBuffer(LCP_SERVICE* lcp, UINT8* buffer, UINT16* length, Bytes option) {
  if (!Fits(*length, option.size(), lcp->BufferSize)) return;
  *length = static_cast<UINT16>(*length + CopyBytes({buffer + *length, option.size()}, option));
}

EFI_STATUS LCP_Send_Config_Req(PPP_SERVICE* ppp) {
  Trace("LCP Send Config Req\n");
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  UINT8 options[kMruOptionSize + kMagicOptionSize] = {};
  UINT16 size = 0;
  if (lcp->MruOption) {
    options[0] = kOptionMru;
    options[1] = kMruOptionSize;
    PutBigEndian16(options + 2, lcp->Mru);
    size += kMruOptionSize;
  }
  if (lcp->MagicOption && lcp->MagicNumber != 0) {
    const UINT32 magic = NetRandom();
    UINT8* option = options + size;
    option[0] = kOptionMagicNumber;
    option[1] = kMagicOptionSize;
    CopyBytes({option + 2, 4}, BytesOf(magic));
    size += kMagicOptionSize;
  }
  if (kControlHeaderSize + size != lcp->RequestLength) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = SendControl(ppp, lcp->Protocol, lcp->RequestLength, kConfigureRequest, PPP_NextIdentifier(),
                                        lcp->RequestLength, {Bytes(options, size)});
  if (!EFI_ERROR(status)) ppp->LcpRequestAge = 0;
  return status;
}

EFI_STATUS LCP_Send_Ack(PPP_SERVICE* ppp, const ControlPacket& request) {
  Trace("LCP Send ACK Message\n");
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  return SendControl(ppp, lcp->RxProtocol, lcp->RxLength, kConfigureAck, lcp->ReceiveIdentifier, lcp->RxLength,
                     {request.data});
}

EFI_STATUS LCP_Send_Nak(PPP_SERVICE* ppp) {
  Trace("LCP Send NACK Message\n");
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  const UINT16 length = static_cast<UINT16>(lcp->NakLength + kControlHeaderSize);
  return SendControl(ppp, lcp->RxProtocol, length, kConfigureNak, lcp->ReceiveIdentifier, length,
                     {Bytes(lcp->NakBuffer, lcp->NakLength)});
}

EFI_STATUS LCP_Send_Reject(PPP_SERVICE* ppp) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  const UINT16 length = static_cast<UINT16>(lcp->RejectLength + kControlHeaderSize);
  return SendControl(ppp, lcp->RxProtocol, length, kConfigureReject, lcp->ReceiveIdentifier, length,
                     {Bytes(lcp->RejectBuffer, lcp->RejectLength)});
}

EFI_STATUS LCP_Send_Terminate_Req(PPP_SERVICE* ppp) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  const UINT16 payload = std::max<UINT16>(lcp->RequestLength, kControlHeaderSize);
  return SendControl(ppp, lcp->Protocol, payload, kTerminateRequest, PPP_NextIdentifier(), kControlHeaderSize, {});
}

EFI_STATUS LCP_Send_Terminate_Ack(PPP_SERVICE* ppp, const ControlPacket& request) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  ChangePhaseFor(ppp, lcp->RxProtocol);
  return SendControl(ppp, lcp->RxProtocol, lcp->RxLength, kTerminateAck, lcp->ReceiveIdentifier, lcp->RxLength,
                     {request.data});
}

EFI_STATUS LCP_Send_Code_Reject(PPP_SERVICE* ppp, const ControlPacket& rejected) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  ChangePhaseFor(ppp, lcp->RxProtocol);
  // The rejected packet is cut so that the answer stays within the MRU.
  const UINT16 length = static_cast<UINT16>(std::min<size_t>(lcp->RxLength + kControlHeaderSize, lcp->Mru));
  return SendControl(ppp, lcp->RxProtocol, length, kCodeReject, lcp->ReceiveIdentifier, length, {rejected.whole});
}

EFI_STATUS LCP_Send_Protocol_Reject(PPP_SERVICE* ppp, Bytes payload) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  // The size comes from the session frame's own length, since an unknown protocol need have no length field; the
  // answer, rejected protocol number included, is cut to the MRU.
  const size_t room = lcp->Mru > kControlHeaderSize ? lcp->Mru - kControlHeaderSize : 0;
  const Bytes rejected = payload.first(std::min(payload.size(), room));
  const UINT8 identifier = payload.size() > 3 ? payload[3] : 0;
  const auto length = static_cast<UINT16>(kControlHeaderSize + rejected.size());
  return SendControl(ppp, kPppLcp, length, kProtocolReject, identifier, length, {rejected});
}

EFI_STATUS LCP_Send_Echo_Reply(PPP_SERVICE* ppp, const ControlPacket& request) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  if (lcp->MagicNumber == 0) return EFI_ABORTED;
  Trace("LCP Send Echo Reply\n");
  const UINT32 magic = lcp->MagicNumber;
  return SendControl(ppp, lcp->RxProtocol, lcp->RxLength, kEchoReply, lcp->ReceiveIdentifier, lcp->RxLength,
                     {BytesOf(magic), request.data.subspan(std::min<size_t>(4, request.data.size()))});
}

void LCP_ResendTick(PPP_SERVICE* ppp) {
  LCP_SERVICE* lcp = PPP_Lcp(ppp);
  // Only once the bring-up has sent the first request, and only while LCP waits for the answer to it.
  if (!ppp->SessionStart || ppp->CurrentProtocol != kPhaseLcp || lcp->Protocol != kPppLcp) return;
  if (lcp->LCPCurrentState != kStateReqSent && lcp->LCPCurrentState != kStateAckSent) return;
  if (++ppp->LcpRequestAge < kLcpResendTicks) return;
  if (ppp->LcpResends >= kLcpMaxResends) {
    Trace("LCP Configure-Request unanswered\n");
    lcp->LCPCurrentState = kStateStopped;
    return;
  }
  ++ppp->LcpResends;
  Trace("LCP Configure-Request again\n");
  LCP_Send_Config_Req(ppp);
}
