// The boot options and the driver options in memory, as read from the Boot#### and Driver#### variables.
//
// An operating system can write those variables. One that is malformed is left as it is and gets no entry.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/load_option.h"
#include "platform/variables/variable_list.h"

// One device of a legacy option.
struct LEGACY_MEMBER_ENTRY {
  UINT16 bbs_index;  // Within the BBS table.
  std::u16string name;
};

// The description of a boot option also tells the size of its disk, so an entry must not be stored as it is.
struct BOOT_OPTION_ENTRY : LoadOption {
  UINT16 number = 0;
  std::u16string variable_name{};  // Some programs write its digits in lower case.

  // A legacy option stands for a group of devices: where the group lies in the legacy order, and who is in it.
  size_t legacy_group_offset = 0;
  std::vector<LEGACY_MEMBER_ENTRY> legacy_members{};

  bool IsLegacy() const;
  // The boot menu and the boot overrides have an item for each device of a legacy option, and one for any other.
  size_t ItemCount() const { return IsLegacy() ? legacy_members.size() : 1; }
};

struct LoadOptionList {
  // Good until the list is rebuilt or an option is deleted; null when no option has the number.
  BOOT_OPTION_ENTRY* Find(UINT16 number);

  // Swaps each hidden option of `order` with the first later one that is not hidden.
  void MoveHiddenOptionsBack(std::span<UINT16> order);

  // The stored order, whatever it holds; empty when there is none.
  std::vector<UINT16> ReadOrder() const;
  EFI_STATUS WriteOrder(std::span<const UINT16> order) const;

  const CHAR16* prefix;  // Of the options' variables.
  const CHAR16* order_name;
  VariableIndex order_index;

  std::vector<BOOT_OPTION_ENTRY> options{};  // In the order in which the firmware lists their variables.
  UINT16 disabled_number = 0xFFFF;           // Stands for "Disabled" in the order questions: no option has it.
  std::vector<std::u16string> deleted{};  // The variables of options deleted in setup, which stay until the next save.
  bool complete = false;                  // Not before it is built, nor in a fast boot.
};

inline LoadOptionList gBootOptionList{u"Boot", u"BootOrder", var::kBootOrder};
inline LoadOptionList gDriverOptionList{u"Driver", u"DriverOrder", var::kDriverOrder};

inline BOOT_OPTION_ENTRY* FindBootOption(UINT16 number) { return gBootOptionList.Find(number); }
inline BOOT_OPTION_ENTRY* FindDriverOption(UINT16 number) { return gDriverOptionList.Find(number); }

// Builds both lists and the hot keys afresh, and brings the stored orders in line with them. A fast boot reads only
// the first option of the boot order and stores nothing.
void BuildBootOptionLists();

// A legacy option goes by the name of its first device. Empty when the legacy order does not have its group.
std::u16string GetBootOptionName(const BOOT_OPTION_ENTRY& option);

// An item of the boot menu. They follow the list, hidden options included.
struct BootItem {
  BOOT_OPTION_ENTRY* option;
  size_t member;  // Position in `legacy_members`, for a legacy option.
};

UINT16 CountBootOverrideItems();
std::optional<BootItem> FindBootItem(size_t index);
