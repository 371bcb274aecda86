#include "platform/services.h"

#include <span>

#include "platform/owners.h"

EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

std::vector<EFI_HANDLE> LocateHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol, void* registration) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(search, protocol, registration, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

}  // namespace

void InitializeServices(EFI_SYSTEM_TABLE* system_table) {
  gST = system_table;
  gBS = system_table->BootServices;
  gRT = system_table->RuntimeServices;
}

void UpdateSystemTableCrc() {
  UINT32 crc = 0;
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc);
  gST->Hdr.CRC32 = crc;
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const auto& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface));
}

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol) { return LocateHandles(ByProtocol, &protocol, nullptr); }

std::vector<EFI_HANDLE> EveryHandle() { return LocateHandles(AllHandles, nullptr, nullptr); }

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ProtocolUsers(EFI_HANDLE handle, const EFI_GUID& protocol) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* users = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, &users, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(users);
  return std::vector(users, users + count);
}

EFI_HANDLE NextNotifiedHandle(void* registration) {
  const auto handles = LocateHandles(ByRegisterNotify, nullptr, registration);
  return handles.empty() ? nullptr : handles.front();
}

EFI_TPL CurrentTpl() {
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(tpl);
  return tpl;
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  Event member;
  const EFI_STATUS status = member.CreateInGroup(group, TPL_CALLBACK, IgnoreEvent);
  return EFI_ERROR(status) ? status : member.Signal();
}
