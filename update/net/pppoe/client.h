// What the parts of the PPPoE client call of each other: discovery, the frame transport, the PPP layer with LCP,
// authentication and IPCP, and the session bring-up.
#pragma once

#include "platform/bytes.h"
#include "platform/protocols/pppoe_session.h"
#include "update/net/pppoe/frames.h"
#include "update/net/pppoe/service.h"

// PPPoE operations of PPPOE_PROTOCOL.
EFI_STATUS EFIAPI DeviceHandle(PPPOE_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
EFI_STATUS EFIAPI PPPOEInit(PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_SERVICE** service,
                            PPPOE_CONFIG_DATA* config);
EFI_STATUS EFIAPI Discovery(PPPOE_PROTOCOL* self, PPPOE_SERVICE* service);
EFI_STATUS EFIAPI Session(PPPOE_PROTOCOL* self, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns);
EFI_STATUS EFIAPI PPPOE_Stop(PPPOE_PROTOCOL* self, PPPOE_SERVICE* service);

// Transport (transport.cpp). A frame is a pool buffer that starts with its PPPoE header; sending takes it over.
EFI_STATUS PPPOE_ConfigureMnp(PPPOE_SERVICE* service, UINT16 ether_type);
EFI_STATUS PPPOE_Send_Frame(PPPOE_SERVICE* service, UINT8* frame);
EFI_STATUS PPPOE_PostReceive(PPPOE_SERVICE* service);
void Receive_PPPOE_Frame(PPPOE_RX_CONTEXT* context);
// A frame as it arrived, from the session's EtherType.
void PPPOE_SessionReceive(PPPOE_SERVICE* service, Bytes frame);
void EFIAPI PPPOE_TimerNotify(EFI_EVENT event, void* context);
// The 30 payload bytes of a frame's trace; bytes that the frame does not have show as 0.
void TracePayload(Bytes frame);

// Discovery (discovery.cpp).
EFI_STATUS PPPOE_AddTag(UINT8* frame, UINT16 type, Bytes value);
EFI_STATUS PPPOE_SendPadi(PPPOE_SERVICE* service);
EFI_STATUS PPPOE_SendPadr(PPPOE_SERVICE* service);
EFI_STATUS PPPOE_SendPadt(PPPOE_SERVICE* service);
void PPPOE_DiscoveryReceive(PPPOE_SERVICE* service, Bytes frame);
void PPPOETerminate(PPPOE_SERVICE* service);
void PPPOE_DiscoveryTick(PPPOE_SERVICE* service);
// One pass of a busy wait: a short delay that gives the timer and the network's notifications room to run.
void PPPOE_WaitPass();

// PPP framing and LCP (lcp.cpp).
EFI_STATUS PPP_EnvironmentInit(PPPOE_SERVICE* service);
PPP_PROTOCOL_ENTRY* PPP_FindEntry(PPP_SERVICE* ppp, UINT16 id);
LCP_SERVICE* PPP_Lcp(PPP_SERVICE* ppp);
PAP_SERVICE* PPP_Pap(PPP_SERVICE* ppp);
CHAP_SERVICE* PPP_Chap(PPP_SERVICE* ppp);
IPCP_SERVICE* PPP_Ipcp(PPP_SERVICE* ppp);
// Starts a new session's PPP: LCP in Req-Sent, and everything learnt in an earlier session forgotten.
void PPP_StartSession(PPP_SERVICE* ppp);
UINT8* PPP_BuildFrame(PPP_SERVICE* ppp, UINT16 payload_length, UINT16 protocol);
void PPP_Dispatch(PPP_SERVICE* ppp, Bytes frame);
EFI_STATUS PPP_Output(PPP_SERVICE* ppp);
UINT8 PPP_NextIdentifier();
PPP_PEER_AUTH PPP_PeerAuth();

EFI_STATUS LCP_Send_Config_Req(PPP_SERVICE* ppp);
EFI_STATUS LCP_Send_Ack(PPP_SERVICE* ppp, const ControlPacket& request);
EFI_STATUS LCP_Send_Nak(PPP_SERVICE* ppp);
EFI_STATUS LCP_Send_Reject(PPP_SERVICE* ppp);
EFI_STATUS LCP_Send_Terminate_Req(PPP_SERVICE* ppp);
EFI_STATUS LCP_Send_Terminate_Ack(PPP_SERVICE* ppp, const ControlPacket& request);
EFI_STATUS LCP_Send_Code_Reject(PPP_SERVICE* ppp, const ControlPacket& rejected);
EFI_STATUS LCP_Send_Protocol_Reject(PPP_SERVICE* ppp, Bytes payload);
EFI_STATUS LCP_Send_Echo_Reply(PPP_SERVICE* ppp, const ControlPacket& request);
// Appends an option to the Nak or Reject buffer, when it fits.
void LCP_AddToBuffer(LCP_SERVICE* lcp, UINT8* buffer, UINT16* length, Bytes option);
// Takes the received packet's protocol, identifier and length as the ones that answers go out with.
void LCP_TakeReceived(LCP_SERVICE* lcp, UINT16 protocol, const ControlPacket& packet);
// The session monitor's part of LCP: sends an unanswered Configure-Request again.
void LCP_ResendTick(PPP_SERVICE* ppp);

// Authentication (auth.cpp, md5.cpp).
EFI_STATUS PAP_Send_Authentication(PPP_SERVICE* ppp);
void PPP_PAP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet);
void PPP_CHAP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet);
EFI_STATUS CHAP_Send_Response(PPP_SERVICE* ppp, const ControlPacket& challenge);
inline constexpr size_t kMd5DigestSize = 16;
void MD5_Digest(const UINT8* input, UINT32 length, UINT8 digest[kMd5DigestSize]);

// IPCP (ipcp.cpp).
void PPP_NCP_IP_Interpret(PPP_SERVICE* ppp, const ControlPacket& packet);
EFI_STATUS NCP_IP_Send_Config_Req(PPP_SERVICE* ppp, PPP_PROTOCOL_ENTRY* entry);
// The length of the IPCP Configure-Request with the options that the peer has not rejected.
UINT16 NCP_IP_RequestLength(const IPCP_SERVICE* ipcp);

// Session (session.cpp).
void PPPOE_SessionMonitor(PPPOE_SERVICE* service);
EFI_STATUS PPPOE_PublishSession(PPPOE_SERVICE* service);
void PPPOE_DeactivateSession();
