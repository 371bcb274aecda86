// The rows that the special controls make. This module owns them: each is a row node with its children and their
// items, marked with the template that it copies, so that a page can tell them from the rows of other controls.
#pragma once

#include <string>
#include <string_view>

#include "gui/menu/menu_types.h"

// What tells one template from another: the place of its opcode in its form package.
struct TemplateMark {
  EFI_HII_HANDLE package = nullptr;
  UINT32 opcode_offset = 0;

  bool operator==(const TemplateMark&) const = default;
};
TemplateMark MarkOf(const CONTROL_INFO& control);

struct SPECIAL_ROW {
  TemplateMark mark;
  MENU_NODE row, prompt, value, help;
  MENU_ITEM row_item, prompt_item, value_item, help_item;
};

// A new row, kept until it is freed.
SPECIAL_ROW& NewSpecialRow(const TemplateMark& mark);

// Null for a row that no template made.
SPECIAL_ROW* FindSpecialRow(const MENU_NODE* row);

// The row behind the run of rows that copy the same template as `first`; `first` itself when it is no such row.
MENU_NODE* EndOfSpecialRun(MENU_NODE* first);

// Takes the row out of its parent, drops its widgets and frees it with its items.
void FreeSpecialRow(MENU_NODE& row);

// Points every item of a row and of its descendants that is about a control at `control`, each as its subtype keeps
// it; items about no control stay as they are.
void PointRowAt(MENU_NODE& row, const ControlPtr& control);

// The prompt of a numbered row: its first decimal conversion ("%d", "%u" or "%i") becomes `number`. Everything else,
// any other '%' included, is shown as it stands.
std::u16string NumberedPrompt(std::u16string_view prompt, size_t number);
