#include "gui/dialogs/progress_dialog.h"

#include <optional>
#include <string>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/print.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"

// It serves the POST services' info box while the graphical setup runs.
static_assert(std::is_same_v<decltype(&ShowGraphicalInfoBox), decltype(POST_SERVICES_PROTOCOL::ShowPostInfoBox)>);

namespace {

namespace key {
constexpr UINT32 kRoot = 4096;
constexpr UINT32 kDimmer = 4097;
constexpr UINT32 kBand = 4098;
constexpr UINT32 kTitle = 4099;
constexpr UINT32 kText = 4100;
constexpr UINT32 kPercent = 4101;
constexpr UINT32 kBar = 4102;
}  // namespace key

namespace own {
constexpr UINT32 kRoot = 69;
constexpr UINT32 kTitle = 72;
constexpr UINT32 kText = 73;
constexpr UINT32 kPercent = 74;
constexpr UINT32 kBar = 75;
}  // namespace own

using enum WidgetKind;

constexpr PAGE_RECORD kProgressRecords[] = {
    {nullptr, kNoText, ValueType::None, PageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 70, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 71, key::kBand},
    {nullptr, str::kProgressTitle, ValueType::Text, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, str::kProgressText, ValueType::Text, Label, own::kRoot, own::kText, key::kText},
    {nullptr, kNoText, ValueType::Text, Label, own::kRoot, own::kPercent, key::kPercent},
    {nullptr, kNoText, ValueType::Signed64, ProgressBar, own::kRoot, own::kBar, key::kBar},
};

constexpr LAYOUT_PROPERTY kProgressLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, dialog_look::kScreenHeight}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    DIALOG_BAND(key::kBand, dialog_look::kBandHeight),
    DIALOG_TEXT(key::kTitle, 225, 254, 600, 32, dialog_look::kTitleSize, dialog_look::kText),
    DIALOG_TEXT(key::kText, 225, 304, 600, 80, dialog_look::kTextSize, dialog_look::kText),
    DIALOG_TEXT(key::kPercent, 300, 404, 400, 24, dialog_look::kTextSize, dialog_look::kQuietText),
    // The bar runs under the percentage, across the width of the texts; without a row of its own it would have no
    // size and never show.
    {key::kBar, {Property::Left, 225}},
    {key::kBar, {Property::Top, 440}},
    {key::kBar, {Property::Width, 574}},
    {key::kBar, {Property::Height, 12}},
    {key::kBar, {Property::Background, dialog_look::kFieldFill}},
    {key::kBar, {Property::FillColor, dialog_look::kAccent}},
    EndOfNode(key::kBar),
    kEndOfLayout,
};

std::vector<MENU_NODE> gProgressNodes;

constexpr ItemSubtype kProgressRoot = 0x10120;

PageItemChoice ChooseProgressItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {kProgressRoot, nullptr};
    case own::kTitle:
    case own::kText:
    case own::kPercent: return {graphical_item::kCaption, DialogItemData(record)};
    case own::kBar: return {graphical_item::kProgress, nullptr};
    default: return {graphical_item::kSpacer, nullptr};
  }
}

MENU_NODE* FindOwn(UINT32 own_id) {
  for (MENU_NODE& node : gProgressNodes) {
    if (node.record_id == own_id) return &node;
  }
  return nullptr;
}

// The string that each text node shows, made on first use.
EFI_STRING_ID gPercentText = 0;

// What each text node was last given. A caller that reports progress brings the same title and text at every tick;
// storing them again in every language and laying them out anew was most of what each tick cost.
struct ShownTexts {
  std::optional<std::u16string> title;
  std::optional<std::u16string> text;
  std::optional<std::u16string> percent;
};
ShownTexts gShown;

void SetCaption(UINT32 own_id, EFI_STRING_ID text) {
  MENU_NODE* node = FindOwn(own_id);
  if (!node || !node->HasItem() || !node->item->data || text == kInvalidStringId) return;
  node->item->data->text_or_value = text;
  RaiseDirtyLevel(node->dirty, dirty::kText);
}

// Stores `text` as the string `id` of the node, unless the node shows it already.
void SetCaptionText(UINT32 own_id, EFI_STRING_ID& id, std::u16string_view text, std::optional<std::u16string>& shown) {
  if (shown && *shown == text) return;
  id = SetStringAllLanguages(kEnginePackage, id, text);
  SetCaption(own_id, id);
  shown = std::u16string(text);
}

void SetProgressTexts(const CHAR16* title, const CHAR16* text) {
  EFI_STRING_ID title_id = str::kProgressTitle;
  EFI_STRING_ID text_id = str::kProgressText;
  if (title) SetCaptionText(own::kTitle, title_id, title, gShown.title);
  if (text) SetCaptionText(own::kText, text_id, text, gShown.text);
}

void ShowPercent() {
  const std::u16string label = EngineText(str::kProgressPrefix) + Format(u"%d%%", gProgressPercent);
  if (gPercentText == kInvalidStringId) gPercentText = 0;
  SetCaptionText(own::kPercent, gPercentText, label, gShown.percent);
}

void ShowPointer(bool shown) {
  if (auto* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) {
    pointer->SetMode(pointer, shown ? PointerMode::Shown : PointerMode::Hidden);
  }
  if (CView* cursor = CRedrawManager::GetInstance().cursor_view) {
    cursor->SetVisible(shown);
  }
}

}  // namespace

Value ProgressDialogValue() { return NumberValue(gProgressPercent); }

void FreeProgressPage() {
  if (!gProgressPage) return;
  DestroyNodeWidgets(*gProgressPage);
  FreeNodeTree(gProgressPage);
  gProgressNodes.clear();
  gProgressPage = nullptr;
}

void BuildProgressPage() {
  FreeProgressPage();
  gShown = {};
  gProgressPage = BuildPageNodes(gProgressNodes, kProgressRecords, kProgressLayout, ChooseProgressItem);
  if (MENU_NODE* bar = FindOwn(own::kBar)) bar->value_type = ValueType::Signed64;
}

EFI_STATUS RunProgressDialog(InfoBoxOperation operation, const CHAR16* title, const CHAR16* text, const CHAR16*,
                             UINTN percent, void** context) {
  // A call that is refused changes nothing, the state of the other dialogs included.
  switch (operation) {
    case InfoBoxOperation::Open:
    case InfoBoxOperation::Close: break;
    case InfoBoxOperation::Update:
      if (!context) return EFI_UNSUPPORTED;
      break;
    default: return EFI_SUCCESS;
  }
  if (!gProgressPage) return EFI_NOT_READY;

  const UINT8 outer_modal = gModalDialogActive;
  gModalDialogActive = 1;
  // The bar takes the part of kProgressDivisor, and the label the low byte, as callers have always had it.
  const auto low_byte = static_cast<UINT8>(percent);
  switch (operation) {
    case InfoBoxOperation::Open:
      gShown = {};
      SetProgressTexts(title ? title : u"", text ? text : u"");
      SetCaption(own::kPercent, kNoText);
      gProgressPercent = low_byte;
      ShowPointer(false);
      break;
    case InfoBoxOperation::Update:
      if (MENU_NODE* bar = FindOwn(own::kBar)) RaiseDirtyLevel(bar->dirty, dirty::kValue);
      SetProgressTexts(title, text);
      gProgressPercent = low_byte;
      ShowPercent();
      break;
    default:
      ShowPointer(true);
      ShowPage(gCurrentPage, gCurrentItem);
      gModalDialogActive = outer_modal;
      return EFI_SUCCESS;
  }
  ShowPage(gProgressPage, nullptr);
  CApplication::GetInstance().RunModalLoop();
  gModalDialogActive = outer_modal;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowGraphicalInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                       const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY*) {
  if (!gST || !gST->ConOut) return EFI_NOT_READY;
  gSinglePassModal = true;
  const EFI_STATUS status = RunProgressDialog(operation, title, message, footer, percent, box);
  gSinglePassModal = false;
  return status;
}
