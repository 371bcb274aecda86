#include "gui/dialogs/edit_box_dialog.h"

#include <algorithm>
#include <limits>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/edit_box.h"

namespace {

namespace key {
constexpr UINT32 kRoot = 40960;
constexpr UINT32 kDimmer = 40961;
constexpr UINT32 kBand = 40962;
constexpr UINT32 kTitle = 40964;
constexpr UINT32 kPrompt = 40965;
constexpr UINT32 kEdit = 40966;
constexpr UINT32 kOk = 40967;
constexpr UINT32 kCancel = 40968;
}  // namespace key

namespace own {
constexpr UINT32 kRoot = 36864;
constexpr UINT32 kTitle = 36868;
constexpr UINT32 kPrompt = 36869;
constexpr UINT32 kEdit = 36870;
constexpr UINT32 kOk = 36871;
constexpr UINT32 kCancel = 36872;
}  // namespace own

using enum WidgetKind;

constexpr PAGE_RECORD kEditBoxRecords[] = {
    {nullptr, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 36865, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, 36866, key::kBand},
    {nullptr, str::kEditBoxTitle, ValueType::Text, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, str::kEditBoxPrompt, ValueType::Text, Label, own::kRoot, own::kPrompt, key::kPrompt},
    {CloseEditBoxDialog, kNoText, ValueType::Text, EditBox, own::kRoot, own::kEdit, key::kEdit},
    {OnEditBoxOk, str::kOk, ValueType::Text, Button, own::kRoot, own::kOk, key::kOk},
    {CloseEditBoxDialog, str::kCancel, ValueType::Text, Button, own::kRoot, own::kCancel, key::kCancel},
};

constexpr LAYOUT_PROPERTY kEditBoxLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, dialog_look::kTallPageHeight}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    DIALOG_BAND(key::kBand, 400),
    DIALOG_TEXT(key::kTitle, 222, 239, 512, 32, dialog_look::kTitleSize, dialog_look::kText),
    DIALOG_TEXT(key::kPrompt, 222, 275, 580, 190, dialog_look::kTextSize, dialog_look::kText),
    {key::kEdit, {Property::Left, 222}},
    {key::kEdit, {Property::Top, 475}},
    {key::kEdit, {Property::Width, 522}},
    {key::kEdit, {Property::Height, 30}},
    {key::kEdit, {Property::Font, kMainFontGuid}},
    {key::kEdit, {Property::FontSize, 16}},
    {key::kEdit, {Property::TextLeft, 8}},
    {key::kEdit, {kEditorVerticalAlignment, 1}},
    {key::kEdit, {Property::TextColor, dialog_look::kText}},
    {key::kEdit, {Property::FocusedTextColor, dialog_look::kText}},
    {key::kEdit, {Property::BorderColor, dialog_look::kQuietText}},
    {key::kEdit, {Property::FocusedBorderColor, dialog_look::kAccent}},
    {key::kEdit, {Property::HoverBorderColor, dialog_look::kSoftAccent}},
    {key::kEdit, {Property::HoverFocusedBorderColor, dialog_look::kAccent}},
    {key::kEdit, {Property::FillColor, dialog_look::kFieldFill}},
    {key::kEdit, {Property::FocusedFillColor, dialog_look::kFieldFill}},
    {key::kEdit, {Property::HoverFillColor, dialog_look::kFieldFill}},
    {key::kEdit, {Property::HoverFocusedFillColor, dialog_look::kFieldFill}},
    EndOfNode(key::kEdit),
    DIALOG_BUTTON(key::kOk, 470, 526, 130, 35),
    DIALOG_BUTTON(key::kCancel, 610, 526, 130, 35),
    kEndOfLayout,
};

std::vector<MENU_NODE> gEditBoxNodes;

// The most characters that the edit widget can be told to take.
constexpr UINTN kLongestText = std::numeric_limits<int>::max();

// Whether the running dialog ended with the text taken.
bool gEditAccepted = false;

// A driver's title and prompt go into strings of this dialog's own rather than over the setup's "Edit Box" and
// "Please input" texts, which would otherwise be lost to every later box that asks for them.
EFI_STRING_ID gTitleCopy = 0;
EFI_STRING_ID gPromptCopy = 0;
// What the running dialog shows: the copies, or the setup's own texts in the language the user reads.
EFI_STRING_ID gShownTitle = str::kEditBoxTitle;
EFI_STRING_ID gShownPrompt = str::kEditBoxPrompt;

PageItemChoice ChooseEditBoxItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {graphical_item::kDialogRoot, nullptr};
    case own::kEdit: return {graphical_item::kEditBoxText, nullptr};
    case own::kOk:
    case own::kCancel: return {graphical_item::kText, nullptr};
    default: return {record.text != kNoText ? graphical_item::kTitleText : graphical_item::kSpacer, nullptr};
  }
}

MENU_NODE* FindOwn(UINT32 own_id) {
  for (MENU_NODE& node : gEditBoxNodes) {
    if (node.record_id == own_id) return &node;
  }
  return nullptr;
}

// The text of `id` in a driver's `package`, put into a string of this dialog's own; without a package, the setup's
// own `fallback` itself, which the label shows in the display language like every other text of the setup (a copy
// would hold the text of one language, read through "PlatformLang" rather than the display language, in all nine).
EFI_STRING_ID ShownText(EFI_HII_HANDLE package, EFI_STRING_ID id, EFI_STRING_ID fallback, EFI_STRING_ID& copy) {
  if (!package) return fallback;
  UINTN size = 0;
  PoolPtr<CHAR16> text;
  const EFI_STATUS status = GetHiiStringRealloc(package, id, size, text);
  const std::u16string_view shown = !EFI_ERROR(status) && text ? std::u16string_view(text.get()) : u"";
  copy = SetStringAllLanguages(kEnginePackage, copy == kInvalidStringId ? 0 : copy, shown);
  return copy;
}

void SetCaption(UINT32 own_id, EFI_STRING_ID text) {
  MENU_NODE* node = FindOwn(own_id);
  if (!node || !node->HasItem() || !node->item->data || text == kInvalidStringId) return;
  node->item->data->text_or_value = text;
}

void Close() {
  if (gModalDialogActive) CApplication::GetInstance().ExitModalLoop();
}

void Take(const std::u16string& text) {
  gEditBoxBuffer = text.substr(0, gEditBoxSize);
  gEditAccepted = true;
}

}  // namespace

void FreeEditBoxPage() {
  if (!gEditBoxPage) return;
  DestroyNodeWidgets(*gEditBoxPage);
  FreeNodeTree(gEditBoxPage);
  gEditBoxNodes.clear();
  gEditBoxPage = nullptr;
}

void BuildEditBoxPage() {
  FreeEditBoxPage();
  gEditBoxPage = BuildPageNodes(gEditBoxNodes, kEditBoxRecords, kEditBoxLayout, ChooseEditBoxItem);
  if (!gEditBoxPage) return;
  gEditBoxPage->interactive = true;
  if (MENU_NODE* edit = FindOwn(own::kEdit)) edit->bound_kind = ValueStyle::LengthLimits;
  SetCaption(own::kTitle, gShownTitle);
  SetCaption(own::kPrompt, gShownPrompt);
}

EFI_STATUS RunEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer,
                            UINTN maximum_length) {
  if (!buffer) return EFI_INVALID_PARAMETER;
  // The length comes from another driver: the edit widget counts in an int, and the buffer is read no further than
  // the length, whether or not a terminator comes first.
  maximum_length = std::min<UINTN>(maximum_length, kLongestText);
  gEditBoxSize = maximum_length;
  gEditBoxBuffer.assign(buffer, std::find(buffer, buffer + maximum_length, u'\0'));
  gEditAccepted = false;
  const UINT8 outer_modal = gModalDialogActive;
  gModalDialogActive = 1;

  gShownTitle = ShownText(package, title, str::kEditBoxTitle, gTitleCopy);
  gShownPrompt = ShownText(package, prompt, str::kEditBoxPrompt, gPromptCopy);
  BuildEditBoxPage();
  if (gEditBoxPage) {
    MENU_NODE* edit = FindOwn(own::kEdit);
    NoteFocusUnderDialog();
    ShowPage(gEditBoxPage, edit && edit->HasItem() ? edit->item : nullptr);
    CApplication::GetInstance().RunModalLoop();
  }
  ShowPageUnderDialog();
  gModalDialogActive = outer_modal;

  if (!gEditAccepted) return EFI_ABORTED;
  const size_t length = std::min<size_t>(gEditBoxBuffer.size(), maximum_length);
  std::copy_n(gEditBoxBuffer.data(), length, buffer);
  buffer[length] = u'\0';
  return EFI_SUCCESS;
}

void OnEditBoxOk(MENU_ITEM&, const Value*) {
  const MENU_NODE* edit = FindOwn(own::kEdit);
  const auto* box = edit ? static_cast<CEditBox*>(edit->widget.Get()) : nullptr;
  if (box && box->GetEditText()) {
    Take(*box->GetEditText());
  } else {
    Take(gEditBoxBuffer);
  }
  Close();
}

void CloseEditBoxDialog(MENU_ITEM& item, const Value* data) {
  // The edit's own callback follows a commit, for which the menu tree has taken the text already; the Cancel button
  // leaves the text as it was.
  if (&item != kNoItem && item.IsGraphical(graphical_item::kEditBoxText)) {
    const auto* text = data ? std::get_if<std::u16string>(data) : nullptr;
    Take(text ? *text : gEditBoxBuffer);
  }
  Close();
}
