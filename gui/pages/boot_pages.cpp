// The boot-order page, which lists "BootOrder" with an icon for each device class and lets the user drag the entries
// into another order, and the boot-now page, which boots the item picked. Both go back to the front page through the
// "Save & Exit Setup" question.
#include <algorithm>
#include <memory>

#include "boot/options/boot_items.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/exit_actions.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/front_pages.h"
#include "gui/pages/page_looks.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "resources/string_ids.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/containers/vertical_list_container.h"

namespace {

using enum WidgetKind;

void NoAction(MENU_ITEM&, const Value*) {}

// The boot-order page.

namespace order_key {
constexpr UINT32 kRoot = 65536;
constexpr UINT32 kBackdrop = 65537;
constexpr UINT32 kBack = 65538;
constexpr UINT32 kTitle = 65539;
constexpr UINT32 kTabs = 65540;
constexpr UINT32 kTab = 65541;
constexpr UINT32 kEntries = 65542;
// Entries take the key of their device class.
constexpr UINT32 kHardDisk = 65543;
constexpr UINT32 kUsb = 65544;
constexpr UINT32 kOtherDevice = 65545;
constexpr UINT32 kOptical = 65546;
constexpr UINT32 kFloppy = 65547;
}  // namespace order_key

// The node key of each device class, 0 to 7.
constexpr UINT32 kClassKeys[] = {4127, order_key::kFloppy, order_key::kHardDisk,    order_key::kOptical,
                                 4130, order_key::kUsb,    order_key::kOtherDevice, 4128};

namespace order_own {
constexpr UINT32 kRoot = 50;
constexpr UINT32 kBackdrop = 51;
constexpr UINT32 kBack = 52;
constexpr UINT32 kTitle = 53;
constexpr UINT32 kTabs = 54;
constexpr UINT32 kTab = 55;
constexpr UINT32 kEntries = 56;
}  // namespace order_own

namespace order_item {
constexpr ItemSubtype kRoot = 0x10050;
constexpr ItemSubtype kBack = 0x10051;
constexpr ItemSubtype kTabs = 0x10052;
}  // namespace order_item

constexpr PAGE_RECORD kBootOrderRecords[] = {
    {nullptr, kNoText, ValueType::None, PageContainer, 0, order_own::kRoot, order_key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, order_own::kRoot, order_own::kBackdrop, order_key::kBackdrop},
    {ConfirmBootOrderLeave, kNoText, ValueType::None, Button, order_own::kRoot, order_own::kBack, order_key::kBack},
    {nullptr, str::kBootPageTitle, ValueType::Text, Label, order_own::kRoot, order_own::kTitle, order_key::kTitle},
    {nullptr, kNoText, ValueType::None, VerticalList, order_own::kRoot, order_own::kTabs, order_key::kTabs},
    {nullptr, str::kBootOrderTab, ValueType::Text, Button, order_own::kTabs, order_own::kTab, order_key::kTab},
    {NoAction, kNoText, kTagOrder, ScrollContainer, order_own::kRoot, order_own::kEntries, order_key::kEntries},
};

#define PAGE_BACK_BUTTON(key)                                                                   \
  {key, {Property::Left, 40}}, {key, {Property::Top, 80}}, {key, {Property::Width, 48}},        \
      {key, {Property::Height, 48}}, {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, page_image::kBack}},                                         \
      {key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}},                         \
      {key, {Property::FocusedImageIndex, page_image::kBackHot}},                               \
      {key, {Property::HoverImagePackage, kDefaultImagePackageGuid}},                           \
      {key, {Property::HoverImageIndex, page_image::kBackHot}},                                 \
      {key, {Property::HoverFocusedImagePackage, kDefaultImagePackageGuid}},                    \
      {key, {Property::HoverFocusedImageIndex, page_image::kBackHot}}, EndOfNode(key)

constexpr int kEntryWidth = 530;
constexpr int kEntryHeight = 50;

constexpr LAYOUT_PROPERTY kBootOrderLayout[] = {
    PAGE_ROOT(order_key::kRoot),
    PAGE_BACKDROP(order_key::kBackdrop),
    PAGE_BACK_BUTTON(order_key::kBack),
    // Titles are wide enough for the longest of the nine translations.
    PAGE_TEXT(order_key::kTitle, 100, 80, 800, 52, 40, look::kTitle),
    {order_key::kTabs, {Property::Left, 40}},
    {order_key::kTabs, {Property::Top, 140}},
    {order_key::kTabs, {Property::Width, 280}},
    {order_key::kTabs, {Property::Height, 568}},
    {order_key::kTabs, {kListStart, 0}},
    EndOfNode(order_key::kTabs),
    // The one tab of the page, which is always the chosen one: a heading in the accent colour.
    {order_key::kTab, {Property::Width, 280}},
    {order_key::kTab, {Property::Height, 50}},
    {order_key::kTab, {Property::Font, kMainFontGuid}},
    {order_key::kTab, {Property::FontSize, 20}},
    {order_key::kTab, {Property::TextAlignment, 0}},
    {order_key::kTab, {Property::VerticalTextAlignment, 1}},
    {order_key::kTab, {Property::TextColor, look::kAccent}},
    {order_key::kTab, {Property::Focusable, 0}},
    EndOfNode(order_key::kTab),
    {order_key::kEntries, {Property::Left, 340}},
    {order_key::kEntries, {Property::Top, 140}},
    {order_key::kEntries, {Property::Width, 580}},
    {order_key::kEntries, {Property::Height, 568}},
    {order_key::kEntries, {kScrollOrientation, kVerticalScrollList}},
    {order_key::kEntries, {kScrollExtraBreadth, 100}},
    {order_key::kEntries, {kScrollMargin, 10}},
    {order_key::kEntries, {kScrollSpacing, 10}},
    EndOfNode(order_key::kEntries),
    PAGE_LIST_ROW(order_key::kHardDisk, kEntryWidth, kEntryHeight, page_image::kHardDisk),
    PAGE_LIST_ROW(order_key::kUsb, kEntryWidth, kEntryHeight, page_image::kUsb),
    PAGE_LIST_ROW(order_key::kOtherDevice, kEntryWidth, kEntryHeight, page_image::kHardDisk),
    PAGE_LIST_ROW(order_key::kOptical, kEntryWidth, kEntryHeight, page_image::kOptical),
    PAGE_LIST_ROW(order_key::kFloppy, kEntryWidth, kEntryHeight, page_image::kFloppy),
    kEndOfLayout,
};

PageItemChoice BootOrderItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case order_own::kRoot: return {order_item::kRoot};
    case order_own::kBack: return {order_item::kBack, DialogItemData(record)};  // Its callback, where a click calls it.
    case order_own::kTabs: return {order_item::kTabs};
    case order_own::kEntries: return {graphical_item::kBootOrder};
    default: return {record.text == kNoText ? 0 : graphical_item::kCaption};
  }
}

// The boot-now page.

namespace now_key {
constexpr UINT32 kRoot = 16;
constexpr UINT32 kBackdrop = 17;
constexpr UINT32 kBack = 18;
constexpr UINT32 kTitle = 19;
constexpr UINT32 kEntries = 22;
constexpr UINT32 kEntry = 23;
}  // namespace now_key

namespace now_own {
constexpr UINT32 kRoot = 57;
constexpr UINT32 kBackdrop = 58;
constexpr UINT32 kBack = 59;
constexpr UINT32 kTitle = 60;
constexpr UINT32 kEntries = 61;
}  // namespace now_own

namespace now_item {
constexpr ItemSubtype kBack = 0x10070;
constexpr ItemSubtype kRoot = 0x10071;
constexpr ItemSubtype kEntries = 0x10072;
}  // namespace now_item

constexpr PAGE_RECORD kBootNowRecords[] = {
    {nullptr, kNoText, ValueType::None, PageContainer, 0, now_own::kRoot, now_key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, now_own::kRoot, now_own::kBackdrop, now_key::kBackdrop},
    {ConfirmBootNowLeave, kNoText, ValueType::None, Button, now_own::kRoot, now_own::kBack, now_key::kBack},
    {nullptr, str::kBootNowTitle, ValueType::Text, Label, now_own::kRoot, now_own::kTitle, now_key::kTitle},
    {nullptr, kNoText, kTagOrder, VerticalList, now_own::kRoot, now_own::kEntries, now_key::kEntries},
};

constexpr LAYOUT_PROPERTY kBootNowLayout[] = {
    PAGE_ROOT(now_key::kRoot),
    PAGE_BACKDROP(now_key::kBackdrop),
    PAGE_BACK_BUTTON(now_key::kBack),
    PAGE_TEXT(now_key::kTitle, 100, 80, 800, 52, 40, look::kTitle),
    {now_key::kEntries, {Property::Left, 340}},
    {now_key::kEntries, {Property::Top, 140}},
    {now_key::kEntries, {Property::Width, 580}},
    {now_key::kEntries, {Property::Height, 568}},
    {now_key::kEntries, {kListStart, 10}},
    {now_key::kEntries, {kListSpacing, 10}},
    EndOfNode(now_key::kEntries),
    // Boot items carry no device class, so every entry shows the disk.
    PAGE_LIST_ROW(now_key::kEntry, kEntryWidth, kEntryHeight, page_image::kHardDisk),
    kEndOfLayout,
};

#undef PAGE_BACK_BUTTON

PageItemChoice BootNowItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case now_own::kRoot: return {now_item::kRoot};
    case now_own::kBack: return {now_item::kBack, DialogItemData(record)};
    case now_own::kEntries: return {now_item::kEntries};
    default: return {record.text == kNoText ? 0 : graphical_item::kCaption};
  }
}

// An entry of the boot-now page carries the string id of its name in the low half of its word, and its boot item in
// the high half.
constexpr UINT32 BootNowWord(EFI_STRING_ID name, UINT16 item) { return name | (static_cast<UINT32>(item) << 16); }

std::vector<MENU_NODE> gBootOrderNodes;
std::vector<MENU_NODE> gBootNowNodes;
// The entries of both lists, which their pages' blocks do not hold.
std::vector<std::unique_ptr<MENU_NODE>> gBootOrderEntries;
std::vector<std::unique_ptr<MENU_NODE>> gBootNowEntries;

// The back button is round: on a screen that is scaled less one way than the other, 1024 x 600 for one, it takes the
// smaller of its two sizes both ways.
void KeepBackButtonRound(MENU_NODE& page, UINT32 back_key) {
  MENU_NODE* const button = FindNodeByKey(&page, back_key);
  if (!button) return;
  const auto find = [button](Property id) -> PropertyRecord* {
    const auto found = std::ranges::find(button->properties, id, &PropertyRecord::Id);
    return found == button->properties.end() ? nullptr : &*found;
  };
  PropertyRecord* const width = find(Property::Width);
  PropertyRecord* const height = find(Property::Height);
  if (!width || !height) return;
  const uint32_t side = std::min(width->AsUnsigned(), height->AsUnsigned());
  *width = PropertyRecord(Property::Width, side);
  *height = PropertyRecord(Property::Height, side);
}

void ApplyBootPageLayout(MENU_NODE& page, PropertyRows layout, UINT32 back_key) {
  ApplyPropertyTable(page, layout);
  KeepBackButtonRound(page, back_key);
}

// A page of records where the root and every record with a callback take the events.
MENU_NODE* BuildBootPage(std::vector<MENU_NODE>& nodes, std::span<const PAGE_RECORD> records, PropertyRows layout,
                         ChoosePageItem choose, UINT32 back_key) {
  MENU_NODE* const root = BuildPageNodes(nodes, records, layout, choose);
  if (!root) return nullptr;
  root->interactive = true;
  KeepBackButtonRound(*root, back_key);
  return root;
}

void DropEntries(MENU_NODE& list, std::vector<std::unique_ptr<MENU_NODE>>& entries) {
  for (const auto& entry : entries) {
    DestroyNodeWidgets(*entry);
    FreeNodeTree(entry.get());
  }
  entries.clear();
  list.first_child = nullptr;
}

MENU_NODE& AppendEntry(MENU_NODE& list, std::vector<std::unique_ptr<MENU_NODE>>& entries, UINT32 key,
                       ItemSubtype subtype, UINT32 word) {
  auto* item = new MENU_ITEM{.category = ItemCategory::Graphical, .subtype = subtype};
  item->data = std::make_unique<ITEM_DATA>();
  item->data->text_or_value = word;
  auto& node = *entries.emplace_back(std::make_unique<MENU_NODE>(MENU_NODE{.item = item,
                                                                           .value_type = ValueType::Text,
                                                                           .widget_kind = Button,
                                                                           .dirty = dirty::kValue,
                                                                           .interactive = true,
                                                                           .node_key = key}));
  AppendChildNode(list, node);
  return node;
}

MENU_NODE* FindBySubtype(MENU_NODE* node, ItemSubtype subtype) {
  if (!node) return nullptr;
  if (node->HasItem() && node->item->IsGraphical(subtype)) return node;
  for (MENU_NODE* child = node->first_child; child; child = child->next) {
    if (MENU_NODE* found = FindBySubtype(child, subtype)) return found;
  }
  return nullptr;
}

// The boot pages ask with the "Save & Exit Setup" message; its Ok carries out `result`.
void AskBeforeLeaving(MessageResult result) {
  if (!gMessageBoxPage) return;
  FillMessageBoxPage(StandardMessage(MessageRow::SaveAndExit), static_cast<UINT32>(result));
  ShowPage(gMessageBoxPage, static_cast<MENU_ITEM*>(nullptr));
}

}  // namespace

std::vector<UINT16>& EditedBootOrder() {
  static std::vector<UINT16> edited;
  return edited;
}

// A setup that runs again in the same boot builds the pages again: the old entries and widgets go first.
void BuildBootOrderPage() {
  if (gBootOrderPage) {
    if (MENU_NODE* list = FindBySubtype(gBootOrderPage, graphical_item::kBootOrder))
      DropEntries(*list, gBootOrderEntries);
    DestroyNodeWidgets(*gBootOrderPage);
    FreeNodeTree(gBootOrderPage);
  }
  gBootOrderPage = BuildBootPage(gBootOrderNodes, kBootOrderRecords, kBootOrderLayout, BootOrderItem, order_key::kBack);
  if (!gBootOrderPage) return;
  BuildBootOrderList();
  ApplyBootPageLayout(*gBootOrderPage, kBootOrderLayout, order_key::kBack);
}

EFI_STATUS BuildBootOrderList() {
  MENU_NODE* const list = FindBySubtype(gBootOrderPage, graphical_item::kBootOrder);
  if (!list) return EFI_NOT_FOUND;
  DropEntries(*list, gBootOrderEntries);
  const std::optional<Buffer> stored = ReadVariable(u"BootOrder", kGlobalVariableGuid);
  if (!stored) {
    gBootOrderPageSize = 0;
    return EFI_NOT_FOUND;
  }
  gBootOrderPageSize = stored->size();
  // The list tags its entries, place by place, from the working cache's order, which a save or an edit in the
  // advanced setup may have changed: the entries follow that order, so that each carries its own option's tag.
  const Buffer cached = GetCachedVariable(var::kBootOrder);
  const Buffer& shown = cached.size() == stored->size() ? cached : *stored;
  for (const UINT16 number : ReadArray<UINT16>(shown)) {
    const auto device_class = static_cast<size_t>(BootOptionDeviceClass(number));
    AppendEntry(*list, gBootOrderEntries, kClassKeys[device_class], graphical_item::kBootOptionName, number);
  }
  return EFI_SUCCESS;
}

void RefreshBootOrderList() {
  MENU_NODE* const list = FindBySubtype(gBootOrderPage, graphical_item::kBootOrder);
  if (!list) return;
  BuildBootOrderList();
  ApplyBootPageLayout(*gBootOrderPage, kBootOrderLayout, order_key::kBack);
  RaiseDirtyLevel(list->dirty, dirty::kRebuild);
}

void BuildBootNowPage() {
  if (gBootNowPage) {
    if (MENU_NODE* list = FindBySubtype(gBootNowPage, now_item::kEntries)) DropEntries(*list, gBootNowEntries);
    DestroyNodeWidgets(*gBootNowPage);
    FreeNodeTree(gBootNowPage);
  }
  gBootNowPage = BuildBootPage(gBootNowNodes, kBootNowRecords, kBootNowLayout, BootNowItem, now_key::kBack);
  if (!gBootNowPage) return;
  MENU_NODE* const list = FindBySubtype(gBootNowPage, now_item::kEntries);
  BuildBootNowList();
  for (size_t index = 0; list && index < gBootNowItemCount && index <= UINT16_MAX; ++index) {
    // A hidden option has no name and no entry; the others keep their own item.
    const std::optional<std::u16string> name = GetBootOrderItemName(index);
    if (!name) continue;
    const EFI_STRING_ID id = NewStringAllLanguages(kEnginePackage, *name);
    if (id == 0) continue;
    AppendEntry(*list, gBootNowEntries, now_key::kEntry, graphical_item::kBootNowItem,
                BootNowWord(id, static_cast<UINT16>(index)));
  }
  ApplyBootPageLayout(*gBootNowPage, kBootNowLayout, now_key::kBack);
}

std::optional<UINT16> BootNowEntryItemIndex(const MENU_ITEM& item) {
  if (!item.IsGraphical(graphical_item::kBootNowItem) || !item.data) return std::nullopt;
  return static_cast<UINT16>(item.data->text_or_value >> 16);
}

void ConfirmBootOrderLeave(MENU_ITEM&, const Value*) { AskBeforeLeaving(MessageResult::WriteBootOrder); }

void ConfirmBootNowLeave(MENU_ITEM&, const Value*) { AskBeforeLeaving(MessageResult::BootNowNotice); }
