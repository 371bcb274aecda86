// How a setting reads in the two lists of settings, the change log and the settings listing: which questions are
// listed, their prompts, their values as text, and the time stamp that heads a list.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/forms/question_options.h"
#include "engine/setup_data.h"
#include "gui/menu/menu_types.h"
#include "platform/bytes.h"
#include "platform/uefi/system_table.h"

// A line is cut to the characters that fit a 100-character buffer with its terminator.
inline constexpr size_t kMaxLineLength = 99;

// Whether a question is a setting that the lists of settings name: a one-of, check box, numeric or string that is
// shown (or only greyed) and not special.
bool IsListedSetting(const CONTROL_INFO& control);

// Calls `visit` with each listed setting of the pages that `takes_page` accepts, in page order. A condition may call a
// driver, which may change the page list: each page's controls are held while they are looked at.
template <typename TakesPage, typename Visit>
void ForEachListedSetting(TakesPage takes_page, Visit visit) {
  for (size_t id = 0; id < gSetupData.pages.size(); ++id) {
    const PAGE_INFO* page = GetPageInfo(id);
    if (!page || !takes_page(*page)) continue;
    const std::vector<ControlPtr> controls = page->controls;
    for (const ControlPtr& control : controls) {
      if (IsListedSetting(*control)) visit(*control);
    }
  }
}
// The question's prompt without the blanks around it.
std::u16string PromptOf(const CONTROL_INFO& control);

// A stored value as a number, least significant byte first, of at most eight bytes.
UINT64 StoredNumber(Bytes value);
// A stored string value, up to its terminator and never past the value's end.
std::u16string StoredText(Bytes value);
// The values of the options, in their order.
std::vector<UINT64> OptionValues(const IfrOptionList& list);
// The index of the control's working value among `values`, 0 when it is none of them.
UINT16 FindOptionIndex(const CONTROL_INFO& control, std::span<const UINT64> values);
// Whether a numeric question shows its value in hexadecimal.
bool ShowsHexadecimal(const CONTROL_INFO& control);
// "%x" for base 16, "%d" for any other.
std::u16string FormatNumericValue(UINT8 base, UINT64 value);
void TrimLeadingBlanks(std::u16string& text);

// "[YYYY/MM/DD hh:mm:ss]".
std::u16string TimeStampText(const EFI_TIME& time);
