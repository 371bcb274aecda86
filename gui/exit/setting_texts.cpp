/*
 * Decides which setup questions count as listed settings and turns their stored bytes into
 * prompts, numbers, texts and option indexes. Numbers are read through one little-endian
 * conversion, so a stored value and an option value can be compared directly. Failed lookups give
 * an empty text or index 0 rather than an error.
 */
#include "gui/exit/setting_texts.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/values/questions.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "platform/print.h"

namespace {

// The special-condition value of a control that has none.
constexpr UINT16 kNoSpecialCondition = 0xFFFE;

constexpr UINT8 kNumericFlagsOffset = offsetof(EFI_IFR_NUMERIC, Flags);

}  // namespace

bool IsListedSetting(const CONTROL_INFO& control) {
  switch (control.type) {
    case CONTROL_TYPE_ONE_OF:
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_NUMERIC:
    case CONTROL_TYPE_STRING: break;
    default: return false;
  }
  if (!control.Condition().empty()) {
    const CONTROL_CONDITION condition = CheckControlCondition(control);
    // A grayed-out question is still listed; any other condition in force drops it.
    if (condition != COND_NONE && condition != COND_GRAYOUT) return false;
  }
  return GetSpecialConditionValue(control) == kNoSpecialCondition;
}

std::u16string PromptOf(const CONTROL_INFO& control) {
  std::u16string prompt = GetHiiString(control.hii_handle, control.prompt_id).value_or(u"");
  // For a prompt of blanks only, the search gives npos, and adding 1 wraps to 0, so everything is
  // erased.
  prompt.erase(prompt.find_last_not_of(u' ') + 1);
  TrimLeadingBlanks(prompt);
  return prompt;
}

UINT64 StoredNumber(Bytes value) {
  UINT64 number = 0;
  // Goes from the highest byte down: 34 12 becomes 0x1234. Bytes past the eighth are ignored, and
  // an empty value gives 0.
  for (size_t i = std::min<size_t>(value.size(), sizeof(number)); i-- > 0;) number = number << 8 | value[i];
  return number;
}

std::u16string StoredText(Bytes value) {
  const std::vector<CHAR16> characters = ReadArray<CHAR16>(value);
  std::u16string text(characters.begin(), characters.end());
  // Without a NUL, find gives npos and the minimum keeps the whole text.
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

std::vector<UINT64> OptionValues(const IfrOptionList& list) {
  std::vector<UINT64> values;
  for (const IfrOption& option : list.options) values.push_back(option.value);
  return values;
}

UINT16 FindOptionIndex(const CONTROL_INFO& control, std::span<const UINT64> values) {
  const auto place = GetValuePlace(control);
  if (!place) return 0;
  Buffer now(place->width);
  // Index 0 also stands for a failed read or an unknown value, so callers cannot tell these from
  // the first option. With options 1, 3, 5 and a stored 3 the result is 1.
  if (EFI_ERROR(GetVariableValue(place->variable, place->offset, now))) return 0;
  const auto found = std::ranges::find(values, StoredNumber(now));
  return found == values.end() ? 0 : static_cast<UINT16>(found - values.begin());
}

bool ShowsHexadecimal(const CONTROL_INFO& control) {
  const Bytes opcode = control.Opcode();
  // The length test must come first, as a short opcode has no flags byte to read.
  return opcode.size() > kNumericFlagsOffset &&
         (opcode[kNumericFlagsOffset] & EFI_IFR_DISPLAY) == EFI_IFR_DISPLAY_UINT_HEX;
}

std::u16string FormatNumericValue(UINT8 base, UINT64 value) {
  return FormatList(base == 16 ? u"%lx" : u"%ld", {value});
}

void TrimLeadingBlanks(std::u16string& text) { text.erase(0, std::min(text.find_first_not_of(u' '), text.size())); }

std::u16string TimeStampText(const EFI_TIME& time) {
  return FormatList(u"[%02d/%02d/%02d %02d:%02d:%02d]",
                    {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second});
}
