#include "gui/pages/boot_device_class.h"

#include <vector>

#include "boot/options/option_list.h"
#include "platform/device_path.h"

// A legacy option says what it is in its BBS node, whose type byte may carry the flag of a node of its own kind.
BootDeviceClass BootOptionDeviceClass(UINT16 option_number) {
  constexpr UINT8 kTypeOfNode = 0x7F;
  const BOOT_OPTION_ENTRY* option = FindBootOption(option_number);
  if (!option) return BootDeviceClass::HardDisk;
  const std::vector<PathNode> nodes = PathNodes(option->file_path);
  if (!nodes.empty() && (nodes.front().type & kTypeOfNode) == BBS_DEVICE_PATH && nodes.front().subtype == BBS_BBS_DP) {
    switch (ReadAt<UINT16>(nodes.front().Data()).value_or(0)) {
      case BBS_TYPE_FLOPPY: return BootDeviceClass::Floppy;
      case BBS_TYPE_CDROM: return BootDeviceClass::Optical;
      case BBS_TYPE_USB: return BootDeviceClass::Usb;
      default: return BootDeviceClass::HardDisk;
    }
  }
  if (FindNode(option->file_path, MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BootDeviceClass::Optical;
  return BootDeviceClass::HardDisk;
}

UINT16 BootMenuItemCount() { return CountBootOverrideItems(); }
