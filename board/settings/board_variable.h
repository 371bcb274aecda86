// The settings that only the board's own drivers read.
#pragma once

#include "platform/uefi/base.h"

namespace board {

inline constexpr CHAR16 kBoardVariableName[] = u"BoardSetup";
inline constexpr EFI_GUID kBoardVariableGuid = Guid("2F6C81D9-4E07-4B3A-9C52-A87D13E0B6F4");

// Under the same GUID: the asset tag as an operating system may read it, without a terminator.
inline constexpr CHAR16 kPublishedAssetTagName[] = u"AssetTag";

enum class DriveKind : UINT8 { Sata = 1, Other = 2, Usb = 3 };

struct BOARD_VARIABLE {
  CHAR16 asset_tag[32];
  UINT8 publish_asset_tag;
  DriveKind drive_order[3];  // In which drives that are found together get their boot options.
};
static_assert(sizeof(BOARD_VARIABLE) == 68);

// The stored settings, or those of the factory.
BOARD_VARIABLE ReadBoardVariable();

}  // namespace board
