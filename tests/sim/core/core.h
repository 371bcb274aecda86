// What the parts of the simulated firmware need of each other.
#pragma once

#include <optional>
#include <utility>

#include "tests/sim/firmware.h"

namespace sim {

// Ends the process: the caller did what real firmware does not survive.
[[noreturn]] void Misuse(const std::string& what);

// Misuse when `service` is called above the priority that UEFI allows for it.
void RequireTpl(EFI_TPL highest, const char* service);
EFI_TPL Tpl();

Duration Now();
// Lets time pass. Timers fire, and the test may get control.
void Advance(Duration time);
// Hands control to the test for good.
[[noreturn]] void EndRun(Outcome outcome);

std::optional<Duration> NextTimerDue();
void FireDueTimers();
void ForgetRegistrations(EFI_EVENT event);

// What lasts without power.
std::vector<Variable> NonVolatileVariables();
void ReplaceVariables(std::vector<Variable> variables);

// Each fills in its members of the tables, or installs its protocol.
void ProvideEvents(EFI_BOOT_SERVICES& services);
void ProvideMemory(EFI_BOOT_SERVICES& services);
void ProvideHandles(EFI_BOOT_SERVICES& services);
void ProvideImages(EFI_BOOT_SERVICES& services);
void ProvideVariables(EFI_RUNTIME_SERVICES& services);
void ProvideCalendar(EFI_RUNTIME_SERVICES& services);
void InstallVolume();
void InstallTextServices();

}  // namespace sim
