#include "update/net/dns_client.h"

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/services.h"
#include "update/net/addresses.h"
#include "update/net/net_random.h"
#include "update/net/server_hosts.h"

namespace {

constexpr UINT32 kReceiveBufferSize = 512;
constexpr UINT64 kWaitTicks = 100'000'000;  // 10 seconds in units of 100 ns.
constexpr UINT8 kTimeToLive = 64;

// The message: a 12-byte header, the question's name, its root, type and class; then the answer records, each a
// two-byte owner name, type, class, time to live, data length and the data.
constexpr size_t kHeaderSize = 12;
constexpr size_t kQuestionTailSize = 5;
constexpr size_t kRecordHeaderSize = 12;
constexpr UINT8 kRecursionDesired = 0x01;
constexpr UINT8 kResponse = 0x80;
constexpr UINT8 kRecursionAvailable = 0x80;
constexpr UINT8 kTypeA = 1;
constexpr UINT8 kClassIn = 1;
constexpr size_t kAddressSize = sizeof(EFI_IPv4_ADDRESS);

UDP4_PACK* gUdp4Pack = nullptr;
volatile UINT8 gTimeoutFlag = 0;

void EFIAPI TxNotify(EFI_EVENT, void* context) { static_cast<UDP4_PACK*>(context)->TxFlag = 1; }
void EFIAPI RxNotify(EFI_EVENT, void* context) { static_cast<UDP4_PACK*>(context)->RxFlag = 1; }
void EFIAPI OnWaitTimeout(EFI_EVENT, void*) { gTimeoutFlag = 1; }

UINT32 AsNumber(const EFI_IPv4_ADDRESS& address) {
  UINT32 number = 0;
  std::memcpy(&number, address.Addr, sizeof(number));
  return number;
}

void TraceBytes(Bytes bytes) {
  for (const UINT8 byte : bytes) Trace("%x ", byte);
  Trace("\n");
}

// The ten seconds that a transmit or an answer may take.
class WaitTimer {
 public:
  EFI_STATUS Start() {
    gTimeoutFlag = 0;
    EFI_STATUS status = timer_.Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnWaitTimeout);
    if (EFI_ERROR(status)) {
      Trace("Create Time Event fail = %r\n", status);
      return status;
    }
    status = timer_.SetTimer(TimerPeriodic, kWaitTicks);
    if (EFI_ERROR(status)) timer_.Close();
    return status;
  }
  ~WaitTimer() {
    if (timer_) timer_.SetTimer(TimerCancel, 0);
  }

 private:
  Event timer_;
};

// The datagram of a completed receive goes back to the UDPv4 driver once it is read.
void Recycle(const EFI_UDP4_COMPLETION_TOKEN& token) {
  const EFI_UDP4_RECEIVE_DATA* received = token.Packet.RxData;
  if (token.Status == EFI_SUCCESS && received && received->RecycleSignal) gBS->SignalEvent(received->RecycleSignal);
}

// A token left posted after its wait would complete later into a record that has moved on.
void CancelTransmit(UDP4_PACK& pack) {
  pack.Udp4->Cancel(pack.Udp4, &pack.TransmitToken);
  pack.TxFlag = 0;
}

void CancelReceive(UDP4_PACK& pack) {
  pack.Udp4->Cancel(pack.Udp4, &pack.ReceiveToken);
  // The datagram may have come between the last look and the cancel.
  if (pack.ReceiveToken.Packet.RxData != &pack.RxData) Recycle(pack.ReceiveToken);
  pack.RxFlag = 0;
}

// Polls the UDPv4 driver while `pending` holds, for as long as a WaitTimer lets it. A wait that runs out, or whose
// timer does not start, takes its token back with `cancel`.
template <typename Pending>
EFI_STATUS PollWhile(UDP4_PACK& pack, Pending pending, void (*cancel)(UDP4_PACK&), std::string_view trace,
                     const EFI_UDP4_COMPLETION_TOKEN& token) {
  WaitTimer timer;
  const EFI_STATUS status = timer.Start();
  if (EFI_ERROR(status)) {
    cancel(pack);
    return status;
  }
  while (pending()) {
    if (gTimeoutFlag) {
      gTimeoutFlag = 0;
      cancel(pack);
      return EFI_TIMEOUT;
    }
    pack.Udp4->Poll(pack.Udp4);
    Trace(trace, token.Status);
    hardware::Idle();
  }
  return EFI_SUCCESS;
}

EFI_STATUS UDP_OpenChild(UDP4_PACK& pack, EFI_HANDLE device, EFI_HANDLE image) {
  Trace("Locate Udp4 Binding Protocol\n");
  pack.UdpSb = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(device, EFI_UDP4_PROTOCOL::kServiceBindingGuid);
  if (!pack.UdpSb) {
    Trace("Locate Udp4 Binding Protocol Fail\n");
    return EFI_UNSUPPORTED;
  }
  Trace("Create Udp Instance\n");
  pack.UdpInstanceHandle = nullptr;
  EFI_STATUS status = pack.UdpSb->CreateChild(pack.UdpSb, &pack.UdpInstanceHandle);
  if (!EFI_ERROR(status) && !pack.UdpInstanceHandle) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    Trace("Create Udp Instance Fail\n");
    return status;
  }
  Trace("Udp4pack->UdpInstanceHandle=%x\n", reinterpret_cast<UINTN>(pack.UdpInstanceHandle));
  Trace("Open Udp Protocol\n");
  void* udp4 = nullptr;
  status = gBS->OpenProtocol(pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL::kGuid, &udp4, image, pack.UdpInstanceHandle,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (!EFI_ERROR(status) && !udp4) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    Trace("Open Udp Protocol Fail Status = %r\n", status);
    // A child that cannot be used is not left behind.
    pack.UdpSb->DestroyChild(pack.UdpSb, pack.UdpInstanceHandle);
    pack.UdpInstanceHandle = nullptr;
    return status;
  }
  pack.Udp4 = static_cast<EFI_UDP4_PROTOCOL*>(udp4);
  return EFI_SUCCESS;
}

void UDP_CloseChild(UDP4_PACK& pack, EFI_HANDLE image) {
  Trace("Debug: Close UDP4 Protocol\n");
  EFI_STATUS status =
      gBS->CloseProtocol(pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL::kGuid, image, pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    Trace("gBS->CloseProtocol(Udp4) = %r\n", status);
    return;
  }
  pack.Udp4 = nullptr;
  Trace("Debug: Destroy child\n");
  status = pack.UdpSb->DestroyChild(pack.UdpSb, pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    Trace("UdpSb->DestroyChild() = %r\n", status);
    return;
  }
  pack.UdpInstanceHandle = nullptr;
  Trace("Debug: Destroy child success\n");
}

EFI_STATUS InitializeInstanceData(UDP4_PACK& pack) {
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, pack.TxNotify, &pack, &pack.TransmitToken.Event);
  if (EFI_ERROR(status)) {
    Trace("CreateEvent TransmitCallback error, Status = %r\n", status);
  } else {
    status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, pack.RxNotify, &pack, &pack.ReceiveToken.Event);
    if (EFI_ERROR(status)) Trace("CreateEvent ReceiveCallback error, Status = %r\n", status);
  }
  PoolPtr<UINT8> buffer;
  if (!EFI_ERROR(status)) {
    buffer = AllocatePool(kReceiveBufferSize);
    if (!buffer) {
      status = EFI_OUT_OF_RESOURCES;
      Trace("CreateEvent FragmentBuffer error, Status = %r\n", status);
    }
  }
  if (EFI_ERROR(status)) {
    Trace("InitializeInstanceData() error, close events\n");
    for (EFI_EVENT* event : {&pack.TransmitToken.Event, &pack.ReceiveToken.Event}) {
      if (*event) gBS->CloseEvent(std::exchange(*event, nullptr));
    }
    return status;
  }
  pack.RxData.DataLength = kReceiveBufferSize;
  pack.RxData.FragmentCount = 1;
  pack.RxData.FragmentTable[0] = {kReceiveBufferSize, buffer.release()};
  pack.ReceiveToken.Packet.RxData = &pack.RxData;
  pack.ReceiveToken.Status = EFI_NOT_READY;
  pack.TransmitToken.Packet.TxData = &pack.TxData;
  return EFI_SUCCESS;
}

EFI_STATUS UDP_Configure(DNS_PRIVATE_DATA& dns, UDP4_PACK& pack) {
  auto config = AllocatePool<EFI_UDP4_CONFIG_DATA>(sizeof(EFI_UDP4_CONFIG_DATA));
  if (!config) return EFI_OUT_OF_RESOURCES;
  *config = {.AcceptBroadcast = true,
             .AcceptPromiscuous = false,
             .AcceptAnyPort = false,
             .AllowDuplicatePort = true,
             .TypeOfService = 0,
             .TimeToLive = kTimeToLive,
             .DoNotFragment = false,
             .ReceiveTimeout = 0,
             .TransmitTimeout = 0,
             .UseDefaultAddress = false,
             .StationAddress = pack.StationAddress,
             .SubnetMask = pack.SubnetMask,
             .StationPort = 0,
             .RemoteAddress = pack.RemoteAddress,
             .RemotePort = pack.RemotePort};
  if (dns.Udp4CfgData) gBS->FreePool(dns.Udp4CfgData);
  dns.Udp4CfgData = config.release();
  const EFI_IPv4_ADDRESS& mask = pack.SubnetMask;
  Trace("SubnetMask = %d.%d.%d.%d \n", mask.Addr[0], mask.Addr[1], mask.Addr[2], mask.Addr[3]);
  if (EFI_UDP4_SESSION_DATA* session = pack.TxData.UdpSessionData) {
    session->SourceAddress = pack.StationAddress;
    session->DestinationAddress = pack.RemoteAddress;
    session->DestinationPort = pack.RemotePort;
  } else {
    Trace("VELK NetHTTPFun warning:Udp4SessionData=NULL!!\n");
  }
  const EFI_STATUS status = pack.Udp4->Configure(pack.Udp4, dns.Udp4CfgData);
  if (EFI_ERROR(status)) Trace("UDP Configure Fail\n");
  return status;
}

EFI_STATUS DNS_AddRoute(const EFI_IP4_IPCONFIG_DATA& config, UDP4_PACK& pack) {
  Trace("DNS Route\n");
  Trace("RouteTableSize=%x\n", config.RouteTableSize);
  EFI_STATUS status = EFI_SUCCESS;
  const UINT32 size = config.RouteTable ? config.RouteTableSize : 0;
  for (UINT32 i = 0; i < size; ++i) {
    EFI_IP4_ROUTE_TABLE route = config.RouteTable[i];
    if (route.GatewayAddress == EFI_IPv4_ADDRESS{}) continue;
    status = pack.Udp4->Routes(pack.Udp4, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    Trace("SubnetAddress[%x]=%x\n", i, AsNumber(route.SubnetAddress));
    Trace("SubnetMask[%x]=%x\n", i, AsNumber(route.SubnetMask));
    Trace("GatewayAddress[%x]=%x\n", i, AsNumber(route.GatewayAddress));
    if (EFI_ERROR(status)) {
      Trace("Udp Add Route Fail, Status = %r\n", status);
      break;
    }
  }
  return status;
}

EFI_STATUS DNSTransmit(UDP4_PACK& pack, Buffer& message) {
  Trace("DNS TransferData = ");
  TraceBytes(message);
  const auto length = static_cast<UINT32>(message.size());
  pack.TxData.DataLength = length;
  pack.TxData.FragmentTable[0] = {length, message.data()};
  Trace("Udp4Pack->TxData.DataLength = %d\n", length);
  pack.TxData.FragmentCount = 1;
  pack.TransmitToken.Status = EFI_NOT_READY;
  EFI_STATUS status = pack.Udp4->Transmit(pack.Udp4, &pack.TransmitToken);
  if (EFI_ERROR(status)) return status;

  status = PollWhile(
      pack, [&pack] { return pack.TransmitToken.Status == EFI_NOT_READY; }, CancelTransmit,
      "Udp4Pack->TransmitToken.Status = %r\n", pack.TransmitToken);
  if (EFI_ERROR(status)) return status;
  if (pack.TxFlag) {
    Trace("Udp4Pack->TxFlag set\n");
    pack.TxFlag = 0;
    Trace("Udp4Pack->TransmitToken.Status = %r\n", pack.TransmitToken.Status);
  }
  return pack.TransmitToken.Status;
}

EFI_STATUS UDPReceive(UDP4_PACK& pack) {
  Trace("UDPReceive()\n");
  pack.ReceiveToken.Status = EFI_NOT_READY;
  pack.ReceiveToken.Packet.RxData = &pack.RxData;
  EFI_STATUS status = pack.Udp4->Receive(pack.Udp4, &pack.ReceiveToken);
  if (EFI_ERROR(status)) {
    Trace("DNSReceive failed: %r\n", status);
    return status;
  }
  return PollWhile(
      pack, [&pack] { return !pack.RxFlag && pack.ReceiveToken.Status == EFI_NOT_READY; }, CancelReceive,
      "Udp4pack->ReceiveToken.Status = %r\n", pack.ReceiveToken);
}

// The first fragment of the received datagram, where the whole of a DNS answer sits.
Bytes ReceivedBytes(const EFI_UDP4_RECEIVE_DATA* received) {
  if (!received || received->FragmentCount == 0 || !received->FragmentTable[0].FragmentBuffer) return {};
  return BytesAt(received->FragmentTable[0].FragmentBuffer, received->FragmentTable[0].FragmentLength);
}

EFI_STATUS Resolve(DNS_PRIVATE_DATA* dns, const CHAR8* host, std::string_view first_trace) {
  if (!dns || !host) return EFI_INVALID_PARAMETER;
  UDP4_PACK* pack = gUdp4Pack;
  if (!pack || !pack->Udp4) return EFI_NOT_STARTED;
  dns->TransactionId = static_cast<UINT16>(NetRandom());
  Trace(first_trace, dns->TransactionId);
  auto query = BuildDnsQuery(dns->TransactionId, host);
  if (!query) {
    Trace("DNS host name refused: %a\n", host);
    return EFI_INVALID_PARAMETER;
  }
  EFI_STATUS status = DNSTransmit(*pack, *query);
  if (EFI_ERROR(status)) {
    Trace("DNSTransmit Fail\n");
    return status;
  }
  Trace("DNS Receive\n");
  status = UDPReceive(*pack);
  if (EFI_ERROR(status)) {
    Trace("DNS Receive Fail: %r\n", status);
    return status;
  }
  // The receive has ended either way: by the notification or by the token's status, which comes first.
  if (pack->RxFlag) Trace("UDP DEBUG: Rx Flag is set\n");
  pack->RxFlag = 0;
  status = pack->ReceiveToken.Status;
  if (EFI_ERROR(status)) {
    Trace("Fail x\n");
    return status;
  }
  const Bytes answer = ReceivedBytes(pack->ReceiveToken.Packet.RxData);
  Trace("RxData size = %d\n", answer.size());
  Trace("RxData = ");
  TraceBytes(answer);
  if (answer.empty() || answer[0] != (*query)[0]) {
    Trace("Transaction ID wrong!\n");
    status = kDnsAnswerRejected;
  } else {
    status = DNS_ParseAnswer(*query, query->size() - kHeaderSize - kQuestionTailSize, answer);
  }
  Recycle(pack->ReceiveToken);
  return status;
}

}  // namespace

EFI_HANDLE gNetworkDeviceHandle = nullptr;

DNS_CLIENT_PROTOCOL gDnsClientProtocol = {
    nullptr, nullptr, DNSDeviceHandle, DNSInit, DNSConnect, DNS_GetIPbyName, DNS_GetIdxIPbyName,
};

EFI_STATUS EFIAPI DNSDeviceHandle(DNS_CLIENT_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_UDP4_PROTOCOL::kServiceBindingGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) Trace("DNS : Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI DNSInit(DNS_CLIENT_PROTOCOL* self, DNS_PRIVATE_DATA** instance, EFI_IPv4_ADDRESS* subnet_mask) {
  Trace("DNS Init Start\n");
  if (!self || !instance || !subnet_mask) return EFI_INVALID_PARAMETER;
  auto dns = AllocatePool<DNS_PRIVATE_DATA>(sizeof(DNS_PRIVATE_DATA));
  if (!dns) {
    Trace("Allocate memory fail\n");
    return EFI_OUT_OF_RESOURCES;
  }
  *instance = dns.get();
  auto pack = AllocatePool<UDP4_PACK>(sizeof(UDP4_PACK));
  auto session = pack ? AllocatePool<EFI_UDP4_SESSION_DATA>(sizeof(EFI_UDP4_SESSION_DATA)) : nullptr;
  if (!session) {
    *instance = nullptr;
    return EFI_OUT_OF_RESOURCES;
  }
  pack->UdpInstanceHandle = nullptr;
  pack->TxNotify = TxNotify;
  pack->RxNotify = RxNotify;
  pack->TxFlag = 0;
  pack->RxFlag = 0;
  pack->RemotePort = kDnsServerPort;
  pack->TxData.UdpSessionData = session.release();
  pack->StationAddress = gDnsStationAddress;
  pack->SubnetMask = *subnet_mask;
  pack->RemoteAddress = gDnsServerAddress;
  dns->ImageHandle = self->ImageHandle;
  dns->Handle = self->Handle;
  gUdp4Pack = pack.release();
  dns->Udp4Pack = gUdp4Pack;
  dns.release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(DNS_CLIENT_PROTOCOL*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config,
                             DNS_PRIVATE_DATA* instance) {
  if (!device) return EFI_ABORTED;
  if (!instance || !gUdp4Pack) return EFI_INVALID_PARAMETER;
  UDP4_PACK& pack = *gUdp4Pack;
  Trace("DNS Connect start\n");
  instance->Ip4ConfigData = config;
  Trace("Open UDP4 Protocol\n");
  gNetworkDeviceHandle = device;
  Trace("DeviceHandle=%x\n", reinterpret_cast<UINTN>(device));

  EFI_STATUS status = UDP_OpenChild(pack, device, instance->ImageHandle);
  if (EFI_ERROR(status)) {
    Trace("Open Udp4 Protocol Fail\n");
    return status;
  }
  Trace("Initialize UDP4 Instance Data\n");
  status = InitializeInstanceData(pack);
  if (EFI_ERROR(status)) {
    Trace("Initialize UDP4 Instance Data Fail\n");
    UDP_CloseChild(pack, instance->ImageHandle);
    return status;
  }
  Trace("Configure UDP4 Instance\n");
  status = UDP_Configure(*instance, pack);
  if (EFI_ERROR(status)) {
    Trace("Configure UDP4 Instance Fail\n");
    return status;
  }
  if (config) {
    status = DNS_AddRoute(*config, pack);
    if (EFI_ERROR(status)) {
      Trace("DNS add route table fail\n");
      return status;
    }
  }
  pack.Udp4->GetModeData(pack.Udp4, instance->Udp4CfgData, nullptr, nullptr, nullptr);
  if (EFI_UDP4_SESSION_DATA* session = pack.TxData.UdpSessionData)
    session->SourcePort = instance->Udp4CfgData->StationPort;
  Trace("DNSptr->Udp4CfgData->StationPort=%d\n", instance->Udp4CfgData->StationPort);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNS_GetIPbyName(DNS_CLIENT_PROTOCOL*, DNS_PRIVATE_DATA* instance, const CHAR8* host) {
  return Resolve(instance, host, "DNS_GetIPbyName TransactionID = %X\n");
}

EFI_STATUS EFIAPI DNS_GetIdxIPbyName(DNS_CLIENT_PROTOCOL*, DNS_PRIVATE_DATA* instance) {
  return Resolve(instance, kIndexServerHost, "DNS_GetIdxIPbyName TransactionID = %X\n");
}

std::optional<Buffer> BuildDnsQuery(UINT16 transaction_id, std::string_view host) {
  ByteWriter query;
  query.U8(static_cast<UINT8>(transaction_id >> 8)).U8(static_cast<UINT8>(transaction_id));
  query.U8(kRecursionDesired).U8(0);
  query.U8(0).U8(1);                          // One question,
  query.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);  // no answer, authority or additional records.
  while (true) {
    const size_t dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > kDnsMaxLabelLength) return std::nullopt;
    query.U8(static_cast<UINT8>(label.size())).Append(ElementBytes(label));
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  query.U8(0).U8(0).U8(kTypeA).U8(0).U8(kClassIn);
  if (query.Size() > kDnsMaxQueryLength) return std::nullopt;
  return query.Finish();
}

EFI_STATUS DNS_ParseAnswer(Bytes query, size_t name_length, Bytes answer) {
  const size_t question_end = kHeaderSize + name_length + kQuestionTailSize;
  if (query.size() < question_end) return kDnsAnswerRejected;
  if (answer.size() < question_end) {
    Trace("DNS answer too short!\n");
    return kDnsAnswerRejected;
  }
  if (answer[1] != query[1]) {
    Trace("Transaction ID wrong!\n");
    return kDnsAnswerRejected;
  }
  if (!(answer[2] & (kResponse | kRecursionDesired)) || !(answer[3] & kRecursionAvailable)) {
    Trace("Query error: not standard query!\n");
    return kDnsAnswerRejected;
  }
  if (answer[4] != query[4] || answer[5] != query[5]) {
    Trace("question count wrong!\n");
    return kDnsAnswerRejected;
  }
  // The name with its root, so that a longer name that starts with the same bytes does not pass.
  if (!SameBytes(answer.subspan(kHeaderSize, name_length + 1), query.subspan(kHeaderSize, name_length + 1))) {
    Trace("question query wrong!\n");
    return kDnsAnswerRejected;
  }
  const size_t type = kHeaderSize + name_length + 1;
  if (answer[type + 1] != kTypeA || answer[type + 3] != kClassIn) {
    Trace("Not Type A,Class IN!\n");
    return kDnsAnswerRejected;
  }
  ByteReader records(answer.subspan(question_end));
  for (UINT8 count = answer[7]; count > 0; --count) {
    const Bytes header = records.Take(kRecordHeaderSize);
    const UINT16 length = static_cast<UINT16>(header.empty() ? 0 : header[10] << 8 | header[11]);
    if (!records.Ok()) break;
    Trace("AnswerLen = %d\n", length);
    const Bytes data = records.Take(length);
    if (!records.Ok()) break;
    if (header[3] == kTypeA && header[5] == kClassIn && length == kAddressSize) {
      std::memcpy(gResolvedServerAddress.Addr, data.data(), kAddressSize);
      const auto& ip = gResolvedServerAddress.Addr;
      Trace("RemoteIP = %d.%d.%d.%d\n", ip[0], ip[1], ip[2], ip[3]);
      return EFI_SUCCESS;
    }
  }
  Trace("no IP answer!\n");
  return kDnsAnswerRejected;
}
