// The records of one PPPoE connection: the PPPoE service over a managed-network child, and the PPP layer on top of
// it with its LCP, PAP, CHAP and IPCP records.
//
// The update flow holds a PPPOE_SERVICE between the calls of PPPOE_PROTOCOL and reads its second word, the
// managed-network child, to reset it after a failed second discovery. Everything else here is the client's own.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/network.h"
#include "update/net/protocols.h"

struct PPP_SERVICE;
struct PPPOE_SERVICE;

// PPPoE states.
inline constexpr UINT16 kPppoeIdle = 0;
inline constexpr UINT16 kPppoePadiSent = 1;
inline constexpr UINT16 kPppoePadrSent = 2;
inline constexpr UINT16 kPppoeSession = 3;
inline constexpr UINT16 kPppoeEndedByPeer = 4;

// Why a connection ended.
enum PPPOE_END_REASON : UINT16 {
  kEndNone = 0,
  kEndDiscoveryOrSession = 1,
  kEndLcpFailed = 2,
  kEndPapRefused = 3,
  kEndChapRefused = 4,
  kEndIpcpFailed = 5,
};

struct PPPOE_ADDRESS {
  EFI_MAC_ADDRESS ServerMac;
  EFI_MAC_ADDRESS ClientMac;
  UINT16 SessionId;  // The two bytes as the wire carries them.
};
static_assert(offsetof(PPPOE_ADDRESS, SessionId) == 64);

// What a posted receive carries to its notify.
struct PPPOE_RX_CONTEXT {
  void (*Handler)(PPPOE_RX_CONTEXT* context);
  PPPOE_SERVICE* Service;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token;
};

struct PPPOE_SERVICE {
  EFI_SERVICE_BINDING_PROTOCOL* MnpSb;
  EFI_MANAGED_NETWORK_PROTOCOL* Mnp;
  EFI_SERVICE_BINDING_PROTOCOL* Ip4Sb;
  void* Ip4;
  EFI_SIMPLE_NETWORK_MODE SnpMode;
  EFI_HANDLE Ip4Child;
  EFI_HANDLE MnpChild;
  EFI_HANDLE ImageHandle;
  EFI_MANAGED_NETWORK_CONFIG_DATA MnpConfigData;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* LastRxToken;
  PPPOE_RX_CONTEXT* RxContext;
  EFI_EVENT Timer;
  UINT16 PPPOEState;
  UINT16 EndReason;
  UINT32 PPPOEHostUniq;
  PPPOE_ADDRESS* Address;
  UINT8* DiscoveryFrame;
  PPP_SERVICE* Ppp;
  PPPOE_CONFIG_DATA* Config;
  void(EFIAPI* TimerNotify)(EFI_EVENT event, void* context);
  // Ticks of the 0.5 s timer since PPPOEInit: the clock of every bounded wait.
  UINT32 TickCount;
};
static_assert(offsetof(PPPOE_SERVICE, Mnp) == 8, "the update flow reads the managed network as the second word");

// PPP protocol numbers.
inline constexpr UINT16 kPppIp = 0x0021;
inline constexpr UINT16 kPppIpcp = 0x8021;
inline constexpr UINT16 kPppLcp = 0xC021;
inline constexpr UINT16 kPppPap = 0xC023;
inline constexpr UINT16 kPppChap = 0xC223;

// Which requests PPP_Output sends.
enum PPP_PHASE : UINT16 { kPhaseLcp = 1, kPhasePap = 2, kPhaseChap = 3, kPhaseIpcp = 4 };

// The automaton states of LCP and IPCP.
enum PPP_STATE : UINT8 {
  kStateInitial = 0,
  kStateStarting = 1,
  kStateClosed = 2,
  kStateStopped = 3,
  kStateClosing = 4,
  kStateStopping = 5,
  kStateReqSent = 6,
  kStateAckRcvd = 7,
  kStateAckSent = 8,
  kStateOpened = 9,
};

// The authentication that the peer asked for in its LCP Configure-Request.
enum PPP_PEER_AUTH : UINT8 { kAuthNone = 0, kAuthChap = 1, kAuthPap = 2 };

struct PPP_LIST {
  PPP_LIST* Next;
  PPP_LIST* Previous;
};

struct LCP_SERVICE {
  UINT8 Flags;
  UINT16 LCPCurrentState;
  UINT16 Mru;
  UINT16 NakLength;
  UINT16 RejectLength;
  UINT16 Protocol;
  UINT16 RequestLength;
  UINT16 RxProtocol;
  UINT16 RxLength;
  UINT8 ReceiveIdentifier;
  UINT32 MagicNumber;
  UINT16 AuthProtocol;
  UINT8 MruOption;
  UINT8* NakBuffer;
  UINT8* RejectBuffer;
  UINT16 BufferSize;  // Bytes in each of the two buffers.
  UINT8 MagicOption;  // 1 until the peer rejects the Magic-Number option.
};

inline constexpr UINT32 kLcpSignature = 'P' | 'L' << 8 | 'C' << 16 | 'P' << 24;
inline constexpr UINT32 kPapSignature = 'P' | 'P' << 8 | 'A' << 16 | 'P' << 24;
inline constexpr UINT32 kChapSignature = 'C' | 'H' << 8 | 'A' << 16 | 'P' << 24;
inline constexpr UINT32 kIpcpSignature = 'I' | 'P' << 8 | 'C' << 16 | 'P' << 24;

struct PPP_PROTOCOL_ENTRY {
  UINT32 Signature;
  PPP_LIST Link;  // First after the signature, so that an entry is found from its link.
  UINT16 Id;      // A PPP_PHASE.
  void* Data;
  LCP_SERVICE* Control;
};
static_assert(offsetof(PPP_PROTOCOL_ENTRY, Link) == 8);

struct PPP_SERVICE {
  UINT16 CurrentProtocol;
  UINT16 SessionStart;
  UINT16 LastProtocol;
  PPP_LIST Entries;
  PPPOE_ADDRESS* Address;
  PPPOE_SERVICE* Service;
  // Ticks since the last LCP Configure-Request went out, and how often the tick has sent it again.
  UINT16 LcpRequestAge;
  UINT16 LcpResends;
};

struct PAP_SERVICE {
  UINT8 State;
  UINT8 LoginLength;
  UINT8 PasswordLength;
  UINT16 PacketLength;
  UINT16 Protocol;
  UINT8 Login[kPppoeCredentialLength];
  UINT8 Password[kPppoeCredentialLength];
};

inline constexpr UINT8 kPapRequestSent = 1;
inline constexpr UINT8 kPapRefused = 3;
inline constexpr UINT16 kChapRefused = 4;

struct CHAP_SERVICE {
  UINT16 State;
  UINT16 LoginLength;
  UINT16 PasswordLength;
  UINT8 Login[41];
  UINT8 Password[41];
  // Set by the first CHAP Success; later ones are ignored.
  BOOLEAN Succeeded;
};

struct IPCP_SERVICE {
  UINT8 Flags;
  UINT8 RequestPrimaryDns;
  UINT8 RequestSecondaryDns;
  UINT8 IPCPCurrentState;
  EFI_IPv4_ADDRESS LocalAddress;
  EFI_IPv4_ADDRESS PrimaryDns;
  EFI_IPv4_ADDRESS SecondaryDns;
};
static_assert(offsetof(IPCP_SERVICE, LocalAddress) == 4 && sizeof(IPCP_SERVICE) == 16);
