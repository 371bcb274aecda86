/*
 * Looks up boot and driver options by their place in a list, to tell whether an item is hidden and
 * to title the pages of legacy device groups.
 */
#include "gui/menu/special/option_facts.h"

#include "boot/options/boot_items.h"
#include "boot/options/legacy_devices.h"
#include "boot/options/option_list.h"
#include "engine/text/hii_strings.h"
#include "platform/uefi/device_path.h"
#include "resources/string_ids.h"

namespace {

EFI_STRING_ID BbsGroupTitle(UINT16 type, std::u16string_view description) {
  switch (type) {
    case BBS_TYPE_FLOPPY: return str::kFloppyDriveBbsPriorities;
    // The type alone does not settle the title here: a hard drive entry described exactly as "USB"
    // shares the title of the USB type.
    case BBS_TYPE_HARDDRIVE: return description == u"USB" ? str::kUsbDeviceBbsPriorities : str::kHardDriveBbsPriorities;
    case BBS_TYPE_CDROM: return str::kOpticalDriveBbsPriorities;
    case BBS_TYPE_PCMCIA: return str::kPcmciaDeviceBbsPriorities;
    case BBS_TYPE_USB: return str::kUsbDeviceBbsPriorities;
    case BBS_TYPE_EMBEDDED_NETWORK: return str::kNetworkDeviceBbsPriorities;
    case BBS_TYPE_BEV: return str::kBevDeviceBbsPriorities;
    default: return str::kUnknownDeviceBbsPriorities;
  }
}

}  // namespace

bool IsHiddenListItem(VariableIndex counted, size_t i) {
  const BOOT_OPTION_ENTRY* option = nullptr;
  if (counted == var::kBootOptionCount && i < gBootOptionList.options.size()) option = &gBootOptionList.options[i];
  if (counted == var::kDriverOptionCount && i < gDriverOptionList.options.size()) {
    option = &gDriverOptionList.options[i];
  }
  if (counted == var::kBootItemCount) {
    if (const auto item = FindBootItem(i)) option = item->option;
  }
  // An index past the list's end, or a boot item without an option, leaves the pointer null and
  // counts as not hidden.
  return option && option->IsHidden();
}

std::optional<std::u16string> BbsGroupPrompt(size_t n) {
  for (const BOOT_OPTION_ENTRY& option : gBootOptionList.options) {
    const auto type = option.IsHidden() ? std::nullopt : LegacyDeviceTypeOf(option.file_path);
    // Only visible legacy options use up n: with hidden, floppy, non-legacy, CD-ROM and n = 1, the
    // floppy lowers n to 0 and the CD-ROM matches.
    if (type && n-- == 0) return EngineText(BbsGroupTitle(*type, option.description));
  }
  return std::nullopt;
}
