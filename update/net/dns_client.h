// The DNS client: resolves the update server's host name to one IPv4 address with a single query to one name server,
// over a UDPv4 child on the chosen network device. The address goes to gResolvedServerAddress, where the HTTP client
// takes it from.
//
// Every DNSInit makes a new transfer record and makes it the current one; the later steps work on the current one.
// Queries are strictly one after another.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "update/net/protocols.h"

// The transfer record: a UDPv4 child, its two tokens and the addresses that the query goes between.
struct UDP4_PACK {
  EFI_EVENT_NOTIFY TxNotify;
  EFI_EVENT_NOTIFY RxNotify;
  EFI_UDP4_PROTOCOL* Udp4;
  EFI_HANDLE UdpInstanceHandle;
  EFI_SERVICE_BINDING_PROTOCOL* UdpSb;
  EFI_UDP4_COMPLETION_TOKEN TransmitToken;
  EFI_UDP4_COMPLETION_TOKEN ReceiveToken;
  EFI_UDP4_TRANSMIT_DATA TxData;
  EFI_UDP4_RECEIVE_DATA RxData;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS RemoteAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT8 TxFlag;
  UINT8 RxFlag;
  UINT16 RemotePort;
};

// One instance of the client, made by DNSInit and kept until the driver ends.
struct DNS_PRIVATE_DATA {
  EFI_IP4_IPCONFIG_DATA* Ip4ConfigData;  // Null on a PPPoE link.
  UDP4_PACK* Udp4Pack;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_UDP4_CONFIG_DATA* Udp4CfgData;
  UINT16 TransactionId;
};

inline constexpr UINT16 kDnsServerPort = 53;
// The largest query and the longest label that the client sends.
inline constexpr size_t kDnsMaxQueryLength = 128;
inline constexpr size_t kDnsMaxLabelLength = 30;

// The device that the network client last connected on; the HTTP client's connect writes it too.
extern EFI_HANDLE gNetworkDeviceHandle;

EFI_STATUS EFIAPI DNSDeviceHandle(DNS_CLIENT_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
EFI_STATUS EFIAPI DNSInit(DNS_CLIENT_PROTOCOL* self, DNS_PRIVATE_DATA** instance, EFI_IPv4_ADDRESS* subnet_mask);
EFI_STATUS EFIAPI DNSConnect(DNS_CLIENT_PROTOCOL* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config,
                             DNS_PRIVATE_DATA* instance);
EFI_STATUS EFIAPI DNS_GetIPbyName(DNS_CLIENT_PROTOCOL* self, DNS_PRIVATE_DATA* instance, const CHAR8* host);
EFI_STATUS EFIAPI DNS_GetIdxIPbyName(DNS_CLIENT_PROTOCOL* self, DNS_PRIVATE_DATA* instance);

// A standard query for the A record of `host`, class IN, recursion desired; nothing for a name with an empty label,
// a label longer than kDnsMaxLabelLength or a query longer than kDnsMaxQueryLength.
std::optional<Buffer> BuildDnsQuery(UINT16 transaction_id, std::string_view host);

// Checks an answer to `query`, whose encoded name is `name_length` bytes without its root, and stores the first
// address of an A record of class IN in gResolvedServerAddress. Returns EFI_SUCCESS, or kDnsAnswerRejected with the
// store left as it was.
EFI_STATUS DNS_ParseAnswer(Bytes query, size_t name_length, Bytes answer);
