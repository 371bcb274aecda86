#include "boot/post/notice.h"

#include "boot/post/boot_flows.h"
#include "engine/events.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/post_status.h"
#include "platform/protocols/post_milestones.h"
#include "platform/protocols/post_notice.h"
#include "platform/variables.h"
#include "platform/variables/cmos_failure.h"
#include "platform/variables/setup.h"

namespace {

// Returns whether the user must answer it.
bool ShowNotice(POST_NOTICE_PROTOCOL& notice) {
  bool wait_on_error = false;
  if (ReadStoredBootFlow() == BootFlow::FastBoot) {
    const auto setup = ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid);
    if (setup && setup->fast_boot && setup->fast_boot_level != FastBootLevel::Silent) notice.Show();
    notice.Pending = 0;
    wait_on_error = setup && setup->wait_on_post_error == 1 && setup->post_error == kPostErrorNeedsAnswer;
  } else {
    notice.Show();
  }
  const auto* check = LocateProtocol<POST_NOTICE_CHECK_PROTOCOL>();
  return check && check->Check(&notice) == EFI_SUCCESS &&
         (notice.Pending == 1 || notice.PendingAlways == 1 || wait_on_error);
}

void AskUser(const POST_NOTICE_PROTOCOL& notice) {
  ClearGraphicsScreen();
  ClearBootLogoDisplayed();
  UINT8 enter_setup = 0;
  if (notice.Ask(&enter_setup) != POST_NOTICE_PROTOCOL::kSetupRequested && enter_setup != 1) return;
  gEnterSetup = true;
  gBootFlow = BootFlow::Normal;
  StoreBootFlow(BootFlow::Normal);
}

void AcknowledgeCmosFailure() {
  auto failure = ReadVariableAs<CMOS_FAILURE_VARIABLE>(kCmosFailureName, kCmosFailureGuid);
  if (!failure || failure->unacknowledged != 1) return;
  failure->unacknowledged = 0;
  WriteVariable(kCmosFailureName, kCmosFailureGuid, kStoredRuntime, BytesOf(*failure));
}

}  // namespace

void CheckPostNotice() {
  SignalProtocolGuid(kBeforePostNoticeGuid);
  auto* notice = LocateProtocol<POST_NOTICE_PROTOCOL>();
  if (!notice || !ShowNotice(*notice)) return;
  AskUser(*notice);
  AcknowledgeCmosFailure();
}
