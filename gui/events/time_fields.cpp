// The fields of the date and time page: what the user typed is kept within the field's range, and the day within
// its month, whichever field changed.

#include <algorithm>

#include "gui/events/menu_events.h"
#include "gui/menu/bound_values.h"

namespace {

// The years that the board's clock can hold.
constexpr UINT16 kFirstYear = 1998;
constexpr UINT16 kLastYear = 2097;
constexpr UINT16 kLastMonth = 12;
constexpr UINT16 kLastHour = 23;
constexpr UINT16 kLastMinuteOrSecond = 59;

enum class TimeField : ItemSubtype { Year, Month, Day, Hour, Minute, Second };

UINT8 WithinRange(UINT16 typed, UINT16 first, UINT16 last) {
  return static_cast<UINT8>(std::clamp(typed, first, last));
}

// A time field past its end starts again at 0.
UINT8 Wrapped(UINT16 typed, UINT16 last) { return typed > last ? 0 : static_cast<UINT8>(typed); }

// The day may lie past the end of its month once the month or the year changed, and the clock refuses such a date.
void KeepDayInMonth(EFI_TIME& time) { time.Day = std::min(time.Day, DaysInMonth(time.Year, time.Month)); }

}  // namespace

void StoreEditedTimeField(EFI_TIME& time, ItemSubtype field, UINT16 typed) {
  if (field < graphical_item::kEditedYear || field > graphical_item::kEditedSecond) return;
  switch (static_cast<TimeField>(field - graphical_item::kEditedYear)) {
    case TimeField::Year:
      time.Year = std::clamp(typed, kFirstYear, kLastYear);
      KeepDayInMonth(time);
      break;
    case TimeField::Month:
      time.Month = WithinRange(typed, 1, kLastMonth);
      KeepDayInMonth(time);
      break;
    case TimeField::Day: time.Day = WithinRange(typed, 1, DaysInMonth(time.Year, time.Month)); break;
    case TimeField::Hour: time.Hour = Wrapped(typed, kLastHour); break;
    case TimeField::Minute: time.Minute = Wrapped(typed, kLastMinuteOrSecond); break;
    case TimeField::Second: time.Second = Wrapped(typed, kLastMinuteOrSecond); break;
  }
}
