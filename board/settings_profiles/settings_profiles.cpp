#include "board/settings_profiles/settings_profiles.h"

#include <algorithm>
#include <array>

#include "board/settings/board_variable.h"
#include "platform/owners.h"
#include "platform/protocols/setup_variable_access.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/fan_settings.h"
#include "platform/variables/setup.h"

namespace board {
namespace {

constexpr UINT64 kImport = 0;
constexpr UINT64 kExport = 1;

constexpr INT64 kApplied = 0;
constexpr INT64 kDamaged = -1;
constexpr INT64 kOtherBoard = -2;
constexpr INT64 kOtherProcessorFamily = -3;
constexpr INT64 kRefused = -4;

// The fan page's second store, which a profile carries where the setup has it.
constexpr CHAR16 kFanConfigurationName[] = u"KFanConfig";

const std::array<ProfileStore, 5> kProfileStores = {{
    {kSetupVariableName, kSetupVariableGuid},
    {kFanSettingsName, kFanSettingsGuid},
    {kFanConfigurationName, kFanSettingsGuid},
    {kBoardVariableName, kBoardVariableGuid},
    {u"Timeout", kGlobalVariableGuid},
}};

SETUP_VARIABLE_ACCESS_PROTOCOL* Setup() { return LocateProtocol<SETUP_VARIABLE_ACCESS_PROTOCOL>(); }

// The setup's working copy of a store; empty when the setup does not hold it.
MutableBytes WorkingCopy(SETUP_VARIABLE_ACCESS_PROTOCOL& setup, const ProfileStore& store) {
  void* buffer = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(setup.GetSetupVariableBuffer(store.name, &store.guid, &buffer, &size)) || !buffer) return {};
  return {static_cast<UINT8*>(buffer), size};
}

INT64 Export(UINTN& size, void*& buffer) {
  SETUP_VARIABLE_ACCESS_PROTOCOL* setup = Setup();
  if (!setup) return kRefused;
  std::vector<ProfileVariable> variables;
  for (const ProfileStore& store : kProfileStores) {
    const MutableBytes value = WorkingCopy(*setup, store);
    if (!value.empty()) variables.push_back({store.name, store.guid, ToBuffer(value)});
  }
  if (variables.empty()) return kRefused;
  const Buffer file = MakeProfileFile(variables);
  PoolPtr<void> copy = CopyToPool<void>(file);
  if (!copy) return kRefused;
  size = file.size();
  buffer = copy.release();
  return kApplied;
}

bool IsProfileStore(const ProfileVariable& variable) {
  return std::ranges::any_of(kProfileStores, [&](const ProfileStore& store) {
    return store.guid == variable.guid && variable.name == store.name;
  });
}

INT64 Import(Bytes file) {
  const ParsedProfile profile = ParseProfileFile(file);
  switch (profile.verdict) {
    case ProfileVerdict::Usable: break;
    case ProfileVerdict::Damaged: return kDamaged;
    case ProfileVerdict::OtherBoard: return kOtherBoard;
    case ProfileVerdict::OtherProcessorFamily: return kOtherProcessorFamily;
  }
  SETUP_VARIABLE_ACCESS_PROTOCOL* setup = Setup();
  if (!setup) return kRefused;
  // Only the stores that a profile carries, and only whole: a value of another size belongs to another layout.
  for (const ProfileVariable& variable : profile.variables) {
    if (!IsProfileStore(variable)) continue;
    const ProfileStore store{variable.name.c_str(), variable.guid};
    const MutableBytes working = WorkingCopy(*setup, store);
    if (working.size() == variable.value.size()) CopyBytes(working, variable.value);
  }
  return kApplied;
}

}  // namespace

std::span<const ProfileStore> ProfileStores() { return kProfileStores; }

EFI_STATUS OpenSettingsProfiles() {
  SETUP_VARIABLE_ACCESS_PROTOCOL* setup = Setup();
  if (!setup) return EFI_NOT_READY;
  return setup->LaunchSettingsProfiles(SettingsProfileCallback);
}

INT64 EFIAPI SettingsProfileCallback(UINT64 mode, UINTN* size, void** buffer) {
  if (!size || !buffer) return kRefused;
  if (mode == kExport) return Export(*size, *buffer);
  if (mode == kImport) return *buffer ? Import(BytesAt(*buffer, *size)) : kDamaged;
  return kRefused;
}

}  // namespace board
