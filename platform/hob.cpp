#include "platform/hob.h"

#include "platform/services.h"

std::vector<Bytes> FindHobs(UINT16 type) {
  std::vector<Bytes> found;
  const auto* next = static_cast<const uint8_t*>(FindConfigurationTable(kHobListGuid));
  while (next) {
    EFI_HOB_GENERIC_HEADER header;
    std::memcpy(&header, next, sizeof(header));
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof(header)) break;
    if (header.HobType == type) found.emplace_back(next, header.HobLength);
    next += header.HobLength;
  }
  return found;
}

std::optional<Bytes> FindGuidHob(const EFI_GUID& name) {
  for (const Bytes hob : FindHobs(EFI_HOB_TYPE_GUID_EXTENSION)) {
    const auto head = ReadAt<EFI_HOB_GUID_TYPE>(hob);
    if (head && head->Name == name) return hob.subspan(sizeof(*head));
  }
  return std::nullopt;
}

EFI_BOOT_MODE GetBootMode() {
  for (const Bytes hob : FindHobs(EFI_HOB_TYPE_HANDOFF)) {
    if (const auto handoff = ReadAt<EFI_HOB_HANDOFF_INFO_TABLE>(hob)) return handoff->BootMode;
  }
  return BOOT_WITH_FULL_CONFIGURATION;
}
