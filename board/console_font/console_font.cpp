#include "board/console_font/console_font.h"

#include "platform/firmware_file.h"
#include "platform/services.h"
#include "platform/uefi/hii.h"

namespace board {

EFI_STATUS ConsoleFontEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto font = ReadOwnSection(image, EFI_SECTION_RAW);
  if (!database || !font) return EFI_NOT_FOUND;
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(font->data());
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(database, list, nullptr, &handle);
}

}  // namespace board
