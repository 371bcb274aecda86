// The "Save & reset" page, which lists the changes before the user confirms, and the "Last Modified" page, which shows
// what the last confirmation logged.
#include <array>

#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/change_log.h"
#include "gui/exit/outside.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/variables.h"
#include "resources/fonts.h"
#include "resources/string_ids.h"
#include "toolkit/host.h"

namespace {

using graphical_item::kCaption;
using graphical_item::kDialogRoot;
using graphical_item::kTextList;

constexpr UINT32 kWhite = 0xffffffff;
constexpr UINT32 kBlack = 0xff000000;
constexpr UINT32 kPanel = 0xff2b2c2d;
constexpr UINT32 kSeparatorGrey = 0xff777777;
constexpr UINT32 kAccent = 0xff1cecfe;
constexpr UINT32 kButtonFrame = 0xff727271;
constexpr UINT32 kAccentHalf = 0xcc1cecfe;
constexpr UINT32 kBackdropAlpha = 70;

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

// Labels and buttons carry their texts as text values, or they show none.
constexpr PAGE_RECORD Row(UINT32 own, UINT32 parent, UINT32 node_key, WidgetKind kind, UINT32 text = kNoText,
                          ItemCallback callback = nullptr, ValueType type = ValueType::None) {
  const bool labelled = kind == WidgetKind::Label || kind == WidgetKind::Button;
  return {callback, text, labelled ? ValueType::Text : type, kind, parent, own, node_key};
}

constexpr UINT32 S = kSaveResetRootKey;
const PAGE_RECORD kSaveResetRecords[] = {
    Row(row::kRoot, 0, S, WidgetKind::AnimatedPageContainer),
    Row(row::kBackdrop, row::kRoot, S + key::kBackdrop, WidgetKind::Image),
    Row(row::kPanel, row::kRoot, S + key::kPanel, WidgetKind::Image),
    Row(row::kContent, row::kRoot, S + key::kContent, WidgetKind::RowContainer),
    // The texts of the standard "Save & reset" message, filled in by the builder.
    Row(row::kTitle, row::kContent, S + key::kTitle, WidgetKind::Label),
    Row(row::kQuestion, row::kContent, S + key::kQuestion, WidgetKind::Label),
    Row(row::kSeparator, row::kContent, S + key::kSeparator, WidgetKind::Separator),
    Row(row::kList, row::kContent, S + key::kList, WidgetKind::DropDownList, kNoText, nullptr, ValueType::Option),
    Row(row::kOk, row::kRoot, S + key::kOk, WidgetKind::Button, str::kOk, SaveAndResetConfirmed),
    Row(row::kCancel, row::kRoot, S + key::kCancel, WidgetKind::Button, str::kCancel, OnFavoritesExit),
};

constexpr UINT32 L = kLastModifiedRootKey;
const PAGE_RECORD kLastModifiedRecords[] = {
    Row(row::kRoot, 0, L, WidgetKind::AnimatedPageContainer),
    Row(row::kBackdrop, row::kRoot, L + key::kBackdrop, WidgetKind::Image),
    Row(row::kPanel, row::kRoot, L + key::kPanel, WidgetKind::Image),
    Row(row::kContent, row::kRoot, L + key::kContent, WidgetKind::RowContainer),
    Row(row::kTitle, row::kContent, L + key::kTitle, WidgetKind::Label, str::kLastModifiedTitle),
    Row(row::kQuestion, row::kContent, L + key::kQuestion, WidgetKind::Label, str::kLastModifiedText),
    Row(row::kSeparator, row::kContent, L + key::kSeparator, WidgetKind::Separator),
    Row(row::kList, row::kContent, L + key::kList, WidgetKind::DropDownList, kNoText, nullptr, ValueType::Option),
    // Without an Ok button the Cancel button takes its place in the table and the keys.
    Row(row::kOk, row::kRoot, L + key::kOk, WidgetKind::Button, str::kCancel, OnFavoritesExit),
};

constexpr LAYOUT_PROPERTY P(UINT32 node_key, Property id, UINT32 value) {
  return {node_key, PropertyRecord(id, value)};
}
constexpr LAYOUT_PROPERTY P(UINT32 node_key, Property id, const EFI_GUID& value) {
  return {node_key, PropertyRecord(id, value)};
}

// Both pages look alike: the same rows at the same places, keyed from their own root key.
template <UINT32 K, bool kWithOk>
constexpr auto MakeLayout() {
  constexpr UINT32 cancel_key = kWithOk ? K + key::kCancel : K + key::kOk;
  return std::array{
      P(K, Property::Left, 0),
      P(K, Property::Top, 0),
      P(K, Property::Width, 1024),
      P(K, Property::Height, 786),
      EndOfNode(K),

      P(K + key::kBackdrop, Property::Width, 1024),
      P(K + key::kBackdrop, Property::Height, 768),
      P(K + key::kBackdrop, Property::Background, kBlack),
      P(K + key::kBackdrop, Property::Alpha, kBackdropAlpha),
      EndOfNode(K + key::kBackdrop),

      P(K + key::kPanel, Property::Left, 0),
      P(K + key::kPanel, Property::Top, 229),
      P(K + key::kPanel, Property::Width, 1024),
      P(K + key::kPanel, Property::Height, 410),
      P(K + key::kPanel, Property::Background, kPanel),
      EndOfNode(K + key::kPanel),

      // Across the screen, its rows held to the middle by the margin.
      P(K + key::kContent, Property::Left, 0),
      P(K + key::kContent, Property::Top, 239),
      P(K + key::kContent, Property::Width, 1024),
      P(K + key::kContent, Property::Height, 360),
      P(K + key::kContent, Property::LayoutWord3, 5),
      P(K + key::kContent, Property::LayoutWord2, 256),
      EndOfNode(K + key::kContent),

      P(K + key::kTitle, Property::Width, 512),
      P(K + key::kTitle, Property::Height, 32),
      P(K + key::kTitle, Property::Font, kMainFontGuid),
      P(K + key::kTitle, Property::FontSize, 18),
      P(K + key::kTitle, Property::TextColor, kWhite),
      EndOfNode(K + key::kTitle),

      P(K + key::kSeparator, Property::Width, 512),
      P(K + key::kSeparator, Property::Height, 10),
      P(K + key::kSeparator, Property::TextColor, kSeparatorGrey),
      EndOfNode(K + key::kSeparator),

      P(K + key::kQuestion, Property::Width, 512),
      P(K + key::kQuestion, Property::Height, 24),
      P(K + key::kQuestion, Property::Font, kMainFontGuid),
      P(K + key::kQuestion, Property::FontSize, 14),
      P(K + key::kQuestion, Property::TextColor, kWhite),
      EndOfNode(K + key::kQuestion),

      P(K + key::kList, Property::Width, 512),
      P(K + key::kList, Property::Height, 240),
      P(K + key::kList, Property::Font, kMainFontGuid),
      P(K + key::kList, Property::FontSize, 14),
      P(K + key::kList, Property::TextColor, kWhite),
      P(K + key::kList, Property::FocusedBackground, kAccent),
      EndOfNode(K + key::kList),

      // The buttons of the setup's dialogs.
      P(K + key::kOk, Property::Left, kWithOk ? 498 : 638),
      P(K + key::kOk, Property::Top, 594),
      P(K + key::kOk, Property::Width, 130),
      P(K + key::kOk, Property::Height, 35),
      P(K + key::kOk, Property::TextAlignment, 1),
      P(K + key::kOk, Property::VerticalTextAlignment, 1),
      P(K + key::kOk, Property::Font, kMainFontGuid),
      P(K + key::kOk, Property::FontSize, 14),
      P(K + key::kOk, Property::TextColor, kWhite),
      P(K + key::kOk, Property::FocusedTextColor, dialog_look::kFocusedText),
      P(K + key::kOk, Property::Background, dialog_look::kButtonFace),
      P(K + key::kOk, Property::HoverBackground, dialog_look::kButtonHover),
      P(K + key::kOk, Property::FocusedBackground, kAccent),
      P(K + key::kOk, Property::BorderColor, kButtonFrame),
      P(K + key::kOk, Property::FocusedBorderColor, kAccentHalf),
      EndOfNode(K + key::kOk),

      P(cancel_key, Property::Left, 638),
      P(cancel_key, Property::Top, 594),
      P(cancel_key, Property::Width, 130),
      P(cancel_key, Property::Height, 35),
      P(cancel_key, Property::TextAlignment, 1),
      P(cancel_key, Property::VerticalTextAlignment, 1),
      P(cancel_key, Property::Font, kMainFontGuid),
      P(cancel_key, Property::FontSize, 14),
      P(cancel_key, Property::TextColor, kWhite),
      P(cancel_key, Property::FocusedTextColor, dialog_look::kFocusedText),
      P(cancel_key, Property::Background, dialog_look::kButtonFace),
      P(cancel_key, Property::HoverBackground, dialog_look::kButtonHover),
      P(cancel_key, Property::FocusedBackground, kAccent),
      P(cancel_key, Property::BorderColor, kButtonFrame),
      P(cancel_key, Property::FocusedBorderColor, kAccentHalf),
      EndOfNode(cancel_key),

      kEndOfLayout,
  };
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

}  // namespace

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
  gChangeCount = 0;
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
}

void OnLastModifiedListEvent(MENU_ITEM& item, INT32 request) {
  if (request != kFillListTexts) return;
  const auto stored = ReadVariable(kBiosEventLogName, kSetupVendorGuid);
  FillList(item, stored ? SplitEventLog(*stored) : std::vector<std::u16string>{});
}
