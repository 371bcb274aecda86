// The update's HTTP/1.1 client: one TCP connection to the update server on port 80, plain GET requests, and one
// response at a time collected in memory, with exactly the body length that the server announces.
//
// Every wait polls TCP until a notify function has set a flag, and gives up after a bound, so that a silent server
// ends in a failure.
#pragma once

#include <string_view>

#include "update/net/protocols.h"

// The status of a request that was not sent and of a response that was refused: every bit set.
inline constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};

inline constexpr UINT16 kHttpPort = 80;
inline constexpr UINT32 kHttpChunkSize = 4096;   // What one receive takes at most.
inline constexpr UINTN kHttpRequestSize = 1024;  // With its terminating zero.

// How long each wait lasts at most, in seconds.
inline constexpr UINT64 kConnectSeconds = 20;
inline constexpr UINT64 kChunkSilenceSeconds = 30;
inline constexpr UINT64 kCloseSeconds = 5;

// The one TCP connection of an HTTP instance. The notify functions set the flags of the connection that gHttpTcp
// points at.
struct TCP_CONNECTION {
  EFI_EVENT_NOTIFY OnConnectDone;
  EFI_EVENT_NOTIFY OnTransmitDone;
  EFI_EVENT_NOTIFY OnReceiveDone;
  EFI_EVENT_NOTIFY OnCloseDone;
  EFI_TCP4_PROTOCOL* Tcp4;
  EFI_HANDLE ChildHandle;
  EFI_SERVICE_BINDING_PROTOCOL* ServiceBinding;
  EFI_TCP4_CONNECTION_TOKEN ConnectToken;
  EFI_TCP4_IO_TOKEN TransmitToken;
  EFI_TCP4_IO_TOKEN ReceiveToken;
  EFI_TCP4_TRANSMIT_DATA TransmitData;
  EFI_TCP4_RECEIVE_DATA ReceiveData;
  UINT8* ReceiveBuffer;  // kHttpChunkSize bytes and a terminating zero.
  EFI_TCP4_CLOSE_TOKEN CloseToken;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT8 ConnectDone;
  UINT8 TransmitDone;
  UINT8 ReceiveDone;
  UINT8 CloseDone;
  UINT16 RemotePort;
};

extern TCP_CONNECTION* gHttpTcp;

// The name that downloads are saved under on USB drives, which the HTTP protocol's last word points at: at first
// "\Download.zip", then the name of the last image that was unzipped.
extern CHAR16 gSavedFileName[kSavedFileNameLength];

// The announced and the received body bytes of the response being received; both 0 between responses.
extern volatile UINT64 gDownloadTotal;
extern volatile UINT64 gDownloadReceived;

EFI_STATUS EFIAPI DeviceHandle(HTTP_CLIENT_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
EFI_STATUS EFIAPI ParseIpv4(const CHAR16* text, EFI_IPv4_ADDRESS* address);
EFI_STATUS EFIAPI HTTPInit(HTTP_CLIENT_PROTOCOL* self, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS* station,
                           EFI_IPv4_ADDRESS* subnet_mask);
EFI_STATUS EFIAPI HTTPConnect(HTTP_CLIENT_PROTOCOL* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config,
                              HTTP_INSTANCE* instance);
EFI_STATUS EFIAPI Disconnect(HTTP_CLIENT_PROTOCOL* self, HTTP_INSTANCE* instance);

// Sends "GET <path>" for <host> on the connection of the last HTTPInit: 0 when TCP took it, kHttpFailure otherwise,
// also for a request that would not fit its buffer or would not be one request line and one header.
EFI_STATUS HTTP_GET(HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path);

// Collects one response's body into a pool buffer that becomes *buffer, with its length in *length after every
// chunk. Whatever was collected stays there, also on a failure. A response must announce its length: one without
// is refused at once, as its end could only be the server's close.
EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE* instance, TCP_CONNECTION* connection, UINT8** buffer, UINT64* length);

EFI_STATUS HttpTransmit(const CHAR8* request, TCP_CONNECTION* connection);
EFI_STATUS CloseTcpChild(EFI_HANDLE image, TCP_CONNECTION* connection);

// The status code of the first status line in `text`, 0 without one.
UINTN GetResponseCode(std::string_view text);

// What the header of a response says about its body.
struct HttpHeader {
  UINTN code = 0;
  bool has_length = false;
  UINT64 length = 0;
  bool encoded = false;  // The body has a content coding other than the identity.
  bool valid = true;     // False when the length is not a number.
};

// Reads the header part of a response, up to and with its blank line.
HttpHeader ParseHttpHeader(std::string_view header);

void EFIAPI OnTcpConnectDone(EFI_EVENT event, void* context);
void EFIAPI OnTcpTransmitDone(EFI_EVENT event, void* context);
void EFIAPI OnTcpReceiveDone(EFI_EVENT event, void* context);
void EFIAPI OnTcpCloseDone(EFI_EVENT event, void* context);
