// The firmware's network stack as UEFI declares it: simple network, managed network, IPv4 with its configuration,
// UDPv4, TCPv4 and DHCPv4, each child-making protocol with its service binding.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/system_table.h"

inline constexpr EFI_STATUS EFI_NETWORK_UNREACHABLE = kErrorBit | 100;
inline constexpr EFI_STATUS EFI_HOST_UNREACHABLE = kErrorBit | 101;
inline constexpr EFI_STATUS EFI_PROTOCOL_UNREACHABLE = kErrorBit | 102;
inline constexpr EFI_STATUS EFI_PORT_UNREACHABLE = kErrorBit | 103;
inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kErrorBit | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = kErrorBit | 105;
inline constexpr EFI_STATUS EFI_CONNECTION_REFUSED = kErrorBit | 106;

struct EFI_MAC_ADDRESS {
  UINT8 Addr[32];
};
static_assert(sizeof(EFI_MAC_ADDRESS) == 32);

struct EFI_IPv4_ADDRESS {
  UINT8 Addr[4];

  friend constexpr bool operator==(const EFI_IPv4_ADDRESS&, const EFI_IPv4_ADDRESS&) = default;
};
static_assert(sizeof(EFI_IPv4_ADDRESS) == 4 && alignof(EFI_IPv4_ADDRESS) == 1);

union EFI_IP_ADDRESS {
  UINT32 Addr[4];
  EFI_IPv4_ADDRESS v4;
  UINT8 v6[16];
};
static_assert(sizeof(EFI_IP_ADDRESS) == 16);

// Every protocol below that makes children has one of these on the device's handle, under its own GUID.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* child);
  EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE child);
};

// Simple network

struct EFI_SIMPLE_NETWORK_MODE {
  UINT32 State;
  UINT32 HwAddressSize;
  UINT32 MediaHeaderSize;
  UINT32 MaxPacketSize;
  UINT32 NvRamSize;
  UINT32 NvRamAccessSize;
  UINT32 ReceiveFilterMask;
  UINT32 ReceiveFilterSetting;
  UINT32 MaxMCastFilterCount;
  UINT32 MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  UINT8 IfType;
  BOOLEAN MacAddressChangeable;
  BOOLEAN MultipleTxSupported;
  BOOLEAN MediaPresentSupported;
  BOOLEAN MediaPresent;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_MODE, CurrentAddress) == 552 && sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
  using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

  UINT64 Revision;
  EFI_STATUS(EFIAPI* Start)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* Initialize)(Self* self, UINTN extra_receive_buffer, UINTN extra_transmit_buffer);
  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* Shutdown)(Self* self);
  EFI_STATUS(EFIAPI* ReceiveFilters)
  (Self* self, UINT32 enable, UINT32 disable, BOOLEAN reset_multicast_filter, UINTN multicast_filter_count,
   EFI_MAC_ADDRESS* multicast_filter);
  EFI_STATUS(EFIAPI* StationAddress)(Self* self, BOOLEAN reset, EFI_MAC_ADDRESS* address);
  EFI_STATUS(EFIAPI* Statistics)(Self* self, BOOLEAN reset, UINTN* size, void* table);
  EFI_STATUS(EFIAPI* MCastIpToMac)(Self* self, BOOLEAN ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* NvData)(Self* self, BOOLEAN read_write, UINTN offset, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* GetStatus)(Self* self, UINT32* interrupt_status, void** transmitted_buffer);
  // With a header size that is not 0, the driver writes the media header from the three addresses it is given.
  EFI_STATUS(EFIAPI* Transmit)
  (Self* self, UINTN header_size, UINTN buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, UINT16* protocol);
  EFI_STATUS(EFIAPI* Receive)
  (Self* self, UINTN* header_size, UINTN* buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, UINT16* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);

// Managed network

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  UINT32 ReceivedQueueTimeoutValue;
  UINT32 TransmitQueueTimeoutValue;
  UINT16 ProtocolTypeFilter;
  BOOLEAN EnableUnicastReceive;
  BOOLEAN EnableMulticastReceive;
  BOOLEAN EnableBroadcastReceive;
  BOOLEAN EnablePromiscuousReceive;
  BOOLEAN FlushQueuesOnReset;
  BOOLEAN EnableReceiveTimestamps;
  BOOLEAN DisableBackgroundPolling;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_CONFIG_DATA) == 20);

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;  // Signalled when the receiver is done with the frame.
  UINT32 PacketLength;
  UINT32 HeaderLength;
  UINT32 AddressLength;
  UINT32 DataLength;
  BOOLEAN BroadcastFlag;
  BOOLEAN MulticastFlag;
  BOOLEAN PromiscuousFlag;
  UINT16 ProtocolType;
  void* DestinationAddress;
  void* SourceAddress;
  void* MediaHeader;
  void* PacketData;
};
static_assert(offsetof(EFI_MANAGED_NETWORK_RECEIVE_DATA, ProtocolType) == 44);
static_assert(offsetof(EFI_MANAGED_NETWORK_RECEIVE_DATA, PacketData) == 72);

struct EFI_MANAGED_NETWORK_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void* FragmentBuffer;
};

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;  // Null when the fragments hold the media header.
  EFI_MAC_ADDRESS* SourceAddress;
  UINT16 ProtocolType;
  UINT32 DataLength;  // Without the media header.
  UINT16 HeaderLength;
  UINT16 FragmentCount;
  EFI_MANAGED_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_MANAGED_NETWORK_TRANSMIT_DATA, DataLength) == 20);
static_assert(offsetof(EFI_MANAGED_NETWORK_TRANSMIT_DATA, FragmentTable) == 32);

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_COMPLETION_TOKEN) == 24);

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("7AB33A91-ACE5-4326-B572-E7EE33D39F16");
  static constexpr EFI_GUID kServiceBindingGuid = Guid("F36FF770-A7E1-42CF-9ED2-56F0F271F44C");
  using Self = EFI_MANAGED_NETWORK_PROTOCOL;
  using Token = EFI_MANAGED_NETWORK_COMPLETION_TOKEN;

  EFI_STATUS(EFIAPI* GetModeData)(Self* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config, EFI_SIMPLE_NETWORK_MODE* mode);
  // A null configuration stops the child and cancels what it has queued.
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* McastIpToMac)(Self* self, BOOLEAN ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* Groups)(Self* self, BOOLEAN join, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Cancel)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};

// IPv4

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT32 RouteTableSize;  // Entries.
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_IPCONFIG_DATA) == 24 && offsetof(EFI_IP4_IPCONFIG_DATA, RouteTable) == 16);

// Only opened by this system, never called; its mode record is always passed as null.
struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("41D94CD2-35B6-455A-8258-D4E51334AADD");
  static constexpr EFI_GUID kServiceBindingGuid = Guid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};
struct EFI_IP4_MODE_DATA;

// The first, since withdrawn, form of IPv4 configuration, one on each network device.
struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3B95AA31-3793-434B-8667-C8070892E05E");
  using Self = EFI_IP4_CONFIG_PROTOCOL;

  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_EVENT done, EFI_EVENT reconfigure);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* GetData)(Self* self, UINTN* size, EFI_IP4_IPCONFIG_DATA* data);
};

// UDPv4

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  BOOLEAN DoNotFragment;
  UINT32 ReceiveTimeout;
  UINT32 TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
};
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationAddress) == 17 &&
              offsetof(EFI_UDP4_CONFIG_DATA, StationPort) == 26);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, RemotePort) == 32 && sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  UINT16 SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  UINT16 DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12 && offsetof(EFI_UDP4_SESSION_DATA, DestinationPort) == 10);

struct EFI_UDP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void* FragmentBuffer;
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;  // Signalled when the receiver is done with the datagram.
  EFI_UDP4_SESSION_DATA UdpSession;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, DataLength) == 36 &&
              offsetof(EFI_UDP4_RECEIVE_DATA, FragmentTable) == 48);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;  // Filled in by the driver when a datagram arrives.
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
  static constexpr EFI_GUID kServiceBindingGuid = Guid("83F01464-99BD-45E5-B383-AF6305D8E9E6");
  using Self = EFI_UDP4_PROTOCOL;
  using Token = EFI_UDP4_COMPLETION_TOKEN;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_UDP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA* ip4, EFI_MANAGED_NETWORK_CONFIG_DATA* mnp,
   EFI_SIMPLE_NETWORK_MODE* snp);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_UDP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(Self* self, BOOLEAN join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, BOOLEAN delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Cancel)(Self* self, Token* token);  // A null token cancels every one.
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};

// TCPv4

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
  BOOLEAN ActiveFlag;
};
static_assert(offsetof(EFI_TCP4_ACCESS_POINT, StationPort) == 10 && offsetof(EFI_TCP4_ACCESS_POINT, RemotePort) == 16);
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

struct EFI_TCP4_OPTION {
  UINT32 ReceiveBufferSize;
  UINT32 SendBufferSize;
  UINT32 MaxSynBackLog;
  UINT32 ConnectionTimeout;  // Seconds.
  UINT32 DataRetries;
  UINT32 FinTimeout;
  UINT32 TimeWaitTimeout;
  UINT32 KeepAliveProbes;
  UINT32 KeepAliveTime;
  UINT32 KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
static_assert(offsetof(EFI_TCP4_CONFIG_DATA, AccessPoint) == 2 && sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_LISTEN_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  EFI_HANDLE NewChildHandle;
};

struct EFI_TCP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void* FragmentBuffer;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_RECEIVE_DATA, FragmentTable) == 16 && sizeof(EFI_TCP4_RECEIVE_DATA) == 32);

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_TRANSMIT_DATA, DataLength) == 4 && sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};

enum EFI_TCP4_CONNECTION_STATE : UINT32 {
  Tcp4StateClosed = 0,
  Tcp4StateListen = 1,
  Tcp4StateSynSent = 2,
  Tcp4StateSynReceived = 3,
  Tcp4StateEstablished = 4,
  Tcp4StateFinWait1 = 5,
  Tcp4StateFinWait2 = 6,
  Tcp4StateClosing = 7,
  Tcp4StateTimeWait = 8,
  Tcp4StateCloseWait = 9,
  Tcp4StateLastAck = 10,
};

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("65530BC7-A359-410F-B010-5AADC7EC2B62");
  static constexpr EFI_GUID kServiceBindingGuid = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");
  using Self = EFI_TCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_TCP4_CONNECTION_STATE* state, EFI_TCP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA* ip4,
   EFI_MANAGED_NETWORK_CONFIG_DATA* mnp, EFI_SIMPLE_NETWORK_MODE* snp);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, BOOLEAN delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(Self* self, EFI_TCP4_CONNECTION_TOKEN* token);
  EFI_STATUS(EFIAPI* Accept)(Self* self, EFI_TCP4_LISTEN_TOKEN* token);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Close)(Self* self, EFI_TCP4_CLOSE_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(Self* self, EFI_TCP4_COMPLETION_TOKEN* token);  // A null token cancels every one.
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};

// DHCPv4

enum EFI_DHCP4_STATE : UINT32 {
  Dhcp4Stopped = 0,
  Dhcp4Init = 1,
  Dhcp4Selecting = 2,
  Dhcp4Requesting = 3,
  Dhcp4Bound = 4,
  Dhcp4Renewing = 5,
  Dhcp4Rebinding = 6,
  Dhcp4InitReboot = 7,
  Dhcp4Rebooting = 8,
};

enum EFI_DHCP4_EVENT : UINT32 {
  Dhcp4SendDiscover = 1,
  Dhcp4RcvdOffer,
  Dhcp4SelectOffer,
  Dhcp4SendRequest,
  Dhcp4RcvdAck,
  Dhcp4RcvdNak,
  Dhcp4SendDecline,
  Dhcp4BoundCompleted,
  Dhcp4EnterRenewing,
  Dhcp4EnterRebinding,
  Dhcp4AddressLost,
  Dhcp4Fail,
};

#pragma pack(push, 1)

struct EFI_DHCP4_PACKET_OPTION {
  UINT8 OpCode;
  UINT8 Length;
  UINT8 Data[1];
};

struct EFI_DHCP4_HEADER {
  UINT8 OpCode;
  UINT8 HwType;
  UINT8 HwAddrLen;
  UINT8 Hops;
  UINT32 Xid;
  UINT16 Seconds;
  UINT16 Reserved;
  EFI_IPv4_ADDRESS ClientAddr;
  EFI_IPv4_ADDRESS YourAddr;
  EFI_IPv4_ADDRESS ServerAddr;
  EFI_IPv4_ADDRESS GatewayAddr;
  UINT8 ClientHwAddr[16];
  CHAR8 ServerName[64];
  CHAR8 BootFileName[128];
};
static_assert(sizeof(EFI_DHCP4_HEADER) == 236);

struct EFI_DHCP4_PACKET {
  UINT32 Size;
  UINT32 Length;
  struct {
    EFI_DHCP4_HEADER Header;
    UINT32 Magik;
    UINT8 Option[1];
  } Dhcp4;
};

#pragma pack(pop)

struct EFI_DHCP4_PROTOCOL;

using EFI_DHCP4_CALLBACK = EFI_STATUS(EFIAPI*)(EFI_DHCP4_PROTOCOL* self, void* context, EFI_DHCP4_STATE state,
                                               EFI_DHCP4_EVENT event, EFI_DHCP4_PACKET* packet,
                                               EFI_DHCP4_PACKET** new_packet);

struct EFI_DHCP4_CONFIG_DATA {
  UINT32 DiscoverTryCount;
  UINT32* DiscoverTimeout;
  UINT32 RequestTryCount;
  UINT32* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_DHCP4_CALLBACK Dhcp4Callback;
  void* CallbackContext;
  UINT32 OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
static_assert(offsetof(EFI_DHCP4_CONFIG_DATA, Dhcp4Callback) == 40 && sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT32 LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ClientAddress) == 80 &&
              offsetof(EFI_DHCP4_MODE_DATA, RouterAddress) == 120);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ReplyPacket) == 136 && sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
  static constexpr EFI_GUID kServiceBindingGuid = Guid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");
  using Self = EFI_DHCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)(Self* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_DHCP4_CONFIG_DATA* config);
  // Without an event it returns when the lease is bound or has failed; with one it signals the event then.
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_EVENT done);
  EFI_STATUS(EFIAPI* RenewRebind)(Self* self, BOOLEAN rebind, EFI_EVENT done);
  EFI_STATUS(EFIAPI* Release)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  // Building, sending and parsing raw packets are not used here.
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
static_assert(sizeof(EFI_DHCP4_PROTOCOL) == 72);
