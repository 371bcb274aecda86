// The real-time clock and its alarm, running on virtual time.
#include "tests/sim/core/core.h"

namespace sim {
namespace {

using namespace std::chrono;

sys_time<Duration> gPowerOnTime = sys_days(2024y / March / 15) + 10h + 20min + 30s;
EFI_TIME gAlarm{.Year = 2024, .Month = 3, .Day = 15};
bool gAlarmEnabled = false;

year_month_day DateOf(const EFI_TIME& time) { return year(time.Year) / time.Month / time.Day; }

bool IsValid(const EFI_TIME* time) {
  return time && time->Year >= 1998 && time->Year <= 2099 && DateOf(*time).ok() && time->Hour < 24 &&
         time->Minute < 60 && time->Second < 60;
}

EFI_STATUS EFIAPI GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) {
  if (!time) return EFI_INVALID_PARAMETER;
  const auto now = floor<seconds>(gPowerOnTime + Now());
  const year_month_day date(floor<days>(now));
  const hh_mm_ss clock(now - floor<days>(now));
  *time = {.Year = static_cast<UINT16>(static_cast<int>(date.year())),
           .Month = static_cast<UINT8>(static_cast<unsigned>(date.month())),
           .Day = static_cast<UINT8>(static_cast<unsigned>(date.day())),
           .Hour = static_cast<UINT8>(clock.hours().count()),
           .Minute = static_cast<UINT8>(clock.minutes().count()),
           .Second = static_cast<UINT8>(clock.seconds().count()),
           .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
  if (capabilities) *capabilities = {.Resolution = 1};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTime(const EFI_TIME* time) {
  if (!IsValid(time)) return EFI_INVALID_PARAMETER;
  gPowerOnTime = sys_days(DateOf(*time)) + hours(time->Hour) + minutes(time->Minute) + seconds(time->Second) - Now();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
  if (!enabled || !pending || !time) return EFI_INVALID_PARAMETER;
  *enabled = gAlarmEnabled;
  *pending = false;
  *time = gAlarm;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
  if (enable && !IsValid(time)) return EFI_INVALID_PARAMETER;
  gAlarmEnabled = enable;
  if (enable) gAlarm = *time;
  return EFI_SUCCESS;
}

}  // namespace

void ProvideCalendar(EFI_RUNTIME_SERVICES& services) {
  services.GetTime = GetTime;
  services.SetTime = SetTime;
  services.GetWakeupTime = GetWakeupTime;
  services.SetWakeupTime = SetWakeupTime;
}

}  // namespace sim
