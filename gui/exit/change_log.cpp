// The list of changes since the setup was entered, the pending log text made from it, and the save that writes both.
#include "gui/exit/change_log.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/question_options.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/questions.h"
#include "engine/values/save.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/message_box.h"
#include "gui/easy/easy_state.h"
#include "gui/exit/setting_texts.h"
#include "gui/favorites/favorites.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/front_pages.h"
#include "gui/session/session.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/host.h"

namespace {

// The other form set whose questions the log lists beside the main one.
constexpr EFI_GUID kSecondSetupFormsetGuid = Guid("B04535E3-3004-4946-9EB7-149428983053");
// A platform form set's page that is listed all the same.
constexpr EFI_FORM_ID kListedPlatformForm = 0x7000;
// Pages whose questions are bookkeeping rather than settings.
constexpr EFI_FORM_ID kUnlistedForms[] = {10075, 10005, 10074, 10039, 10025, 10022, 10023, 10024, 10251, 10267};
bool TakesPage(const PAGE_INFO& page) {
  if (!page.IsLive() || page.form_id == 0) return false;
  if ((page.flags & PAGE_FLAG_FOREIGN) && page.form_id != kListedPlatformForm) return false;
  if (page.formset_index >= gSetupData.formsets.size()) return false;
  const EFI_GUID& formset = gSetupData.formsets[page.formset_index].guid;
  if (formset != kMainSetupFormsetGuid && formset != kSecondSetupFormsetGuid) return false;
  return std::ranges::find(kUnlistedForms, page.form_id) == std::end(kUnlistedForms);
}

// The bytes that the question had at the first entry into the graphical setup; zeros where that copy has none.
Buffer SessionStartValue(const ValuePlace& place) {
  Buffer value(place.width);
  if (place.variable >= gSessionStartValues.size()) return value;
  const Buffer& start = gSessionStartValues[place.variable];
  for (size_t i = 0; i < place.width && place.offset + i < start.size(); ++i) value[i] = start[place.offset + i];
  return value;
}

std::u16string OptionText(const IfrOptionList& list, UINT16 index) {
  return GetHiiString(list.package, list.options[index].text_id).value_or(u"");
}

struct ValueTexts {
  std::u16string old_text;
  std::u16string new_text;
};

std::optional<ValueTexts> DescribeChange(const CONTROL_INFO& control, const ValuePlace& place) {
  Buffer now(place.width);
  if (EFI_ERROR(GetVariableValue(place.variable, place.offset, now))) return std::nullopt;
  const Buffer before = SessionStartValue(place);
  switch (control.type) {
    case CONTROL_TYPE_ONE_OF:
    case CONTROL_TYPE_CHECKBOX: {
      const IfrOptionList list = GetIfrOptionList(control);
      if (list.options.empty()) return std::nullopt;
      const std::vector<UINT64> values = OptionValues(list);
      const auto old_at = std::ranges::find(values, StoredNumber(before));
      const UINT16 old_index = old_at == values.end() ? 0 : static_cast<UINT16>(old_at - values.begin());
      return ValueTexts{OptionText(list, old_index), OptionText(list, FindOptionIndex(control, values))};
    }
    case CONTROL_TYPE_NUMERIC: {
      const UINT8 base = ShowsHexadecimal(control) ? 16 : 10;
      return ValueTexts{FormatNumericValue(base, StoredNumber(before)), FormatNumericValue(base, StoredNumber(now))};
    }
    default: return ValueTexts{StoredText(before), StoredText(now)};
  }
}

void ListChange(const CONTROL_INFO& control) {
  const auto place = GetValuePlace(control);
  if (!place || place->width == 0) return;
  const auto texts = DescribeChange(control, *place);
  if (!texts || texts->old_text == texts->new_text) return;
  std::u16string line = FormatList(
      u"%s [%s]->[%s]", {std::u16string_view(PromptOf(control)), std::u16string_view(StripAnsiEscapes(texts->old_text)),
                         std::u16string_view(StripAnsiEscapes(texts->new_text))});
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  if (!IsChangeListed(line)) gChangeLines.push_back(std::move(line));
}

std::u16string TimeStampLine() {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) now = {};
  return TimeStampText(now);
}

void AppendLine(std::u16string& log, std::u16string_view line) {
  log.append(line);
  log.push_back(u'\0');
}

}  // namespace

bool IsChangeListed(const std::u16string& line) { return std::ranges::find(gChangeLines, line) != gChangeLines.end(); }

void BuildChangeList() {
  gChangeLines.clear();
  ForEachListedSetting(TakesPage, ListChange);

  // The pending text is what is changed now: a change that was reverted or a list that was cancelled leaves nothing.
  gPendingLog.clear();
  if (gChangeLines.empty()) return;
  AppendLine(gPendingLog, TimeStampLine());
  for (const std::u16string& line : gChangeLines) AppendLine(gPendingLog, line);
}

std::vector<std::u16string> SplitEventLog(Bytes stored) {
  // The value is written by whoever may write variables: it need not end in a NUL, nor hold whole characters.
  const std::vector<CHAR16> characters = ReadArray<CHAR16>(stored);
  const std::u16string text(characters.begin(), characters.end());
  std::vector<std::u16string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u'\0', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

// The change log and the favourites go once the values are saved; a write of them that fails keeps the user in the
// setup too, where a second save writes them again.
EFI_STATUS StoreLogAndFavorites() {
  if (!gPendingLog.empty()) {
    const EFI_STATUS status =
        WriteVariable(kBiosEventLogName, kSetupVendorGuid, kStoredRuntime, ElementBytes(gPendingLog));
    if (EFI_ERROR(status)) return status;
    gPendingLog.clear();
  }
  if (!gFavoriteList) return EFI_SUCCESS;
  const size_t count = std::min<size_t>(std::max(gFavoriteCount, 0), gFavoriteList->size());
  return WriteVariable(kFavoritesName, kSetupVendorGuid, kStoredRuntime,
                       ElementBytes(std::span<const FAVORITE_ENTRY>(gFavoriteList->data(), count)));
}

}  // namespace

void SaveAndResetConfirmed(MENU_ITEM& item, const Value*) {
  if (&item == kNoItem) return;
  if (gCurrentPage && gCurrentPage == gEasyPage) {
    SetSystemTuningMode(gTuningMode);
    CopyQyBootOrderToCache();
  }
  SaveFrontPageLayout();
  // Nothing is logged or reset until the values are saved: a form that forbids the save, or a failed write, keeps the
  // user in the setup with every change.
  EFI_STATUS status = SaveAllValues();
  if (!EFI_ERROR(status)) status = StoreLogAndFavorites();
  if (EFI_ERROR(status)) {
    if (status != EFI_ABORTED) {
      const std::u16string text = FormatList(ToolkitText(str::kSaveFailed), {FormatArgument(status)});
      ShowMessageBoxText(str::kErrorTitle, text, kMessageBoxOk, nullptr);
    }
    return ShowPage(gCurrentPage, gCurrentItem);
  }
  CApplication::GetInstance().Quit();
  gResetRequired = true;
}
