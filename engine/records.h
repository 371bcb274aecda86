// What the setup shows, checks and stores: a page for each form, and a control for each statement on it.
//
// Pages name each other by id. A control is shared: whoever calls out to a driver, or keeps a control for later, holds
// a ControlPtr, and the control in turn keeps alive the opcodes that it was made from.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/ifr.h"
#include "platform/variables/special_variable.h"
#include "platform/variables/variable_list.h"

// A position in the page list.
using PageId = UINT16;
inline constexpr PageId kTopPage = 0;
inline constexpr PageId kNoPage = 0xFFFF;

enum CONTROL_TYPE : UINT16 {
  CONTROL_TYPE_NONE = 0x00,
  CONTROL_TYPE_SUBMENU = 0x01,
  CONTROL_TYPE_LABEL = 0x02,
  CONTROL_TYPE_TEXT = 0x03,
  CONTROL_TYPE_DATE = 0x04,
  CONTROL_TYPE_TIME = 0x05,
  CONTROL_TYPE_ONE_OF = 0x06,
  CONTROL_TYPE_SUBTITLE = 0x08,
  CONTROL_TYPE_INCONSISTENT = 0x09,
  CONTROL_TYPE_CHECKBOX = 0x0A,
  CONTROL_TYPE_NUMERIC = 0x0B,
  CONTROL_TYPE_PASSWORD = 0x0D,
  CONTROL_TYPE_MENU = 0x0E,
  CONTROL_TYPE_ORDERED_LIST = 0x0F,
  CONTROL_TYPE_STRING = 0x13,
  CONTROL_TYPE_NO_SUBMIT = 0x16,
  CONTROL_TYPE_ACTION = 0x1B,
  CONTROL_TYPE_RESET_BUTTON = 0x1C,
  CONTROL_TYPE_RULE = 0x1D,
  CONTROL_TYPE_LINK = 0x1E,
  CONTROL_TYPE_TAGGED_CHECKBOX = 0x1F,
};

inline constexpr UINT32 CONTROL_FLAG_USABLE = 0x00001;
inline constexpr UINT32 CONTROL_FLAG_ACCESS = 0x00006;  // A number; only build-time controls have one.
inline constexpr UINT32 CONTROL_FLAG_RESET_REQUIRED = 0x00008;
inline constexpr UINT32 CONTROL_FLAG_READ_ONLY = 0x00010;
inline constexpr UINT32 CONTROL_FLAG_CALLBACK = 0x00020;
inline constexpr UINT32 CONTROL_FLAG_DEFAULT_EXPRESSION = 0x00040;  // The default values are incomplete.
inline constexpr UINT32 CONTROL_FLAG_REFRESH_INTERVAL = 0x0FF00;    // A number; only build-time controls have one.
inline constexpr UINT32 CONTROL_FLAG_REFRESH_ID = 0x10000;
inline constexpr UINT32 CONTROL_FLAG_QUESTION_EXPRESSIONS = 0x20000;  // Its scope holds a Read, Write or Map.

// The value of one Default opcode.
struct DefaultValue {
  EFI_DEFAULT_ID id = 0;
  Buffer value;

  bool operator==(const DefaultValue&) const = default;
};

struct CONTROL_INFO {
  EFI_HII_HANDLE hii_handle = nullptr;  // Null for an empty record.
  CONTROL_TYPE type = CONTROL_TYPE_NONE;
  UINT32 flags = 0;
  VariableIndex variable = 0;
  EFI_QUESTION_ID question_id = 0;  // For a rule, the rule's id.
  PageId page_id = 0;
  PageId destination = kNoPage;  // Of a submenu.
  EFI_QUESTION_ID ref_question_id = 0;
  EFI_STRING_ID prompt_id = 0;
  EFI_STRING_ID help_id = 0;
  EFI_STRING_ID device_path_id = 0;
  UINT16 key = 0;  // Tells the controls of a form apart; a template shares it with its copies.
  UINT16 sub_key = 0;
  UINT16 scratch_offset = 0;  // Where the value lies if its variable is a scratch variable.

  // The form package, header included, or a private copy of some opcodes behind room for such a header. Build-time
  // controls have none until the merge finds their form set. The offsets count from its start; 0 means none.
  std::shared_ptr<const Buffer> ifr;
  UINT32 opcode_offset = 0;
  UINT32 condition_offset = 0;  // Of the outermost condition around the statement.

  // All of one width, which is 0 for a question without a default and need not be the width of its storage.
  Buffer manufacturing_default;
  Buffer standard_default;
  std::vector<DefaultValue> defaults;

  // From the opcode, or the condition, to the end of the package; empty when there is none.
  Bytes Opcode() const { return IfrFrom(opcode_offset); }
  Bytes Condition() const { return IfrFrom(condition_offset); }
  Bytes IfrFrom(size_t offset) const {
    return ifr && offset != 0 && offset < ifr->size() ? Bytes(*ifr).subspan(offset) : Bytes();
  }

  // In the place of a question's id a rule keeps its own, and a reset button that of its default store.
  bool IsQuestion(EFI_QUESTION_ID id) const {
    return question_id == id && type != CONTROL_TYPE_RULE && type != CONTROL_TYPE_RESET_BUTTON;
  }

  size_t DefaultWidth() const { return standard_default.size(); }
  UINT8 AccessClass() const { return (flags & CONTROL_FLAG_ACCESS) >> 1; }
  UINT8 RefreshInterval() const { return (flags & CONTROL_FLAG_REFRESH_INTERVAL) >> 8; }

  bool operator==(const CONTROL_INFO&) const = default;
};

using ControlPtr = std::shared_ptr<CONTROL_INFO>;

inline constexpr UINT32 PAGE_FLAG_EXCLUDED = 0x01;  // A form set's first page that gets no entry of its own.
inline constexpr UINT32 PAGE_FLAG_MODAL = 0x10;
inline constexpr UINT32 PAGE_FLAG_FOREIGN = 0x20;  // The first page of a form set that the setup data does not list.
inline constexpr UINT32 PAGE_FLAG_STANDARD_MAP = 0x40;

// Marks a page whose form set was removed, and whose slot the same form set may yet take again.
inline const EFI_HII_HANDLE kRemovedPageHandle = reinterpret_cast<EFI_HII_HANDLE>(0xFFFF);

struct PAGE_INFO {
  EFI_HII_HANDLE hii_handle = nullptr;  // Null for an empty page, and for the top page.
  UINT16 formset_index = 0;
  EFI_FORM_ID form_id = 0;
  EFI_STRING_ID title_id = 0;
  PageId id = 0;
  PageId parent_id = 0;  // kTopPage for a root page.
  UINT32 flags = 0;
  std::vector<ControlPtr> controls;  // In display order; never null.
  // The parent that it had before a link that names its form set took it over.
  std::optional<PageId> own_parent_id = std::nullopt;

  bool IsRemoved() const { return hii_handle == kRemovedPageHandle; }
  // Walks over the page list skip every page that is not.
  bool IsLive() const { return hii_handle != nullptr && !IsRemoved(); }
};

struct FORMSET_RECORD {
  EFI_GUID guid{};
  UINT16 class_id = 0;
  UINT16 subclass_id = 0;
  // The length of the form package from which the build-time pages were made; 0 when there are none.
  UINT32 package_length = 0;

  bool operator==(const FORMSET_RECORD&) const = default;
};
