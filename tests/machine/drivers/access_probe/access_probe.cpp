// Traces how far the POST flow has come, and the access level, which no operating system can read.
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/protocols/post_milestones.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/system_access.h"

namespace {

Event gTimeoutBegins;
Event gSetupReturned;
Event gReadyToBoot;

void EFIAPI TraceText(EFI_EVENT, void* text) { Trace("access probe: %a\n", static_cast<const char*>(text)); }

void EFIAPI TraceAccess(EFI_EVENT, void*) {
  Trace("access probe: SystemAccess=%d\n", ReadVariableAs<UINT8>(kSystemAccessName, kSystemAccessGuid).value_or(9));
}

}  // namespace

EFI_STATUS AccessProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  gTimeoutBegins.CreateProtocolNotify(kTimeoutBeginsGuid, TraceText, const_cast<char*>("waiting for a key"));
  gSetupReturned.CreateProtocolNotify(kSetupReturnedGuid, TraceText, const_cast<char*>("setup was entered"));
  return gReadyToBoot.CreateInGroup(kReadyToBootEventGroupGuid, TPL_CALLBACK, TraceAccess);
}
