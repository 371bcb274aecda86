#include "boot/post/post_flow.h"

#include "boot/options/legacy_devices.h"
#include "boot/options/option_list.h"
#include "boot/passwords/drive_list.h"
#include "boot/post/boot_flows.h"
#include "boot/post/boot_sequence.h"
#include "boot/post/notice.h"
#include "boot/post/timeout.h"
#include "boot/post_services.h"
#include "engine/cleanup.h"
#include "engine/console.h"
#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/installed_passwords.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "engine/variables/defaults.h"
#include "platform/hardware.h"
#include "platform/protocols/post_milestones.h"
#include "platform/uefi/text_console.h"
#include "platform/variables.h"

namespace {

constexpr UINT8 kKeyboardByteWaiting = 0x01;
constexpr UINT64 kFastBootPollPeriod = 100 * kTimerTicksPerMillisecond;
constexpr UINTN kFastBootKeyWaitMicroseconds = 1'000'000;

size_t gPostFlowNesting = 0;

// Hands control back to the boot manager, which then boots the full way.
EFI_STATUS FinishPostFlow(EFI_STATUS result) {
  gBootFlow = BootFlow::Normal;
  --gPostFlowNesting;
  StoreBootFlow(BootFlow::Normal);
  return result;
}

// A fast boot can get here before the keyboard's driver has picked up a key that the user is holding.
void CatchKeyDuringFastBoot() {
  if (gEnterSetup || ReadStoredBootFlow() != BootFlow::FastBoot) return;
  if (!(hardware::ReadPort8(hardware::kKeyboardStatusPort) & kKeyboardByteWaiting)) return;
  Event timer;
  const EFI_EVENT_NOTIFY poll = [](EFI_EVENT, void*) EFIAPI { PollHotKeysHook(); };
  CreateTimerEvent(timer, poll, nullptr, TimerPeriodic, kFastBootPollPeriod);
  hardware::WritePort8(hardware::kPostCodePort, hardware::ReadPort8(hardware::kKeyboardStatusPort));
  gBS->Stall(kFastBootKeyWaitMicroseconds);
  PollHotKeysHook();
}

void PreparePostFlow() {
  if (ReadVariableAs<UINT8>(kEnterUpdateName, kEnterUpdateGuid) == 1) gBootFlow = BootFlow::FlashUpdate;
  PostFlowStartHook();
  EnsurePostInteraction();
  if (!gVariableCache.Exists()) BuildVariableCache();
  gPostHotKeyTimer.Close();
  CatchKeyDuringFastBoot();

  // For good, whatever priority the boot manager called at.
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);

  BuildBootOptionLists();
  InitializeLanguageList();
  UpdateVersionStrings();
  gPostStatus = PostStatus::FlowStarted;
}

// A flow that the board has stored wins over one that a key asked for, but a key ends a fast boot: then false.
bool ReconcileBootFlow() {
  if (gBootFlow == BootFlow::Normal && !gEnterSetup) return true;
  const BootFlow stored = ReadStoredBootFlow();
  if (stored == BootFlow::FastBoot && (gBootFlow != BootFlow::FastBoot || gEnterSetup)) return false;
  if (stored == BootFlow::Normal) {
    StoreBootFlow(gBootFlow);
  } else {
    gBootFlow = BootFlow::Normal;
  }
  return true;
}

// False when that is a fast boot, and the power-on password stands in its way.
bool StartBootFlow(PostTimeout& timeout) {
  const EFI_STATUS status = DispatchBootFlow();
  if (status == EFI_UNSUPPORTED) {
    gEngineFlags.stay_in_setup = true;
    timeout.tenths = PostTimeout::kForever;
  }
  if (status == EFI_NOT_STARTED) timeout.over = true;

  if (gBootFlow == BootFlow::FastBoot) return gSystemAccessLevel != AccessLevel::None || !GetInstalledPasswords().first;
  gBootFlow = BootFlow::Normal;
  return true;
}

void DispatchFlowChosenDuringTimeout() {
  if (gEngineFlags.stay_in_setup || gBootFlow == BootFlow::Normal) return;
  StoreBootFlow(gBootFlow);
  DispatchBootFlow();
}

// Nothing when setup was not wanted or is not allowed.
std::optional<EFI_STATUS> RunSetupIf(bool wanted) {
  gEnterSetup = wanted && gSystemAccessLevel != AccessLevel::Restricted;
  if (!gEnterSetup) return std::nullopt;

  gPostTextEnabled = false;
  gSetupFromPost = true;
  if (gPostStatus != PostStatus::BootMenu) gPostStatus = PostStatus::EnteringSetup;
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const EFI_STATUS status = RunGraphicalSetup();
  SignalProtocolGuid(kSetupReturnedGuid);
  gSetupFromPost = false;
  gPostTextEnabled = true;
  return status;
}

void OfferSetup(bool wanted) {
  // A setup that is barred, that has no screen, or that failed to start cannot be stayed in: entering it again would
  // fail again, for ever.
  while (!EFI_ERROR(RunSetupIf(wanted || gEngineFlags.stay_in_setup).value_or(EFI_NOT_FOUND)) &&
         gEngineFlags.stay_in_setup)
    continue;
}

void ProceedToBoot() {
  // Reloading the setup data repairs the engine settings.
  if (GetVariableCachedOrRead(var::kEngineSettings).size() < sizeof(ENGINE_SETTINGS_VARIABLE)) {
    CleanupSetupEngine(ReloadSetupData());
  }
  gPostStatus = PostStatus::Booting;
  ProceedToBootHook();
}

// Ends only by giving up a fast boot.
EFI_STATUS AlternateSetupAndBoot() {
  BootSequence sequence;
  for (bool want_setup = gEnterSetup;; hardware::Idle()) {
    OfferSetup(want_setup);
    ProceedToBoot();
    const BootSequence::Outcome outcome = sequence.Run();
    if (outcome == BootSequence::Outcome::FastBootGivenUp) return sequence.Status();

    // A user who may not enter setup gets whatever the legacy BIOS finds by itself.
    if (outcome == BootSequence::Outcome::NothingBooted && gSystemAccessLevel == AccessLevel::Restricted) {
      if (auto* bios = LocateLegacyBios()) {
        FreezeAllHddSecurity();
        bios->LegacyBoot(bios, nullptr, 0, nullptr);
      }
    }
    want_setup = true;
  }
}

EFI_STATUS RunNestedFlow() {
  const EFI_STATUS status = RunSetupIf(true).value_or(EFI_UNSUPPORTED);
  --gPostFlowNesting;
  return status;
}

}  // namespace

EFI_STATUS EFIAPI RunPostFlow() {
  if (++gPostFlowNesting > 1) return RunNestedFlow();

  PreparePostFlow();
  PostTimeout timeout = ReadPostTimeout();
  PollHotKeysHook();
  if (!ReconcileBootFlow()) return FinishPostFlow(EFI_UNSUPPORTED);
  CheckPostNotice();
  if (!StartBootFlow(timeout)) return FinishPostFlow(EFI_UNSUPPORTED);
  WaitForTimeout(timeout);
  DispatchFlowChosenDuringTimeout();
  return FinishPostFlow(AlternateSetupAndBoot());
}
