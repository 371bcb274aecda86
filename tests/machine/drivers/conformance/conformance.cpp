// Puts the simulated firmware's conformance checks to the real one. A driver's entry runs at application priority.
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/uefi/system_table.h"
#include "tests/sim/conformance/checks.h"

EFI_STATUS ConformanceEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  for (const conformance::Check& check : conformance::AllChecks()) {
    Trace("conformance: %a expects <%a> got <%a>\n", check.name, check.answer, check.ask());
  }
  Trace("conformance: done\n");
  hardware::Halt();
}
