#include "gui/menu/item_values.h"

#include <algorithm>
#include <array>

#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/variables/cache.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/menu/boot_option_names.h"
#include "gui/menu/engine_pages.h"
#include "gui/pages/front_pages.h"
#include "gui/pages/network_fields.h"
#include "gui/system/board_profile.h"
#include "platform/services.h"

namespace {

// Where a statement's opcode keeps the ids of its texts.
constexpr size_t kTextPromptOffset = 2;
constexpr size_t kTextSecondOffset = 6;

constexpr std::array<const char16_t*, 4> kFixedTexts = {u"Setup", u"Boot ", u"Boot Order", u"BBS Priorities"};

Value TextOf(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  if (id == kNoText) return {};
  if (auto text = GetHiiString(package, id)) return std::move(*text);
  return {};
}

Value OwnText(UINT32 id) { return TextOf(kEnginePackage, static_cast<EFI_STRING_ID>(id)); }

EFI_STRING_ID OpcodeWord(const CONTROL_INFO& control, size_t offset) {
  return ReadAt<UINT16>(control.Opcode(), offset).value_or(0);
}

Value PromptText(const CONTROL_INFO& control) {
  EFI_STRING_ID id = 0;
  switch (control.type) {
    case CONTROL_TYPE_SUBTITLE: id = GetIfrTitleId(control.Opcode()); break;
    case CONTROL_TYPE_TEXT: id = OpcodeWord(control, kTextPromptOffset); break;
    default: id = GetIfrPromptId(control.Opcode()); break;
  }
  return TextOf(control.hii_handle, id);
}

// The question's bytes in its variable; empty when they cannot be read.
Buffer StoredBytes(const CONTROL_INFO& control, size_t width, bool defaults = false) {
  Buffer bytes(width);
  if (width == 0 || EFI_ERROR(GetVariableValue(control.variable, GetIfrVarOffset(control), bytes, defaults))) return {};
  return bytes;
}

UINT64 LittleEndian(Bytes bytes) {
  UINT64 value = 0;
  CopyBytes(MutableBytesOf(value), bytes.first(std::min(bytes.size(), sizeof(value))));
  return value;
}

// A stored string ends at its first NUL or at the end of its room, whichever comes first.
Value StoredText(const CONTROL_INFO& control) {
  const Buffer bytes = StoredBytes(control, GetIfrStorageWidth(control.Opcode()));
  std::u16string text;
  for (const char16_t c : ReadArray<char16_t>(bytes)) {
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// A date or time question keeps its value in the clock, in the wake-up alarm, or in its variable like any question;
// the event handler writes it back to the same place.
Value DateOrTimeValue(const CONTROL_INFO& control) {
  static_assert(offsetof(EFI_IFR_DATE, Flags) == offsetof(EFI_IFR_TIME, Flags) &&
                EFI_QF_DATE_STORAGE == QF_TIME_STORAGE);
  const UINT8 flags = ReadAt<UINT8>(control.Opcode(), offsetof(EFI_IFR_DATE, Flags)).value_or(QF_DATE_STORAGE_TIME);
  EFI_TIME time{};
  switch (flags & EFI_QF_DATE_STORAGE) {
    case QF_DATE_STORAGE_NORMAL: {
      if (control.type == CONTROL_TYPE_DATE) {
        const auto date = ReadAt<EFI_HII_DATE>(StoredBytes(control, sizeof(EFI_HII_DATE)), 0);
        if (!date) return {};
        time.Year = date->Year;
        time.Month = date->Month;
        time.Day = date->Day;
      } else {
        const auto clock = ReadAt<EFI_HII_TIME>(StoredBytes(control, sizeof(EFI_HII_TIME)), 0);
        if (!clock) return {};
        time.Hour = clock->Hour;
        time.Minute = clock->Minute;
        time.Second = clock->Second;
      }
      return time;
    }
    case QF_DATE_STORAGE_WAKEUP: {
      BOOLEAN enabled = false;
      BOOLEAN pending = false;
      if (EFI_ERROR(gRT->GetWakeupTime(&enabled, &pending, &time))) return {};
      return time;
    }
    default:
      if (EFI_ERROR(gRT->GetTime(&time, nullptr))) return {};
      return time;
  }
}

std::optional<size_t> IndexOfValue(const OPTION_LIST& list, UINT64 value) {
  const auto found = std::find_if(list.entries.begin(), list.entries.end(),
                                  [value](const OPTION_ENTRY& entry) { return entry.value == value; });
  if (found == list.entries.end()) return std::nullopt;
  return found - list.entries.begin();
}

// Stores an option's value at the question's whole width.
bool StoreOption(const CONTROL_INFO& control, size_t width, UINT64 value) {
  return !EFI_ERROR(SetVariableValue(control.variable, GetIfrVarOffset(control), BytesAt(&value, width)));
}

// The option that the stored value is. A value that is none of them is repaired: the optimal default when that is an
// option, else the smallest option.
Value OneOfIndex(MENU_ITEM& item) {
  const CONTROL_INFO& control = *item.control;
  const CONTROL_CONDITION condition = CheckControlCondition(control);
  if (condition != COND_NONE && condition != COND_GRAYOUT) return {};
  BuildOptionList(item);
  // The lists that delete a boot or driver option always start at their first entry, whatever is stored.
  if (control.variable == var::kDeleteBootOption || control.variable == var::kDeleteDriverOption) {
    return NumberValue(0);
  }
  const size_t width = std::min<size_t>(GetIfrStorageWidth(control.Opcode()), sizeof(UINT64));
  const Buffer stored = StoredBytes(control, width);
  const OPTION_LIST& list = *item.options;
  if (!stored.empty()) {
    if (const auto index = IndexOfValue(list, LittleEndian(stored))) return NumberValue(*index);
  }
  // The cached form of an order is not the stored one: a slot that matches no option is shown as the first, unrepaired.
  if (control.variable == var::kBootOrder || control.variable == var::kDriverOrder) return NumberValue(0);
  if (control.DefaultWidth() != 0) {
    const Buffer fallback = StoredBytes(control, std::min(control.DefaultWidth(), sizeof(UINT64)), true);
    if (!fallback.empty()) {
      const auto index = IndexOfValue(list, LittleEndian(fallback));
      if (index && StoreOption(control, width, list.entries[*index].value)) return NumberValue(*index);
    }
  }
  if (list.entries.empty()) return {};
  const auto smallest =
      std::min_element(list.entries.begin(), list.entries.end(),
                       [](const OPTION_ENTRY& a, const OPTION_ENTRY& b) { return a.value < b.value; });
  StoreOption(control, width, smallest->value);
  return NumberValue(smallest - list.entries.begin());
}

Value ControlValue(MENU_ITEM& item) {
  const CONTROL_INFO& control = *item.control;
  switch (control.type) {
    case CONTROL_TYPE_TEXT: return TextOf(control.hii_handle, OpcodeWord(control, kTextSecondOffset));
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME: return DateOrTimeValue(control);
    case CONTROL_TYPE_ONE_OF: return OneOfIndex(item);
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_NUMERIC: {
      const Buffer bytes = StoredBytes(control, std::min<size_t>(GetIfrStorageWidth(control.Opcode()), 8));
      if (bytes.empty()) return {};
      return NumberValue(LittleEndian(bytes));
    }
    case CONTROL_TYPE_STRING: return StoredText(control);
    case CONTROL_TYPE_PASSWORD: return std::u16string();  // Never read back from storage: an empty text of any room.
    default: return {};
  }
}

Value EngineItemValue(MENU_ITEM& item) {
  if (item.subtype == engine_item::kIndicator) {
    const auto* indicator = item.DataAs<INDICATOR_DATA>();
    if (!indicator || indicator->form_id != gCurrentFormId) return {};
    if (auto text = GetIndicatorText(indicator->prompt_id, indicator->mark)) return std::move(*text);
    return {};
  }
  if (!item.control) return {};
  switch (item.subtype) {
    case engine_item::kPrompt:
    case engine_item::kPlainPrompt: return PromptText(*item.control);
    case engine_item::kHelp: return TextOf(item.control->hii_handle, GetIfrHelpId(item.control->Opcode()));
    case engine_item::kValue: return ControlValue(item);
    default: return {};
  }
}

TagList CachedBootOrder() {
  const Buffer order = GetCachedVariable(var::kBootOrder);
  const std::vector<UINT16> numbers = ReadArray<UINT16>(order);
  return TagList(numbers.begin(), numbers.end());
}

Value EditedTimeField(ItemSubtype subtype) {
  const EFI_TIME& time = gEditedTime;
  const std::array<UINT16, 6> fields = {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second};
  return NumberValue(fields[subtype - graphical_item::kEditedYear]);
}

Value GraphicalItemValue(MENU_ITEM& item) {
  using namespace graphical_item;
  ITEM_DATA* data = item.data.get();
  const UINT32 word = data ? data->text_or_value : 0;
  const ItemSubtype subtype = item.subtype;
  if (subtype >= kEditedYear && subtype <= kEditedSecond) return EditedTimeField(subtype);
  if (subtype >= kFixedAddressFirst && subtype <= kFixedAddressLast) {
    return NumberValue(gFixedIpOctets[subtype - kFixedAddressFirst]);
  }
  if (subtype >= kSetupText && subtype <= kBbsPrioritiesText) return std::u16string(kFixedTexts[subtype - kSetupText]);
  switch (subtype) {
    case kFormLink: {
      const auto* link = item.DataAs<FORM_LINK_DATA>();
      const PAGE_INFO* page = link ? FindPageByFormSet(link->form_id, link->formset) : nullptr;
      return page ? TextOf(page->hii_handle, page->title_id) : Value();
    }
    case kTitleText:
    case kText:
    case kActionText:
    case kActionText2:
    case kCaption:
    case kBootNowItem: return OwnText(word & 0xFFFF);
    case kSpacer:
    case kBlank: return {};
    case kBackRow: {
      const auto* row = item.DataAs<BACK_ROW_DATA>();
      return row ? Value(BuildPagePathTitle(row->page)) : Value();
    }
    case kTextList:
    case kOtherTextList: return std::u16string();
    case kEditBoxText: return gEditBoxBuffer.substr(0, gEditBoxSize);
    case kValueList: {
      auto* list = item.DataAs<LIST_ITEM_DATA>();
      if (!list) return {};
      if (list->on_list) list->on_list(item, kFillListTexts);
      return NumberValue(list->value);
    }
    case kFrontPageOrder: return gFrontPageOrder;
    case kPppoeAccount: return gPppoeAccount;
    case kPppoePassword: return gPppoePassword;
    case kBootOrder: return CachedBootOrder();
    case kBootOptionName: {
      auto name = BootOptionName(static_cast<UINT16>(word));
      return name ? Value(std::move(*name)) : Value();
    }
    case kProgress: return ProgressDialogValue();
    case kPackageText: {
      const auto* text = item.DataAs<PACKAGE_TEXT_DATA>();
      if (!text) return {};
      const auto found = GetHiiString(text->package, text->string);
      return found ? Value(StripAnsiEscapes(*found)) : Value();
    }
    case kChoice: {
      const auto* choice = item.DataAs<CHOICE_DATA>();
      return choice ? NumberValue(choice->selection) : Value();
    }
    case kByteValue:
    case kByteValueNotified: return NumberValue(static_cast<UINT8>(word));
    default: return OwnText(subtype & 0xFFFF);
  }
}

// The engine names no verdict 2; it counts as suppressed wherever it comes from.
constexpr int kAlsoSuppressed = 2;

// A lock greys out a control, but not a text of another package that only follows the control's conditions.
WidgetState StateOfCondition(const CONTROL_INFO& control, bool follows_lock) {
  switch (static_cast<int>(CheckControlCondition(control))) {
    case COND_NONE:
      return follows_lock && (control.flags & CONTROL_FLAG_READ_ONLY) ? WidgetState::Disabled : WidgetState::Normal;
    case COND_SUPPRESS:
    case kAlsoSuppressed: return WidgetState::Hidden;
    case COND_GRAYOUT: return WidgetState::Disabled;
    default: return WidgetState::Normal;
  }
}

// The control whose conditions decide the item's state.
const CONTROL_INFO* StateControl(const MENU_ITEM& item) {
  if (item.category == ItemCategory::Engine) {
    switch (item.subtype) {
      case engine_item::kPrompt:
      case engine_item::kHelp:
      case engine_item::kValue:
      case engine_item::kControlRow:
      case engine_item::kPlainPrompt: return item.control.get();
      case engine_item::kIndicator: {
        const auto* indicator = item.DataAs<INDICATOR_DATA>();
        return indicator ? indicator->control.get() : nullptr;
      }
      default: return nullptr;
    }
  }
  if (item.IsGraphical(graphical_item::kPackageText)) {
    const auto* text = item.DataAs<PACKAGE_TEXT_DATA>();
    return text ? text->control.get() : nullptr;
  }
  return nullptr;
}

}  // namespace

Value GetItemValue(MENU_ITEM& item) {
  switch (item.category) {
    case ItemCategory::Engine: return EngineItemValue(item);
    case ItemCategory::Graphical: return GraphicalItemValue(item);
    default: return {};
  }
}

WidgetState GetItemState(const MENU_ITEM& item) {
  const CONTROL_INFO* control = StateControl(item);
  return control ? StateOfCondition(*control, !item.IsGraphical(graphical_item::kPackageText)) : WidgetState::Normal;
}
