#include "gui/menu/special/special_rows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "toolkit/widgets/widget.h"

namespace {

std::vector<std::unique_ptr<SPECIAL_ROW>> gRows;

bool IsAboutControl(const MENU_ITEM& item) {
  if (item.category != ItemCategory::Engine) return false;
  switch (item.subtype) {
    case engine_item::kPrompt:
    case engine_item::kHelp:
    case engine_item::kValue:
    case engine_item::kControlRow:
    case engine_item::kPlainPrompt: return true;
    default: return false;
  }
}

// Navigation state that may still name an item of a row that goes.
void ForgetItem(const MENU_ITEM& item) {
  if (gCurrentItem == &item) gCurrentItem = nullptr;
  if (gShownPageItem == &item) gShownPageItem = nullptr;
}

// The row's items are named nowhere any more, its widgets report nothing, and its property lists are freed. Its nodes
// are left linked: the tree that holds them may be gone already.
void Forget(SPECIAL_ROW& row) {
  for (const MENU_ITEM* item : {&row.row_item, &row.prompt_item, &row.value_item, &row.help_item}) ForgetItem(*item);
  for (MENU_NODE* node : {&row.row, &row.prompt, &row.value, &row.help}) {
    // A widget that outlives the row must not report its item.
    if (CWidget* widget = node->widget.Get()) {
      widget->SetCallback(nullptr);
      widget->SetUserData(0);
    }
    FreePropertyList(node->properties);
  }
}

void AppendDecimal(std::u16string& text, size_t number) {
  char16_t digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count != 0) text.push_back(digits[--count]);
}

bool IsDecimalConversion(char16_t c) { return c == u'd' || c == u'u' || c == u'i'; }

}  // namespace

TemplateMark MarkOf(const CONTROL_INFO& control) { return {control.hii_handle, control.opcode_offset}; }

SPECIAL_ROW* FindSpecialRow(const MENU_NODE* row) {
  if (!row) return nullptr;
  const auto found = std::ranges::find_if(gRows, [row](const auto& each) { return &each->row == row; });
  return found != gRows.end() ? found->get() : nullptr;
}

bool IsSpecialRow(const MENU_NODE& row) { return FindSpecialRow(&row) != nullptr; }

MENU_NODE* EndOfSpecialRun(MENU_NODE* first) {
  const SPECIAL_ROW* head = FindSpecialRow(first);
  if (!head) return first;
  MENU_NODE* end = first;
  for (const SPECIAL_ROW* row = head; row && row->mark == head->mark; row = FindSpecialRow(end)) end = end->next;
  return end;
}

void FreeSpecialRow(MENU_NODE& row) {
  const auto found = std::ranges::find_if(gRows, [&row](const auto& each) { return &each->row == &row; });
  if (found == gRows.end()) return;
  Forget(**found);
  DestroyNodeWidgets(row);
  if (row.parent) RemoveChildNode(*row.parent, row);
  gRows.erase(found);
}

void FreeSpecialRows() {
  for (const auto& row : gRows) Forget(*row);
  gRows.clear();
}

void PointRowAt(MENU_NODE& row, const ControlPtr& control) {
  if (row.HasItem()) {
    MENU_ITEM& item = *row.item;
    if (auto* indicator = item.DataAs<INDICATOR_DATA>()) {
      indicator->control = control;
    } else if (IsAboutControl(item)) {
      item.control = control;
    }
  }
  for (MENU_NODE* child = row.first_child; child; child = child->next) PointRowAt(*child, control);
}

std::u16string NumberedPrompt(std::u16string_view prompt, size_t number) {
  std::u16string shown;
  bool numbered = false;
  for (size_t i = 0; i < prompt.size(); ++i) {
    if (!numbered && prompt[i] == u'%' && i + 1 < prompt.size() && IsDecimalConversion(prompt[i + 1])) {
      AppendDecimal(shown, number);
      numbered = true;
      ++i;
    } else {
      shown.push_back(prompt[i]);
    }
  }
  return shown;
}

SPECIAL_ROW& NewSpecialRow(const TemplateMark& mark) {
  SPECIAL_ROW& row = *gRows.emplace_back(std::make_unique<SPECIAL_ROW>());
  row.mark = mark;
  return row;
}
