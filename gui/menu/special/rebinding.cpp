// Keeping the page trees on the engine's records: after a merge rebuilt them, every row is pointed at its new control;
// when a page opens, the rows of its templates are made again for the lists as they are now.
#include <algorithm>
#include <vector>

#include "engine/host.h"
#include "engine/setup_data.h"
#include "engine/values/special_controls.h"
#include "gui/menu/layout.h"
#include "gui/menu/special/neighbours.h"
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

// Frees the rows of the template's earlier expansion and puts new ones in their place. Returns the row behind them.
MENU_NODE* ExpandAgain(MENU_NODE& body, MENU_NODE* cursor, const ControlPtr& control, const SPECIAL_VARIABLE& entry,
                       const std::vector<TemplateMark>& templates) {
  // Only rows marked as this template's copies go. When there are none, rows at its place go that copy no template of
  // the page: those of its own earlier form.
  MENU_NODE* first = FirstRowMarked(body, MarkOf(*control));
  const SPECIAL_ROW* at_place = first ? nullptr : FindSpecialRow(cursor);
  if (at_place && std::ranges::count(templates, at_place->mark) == 0) first = cursor;
  MENU_NODE* const behind = first ? EndOfSpecialRun(first) : cursor;
  while (first && first != behind) {
    MENU_NODE* const next = first->next;
    FreeSpecialRow(*first);
    first = next;
  }

  // The new rows are made apart, under the page's own item, and then take the old ones' place.
  MENU_NODE fresh;
  fresh.item = body.item;
  MENU_NODE* target = &fresh;
  ExpandSpecialControl(target, control, entry, true);
  for (MENU_NODE* row = fresh.first_child; row;) {
    MENU_NODE* const next = row->next;
    InsertChildBefore(body, *row, behind);
    row = next;
  }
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
  MENU_NODE* cursor = ControlRowFrom(body->first_child);
  for (const ControlPtr& control : controls) {
    gLastBoundDeleteList = control->variable == var::kDeleteBootOption || control->variable == var::kDeleteDriverOption;
    if (const SPECIAL_VARIABLE* entry = TemplateEntry(*control)) {
      cursor = ControlRowFrom(ExpandAgain(*body, cursor, control, *entry, templates));
      expanded = true;
    } else {
      cursor = PlainRowFrom(cursor);
      cursor = ControlRowFrom(After(cursor));
    }
  }
  if (!expanded) return;
  ApplyPropertyTable(*body, kPageLayout);
  gSpecialRowsRebuilt = true;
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
