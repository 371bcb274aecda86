#include "gui/menu/refresh.h"

#include "gui/exit/exit_actions.h"
#include "gui/menu/binding.h"
#include "gui/menu/item_values.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/front_pages.h"

namespace {

template <typename Visit>
void ForEachNode(MENU_NODE& node, Visit visit) {
  visit(node);
  for (MENU_NODE* child = node.first_child; child; child = child->next) ForEachNode(*child, visit);
}

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b]<typename T>(const T& value) {
        const T& other = std::get<T>(b);
        if constexpr (std::is_same_v<T, EFI_TIME>) {
          return SameBytes(BytesOf(value), BytesOf(other));
        } else {
          return value == other;
        }
      },
      a);
}

void NoteState(MENU_NODE& node, UINT8 state) {
  if (!node.HasItem() || node.item->state == state) return;
  node.item->state = state;
  if (node.dirty == dirty::kNone) node.dirty = dirty::kState;
}

bool IsOneOfValue(const MENU_NODE& node) {
  return node.HasItem() && node.item->subtype == engine_item::kValue && node.node_key == node_key::kOneOf;
}

void InvalidateIfShown(MENU_NODE* page) {
  if (page && page->View()) InvalidateNodeTree(*page);
}

}  // namespace

void InvalidateNodeTree(MENU_NODE& node) {
  ForEachNode(node, [](MENU_NODE& each) {
    if (each.bound_kind != ValueStyle::None || each.widget_kind == WidgetKind::RowContainer) {
      RaiseDirtyLevel(each.dirty, dirty::kValue);
    }
    if (each.widget_kind == WidgetKind::SetupPageContainer && each.dirty == dirty::kNone) each.dirty = dirty::kState;
    if (each.value_type != ValueType::None && each.HasItem()) {
      Value value = GetItemValue(*each.item);
      if (!std::holds_alternative<std::monostate>(value)) {
        each.item->value = std::move(value);
        RaiseDirtyLevel(each.dirty, dirty::kText);
      }
    }
  });
}

void MarkOneOfValuesDirty(MENU_NODE& node) {
  ForEachNode(node, [](MENU_NODE& each) {
    if (each.bound_kind != ValueStyle::None && each.node_key == node_key::kOneOf) {
      RaiseDirtyLevel(each.dirty, dirty::kValue);
    }
  });
}

void MarkNumericRowsDirty(MENU_NODE& node) {
  ForEachNode(node, [](MENU_NODE& each) {
    if (each.bound_kind != ValueStyle::None && each.node_key == node_key::kEdit) {
      RaiseDirtyLevel(each.dirty, dirty::kValue);
      if (each.parent) RaiseDirtyLevel(each.parent->dirty, dirty::kText);
    }
  });
}

void RefreshControlRow(MENU_NODE& row, bool with_prompts) {
  if (!row.HasItem() || row.item->subtype != engine_item::kControlRow) return;
  const auto state = static_cast<UINT8>(GetItemState(*row.item));
  NoteState(row, state);
  for (MENU_NODE* child = row.first_child; child; child = child->next) {
    NoteState(*child, state);
    if (!child->HasItem()) continue;
    MENU_ITEM& item = *child->item;
    const bool is_value = item.subtype == engine_item::kValue;
    const bool is_shown_prompt = with_prompts && item.subtype == engine_item::kPrompt;
    if (!is_value && !is_shown_prompt) continue;
    Value value = GetItemValue(item);
    if (std::holds_alternative<std::monostate>(value)) continue;
    if (!SameValue(value, item.value)) {
      item.value = std::move(value);
      RaiseDirtyLevel(child->dirty, dirty::kText);
    } else if (IsOneOfValue(*child)) {
      // Its options may have changed while its index did not.
      RaiseDirtyLevel(child->dirty, dirty::kValue);
    }
  }
}

void RefreshPageControls(MENU_NODE& page) {
  MENU_NODE* body = &page;
  if (page.HasItem() && page.item->subtype == engine_item::kPage) body = FindPageContainer(&page);
  if (!body || !body->HasItem() || body->item->category != ItemCategory::Engine) return;
  for (MENU_NODE* child = body->first_child; child; child = child->next) RefreshControlRow(*child, true);
}

void RefreshShownPage() {
  if (gLanguageChanged) {
    RefreshStaticPages();
    gLanguageChanged = false;
  } else if (gCurrentPage && gCurrentPage == gAdvancedFrame) {
    if (gShownEnginePage) RefreshPageControls(*gShownEnginePage);
  } else if (gCurrentPage && gCurrentPage->first_child) {
    RefreshPageControls(*gCurrentPage->first_child);
  }
  if (gCurrentPage) ApplyDirtyLevel(*gCurrentPage);
}

void RefreshStaticPages() {
  InvalidateIfShown(gFrontPage);
  InvalidateIfShown(gBootOrderPage);
  InvalidateIfShown(gBootNowPage);
  InvalidateOpenPages();
}
