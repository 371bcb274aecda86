// The frame itself: its table, its looks, its tabs, and the switch to and from the easy page.
#include "gui/frame/advanced_frame.h"

#include <array>
#include <vector>

#include "engine/setup_data.h"
#include "gui/clock/date_time_page.h"
#include "gui/easy/easy_page.h"
#include "gui/events/menu_events.h"
#include "gui/exit/change_log.h"
#include "gui/fans/fan_page.h"
#include "gui/favorites/favorites.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/frame_nodes.h"
#include "gui/frame/tabs.h"
#include "gui/menu/binding.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/language_list.h"
#include "gui/session/session.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/widgets/widget.h"

namespace {

using enum WidgetKind;
constexpr ValueType kText = ValueType::Text;

// The frame, as it reads on the screen: the backgrounds and title, the tab page container with the tab bar, the page
// list and the help line, the top bar with the clock and the toolbar, the bottom bar, and the hardware-monitor panel.
// Item subtypes follow from the own ids (FrameItemFor).
constexpr std::array kFrameTable = std::to_array<PAGE_RECORD>({
    {nullptr, 0, {}, PageContainer, 0, 28672, 30720},
    {nullptr, 0, {}, PageContainer, 28672, 28673, 30721},
    {nullptr, 0, {}, Image, 28672, 28674, 30722},
    {nullptr, 0, {}, Image, 28672, 28675, 30723},
    {nullptr, 0, {}, Image, 28672, frame_record::kSmallLogo, 30724},
    {nullptr, 0, {}, Image, 28672, 28677, 30725},
    {nullptr, str::kVersionLine, kText, Label, 28672, 28678, 30726},
    {nullptr, 0, {}, SetupPageContainer, 28672, frame_record::kTabPageContainer, frame_key::kTabPageContainer},
    {nullptr, 0, {}, HorizontalList, 28695, 28696, frame_key::kTabBar},
    {nullptr, 0, {}, PageContainer, 28695, 28698, frame_key::kPageList},
    {nullptr, 0, {}, Image, 28695, 28702, 30752},
    {nullptr, 0, kText, Label, 28695, 28703, frame_key::kHelpLine},
    {nullptr, 0, {}, PageContainer, 28672, 28679, 30727},
    {nullptr, 0, {}, PageContainer, 28679, 28680, 30728},
    {ShowDateTimePage, 0, {}, ClockDisplay, 28680, 28681, 30729},
    {nullptr, 0, {}, Image, 28679, 28682, 30730},
    {nullptr, 0, {}, Image, 28679, 28683, 30731},
    {nullptr, 0, {}, HorizontalList, 28679, 28684, 30732},
    {OnToolbarLanguageButton, str::kLanguageButton, kText, Button, 28684, 28690, 30738},
    {OnFavoritesButton, str::kFavoritesButton, kText, Button, 28684, 28687, 30735},
    {OnFanButton, str::kFanButton, kText, Button, 28684, 28691, 30739},
    {OnHotKeysButton, str::kHotKeysButton, kText, Button, 28684, 28685, 30733},
    {nullptr, 0, {}, RowContainer, 28672, 28712, 30767},
    {OnLastModifiedButton, str::kLastModifiedButton, kText, Button, 28712, 28715, 30770},
    {nullptr, 0, {}, Image, 28712, 28716, 30771},
    {OnQyModeButton, str::kQyModeButton, kText, Button, 28712, 28717, 30772},
    {nullptr, 0, {}, Image, 28712, 28716, 30771},
    {OnFaqButton, str::kFaqButton, kText, Button, 28712, 28718, 30773},
    {RefreshHardwareMonitorRow, 0, {}, PageContainer, 28672, 28704, frame_key::kMonitorPanel},
    {nullptr, 0, {}, RowContainer, 28704, 28705, frame_key::kMonitorColumn},
    {nullptr, 0, {}, RowContainer, 28705, 28706, 30756},
    {nullptr, 0, {}, Image, 28706, 28707, 30757},
    {nullptr, str::kHardwareMonitor, kText, Label, 28706, 28708, 30758},
});

// The subtype of each row of the frame table, by own id.
ItemSubtype FrameSubtype(UINT32 own_id) {
  switch (own_id) {
    case 28672: return graphical_item::kBackNavigation;
    case 28678:
    case 28708: return graphical_item::kTitleText;
    case frame_record::kTabPageContainer:
    case 28698: return frame_item::kTabPageContainer;
    case 28696: return frame_item::kTabBar;
    case 28681:
    case 28715:
    case 28717: return graphical_item::kText;
    case 28685:
    case 28687:
    case 28690:
    case 28691:
    case 28718: return graphical_item::kActionText2;
    case 28704: return frame_item::kMonitorPanel;
    default: return 0;
  }
}

// A labelled row with neither a callback nor a hover action shows its text as a title.
PageItemChoice FrameItemFor(const PAGE_RECORD& record) {
  ItemSubtype subtype = FrameSubtype(record.own_id);
  if (record.text != 0 && !record.callback && subtype != graphical_item::kActionText2) {
    subtype = graphical_item::kTitleText;
  }
  return {subtype, nullptr};
}

std::vector<MENU_NODE> gFrameNodes;

bool IsInteractiveRecord(UINT32 own_id) {
  return own_id == frame_record::kRoot || own_id == frame_record::kTabPageContainer;
}

void BuildSkeleton() {
  std::array<PAGE_RECORD, kFrameTable.size()> table = kFrameTable;
  size_t count = table.size();
  if (gHideLogo) RemovePageRecords(table, count, frame_record::kSmallLogo);
  gAdvancedFrame = BuildPageNodes(gFrameNodes, std::span(table).first(count), kFrameLayout, FrameItemFor);
  for (MENU_NODE& node : gFrameNodes) {
    if (IsInteractiveRecord(node.record_id)) node.interactive = true;
  }
}

// The tab bar: one button for each top-level page of the main tab group, in the order of the page list.
void BuildTabBar() {
  MENU_NODE* bar = FindNodeByKey(gAdvancedFrame, frame_key::kTabBar);
  if (!bar) return;
  PageId group = kTopPage;
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (!page.IsLive()) continue;
    if (page.form_id == frame_form::kTabGroup) {
      group = page.id;
      continue;
    }
    if ((page.parent_id != kTopPage && page.parent_id != group) || (page.flags & PAGE_FLAG_EXCLUDED)) continue;
    auto data = std::make_unique<TAB_ITEM_DATA>();
    data->form_id = page.form_id;
    if (page.formset_index < gSetupData.formsets.size()) data->formset = gSetupData.formsets[page.formset_index].guid;
    data->page_to_open = data->own_page = page.id;
    data->parent_page = page.parent_id;
    data->on_activate = page.form_id == frame_form::kFavorites ? FavoritesTabSelected : OnTabSelected;
    MENU_NODE& tab = AppendFrameNode(*bar, {Button, frame_key::kTab, kText, true}, ItemCategory::Graphical,
                                     graphical_item::kFormLink, std::move(data));
    tab.record_id = frame_record::kTab;
  }
  ApplyPropertyTable(*bar, kFrameLayout);
}

TAB_ITEM_DATA* TabData(MENU_NODE& tab) {
  return tab.record_id == frame_record::kTab && tab.HasItem() ? static_cast<TAB_ITEM_DATA*>(tab.item->data.get())
                                                              : nullptr;
}

}  // namespace

void BuildAdvancedFrame() {
  gShownEnginePage = gPreviousEnginePage = nullptr;
  BuildSkeleton();
  BuildTabBar();
  BuildFaqPopup();
  BuildHardwareMonitorPanel();
  gBackHistoryDepth = 0;
  gLastNavigation = NavigationKind::Forward;
}

void FreeAdvancedFrame() {
  if (gAdvancedFrame) DestroyNodeWidgets(*gAdvancedFrame);
  FreeFaqPopups();
  // The removed pages' nodes are the frame's and go with it; a later run's nodes may take their addresses.
  gRemovedPageNodes.clear();
  gAdvancedFrame = gShownEnginePage = gPreviousEnginePage = gFaqPopup = gQyFaqPopup = nullptr;
  gAdvancedReturnItem = gLastTabItem = nullptr;
  gMonitorRefreshPosition = 0;
  for (MENU_NODE& node : gFrameNodes) delete (node.HasItem() ? node.item : nullptr);
  gFrameNodes.clear();
  FreeFrameNodes();
  // The rows of the special controls hang in the page trees that just went, with the control copies they hold.
  FreeSpecialRows();
}

std::vector<MENU_NODE*> TabNodes() {
  std::vector<MENU_NODE*> tabs;
  MENU_NODE* bar = FindNodeByKey(gAdvancedFrame, frame_key::kTabBar);
  for (MENU_NODE* tab = bar ? bar->first_child : nullptr; tab; tab = tab->next) {
    if (TabData(*tab)) tabs.push_back(tab);
  }
  return tabs;
}

TAB_ITEM_DATA* TabDataOf(const MENU_ITEM& item) {
  for (MENU_NODE* tab : TabNodes()) {
    if (tab->item == &item) return TabData(*tab);
  }
  return nullptr;
}

MENU_NODE* FindTabByFormId(EFI_FORM_ID form_id) {
  for (MENU_NODE* tab : TabNodes()) {
    if (TabData(*tab)->form_id == form_id) return tab;
  }
  return nullptr;
}

void SelectTabByFormId(EFI_FORM_ID form_id) {
  gTabSelectionInProgress = true;
  if (MENU_NODE* tab = FindTabByFormId(form_id)) {
    if (CWidget* widget = tab->widget.Get()) {
      CApplication::GetInstance().SetFocus(widget->GetView());
      CUpdateQueue::GetInstance().Flush();
    }
  }
  gTabSelectionInProgress = false;
}

bool ShowToolbarTooltip(const Value* hover, EFI_STRING_ID text) {
  const auto* leaving = hover ? std::get_if<uint64_t>(hover) : nullptr;
  if (!leaving) return false;
  CView* tooltip_view = CRedrawManager::GetInstance().tooltip_view.Get();
  if (!tooltip_view) return true;
  if (*leaving) {
    tooltip_view->SendToBack();
    tooltip_view->Invalidate();
    return true;
  }
  const SkIPoint pointer = CApplication::GetInstance().PointerPosition();
  const CView& screen = *tooltip_view->GetParent();
  int x = pointer.x();
  const int y = pointer.y();
  if (x + kTooltipWidth >= screen.GetWidth() || y + kTooltipHeight + 32 >= screen.GetHeight()) {
    // Only the hot-key button, at the right end of the toolbar, moves its tip to stay on the screen.
    if (text != str::kHotKeysTip) {
      tooltip_view->BringToFront();
      return true;
    }
    x = screen.GetWidth() - kTooltipWidth - 10;
  }
  tooltip_view->SetBounds(x, y + 32, kTooltipWidth, kTooltipHeight);
  tooltip_view->SetVisible(true);
  if (CTooltip* tooltip = CTooltip::Of(tooltip_view)) tooltip->SetText(ToolkitText(text));
  tooltip_view->BringToFront();
  return true;
}

void OnHotKeysButton(MENU_ITEM&, const Value* hover) {
  if (!ShowToolbarTooltip(hover, str::kHotKeysTip)) OnGeneralHelpHotKey();
}

void OnQyModeButton(MENU_ITEM&, const Value*) {
  gAdvancedReturnItem = gCurrentItem;
  ShowEasyPage();
}

void OnModeToggleHotKey() {
  MENU_NODE* shown = GetShownPage();
  if (!shown) return;
  if (shown == gAdvancedFrame) {
    gAdvancedReturnItem = gCurrentItem;
    ShowEasyPage();
  } else if (shown == GetEasyPage()) {
    gCurrentItem = gAdvancedReturnItem;
    ShowAdvancedMode();
  }
}
