// A question's value: where it lies, and reading it from storage again.
#pragma once

#include <optional>

#include "engine/records.h"

// The bytes of its variable that a question takes.
struct ValuePlace {
  VariableIndex variable;
  UINT32 offset;
  size_t width;

  bool FitsIn(Bytes value) const { return Fits(offset, width, value.size()); }
  bool operator==(const ValuePlace&) const = default;
};

// What a question of any kind takes in its variable, an ordered list included.
size_t GetQuestionWidth(const CONTROL_INFO& control);

// Nothing for a control that stores no value.
std::optional<ValuePlace> GetValuePlace(const CONTROL_INFO& control);

// From the working cache; zeros where it has nothing.
Buffer GetCachedValue(const ValuePlace& place);

// The size of the value that the setup shows; of an ordered list, the number of its containers.
UINT16 GetControlValueWidth(const CONTROL_INFO& control);

bool NeedsPasswordEncoding(const CONTROL_INFO& control);

// Takes a stored value that differs into the working cache, unannounced. When it is the same, a question with a
// callback is retrieved from its driver instead.
EFI_STATUS ReloadControlValue(const CONTROL_INFO& control);

// A checkbox, or a tagged checkbox when its scope holds the tag.
CONTROL_TYPE GetCheckboxControlType(const CONTROL_INFO& control);
