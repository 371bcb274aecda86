#include "gui/dialogs/password_dialog.h"

#include <array>

#include "boot/passwords/drive_page.h"
#include "engine/forms/ifr_access.h"
#include "engine/installed_passwords.h"
#include "engine/values/callbacks.h"
#include "engine/values/questions.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "toolkit/widgets/widget.h"

namespace {

namespace key {
constexpr UINT32 kRoot = 8192;
constexpr UINT32 kDimmer = 8193;
constexpr UINT32 kBand = 8194;
constexpr UINT32 kTitle = 8195;
constexpr UINT32 kRows = 8196;
constexpr UINT32 kRow = 8197;  // The three rows look alike.
constexpr UINT32 kLabel = 8198;
constexpr UINT32 kCurrent = 8199;
constexpr UINT32 kNew = 8208;
constexpr UINT32 kConfirm = 8211;
constexpr UINT32 kOk = 8212;
constexpr UINT32 kCancel = 8213;
}  // namespace key

namespace own {
constexpr UINT32 kRoot = 24;
constexpr UINT32 kTitle = 27;
constexpr UINT32 kRows = 28;
constexpr UINT32 kCurrentRow = 29;
constexpr UINT32 kCurrentLabel = 30;
constexpr UINT32 kCurrent = 31;
constexpr UINT32 kNewRow = 32;
constexpr UINT32 kNewLabel = 33;
constexpr UINT32 kNew = 34;
constexpr UINT32 kConfirmRow = 35;
constexpr UINT32 kConfirmLabel = 36;
constexpr UINT32 kConfirm = 37;
constexpr UINT32 kOk = 38;
constexpr UINT32 kCancel = 39;
}  // namespace own

constexpr std::array kEntryRows = {own::kCurrent, own::kNew, own::kConfirm};

using enum WidgetKind;
using ValueType::Password;

constexpr PAGE_RECORD kPasswordRecords[] = {
    {nullptr, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 25, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 26, key::kBand},
    {nullptr, str::kEnterPassword, ValueType::Text, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, kNoText, ValueType::None, VerticalList, own::kRoot, own::kRows, key::kRows},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRows, own::kCurrentRow, key::kRow},
    {nullptr, str::kEnterCurrentPassword, ValueType::Text, Label, own::kCurrentRow, own::kCurrentLabel, key::kLabel},
    {nullptr, kNoText, Password, EditBox, own::kCurrentRow, own::kCurrent, key::kCurrent},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRows, own::kNewRow, key::kRow},
    {nullptr, str::kCreateNewPassword, ValueType::Text, Label, own::kNewRow, own::kNewLabel, key::kLabel},
    {nullptr, kNoText, Password, EditBox, own::kNewRow, own::kNew, key::kNew},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRows, own::kConfirmRow, key::kRow},
    {nullptr, str::kConfirmNewPassword, ValueType::Text, Label, own::kConfirmRow, own::kConfirmLabel, key::kLabel},
    {nullptr, kNoText, Password, EditBox, own::kConfirmRow, own::kConfirm, key::kConfirm},
    {OnPasswordDialogOk, str::kOk, ValueType::Text, Button, own::kRoot, own::kOk, key::kOk},
    {OnPasswordDialogCancel, str::kCancel, ValueType::Text, Button, own::kRoot, own::kCancel, key::kCancel},
};

constexpr UINT32 kRowHeight = 44;
constexpr UINT32 kRowsWidth = 624;

#define PASSWORD_EDIT(key)                                                                                       \
  {key, {Property::Left, 320}}, {key, {Property::Top, 7}}, {key, {Property::Width, 280}},                        \
      {key, {Property::Height, 30}}, {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, 15}},    \
      {key, {Property::TextLeft, 8}}, {key, {kEditorVerticalAlignment, 1}},                                      \
      {key, {Property::TextColor, dialog_look::kText}}, {key, {Property::FocusedTextColor, dialog_look::kText}}, \
      {key, {Property::BorderColor, dialog_look::kQuietText}},                                                   \
      {key, {Property::FocusedBorderColor, dialog_look::kAccent}},                                               \
      {key, {Property::HoverBorderColor, dialog_look::kSoftAccent}},                                             \
      {key, {Property::HoverFocusedBorderColor, dialog_look::kAccent}},                                          \
      {key, {Property::FillColor, dialog_look::kFieldFill}},                                                     \
      {key, {Property::FocusedFillColor, dialog_look::kFieldFill}},                                              \
      {key, {Property::HoverFillColor, dialog_look::kFieldFill}},                                                \
      {key, {Property::HoverFocusedFillColor, dialog_look::kFieldFill}}, EndOfNode(key)

constexpr LAYOUT_PROPERTY kPasswordLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, dialog_look::kScreenHeight}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    DIALOG_BAND(key::kBand, dialog_look::kBandHeight),
    DIALOG_TEXT(key::kTitle, 200, 244, 600, 40, 25, dialog_look::kText),
    // The list of rows and the rows in it are placed to stay on the band, between the title and the buttons: the
    // list lays its rows out one under the other, so the rows take only a height of their own.
    {key::kRows, {Property::Left, 200}},
    {key::kRows, {Property::Top, 300}},
    {key::kRows, {Property::Width, kRowsWidth}},
    {key::kRows, {Property::Height, 3 * kRowHeight}},
    EndOfNode(key::kRows),
    {key::kRow, {Property::Width, kRowsWidth}},
    {key::kRow, {Property::Height, kRowHeight}},
    {key::kRow, {Property::Background, dialog_look::kBand}},
    {key::kRow, {Property::FocusedBackground, dialog_look::kBand}},
    EndOfNode(key::kRow),
    DIALOG_TEXT(key::kLabel, 0, 12, 310, 28, 15, dialog_look::kText),
    PASSWORD_EDIT(key::kCurrent),
    PASSWORD_EDIT(key::kNew),
    PASSWORD_EDIT(key::kConfirm),
    DIALOG_BUTTON(key::kOk, 500, 526, 100, 36),
    DIALOG_BUTTON(key::kCancel, 636, 526, 100, 36),
    kEndOfLayout,
};

#undef PASSWORD_EDIT

std::vector<MENU_NODE> gPasswordNodes;

constexpr ItemSubtype kPasswordRoot = 0x10140;

PageItemChoice ChoosePasswordItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {kPasswordRoot, nullptr};
    case own::kTitle:
    case own::kCurrentLabel:
    case own::kNewLabel:
    case own::kConfirmLabel:
    case own::kOk:
    case own::kCancel: return {graphical_item::kCaption, DialogItemData(record)};
    case own::kCurrent:
    case own::kNew:
    case own::kConfirm: return {graphical_item::kPasswordRow, nullptr};
    default: return {graphical_item::kSpacer, nullptr};
  }
}

template <typename Visit>
void ForEachNode(MENU_NODE& node, const Visit& visit) {
  visit(node);
  for (MENU_NODE* child = node.first_child; child; child = child->next) ForEachNode(*child, visit);
}

MENU_NODE* FindOwn(MENU_NODE& root, UINT32 own_id) {
  MENU_NODE* found = nullptr;
  ForEachNode(root, [&](MENU_NODE& node) {
    if (!found && node.record_id == own_id) found = &node;
  });
  return found;
}

bool IsEntryRow(const MENU_NODE& node) {
  return std::find(kEntryRows.begin(), kEntryRows.end(), node.record_id) != kEntryRows.end();
}

const CONTROL_INFO* PasswordControl(const MENU_NODE& node) {
  if (!node.HasItem() || !node.item->control || node.item->control->type != CONTROL_TYPE_PASSWORD) return nullptr;
  return node.item->control.get();
}

// The typed text of an entry row, which its item keeps while the dialog is open.
std::u16string& TypedText(MENU_ITEM& item) {
  if (!std::holds_alternative<std::u16string>(item.value)) item.value = std::u16string();
  return std::get<std::u16string>(item.value);
}

UINT64 MaxLength(const CONTROL_INFO& control) { return GetIfrMaximum(control.Opcode()); }

bool HasStoredPassword(const CONTROL_INFO& control) {
  if (control.variable == var::kHddSecurity) return !EFI_ERROR(HddPasswordQuestionCheck(control, std::nullopt));
  const auto place = GetValuePlace(control);
  if (!place) return false;
  const Buffer stored = GetCachedValue({place->variable, place->offset, MaxLength(control) * sizeof(CHAR16)});
  return stored.size() >= 2 && (stored[0] != 0 || stored[1] != 0);
}

// The current-password row is offered only where there is a password to give.
void OfferCurrentRow(MENU_NODE& root, bool offered) {
  MENU_NODE* row = FindOwn(root, own::kCurrentRow);
  if (!row) return;
  ForEachNode(*row, [&](MENU_NODE& node) {
    if (!offered) node.dirty = dirty::kNone;
  });
  if (CView* view = row->View()) view->SetVisible(offered);
  if (MENU_NODE* edit = FindOwn(*row, own::kCurrent); edit && !offered) {
    if (CWidget* widget = edit->widget.Get()) {
      widget->SetState(WidgetState::Hidden);
      widget->RefreshVisualState();
    }
  }
}

// The bytes that are stored for `text`: encoded where the question wants it, else as typed.
SecretBuffer StoredForm(const CONTROL_INFO& control, std::u16string_view text, size_t width) {
  if (NeedsPasswordEncoding(control)) {
    Buffer encoded = DuplicateEncodedPassword(text, width);
    SecretBuffer kept(encoded.begin(), encoded.end());
    Wipe(encoded);
    return kept;
  }
  SecretBuffer plain(width);
  CopyBytes(plain, ElementBytes(text.substr(0, width / sizeof(CHAR16))));
  return plain;
}

struct Entries {
  SecretText current;
  SecretText typed;
  SecretText confirm;
};

// Each as the question's storage holds it: no longer than its width, and upper-case for the setup's own passwords.
Entries ReadEntries(MENU_NODE& root, const CONTROL_INFO& control, size_t width) {
  Entries entries;
  std::array<SecretText*, 3> targets = {&entries.current, &entries.typed, &entries.confirm};
  for (size_t i = 0; i < kEntryRows.size(); ++i) {
    MENU_NODE* node = FindOwn(root, kEntryRows[i]);
    if (!node || !node->HasItem()) continue;
    SecretText& target = *targets[i];
    target.assign(std::u16string_view(TypedText(*node->item)).substr(0, width / sizeof(CHAR16)));
    if (control.variable == var::kEngineSettings || control.variable == var::kHddSecurity) {
      for (char16_t& character : target) character = ToUpper(character);
    }
  }
  return entries;
}

bool CurrentMatches(const CONTROL_INFO& control, const ValuePlace& place, std::u16string_view current) {
  if (control.variable == var::kHddSecurity) return !EFI_ERROR(HddPasswordQuestionCheck(control, current));
  SecretBuffer stored(place.width);
  if (EFI_ERROR(GetVariableValue(place.variable, place.offset, stored))) return false;
  return StoredForm(control, current, place.width) == stored;
}

bool Acceptable(const Entries& entries, UINT64 minimum, UINT64 maximum) {
  const auto fits = [&](const SecretText& text) { return text.size() >= minimum && text.size() <= maximum; };
  return fits(entries.typed) && fits(entries.confirm) && entries.typed == entries.confirm;
}

bool StoreNewPassword(const CONTROL_INFO& control, const ValuePlace& place, std::u16string_view confirm) {
  SaveControlOldString(control, confirm);
  SaveControlOldValue(&control);
  if (control.variable == var::kHddSecurity) {
    if (EFI_ERROR(HddPasswordQuestionChanged(control, confirm))) return false;
  } else if (EFI_ERROR(SetVariableValue(place.variable, place.offset, StoredForm(control, confirm, place.width)))) {
    return false;
  }
  RefreshHddSecurityStatus();
  if (control.flags & CONTROL_FLAG_CALLBACK) CallControlCallback(control, control.question_id, CALLBACK_ACTION_CHANGE);
  return true;
}

const CONTROL_INFO* DialogControl(MENU_NODE& root) {
  for (const UINT32 id : kEntryRows) {
    if (MENU_NODE* node = FindOwn(root, id)) {
      if (const CONTROL_INFO* control = PasswordControl(*node)) return control;
    }
  }
  return nullptr;
}

// For the debug console.
const char* Outcome(PasswordResult result) {
  switch (result) {
    case PasswordResult::Accepted: return "stored";
    case PasswordResult::ClearRequested: return "clear requested";
    case PasswordResult::InvalidEntry: return "invalid entry";
    case PasswordResult::WrongCurrent: return "wrong current password";
  }
  return "?";
}

}  // namespace

void FreePasswordPage() {
  if (!gPasswordPage) return;
  DestroyNodeWidgets(*gPasswordPage);
  ClearPasswordEntries(*gPasswordPage);
  // Rows that were never bound to a question still have the page's own items, which the tree takes for borrowed.
  for (MENU_NODE& node : gPasswordNodes) {
    if (node.HasItem() && node.item->IsGraphical(graphical_item::kPasswordRow)) {
      delete node.item;
      node.item = nullptr;
    }
  }
  FreeNodeTree(gPasswordPage);
  gPasswordNodes.clear();
  gPasswordPage = nullptr;
}

void BuildPasswordPage() {
  FreePasswordPage();
  gPasswordPage = BuildPageNodes(gPasswordNodes, kPasswordRecords, kPasswordLayout, ChoosePasswordItem);
  if (!gPasswordPage) return;
  gPasswordPage->interactive = true;
  for (MENU_NODE& node : gPasswordNodes) {
    if (IsEntryRow(node)) {
      node.interactive = true;
      node.bound_kind = ValueStyle::LengthLimits;
    }
  }
}

void PreparePasswordDialog(MENU_NODE& root, const MENU_ITEM& control_item) {
  NoteFocusUnderDialog();
  gPasswordInstalled = 0;
  // The rows need their widgets now, so that a row that is not offered can be hidden before it is first shown.
  CreateNodeWidgets(root);
  InitNodeWidgets(root, InitPass::Bind);
  ForEachNode(root, [&](MENU_NODE& node) {
    node.dirty = dirty::kValue;
    if (!node.HasItem()) return;
    MENU_ITEM& item = *node.item;
    if (item.IsGraphical(graphical_item::kPasswordRow) || item.subtype == engine_item::kValue) {
      // A copy of the question's item of its own: it shares the counted control and nothing that either frees.
      item.category = ItemCategory::Engine;
      item.subtype = engine_item::kValue;
      item.control = control_item.control;
      item.options.reset();
      item.data.reset();
      // Room for the longest password from the start: a text that grew would leave its old block unwiped.
      std::u16string& text = TypedText(item);
      WipeWholeRoom(text);
      if (item.control) text.reserve(MaxLength(*item.control));
    }
    if (node.record_id == own::kCurrent && item.control) gPasswordInstalled = HasStoredPassword(*item.control);
  });
  if (control_item.control) {
    Trace("graphical setup: password dialog for question %u, %s\n", control_item.control->question_id,
          gPasswordInstalled ? "with the current password" : "without a password");
  }
  if (CView* row = FindOwn(root, own::kCurrentRow) ? FindOwn(root, own::kCurrentRow)->View() : nullptr) {
    row->SetVisible(true);
  }
  OfferCurrentRow(root, gPasswordInstalled != 0);
}

void ApplyPasswordKey(MENU_NODE& root, MENU_ITEM& item, CHAR16 key, UINT32 action) {
  constexpr auto kBackspace = static_cast<UINT32>(KeyAction::Backspace);
  for (const UINT32 id : kEntryRows) {
    MENU_NODE* node = FindOwn(root, id);
    if (!node || node->item != &item) continue;
    const CONTROL_INFO* control = PasswordControl(*node);
    if (!control) return;
    std::u16string& text = TypedText(item);
    if (action == kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (text.size() < MaxLength(*control)) {
      text.push_back(key);
    }
    return;
  }
}

EFI_STATUS ValidatePasswordEntry(MENU_NODE& node, MENU_ITEM&) {
  // Whatever stops this check, an earlier answer must not stand for it.
  gPasswordResult = PasswordResult::InvalidEntry;
  const CONTROL_INFO* found = DialogControl(node);
  const auto place = found ? GetValuePlace(*found) : std::nullopt;
  if (!found || !place || place->width == 0) {
    gPasswordInstalled = 0;
    return EFI_OUT_OF_RESOURCES;
  }
  const CONTROL_INFO& control = *found;
  const Entries entries = ReadEntries(node, control, place->width);
  const UINT64 minimum = GetIfrMinimum(control.Opcode());
  const UINT64 maximum = MaxLength(control);

  bool accepted = false;
  if (!entries.current.empty()) {
    if (!CurrentMatches(control, *place, entries.current)) {
      gPasswordResult = PasswordResult::WrongCurrent;
    } else if (entries.typed.empty() && entries.confirm.empty() && control.variable != var::kHddSecurity) {
      gPasswordResult = PasswordResult::ClearRequested;
    } else {
      accepted = Acceptable(entries, minimum, maximum);
    }
  } else {
    accepted = !gPasswordInstalled && Acceptable(entries, minimum, maximum);
  }
  if (accepted && StoreNewPassword(control, *place, entries.confirm)) gPasswordResult = PasswordResult::Accepted;
  gPasswordInstalled = 0;
  return EFI_SUCCESS;
}

void ClearPasswordEntries(MENU_NODE& node) {
  for (const UINT32 id : kEntryRows) {
    MENU_NODE* row = FindOwn(node, id);
    if (!row || !row->HasItem()) continue;
    WipeWholeRoom(TypedText(*row->item));
    RaiseDirtyLevel(row->dirty, dirty::kValue);
  }
}

void OnPasswordDialogOk(MENU_ITEM& item, const Value*) {
  if (&item == kNoItem || !gPasswordPage) return;
  if (EFI_ERROR(ValidatePasswordEntry(*gPasswordPage, item))) return;
  // Only the outcome: what was typed never reaches the debug console.
  Trace("graphical setup: password dialog: %s\n", Outcome(gPasswordResult));
  ClearPasswordEntries(*gPasswordPage);
  switch (gPasswordResult) {
    case PasswordResult::Accepted:
      if (gCurrentPage) RefreshPageControls(*gCurrentPage);
      ShowPageUnderDialog();
      return;
    case PasswordResult::ClearRequested:
      FillMessageBoxPage(StandardMessage(MessageRow::ClearOldPassword), dialog_result::kClearPassword);
      break;
    case PasswordResult::WrongCurrent:
      FillMessageBoxPage(kInvalidCurrentPasswordMessage, dialog_result::kRetryPassword);
      break;
    case PasswordResult::InvalidEntry:
      FillMessageBoxPage(StandardMessage(MessageRow::InvalidPassword), dialog_result::kRetryPassword);
      break;
  }
  ShowPage(gMessageBoxPage, nullptr);
}

void OnPasswordDialogCancel(MENU_ITEM& item, const Value*) {
  if (&item == kNoItem) return;
  // What was typed is not kept once the dialog is left.
  if (gPasswordPage) ClearPasswordEntries(*gPasswordPage);
  ShowPageUnderDialog();
}
