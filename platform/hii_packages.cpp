#include "platform/hii_packages.h"

std::vector<EFI_HII_HANDLE> ListAllHiiHandles(const EFI_HII_DATABASE_PROTOCOL& database) {
  std::vector<EFI_HII_HANDLE> handles;
  UINTN size = 0;
  const auto list = [&] {
    return database.ListPackageLists(&database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.data());
  };
  if (list() != EFI_BUFFER_TOO_SMALL) return {};
  handles.resize(size / sizeof(EFI_HII_HANDLE));
  return EFI_ERROR(list()) ? std::vector<EFI_HII_HANDLE>() : handles;
}

Buffer ExportPackageList(const EFI_HII_DATABASE_PROTOCOL& database, EFI_HII_HANDLE handle) {
  Buffer list(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  UINTN size = list.size();
  const auto copy = [&] {
    auto* start = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
    return database.ExportPackageLists(&database, handle, &size, start);
  };
  if (copy() != EFI_BUFFER_TOO_SMALL) return {};
  list.resize(size);
  return EFI_ERROR(copy()) ? Buffer() : list;
}

Bytes FindPackage(Bytes package_list, UINT8 type) {
  size_t offset = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
  while (const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(package_list, offset)) {
    const bool fits = header->Length >= sizeof(*header) && header->Length <= package_list.size() - offset;
    if (!fits || header->Type == EFI_HII_PACKAGE_END) break;
    if (header->Type == type) return package_list.subspan(offset, header->Length);
    offset += header->Length;
  }
  return {};
}
