// Frames in and out of the managed-network child: sending a whole frame, the one posted receive and what happens
// to each frame that it brings, and the 0.5 s tick.
#include "platform/debug.h"
#include "platform/owners.h"
#include "update/net/pppoe/client.h"

namespace {

constexpr size_t kTracedPayload = 30;

void FreeTransmit(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  if (EFI_MANAGED_NETWORK_TRANSMIT_DATA* data = token->Packet.TxData) {
    gBS->FreePool(data->FragmentTable[0].FragmentBuffer);
    gBS->FreePool(data);
  }
  if (token->Event) gBS->CloseEvent(token->Event);
  gBS->FreePool(token);
}

void EFIAPI PPPOE_TxNotify(EFI_EVENT, void* context) {
  FreeTransmit(static_cast<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*>(context));
}

// Authentication frames carry the account, the password or a digest of it: their bytes are never traced.
bool CarriesCredentials(const PPPOE_FRAME_HEADER& header, Bytes payload) {
  if (BigEndian16(header.EtherType) != kPppoeSessionEtherType) return false;
  const auto protocol = ReadPppProtocol(payload);
  return protocol == kPppPap || protocol == kPppChap;
}

void TraceFrame(const char* direction, Bytes frame) {
  const auto header = ReadAt<PPPOE_FRAME_HEADER>(frame);
  if (!header) return;
  Trace("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", direction,
        BigEndian16(header->EtherType), header->VersionType, header->Code, BigEndian16(header->SessionId),
        BigEndian16(header->Length));
  const Bytes payload = frame.subspan(kFrameHeaderSize);
  if (!CarriesCredentials(*header, payload)) TracePayload(payload);
}

void EFIAPI PPPOE_RxNotify(EFI_EVENT, void* context) {
  auto* rx = static_cast<PPPOE_RX_CONTEXT*>(context);
  Trace("~~PPPOE Frame Received~~\n");
  rx->Service->LastRxToken = &rx->Token;
  if (!EFI_ERROR(rx->Token.Status) && rx->Token.Packet.RxData) return rx->Handler(rx);
  Trace("Mnp error, Status=%r.\n", rx->Token.Status);
}

// The received frame, whole, in a buffer of its own. EFI_BAD_BUFFER_SIZE when it is shorter than its header says.
EFI_STATUS CopyReceived(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data, PoolPtr<UINT8>* copy) {
  const Bytes packet = BytesAt(data.PacketData, data.PacketData ? data.DataLength : 0);
  const size_t pppoe_size = kFrameHeaderSize - kEthernetHeaderSize;
  ByteReader in(packet);
  in.Skip(offsetof(PPPOE_FRAME_HEADER, Length) - kEthernetHeaderSize);
  const UINT16 length = in.BigU16();
  if (!in.Ok() || !data.DestinationAddress || !data.SourceAddress || data.AddressLength < kMacSize ||
      !Fits(pppoe_size, length, packet.size())) {
    Trace("Short Frame Dropped: %d\n", packet.size());
    return EFI_BAD_BUFFER_SIZE;
  }
  const size_t size = kEthernetHeaderSize + pppoe_size + length;
  auto frame = AllocatePool(size);
  if (!frame) {
    Trace("EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto* header = reinterpret_cast<PPPOE_FRAME_HEADER*>(frame.get());
  CopyBytes(header->Destination, BytesAt(data.DestinationAddress, kMacSize));
  CopyBytes(header->Source, BytesAt(data.SourceAddress, kMacSize));
  PutBigEndian16(header->EtherType, data.ProtocolType);
  CopyBytes({frame.get() + kEthernetHeaderSize, size - kEthernetHeaderSize}, packet);
  *copy = std::move(frame);
  return EFI_SUCCESS;
}

void Recycle(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  if (token->Packet.RxData) gBS->SignalEvent(token->Packet.RxData->RecycleEvent);
  token->Packet.RxData = nullptr;
}

void RecycleAndReceive(PPPOE_SERVICE* service, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Recycle(token);
  token->Status = EFI_NOT_READY;
  const EFI_STATUS status = service->Mnp->Receive(service->Mnp, token);
  if (EFI_ERROR(status)) Trace("Mnp Receive = %r\n", status);
}

}  // namespace

void TracePayload(Bytes payload) {
  UINT8 b[kTracedPayload] = {};
  CopyBytes(b, payload);
  Trace("data(first 30 bytes)= %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x ", b[0],
        b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  Trace("%02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x\n", b[16], b[17], b[18], b[19], b[20],
        b[21], b[22], b[23], b[24], b[25], b[26], b[27], b[28], b[29]);
}

EFI_STATUS PPPOE_ConfigureMnp(PPPOE_SERVICE* service, UINT16 ether_type) {
  service->MnpConfigData = {.ReceivedQueueTimeoutValue = 0,
                            .TransmitQueueTimeoutValue = 0,
                            .ProtocolTypeFilter = ether_type,
                            .EnableUnicastReceive = true,
                            .EnableMulticastReceive = false,
                            .EnableBroadcastReceive = true,
                            .EnablePromiscuousReceive = false,
                            .FlushQueuesOnReset = true,
                            .EnableReceiveTimestamps = false,
                            .DisableBackgroundPolling = false};
  return service->Mnp->Configure(service->Mnp, &service->MnpConfigData);
}

EFI_STATUS PPPOE_Send_Frame(PPPOE_SERVICE* service, UINT8* frame) {
  PoolPtr<UINT8> owned(frame);
  const auto* header = reinterpret_cast<const PPPOE_FRAME_HEADER*>(frame);
  const UINT32 size = static_cast<UINT32>(kFrameHeaderSize + BigEndian16(header->Length));
  TraceFrame("PPPOE_Send_Frame", BytesAt(frame, size));

  auto token = AllocatePool<EFI_MANAGED_NETWORK_COMPLETION_TOKEN>(sizeof(EFI_MANAGED_NETWORK_COMPLETION_TOKEN));
  if (!token) {
    Trace("EFI OUT OF RESOURCES1\n");
    return EFI_OUT_OF_RESOURCES;
  }
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_TxNotify, token.get(), &token->Event);
  if (EFI_ERROR(status)) {
    Trace("Create Event Fail\n");
    return status;
  }
  auto data = AllocatePool<EFI_MANAGED_NETWORK_TRANSMIT_DATA>(sizeof(EFI_MANAGED_NETWORK_TRANSMIT_DATA));
  if (!data) {
    Trace("EFI OUT OF RESOURCES2\n");
    gBS->CloseEvent(token->Event);
    return EFI_OUT_OF_RESOURCES;
  }
  const UINT32 header_size = service->SnpMode.MediaHeaderSize;
  data->ProtocolType = 0;
  data->HeaderLength = static_cast<UINT16>(header_size);
  data->DataLength = size - header_size;
  data->FragmentCount = 1;
  data->FragmentTable[0] = {size, owned.release()};
  token->Packet.TxData = data.release();
  token->Status = EFI_NOT_READY;
  status = service->Mnp->Transmit(service->Mnp, token.get());
  if (EFI_ERROR(status)) {
    Trace("Mnp Transmit Fail\n");
    FreeTransmit(token.release());
    return status;
  }
  token.release();
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_PostReceive(PPPOE_SERVICE* service) {
  auto rx = AllocatePool<PPPOE_RX_CONTEXT>(sizeof(PPPOE_RX_CONTEXT));
  if (!rx) {
    Trace("EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  rx->Handler = Receive_PPPOE_Frame;
  rx->Service = service;
  rx->Token.Status = EFI_NOT_READY;
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_RxNotify, rx.get(), &rx->Token.Event);
  if (EFI_ERROR(status)) return status;
  service->RxContext = rx.get();
  status = service->Mnp->Receive(service->Mnp, &rx->Token);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(rx->Token.Event);
    service->RxContext = nullptr;
    return status;
  }
  rx.release();
  return EFI_SUCCESS;
}

void Receive_PPPOE_Frame(PPPOE_RX_CONTEXT* context) {
  PPPOE_SERVICE* service = context->Service;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = service->LastRxToken;
  Trace("PPPOE Input Frame\n");
  if (token->Status == EFI_ABORTED) {
    Trace("Frame Status Fail\n");
    return;
  }
  if (!EFI_ERROR(token->Status)) {
    const EFI_MANAGED_NETWORK_RECEIVE_DATA& data = *token->Packet.RxData;
    PoolPtr<UINT8> frame;
    const EFI_STATUS status = CopyReceived(data, &frame);
    if (status == EFI_OUT_OF_RESOURCES) return Recycle(token);
    if (!EFI_ERROR(status)) {
      const auto* header = reinterpret_cast<const PPPOE_FRAME_HEADER*>(frame.get());
      const Bytes bytes = BytesAt(frame.get(), kFrameHeaderSize + BigEndian16(header->Length));
      TraceFrame("Receive_PPPOE_Frame", bytes);
      if (data.ProtocolType == kPppoeDiscoveryEtherType) {
        service->DiscoveryFrame = frame.get();
        PPPOE_DiscoveryReceive(service, bytes);
        service->DiscoveryFrame = nullptr;
      } else {
        PPPOE_SessionReceive(service, bytes);
      }
    }
  }
  RecycleAndReceive(service, token);
}

void PPPOE_SessionReceive(PPPOE_SERVICE* service, Bytes bytes) {
  Trace("Receive Session Phase\n");
  const FrameReading reading = ReadPppoeFrame(bytes);
  if (reading.fault == FrameFault::TooShort) return Trace("Receive Discovery Packet Size Error\n");
  if (reading.fault != FrameFault::None) return Trace("Packet is Invalid\n");
  const PPPOE_FRAME_HEADER& header = reading.frame.header;
  const PPPOE_ADDRESS& address = *service->Address;
  if (header.Code != kCodeSession) return Trace("Session stage packet with non-0 code\n");
  if (!SameBytes(header.SessionId, BytesOf(address.SessionId))) return Trace("Session id is no match\n");
  if (!SameBytes(header.Source, BytesAt(address.ServerMac.Addr, kMacSize))) {
    return Trace("Packet not from expected server\n");
  }
  if (!SameBytes(header.Destination, BytesAt(address.ClientMac.Addr, kMacSize))) {
    return Trace("Packet is not directly for us\n");
  }
  PPP_Dispatch(service->Ppp, bytes);
}

void EFIAPI PPPOE_TimerNotify(EFI_EVENT, void* context) {
  auto* service = static_cast<PPPOE_SERVICE*>(context);
  ++service->TickCount;
  if (service->PPPOEState == kPppoeSession) return PPPOE_SessionMonitor(service);
  PPPOE_DiscoveryTick(service);
}
