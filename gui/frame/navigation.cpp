// Moving between engine pages in the frame: tabs, submenus, the back row and the favourites, the page slides, and the
// help line that follows the focus.
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/tabs.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/system/system_info.h"
#include "platform/debug.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/focus_manager.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/widgets/widget.h"

namespace {

// Sent to the view that holds the focus again, so that its list scrolls it into sight.
constexpr uint32_t kRevealReturnedFocus = 0x900C;

CWidget* HelpLine() {
  MENU_NODE* help = FindNodeByKey(gAdvancedFrame, frame_key::kHelpLine);
  return help ? help->widget.Get() : nullptr;
}

// A row that loses the focus empties the help line at the end of the loop's pass, unless another row has taken the
// focus and its help by then: a move between two rows lays the line out and draws it once, not emptied and filled.
class HelpLineClear final : public CListenerNode {
 public:
  static void Request() {
    HelpLineClear& clear = Instance();
    clear.due_ = true;
    clear.MarkDirty();
  }
  static void Cancel() { Instance().due_ = false; }

  void Invoke() override {
    if (!std::exchange(due_, false)) return;
    if (CWidget* line = HelpLine()) line->SetDisplayValue(std::u16string());
  }

 private:
  static HelpLineClear& Instance() {
    static const Ref<HelpLineClear> clear = new HelpLineClear;
    return *clear;
  }

  bool due_ = false;
};

CPageContainer* PageContainerOf(MENU_NODE* node) {
  CWidget* widget = node ? node->widget.Get() : nullptr;
  const bool is_page =
      widget && (widget->IsKindOf(&kPageContainerClass) || widget->IsKindOf(&kSetupPageContainerClass));
  return is_page ? static_cast<CPageContainer*>(widget) : nullptr;
}

MENU_NODE* FindOrBuildPage(PageId page) {
  if (MENU_NODE* node = FindPageNode(page)) return node;
  BuildSetupPageTree(page, page + 1);
  return FindPageNode(page);
}

// The form id of the tab above a page: its parents are followed up to a tab.
EFI_FORM_ID TopFormOf(PageId page) {
  const PAGE_INFO* root = nullptr;
  for (const PAGE_INFO& candidate : gSetupData.pages) {
    if (candidate.IsLive() && candidate.form_id == frame_form::kTabGroup) {
      root = &candidate;
      break;
    }
  }
  const PageId group = root ? root->id : kTopPage;
  const PAGE_INFO* info = GetPageInfo(page);
  for (size_t steps = 0; info && steps < gSetupData.pages.size(); ++steps) {
    if (info->parent_id == kTopPage || info->parent_id == group) return info->form_id;
    const PAGE_INFO* parent = GetPageInfo(info->parent_id);
    if (!parent || !parent->IsLive()) return info->form_id;
    info = parent;
  }
  return info ? info->form_id : 0;
}

// The row of the page's body whose control the page item remembers; a leading back row is passed over.
MENU_NODE* FindReturnFocusControl(MENU_NODE& page) {
  MENU_NODE* body = FindPageContainer(&page);
  const MENU_ITEM* page_item = page.item;
  if (!body || !page.HasItem()) return nullptr;
  for (MENU_NODE* row = body->first_child; row; row = row->next) {
    if (!row->HasItem() || !row->item->control) continue;
    const CONTROL_INFO& control = *row->item->control;
    if (control.key == page_item->return_focus_key && control.sub_key == page_item->return_focus_sub_key) return row;
  }
  return nullptr;
}

void FocusOpenedPage(MENU_NODE& page) {
  CApplication& application = CApplication::GetInstance();
  if (gSpecialRowsRebuilt) {
    gSpecialRowsRebuilt = false;
    MENU_NODE* row = FindReturnFocusControl(page);
    CView* row_view = row ? row->View() : nullptr;
    CView* target = row_view ? FirstFocusableIn(*row_view) : nullptr;
    CView* listener = target;
    while (listener && !listener->GetListener()) listener = listener->GetParent();
    if (target && listener) {
      application.SetFocus(target);
      gLastFocusView = listener;
      CUpdateQueue::GetInstance().Flush();
      listener->SendCommand(kRevealReturnedFocus);
      return;
    }
  }
  if (CView* view = page.View()) {
    if (CView* first = FirstFocusableIn(*view)) application.SetFocus(first);
  }
}

// Steps 5 and 6 of opening a page: bind it, make its widgets, and put it in front.
void PresentPage(MENU_NODE& node) {
  gCurrentPageId = node.item->page_id;
  InvalidateNodeTree(node);
  if (const PAGE_INFO* info = GetPageInfo(node.item->page_id)) RebindPageNode(node, *info);
  gPageChanging = true;
  if (!node.widget.Get()) {
    CreateNodeWidgets(node);
    InitNodeWidgets(node, InitPass::Bind);
    InitNodeWidgets(node, InitPass::Fill);
  }
  // Only the page that opens has changed; what else of the frame is dirty follows at its next refresh.
  ApplyDirtyLevel(node);
  gPageChanging = false;
  if (gShownEnginePage != &node) gPreviousEnginePage = gShownEnginePage;
  gShownEnginePage = &node;
  if (CView* view = node.View()) {
    view->SetVisible(true);
    view->BringToFront();
  }
  gCurrentFormId = node.item->form_id;
  Trace("graphical setup: shows page %u of form %u\n", node.item->page_id, node.item->form_id);
}

// The tab of the shown page keeps the accent colour while the focus is elsewhere.
void MarkShownTab(const MENU_NODE* shown) {
  for (MENU_NODE* tab : TabNodes()) {
    CWidget* widget = tab->widget.Get();
    if (!widget) continue;
    const PropertyRecord look[] = {{Property::TextColor, tab == shown ? kAccent : kTabTextColor},
                                   {Property::Background, tab == shown ? kShownTabBackground : 0u}};
    widget->ApplyProperties(look);
    widget->SetState(widget->GetState());
    widget->GetView()->Invalidate();
  }
}

}  // namespace

void StopPageSlides() {
  if (CPageContainer* previous = PageContainerOf(gPreviousEnginePage)) previous->StopSlideAnimation();
  if (CPageContainer* shown = PageContainerOf(gShownEnginePage)) shown->StopSlideAnimation();
}

void HideTabPages() {
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, frame_key::kPageList);
  for (MENU_NODE* page = list ? list->first_child : nullptr; page; page = page->next) {
    if (CView* view = page->View()) view->SetVisible(false);
  }
}

void UpdateTabForPage(PageId page) {
  const EFI_FORM_ID form_id = gFavoritesNavigation ? frame_form::kFavorites : TopFormOf(page);
  MENU_NODE* shown = FindTabByFormId(form_id);
  if (shown) TabDataOf(*shown->item)->page_to_open = page;
  MarkShownTab(shown);
}

void AnimatePageSwitch() {
  if (CPageContainer* previous = PageContainerOf(gPreviousEnginePage)) {
    previous->StopSlideAnimation();
    previous->RequestFadeOut();
    previous->StartSlideAnimation();
  }
  if (CPageContainer* shown = PageContainerOf(gShownEnginePage)) shown->StartSlideAnimation();
}

void OpenSetupPage(PageId page) {
  if (!gAdvancedFrame) return;
  StopPageSlides();
  MENU_NODE* node = FindOrBuildPage(page);
  if (!node) return;
  // The depth counts the pages opened below the My Favorites tab: opening the tab itself counts for nothing, so that
  // going back from a page one level below it returns there.
  if (gFavoritesNavigation) {
    if (gLastNavigation == NavigationKind::BackRow) {
      if (gBackHistoryDepth > 0) --gBackHistoryDepth;
    } else if (gLastNavigation == NavigationKind::Forward) {
      ++gBackHistoryDepth;
    }
  }
  gLastNavigation = NavigationKind::Forward;
  HideTabPages();
  UpdateTabForPage(page);
  gCurrentItem = node->item;
  PresentPage(*node);
  FocusOpenedPage(*node);
}

void OnTabSelected(MENU_ITEM& tab, const Value*) {
  TAB_ITEM_DATA* data = TabDataOf(tab);
  if (!data) return;
  gFavoritesNavigation = false;
  HideTabPages();
  StopPageSlides();
  MENU_NODE* node = FindOrBuildPage(data->page_to_open);
  if (!node) return;
  gCurrentItem = &tab;
  MarkShownTab(FindNodeByItem(&tab, gAdvancedFrame));
  const EFI_FORM_ID form_before = gCurrentFormId;
  PresentPage(*node);
  FocusOpenedPage(*node);
  if (IsSetupByte439Clear() && !gTabSelectionInProgress && form_before != gCurrentFormId) AnimatePageSwitch();
  gLastTabItem = &tab;
}

void OnBackButton(MENU_ITEM& item, const Value*) {
  gLastNavigation = NavigationKind::BackRow;
  const auto* back = item.DataAs<BACK_ROW_DATA>();
  if (gFavoritesNavigation && gBackHistoryDepth == 1) {
    if (MENU_NODE* favorites = FindPageNodeByFormId(frame_form::kFavorites)) {
      return OpenSetupPage(favorites->item->page_id);
    }
  }
  // The row holds the shown page (its label is that page's path); the page above is read from its live record.
  const PAGE_INFO* page = back ? GetPageInfo(back->page) : nullptr;
  if (page) OpenSetupPage(page->parent_id);
}

void OnControlRowFocus(MENU_ITEM& item, const Value* data) {
  if (item.category != ItemCategory::Engine || !item.control) return;
  const auto* leaving = data ? std::get_if<uint64_t>(data) : nullptr;
  if (leaving && *leaving) return HelpLineClear::Request();
  HelpLineClear::Cancel();
  CWidget* line = HelpLine();
  const CONTROL_INFO& control = *item.control;
  std::u16string text;
  if (control.help_id != kNoText) text = GetHiiString(control.hii_handle, control.help_id).value_or(u"");
  Trace("graphical setup: focus on question %u \"%s\", help \"%s\"\n", control.question_id,
        GetHiiString(control.hii_handle, control.prompt_id).value_or(u""), text);
  if (line) line->SetDisplayValue(std::move(text));
  if (gShownEnginePage && gShownEnginePage->HasItem()) {
    gShownEnginePage->item->return_focus_key = control.key;
    gShownEnginePage->item->return_focus_sub_key = control.sub_key;
  }
}

void RetireSetupPage(const PAGE_INFO& page) {
  MENU_NODE* node = FindPageNode(page.id);
  if (!node) return;
  gRemovedPageNodes.push_back(node);
  if (CView* view = node->View()) view->SetVisible(false);
  if (gShownEnginePage == node) gShownEnginePage = nullptr;
  if (gPreviousEnginePage == node) gPreviousEnginePage = nullptr;
}
