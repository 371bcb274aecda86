#include "gui/menu/boot_option_names.h"

#include "boot/options/option_list.h"

std::optional<std::u16string> BootOptionName(UINT16 number) {
  const BOOT_OPTION_ENTRY* option = FindBootOption(number);
  if (!option) return std::nullopt;
  return GetBootOptionName(*option);
}
