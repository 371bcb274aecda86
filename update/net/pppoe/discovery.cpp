// PPPoE discovery: PADI and PADO find an access concentrator, PADR and PADS open a session with it, PADT ends it.
#include <array>

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "update/net/pppoe/client.h"

namespace {

constexpr UINT8 kBroadcast[kMacSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr UINT32 kMaxRetransmissions = 5;
constexpr size_t kHostUniqSize = 4;
// Discovery ends by its retransmissions within 6 ticks a step; this only guards against a timer that never ticks
// while the state stays busy.
constexpr UINT32 kDiscoveryWaitTicks = 40;
constexpr UINT16 kDelayPort = 0xEB;
constexpr int kDelayReads = 10;

PoolPtr<UINT8> NewDiscoveryFrame(const UINT8* destination, const UINT8* source, UINT8 code, UINT16 session_id) {
  auto frame = AllocatePool(kFrameHeaderSize + kMaxDiscoveryPayload);
  if (!frame) return nullptr;
  auto* header = reinterpret_cast<PPPOE_FRAME_HEADER*>(frame.get());
  CopyBytes(header->Destination, BytesAt(destination, kMacSize));
  CopyBytes(header->Source, BytesAt(source, kMacSize));
  PutBigEndian16(header->EtherType, kPppoeDiscoveryEtherType);
  header->VersionType = kPppoeVersionType;
  header->Code = code;
  CopyBytes(header->SessionId, BytesOf(session_id));
  return frame;
}

// The next Host-Uniq value, least significant byte first.
std::array<UINT8, kHostUniqSize> NextHostUniq(PPPOE_SERVICE* service) {
  const UINT32 value = ++service->PPPOEHostUniq;
  return {static_cast<UINT8>(value), static_cast<UINT8>(value >> 8), static_cast<UINT8>(value >> 16),
          static_cast<UINT8>(value >> 24)};
}

UINT32 HostUniqValue(Bytes value) {
  return value[0] | value[1] << 8 | value[2] << 16 | static_cast<UINT32>(value[3]) << 24;
}

Bytes Stored(const UINT8* bytes, UINT32 length) { return BytesAt(bytes, bytes ? length : 0); }

std::string_view Text(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

const char* ErrorName(UINT16 type) {
  switch (type) {
    case kTagServiceNameError: return "Service-Name-Error";
    case kTagAcSystemError: return "AC-System-Error";
    case kTagGenericError: return "Generic-Error";
    default: return nullptr;
  }
}

void Forget(UINT8** bytes, UINT32* length) {
  if (*bytes) gBS->FreePool(*bytes);
  *bytes = nullptr;
  *length = 0;
}

// Keeps the first value that a concentrator gave, and refuses a later different one.
bool KeepOrCompare(UINT8** stored, UINT32* stored_length, Bytes received) {
  if (*stored) return SameBytes(Stored(*stored, *stored_length), received);
  if (received.empty()) return true;
  auto copy = CopyToPool(received);
  if (!copy) return false;
  *stored = copy.release();
  *stored_length = static_cast<UINT32>(received.size());
  return true;
}

bool FromServer(const PPPOE_SERVICE* service, const PPPOE_FRAME_HEADER& header) {
  return SameBytes(header.Source, BytesAt(service->Address->ServerMac.Addr, kMacSize));
}

void HandlePado(PPPOE_SERVICE* service, const PPPOE_FRAME_HEADER& header, const std::vector<Tag>& tags) {
  Trace("PPPOE Receive PADO\n");
  if (tags.empty()) return Trace("HaveHostUniq = 0\n");
  PPPOE_CONFIG_DATA* config = service->Config;
  const Bytes service_name = Stored(config->ServiceName, config->ServiceNameLength);
  bool matched = false;
  std::optional<Bytes> ac_name, cookie, host_uniq;
  const char* error = nullptr;
  for (const Tag& tag : tags) {
    if (tag.type == kTagServiceName && !matched) matched = SameBytes(tag.value, service_name);
    if (tag.type == kTagAcName) ac_name = tag.value;
    if (tag.type == kTagAcCookie) cookie = tag.value;
    if (tag.type == kTagHostUniq) {
      if (tag.value.size() != kHostUniqSize) return Trace("Host-Uniq tag has wrong length: %x\n", tag.value.size());
      host_uniq = tag.value;
    }
    if (const char* name = ErrorName(tag.type)) error = name;
  }
  if (!host_uniq) return Trace("HaveHostUniq = 0\n");
  if (!ac_name) return Trace("ACName == NULL\n");
  if (error) return Trace("ERROR Type\n");
  if (HostUniqValue(*host_uniq) != service->PPPOEHostUniq) {
    return Trace("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", HostUniqValue(*host_uniq), service->PPPOEHostUniq);
  }
  if (!matched) return Trace("CheckPassFlag = %x\n", 0);
  if (!KeepOrCompare(&config->ACName, &config->ACNameLength, *ac_name)) {
    Trace("ConfigData->ACName is %s\n", Text(Stored(config->ACName, config->ACNameLength)));
    Trace("Received ACName is %s\n", Text(*ac_name));
    return Trace("AC Name different with earlier record\n");
  }
  if (cookie && !KeepOrCompare(&config->ACCookie, &config->ACCookieLength, *cookie)) {
    return Trace("AC Cookie different with earlier record\n");
  }
  CopyBytes(service->Address->ServerMac.Addr, header.Source);
  service->PPPOEState = kPppoePadrSent;
  config->RetryCount = 0;
  PPPOE_SendPadr(service);
}

void HandlePads(PPPOE_SERVICE* service, const PPPOE_FRAME_HEADER& header, const std::vector<Tag>& tags) {
  Trace("PPPOE Receive PADS\n");
  if (tags.empty()) return;
  std::optional<Bytes> service_name;
  std::optional<UINT32> host_uniq;
  const char* error = nullptr;
  for (const Tag& tag : tags) {
    if (tag.type == kTagServiceName) {
      Trace("ServiceName = %a\n", Text(service_name.value_or(Bytes{})));
      if (service_name) Trace("more than one service name received\n");
      service_name = tag.value;
    }
    if (tag.type == kTagHostUniq) {
      if (tag.value.size() != kHostUniqSize) return Trace("Host-Uniq tag has wrong length: %d\n", tag.value.size());
      host_uniq = HostUniqValue(tag.value);
    }
    if (const char* name = ErrorName(tag.type)) error = name;
  }
  const UINT16 session_id = BigEndian16(header.SessionId);
  if (!host_uniq || !service_name || (error && session_id != 0)) return;
  if (*host_uniq != service->PPPOEHostUniq) return Trace("wrong Host-Uniq: 0x%x\n", *host_uniq);
  if (error) return Trace("ErrorType: %s\n", error);
  PPPOE_CONFIG_DATA* config = service->Config;
  // The session the concentrator opened is the one that a PADT has to name.
  CopyBytes(MutableBytesOf(service->Address->SessionId), header.SessionId);
  if (config->ServiceName && !SameBytes(*service_name, Stored(config->ServiceName, config->ServiceNameLength))) {
    PPPOE_SendPadt(service);
    service->EndReason = kEndDiscoveryOrSession;
    return PPPOETerminate(service);
  }
  service->PPPOEState = kPppoeSession;
  PPP_StartSession(service->Ppp);
  const EFI_STATUS status = PPPOE_ConfigureMnp(service, kPppoeSessionEtherType);
  if (EFI_ERROR(status)) Trace("Mnp Configuration Data Fail = %r\n", status);
}

void HandlePadt(PPPOE_SERVICE* service, const PPPOE_FRAME_HEADER& header) {
  if (BigEndian16(header.SessionId) == 0) return Trace("PADT with 0 session id\n");
  if (service->PPPOEState != kPppoeSession) return Trace("State Error: %d\n", service->PPPOEState);
  service->Config->RetryCount = 0;
  Trace("PPPOEReceivePADT");
  if (SameBytes(header.SessionId, BytesOf(service->Address->SessionId))) {
    service->PPPOEState = kPppoeEndedByPeer;
    service->EndReason = kEndDiscoveryOrSession;
  }
}

bool IsBroadcast(const PPPOE_FRAME_HEADER& header) { return SameBytes(header.Destination, kBroadcast); }

}  // namespace

EFI_STATUS PPPOE_AddTag(UINT8* frame, UINT16 type, Bytes value) {
  auto* header = reinterpret_cast<PPPOE_FRAME_HEADER*>(frame);
  const size_t length = BigEndian16(header->Length);
  if (length + kTagHeaderSize + value.size() > kMaxDiscoveryPayload) return EFI_ABORTED;
  UINT8* tag = frame + kFrameHeaderSize + length;
  PutBigEndian16(tag, type);
  PutBigEndian16(tag + 2, static_cast<UINT16>(value.size()));
  CopyBytes({tag + kTagHeaderSize, value.size()}, value);
  PutBigEndian16(header->Length, static_cast<UINT16>(length + kTagHeaderSize + value.size()));
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_SendPadi(PPPOE_SERVICE* service) {
  auto frame = NewDiscoveryFrame(kBroadcast, service->SnpMode.CurrentAddress.Addr, kCodePadi, 0);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  const PPPOE_CONFIG_DATA* config = service->Config;
  PPPOE_AddTag(frame.get(), kTagServiceName, Stored(config->ServiceName, config->ServiceNameLength));
  PPPOE_AddTag(frame.get(), kTagHostUniq, NextHostUniq(service));
  return PPPOE_Send_Frame(service, frame.release());
}

EFI_STATUS PPPOE_SendPadr(PPPOE_SERVICE* service) {
  auto frame = NewDiscoveryFrame(service->Address->ServerMac.Addr, service->SnpMode.CurrentAddress.Addr, kCodePadr, 0);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  const PPPOE_CONFIG_DATA* config = service->Config;
  if (config->ServiceNameLength != 0) {
    PPPOE_AddTag(frame.get(), kTagServiceName, Stored(config->ServiceName, config->ServiceNameLength));
  }
  PPPOE_AddTag(frame.get(), kTagHostUniq, NextHostUniq(service));
  if (config->ACCookie) PPPOE_AddTag(frame.get(), kTagAcCookie, Stored(config->ACCookie, config->ACCookieLength));
  return PPPOE_Send_Frame(service, frame.release());
}

EFI_STATUS PPPOE_SendPadt(PPPOE_SERVICE* service) {
  const PPPOE_ADDRESS& address = *service->Address;
  auto frame = NewDiscoveryFrame(address.ServerMac.Addr, address.ClientMac.Addr, kCodePadt, address.SessionId);
  if (!frame) return EFI_OUT_OF_RESOURCES;
  return PPPOE_Send_Frame(service, frame.release());
}

void PPPOE_DiscoveryReceive(PPPOE_SERVICE* service, Bytes frame) {
  Trace("Receive Discovery Session\n");
  const FrameReading reading = ReadPppoeFrame(frame);
  switch (reading.fault) {
    case FrameFault::None: break;
    case FrameFault::TooShort: return Trace("Receive Discovery Packet Size Error\n");
    case FrameFault::WrongType:
      Trace("Wrong Type: 0x%x\n", reading.frame.header.VersionType);
      return Trace("Packet is Invalid\n");
    case FrameFault::WrongLength: Trace("Wrong Length: %d\n", reading.length); return Trace("Packet is Invalid\n");
  }
  const auto tags = ReadTags(reading.frame.payload);
  if (!tags) return Trace("Tags is Invalid\n");
  const PPPOE_FRAME_HEADER& header = reading.frame.header;
  switch (header.Code) {
    case kCodePado:
      if (reading.frame.session_id != 0) return Trace("PADO with nonzero session id\n");
      if (IsBroadcast(header)) return Trace("PADO Destion is broadcast address\n");
      if (service->PPPOEState != kPppoePadiSent) return Trace("State Error: %d\n", service->PPPOEState);
      service->Config->RetryCount = 0;
      return HandlePado(service, header, *tags);
    case kCodePads:
      if (IsBroadcast(header)) return Trace("PADO Destion is broadcast address\n");
      if (service->PPPOEState != kPppoePadrSent) return Trace("State Error: %d\n", service->PPPOEState);
      // Only the concentrator that the PADR went to may open the session.
      if (!FromServer(service, header)) return Trace("PADS not from the chosen server\n");
      service->Config->RetryCount = 0;
      return HandlePads(service, header, *tags);
    case kCodePadt:
      if (IsBroadcast(header)) return Trace("PADT Destion is broadcast address\n");
      if (!FromServer(service, header)) return Trace("PADT not from the session's server\n");
      return HandlePadt(service, header);
    default: return Trace("PPPOE Debug Message: unkown packet code 0x%x\n", header.Code);
  }
}

void PPPOETerminate(PPPOE_SERVICE* service) {
  Trace("PPPOETerminate\n");
  if (service->PPPOEState == kPppoeIdle) return Trace("PPPOE Current State is IDLE\n");
  if (service->PPPOEState == kPppoeSession) PPPOE_SendPadt(service);
  service->PPPOEState = kPppoeIdle;
  Trace("PPPOEState set to IDLE\n");
  PPPOE_CONFIG_DATA* config = service->Config;
  Forget(&config->ACName, &config->ACNameLength);
  Forget(&config->ServiceName, &config->ServiceNameLength);
  Forget(&config->ACCookie, &config->ACCookieLength);
}

void PPPOE_DiscoveryTick(PPPOE_SERVICE* service) {
  PPPOE_CONFIG_DATA* config = service->Config;
  switch (service->PPPOEState) {
    case kPppoePadiSent:
      Trace("PPPOE Debug Message:Timing State PADI\n");
      if (config->RetryCount < kMaxRetransmissions) {
        Trace("PPPOE Debug Message:sending PADI\n");
        ++config->RetryCount;
        PPPOE_SendPadi(service);
        return;
      }
      Trace("PPPOE Debug Message:PADI retries exceeded\n");
      break;
    case kPppoePadrSent:
      Trace("PPPOE Debug Message:Timing State PADR");
      if (config->RetryCount < kMaxRetransmissions) {
        Trace("PPPOE Debug Message:sending PADR\n");
        ++config->RetryCount;
        PPPOE_SendPadr(service);
        return;
      }
      Trace("PPPOE Debug Message:PADR retries exceeded\n");
      break;
    default: return Trace("PPPOE Debug Message:strange state %d\n", service->PPPOEState);
  }
  service->EndReason = kEndDiscoveryOrSession;
  PPPOETerminate(service);
}

void PPPOE_WaitPass() {
  for (int i = 0; i < kDelayReads; ++i) hardware::ReadPort8(kDelayPort);
  hardware::Idle();
}

EFI_STATUS EFIAPI Discovery(PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!service) return EFI_INVALID_PARAMETER;
  Trace("PPPOE Discovery Phase\n");
  service->PPPOEState = kPppoePadiSent;
  service->Config->RetryCount = 0;
  PPPOE_SendPadi(service);
  Trace("PPPOE Pre Receive\n");
  EFI_STATUS result = EFI_SUCCESS;
  if (service->RxContext) {
    Trace("EFI ALREADY STARTED\n");
    result = EFI_ALREADY_STARTED;
  } else {
    result = PPPOE_PostReceive(service);
  }
  const UINT32 start = service->TickCount;
  while (service->PPPOEState != kPppoeSession) {
    if (service->EndReason == kEndNone && service->TickCount - start > kDiscoveryWaitTicks) {
      service->EndReason = kEndDiscoveryOrSession;
      PPPOETerminate(service);
    }
    if (service->EndReason != kEndNone) {
      Trace("Discovery fail\n");
      return EFI_UNSUPPORTED;
    }
    PPPOE_WaitPass();
  }
  return result;
}
