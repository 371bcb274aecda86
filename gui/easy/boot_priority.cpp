// The easy page's boot priority list: one entry for each option that "BootOrder" lists and that the user may boot,
// which the user drags into another order. The page keeps the edited order to itself until it is left, and then only
// the slots of the listed options change: hidden and inactive options, and any 0xFFFF slots, stay where they are.
#include <algorithm>
#include <memory>

#include "boot/options/option_list.h"
#include "engine/variables/cache.h"
#include "gui/easy/easy_looks.h"
#include "gui/easy/easy_state.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/tree.h"
#include "gui/pages/boot_device_class.h"
#include "platform/variables.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr UINT16 kUnusedSlot = 0xFFFF;

// The key of the entries of each device class, 0 to 7.
constexpr UINT32 kFirstClassKey = 47228;
constexpr size_t kClassCount = 8;

// Heights of the two arrangements of the right column (the tuning section shown, or the list alone).
struct ColumnArrangement {
  bool tuning_shown;
  int section_top;
  int section_height;
  int list_height;
  UINT16 plate;
};
constexpr ColumnArrangement kNormalColumn = {true, 230, 311, 245, easy_image::kBootPanel};
constexpr ColumnArrangement kExpandedColumn = {false, 0, 541, 473, easy_image::kBootPanelTall};

std::vector<std::unique_ptr<MENU_NODE>> gEntries;
std::vector<UINT16> gQyBootOrder;
// The slots of the cached order that the entries stand for, in the list's order as it was built.
std::vector<size_t> gListedSlots;
bool gExpanded = false;

std::vector<UINT16> CachedOrder() { return ReadArray<UINT16>(GetCachedVariable(var::kBootOrder)); }

MENU_NODE* ListNode() { return EasyNode(easy_key::kBootList); }

void AppendEntry(MENU_NODE& list, UINT16 number) {
  const auto device_class = std::min<size_t>(static_cast<size_t>(BootOptionDeviceClass(number)), kClassCount - 1);
  auto* item = new MENU_ITEM{.category = ItemCategory::Graphical, .subtype = graphical_item::kBootOptionName};
  item->data = std::make_unique<ITEM_DATA>();
  item->data->text_or_value = number;
  item->data->on_activate = OnBootPriorityItemFocus;
  auto& node = *gEntries.emplace_back(
      std::make_unique<MENU_NODE>(MENU_NODE{.item = item,
                                            .value_type = ValueType::Text,
                                            .widget_kind = WidgetKind::Button,
                                            .dirty = dirty::kValue,
                                            .interactive = true,
                                            .node_key = kFirstClassKey + static_cast<UINT32>(device_class)}));
  AppendChildNode(list, node);
}

void Arrange(const ColumnArrangement& arrangement) {
  MENU_NODE* tuning = EasyRecord(easy_record::kTuningSection);
  MENU_NODE* section = EasyRecord(easy_record::kBootSection);
  if (CView* view = tuning ? tuning->View() : nullptr) view->SetVisible(arrangement.tuning_shown);
  if (CView* view = section ? section->View() : nullptr) {
    view->SetTop(static_cast<int>(arrangement.section_top * gVerticalScale));
    view->SetHeight(static_cast<int>(arrangement.section_height * gVerticalScale));
    view->SetBackgroundImageResource(kDefaultImagePackageGuid, arrangement.plate);
    view->SetShowImage(view->GetBackgroundImage() != nullptr);
  }
  MENU_NODE* list = ListNode();
  if (CView* view = list ? list->View() : nullptr) {
    view->SetHeight(static_cast<int>(arrangement.list_height * gVerticalScale));
  }
  if (auto* scroll = WidgetOfKind<CScrollContainer>(list, WidgetKind::ScrollContainer)) scroll->ResetScrollPosition();
}

// Entries added to a list that is on screen get their widgets at once, so that they carry their tags from the start.
void MakeEntryWidgets(MENU_NODE& list) {
  if (!list.widget) return;
  CreateNodeWidgets(list);
  for (MENU_NODE* entry = list.first_child; entry; entry = entry->next) {
    InitNodeWidgets(*entry, InitPass::Bind);
    InitNodeWidgets(*entry, InitPass::Fill);
  }
  TagBootPriorityEntries();
}

}  // namespace

std::vector<size_t> ListedBootSlots(std::span<const UINT16> order) {
  std::vector<size_t> listed;
  for (size_t slot = 0; slot < order.size(); ++slot) {
    if (order[slot] == kUnusedSlot) continue;
    const BOOT_OPTION_ENTRY* option = FindBootOption(order[slot]);
    if (option && option->IsActive() && !option->IsHidden()) listed.push_back(slot);
  }
  return listed;
}

std::optional<std::vector<UINT16>> PermuteListedSlots(std::span<const UINT16> order, std::span<const size_t> listed,
                                                      std::span<const UINT16> moved) {
  if (moved.size() != listed.size()) return std::nullopt;
  std::vector<UINT16> shown;
  for (const size_t slot : listed) {
    if (slot >= order.size()) return std::nullopt;
    shown.push_back(order[slot]);
  }
  std::vector<UINT16> sorted_shown = shown;
  std::vector<UINT16> sorted_moved(moved.begin(), moved.end());
  std::ranges::sort(sorted_shown);
  std::ranges::sort(sorted_moved);
  if (sorted_shown != sorted_moved) return std::nullopt;
  std::vector<UINT16> permuted(order.begin(), order.end());
  for (size_t i = 0; i < listed.size(); ++i) permuted[listed[i]] = moved[i];
  return permuted;
}

const std::vector<UINT16>& QyBootOrder() { return gQyBootOrder; }

void BuildBootPriorityList() {
  MENU_NODE* list = ListNode();
  if (!list) return;
  FreeBootPriorityList();
  const std::vector<UINT16> order = gQyBootOrder.empty() ? CachedOrder() : gQyBootOrder;
  gListedSlots = ListedBootSlots(order);
  for (const size_t slot : gListedSlots) AppendEntry(*list, order[slot]);
  ApplyPropertyTable(*list, EasyPageLayout());
  MakeEntryWidgets(*list);
}

void FreeBootPriorityList() {
  MENU_NODE* list = ListNode();
  for (const auto& entry : gEntries) {
    DestroyNodeWidgets(*entry);
    FreeNodeTree(entry.get());
  }
  gEntries.clear();
  gListedSlots.clear();
  if (list) list->first_child = nullptr;
}

void TagBootPriorityEntries() {
  MENU_NODE* list = ListNode();
  auto* scroll = WidgetOfKind<CScrollContainer>(list, WidgetKind::ScrollContainer);
  if (!scroll) return;
  // The list stands for the whole order, and each entry carries its own option's number: a drag then moves only the
  // listed slots, whatever the order holds beside them.
  const std::vector<UINT16> order = gQyBootOrder.empty() ? CachedOrder() : gQyBootOrder;
  scroll->SetDisplayValue(TagList(order.begin(), order.end()));
  for (MENU_NODE* entry = list->first_child; entry; entry = entry->next) {
    if (CView* view = entry->View(); view && entry->HasItem()) view->Options().tag = entry->item->data->text_or_value;
  }
}

void OnBootPriorityReordered(MENU_ITEM&, const Value* data) {
  const auto* reported = data ? std::get_if<TagList>(data) : nullptr;
  if (!reported) return;
  const std::vector<UINT16> order = gQyBootOrder.empty() ? CachedOrder() : gQyBootOrder;
  // The list reports the whole order with the listed slots moved; only those slots are taken from it.
  if (reported->size() != order.size()) return;
  std::vector<UINT16> moved;
  for (const size_t slot : gListedSlots) moved.push_back((*reported)[slot]);
  if (auto permuted = PermuteListedSlots(order, gListedSlots, moved)) gQyBootOrder = std::move(*permuted);
  TagBootPriorityEntries();
}

void CopyQyBootOrderToCache() {
  if (gQyBootOrder.empty()) return;
  if (gQyBootOrder.size() * sizeof(UINT16) == GetCachedVariable(var::kBootOrder).size()) {
    SetVariableValue(var::kBootOrder, 0, ElementBytes(std::span<const UINT16>(gQyBootOrder)));
  }
  // Once in the cache, or when the cache changed under it, the edit is dropped: a later save or discard must not
  // bring an old order back.
  gQyBootOrder.clear();
}

void FreeQyBootOrder() { gQyBootOrder.clear(); }

void OnSwitchAllBootItems(MENU_ITEM&, const Value*) {
  gExpanded = !gExpanded;
  Arrange(gExpanded ? kExpandedColumn : kNormalColumn);
}

void OnBootPriorityItemFocus(MENU_ITEM& item, const Value*) { gCurrentItem = &item; }
