#include "gui/profiles/settings_listing.h"

#include <algorithm>
#include <array>

#include "engine/expressions/conditions.h"
#include "engine/forms/question_options.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/questions.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "gui/exit/setting_texts.h"
#include "gui/menu/engine_pages.h"
#include "platform/print.h"

namespace {

// Pages whose questions are bookkeeping or actions rather than settings.
constexpr std::array<EFI_FORM_ID, 13> kUnlistedForms = {10075, 10005, 10074, 10039, 10025, 10022, 10023,
                                                        10024, 10251, 10267, 10026, 10027, 10477};
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr std::u16string_view kLineEnd = u"\r\n";

bool TakesPage(const PAGE_INFO& page) {
  if (!page.IsLive() || page.form_id == 0 || (page.flags & PAGE_FLAG_FOREIGN)) return false;
  if (page.formset_index >= gSetupData.formsets.size()) return false;
  if (gSetupData.formsets[page.formset_index].guid != kMainSetupFormsetGuid) return false;
  return std::ranges::find(kUnlistedForms, page.form_id) == kUnlistedForms.end();
}

std::optional<std::u16string> ValueText(const CONTROL_INFO& control, const ValuePlace& place) {
  switch (control.type) {
    case CONTROL_TYPE_ONE_OF:
    case CONTROL_TYPE_CHECKBOX: {
      const IfrOptionList list = GetIfrOptionList(control);
      if (list.options.empty()) return std::nullopt;
      const IfrOption& chosen = list.options[FindOptionIndex(control, OptionValues(list))];
      return StripAnsiEscapes(GetHiiString(list.package, chosen.text_id).value_or(u""));
    }
    case CONTROL_TYPE_NUMERIC:
      return FormatNumericValue(ShowsHexadecimal(control) ? 16 : 10, StoredNumber(GetCachedValue(place)));
    // A string is listed up to its terminator, and never past the room that the question gives it.
    default: return StripAnsiEscapes(StoredText(GetCachedValue(place)));
  }
}

}  // namespace

std::vector<std::u16string> ListCurrentSettings() {
  std::vector<std::u16string> lines;
  ForEachListedSetting(TakesPage, [&lines](const CONTROL_INFO& control) {
    const auto place = GetValuePlace(control);
    if (!place || place->width == 0) return;
    const auto value = ValueText(control, *place);
    if (!value) return;
    std::u16string line = Format(u"%s [%s]", PromptOf(control), *value);
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    lines.push_back(std::move(line));
  });
  return lines;
}

std::u16string BuildSettingsListing(const std::vector<std::u16string>& lines, const EFI_TIME& time) {
  if (lines.empty()) return {};
  std::u16string text(1, kByteOrderMark);
  text += TimeStampText(time);
  text += kLineEnd;
  for (const std::u16string& line : lines) text.append(line).append(kLineEnd);
  return text;
}
