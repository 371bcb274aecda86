#include "gui/menu/bound_values.h"

#include "engine/forms/ifr_access.h"
#include "engine/text/hii_strings.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/engine_pages.h"
#include "gui/pages/network_fields.h"

namespace {

constexpr UINT16 kFirstYear = 1970;
constexpr UINT16 kLastYear = 2999;
constexpr UINT64 kLastOctet = 255;
// The first octet of an address, a gateway or a name server leaves out the multicast and reserved classes.
constexpr UINT64 kLastFirstOctet = 223;

std::u16string OptionText(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  if (id == kNoText) return {};
  return GetHiiString(package, id).value_or(std::u16string());
}

BoundValue EngineOptions(MENU_ITEM& item) {
  BuildOptionList(item);
  OptionList list;
  for (const OPTION_ENTRY& entry : item.options->entries) {
    list.texts.push_back(OptionText(item.options->package, entry.text_id));
  }
  return list;
}

LengthLimits IfrLengths(const CONTROL_INFO& control) {
  return {static_cast<int>(GetIfrMinimum(control.Opcode())), static_cast<int>(GetIfrMaximum(control.Opcode()))};
}

UINT64 SignExtended(UINT64 value, size_t width) {
  const unsigned shift = 64 - 8 * static_cast<unsigned>(width);
  return static_cast<UINT64>(static_cast<INT64>(value << shift) >> shift);
}

BoundValue EngineRange(const CONTROL_INFO& control) {
  const Bytes opcode = control.Opcode();
  const size_t width = GetIfrStorageWidth(opcode);
  const DisplayFormat format = NumericDisplayOf(control);
  if (!NumericRangeStyle(width, format)) return {};
  NumericRange range{
      .minimum = GetIfrMinimum(opcode), .maximum = GetIfrMaximum(opcode), .step = GetIfrStep(opcode), .format = format};
  if (format == DisplayFormat::SignedDecimal) {
    range.minimum = SignExtended(range.minimum, width);
    range.maximum = SignExtended(range.maximum, width);
  }
  return range;
}

BoundValue EngineBoundValue(MENU_ITEM& item) {
  const CONTROL_INFO& control = *item.control;
  if (item.subtype == engine_item::kValue) {
    switch (control.type) {
      case CONTROL_TYPE_ONE_OF: return EngineOptions(item);
      case CONTROL_TYPE_NUMERIC: return EngineRange(control);
      case CONTROL_TYPE_PASSWORD:
      case CONTROL_TYPE_STRING: return IfrLengths(control);
      default: return {};
    }
  }
  if (item.subtype == engine_item::kPrompt && control.type == CONTROL_TYPE_PASSWORD) return IfrLengths(control);
  return {};
}

NumericRange Counting(UINT64 first, UINT64 last) {
  return {.minimum = first, .maximum = last, .step = 1, .format = DisplayFormat::SignedDecimal};
}

std::optional<NumericRange> EditedTimeRange(ItemSubtype subtype) {
  switch (subtype - graphical_item::kEditedYear) {
    case 0: return Counting(kFirstYear, kLastYear);
    case 1: return Counting(1, 12);
    case 2: return Counting(1, DaysInMonth(gEditedTime.Year, gEditedTime.Month));
    case 3: return Counting(0, 23);
    default: return Counting(0, 59);
  }
}

// What a list's handler has filled in.
OptionList FilledTexts(MENU_ITEM& item, LIST_ITEM_DATA& list) {
  if (list.on_list) list.on_list(item, kFillListTexts);
  return {.texts = list.texts};
}

OptionList ChoiceTexts(const CHOICE_DATA& choice) {
  if (!choice.texts.empty()) return {.texts = choice.texts};
  OptionList list;
  for (const EFI_STRING_ID id : choice.text_ids) list.texts.push_back(OptionText(choice.package, id));
  return list;
}

BoundValue GraphicalBoundValue(MENU_NODE& node) {
  using namespace graphical_item;
  MENU_ITEM& item = *node.item;
  const ItemSubtype subtype = item.subtype;
  const bool is_list = node.bound_kind == ValueStyle::List;
  if (subtype == kChoice && is_list) {
    const auto* choice = item.DataAs<CHOICE_DATA>();
    return choice ? BoundValue(ChoiceTexts(*choice)) : BoundValue();
  }
  if ((subtype == kTextList || subtype == kOtherTextList || subtype == kValueList) && is_list) {
    auto* list = item.DataAs<LIST_ITEM_DATA>();
    return list ? BoundValue(FilledTexts(item, *list)) : BoundValue();
  }
  switch (subtype) {
    case kEditBoxText: return LengthLimits{0, static_cast<int>(gEditBoxSize)};
    case kPppoeAccount:
    case kPppoePassword: return LengthLimits{0, static_cast<int>(kPppoeFieldLength)};
    default: break;
  }
  // The fields of the date and time page are told apart from other uses of these items by their 16-bit signed value
  // type, which is the number (111) that these pages give them.
  if (subtype >= kEditedYear && subtype <= kEditedSecond && node.value_type == ValueType::Signed16) {
    return *EditedTimeRange(subtype);
  }
  if (subtype >= kFixedAddressFirst && subtype <= kFixedAddressLast) {
    const unsigned field = (subtype - kFixedAddressFirst) / 4;
    const bool first_octet = (subtype - kFixedAddressFirst) % 4 == 0;
    const bool may_not_be_multicast = field == 0 || field == 2 || field == 3;  // Not the mask.
    return Counting(0, first_octet && may_not_be_multicast ? kLastFirstOctet : kLastOctet);
  }
  return {};
}

}  // namespace

DisplayFormat NumericDisplayOf(const CONTROL_INFO& control) {
  const Bytes opcode = control.Opcode();
  if (opcode.empty() || opcode[0] != static_cast<UINT8>(IfrOp::Numeric)) return DisplayFormat::Hexadecimal;
  const UINT8 flags = ReadAt<UINT8>(opcode, offsetof(EFI_IFR_NUMERIC, Flags)).value_or(0);
  switch (flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC: return DisplayFormat::SignedDecimal;
    case EFI_IFR_DISPLAY_UINT_DEC: return DisplayFormat::UnsignedDecimal;
    default: return DisplayFormat::Hexadecimal;
  }
}

std::optional<ValueStyle> NumericRangeStyle(size_t width, DisplayFormat format) {
  const bool is_signed = format == DisplayFormat::SignedDecimal;
  switch (width) {
    case 1: return is_signed ? ValueStyle::Signed8Range : ValueStyle::Unsigned8Range;
    case 2: return is_signed ? ValueStyle::Signed16Range : ValueStyle::Unsigned16Range;
    case 4: return is_signed ? ValueStyle::Signed32Range : ValueStyle::Unsigned32Range;
    case 8: return is_signed ? ValueStyle::Signed64Range : ValueStyle::Unsigned64Range;
    default: return std::nullopt;
  }
}

UINT8 DaysInMonth(UINT16 year, UINT8 month) {
  static constexpr UINT8 kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

BoundValue BuildBoundValue(MENU_NODE& node) {
  if (!node.HasItem()) return {};
  MENU_ITEM& item = *node.item;
  // The option popup's list borrows an engine one-of, but offers only the options that the popup was given: that rule
  // goes before the engine item's own.
  if (item.category == ItemCategory::Engine && item.control) {
    if (node.bound_kind == ValueStyle::List && node.record_id == record_id::kOptionPopupList) {
      return OptionList{.texts = OfferedOptionTexts()};
    }
    return EngineBoundValue(item);
  }
  if (node.bound_kind == ValueStyle::List && node.record_id == record_id::kOptionPopupList) {
    return OptionList{.texts = OfferedOptionTexts()};
  }
  if (item.category == ItemCategory::Graphical) return GraphicalBoundValue(node);
  return {};
}
