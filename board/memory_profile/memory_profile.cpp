#include "board/memory_profile/memory_profile.h"

#include "platform/debug.h"
#include "platform/protocols/memory_profile.h"
#include "platform/services.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr UINT8 kProfileCount = 2;

// What each profile sets, in the order that the modules carry them.
constexpr const CHAR16* kDescriptions[kProfileCount] = {
    u"DDR4-3200 16-18-18-38 1.35V",
    u"DDR4-2933 16-17-17-35 1.35V",
};

constexpr MemoryProfileState kAtPowerOn = {kBothMemoryProfiles, kNoCurrentMemoryProfile};

// The applied profile is kept across power-on, as the memory training of the next start uses it.
constexpr CHAR16 kAppliedProfileName[] = u"AppliedMemoryProfile";
constexpr EFI_GUID kAppliedProfileGuid = Guid("5D3B8E41-27C6-4F0A-9B1E-6A4C8D2F7E93");
MemoryProfileState gState = kAtPowerOn;

bool Carries(UINT8 profile) {
  switch (gState.kinds) {
    case kFirstMemoryProfileOnly: return profile == 0;
    case kSecondMemoryProfileOnly: return profile == 1;
    case kBothMemoryProfiles: return profile < kProfileCount;
    default: return false;
  }
}

MEMORY_PROFILE_PROTOCOL gProtocol{};

// A test bench may change the state directly: the description follows it whenever the driver is asked.
void FollowState() { gProtocol.description = Carries(gState.current) ? kDescriptions[gState.current] : nullptr; }

void KeepApplied() {
  const EFI_STATUS status =
      WriteVariable(kAppliedProfileName, kAppliedProfileGuid, kStoredBootTime, BytesOf(gState.current));
  if (EFI_ERROR(status)) Trace("memory profile: cannot keep the applied profile: %r\n", status);
}

UINT8 EFIAPI GetProfileKinds() {
  FollowState();
  return gState.kinds;
}

// The index of the applied profile among the options.
UINT8 EFIAPI GetCurrentProfile() {
  FollowState();
  if (!Carries(gState.current)) return kNoCurrentMemoryProfile;
  UINT8 index = 0;
  for (UINT8 profile = 0; profile < gState.current; ++profile) index += Carries(profile) ? 1 : 0;
  return index;
}

// The options are the carried profiles in order, then "Disabled": an index past the profiles turns them off.
EFI_STATUS EFIAPI ApplyProfile(UINT8 index) {
  UINT8 carried = 0;
  for (UINT8 profile = 0; profile < kProfileCount; ++profile) {
    if (!Carries(profile)) continue;
    if (carried++ == index) {
      gState.current = profile;
      FollowState();
      KeepApplied();
      Trace("memory profile: applies profile %d\n", profile + 1);
      return EFI_SUCCESS;
    }
  }
  gState.current = kNoCurrentMemoryProfile;
  FollowState();
  KeepApplied();
  Trace("memory profile: applies none\n");
  return EFI_SUCCESS;
}

}  // namespace

MemoryProfileState& CurrentMemoryProfile() { return gState; }

EFI_STATUS MemoryProfileEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  gState = kAtPowerOn;
  // A stored profile that the modules do not carry is simply not applied.
  if (const auto kept = ReadVariableAs<UINT8>(kAppliedProfileName, kAppliedProfileGuid)) gState.current = *kept;
  gProtocol = {GetProfileKinds, ApplyProfile, GetCurrentProfile, nullptr};
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, &gProtocol);
}

}  // namespace board
