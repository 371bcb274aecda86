#include "gui/dialogs/message_box.h"

#include <algorithm>
#include <optional>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

// It serves the POST services' message box while the graphical setup runs.
static_assert(std::is_same_v<decltype(&ShowMessageBoxTexts), decltype(POST_SERVICES_PROTOCOL::ShowPostMessageBox)>);

const std::array<MESSAGE_DESCRIPTOR, kMessageDescriptorCount> gMessageDescriptors = {
    MakeMessage(str::kLoadPreviousValuesTitle, str::kLoadPreviousValuesText),
    MakeMessage(str::kLoadFailSafeDefaultsTitle, str::kLoadFailSafeDefaultsText),
    MakeMessage(str::kLoadOptimizedDefaultsTitle, str::kLoadOptimizedDefaultsText),
    MakeMessage(str::kSaveSetupValuesTitle, str::kSaveConfigurationText),
    MakeMessage(str::kSaveAndExitTitle, str::kSaveAndExitText),
    MakeMessage(str::kExitWithoutSavingTitle, str::kExitWithoutSavingText),
    MakeMessage(str::kSaveAndResetTitle, str::kSaveAndResetText),
    MakeMessage(str::kResetWithoutSavingTitle, str::kResetWithoutSavingText),
    MakeMessage(str::kTextModeHelpTitle, str::kTextModeKeyLegend),
    MakeMessage(str::kSaveUserDefaultsTitle, str::kSaveConfigurationText),
    MakeMessage(str::kRestoreUserDefaultsTitle, str::kRestoreUserDefaultsText),
    MakeMessage(str::kErrorTitle, str::kInvalidPassword),
    MakeMessage(str::kWarningCapsTitle, str::kClearOldPasswordText),
    MakeMessage(str::kWarningCapsTitle, str::kClearOld),
};

const MESSAGE_DESCRIPTOR kSecureBootNoticeMessage = MakeMessage(str::kWarningCapsTitle, str::kSecureBootNotice);
const MESSAGE_DESCRIPTOR kInvalidInputRangeMessage = MakeMessage(str::kErrorTitle, str::kInvalidInputRange);
const MESSAGE_DESCRIPTOR kInvalidCurrentPasswordMessage =
    MakeMessage(str::kErrorTitle, str::kInvalidCurrentPasswordRetry);
const MESSAGE_DESCRIPTOR kNoValidFileMessage = MakeMessage(str::kErrorTitle, str::kNoValidFile);

const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row) { return gMessageDescriptors[static_cast<size_t>(row)]; }

namespace {

namespace key {
constexpr UINT32 kRoot = 4096;
constexpr UINT32 kDimmer = 4097;
constexpr UINT32 kBand = 4098;
constexpr UINT32 kTitle = 4099;
constexpr UINT32 kText = 4100;
constexpr UINT32 kOk = 4101;
constexpr UINT32 kCancel = 4102;
}  // namespace key

namespace own {
constexpr UINT32 kRoot = 62;
constexpr UINT32 kTitle = 65;
constexpr UINT32 kText = 66;
constexpr UINT32 kOk = 67;
constexpr UINT32 kCancel = 68;
}  // namespace own

using enum WidgetKind;
using dialog_look::kBandHeight;
using dialog_look::kBandTop;

constexpr PAGE_RECORD kMessageBoxRecords[] = {
    {nullptr, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 63, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 64, key::kBand},
    {nullptr, kNoText, ValueType::Text, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, kNoText, ValueType::Text, Label, own::kRoot, own::kText, key::kText},
    {OnMessageBoxOk, str::kOk, ValueType::Text, Button, own::kRoot, own::kOk, key::kOk},
    {OnMessageBoxCancel, str::kCancel, ValueType::Text, Button, own::kRoot, own::kCancel, key::kCancel},
};

constexpr UINT32 kOkLeft = 520;
constexpr UINT32 kLoneOkLeft = 480;
constexpr UINT32 kButtonTop = 534;

constexpr LAYOUT_PROPERTY kMessageBoxLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, dialog_look::kScreenHeight}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    DIALOG_BAND(key::kBand, kBandHeight),
    DIALOG_TEXT(key::kTitle, 225, kBandTop + 10, 600, 32, dialog_look::kTitleSize, dialog_look::kText),
    DIALOG_TEXT(key::kText, 225, kBandTop + 50, 600, 240, dialog_look::kTextSize, dialog_look::kText),
    DIALOG_BUTTON(key::kOk, kOkLeft, kButtonTop, 130, 35),
    DIALOG_BUTTON(key::kCancel, 660, kButtonTop, 130, 35),
    kEndOfLayout,
};

std::vector<MENU_NODE> gMessageBoxNodes;

// What the page shows, so that a box opened over another box can put the outer one back.
struct MessageBoxFill {
  EFI_STRING_ID title = kNoText;
  EFI_STRING_ID text = kNoText;
  EFI_STRING_ID ok_text = str::kOk;
  EFI_STRING_ID cancel_text = str::kCancel;
  UINT32 result_code = 0;
  bool lone_ok = false;
};
MessageBoxFill gFill;

// The string ids that the calls with texts of their own keep between calls.
EFI_STRING_ID gOwnText = 0;
EFI_STRING_ID gOwnTitle = 0;
EFI_STRING_ID gOwnTexts = 0;

PageItemChoice ChooseMessageBoxItem(const PAGE_RECORD& record) {
  if (record.own_id == own::kRoot) return {graphical_item::kDialogRoot, nullptr};
  if (record.own_id >= own::kTitle && record.own_id <= own::kCancel)
    return {graphical_item::kCaption, DialogItemData(record)};
  return {graphical_item::kSpacer, nullptr};
}

MENU_NODE* FindOwn(UINT32 own_id) {
  for (MENU_NODE& node : gMessageBoxNodes) {
    if (node.record_id == own_id) return &node;
  }
  return nullptr;
}

bool PageIsUsable() {
  return gMessageBoxPage && gMessageBoxPage->HasItem() &&
         gMessageBoxPage->item->IsGraphical(graphical_item::kDialogRoot);
}

// A button's item keeps its text id below the result code.
constexpr UINT32 kResultShift = 16;

void SetCaption(UINT32 own_id, EFI_STRING_ID text, std::optional<UINT32> result_code = std::nullopt) {
  MENU_NODE* node = FindOwn(own_id);
  if (!node || !node->HasItem() || !node->item->data) return;
  UINT32& word = node->item->data->text_or_value;
  const UINT32 code = result_code ? *result_code : word >> kResultShift;
  word = text | code << kResultShift;
  RaiseDirtyLevel(node->dirty, dirty::kText);
}

// One Ok button at its own place, or Ok and Cancel. The page's widgets are made again the next time it is shown.
void LayOutButtons(bool lone_ok) {
  MENU_NODE* ok = FindOwn(own::kOk);
  MENU_NODE* cancel = FindOwn(own::kCancel);
  if (!ok || !cancel || gFill.lone_ok == lone_ok) return;
  DestroyNodeWidgets(*gMessageBoxPage);
  if (lone_ok) {
    RemoveChildNode(*gMessageBoxPage, *cancel);
    cancel->parent = cancel->next = cancel->previous = nullptr;
  } else {
    AppendChildNode(*gMessageBoxPage, *cancel);
  }
  ApplyPropertyTable(*gMessageBoxPage, kMessageBoxLayout);
  if (lone_ok) {
    for (PropertyRecord& property : ok->properties) {
      if (property.Id() == Property::Left) {
        property = PropertyRecord(Property::Left, static_cast<int32_t>(kLoneOkLeft * gHorizontalScale));
      }
    }
  }
  gFill.lone_ok = lone_ok;
}

void ApplyFill(const MessageBoxFill& fill) {
  LayOutButtons(fill.lone_ok);
  SetCaption(own::kTitle, fill.title);
  SetCaption(own::kText, fill.text);
  SetCaption(own::kOk, fill.ok_text, fill.result_code);
  SetCaption(own::kCancel, fill.cancel_text, fill.result_code);
  gFill = fill;
}

// What the user is asked, for whoever reads the debug console (the machine tests do).
void TraceFill(const MessageBoxFill& fill) {
  Trace("graphical setup: message box \"%s\": \"%s\"\n", GetHiiString(kEnginePackage, fill.title).value_or(u""),
        GetHiiString(kEnginePackage, fill.text).value_or(u""));
}

// What a blocking box changes, and puts back when it closes: a box may open while another waits for its answer.
struct OuterDialog {
  UINT32 result;
  UINT8 modal_active;
  MessageBoxFill fill;
  MENU_NODE* shown;
  MENU_ITEM* shown_item;
};

}  // namespace

UINT32 MessageBoxResultCode(const MENU_ITEM& item) { return item.data ? item.data->text_or_value >> kResultShift : 0; }

void BuildMessageBoxPage() {
  FreeMessageBoxPage();
  gMessageBoxPage = BuildPageNodes(gMessageBoxNodes, kMessageBoxRecords, kMessageBoxLayout, ChooseMessageBoxItem);
  if (gMessageBoxPage) gMessageBoxPage->interactive = true;
  gFill = {};
}

void FreeMessageBoxPage() {
  if (!gMessageBoxPage) return;
  if (gFill.lone_ok) LayOutButtons(false);
  DestroyNodeWidgets(*gMessageBoxPage);
  FreeNodeTree(gMessageBoxPage);
  gMessageBoxNodes.clear();
  gMessageBoxPage = nullptr;
}

void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result_code) {
  if (!PageIsUsable()) return;
  ApplyFill({.title = descriptor.title, .text = descriptor.text, .result_code = result_code, .lone_ok = gFill.lone_ok});
  TraceFill(gFill);
}

UINT32 ShowMessageBox(const MESSAGE_DESCRIPTOR& descriptor, UINT8 type) {
  if (!PageIsUsable()) return kMessageBoxRefused;
  const OuterDialog outer{gMessageBoxResult, gModalDialogActive, gFill, gShownPage, gShownPageItem};
  gModalDialogActive = 1;
  gMessageBoxResult = kMessageBoxRefused;
  MessageBoxFill fill{.title = descriptor.title, .text = descriptor.text, .result_code = dialog_result::kModalAnswer};
  switch (type & 0x0F) {
    case kMessageBoxOk: fill.lone_ok = true; break;
    case kMessageBoxYesNo:
      fill.ok_text = str::kYes;
      fill.cancel_text = str::kNo;
      break;
    default: break;
  }
  ApplyFill(fill);
  TraceFill(fill);
  NoteFocusUnderDialog();
  ShowPage(gMessageBoxPage, nullptr);
  CApplication::GetInstance().RunModalLoop();
  const UINT32 answer = gMessageBoxResult;

  // Back to the outer dialog as it was, a confirmation that waits for its answer included, or else to the page the
  // user works on.
  ApplyFill(outer.fill);
  gMessageBoxResult = outer.result;
  if (outer.shown && (outer.modal_active || outer.shown == gMessageBoxPage)) {
    ShowPage(outer.shown, outer.shown_item);
  } else {
    ShowPageUnderDialog();
  }
  gModalDialogActive = outer.modal_active;
  return answer;
}

EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, std::u16string_view text, UINT8 type, UINT8* answer) {
  gOwnText = SetStringAllLanguages(kEnginePackage, gOwnText == kInvalidStringId ? 0 : gOwnText, text);
  const UINT32 result = ShowMessageBox(MakeMessage(title, gOwnText), type);
  if (answer) *answer = static_cast<UINT8>(result);
  return EFI_SUCCESS;
}

EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* answer) {
  const UINT32 result = ShowMessageBox(MakeMessage(title, text), type);
  if (answer) *answer = static_cast<UINT8>(result);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer) {
  const auto own = [](EFI_STRING_ID& id, const CHAR16* from) {
    id = SetStringAllLanguages(kEnginePackage, id == kInvalidStringId ? 0 : id, from ? from : u"");
  };
  own(gOwnTitle, title);
  own(gOwnTexts, text);
  const UINT32 result = ShowMessageBox(MakeMessage(gOwnTitle, gOwnTexts), type);
  if (answer) *answer = static_cast<UINT8>(result);
  return EFI_SUCCESS;
}
