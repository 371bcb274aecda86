// Raises a processor exception as soon as it is dispatched.
#include "platform/uefi/system_table.h"

EFI_STATUS CrashEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  __builtin_trap();  // The line to blame.
}
