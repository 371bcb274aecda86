// The advanced frame's My Favorites tab, whose rows are the listed questions as their own pages show them, and the
// jump from a favourite to the page that holds it.
#include "engine/setup_data.h"
#include "gui/events/menu_events.h"
#include "gui/favorites/favorites.h"
#include "gui/favorites/favorites_steps.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/frame_nodes.h"
#include "gui/frame/tabs.h"
#include "gui/menu/binding.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/system/system_info.h"
#include "toolkit/core/application.h"
#include "toolkit/core/focus_manager.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/widgets/widget.h"
#include "toolkit/widgets/widget_events.h"

namespace {

// The page at the top of the tab that holds `page`.
const PAGE_INFO* TabPageOf(PageId page) {
  const PAGE_INFO* root = FindPageByFormId(frame_form::kTabGroup);
  const PageId group = root ? root->id : kTopPage;
  const PAGE_INFO* info = GetPageInfo(page);
  for (size_t steps = 0; info && steps < gSetupData.pages.size(); ++steps) {
    if (info->parent_id == kTopPage || info->parent_id == group) return info;
    const PAGE_INFO* parent = GetPageInfo(info->parent_id);
    if (!parent || !parent->IsLive()) return info;
    info = parent;
  }
  return info;
}

// The node of the control's row in the shown page's body that takes the focus: the value, or the link of a row that
// opens a page, which has no value.
MENU_NODE* FindValueNode(const CONTROL_INFO& control) {
  MENU_NODE* body = FindPageContainer(gShownEnginePage);
  for (MENU_NODE* row = body ? body->first_child : nullptr; row; row = row->next) {
    if (!row->HasItem() || !row->item->control) continue;
    const CONTROL_INFO& shown = *row->item->control;
    if (shown.page_id != control.page_id || shown.key != control.key || shown.sub_key != control.sub_key) continue;
    for (MENU_NODE* child = row->first_child; child; child = child->next) {
      if (child->node_key == page_key::kLinkPrompt) return child;
      if (child->HasItem() && child->item->IsEngine(engine_item::kValue)) return child;
    }
    return nullptr;
  }
  return nullptr;
}

// A fresh body list in place of the favourites page's old one.
MENU_NODE* ReplaceBodyList(MENU_NODE& page) {
  MENU_NODE* old = FindPageContainer(&page);
  if (!old || !page.HasItem()) return nullptr;
  DestroyNodeWidgets(*old);
  RemoveChildNode(page, *old);
  MENU_NODE& body = AppendFrameNode(page, {WidgetKind::VerticalList, frame_key::kPageBody}, ItemCategory::Engine,
                                    engine_item::kPageBody);
  body.record_id = frame_record::kPageBody;
  body.item->page_id = page.item->page_id;
  body.item->form_id = page.item->form_id;
  return &body;
}

}  // namespace

void BuildFavoritesTabContent(MENU_NODE& body) {
  for (const FAVORITE_ENTRY& listed : ListedFavorites()) {
    const ControlPtr control = FindFavoriteControl(listed);
    if (!control) continue;
    const PAGE_INFO* page = GetPageInfo(control->page_id);
    AppendControlRow(body, control, page ? page->form_id : listed.form_id);
  }
  ApplyPropertyTable(body, kPageLayout);
}

void FavoritesTabSelected(MENU_ITEM& tab, const Value*) {
  TAB_ITEM_DATA* data = TabDataOf(tab);
  // The first tab takes the focus for a moment while the frame comes back on screen; that is no choice of the user's.
  if (!data || gPageChanging) return;
  gFavoritesNavigation = true;
  gLastNavigation = NavigationKind::FavoritesTab;
  const EFI_FORM_ID form_before = gCurrentFormId;
  PageId to_open = data->page_to_open;
  if (gFavoritesChanged) {
    gFavoritesChanged = false;
    gBackHistoryDepth = 0;
    const PAGE_INFO* page = GetPageInfo(data->own_page);
    if (!page || page->form_id != data->form_id || page->formset_index >= gSetupData.formsets.size()) return;
    BuildSetupPageTree(page->id, page->id + 1);
    MENU_NODE* node = FindPageNode(page->id);
    MENU_NODE* body = node ? ReplaceBodyList(*node) : nullptr;
    if (!body) return;
    BuildFavoritesTabContent(*body);
    if (node->widget.Get()) {
      CreateNodeWidgets(*node);
      InitNodeWidgets(*body, InitPass::Bind);
      gPageChanging = true;
    }
    to_open = data->page_to_open = page->id;
  } else if (to_open == data->own_page) {
    // Opening the tab's own page starts the walk from the favourites afresh.
    gBackHistoryDepth = 0;
  }
  gCurrentPageId = to_open;
  OpenSetupPage(to_open);
  gPageChanging = false;
  gCurrentItem = &tab;
  if (IsSetupByte439Clear() && !gTabSelectionInProgress && form_before != gCurrentFormId) AnimatePageSwitch();
  gLastTabItem = &tab;
}

void JumpToFavorite(const CONTROL_INFO& control) {
  ShowPage(gCurrentPage, gCurrentItem);
  const PAGE_INFO* tab_page = TabPageOf(control.page_id);
  if (!tab_page) return;
  SelectTabByFormId(tab_page->form_id);
  OpenSetupPage(control.page_id);
  MENU_NODE* value = FindValueNode(control);
  CView* view = value ? value->View() : nullptr;
  if (!view) return;
  CApplication::GetInstance().SetFocus(view);
  gLastFocusView = view;
  CUpdateQueue::GetInstance().Flush();
  CView* listener = view->GetParent();
  while (listener && !listener->GetListener()) listener = listener->GetParent();
  if (listener) listener->SendCommand(command::kRevealFocus);
}
