// The firmware's service tables, and typed access to its handle database.
//
// A protocol struct names its own GUID as `kGuid`, which is all that the templates here need.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"

extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

// Sets the three pointers above. Runs before any other code of an image, constructors included.
void InitializeServices(EFI_SYSTEM_TABLE* system_table);

// To be called after changing a member of the system table.
void UpdateSystemTableCrc();

// The configuration table published under `guid`, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

// The first instance of a protocol, or null.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// The instance of a protocol on `handle`, or null.
template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// Unlike HandleProtocol, also right for a protocol that is only a mark and has no interface.
bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

// Installs on `handle`, or on a new handle that is stored there when it is null.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* interface, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* interface, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->UninstallProtocolInterface(handle, &guid, interface);
}

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> EveryHandle();

// Who has `protocol` open on `handle`.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ProtocolUsers(EFI_HANDLE handle, const EFI_GUID& protocol);

// The next handle that gained the protocol of a RegisterProtocolNotify registration, or null.
EFI_HANDLE NextNotifiedHandle(void* registration);

// The task priority that the caller runs at.
EFI_TPL CurrentTpl();

// Notifies every event of a group.
EFI_STATUS SignalEventGroup(const EFI_GUID& group);
