// Keeping the page trees on the engine's records: after a merge rebuilt them, every row is pointed at its new control;
// when a page opens, the rows of its templates follow the lists as they are now. Rows are made again, and the page's
// widgets with them, only where a list no longer makes the same rows: opening a page again is then as quick as
// bringing it to the front.
#include <algorithm>
#include <vector>

#include "engine/host.h"
#include "engine/setup_data.h"
#include "engine/values/special_controls.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/menu/layout.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/special/special_rows.h"
#include "gui/menu/tree.h"

namespace {

bool IsControlRow(const MENU_NODE& node) { return node.HasItem() && node.item->IsEngine(engine_item::kControlRow); }

// From `node` on, the first row of a control; rows of other kinds, such as a back row, are passed over.
MENU_NODE* ControlRowFrom(MENU_NODE* node) {
  while (node && !IsControlRow(*node)) node = node->next;
  return node;
}

// The same, passing over the rows of templates too: those never stand for a plain control.
MENU_NODE* PlainRowFrom(MENU_NODE* node) {
  for (node = ControlRowFrom(node); node && IsSpecialRow(*node); node = ControlRowFrom(node->next)) {
  }
  return node;
}

MENU_NODE* After(MENU_NODE* node) { return node ? node->next : nullptr; }

SPECIAL_VARIABLE* TemplateEntry(const CONTROL_INFO& control) {
  SPECIAL_VARIABLE* entry = nullptr;
  return GetSpecialConditionValue(control, &entry) == kEachItem ? entry : nullptr;
}

MENU_NODE* FirstRowMarked(MENU_NODE& body, const TemplateMark& mark) {
  for (MENU_NODE* row = body.first_child; row; row = row->next) {
    if (const SPECIAL_ROW* special = FindSpecialRow(row); special && special->mark == mark) return row;
  }
  return nullptr;
}

void InsertChildBefore(MENU_NODE& parent, MENU_NODE& node, MENU_NODE* before) {
  if (!before) {
    AppendChildNode(parent, node);
    return;
  }
  node.parent = &parent;
  node.next = before;
  node.previous = before->previous;
  if (before->previous) {
    before->previous->next = &node;
  } else {
    parent.first_child = &node;
  }
  before->previous = &node;
}

// Whether two rows are made of the same nodes, so that the widgets made for one can show the other.
bool SameShape(const MENU_NODE& one, const MENU_NODE& other) {
  if (one.widget_kind != other.widget_kind || one.node_key != other.node_key || one.value_type != other.value_type ||
      one.bound_kind != other.bound_kind || one.interactive != other.interactive || one.record_id != other.record_id ||
      one.HasItem() != other.HasItem() || (one.HasItem() && one.item->subtype != other.item->subtype)) {
    return false;
  }
  const MENU_NODE* a = one.first_child;
  const MENU_NODE* b = other.first_child;
  for (; a && b; a = a->next, b = b->next) {
    if (!SameShape(*a, *b)) return false;
  }
  return !a && !b;
}

// Whether the rows from `first` up to `behind` are, one for one, of the shape of the new ones.
bool SameRows(MENU_NODE* first, MENU_NODE* behind, const MENU_NODE& fresh) {
  const MENU_NODE* made = fresh.first_child;
  for (; first != behind && made; first = first->next, made = made->next) {
    if (!SameShape(*first, *made)) return false;
  }
  return first == behind && !made;
}

void MarkForValueRefresh(MENU_NODE& node) {
  RaiseDirtyLevel(node.dirty, dirty::kValue);
  for (MENU_NODE* child = node.first_child; child; child = child->next) MarkForValueRefresh(*child);
}

// The old rows stay, with their widgets, and take the new copies: only what they show is read again.
void KeepRows(MENU_NODE* row, MENU_NODE& fresh) {
  for (MENU_NODE* made = fresh.first_child; made; row = row->next) {
    MENU_NODE* const next = made->next;
    const ControlPtr copy = made->item->control;
    FreeSpecialRow(*made);
    PointRowAt(*row, copy);
    if (SPECIAL_ROW* special = FindSpecialRow(row)) special->help_item.control = copy;
    MarkForValueRefresh(*row);
    made = next;
  }
}

// Expands the template again and puts the new rows in the place of its earlier ones, which are freed; when the list
// still makes rows of the same shapes, the earlier rows are kept instead and only take the new copies. Returns the row
// behind them; `remade` is set when rows were replaced.
MENU_NODE* ExpandAgain(MENU_NODE& body, MENU_NODE* cursor, const ControlPtr& control, const SPECIAL_VARIABLE& entry,
                       const std::vector<TemplateMark>& templates, bool& remade) {
  // Only rows marked as this template's copies go. When there are none, rows at its place go that copy no template of
  // the page: those of its own earlier form.
  MENU_NODE* first = FirstRowMarked(body, MarkOf(*control));
  const bool own_rows = first != nullptr;
  const SPECIAL_ROW* at_place = first ? nullptr : FindSpecialRow(cursor);
  if (at_place && std::ranges::count(templates, at_place->mark) == 0) first = cursor;
  MENU_NODE* const behind = first ? EndOfSpecialRun(first) : cursor;

  // The new rows are made apart, under the page's own item.
  MENU_NODE fresh;
  fresh.item = body.item;
  MENU_NODE* target = &fresh;
  ExpandSpecialControl(target, control, entry, true);
  if (!first && !fresh.first_child) return behind;  // An empty list that stays empty.
  if (own_rows && SameRows(first, behind, fresh)) {
    KeepRows(first, fresh);
    return behind;
  }

  while (first && first != behind) {
    MENU_NODE* const next = first->next;
    FreeSpecialRow(*first);
    first = next;
  }
  for (MENU_NODE* row = fresh.first_child; row;) {
    MENU_NODE* const next = row->next;
    InsertChildBefore(body, *row, behind);
    row = next;
  }
  remade = true;
  return behind;
}

}  // namespace

void RebindPageNode(MENU_NODE& page, const PAGE_INFO& info) {
  gSpecialRowsRebuilt = false;
  MENU_NODE* body = FindPageContainer(&page);
  if (!body) return;

  const std::vector<ControlPtr> controls = info.controls;  // A driver that is told may change the page's list.
  std::vector<TemplateMark> templates;
  for (const ControlPtr& control : controls) {
    if (TemplateEntry(*control)) templates.push_back(MarkOf(*control));
  }

  bool expanded = false;
  bool remade = false;
  MENU_NODE* cursor = ControlRowFrom(body->first_child);
  for (const ControlPtr& control : controls) {
    gLastBoundDeleteList = control->variable == var::kDeleteBootOption || control->variable == var::kDeleteDriverOption;
    if (const SPECIAL_VARIABLE* entry = TemplateEntry(*control)) {
      cursor = ControlRowFrom(ExpandAgain(*body, cursor, control, *entry, templates, remade));
      expanded = true;
    } else {
      cursor = PlainRowFrom(cursor);
      cursor = ControlRowFrom(After(cursor));
    }
  }
  if (!expanded) return;
  gSpecialRowsRebuilt = true;
  if (!remade) return;
  ApplyPropertyTable(*body, kPageLayout);
  // A page that has no widgets yet gets them from the rebound rows when it is shown; there is nothing to make again.
  if (page.View()) page.dirty = dirty::kRebuild;
}

void RebindPageNode(MENU_NODE& page) {
  gSpecialRowsRebuilt = false;
  const PAGE_INFO* info = page.HasItem() ? GetPageInfo(page.item->page_id) : nullptr;
  if (info && info->IsLive()) RebindPageNode(page, *info);
}

void RebindMenuTree() {
  for (size_t id = 0; id < gSetupData.pages.size(); ++id) {
    const PAGE_INFO* info = GetPageInfo(id);
    if (!info || !info->IsLive()) continue;
    MENU_NODE* page = FindPageNode(info->id);
    if (!page || !page->HasItem() || page->item->form_id != info->form_id || page->item->page_id != info->id) continue;
    MENU_NODE* body = FindPageContainer(page);
    if (!body) continue;

    MENU_NODE* cursor = ControlRowFrom(body->first_child);
    const std::vector<ControlPtr> controls = info->controls;
    for (const ControlPtr& control : controls) {
      if (const SPECIAL_VARIABLE* entry = TemplateEntry(*control)) {
        ExpandSpecialControl(cursor, control, *entry, false);
        cursor = ControlRowFrom(cursor);
        continue;
      }
      cursor = PlainRowFrom(cursor);
      if (!cursor) break;
      PointRowAt(*cursor, control);
      cursor = ControlRowFrom(cursor->next);
    }
  }
}
