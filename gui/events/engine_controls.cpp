// What a committed value or an activation does to an engine control. A value always goes the same way: the old value
// is noted, the working cache written, the driver told (changing, then changed), the page read again; only after all
// of that succeeded may the control ask for a reset. Nothing here reaches NVRAM.

#include <algorithm>
#include <optional>

#include "engine/forms/ifr_access.h"
#include "engine/text/language.h"
#include "engine/values/callbacks.h"
#include "engine/values/config_routing.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/events/event_steps.h"
#include "gui/events/menu_events.h"
#include "gui/events/option_deletion.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "platform/services.h"
#include "toolkit/core/application.h"
#include "toolkit/core/focus_manager.h"
#include "toolkit/core/view.h"

namespace {

EFI_STATUS CallDriver(const CONTROL_INFO& control) {
  return CallControlCallback(control, control.question_id, CALLBACK_ACTION_CHANGE);
}

bool HasDriverCallback(const CONTROL_INFO& control) { return control.flags & CONTROL_FLAG_CALLBACK; }

// The widget shows again what the cache holds.
void MarkTextStale(const MENU_ITEM& item) {
  if (MENU_NODE* node = FindNodeByItem(&item, gCurrentPage)) RaiseDirtyLevel(node->dirty, dirty::kText);
}

// The bytes of a committed number, text or order at the question's width.
Buffer ValueBytes(const CONTROL_INFO& control, const Value& data, size_t width) {
  Buffer bytes(width);
  if (const auto* number = std::get_if<uint64_t>(&data)) {
    CopyBytes(bytes, BytesOf(*number));
  } else if (const auto* text = std::get_if<std::u16string>(&data)) {
    CopyBytes(bytes, ElementBytes(*text));
  } else if (const auto* tags = std::get_if<TagList>(&data)) {
    const size_t containers = ByteReader(control.Opcode()).Read<EFI_IFR_ORDERED_LIST>().MaxContainers;
    const size_t each = containers ? width / containers : 0;
    for (size_t i = 0; i < tags->size() && each && (i + 1) * each <= width; ++i) {
      const UINT64 tag = (*tags)[i];
      CopyBytes(MutableBytes(bytes).subspan(i * each, each), BytesOf(tag));
    }
  } else {
    return {};
  }
  return bytes;
}

size_t StorageWidth(const CONTROL_INFO& control) {
  if (control.type == CONTROL_TYPE_ORDERED_LIST) return GetIfrQuestionWidth(control.Opcode());
  return GetIfrStorageWidth(control.Opcode());
}

// Writes the value and tells the driver. False when either failed; the widget then shows the cache again.
bool WriteAndNotify(const MENU_ITEM& item, const CONTROL_INFO& control, Bytes value) {
  SaveControlOldValue(&control);
  if (EFI_ERROR(SetVariableValue(control.variable, GetIfrVarOffset(control), value))) {
    MarkTextStale(item);
    return false;
  }
  if (HasDriverCallback(control) && EFI_ERROR(CallDriver(control))) {
    MarkTextStale(item);
    return false;
  }
  return true;
}

void RefreshEnginePageNodes() {
  MENU_NODE* page = ShownEnginePage();
  if (!page) return;
  InvalidateNodeTree(*page);
  ApplyDirtyLevel(*page);
}

// The language is stored at once; a new one makes every static page read its texts again. Returns whether it is new.
bool TakeLanguage(UINT16 index) {
  StoreVariableValue(var::kLanguage, 0, BytesOf(index));
  const Buffer cached = GetCachedVariable(var::kLanguage);
  const std::string code(reinterpret_cast<const char*>(cached.data()),
                         std::find(cached.begin(), cached.end(), 0) - cached.begin());
  if (code.empty() || code == gPlatformLangCache) return false;
  gPlatformLangCache = code;
  gLanguageChanged = true;
  return true;
}

// The place among the rows of the page's body of the row that holds `item`.
std::optional<size_t> RowPlace(MENU_NODE& page, const MENU_ITEM& item) {
  MENU_NODE* body = FindPageContainer(&page);
  MENU_NODE* node = body ? FindNodeByItem(&item, body) : nullptr;
  while (node && node->parent != body) node = node->parent;
  if (!node) return std::nullopt;
  size_t place = 0;
  for (const MENU_NODE* row = body->first_child; row != node; row = row->next) ++place;
  return place;
}

// The rows were made again, and the focus went with the widgets of the old ones. It goes to the row that now stands
// where the chosen one stood, or to the last row that can take it when the list has grown shorter than that.
void FocusRowAt(MENU_NODE& page, size_t place) {
  MENU_NODE* body = FindPageContainer(&page);
  CView* target = nullptr;
  size_t index = 0;
  for (MENU_NODE* row = body ? body->first_child : nullptr; row && index <= place; row = row->next, ++index) {
    if (CView* focusable = row->View() ? FirstFocusableIn(*row->View()) : nullptr) target = focusable;
  }
  if (target) CApplication::GetInstance().SetFocus(target);
}

// The shown engine page makes the rows of its special controls again: after a deletion from the current option list,
// after a new language in its texts. The frame's own item is no engine page, so the page node is taken from the frame.
void RemakeSpecialRows() {
  MENU_NODE* page = ShownEnginePage();
  const PAGE_INFO* info = page && page->HasItem() ? GetPageInfo(page->item->page_id) : nullptr;
  if (!info || !info->IsLive()) return;
  RefreshPageControls(*page);
  RebindPageNode(*page, *info);
}

bool CommitOneOf(MENU_ITEM& item, const CONTROL_INFO& control, const Value& data) {
  const auto* picked = std::get_if<uint64_t>(&data);
  if (!picked) return false;
  if (!item.options) BuildOptionList(item);
  if (!item.options || *picked >= item.options->entries.size()) return false;
  const UINT64 value = item.options->entries[*picked].value;
  const size_t width = std::min<size_t>(GetIfrStorageWidth(control.Opcode()), sizeof(value));
  if (!WriteAndNotify(item, control, BytesAt(&value, width))) return false;

  const bool new_language = control.variable == var::kLanguage && TakeLanguage(static_cast<UINT16>(*picked));
  // The first option of a deletion list stands for "nothing".
  const bool deletes = control.variable == var::kDeleteBootOption || control.variable == var::kDeleteDriverOption;
  const bool remakes_rows = (deletes && *picked > 0) || new_language;
  // The rows of the page are made again while this runs, the one of `item` among them: by the remaking below, and
  // after a deletion already when the message that tells of it gives the focus back to the frame. Nothing here may use
  // `item` after this point.
  std::optional<size_t> focus_place;
  if (MENU_NODE* page = ShownEnginePage(); page && remakes_rows) focus_place = RowPlace(*page, item);
  if (deletes && *picked > 0) DeleteListedOption(control.variable, static_cast<UINT16>(value));
  if (remakes_rows) RemakeSpecialRows();
  if (gLanguageChanged) {
    RefreshStaticPages();
    if (gCurrentPage) ApplyDirtyLevel(*gCurrentPage);
  } else {
    RefreshEnginePageNodes();
  }
  if (MENU_NODE* page = ShownEnginePage(); page && focus_place) FocusRowAt(*page, *focus_place);
  return true;
}

bool CommitCheckBox(MENU_ITEM& item, const CONTROL_INFO& control, const Value& data) {
  const Buffer value = ValueBytes(control, data, GetIfrStorageWidth(control.Opcode()));
  if (value.empty() || !WriteAndNotify(item, control, value)) return false;
  RefreshEnginePageNodes();
  return true;
}

bool CommitOther(MENU_ITEM& item, const CONTROL_INFO& control, const Value& data) {
  const Buffer value = ValueBytes(control, data, StorageWidth(control));
  if (value.empty()) return false;
  const bool written = WriteAndNotify(item, control, value);
  if (written && HasDriverCallback(control)) {
    if (MENU_NODE* node = FindNodeByItem(&item, gCurrentPage)) MarkNumericRowsDirty(*node);
  }
  RefreshShownPage();
  return written;
}

// Where a date or time question keeps its value.
enum class TimeStorage { Variable, Clock, WakeUp };

TimeStorage StorageOf(const CONTROL_INFO& control) {
  const UINT8 flags = ByteReader(control.Opcode()).Read<EFI_IFR_DATE>().Flags & EFI_QF_DATE_STORAGE;
  if (flags == QF_DATE_STORAGE_TIME) return TimeStorage::Clock;
  if (flags == QF_DATE_STORAGE_WAKEUP) return TimeStorage::WakeUp;
  return TimeStorage::Variable;
}

// Takes the fields that the question edits from `edited`.
void CopyFields(const CONTROL_INFO& control, const EFI_TIME& edited, EFI_TIME& to) {
  if (control.type == CONTROL_TYPE_DATE) {
    to.Year = edited.Year;
    to.Month = edited.Month;
    to.Day = edited.Day;
  } else {
    to.Hour = edited.Hour;
    to.Minute = edited.Minute;
    to.Second = edited.Second;
  }
}

Buffer QuestionBytes(const CONTROL_INFO& control, const EFI_TIME& time) {
  if (control.type == CONTROL_TYPE_DATE) return ToBuffer(BytesOf(EFI_HII_DATE{time.Year, time.Month, time.Day}));
  return ToBuffer(BytesOf(EFI_HII_TIME{time.Hour, time.Minute, time.Second}));
}

// A question stored in a variable takes the new date or time into the working cache, and its driver hears of it. One
// stored in the clock or the alarm sets that, as the question is declared to.
EFI_STATUS StoreDateTime(const MENU_ITEM& item, const CONTROL_INFO& control, const EFI_TIME& edited) {
  switch (StorageOf(control)) {
    case TimeStorage::Variable: {
      const bool written = WriteAndNotify(item, control, QuestionBytes(control, edited));
      return written ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    }
    case TimeStorage::Clock: {
      EFI_TIME now{};
      if (const EFI_STATUS status = gRT->GetTime(&now, nullptr); EFI_ERROR(status)) return status;
      CopyFields(control, edited, now);
      SaveControlOldValue(&control);
      return gRT->SetTime(&now);
    }
    case TimeStorage::WakeUp: {
      BOOLEAN enabled = false;
      BOOLEAN pending = false;
      EFI_TIME alarm{};
      if (const EFI_STATUS status = gRT->GetWakeupTime(&enabled, &pending, &alarm); EFI_ERROR(status)) return status;
      CopyFields(control, edited, alarm);
      SaveControlOldValue(&control);
      // The alarm keeps a time only while it is set; the question's time is the time that it is set to.
      return gRT->SetWakeupTime(true, &alarm);
    }
  }
  return EFI_UNSUPPORTED;
}

void CommitDateTime(const MENU_ITEM& item, const CONTROL_INFO& control, const Value& data) {
  // The popup's Cancel: the fields show the stored value again.
  const auto* edited = std::get_if<EFI_TIME>(&data);
  if (edited && EFI_ERROR(StoreDateTime(item, control, *edited))) MarkTextStale(item);
  RefreshShownPage();
}

void FollowReference(MENU_ITEM& item, CONTROL_INFO& control) {
  const bool handled = HandleSpecialControl(control, item);
  if (control.destination == kNoPage) return;
  SaveControlOldValue(nullptr);
  if (!HasDriverCallback(control)) {
    if (!handled) OpenSetupPage(control.destination);
    return;
  }
  // A popup that the driver asks for shows this control. Building the popup frees the one before with its widgets and
  // its list's item, which a bare FreeNodeTree would leave behind.
  BuildOptionPopupPage();
  if (gOptionPopupPage) BindOptionPopupControl(*gOptionPopupPage, item);
  const EFI_STATUS status = CallDriver(control);
  const bool go_on = status == EFI_SUCCESS || status == EFI_UNSUPPORTED;
  OpenSetupPage(go_on ? control.destination : control.page_id);
}

void OpenPasswordDialog(MENU_ITEM& item) {
  BuildPasswordPage();
  if (!gPasswordPage) return;
  CreateNodeWidgets(*gPasswordPage);
  InitNodeWidgets(*gPasswordPage, InitPass::Bind);
  PreparePasswordDialog(*gPasswordPage, item);
  ShowPage(gPasswordPage, gPasswordPage->item);
}

void RunAction(const CONTROL_INFO& control) {
  RouteActionConfig(control);
  if (!HasDriverCallback(control)) return;
  SaveControlOldValue(nullptr);
  CallDriver(control);
}

bool MayAskForReset(const CONTROL_INFO& control) {
  switch (control.type) {
    case CONTROL_TYPE_ONE_OF:
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_NUMERIC:
    case CONTROL_TYPE_ORDERED_LIST:
    case CONTROL_TYPE_STRING: return control.flags & CONTROL_FLAG_RESET_REQUIRED;
    default: return false;
  }
}

}  // namespace

MENU_NODE* ShownEnginePage() {
  if (gCurrentPage && gCurrentPage != gAdvancedFrame && gCurrentPage->HasItem() &&
      gCurrentPage->item->IsEngine(engine_item::kPage)) {
    return gCurrentPage;
  }
  return gShownEnginePage;
}

void CommitEngineControl(MENU_ITEM& item, const Value& data) {
  // The driver that is called may replace its forms and, with them, the item's control.
  const ControlPtr control = item.control;
  if (!control) return;
  bool changed = false;
  switch (control->type) {
    case CONTROL_TYPE_SUBMENU: return FollowReference(item, *control);
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME: return CommitDateTime(item, *control, data);
    case CONTROL_TYPE_ONE_OF: changed = CommitOneOf(item, *control, data); break;
    case CONTROL_TYPE_CHECKBOX: changed = CommitCheckBox(item, *control, data); break;
    case CONTROL_TYPE_PASSWORD: return OpenPasswordDialog(item);
    case CONTROL_TYPE_ACTION: return RunAction(*control);
    default: changed = CommitOther(item, *control, data); break;
  }
  if (changed && MayAskForReset(*control)) gResetRequired = true;
}
