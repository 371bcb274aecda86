// Proving the account to the peer after LCP has opened: PAP sends the account and password, CHAP answers each
// challenge with an MD5 digest of the password.
#include "platform/debug.h"
#include "update/net/pppoe/client.h"

namespace {

constexpr UINT8 kPapRequest = 1;
constexpr UINT8 kPapAck = 2;
constexpr UINT8 kPapNak = 3;
constexpr UINT8 kChapChallenge = 1;
constexpr UINT8 kChapResponse = 2;
constexpr UINT8 kChapSuccess = 3;
constexpr UINT8 kChapFailure = 4;
constexpr UINT16 kChapResponseFixed = 21;  // Header, Value-Size and the digest.
constexpr size_t kLargestChallenge = 255;

void StartIpcp(PPP_SERVICE* ppp) {
  PPP_Ipcp(ppp)->IPCPCurrentState = kStateReqSent;
  Trace("IPCP CurrentState set to REQ_SENT\n");
}

}  // namespace

EFI_STATUS PAP_Send_Authentication(PPP_SERVICE* ppp) {
  Trace("PAP Send Authentication\n");
  const PAP_SERVICE* pap = PPP_Pap(ppp);
  UINT8* frame = PPP_BuildFrame(ppp, pap->PacketLength, pap->Protocol);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  UINT8* packet = frame + kPppPacketOffset;
  const size_t room = pap->PacketLength;
  packet[0] = kPapRequest;
  packet[1] = PPP_NextIdentifier();
  PutBigEndian16(packet + 2, pap->PacketLength);
  size_t offset = kControlHeaderSize;
  const auto put = [&](Bytes bytes) {
    if (offset < room) offset += CopyBytes({packet + offset, room - offset}, bytes);
  };
  put(BytesOf(pap->LoginLength));
  put(Bytes(pap->Login, std::min<size_t>(pap->LoginLength, sizeof(pap->Login))));
  put(BytesOf(pap->PasswordLength));
  put(Bytes(pap->Password, std::min<size_t>(pap->PasswordLength, sizeof(pap->Password))));
  return PPPOE_Send_Frame(ppp->Service, frame);
}

void PPP_PAP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet) {
  Trace("PPP_PAP_Interpret\n");
  switch (packet.code) {
    case kPapAck:
      if (PPP_Ipcp(ppp)->IPCPCurrentState != kStateOpened) Trace("Authentication Success\n");
      StartIpcp(ppp);
      break;
    case kPapNak: PPP_Pap(ppp)->State = kPapRefused; break;
    case kPapRequest:  // The client never authenticates its peer.
    default: break;
  }
}

void PPP_CHAP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet) {
  ppp->LastProtocol = kPppChap;
  Trace("PPP_CHAP_Interpret\n");
  if (PPP_Lcp(ppp)->LCPCurrentState != kStateOpened) return;
  CHAP_SERVICE* chap = PPP_Chap(ppp);
  switch (packet.code) {
    case kChapChallenge: CHAP_Send_Response(ppp, packet); break;
    case kChapSuccess:
      // Only the first Success ends the authentication; a repeated one must not restart an IPCP under way.
      if (chap->Succeeded) break;
      chap->Succeeded = true;
      StartIpcp(ppp);
      break;
    case kChapFailure: chap->State = kChapRefused; break;
    default: break;
  }
}

EFI_STATUS CHAP_Send_Response(PPP_SERVICE* ppp, const ControlPacket& challenge) {
  const CHAP_SERVICE* chap = PPP_Chap(ppp);
  ByteReader in(challenge.data);
  const UINT8 value_size = in.U8();
  const Bytes value = in.Take(value_size);
  if (!in.Ok()) {
    Trace("CHAP Challenge value does not fit its packet\n");
    return EFI_INVALID_PARAMETER;
  }

  const size_t login_length = std::min<size_t>(chap->LoginLength, kPppoeCredentialLength);
  const size_t password_length = std::min<size_t>(chap->PasswordLength, kPppoeCredentialLength);
  const auto length = static_cast<UINT16>(kChapResponseFixed + login_length);
  UINT8* frame = PPP_BuildFrame(ppp, length, ppp->LastProtocol);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  UINT8* packet = frame + kPppPacketOffset;
  packet[0] = kChapResponse;
  packet[1] = challenge.identifier;
  packet[4] = kMd5DigestSize;
  Trace("Quist CHAPService->PasswordLength = %d\n", chap->PasswordLength);

  UINT8 input[1 + kPppoeCredentialLength + kLargestChallenge];
  size_t size = 0;
  input[size++] = challenge.identifier;
  size += CopyBytes({input + size, password_length}, Bytes(chap->Password, password_length));
  size += CopyBytes({input + size, value.size()}, value);
  Trace("Quist NamePacket->ValueLength = %d, Index = %d\n", value_size, size);
  MD5_Digest(input, static_cast<UINT32>(size), packet + 5);
  CopyBytes({packet + kChapResponseFixed, login_length}, Bytes(chap->Login, login_length));
  PutBigEndian16(packet + 2, length);
  return PPPOE_Send_Frame(ppp->Service, frame);
}
