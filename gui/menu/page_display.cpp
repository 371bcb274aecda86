#include "gui/menu/page_display.h"

#include "gui/menu/binding.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/widgets/widget.h"

namespace {

void HideTooltip() {
  if (CView* tooltip = CRedrawManager::GetInstance().tooltip_view) {
    tooltip->SendToBack();
    tooltip->Invalidate();
  }
}

// The page's view under the page layer, which a page container has tagged with the page's item. A page without item
// has no tag of its own: an untagged view is not its view.
CView* FindShownView(const MENU_NODE& page) {
  CView* layer = gPageLayer.Get();
  if (!layer || !page.HasItem()) return nullptr;
  const auto tag = reinterpret_cast<uintptr_t>(page.item);
  for (CView* child = layer->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->Options().tag == tag) return child;
  }
  return nullptr;
}

void ForgetFocusAndCapture() {
  CApplication& application = CApplication::GetInstance();
  application.ReleasePointerCapture();
  application.ClearFocusList();
}

// The view that the page timer ticks.
Weak<CView> gPageTimerView;

// The one page timer follows the shown page. It follows the page's view rather than its node: a page that was built
// again has a new view, and a timer ends with its view, so the same page shown again would tick no more.
void AimPageTimer(MENU_NODE& page) {
  CView* view = page.View();
  if (!view) return;
  CTimerService& timers = CTimerService::GetInstance();
  if (!gPageTimerStarted) {
    gPageTimer = timers.AddViewTimer(*view, kPageTimerTicks, kPageTimerId);
    gPageTimerStarted = true;
  } else if (view != gPageTimerView.Get() && gPageTimer != TimerHandle::None) {
    timers.Stop(gPageTimer);
    gPageTimer = timers.AddViewTimer(*view, kPageTimerTicks, kPageTimerId);
  }
  if (gPageTimer != TimerHandle::None) gPageTimerView = view;
}

void FocusItem(MENU_NODE& page, const MENU_ITEM* focus) {
  if (!focus) return;
  const MENU_NODE* node = FindNodeByItem(focus, &page);
  CWidget* widget = node ? node->widget.Get() : nullptr;
  if (widget) CApplication::GetInstance().SetFocus(widget->GetView());
}

void InvalidateSubtree(CView& view) {
  view.Invalidate();
  for (const Ref<CView>& child : view.Children()) InvalidateSubtree(*child);
}

}  // namespace

MENU_NODE* GetShownPage() { return gShownPage; }

void ShowPage(MENU_NODE* page, uintptr_t focus_item) {
  if (!page) return;
  HideTooltip();
  gPageChanging = false;
  CView* const found = FindShownView(*page);
  if (found) {
    found->BringToFront();
    gPageChanging = page->item != gShownPageItem;
    if (gPageChanging) ForgetFocusAndCapture();
  } else {
    CreateNodeWidgets(*page);
    InitNodeWidgets(*page, InitPass::Bind);
    gPageChanging = true;
    ForgetFocusAndCapture();
  }
  ApplyDirtyLevel(*page);
  AimPageTimer(*page);
  FocusItem(*page, reinterpret_cast<const MENU_ITEM*>(focus_item));
  // One focus manager serves every key listener here; it focuses the first enabled view when none has the focus.
  CInputRouter::GetInstance().Focus().EnsureFocus();
  CView* const view = page->View();
  if (found && gPageChanging && view) InvalidateSubtree(*view);
  // The redraw manager's page view is the one that takes the keys while nothing has the focus.
  CRedrawManager::GetInstance().key_fallback_view = view;
  // Popups and dialogs have no engine page of their own: the key of their root node tells which one is up.
  if (gShownPage != page) Trace("graphical setup: shows the page of node %u\n", page->node_key);
  gShownPage = page;
  gPageChanging = false;
  gShownPageItem = page->item;
}
