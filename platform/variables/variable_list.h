// The list of setup variables: its record, and the positions in it on which the board and the front end agree.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/text.h"
#include "platform/uefi/hii.h"

// A position in the variable list.
using VariableIndex = UINT32;

namespace var {
inline constexpr VariableIndex kSetup = 0;
inline constexpr VariableIndex kLanguage = 1;
inline constexpr VariableIndex kTimeout = 2;
inline constexpr VariableIndex kUserDefaults = 3;
inline constexpr VariableIndex kNotifyItems = 4;  // A count, then a package, prompt and help for each item.
inline constexpr VariableIndex kEngineSettings = 5;
inline constexpr VariableIndex kHddSecurity = 6;
inline constexpr VariableIndex kBootOrder = 7;
inline constexpr VariableIndex kLegacyOrder = 8;
inline constexpr VariableIndex kDeleteBootOption = 9;
inline constexpr VariableIndex kAddBootOption = 10;
inline constexpr VariableIndex kBootOptionCount = 11;
inline constexpr VariableIndex kBootItemCount = 12;
inline constexpr VariableIndex kLegacyGroupCount = 13;
inline constexpr VariableIndex kLegacyGroup = 14;
inline constexpr VariableIndex kLegacyMemberCount = 15;
inline constexpr VariableIndex kLanguageCodes = 17;
inline constexpr VariableIndex kDynamicPageCount = 18;
inline constexpr VariableIndex kHealthControllerCount = 20;
inline constexpr VariableIndex kDriverOptionCount = 22;
inline constexpr VariableIndex kDriverOrder = 23;
inline constexpr VariableIndex kAddDriverOption = 24;
inline constexpr VariableIndex kDeleteDriverOption = 25;
inline constexpr VariableIndex kResetRequest = 26;
}  // namespace var

// Both ends included.
struct IndexRange {
  VariableIndex first;
  VariableIndex last = first;
};

constexpr bool IsAmong(VariableIndex index, std::span<const IndexRange> ranges) {
  return std::ranges::any_of(ranges, [index](IndexRange range) { return range.first <= index && index <= range.last; });
}

// Read as plain UEFI variables whatever their flags say. A board's list must reach past all of these, or the store of
// another driver would land on one of them and be read behind that driver's back.
inline constexpr IndexRange kAlwaysPlainVariables[] = {{1, 15}, {22, 25}, {47, 54}};
inline constexpr VariableIndex kMinimumVariableCount = std::end(kAlwaysPlainVariables)[-1].last + 1;

// Their questions each show one slot, and their cached form is not the stored one.
inline constexpr IndexRange kOrderVariables[] = {{var::kBootOrder}, {var::kLegacyOrder}, {var::kDriverOrder}};

// The engine's own bookkeeping: a change to one of these is no change of a setting.
inline constexpr IndexRange kUnwatchedVariables[] = {{4}, {9, 15}, {17, 20}, {22}, {24, 30}};

inline constexpr UINT32 VARIABLE_FLAG_READ_ONLY = 0x0002;   // Never written back.
inline constexpr UINT32 VARIABLE_FLAG_CACHE_ONLY = 0x0004;  // Read from the working cache instead of storage.
inline constexpr UINT32 VARIABLE_FLAG_PLAIN = 0x1000;       // A UEFI variable, not a store behind config routing.
inline constexpr UINT32 VARIABLE_FLAG_NAME_VALUE = 0x2000;
inline constexpr UINT32 VARIABLE_FLAG_SCRATCH = 0x4000;  // Holds the values of a form set's questions without a store.

// The key of the variable in which a save notes that a reset is needed.
inline constexpr UINT32 kResetRequestKey = 0xF017;

struct VARIABLE_INFO {
  EFI_GUID guid;
  CHAR16 name[40];
  UINT32 attributes;  // 0 stands for non-volatile with runtime access.
  UINT32 key;         // The VarStoreId under which the owning form set declares the store.
  UINT32 flags;
  UINT16 var_store_info;
  UINT16 unused_110;
  EFI_HII_HANDLE hii_handle;  // Of the owning form set.
  UINT16 size;                // As declared; the stored value may differ.
  UINT8 unused_122[6];

  constexpr std::u16string_view Name() const { return FieldText(name); }
};
static_assert(sizeof(VARIABLE_INFO) == 128 && offsetof(VARIABLE_INFO, attributes) == 96);
static_assert(offsetof(VARIABLE_INFO, hii_handle) == 112 && offsetof(VARIABLE_INFO, size) == 120);
