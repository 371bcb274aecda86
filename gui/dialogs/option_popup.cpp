#include "gui/dialogs/option_popup.h"

#include "engine/text/hii_strings.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "resources/string_ids.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/core/application.h"
#include "toolkit/host.h"

// It serves the POST services' menu while the graphical setup runs.
static_assert(std::is_same_v<decltype(&ShowGraphicalPostMenu), decltype(POST_SERVICES_PROTOCOL::ShowPostMenu)>);

namespace {

namespace key {
constexpr UINT32 kList = 16384;
constexpr UINT32 kRoot = 16385;
constexpr UINT32 kDimmer = 16386;
constexpr UINT32 kTitle = 16388;
constexpr UINT32 kOk = 16389;
constexpr UINT32 kCancel = 16390;
constexpr UINT32 kListPanel = 16392;
constexpr UINT32 kSeparator = 16393;
constexpr UINT32 kHelp = 16394;
constexpr UINT32 kButtonPanel = 16395;
constexpr UINT32 kBand = 24;
}  // namespace key

namespace own {
constexpr UINT32 kRoot = 17;
constexpr UINT32 kDimmer = 18;
constexpr UINT32 kTitle = 20;
constexpr UINT32 kList = record_id::kOptionPopupList;
constexpr UINT32 kOk = 22;
constexpr UINT32 kCancel = 23;
constexpr UINT32 kBand = 24;
constexpr UINT32 kListPanel = 25;
constexpr UINT32 kSeparator = 26;
constexpr UINT32 kHelp = 27;
constexpr UINT32 kButtonPanel = 28;
}  // namespace own

using enum WidgetKind;

constexpr PAGE_RECORD kOptionPopupRecords[] = {
    {nullptr, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kDimmer, key::kDimmer},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRoot, own::kBand, key::kBand},
    {nullptr, str::kSelectFileSystem, ValueType::Text, Label, own::kBand, own::kTitle, key::kTitle},
    {nullptr, str::kOptionPopupHelp, ValueType::Text, Label, own::kBand, own::kHelp, key::kHelp},
    {nullptr, kNoText, ValueType::None, Separator, own::kBand, own::kSeparator, key::kSeparator},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kBand, own::kListPanel, key::kListPanel},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kListPanel, own::kList, key::kList},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kListPanel, own::kButtonPanel, key::kButtonPanel},
    {OnOptionPopupOk, str::kOk, ValueType::Text, Button, own::kButtonPanel, own::kOk, key::kOk},
    {OnOptionPopupCancel, str::kCancel, ValueType::Text, Button, own::kButtonPanel, own::kCancel, key::kCancel},
};

// The list's panel takes none of the modes that have names: Up and Down stay with the list, Tab goes round between
// the list and the buttons, Left and Right move along them.
constexpr auto kListPanelNavigation = static_cast<PageNavigation>(9);

constexpr UINT32 kPanelWidth = 512;
constexpr UINT32 kListHeight = 300;
// The boot menu's help has a line for each of its keys, three in every language.
constexpr UINT32 kHelpHeight = 64;

constexpr LAYOUT_PROPERTY kOptionPopupLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, dialog_look::kTallPageHeight}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    {key::kBand, {Property::Left, 0}},
    {key::kBand, {Property::Top, dialog_look::kBandTop}},
    {key::kBand, {Property::Width, dialog_look::kScreenWidth}},
    {key::kBand, {Property::Height, 432 + kHelpHeight}},
    {key::kBand, {Property::Background, dialog_look::kBand}},
    {key::kBand, {Property::FocusedBackground, dialog_look::kBand}},
    {key::kBand, {kRowMarginY, 5}},
    {key::kBand, {kRowMarginX, 256}},
    {key::kBand, {kRowSpacingY, 4}},
    EndOfNode(key::kBand),
    DIALOG_TEXT(key::kTitle, 0, 0, kPanelWidth, 32, dialog_look::kTitleSize, dialog_look::kText),
    DIALOG_TEXT(key::kHelp, 0, 0, kPanelWidth, kHelpHeight, dialog_look::kTextSize, dialog_look::kQuietText),
    {key::kSeparator, {Property::Width, kPanelWidth}},
    {key::kSeparator, {Property::Height, 10}},
    {key::kSeparator, {Property::TextColor, dialog_look::kSeparator}},
    EndOfNode(key::kSeparator),
    {key::kListPanel, {Property::Width, kPanelWidth}},
    {key::kListPanel, {Property::Height, 360}},
    {key::kListPanel, {Property::PageNavigationMode, kListPanelNavigation}},
    EndOfNode(key::kListPanel),
    {key::kList, {Property::Left, 0}},
    {key::kList, {Property::Top, 0}},
    {key::kList, {Property::Width, kPanelWidth}},
    {key::kList, {Property::Height, kListHeight}},
    {key::kList, {Property::LayoutWord1, kListHeight}},
    {key::kList, {Property::Font, kMainFontGuid}},
    {key::kList, {Property::FontSize, dialog_look::kTextSize}},
    {key::kList, {Property::ListTextColor, dialog_look::kText}},
    {key::kList, {Property::ListBackground, dialog_look::kFieldFill}},
    {key::kList, {Property::RowTextColor, dialog_look::kText}},
    {key::kList, {Property::RowFocusedTextColor, dialog_look::kFocusedText}},
    {key::kList, {Property::RowFocusedBackground, dialog_look::kAccent}},
    {key::kList, {Property::RowHoverBackground, dialog_look::kButtonHover}},
    {key::kList, {Property::RowHoverFocusedBackground, dialog_look::kSoftAccent}},
    {key::kList, {Property::RowHoverFocusedTextColor, dialog_look::kFocusedText}},
    EndOfNode(key::kList),
    {key::kButtonPanel, {Property::Left, 0}},
    {key::kButtonPanel, {Property::Top, kListHeight}},
    {key::kButtonPanel, {Property::Width, kPanelWidth}},
    {key::kButtonPanel, {Property::Height, 60}},
    {key::kButtonPanel, {Property::PageNavigationMode, PageNavigation::Contained}},
    EndOfNode(key::kButtonPanel),
    DIALOG_BUTTON(key::kOk, 240, 15, 130, 35),
    DIALOG_BUTTON(key::kCancel, 380, 15, 130, 35),
    kEndOfLayout,
};

std::vector<MENU_NODE> gOptionPopupNodes;

// While RunOptionPopup waits for a pick in its list.
bool gAwaitingPick = false;

// The texts of this popup's title and second text, copied into the setup's own package.
EFI_STRING_ID gTitleCopy = 0;
EFI_STRING_ID gHelpCopy = 0;

constexpr ItemSubtype kOptionPopupRoot = 0x10160;

PageItemChoice ChooseOptionPopupItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {kOptionPopupRoot, nullptr};
    case own::kTitle:
    case own::kHelp:
    case own::kOk:
    case own::kCancel: return {graphical_item::kCaption, DialogItemData(record)};
    case own::kList: return {graphical_item::kTextList, nullptr};
    default: return {graphical_item::kSpacer, nullptr};
  }
}

MENU_NODE* FindOwn(MENU_NODE& root, UINT32 own_id) {
  if (root.record_id == own_id) return &root;
  for (MENU_NODE* child = root.first_child; child; child = child->next) {
    if (MENU_NODE* found = FindOwn(*child, own_id)) return found;
  }
  return nullptr;
}

// The copy takes what an engine item is, and shares only the control, which is counted.
void CopyControlItem(const MENU_ITEM& from, MENU_ITEM& to) {
  to.category = from.category;
  to.subtype = engine_item::kValue;
  to.options = from.options;
  to.control = from.control;
  to.data.reset();
  to.state = from.state;
  to.value = from.value;
  to.callback = nullptr;
}

void ForgetOptions() {
  gOptionValues.clear();
  gOptionCount = 0;
}

EFI_STRING_ID CopyText(EFI_HII_HANDLE package, EFI_STRING_ID id, EFI_STRING_ID& copy) {
  const auto text = GetHiiString(package, id);
  if (!text) return kNoText;
  copy = SetStringAllLanguages(kEnginePackage, copy == kInvalidStringId ? 0 : copy, *text);
  return copy;
}

void SetCaption(MENU_NODE& root, UINT32 own_id, EFI_STRING_ID text) {
  MENU_NODE* node = FindOwn(root, own_id);
  if (!node || !node->HasItem() || !node->item->data || text == kInvalidStringId) return;
  node->item->data->text_or_value = text;
  RaiseDirtyLevel(node->dirty, dirty::kText);
}

void SetOptionPopupTexts(EFI_HII_HANDLE package, const OPTION_POPUP_MENU& menu) {
  MENU_NODE* root = gOptionPopupPage;
  if (!root || !root->HasItem() || !root->item->IsGraphical(kOptionPopupRoot)) return;
  MENU_NODE* band = FindOwn(*root, own::kBand);
  if (!band) return;
  if (menu.title != kNoText) SetCaption(*band, own::kTitle, CopyText(package, menu.title, gTitleCopy));
  if (menu.help != kNoText) SetCaption(*band, own::kHelp, CopyText(package, menu.help, gHelpCopy));
}

void CloseWithoutChoice() {
  ForgetOptions();
  gOptionChoice = 0;
  gOptionChosen = 0;
  if (gModalDialogActive) CApplication::GetInstance().ExitModalLoop();
  // Over the advanced frame this is the frame's remembered row too: gCurrentItem follows the focus inside its page.
  ShowPageUnderDialog();
}

}  // namespace

void FreeOptionPopupPage() {
  if (!gOptionPopupPage) return;
  DestroyNodeWidgets(*gOptionPopupPage);
  // The list's item is the page's own, though the tree takes it for a borrowed one.
  if (MENU_NODE* list = FindOwn(*gOptionPopupPage, own::kList)) {
    delete list->item;
    list->item = nullptr;
  }
  FreeNodeTree(gOptionPopupPage);
  gOptionPopupNodes.clear();
  gOptionPopupPage = nullptr;
}

void BuildOptionPopupPage() {
  FreeOptionPopupPage();
  gOptionPopupPage = BuildPageNodes(gOptionPopupNodes, kOptionPopupRecords, kOptionPopupLayout, ChooseOptionPopupItem);
  for (MENU_NODE& node : gOptionPopupNodes) node.interactive = true;
  if (MENU_NODE* list = gOptionPopupPage ? FindOwn(*gOptionPopupPage, own::kList) : nullptr) {
    list->bound_kind = ValueStyle::List;
  }
}

std::vector<std::u16string> OfferedOptionTexts() {
  std::vector<std::u16string> texts;
  const EFI_HII_HANDLE package = gOptionContext ? gOptionContext : kEnginePackage;
  for (size_t i = 0; i < gOptionCount && i < gOptionValues.size(); ++i) {
    texts.push_back(GetHiiString(package, gOptionValues[i]).value_or(u""));
  }
  return texts;
}

bool TakeOptionChoice(UINT16 index) {
  gOptionChoice = index;
  // A list of another page shown over the popup, such as the screenshot's drive chooser, keeps its pick.
  if (!gAwaitingPick || !gModalDialogActive || gShownPage != gOptionPopupPage) return false;
  gOptionChosen = 1;
  return true;
}

UINT16 RunOptionPopup(EFI_HII_HANDLE package, const OPTION_POPUP_MENU& menu) {
  // An earlier pick must not answer this popup.
  ForgetOptions();
  gOptionChoice = 0;
  gOptionChosen = 0;
  if (menu.count == 0 || menu.count <= menu.not_offered || !menu.items) {
    FillMessageBoxPage(kNoValidFileMessage, dialog_result::kNoOptions);
    ShowPage(gMessageBoxPage, nullptr);
    return gOptionChoice;
  }
  gOptionCount = menu.count - menu.not_offered;
  for (size_t i = 0; i < gOptionCount; ++i) gOptionValues.push_back(menu.items[i].text);
  gOptionContext = package;

  const UINT8 outer_modal = gModalDialogActive;
  const bool outer_awaiting = gAwaitingPick;
  gModalDialogActive = 1;
  BuildOptionPopupPage();
  if (!gOptionPopupPage) {
    gModalDialogActive = outer_modal;
    return gOptionChoice;
  }
  CreateNodeWidgets(*gOptionPopupPage);
  InitNodeWidgets(*gOptionPopupPage, InitPass::Bind);
  if (gOptionControlItem) BindOptionPopupControl(*gOptionPopupPage, *gOptionControlItem);
  SetOptionPopupTexts(package, menu);

  NoteFocusUnderDialog();
  ShowPage(gOptionPopupPage, nullptr);
  gAwaitingPick = true;
  CApplication::GetInstance().RunModalLoop();
  gAwaitingPick = outer_awaiting;
  // A pick, or Esc on the list, ends the loop with the popup still on screen.
  if (gShownPage == gOptionPopupPage) ShowPageUnderDialog();
  gModalDialogActive = outer_modal;
  return gOptionChoice;
}

void BindOptionPopupControl(MENU_NODE& node, const MENU_ITEM& item) {
  if (node.record_id == own::kList) {
    if (!node.HasItem()) node.item = new MENU_ITEM;
    if (node.item != &item) CopyControlItem(item, *node.item);
    if (!gOptionControlItem) gOptionControlItem = std::make_unique<MENU_ITEM>();
    if (gOptionControlItem.get() != &item) CopyControlItem(item, *gOptionControlItem);
  }
  for (MENU_NODE* child = node.first_child; child; child = child->next) BindOptionPopupControl(*child, item);
}

EFI_STATUS EFIAPI ShowGraphicalPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                                        POST_MENU_ITEM* items, UINT16 count, UINT16* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  const auto hidden = [](const POST_MENU_ITEM& item) {
    return item.kind == PostMenuItemKind::HiddenHotKey || item.kind == PostMenuItemKind::HiddenAbortKey;
  };
  std::vector<POST_MENU_ITEM> ordered;
  ordered.reserve(count);
  for (UINT16 i = 0; i < count; ++i) {
    if (items[i].text == POST_MENU_ITEM::kHidden) {
      items[i].kind = PostMenuItemKind::HiddenHotKey;
    } else if (!hidden(items[i])) {
      ordered.push_back(items[i]);
    }
  }
  const auto offered = static_cast<UINT16>(ordered.size());
  for (UINT16 i = 0; i < count; ++i) {
    if (hidden(items[i])) ordered.push_back(items[i]);
  }
  const OPTION_POPUP_MENU menu{.title = title,
                               .count = count,
                               .items = ordered.data(),
                               .help = help,
                               .context = nullptr,
                               .not_offered = static_cast<UINT16>(count - offered)};
  const UINT16 picked = RunOptionPopup(package ? package : kEnginePackage, menu);
  *selection = picked;
  if (count != 0 && picked < ordered.size()) {
    for (UINT16 i = 0; i < count; ++i) {
      if (items[i].text == ordered[picked].text) {
        *selection = i;
        break;
      }
    }
  }
  return gOptionChosen ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void OnOptionPopupOk(MENU_ITEM&, const Value*) { CloseWithoutChoice(); }

void OnOptionPopupCancel(MENU_ITEM& item, const Value*) {
  if (&item == kNoItem) return;
  CloseWithoutChoice();
  gModalDialogActive = 0;
}
