// Load options: the values of the Boot#### and Driver#### variables, which any operating system may have written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/global_variables.h"

struct LoadOption {
  UINT32 attributes = 0;
  std::u16string description;
  Buffer file_path;  // The whole list: the path to load, then any others. At most 65,535 bytes.
  Buffer optional_data;

  bool IsActive() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool IsHidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
  bool operator==(const LoadOption&) const = default;
};

// Nothing when a field overruns the value or the path to load is not well formed.
std::optional<LoadOption> ParseLoadOption(Bytes stored);
Buffer SerializeLoadOption(const LoadOption& option);

// The name of a numbered variable: u"Boot" and 0x1A give u"Boot001A".
std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number);

// The reverse. UEFI allows upper-case digits only, so no two names have one number.
std::optional<uint16_t> ParseOptionNumber(std::u16string_view name, std::u16string_view prefix);
