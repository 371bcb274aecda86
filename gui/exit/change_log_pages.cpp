// The "Save & reset" page, which lists the changes before the user confirms, and the "Last Modified" page, which shows
// what the last confirmation logged.
#include <array>

#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/change_log.h"
#include "gui/favorites/favorites.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "platform/variables.h"
#include "resources/string_ids.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/host.h"

namespace {

using graphical_item::kCaption;
using graphical_item::kDialogRoot;
using graphical_item::kTextList;

// The own ids of the rows, which both pages share; the Last Modified page has no Ok and its Cancel takes Ok's id.
namespace row {
constexpr UINT32 kRoot = 40960;
constexpr UINT32 kBackdrop = 40961;
constexpr UINT32 kPanel = 40962;
constexpr UINT32 kContent = 40963;
constexpr UINT32 kTitle = 40964;
constexpr UINT32 kSeparator = 40965;
constexpr UINT32 kQuestion = 40966;
constexpr UINT32 kList = 40967;
constexpr UINT32 kOk = 40968;
constexpr UINT32 kCancel = 40969;
}  // namespace row

// The node keys of the Save & reset page; those of the Last Modified page are one lower.
constexpr UINT32 kSaveResetRootKey = 40970;
constexpr UINT32 kLastModifiedRootKey = 40969;

// Node keys counted from the root's.
namespace key {
constexpr UINT32 kBackdrop = 1;
constexpr UINT32 kPanel = 2;
constexpr UINT32 kContent = 3;
constexpr UINT32 kTitle = 4;
constexpr UINT32 kSeparator = 5;
constexpr UINT32 kQuestion = 6;
constexpr UINT32 kList = 7;
constexpr UINT32 kOk = 8;
constexpr UINT32 kCancel = 9;
}  // namespace key

constexpr PAGE_RECORD Row(UINT32 own, UINT32 parent, UINT32 node_key, WidgetKind kind, UINT32 text = kNoText,
                          ItemCallback callback = nullptr, ValueType type = ValueType::None) {
  return {callback, text, type, kind, parent, own, node_key};
}

constexpr UINT32 S = kSaveResetRootKey;
const PAGE_RECORD kSaveResetRecords[] = {
    Row(row::kRoot, 0, S, WidgetKind::AnimatedPageContainer),
    Row(row::kBackdrop, row::kRoot, S + key::kBackdrop, WidgetKind::Image),
    Row(row::kPanel, row::kRoot, S + key::kPanel, WidgetKind::Image),
    Row(row::kContent, row::kRoot, S + key::kContent, WidgetKind::RowContainer),
    // The texts of the standard "Save & reset" message, filled in by the builder.
    Row(row::kTitle, row::kContent, S + key::kTitle, WidgetKind::Label, kNoText, nullptr, ValueType::Text),
    Row(row::kQuestion, row::kContent, S + key::kQuestion, WidgetKind::Label, kNoText, nullptr, ValueType::Text),
    Row(row::kSeparator, row::kContent, S + key::kSeparator, WidgetKind::Separator),
    Row(row::kList, row::kContent, S + key::kList, WidgetKind::DropDownList, kNoText, nullptr, ValueType::Option),
    Row(row::kOk, row::kRoot, S + key::kOk, WidgetKind::Button, str::kOk, SaveAndResetConfirmed, ValueType::Text),
    Row(row::kCancel, row::kRoot, S + key::kCancel, WidgetKind::Button, str::kCancel, OnFavoritesExit, ValueType::Text),
};

constexpr UINT32 L = kLastModifiedRootKey;
const PAGE_RECORD kLastModifiedRecords[] = {
    Row(row::kRoot, 0, L, WidgetKind::AnimatedPageContainer),
    Row(row::kBackdrop, row::kRoot, L + key::kBackdrop, WidgetKind::Image),
    Row(row::kPanel, row::kRoot, L + key::kPanel, WidgetKind::Image),
    Row(row::kContent, row::kRoot, L + key::kContent, WidgetKind::RowContainer),
    Row(row::kTitle, row::kContent, L + key::kTitle, WidgetKind::Label, str::kLastModifiedTitle, nullptr,
        ValueType::Text),
    Row(row::kQuestion, row::kContent, L + key::kQuestion, WidgetKind::Label, str::kLastModifiedText, nullptr,
        ValueType::Text),
    Row(row::kSeparator, row::kContent, L + key::kSeparator, WidgetKind::Separator),
    Row(row::kList, row::kContent, L + key::kList, WidgetKind::DropDownList, kNoText, nullptr, ValueType::Option),
    // Without an Ok button the Cancel button takes its place in the table and the keys.
    Row(row::kOk, row::kRoot, L + key::kOk, WidgetKind::Button, str::kCancel, OnFavoritesExit, ValueType::Text),
};

constexpr UINT32 kContentWidth = 512;
constexpr UINT32 kPanelHeight = 410;

// Both pages look alike and like the other dialogs: the same rows at the same places, keyed from their own root key.
// The content row stacks the title, the question, the separator and the list, each as wide as the row.
template <UINT32 K, bool kWithOk>
constexpr auto MakeLayout() {
  return std::to_array<LAYOUT_PROPERTY>({
      {K, {Property::Left, 0}},
      {K, {Property::Top, 0}},
      {K, {Property::Width, dialog_look::kScreenWidth}},
      {K, {Property::Height, dialog_look::kTallPageHeight}},
      EndOfNode(K),
      DIALOG_DIMMER(K + key::kBackdrop),
      DIALOG_BAND(K + key::kPanel, kPanelHeight),
      {K + key::kContent, {Property::Left, 256}},
      {K + key::kContent, {Property::Top, dialog_look::kBandTop + 10}},
      {K + key::kContent, {Property::Width, kContentWidth}},
      {K + key::kContent, {Property::Height, 360}},
      {K + key::kContent, {Property::Background, dialog_look::kBand}},
      {K + key::kContent, {Property::FocusedBackground, dialog_look::kBand}},
      {K + key::kContent, {kRowMarginY, 5}},
      {K + key::kContent, {kRowSpacingY, 4}},
      EndOfNode(K + key::kContent),
      DIALOG_TEXT(K + key::kTitle, 0, 0, kContentWidth, 32, dialog_look::kTitleSize, dialog_look::kText),
      DIALOG_TEXT(K + key::kQuestion, 0, 0, kContentWidth, 24, dialog_look::kTextSize, dialog_look::kQuietText),
      {K + key::kSeparator, {Property::Width, kContentWidth}},
      {K + key::kSeparator, {Property::Height, 10}},
      {K + key::kSeparator, {Property::TextColor, dialog_look::kSeparator}},
      EndOfNode(K + key::kSeparator),
      {K + key::kList, {Property::Width, kContentWidth}},
      {K + key::kList, {Property::Height, 240}},
      {K + key::kList, {Property::LayoutWord1, 240}},
      {K + key::kList, {Property::Font, kMainFontGuid}},
      {K + key::kList, {Property::FontSize, dialog_look::kTextSize}},
      {K + key::kList, {Property::ListTextColor, dialog_look::kText}},
      {K + key::kList, {Property::ListBackground, dialog_look::kFieldFill}},
      {K + key::kList, {Property::RowTextColor, dialog_look::kText}},
      {K + key::kList, {Property::RowFocusedTextColor, dialog_look::kFocusedText}},
      {K + key::kList, {Property::RowFocusedBackground, dialog_look::kAccent}},
      {K + key::kList, {Property::RowHoverBackground, dialog_look::kButtonHover}},
      {K + key::kList, {Property::RowHoverFocusedBackground, dialog_look::kSoftAccent}},
      {K + key::kList, {Property::RowHoverFocusedTextColor, dialog_look::kFocusedText}},
      EndOfNode(K + key::kList),
      // Without an Ok, the page's one button stands where Cancel does.
      DIALOG_BUTTON(K + key::kOk, kWithOk ? 498 : 638, 594, 130, 35),
      DIALOG_BUTTON(K + key::kCancel, 638, 594, 130, 35),
      kEndOfLayout,
  });
}

const auto kSaveResetLayout = MakeLayout<kSaveResetRootKey, true>();
const auto kLastModifiedLayout = MakeLayout<kLastModifiedRootKey, false>();

std::vector<MENU_NODE> gSaveResetNodes;
std::vector<MENU_NODE> gLastModifiedNodes;

template <ListCallback kOnList>
PageItemChoice ChooseItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case row::kRoot: return {kDialogRoot, nullptr};
    case row::kTitle:
    case row::kQuestion: return {kCaption, nullptr};
    // The menu tree carries a button's press to its item as a change, as on the dialogs' buttons.
    case row::kOk:
    case row::kCancel: return {kCaption, DialogItemData(record)};
    case row::kList: {
      auto data = std::make_unique<LIST_ITEM_DATA>();
      data->on_list = kOnList;
      return {kTextList, std::move(data)};
    }
    default: return {0, nullptr};
  }
}

MENU_NODE* BuildPage(std::vector<MENU_NODE>& nodes, std::span<const PAGE_RECORD> records, PropertyRows layout,
                     ChoosePageItem choose) {
  MENU_NODE* const root = BuildPageNodes(nodes, records, layout, choose);
  for (MENU_NODE& node : nodes) {
    node.bound_kind = ValueStyle::List;
    if (node.record_id == row::kRoot || node.record_id == row::kList) node.interactive = true;
  }
  return root;
}

// The list's texts: the lines, or the one line that says there are none.
void FillList(MENU_ITEM& item, const std::vector<std::u16string>& lines) {
  LIST_ITEM_DATA* const data = item.DataAs<LIST_ITEM_DATA>();
  if (!data) return;
  data->texts.clear();
  if (lines.empty()) data->texts.push_back(ToolkitText(str::kNoChangesMade));
  for (size_t i = 0; i < lines.size() && i < kMaxListedLines; ++i) data->texts.push_back(lines[i]);
  data->value = 0;
}

// A caption's text, which its item keeps in the low half of its word.
std::u16string CaptionText(MENU_NODE* page, UINT32 node_key) {
  MENU_NODE* const node = FindNodeByKey(page, node_key);
  if (!node || !node->HasItem() || !node->item->data) return {};
  return ToolkitText(static_cast<EFI_STRING_ID>(node->item->data->text_or_value & 0xFFFF));
}

// What the shown page asks and lists, for whoever reads the debug console (the machine tests do).
void TraceListedPage(MENU_NODE* page, UINT32 root_key) {
  if (!page) return;
  Trace("graphical setup: message box \"%s\": \"%s\"\n", CaptionText(page, root_key + key::kTitle),
        CaptionText(page, root_key + key::kQuestion));
  MENU_NODE* const list = FindNodeByKey(page, root_key + key::kList);
  const LIST_ITEM_DATA* const data = list && list->HasItem() ? list->item->DataAs<LIST_ITEM_DATA>() : nullptr;
  if (!data) return;
  for (const std::u16string& line : data->texts) Trace("graphical setup: lists \"%s\"\n", line);
}

}  // namespace

void ShowSaveAndResetPage() {
  if (gSaveResetPage) {
    DestroyNodeWidgets(*gSaveResetPage);
    FreeNodeTree(gSaveResetPage);
  }
  BuildSaveResetPage();
  if (!gSaveResetPage) return;
  MENU_NODE* const ok = FindNodeByKey(gSaveResetPage, kSaveResetOkKey);
  ShowPage(gSaveResetPage, ok && ok->HasItem() ? ok->item : nullptr);
  TraceListedPage(gSaveResetPage, kSaveResetRootKey);
}

void BuildSaveResetPage() {
  gSaveResetPage = BuildPage(gSaveResetNodes, kSaveResetRecords, kSaveResetLayout, ChooseItem<OnChangeListEvent>);
  const MESSAGE_DESCRIPTOR& message = StandardMessage(MessageRow::SaveAndReset);
  for (MENU_NODE& node : gSaveResetNodes) {
    if (!node.HasItem() || !node.item->data) continue;
    if (node.record_id == row::kTitle) node.item->data->text_or_value = message.title;
    if (node.record_id == row::kQuestion) node.item->data->text_or_value = message.text;
  }
}

void OnChangeListEvent(MENU_ITEM& item, INT32 request) {
  if (request != kFillListTexts) return;
  BuildChangeList();
  FillList(item, gChangeLines);
  gChangeLines.clear();
}

void BuildLastModifiedPage() {
  gLastModifiedPage =
      BuildPage(gLastModifiedNodes, kLastModifiedRecords, kLastModifiedLayout, ChooseItem<OnLastModifiedListEvent>);
}

void OnLastModifiedButton(MENU_ITEM&, const Value*) {
  if (gLastModifiedPage) {
    DestroyNodeWidgets(*gLastModifiedPage);
    FreeNodeTree(gLastModifiedPage);
    gLastModifiedNodes.clear();
    gLastModifiedPage = nullptr;
  }
  BuildLastModifiedPage();
  ShowPage(gLastModifiedPage, static_cast<MENU_ITEM*>(nullptr));
  TraceListedPage(gLastModifiedPage, kLastModifiedRootKey);
}

void OnLastModifiedListEvent(MENU_ITEM& item, INT32 request) {
  if (request != kFillListTexts) return;
  const auto stored = ReadVariable(kBiosEventLogName, kSetupVendorGuid);
  FillList(item, stored ? SplitEventLog(*stored) : std::vector<std::u16string>{});
}
