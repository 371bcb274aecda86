// Asks for a boot flow as a board's driver would: the variable is volatile, so a test cannot put it into the flash.
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"

EFI_STATUS KeepRetryingEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootTime, BytesOf(BootFlow::KeepRetrying));
}
