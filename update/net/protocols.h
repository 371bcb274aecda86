// The network client's five protocols, which the Internet update installs together on one handle and calls in a
// fixed order: the wired connection or PPPoE, then DNS, then HTTP, then the index and the download.
//
// Each interface is one static table. The installer writes the image handle and the install handle into the first
// words; the update flow writes the connected HTTP instance into the HTTP and download tables.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/network.h"

struct DNS_PRIVATE_DATA;  // update/net/dns_client.h
struct PPPOE_SERVICE;     // update/net/pppoe/service.h
struct TCP_CONNECTION;    // update/net/http_client.h

// Wired connection: an address from DHCP.
struct CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("AD5308BB-8507-4A42-A917-45370EDBCFFB");
  using Self = CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  // The handles with the DHCPv4 service binding.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, UINTN* count, EFI_HANDLE** handles);
  // Fills the record with the lease and a table of one default route, which the caller owns.
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
};
static_assert(sizeof(CABLE_PROTOCOL) == 32);

// What one PPPoE connection is made with. The update flow writes only the account and the password; PPPOEInit
// completes the rest.
struct PPPOE_CONFIG_DATA {
  UINT8* ServiceName;
  UINT32 ServiceNameLength;
  UINT8* ACName;
  UINT32 ACNameLength;
  UINT8* ACCookie;
  UINT32 ACCookieLength;
  UINT32 RetryCount;
  UINT16 CurrentProtocol;
  UINT16 RequestLength;
  UINT16 Mru;
  UINT8 MruOption;
  UINT8 LoginLength;
  UINT8 PasswordLength;
  CHAR8 Login_Name[41];
  CHAR8 Login_Password[41];
  EFI_IPv4_ADDRESS PrimaryDns;
  EFI_IPv4_ADDRESS SecondaryDns;
};
static_assert(offsetof(PPPOE_CONFIG_DATA, RetryCount) == 44 && offsetof(PPPOE_CONFIG_DATA, Login_Name) == 57);
static_assert(offsetof(PPPOE_CONFIG_DATA, PrimaryDns) == 139 && sizeof(PPPOE_CONFIG_DATA) == 152);

// The account name and the password each hold at most this many characters.
inline constexpr UINTN kPppoeCredentialLength = 32;

struct PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");
  using Self = PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  // The handles with the managed network's service binding.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* PPPOEInit)(Self* self, EFI_HANDLE device, PPPOE_SERVICE** service, PPPOE_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Discovery)(Self* self, PPPOE_SERVICE* service);
  EFI_STATUS(EFIAPI* Session)(Self* self, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns);
  EFI_STATUS(EFIAPI* PPPOE_Stop)(Self* self, PPPOE_SERVICE* service);
};
static_assert(sizeof(PPPOE_PROTOCOL) == 56);

// The status with which GetIPbyName reports an answer that arrived and was refused. It is not an error status.
inline constexpr EFI_STATUS kDnsAnswerRejected = 1;

struct DNS_CLIENT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");
  using Self = DNS_CLIENT_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  // The handles with the UDPv4 service binding.
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(Self* self, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* DNSInit)(Self* self, DNS_PRIVATE_DATA** instance, EFI_IPv4_ADDRESS* subnet_mask);
  // Routes come from the configuration, which is null on a PPPoE link.
  EFI_STATUS(EFIAPI* DNSConnect)
  (Self* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config, DNS_PRIVATE_DATA* instance);
  // Success leaves the address in gResolvedServerAddress.
  EFI_STATUS(EFIAPI* GetIPbyName)(Self* self, DNS_PRIVATE_DATA* instance, const CHAR8* host);
  EFI_STATUS(EFIAPI* DNS_GetIdxIPbyName)(Self* self, DNS_PRIVATE_DATA* instance);
};
static_assert(sizeof(DNS_CLIENT_PROTOCOL) == 56);

// One image that the update index lists. The first entry of the array doubles as the summary: the newest version,
// with that entry's name and path.
struct UPDATE_INDEX_ENTRY {
  CHAR16* Name;  // The image's file name.
  UINT64 Version;
  UINT8 Day;
  UINT8 Month;
  UINT16 Year;   // (year + 48) modulo 256.
  CHAR16* Path;  // The server folder, without its last separator.
};

inline constexpr UINTN kUpdateIndexEntries = 20;
inline constexpr UINTN kSavedFileNameLength = 128;  // Characters, with the terminator.

// One connection to the update server, made by HTTPInit and HTTPConnect.
struct HTTP_INSTANCE {
  EFI_IP4_IPCONFIG_DATA* IpConfig;  // Null on a PPPoE link.
  UINT8* Image;                     // The unzipped image.
  UINT64 ImageLength;
  UINT8* Archive;  // The downloaded body.
  UINT64 ArchiveLength;
  CHAR16 SavedFileName[kSavedFileNameLength];
  TCP_CONNECTION* Connection;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE InstallHandle;
  UINT8 IndexEntryCount;
  UPDATE_INDEX_ENTRY* IndexEntries;  // kUpdateIndexEntries records.
  EFI_TCP4_CONFIG_DATA* TcpConfig;
};

struct HTTP_CLIENT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("91B026B9-6411-4E82-8426-3AB17C27FC56");
  using Self = HTTP_CLIENT_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  HTTP_INSTANCE* Instance;  // The connected one.
  // The handles with the TCPv4 service binding.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, UINTN* count, EFI_HANDLE** handles);
  // Writes the address only when the text is a dotted quad; always returns EFI_SUCCESS.
  EFI_STATUS(EFIAPI* ParseIpv4)(const CHAR16* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)
  (Self* self, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS* station, EFI_IPv4_ADDRESS* subnet_mask);
  EFI_STATUS(EFIAPI* HTTPConnect)
  (Self* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config, HTTP_INSTANCE* instance);
  // Fetches the index at the path and keeps its entries in the instance.
  EFI_STATUS(EFIAPI* GET_Idx)(Self* self, HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path);
  void* Reserved;
  EFI_STATUS(EFIAPI* Disconnect)(Self* self, HTTP_INSTANCE* instance);
  // The name that downloads are saved under on USB drives.
  CHAR16* SavedFileName;
};
static_assert(sizeof(HTTP_CLIENT_PROTOCOL) == 88 && offsetof(HTTP_CLIENT_PROTOCOL, GET_Idx) == 56);

struct DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F43B7AC1-F230-4037-B208-095D64858CB6");
  using Self = DOWNLOAD_PROTOCOL;

  HTTP_INSTANCE* Instance;  // The connected one.
  // The image and its length stay owned by the instance.
  EFI_STATUS(EFIAPI* Download_File)
  (Self* self, const CHAR8* host, const CHAR8* path, BOOLEAN unzip, BOOLEAN save, UINT8** image, UINT64* length);
  // The announced and the received bytes of the response being received; both 0 between responses.
  EFI_STATUS(EFIAPI* GetDownloadProgress)(Self* self, UINT64* total, UINT64* received);
};
static_assert(sizeof(DOWNLOAD_PROTOCOL) == 24);

// The five tables, defined beside their functions.
extern CABLE_PROTOCOL gCableProtocol;
extern PPPOE_PROTOCOL gPppoeProtocol;
extern DNS_CLIENT_PROTOCOL gDnsClientProtocol;
extern HTTP_CLIENT_PROTOCOL gHttpClientProtocol;
extern DOWNLOAD_PROTOCOL gDownloadProtocol;
