#include "gui/pages/boot_menu.h"

#include <vector>

#include "boot/launch/launcher.h"
#include "boot/logo/graphics_modes.h"
#include "boot/options/boot_items.h"
#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/boot_device_class.h"
#include "gui/pages/page_looks.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/back_buffer.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 40960;
constexpr UINT32 kDimmer = 40961;
constexpr UINT32 kBand = 40962;
constexpr UINT32 kColumn = 40963;
constexpr UINT32 kTitle = 40964;
constexpr UINT32 kSeparator = 40965;
constexpr UINT32 kList = 40967;
constexpr UINT32 kCancel = 40968;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 40969;
constexpr UINT32 kDimmer = 40970;
constexpr UINT32 kBand = 40971;
constexpr UINT32 kColumn = 40972;
constexpr UINT32 kTitle = 40973;
constexpr UINT32 kSeparator = 40974;
constexpr UINT32 kList = 40976;
constexpr UINT32 kCancel = 40977;
}  // namespace key

void ShowCurrentPage(MENU_ITEM&, const Value*) { ShowPage(gCurrentPage, gCurrentItem); }

constexpr PAGE_RECORD kBootMenuRecords[] = {
    {nullptr, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kDimmer, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kBand, key::kBand},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRoot, own::kColumn, key::kColumn},
    {nullptr, str::kBootMenuTitle, ValueType::Text, Label, own::kColumn, own::kTitle, key::kTitle},
    {nullptr, kNoText, ValueType::None, Separator, own::kColumn, own::kSeparator, key::kSeparator},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kColumn, own::kList, key::kList},
    {ShowCurrentPage, str::kCancel, ValueType::Text, Button, own::kRoot, own::kCancel, key::kCancel},
};

// Over the page that it opens from, as tall as the dialogs that scroll.
constexpr int kPageHeight = 786;

constexpr LAYOUT_PROPERTY kBootMenuLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, 1024}},
    {key::kRoot, {Property::Height, kPageHeight}},
    EndOfNode(key::kRoot),
    {key::kDimmer, {Property::Left, 0}},
    {key::kDimmer, {Property::Top, 0}},
    {key::kDimmer, {Property::Width, 1024}},
    {key::kDimmer, {Property::Height, kPageHeight}},
    {key::kDimmer, {Property::Background, look::kDimmer}},
    {key::kDimmer, {Property::Alpha, look::kDimmerAlpha}},
    {key::kDimmer, {Property::Focusable, 0}},
    EndOfNode(key::kDimmer),
    {key::kBand, {Property::Left, 0}},
    {key::kBand, {Property::Top, 229}},
    {key::kBand, {Property::Width, 1024}},
    {key::kBand, {Property::Height, 410}},
    {key::kBand, {Property::Background, look::kBand}},
    {key::kBand, {Property::Focusable, 0}},
    EndOfNode(key::kBand),
    {key::kColumn, {Property::Left, 256}},
    {key::kColumn, {Property::Top, 239}},
    {key::kColumn, {Property::Width, 512}},
    {key::kColumn, {Property::Height, 340}},
    {key::kColumn, {kRowSpacingY, 4}},
    EndOfNode(key::kColumn),
    PAGE_TEXT(key::kTitle, 0, 0, 512, 26, 18, look::kTitle),
    {key::kSeparator, {Property::Width, 512}},
    {key::kSeparator, {Property::Height, 10}},
    {key::kSeparator, {Property::TextColor, look::kSeparator}},
    EndOfNode(key::kSeparator),
    {key::kList, {Property::Width, 512}},
    {key::kList, {Property::Height, 300}},
    {key::kList, {Property::LayoutWord1, 300}},
    {key::kList, {Property::Font, kMainFontGuid}},
    {key::kList, {Property::FontSize, 16}},
    {key::kList, {Property::ListTextColor, look::kText}},
    {key::kList, {Property::ListBackground, look::kBand}},
    {key::kList, {Property::RowTextColor, look::kText}},
    {key::kList, {Property::RowBackground, look::kBand}},
    {key::kList, {Property::RowFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowFocusedBackground, look::kAccent}},
    {key::kList, {Property::RowHoverTextColor, look::kText}},
    {key::kList, {Property::RowHoverBackground, look::kButtonHover}},
    {key::kList, {Property::RowHoverFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowHoverFocusedBackground, look::kSoftAccent}},
    EndOfNode(key::kList),
    PAGE_DIALOG_BUTTON(key::kCancel, 638, 594, 130, 35),
    kEndOfLayout,
};

PageItemChoice BootMenuItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {graphical_item::kDialogRoot};
    case own::kList: {
      auto list = std::make_unique<LIST_ITEM_DATA>();
      list->on_list = FillBootMenuList;
      return {graphical_item::kTextList, std::move(list)};
    }
    case own::kTitle:
    case own::kCancel: return {graphical_item::kCaption};
    default: return {0};
  }
}

std::vector<MENU_NODE> gBootMenuNodes;

// While the menu is open: which items it leaves out, an item that is disabled or that has no name (a hidden option).
std::vector<bool> gLeftOut;

// The item of the n-th entry: the n-th item that the menu did not leave out.
std::optional<size_t> ItemOfEntry(INT32 entry) {
  if (entry < 0) return std::nullopt;
  INT32 seen = -1;
  for (size_t item = 0; item < gLeftOut.size(); ++item) {
    if (!gLeftOut[item] && ++seen == entry) return item;
  }
  return std::nullopt;
}

// The pointer driver stops while a program runs, and comes back as the setup started it.
void PausePointer() {
  if (auto* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) {
    pointer->Pause(pointer);
    pointer->Close(pointer);
  }
}

void ResumePointer() {
  if (auto* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) {
    pointer->Open(pointer, kAllPointingDevices);
    pointer->Resume(pointer);
  }
}

void BootEntry(INT32 entry) {
  const std::optional<size_t> item = ItemOfEntry(entry);
  if (!item) return;
  const ScreenSize size = GetGraphicsResolution();
  CBackBuffer& screen = CBackBuffer::GetInstance();
  screen.CaptureScreen();
  PausePointer();
  BootOverrideItem(*item);
  ResumePointer();
  SetClosestGraphicsMode(size);
  screen.RestoreScreen();
  ShowPage(gCurrentPage, gCurrentItem);
}

void FillEntries(LIST_ITEM_DATA& list) {
  const UINT16 count = BootMenuItemCount();
  gLeftOut.assign(count, true);
  list.texts.clear();
  for (size_t item = 0; item < count; ++item) {
    if (IsBootItemDisabled(item, JudgeBy::StoredOption)) continue;
    std::optional<std::u16string> name = GetBootOrderItemName(item);
    if (!name) continue;
    gLeftOut[item] = false;
    list.texts.push_back(std::move(*name));
  }
  list.value = 0;
}

void FreeBootMenuPage() {
  if (!gBootMenuPage) return;
  DestroyNodeWidgets(*gBootMenuPage);
  FreeNodeTree(gBootMenuPage);
  gBootMenuPage = nullptr;
}

}  // namespace

void ShowGraphicalBootMenu() {
  if (BootMenuItemCount() == 0) {
    const std::optional<std::u16string> title = GetHiiString(kEnginePackage, str::kBootMenuTitle);
    const std::optional<std::u16string> text = GetHiiString(kEnginePackage, str::kNoBootableDevices);
    ShowMessageBoxTexts(title ? title->c_str() : u"", text ? text->c_str() : u"", kMessageBoxOk, nullptr);
    return;
  }
  FreeBootMenuPage();
  BuildBootMenuPage();
  ShowPage(gBootMenuPage, static_cast<MENU_ITEM*>(nullptr));
}

void ShowGraphicalBootMenu(MENU_ITEM&, const Value*) { ShowGraphicalBootMenu(); }

void BuildBootMenuPage() {
  gBootMenuPage = BuildPageNodes(gBootMenuNodes, kBootMenuRecords, kBootMenuLayout, BootMenuItem);
  if (!gBootMenuPage) return;
  gBootMenuPage->interactive = true;
  for (MENU_NODE& node : gBootMenuNodes) {
    if (node.record_id != own::kList) continue;
    node.bound_kind = ValueStyle::List;
    node.interactive = true;
  }
}

void FillBootMenuList(MENU_ITEM& item, INT32 index) {
  if (index != kFillListTexts) return BootEntry(index);
  if (auto* list = item.DataAs<LIST_ITEM_DATA>()) FillEntries(*list);
}
