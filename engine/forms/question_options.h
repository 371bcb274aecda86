// The options that a question offers at this moment: those that no SuppressIf in its scope hides.
#pragma once

#include <optional>
#include <vector>

#include "engine/records.h"

struct IfrOption {
  EFI_STRING_ID text_id;
  UINT64 value;

  bool operator==(const IfrOption&) const = default;
};

struct IfrOptionList {
  EFI_HII_HANDLE package = nullptr;  // Of the options' texts.
  std::vector<IfrOption> options;
  std::optional<EFI_QUESTION_ID> callback_question;  // Set when the question's driver wants to hear of a choice.
};

// What a popup or a drop-down shows. A checkbox offers the engine's own "Disabled" and "Enabled".
IfrOptionList GetIfrOptionList(const CONTROL_INFO& control);

// The size of the first visible option's value: 1, 2, 4 or 8. Nothing when no option is visible.
std::optional<size_t> GetIfrOptionValueWidth(const CONTROL_INFO& control);
