// What a form package says about its form set as a whole. Offsets count from the package header.
#pragma once

#include <vector>

#include "engine/forms/opcodes.h"
#include "engine/records.h"

inline constexpr size_t kFormsetOffset = sizeof(EFI_HII_PACKAGE_HEADER);

struct FormOutline {
  EFI_FORM_ID id;
  size_t offset;
  size_t condition_offset;  // Of the outermost condition around the whole form; 0 when there is none.
};

struct FormsetOutline {
  FORMSET_RECORD record;
  EFI_GUID first_class;
  EFI_STRING_ID title_id;
  EFI_STRING_ID help_id;
  std::vector<FormOutline> forms;
};

// Nothing unless it is a form package that starts with a form set whose scope is whole.
std::optional<FormsetOutline> OutlineFormset(Bytes package);

// Whether two records name the same form set, be it of another length.
bool SameFormset(const FORMSET_RECORD& a, const FORMSET_RECORD& b);

// Follows a walk, and knows the outermost of the conditions around its present opcode.
class ConditionChain {
 public:
  void Follow(const IfrOpcode& opcode);
  size_t Start() const { return start_; }  // 0 when there is none.

 private:
  size_t start_ = 0;
  int depth_ = 0;
};
