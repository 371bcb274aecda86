#include "update/net/http_client.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "update/net/addresses.h"
#include "update/net/dns_client.h"

CHAR16 gSavedFileName[kSavedFileNameLength] = u"\\Download.zip";

EFI_STATUS EFIAPI GET_Idx(HTTP_CLIENT_PROTOCOL* self, HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path);

HTTP_CLIENT_PROTOCOL gHttpClientProtocol = {
    .ImageHandle = nullptr,
    .Handle = nullptr,
    .Instance = nullptr,
    .DeviceHandle = DeviceHandle,
    .ParseIpv4 = ParseIpv4,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .GET_Idx = GET_Idx,
    .Reserved = nullptr,
    .Disconnect = Disconnect,
    .SavedFileName = gSavedFileName,
};

TCP_CONNECTION* gHttpTcp = nullptr;
volatile UINT64 gDownloadTotal = 0;
volatile UINT64 gDownloadReceived = 0;

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// A header that has not ended within this many bytes is not taken for one.
constexpr size_t kMaxHeaderSize = 16 * 1024;
constexpr UINT64 kTimerTicksPerSecond = 10'000'000;

constexpr UINT8 kTimeToLive = 128;
constexpr UINT32 kTcpBufferSize = 65535;
constexpr EFI_TCP4_OPTION kTcpOption = {
    .ReceiveBufferSize = kTcpBufferSize,
    .SendBufferSize = kTcpBufferSize,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
    .EnableTimeStamp = false,
    .EnableWindowScaling = false,
    .EnableSelectiveAck = false,
    .EnablePathMtuDiscovery = false,
};

// The TCP configuration and its options, in one pool block that the instance keeps.
struct TcpConfigBlock {
  EFI_TCP4_CONFIG_DATA config;
  EFI_TCP4_OPTION option;
};

char gHttpRequest[kHttpRequestSize];

bool FlagSet(const UINT8& flag) { return *static_cast<const volatile UINT8*>(&flag) != 0; }
void ClearFlag(UINT8& flag) { *static_cast<volatile UINT8*>(&flag) = 0; }

TCP_CONNECTION* ConnectionOf(void* context) { return context ? static_cast<TCP_CONNECTION*>(context) : gHttpTcp; }

UINT32 AddressWord(const EFI_IPv4_ADDRESS& address) {
  UINT32 word;
  std::memcpy(&word, address.Addr, sizeof(word));
  return word;
}

// Polls TCP until `flag` is set, for at most `seconds`.
EFI_STATUS WaitForFlag(TCP_CONNECTION& tcp, const UINT8& flag, UINT64 seconds) {
  if (FlagSet(flag)) return EFI_SUCCESS;
  Event timer;
  EFI_STATUS status = timer.Create(EVT_TIMER);
  if (!EFI_ERROR(status)) status = timer.SetTimer(TimerRelative, seconds * kTimerTicksPerSecond);
  if (EFI_ERROR(status)) return status;
  while (!FlagSet(flag)) {
    tcp.Tcp4->Poll(tcp.Tcp4);
    if (FlagSet(flag)) break;
    if (timer.Check()) return EFI_TIMEOUT;
    hardware::Idle();
  }
  return EFI_SUCCESS;
}

// Takes back a token that did not complete in time, so that a late completion finds nothing to change. A driver
// that cannot cancel one token gives all of them up when it is reset.
void Withdraw(TCP_CONNECTION& tcp, EFI_TCP4_COMPLETION_TOKEN& token, UINT8& flag) {
  if (EFI_ERROR(tcp.Tcp4->Cancel(tcp.Tcp4, &token))) tcp.Tcp4->Configure(tcp.Tcp4, nullptr);
  ClearFlag(flag);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of `text`, its digits skipped; nothing without a digit or past `limit`.
std::optional<UINT64> ReadDecimal(std::string_view& text, UINT64 limit) {
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  UINT64 value = 0;
  while (!text.empty() && IsDigit(text.front())) {
    value = value * 10 + static_cast<UINT64>(text.front() - '0');
    if (value > limit) return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A request line and a header value take no spaces or control characters.
bool IsRequestWord(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c < 0x7F; });
}

std::string_view TextOf(const CHAR8* text) { return text ? std::string_view(text) : std::string_view(); }

EFI_STATUS OpenTcpChild(HTTP_INSTANCE& instance, TCP_CONNECTION& tcp) {
  Trace("Locate Tcp4 Binding Protocol\n");
  EFI_STATUS status = gBS->HandleProtocol(gNetworkDeviceHandle, &EFI_TCP4_PROTOCOL::kServiceBindingGuid,
                                          reinterpret_cast<void**>(&tcp.ServiceBinding));
  if (EFI_ERROR(status)) {
    Trace("Locate Tcp4 Binding Protocol Fail\n");
  } else {
    Trace("Create Tcp Instance\n");
    tcp.ChildHandle = nullptr;
    status = tcp.ServiceBinding->CreateChild(tcp.ServiceBinding, &tcp.ChildHandle);
    if (EFI_ERROR(status)) {
      Trace("Create Tcp Instance Fail\n");
    } else {
      Trace("Open Tcp Protocol\n");
      status = gBS->OpenProtocol(tcp.ChildHandle, &EFI_TCP4_PROTOCOL::kGuid, reinterpret_cast<void**>(&tcp.Tcp4),
                                 instance.ImageHandle, tcp.ChildHandle, EFI_OPEN_PROTOCOL_BY_DRIVER);
      if (EFI_ERROR(status)) {
        Trace("Open Tcp Protocol Fail\n");
        tcp.ServiceBinding->DestroyChild(tcp.ServiceBinding, tcp.ChildHandle);
        tcp.ChildHandle = nullptr;
      }
    }
  }
  if (EFI_ERROR(status)) Trace("Open Tcp4 Protocol Fail\n");
  return status;
}

void CloseTcpEvents(TCP_CONNECTION& tcp) {
  for (EFI_EVENT* event : {&tcp.CloseToken.CompletionToken.Event, &tcp.ReceiveToken.CompletionToken.Event,
                           &tcp.TransmitToken.CompletionToken.Event, &tcp.ConnectToken.CompletionToken.Event}) {
    if (*event) gBS->CloseEvent(std::exchange(*event, nullptr));
  }
}

EFI_STATUS InitializeInstanceData(TCP_CONNECTION& tcp) {
  const auto create = [&tcp](EFI_EVENT_NOTIFY notify, EFI_TCP4_COMPLETION_TOKEN& token) {
    return gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, &tcp, &token.Event);
  };
  EFI_STATUS status = create(tcp.OnConnectDone, tcp.ConnectToken.CompletionToken);
  if (!EFI_ERROR(status)) status = create(tcp.OnTransmitDone, tcp.TransmitToken.CompletionToken);
  if (!EFI_ERROR(status)) status = create(tcp.OnReceiveDone, tcp.ReceiveToken.CompletionToken);
  if (!EFI_ERROR(status)) {
    tcp.TransmitData.Push = true;
    tcp.TransmitData.Urgent = false;
    tcp.ReceiveData.FragmentCount = 1;
    tcp.ReceiveData.DataLength = kHttpChunkSize;
    tcp.ReceiveData.FragmentTable[0].FragmentLength = kHttpChunkSize;
    tcp.ReceiveBuffer = AllocatePool(kHttpChunkSize + 1).release();
    if (!tcp.ReceiveBuffer) status = EFI_OUT_OF_RESOURCES;
  }
  if (!EFI_ERROR(status)) {
    tcp.ReceiveData.FragmentTable[0].FragmentBuffer = tcp.ReceiveBuffer;
    tcp.ReceiveToken.Packet.RxData = &tcp.ReceiveData;
    tcp.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
    tcp.CloseToken.AbortOnClose = false;
    status = create(tcp.OnCloseDone, tcp.CloseToken.CompletionToken);
  }
  if (EFI_ERROR(status)) {
    Trace("InitializeInstanceData() error, close events\n");
    if (tcp.ReceiveBuffer) gBS->FreePool(std::exchange(tcp.ReceiveBuffer, nullptr));
    CloseTcpEvents(tcp);
  }
  return status;
}

EFI_STATUS ConfigureTcpInstance(HTTP_INSTANCE& instance, TCP_CONNECTION& tcp) {
  auto* block = AllocatePool<TcpConfigBlock>(sizeof(TcpConfigBlock)).release();
  if (!block) return EFI_OUT_OF_RESOURCES;
  if (instance.TcpConfig) gBS->FreePool(instance.TcpConfig);
  instance.TcpConfig = &block->config;
  block->option = kTcpOption;
  EFI_TCP4_CONFIG_DATA& config = block->config;
  config.TypeOfService = 0;
  config.TimeToLive = kTimeToLive;
  config.AccessPoint = {
      .UseDefaultAddress = false,
      .StationAddress = tcp.StationAddress,
      .SubnetMask = tcp.SubnetMask,
      .StationPort = 0,
      .RemoteAddress = gResolvedServerAddress,
      .RemotePort = tcp.RemotePort,
      .ActiveFlag = true,
  };
  config.ControlOption = &block->option;
  const UINT8* remote = config.AccessPoint.RemoteAddress.Addr;
  Trace("RemoteAddr = %d.%d.%d.%d \n", remote[0], remote[1], remote[2], remote[3]);
  Trace("RemotePort = %d\n", config.AccessPoint.RemotePort);
  const EFI_STATUS status = tcp.Tcp4->Configure(tcp.Tcp4, &config);
  if (EFI_ERROR(status)) {
    Trace("TCP Configure Fail\n");
    Trace("Configure Instance Fail\n");
  }
  return status;
}

EFI_STATUS AddTcpRoutes(TCP_CONNECTION& tcp, EFI_IP4_IPCONFIG_DATA& config) {
  Trace("HTTP Route\n");
  Trace("RouteTableSize=%x\n", config.RouteTableSize);
  for (UINT32 i = 0; config.RouteTable && i < config.RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE& route = config.RouteTable[i];
    if (AddressWord(route.GatewayAddress) == 0) continue;
    const EFI_STATUS status =
        tcp.Tcp4->Routes(tcp.Tcp4, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    Trace("SubnetAddress[%x]=%x\n", i, AddressWord(route.SubnetAddress));
    Trace("SubnetMask[%x]=%x\n", i, AddressWord(route.SubnetMask));
    Trace("GatewayAddress[%x]=%x\n", i, AddressWord(route.GatewayAddress));
    if (EFI_ERROR(status)) {
      Trace("TCP Add Route Fail, Status = %r\n", status);
      return status;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS ArmReceive(TCP_CONNECTION& tcp) {
  tcp.ReceiveData.FragmentCount = 1;
  tcp.ReceiveData.DataLength = kHttpChunkSize;
  tcp.ReceiveData.FragmentTable[0] = {kHttpChunkSize, tcp.ReceiveBuffer};
  tcp.ReceiveToken.Packet.RxData = &tcp.ReceiveData;
  tcp.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
  ClearFlag(tcp.ReceiveDone);
  return tcp.Tcp4->Receive(tcp.Tcp4, &tcp.ReceiveToken);
}

// The body of a response, in a pool buffer that grows by doubling, never past the announced length. The caller's
// buffer and length always show what has arrived.
class Body {
 public:
  Body(UINT8** buffer, UINT64* length) : buffer_(buffer), length_(length) {}

  EFI_STATUS Append(Bytes bytes, UINT64 announced) {
    if (bytes.empty()) return EFI_SUCCESS;
    const UINT64 needed = *length_ + bytes.size();
    if (needed > capacity_ && !Grow(needed, std::max(needed, announced))) return EFI_OUT_OF_RESOURCES;
    std::memcpy(*buffer_ + *length_, bytes.data(), bytes.size());
    *length_ = needed;
    return EFI_SUCCESS;
  }

 private:
  bool Grow(UINT64 needed, UINT64 most) {
    const UINT64 wanted = std::min(std::max({needed, capacity_ * 2, UINT64{kHttpChunkSize}}), most);
    void* grown = nullptr;
    for (const UINT64 size : {wanted, needed}) {
      if (size <= SIZE_MAX && !EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &grown))) {
        if (*length_ != 0) std::memcpy(grown, *buffer_, *length_);
        if (capacity_ != 0) gBS->FreePool(*buffer_);
        *buffer_ = static_cast<UINT8*>(grown);
        capacity_ = size;
        return true;
      }
    }
    return false;
  }

  UINT8** buffer_;
  UINT64* length_;
  UINT64 capacity_ = 0;  // 0 until the buffer is ours.
};

EFI_STATUS EndReceive(EFI_STATUS status) {
  Trace("ReceiveFile fin, Status = %r\n", status);
  gDownloadTotal = 0;
  gDownloadReceived = 0;
  return status;
}

}  // namespace

void EFIAPI OnTcpConnectDone(EFI_EVENT, void* context) {
  if (TCP_CONNECTION* tcp = ConnectionOf(context)) tcp->ConnectDone = 1;
}
void EFIAPI OnTcpTransmitDone(EFI_EVENT, void* context) {
  if (TCP_CONNECTION* tcp = ConnectionOf(context)) tcp->TransmitDone = 1;
}
void EFIAPI OnTcpReceiveDone(EFI_EVENT, void* context) {
  if (TCP_CONNECTION* tcp = ConnectionOf(context)) tcp->ReceiveDone = 1;
}
void EFIAPI OnTcpCloseDone(EFI_EVENT, void* context) {
  if (TCP_CONNECTION* tcp = ConnectionOf(context)) tcp->CloseDone = 1;
}

EFI_STATUS EFIAPI DeviceHandle(HTTP_CLIENT_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_TCP4_PROTOCOL::kServiceBindingGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) Trace("Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI ParseIpv4(const CHAR16* text, EFI_IPv4_ADDRESS* address) {
  constexpr size_t kLongest = 127;
  if (!text) return EFI_SUCCESS;
  char work[kLongest + 1];
  size_t size = 0;
  for (; text[size] != 0; ++size) {
    if (size == kLongest) return EFI_SUCCESS;
    work[size] = static_cast<char>(text[size] & 0xFF);
  }
  std::string_view rest(work, size);
  while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  UINT8 octets[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto value = ReadDecimal(rest, 255);
    if (!value) return EFI_SUCCESS;
    octets[i] = static_cast<UINT8>(*value);
    if (i < 3) {
      if (rest.size() < 2 || rest[0] != '.' || !IsDigit(rest[1])) return EFI_SUCCESS;
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty() && !IsSpace(rest.front())) return EFI_SUCCESS;
  if (address) std::memcpy(address->Addr, octets, sizeof(octets));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPInit(HTTP_CLIENT_PROTOCOL* self, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS* station,
                           EFI_IPv4_ADDRESS* subnet_mask) {
  Trace("HTTP Init Start\n");
  if (!self || !instance) return EFI_INVALID_PARAMETER;
  auto made = AllocatePool<HTTP_INSTANCE>(sizeof(HTTP_INSTANCE));
  if (!made) {
    Trace("Allocate memory fail\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto tcp = AllocatePool<TCP_CONNECTION>(sizeof(TCP_CONNECTION));
  if (!tcp) return EFI_OUT_OF_RESOURCES;
  tcp->OnConnectDone = OnTcpConnectDone;
  tcp->OnTransmitDone = OnTcpTransmitDone;
  tcp->OnReceiveDone = OnTcpReceiveDone;
  tcp->OnCloseDone = OnTcpCloseDone;
  tcp->RemotePort = kHttpPort;
  if (station) tcp->StationAddress = *station;
  if (subnet_mask) tcp->SubnetMask = *subnet_mask;
  made->ImageHandle = self->ImageHandle;
  made->InstallHandle = self->Handle;
  made->Connection = tcp.get();
  gHttpTcp = tcp.release();
  *instance = made.release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPConnect(HTTP_CLIENT_PROTOCOL*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config,
                              HTTP_INSTANCE* instance) {
  if (!device) return EFI_ABORTED;
  if (!instance || !instance->Connection) return EFI_INVALID_PARAMETER;
  TCP_CONNECTION& tcp = *instance->Connection;
  Trace("HTTP Connect\n");
  instance->IpConfig = config;
  Trace("Open Protocol\n");
  Trace("DeviceHandle=%x\n", reinterpret_cast<UINTN>(device));
  gNetworkDeviceHandle = device;
  EFI_STATUS status = OpenTcpChild(*instance, tcp);
  if (EFI_ERROR(status)) return status;

  Trace("Initialize Instance Data\n");
  status = InitializeInstanceData(tcp);
  if (EFI_ERROR(status)) {
    Trace("Initialize Instance Data Fail\n");
    CloseTcpChild(instance->ImageHandle, &tcp);
    return status;
  }

  Trace("Configure Instance\n");
  status = ConfigureTcpInstance(*instance, tcp);
  if (EFI_ERROR(status)) return status;

  if (config) {
    status = AddTcpRoutes(tcp, *config);
    if (EFI_ERROR(status)) {
      Trace("HTTP add route table fail\n");
      return status;
    }
  }

  Trace("TCP Connect\n");
  tcp.ConnectToken.CompletionToken.Status = EFI_NOT_READY;
  ClearFlag(tcp.ConnectDone);
  status = tcp.Tcp4->Connect(tcp.Tcp4, &tcp.ConnectToken);
  if (EFI_ERROR(status)) {
    Trace("Connect to Server Fail\n");
    return status;
  }
  Trace("Tcp4->Connect success\n");
  status = WaitForFlag(tcp, tcp.ConnectDone, kConnectSeconds);
  if (status == EFI_TIMEOUT) Withdraw(tcp, tcp.ConnectToken.CompletionToken, tcp.ConnectDone);
  if (!EFI_ERROR(status)) status = tcp.ConnectToken.CompletionToken.Status;
  ClearFlag(tcp.ConnectDone);
  if (EFI_ERROR(status)) {
    Trace("Connect to Flag Fail=%r\n", status);
    return status;
  }
  Trace("HTTP Start\n");
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_GET(HTTP_INSTANCE*, const CHAR8* host, const CHAR8* path) {
  const std::string_view host_text = TextOf(host);
  const std::string_view path_text = TextOf(path);
  const std::string_view parts[] = {"GET ",
                                    path_text,
                                    " HTTP/1.1\r\n",
                                    "Accept: */*\r\n",
                                    "Accept-Encoding: gzip, deflate\r\n",
                                    "Host: ",
                                    host_text,
                                    "\r\n",
                                    "Connection: Keep-Alive\r\n",
                                    "\r\n"};
  size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  if (!gHttpTcp || !IsRequestWord(host_text) || !IsRequestWord(path_text) || size >= kHttpRequestSize) {
    Trace("GET Fail\n");
    return kHttpFailure;
  }
  char* end = gHttpRequest;
  for (const std::string_view part : parts) end = std::copy(part.begin(), part.end(), end);
  *end = 0;
  if (EFI_ERROR(HttpTransmit(gHttpRequest, gHttpTcp))) {
    Trace("GET Fail\n");
    return kHttpFailure;
  }
  return 0;
}

EFI_STATUS HttpTransmit(const CHAR8* request, TCP_CONNECTION* connection) {
  if (!request || !connection || !connection->Tcp4) return EFI_INVALID_PARAMETER;
  TCP_CONNECTION& tcp = *connection;
  Trace("TransferData = %a\n", request);
  const auto length = static_cast<UINT32>(std::strlen(request));
  tcp.TransmitData.DataLength = length;
  tcp.TransmitData.FragmentCount = 1;
  tcp.TransmitData.FragmentTable[0] = {length, const_cast<CHAR8*>(request)};
  tcp.TransmitToken.Packet.TxData = &tcp.TransmitData;
  tcp.TransmitToken.CompletionToken.Status = EFI_NOT_READY;
  // The previous request's completion may have come in the background; only this one's counts.
  ClearFlag(tcp.TransmitDone);
  const EFI_STATUS status = tcp.Tcp4->Transmit(tcp.Tcp4, &tcp.TransmitToken);
  Trace("HttpTransmit Status = %r\n", status);
  if (EFI_ERROR(status) || !FlagSet(tcp.TransmitDone)) return status;
  ClearFlag(tcp.TransmitDone);
  Trace("Tcp4pack->TxFlag set\n");
  Trace("Tcp4pack->TransmitToken.CompletionToken.Status = %X\n", tcp.TransmitToken.CompletionToken.Status);
  return tcp.TransmitToken.CompletionToken.Status;
}

UINTN GetResponseCode(std::string_view text) {
  const size_t found = text.find("HTTP/");
  if (found == std::string_view::npos) {
    Trace("GetResponseCode 2 code = %d\n", 0);
    return 0;
  }
  constexpr size_t kCodeOffset = 9;
  char code[4] = {};
  for (size_t i = 0; i < 3 && found + kCodeOffset + i < text.size(); ++i) code[i] = text[found + kCodeOffset + i];
  Trace("code[0] = %c\n", code[0]);
  Trace("code[1] = %c\n", code[1]);
  Trace("code[2] = %c\n", code[2]);
  Trace("code[3] = '");
  std::string_view digits(code, std::strlen(code));
  const UINTN value = ReadDecimal(digits, 999).value_or(0);
  Trace("GetResponseCode 2 code = %d\n", value);
  return value;
}

HttpHeader ParseHttpHeader(std::string_view header) {
  HttpHeader parsed;
  parsed.code = GetResponseCode(header);
  bool status_line = true;
  while (!header.empty()) {
    const size_t end = header.find('\n');
    std::string_view line = header.substr(0, end);
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
    if (std::exchange(status_line, false)) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    std::string_view value = Trim(line.substr(colon + 1));
    if (SameWord(name, "Content-Length") && !parsed.has_length) {
      const auto length = ReadDecimal(value, UINT64{1} << 52);
      parsed.has_length = true;
      parsed.valid = parsed.valid && length.has_value();
      parsed.length = length.value_or(0);
    } else if (SameWord(name, "Content-Encoding") && !SameWord(value, "identity")) {
      parsed.encoded = true;
    }
  }
  return parsed;
}

EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE*, TCP_CONNECTION* connection, UINT8** buffer, UINT64* length) {
  Trace("HTTP ReceiveFile1\n");
  if (!connection || !connection->Tcp4 || !connection->ReceiveBuffer || !buffer || !length) {
    return EFI_INVALID_PARAMETER;
  }
  TCP_CONNECTION& tcp = *connection;
  EFI_STATUS status = ArmReceive(tcp);
  if (EFI_ERROR(status)) {
    Trace("HTTP Receive Fail: %r\n", status);
    return kHttpFailure;
  }
  Trace("QVR HTTPReceive#1\n");
  *length = 0;
  Body body(buffer, length);
  Buffer header;
  bool at_start = true;
  UINT64 announced = 0;

  while (true) {
    status = WaitForFlag(tcp, tcp.ReceiveDone, kChunkSilenceSeconds);
    if (EFI_ERROR(status)) {
      Trace("HTTP Receive Fail: %r\n", status);
      Withdraw(tcp, tcp.ReceiveToken.CompletionToken, tcp.ReceiveDone);
      return EndReceive(status);
    }
    ClearFlag(tcp.ReceiveDone);
    status = tcp.ReceiveToken.CompletionToken.Status;
    if (status == EFI_CONNECTION_FIN) return EndReceive(status);
    if (EFI_ERROR(status)) {
      Trace("Fail6\n");
      return EndReceive(kHttpFailure);
    }
    const size_t n = std::min<UINT32>(tcp.ReceiveData.FragmentTable[0].FragmentLength, kHttpChunkSize);
    tcp.ReceiveBuffer[n] = 0;
    Bytes chunk(tcp.ReceiveBuffer, n);

    if (at_start) {
      // The header may come in more than one chunk.
      header.insert(header.end(), chunk.begin(), chunk.end());
      const std::string_view text(reinterpret_cast<const char*>(header.data()), header.size());
      const size_t end = text.find(kHeaderEnd);
      if (end == std::string_view::npos && header.size() > kMaxHeaderSize) return EndReceive(kHttpFailure);
      chunk = {};
      if (end != std::string_view::npos) {
        const std::string_view head = text.substr(0, end + kHeaderEnd.size());
        Trace("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n%a\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n", head);
        const HttpHeader parsed = ParseHttpHeader(head);
        if (parsed.code != 200) return EndReceive(kHttpFailure);
        if (parsed.encoded) {
          Trace("Content-Encoding is not supported\n");
          return EndReceive(kHttpFailure);
        }
        if (!parsed.valid) return EndReceive(kHttpFailure);
        Trace("MediaDataSize = %d\n", parsed.has_length ? static_cast<INT64>(parsed.length) : INT64{-1});
        // Nothing of a body without a length would be kept, and a server that sends one without end would hold
        // the receive for ever.
        if (!parsed.has_length) return EndReceive(kHttpFailure);
        at_start = false;
        announced = parsed.length;
        chunk = Bytes(header).subspan(head.size());
        UINT8 first[4] = {};
        CopyBytes(first, chunk);
        Trace("%x %x %x %x\n", first[0], first[1], first[2], first[3]);
      }
    }

    if (!at_start) {
      const Bytes kept = chunk.first(std::min<UINT64>(chunk.size(), announced - *length));
      status = body.Append(kept, announced);
      if (EFI_ERROR(status)) return EndReceive(status);
      gDownloadReceived = *length;
      gDownloadTotal = announced;
      if (*length >= announced) return EndReceive(tcp.ReceiveToken.CompletionToken.Status);
    }
    status = ArmReceive(tcp);
    if (status == EFI_CONNECTION_FIN) return EndReceive(status);
    if (EFI_ERROR(status)) {
      Trace("Fail1\n");
      return EndReceive(kHttpFailure);
    }
    tcp.Tcp4->Poll(tcp.Tcp4);
  }
}

EFI_STATUS EFIAPI Disconnect(HTTP_CLIENT_PROTOCOL*, HTTP_INSTANCE* instance) {
  Trace("Quist: HTTP Disconnect\n");
  if (!instance || !instance->Connection || !instance->Connection->Tcp4) return EFI_INVALID_PARAMETER;
  TCP_CONNECTION& tcp = *instance->Connection;
  tcp.CloseToken.AbortOnClose = false;
  tcp.CloseToken.CompletionToken.Status = EFI_NOT_READY;
  ClearFlag(tcp.CloseDone);
  EFI_STATUS status = tcp.Tcp4->Close(tcp.Tcp4, &tcp.CloseToken);
  if (EFI_ERROR(status)) {
    Trace("Quist: close Cmd Tcp4 fail1\n");
    return status;
  }
  status = WaitForFlag(tcp, tcp.CloseDone, kCloseSeconds);
  if (status == EFI_TIMEOUT) Withdraw(tcp, tcp.CloseToken.CompletionToken, tcp.CloseDone);
  if (!EFI_ERROR(status)) status = tcp.CloseToken.CompletionToken.Status;
  ClearFlag(tcp.CloseDone);
  if (EFI_ERROR(status)) {
    // A connection that does not close in time is given up all the same.
    Trace("Quist: close Cmd Tcp4 fail2\n");
    if (status != EFI_TIMEOUT) return status;
  }
  CloseTcpChild(instance->ImageHandle, &tcp);
  CloseTcpEvents(tcp);
  return status;
}

EFI_STATUS CloseTcpChild(EFI_HANDLE image, TCP_CONNECTION* connection) {
  if (!connection || !connection->ChildHandle) return EFI_INVALID_PARAMETER;
  TCP_CONNECTION& tcp = *connection;
  Trace("Debug: Close TCP4 Protocol\n");
  EFI_STATUS status = gBS->CloseProtocol(tcp.ChildHandle, &EFI_TCP4_PROTOCOL::kGuid, image, tcp.ChildHandle);
  if (EFI_ERROR(status)) Trace("gBS->CloseProtocol(Tcp4) = %r\n", status);
  Trace("Debug: Destroy child\n");
  status = tcp.ServiceBinding->DestroyChild(tcp.ServiceBinding, tcp.ChildHandle);
  if (EFI_ERROR(status)) {
    Trace("TcpSb->DestroyChild() = %r\n", status);
  } else {
    Trace("Debug: Destroy child success\n");
    tcp.ChildHandle = nullptr;
    tcp.Tcp4 = nullptr;
  }
  return status;
}
