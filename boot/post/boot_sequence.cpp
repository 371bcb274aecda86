#include "boot/post/boot_sequence.h"

#include <algorithm>
#include <utility>

#include "boot/launch/launcher.h"
#include "boot/options/legacy_groups.h"
#include "boot/options/option_list.h"
#include "boot/post/boot_flows.h"
#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "platform/hardware.h"
#include "platform/protocols/post_milestones.h"
#include "platform/uefi/text_console.h"
#include "platform/variables.h"
#include "resources/string_ids.h"

namespace {

constexpr CHAR16 kBootNextName[] = u"BootNext";

bool InFastBoot() { return gBootFlow == BootFlow::FastBoot; }

std::optional<UINT16> ReadBootNext() {
  const auto stored = ReadVariable(kBootNextName, kGlobalVariableGuid);
  return stored && stored->size() == sizeof(UINT16) ? ReadAt<UINT16>(*stored) : std::nullopt;
}

bool IsActiveOption(UINT16 number) {
  const auto* option = FindBootOption(number);
  return option && option->IsActive();
}

// A legacy option also needs a first device that is not disabled.
bool IsBootable(UINT16 number) {
  if (!IsActiveOption(number)) return false;
  const BOOT_OPTION_ENTRY& option = *FindBootOption(number);
  if (!option.IsLegacy()) return true;
  const auto group = GetCachedLegacyGroup(option);
  return group && !group->entries.empty() && !IsLegacyEntryDisabled(group->entries.front());
}

void AnnounceNoOptionAndWaitForKey() {
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, EngineText(str::kNoBootOption).c_str());
  UINTN index = 0;
  if (gST->ConIn) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
}

// The poll reads no key once setup is asked for, and one left waiting would end every later wait at once.
void DiscardKeys() {
  EFI_INPUT_KEY key;
  while (gST->ConIn && !EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) continue;
}

}  // namespace

BootSequence::Outcome BootSequence::Run() {
  if (const auto next = ReadBootNext()) {
    // A fast boot knows only the first option, so the request stays for the full boot that follows.
    if (InFastBoot()) return Outcome::FastBootGivenUp;
    DeleteVariable(kBootNextName, kGlobalVariableGuid);
    BootOptionByNumber(*next);
  }
  std::vector<UINT16> order = gBootOptionList.ReadOrder();
  order.erase(std::ranges::find_if_not(order, IsActiveOption), order.end());
  const Outcome outcome = order.empty() ? WaitForBootOption() : TryBootOrder(order);
  // Where the first option cannot even be tried, only a full boot finds the others.
  return outcome == Outcome::NothingBooted && InFastBoot() ? Outcome::FastBootGivenUp : outcome;
}

BootSequence::Outcome BootSequence::TryBootOrder(std::span<const UINT16> order) {
  for (;; hardware::Idle()) {
    bool last_was_tried = false;
    for (size_t i = 0; i < order.size(); ++i) {
      last_was_tried = IsBootable(order[i]);
      if (!last_was_tried) continue;
      status_ = BootOptionByNumber(order[i], order.subspan(i));
      if (std::exchange(attempted_, true)) continue;
      SignalProtocolGuid(kFirstBootAttemptReturnedGuid);
      if (InFastBoot()) return Outcome::FastBootGivenUp;
    }
    if (!last_was_tried || RunBootFailureFlow() != EFI_NOT_STARTED) return Outcome::NothingBooted;
    PollHotKeysHook();
    if (gEnterSetup) return Outcome::SetupRequested;
  }
}

BootSequence::Outcome BootSequence::WaitForBootOption() {
  for (EFI_STATUS status = RunBootFailureFlow(); status == EFI_NOT_STARTED; hardware::Idle()) {
    AnnounceNoOptionAndWaitForKey();
    PollHotKeysHook();
    DiscardKeys();
    if (gEnterSetup) return Outcome::SetupRequested;
    status = RunBootFailureFlow();
    gBootFlow = BootFlow::Normal;
  }
  return Outcome::NothingBooted;
}
