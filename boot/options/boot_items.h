// The items of the boot menu and of the setup's boot overrides, numbered as FindBootItem does.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/base.h"

inline UINT32 gBootNowItemCount = 0;
inline UINT16 gBootNowSelection = 0;  // Set by the boot menu.

// Gets the items and the variable cache ready for the boot menu.
EFI_STATUS BuildBootNowList();

// Nothing for an item of a hidden option.
std::optional<std::u16string> GetBootOrderItemName(size_t index);

// What decides whether an item counts as disabled.
enum class JudgeBy : bool { StoredOption, EditedOrder };
bool IsBootItemDisabled(size_t index, JudgeBy judge);

// Boots the chosen item and, should that come back, each other one that is enabled.
void BootFromPopupSelection();

// The same, after telling the fast-boot driver that this boot is the user's choice.
void MarkBbsPopupCalled();
