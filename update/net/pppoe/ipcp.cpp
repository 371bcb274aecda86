// IPCP: the client's IPv4 address and DNS servers. It shares LCP's control record for the packet being answered and
// the Reject buffer, and LCP's senders for the answers.
#include "platform/debug.h"
#include "update/net/pppoe/client.h"

namespace {

constexpr UINT8 kOptionIpAddress = 3;
constexpr UINT8 kOptionPrimaryDns = 0x81;
constexpr UINT8 kOptionSecondaryDns = 0x83;
constexpr UINT8 kAddressOptionSize = 6;
constexpr UINT8 kRejectDue = 0x01;
constexpr UINT8 kAnswered = 0;
constexpr UINT8 kRejected = 3;

struct Ipcp {
  PPP_SERVICE* ppp;
  LCP_SERVICE* lcp;
  IPCP_SERVICE* ipcp;
};

std::optional<EFI_IPv4_ADDRESS> AddressIn(const Option& option) {
  const auto address = ReadAt<EFI_IPv4_ADDRESS>(option.value);
  if (!address || option.value.size() != sizeof(EFI_IPv4_ADDRESS)) return std::nullopt;
  return address;
}

bool IsZero(const EFI_IPv4_ADDRESS& address) { return address == EFI_IPv4_ADDRESS{}; }

void TraceAddress(const char* format, const EFI_IPv4_ADDRESS& a) {
  Trace(format, a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

void Reject(const Ipcp& at, const Option& option) {
  LCP_AddToBuffer(at.lcp, at.lcp->RejectBuffer, &at.lcp->RejectLength, option.whole);
  at.ipcp->Flags |= kRejectDue;
}

// A DNS address that the peer offers is taken; an empty one is refused.
void TakeDns(const Ipcp& at, const Option& option, EFI_IPv4_ADDRESS* to, const char* format) {
  const auto address = AddressIn(option);
  if (!address) return Reject(at, option);
  TraceAddress(format, *address);
  if (IsZero(*address)) return Reject(at, option);
  *to = *address;
}

UINT8 SendCollectedReject(const Ipcp& at) {
  if (!(at.ipcp->Flags & kRejectDue)) return kAnswered;
  LCP_Send_Reject(at.ppp);
  at.lcp->RejectLength = 0;
  return kRejected;
}

UINT8 NCP_Configure_Req_Check(const Ipcp& at, const ControlPacket& packet) {
  Trace("NCP_Configure_Req_Check\n");
  at.ipcp->Flags = 0;
  at.lcp->RejectLength = 0;
  for (const Option& option : ReadOptions(packet.data)) {
    switch (option.type) {
      case kOptionIpAddress:
        if (const auto address = AddressIn(option)) {
          TraceAddress("PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n", *address);
          // Only a first guess: once the peer has assigned an address, a repeat of its own request must not undo it.
          if (!IsZero(*address) && IsZero(at.ipcp->LocalAddress)) at.ipcp->LocalAddress = *address;
        } else {
          Reject(at, option);
        }
        break;
      case kOptionPrimaryDns:
        TakeDns(at, option, &at.ipcp->PrimaryDns, "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %d.%d.%d.%d\n");
        break;
      case kOptionSecondaryDns:
        TakeDns(at, option, &at.ipcp->SecondaryDns, "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %d.%d.%d.%d\n");
        break;
      default: Reject(at, option);
    }
  }
  if (SendCollectedReject(at) == kRejected) return kRejected;
  LCP_Send_Ack(at.ppp, packet);
  return kAnswered;
}

// Takes the addresses that the peer assigns; anything else it names is rejected.
UINT8 NCP_Configure_Nak_Check(const Ipcp& at, const ControlPacket& packet) {
  at.lcp->RejectLength = 0;
  at.ipcp->Flags = 0;
  for (const Option& option : ReadOptions(packet.data)) {
    const auto address = AddressIn(option);
    if (address && option.type == kOptionIpAddress) {
      at.ipcp->LocalAddress = *address;
    } else if (address && option.type == kOptionPrimaryDns) {
      at.ipcp->PrimaryDns = *address;
    } else if (address && option.type == kOptionSecondaryDns) {
      at.ipcp->SecondaryDns = *address;
    } else {
      Reject(at, option);
    }
  }
  return SendCollectedReject(at);
}

// Stops asking for the DNS servers that the peer refuses; kRejected when it refuses an address for the client.
UINT8 NCP_IP_Configure_Reject_Check(const Ipcp& at, const ControlPacket& packet) {
  Trace("NCP_IP_Configure_Reject_Check\n");
  Trace("(LCP_PACKET *)PacketBuffer)->Identifier = %x\n", packet.identifier);
  Trace("LCPService->ReceiveIdentifier = %x\n", at.lcp->ReceiveIdentifier);
  const size_t all = packet.data.size();
  Trace("[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x\n", all);
  UINT8 result = kAnswered;
  size_t index = 0;
  for (const Option& option : ReadOptions(packet.data)) {
    index += option.whole.size();
    const size_t left = all - index;
    switch (option.type) {
      case kOptionIpAddress:
        result = kRejected;
        Trace("[NCP_IP_Configure_Reject_Check] NCP_IP_ADDRESS, Index = %x, ALLTypeLength = %x\n", index, left);
        break;
      case kOptionPrimaryDns:
        at.ipcp->RequestPrimaryDns = 0;
        Trace("[NCP_IP_Configure_Reject_Check] NCP_PRIMARY_DNS_ADDRESS, Index = %x, ALLTypeLength = %x\n", index, left);
        break;
      case kOptionSecondaryDns:
        at.ipcp->RequestSecondaryDns = 0;
        Trace("[NCP_IP_Configure_Reject_Check] NCP_SECONDARY_DNS_ADDRESS, Index = %x, ALLTypeLength = %x\n", index,
              left);
        break;
      default: {
        UINT8 ip[4] = {};
        CopyBytes(ip, option.value);
        Trace("*(PacketBuffer + Index) = %x\n", option.type);
        Trace(
            "[NCP_IP_Configure_Reject_Check] default, IP = %d.%d.%d.%d, Index = %x, NCPData->Length = %x, "
            "ALLTypeLength = %x\n",
            ip[0], ip[1], ip[2], ip[3], index, option.whole.size(), left);
      }
    }
  }
  at.lcp->RequestLength = NCP_IP_RequestLength(at.ipcp);
  Trace("[NCP_IP_Configure_Reject_Check] Status = %x\n", result);
  return result;
}

EFI_STATUS SendRequest(const Ipcp& at) { return NCP_IP_Send_Config_Req(at.ppp, PPP_FindEntry(at.ppp, kPhaseIpcp)); }

void BothStopped(const Ipcp& at) {
  at.ipcp->IPCPCurrentState = kStateStopped;
  at.lcp->LCPCurrentState = kStateStopped;
}

void IpcpStopping(const Ipcp& at, const ControlPacket& packet) {
  switch (packet.code) {
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kEchoReply: break;
    case kConfigureReject:
      if (NCP_IP_Configure_Reject_Check(at, packet) != kRejected) BothStopped(at);
      break;
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(at.ppp, packet);
      at.ipcp->IPCPCurrentState = kStateStarting;
      at.lcp->LCPCurrentState = kStateStarting;
      break;
    case kTerminateAck: BothStopped(at); break;
    default: LCP_Send_Code_Reject(at.ppp, packet);
  }
}

void IpcpReqSent(const Ipcp& at, const ControlPacket& packet) {
  Trace("NCP_IP_Req_Sent_State\n");
  switch (packet.code) {
    case kConfigureRequest:
      if (NCP_Configure_Req_Check(at, packet) == kAnswered) at.ipcp->IPCPCurrentState = kStateAckSent;
      break;
    case kConfigureAck: at.ipcp->IPCPCurrentState = kStateAckRcvd; break;
    case kConfigureNak:
      // The request goes again with the assigned values, whatever else the Nak named.
      NCP_Configure_Nak_Check(at, packet);
      SendRequest(at);
      break;
    case kConfigureReject:
      if (NCP_IP_Configure_Reject_Check(at, packet) == kRejected) return BothStopped(at);
      SendRequest(at);
      break;
    case kTerminateRequest: LCP_Send_Terminate_Ack(at.ppp, packet); break;
    case kTerminateAck: break;
    default: LCP_Send_Code_Reject(at.ppp, packet);
  }
}

void IpcpAckRcvd(const Ipcp& at, const ControlPacket& packet) {
  switch (packet.code) {
    case kConfigureRequest:
      if (NCP_Configure_Req_Check(at, packet) == kAnswered) at.ipcp->IPCPCurrentState = kStateOpened;
      break;
    case kConfigureAck:
      if (!EFI_ERROR(SendRequest(at))) at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    case kConfigureNak:
      if (NCP_Configure_Nak_Check(at, packet) == kAnswered && !EFI_ERROR(SendRequest(at))) {
        at.ipcp->IPCPCurrentState = kStateReqSent;
      }
      break;
    case kConfigureReject:
      if (NCP_IP_Configure_Reject_Check(at, packet) == kRejected) return BothStopped(at);
      SendRequest(at);
      at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(at.ppp, packet);
      at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    case kTerminateAck: at.ipcp->IPCPCurrentState = kStateReqSent; break;
    default: LCP_Send_Code_Reject(at.ppp, packet);
  }
}

void IpcpAckSent(const Ipcp& at, const ControlPacket& packet) {
  Trace("NCP_IP_Ack_Sent_State\n");
  Trace("NCP_IP_Ack_Sent_State before switch\n");
  switch (packet.code) {
    case kConfigureRequest: {
      Trace("PPP_LCP_Configure_Request before NCP_Configure_Req_Check\n");
      const UINT8 result = NCP_Configure_Req_Check(at, packet);
      Trace("PPP_LCP_Configure_Request Status = %x\n", result);
      if (result == kRejected) at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    }
    case kConfigureAck:
      at.ipcp->IPCPCurrentState = kStateOpened;
      Trace("IPCP Current State = OPENED\n");
      break;
    case kConfigureNak: {
      Trace("PPP_LCP_Configure_Request before NCP_Configure_Nak_Check\n");
      const UINT8 result = NCP_Configure_Nak_Check(at, packet);
      Trace("NCP_Configure_Nak_Check Status = %x\n", result);
      if (result != kRejected) SendRequest(at);
      break;
    }
    case kConfigureReject: {
      Trace("PPP_LCP_Configure_Request before NCP_IP_Configure_Reject_Check\n");
      const UINT8 result = NCP_IP_Configure_Reject_Check(at, packet);
      Trace("NCP_IP_Configure_Reject_Check Status = %x\n", result);
      if (result == kRejected) return BothStopped(at);
      SendRequest(at);
      break;
    }
    case kTerminateRequest: {
      Trace("PPP_LCP_Configure_Request before LCP_Send_Terminate_Ack\n");
      const EFI_STATUS status = LCP_Send_Terminate_Ack(at.ppp, packet);
      Trace("LCP_Send_Terminate_Ack Status = %x\n", status);
      at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    }
    case kTerminateAck: Trace("PPP_LCP_Configure_Request PPP_LCP_Terminate_Ack\n"); break;
    default: Trace("PPP_LCP_Configure_Request before LCP_Send_Code_Reject\n"); LCP_Send_Code_Reject(at.ppp, packet);
  }
}

void IpcpOpened(const Ipcp& at, const ControlPacket& packet) {
  switch (packet.code) {
    case kConfigureRequest: {
      SendRequest(at);
      const UINT8 result = NCP_Configure_Req_Check(at, packet);
      at.ipcp->IPCPCurrentState = result == kRejected ? kStateReqSent : kStateAckSent;
      break;
    }
    case kConfigureAck:
    case kTerminateAck:
      if (!EFI_ERROR(SendRequest(at))) at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    case kConfigureNak:
      NCP_Configure_Nak_Check(at, packet);
      if (!EFI_ERROR(SendRequest(at))) at.ipcp->IPCPCurrentState = kStateReqSent;
      break;
    case kConfigureReject:
      if (NCP_IP_Configure_Reject_Check(at, packet) == kRejected && !EFI_ERROR(LCP_Send_Terminate_Req(at.ppp))) {
        at.ipcp->IPCPCurrentState = kStateStopping;
      }
      break;
    case kTerminateRequest:
      at.ipcp->IPCPCurrentState = kStateStopping;
      LCP_Send_Terminate_Ack(at.ppp, packet);
      break;
    default: LCP_Send_Code_Reject(at.ppp, packet);
  }
}

using IpcpHandler = void (*)(const Ipcp& at, const ControlPacket& packet);

struct IpcpStateEntry {
  UINT8 state;
  IpcpHandler handler;
};

constexpr UINT8 kEndOfStates = 0xFF;

// Until authentication has moved IPCP on, every packet is ignored.
constexpr IpcpStateEntry kIpcpStates[] = {
    {kStateInitial, nullptr},     {kStateStarting, nullptr},    {kStateClosed, nullptr},
    {kStateStopped, nullptr},     {kStateClosing, nullptr},     {kStateStopping, IpcpStopping},
    {kStateReqSent, IpcpReqSent}, {kStateAckRcvd, IpcpAckRcvd}, {kStateAckSent, IpcpAckSent},
    {kStateOpened, IpcpOpened},   {kEndOfStates, nullptr},
};

}  // namespace

UINT16 NCP_IP_RequestLength(const IPCP_SERVICE* ipcp) {
  return static_cast<UINT16>(kControlHeaderSize + kAddressOptionSize * (1 + (ipcp->RequestPrimaryDns == 1) +
                                                                        (ipcp->RequestSecondaryDns == 1)));
}

void PPP_NCP_IP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet) {
  Trace("PPP NCP IP Interpret\n");
  PPP_PROTOCOL_ENTRY* entry = PPP_FindEntry(ppp, kPhaseIpcp);
  const Ipcp at{ppp, entry->Control, static_cast<IPCP_SERVICE*>(entry->Data)};
  LCP_TakeReceived(at.lcp, ppp->LastProtocol, packet);
  for (const IpcpStateEntry& state : kIpcpStates) {
    if (state.state == kEndOfStates) return;
    if (state.state != at.ipcp->IPCPCurrentState) continue;
    if (state.handler) state.handler(at, packet);
    return;
  }
}

EFI_STATUS NCP_IP_Send_Config_Req(PPP_SERVICE* ppp, PPP_PROTOCOL_ENTRY* entry) {
  Trace("NCP_IP_Send_Config_Req\n");
  const auto* ipcp = static_cast<const IPCP_SERVICE*>(entry->Data);
  const UINT16 length = NCP_IP_RequestLength(ipcp);
  UINT8* frame = PPP_BuildFrame(ppp, length, kPppIpcp);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  UINT8* packet = frame + kPppPacketOffset;
  packet[0] = kConfigureRequest;
  packet[1] = PPP_NextIdentifier();
  PutBigEndian16(packet + 2, length);
  UINT8* option = packet + kControlHeaderSize;
  const auto put = [&](UINT8 type, const EFI_IPv4_ADDRESS& address) {
    option[0] = type;
    option[1] = kAddressOptionSize;
    CopyBytes({option + 2, sizeof(address)}, BytesOf(address));
    option += kAddressOptionSize;
  };
  put(kOptionIpAddress, ipcp->LocalAddress);
  if (ipcp->RequestPrimaryDns == 1) put(kOptionPrimaryDns, ipcp->PrimaryDns);
  if (ipcp->RequestSecondaryDns == 1) put(kOptionSecondaryDns, ipcp->SecondaryDns);
  PPPOE_Send_Frame(ppp->Service, frame);
  return EFI_SUCCESS;
}
