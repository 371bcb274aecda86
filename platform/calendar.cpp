#include "platform/calendar.h"

// Zeller's congruence. Its year starts in March, so that the leap day comes last.
unsigned GetDayOfWeek(const EFI_TIME& date) {
  const bool counts_to_previous_year = date.Month <= 2;
  const unsigned month = counts_to_previous_year ? date.Month + 10u : date.Month - 2u;
  const unsigned full_year = counts_to_previous_year ? date.Year - 1u : date.Year;
  const unsigned century = full_year / 100;
  const unsigned year = full_year % 100;
  return (date.Day + (13 * month - 1) / 5 + year + year / 4 + century / 4 + 5 * century) % 7;
}
