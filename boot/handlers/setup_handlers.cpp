#include "boot/handlers/setup_handlers.h"

#include "engine/variables/cache.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/protocols/ata_device_list.h"
#include "platform/protocols/setup_events.h"
#include "platform/protocols/tpm_info.h"
#include "platform/protocols/vendor_services.h"
#include "platform/uefi/ata.h"
#include "platform/variables.h"
#include "platform/variables/board_forms.h"
#include "platform/variables/default_stores.h"
#include "platform/variables/setup.h"

namespace {

constexpr EFI_GUID kHiddenFormsetGuid = Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47");

constexpr CHAR16 kUpdateCountName[] = u"SetUpdateCountVar";
constexpr EFI_GUID kUpdateCountGuid = Guid("81C76078-BFDE-4368-9790-570914C01A65");

constexpr EFI_PHYSICAL_ADDRESS kTpmRegisters = 0xFED40000;
constexpr UINT8 kNobodyAnswers = 0xFF;

constexpr UINT8 kResetFlagRegister = 0x84;
constexpr UINT8 kResetFlag = 0x02;

Event gCsmPolicyEvent;
CsmMode gCsmAtSetupEntry = CsmMode::Enabled;
bool gForceCsm = false;

void DeriveCsmSettings(SETUP_VARIABLE& setup, bool secure_boot) {
  setup.csm_mode = setup.csm_choice;
  if (setup.csm_choice != CsmMode::Auto) return;
  setup.csm_mode = secure_boot && !gForceCsm ? CsmMode::Disabled : CsmMode::Enabled;
  setup.boot_device_filter = BootDeviceFilter::UefiAndLegacy;
  setup.network_roms = setup.storage_roms = setup.other_roms = OptionRomPolicy::LegacyFirst;
  setup.video_roms = OptionRomPolicy::LegacyOnly;
}

void EFIAPI ApplyCsmPolicy(EFI_EVENT, void*) {
  gCsmPolicyEvent.Close();
  const auto secure_boot_index = FindVariable(kSecureBootSetupName, kBoardFormsetGuid);
  const auto secure_boot = secure_boot_index ? ReadAt<UINT8>(gVariableCache.Value(*secure_boot_index)) : std::nullopt;
  auto setup = ReadAt<SETUP_VARIABLE>(gVariableCache.Value(var::kSetup));
  if (!setup || !secure_boot) return;

  DeriveCsmSettings(*setup, *secure_boot == 1);
  gVariableCache.Write(var::kSetup, 0, BytesOf(*setup));
  // The default orders were made without the legacy devices.
  if (gCsmAtSetupEntry == CsmMode::Disabled && setup->csm_mode == CsmMode::Enabled) {
    DeleteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid);
    DeleteVariable(kDefaultLegacyOrderName, kDefaultLegacyOrderGuid);
  }
}

void CopyTpmInfo(const TPM_INFO_PROTOCOL& info, SETUP_VARIABLE& setup) {
  setup.tpm_support = info.support;
  setup.tpm_state = info.state;
  setup.tpm_pending_operation = info.pending_operation;
  setup.tpm_owned = info.owned;
  setup.tpm_active = info.active;
  setup.tpm_error = info.error;
  setup.tpm_version = info.version;
  setup.tpm_device_found = info.device_found;
  setup.tpm_not_responding = setup.tpm_memory_mapped && hardware::ReadPhysical8(kTpmRegisters) == kNobodyAnswers;
  setup.tpm_physical_presence = info.physical_presence;
  setup.tpm_interface = info.interface;
  setup.tpm_hash_algorithms = info.hash_algorithms;

  // Each byte holds its bank's own bit, except the last of the supported ones, which is 0 or 1.
  const auto selected = ReadVariableAs<UINT8>(kPcrBitmapName, kPcrBitmapGuid);
  for (size_t bank = 0; bank < kPcrBankCount; ++bank) {
    if (selected) setup.pcr_banks_selected[bank] = *selected & 1 << bank;
    setup.pcr_banks_supported[bank] = info.supported_banks & 1 << bank;
  }
  setup.pcr_banks_supported[kPcrBankCount - 1] >>= kPcrBankCount - 1;
}

bool KeepsUnlockOverReset(const ATA_DEVICE& device) {
  const auto identify = ByteReader(device.identify_data).Read<ATA_IDENTIFY_DATA>();
  return identify.sata_capabilities != kAtaWordNotReported && (identify.sata_features & kSataSettingsPreservation) &&
         (identify.security_status & kAtaSecurityEnabled) && !(identify.security_status & kAtaSecurityLocked);
}

}  // namespace

void NotifyBootManagerPathService() {
  if (auto* service = LocateProtocol<BOOT_MANAGER_PATH_PROTOCOL>()) service->SetupEntered();
}

void HideProtectedControls() {
  for (PAGE_INFO& page : gSetupData.pages) {
    if (page.formset_index >= gSetupData.formsets.size()) continue;
    const EFI_GUID& formset = gSetupData.formsets[page.formset_index].guid;
    const bool is_boards = formset == kBoardFormsetGuid;
    if (is_boards && std::ranges::count(board_form::kTabs, page.form_id) != 0) page.parent_id = kTopPage;
    if (is_boards ? page.form_id == board_form::kRoot || page.form_id == board_form::kSecondRoot
                  : formset == kHiddenFormsetGuid && page.form_id == 0) {
      page.flags = (page.flags | PAGE_FLAG_EXCLUDED) & ~PAGE_FLAG_FOREIGN;
    }
  }
}

void RegisterCsmPolicyEvent() {
  DeleteVariable(u"VgaNotFoundFlag", kSetupVariableGuid);
  const auto setup = ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid);
  gCsmAtSetupEntry = setup ? setup->csm_mode : CsmMode::Enabled;
  gForceCsm = ReadVariable(u"ForceCsmEnable", kSetupVariableGuid).has_value();
  gCsmPolicyEvent.CreateProtocolNotify(SAVE_EVENT_GUID, ApplyCsmPolicy);
}

void LoadTpmPcrBankControls() {
  auto setup = ReadAt<SETUP_VARIABLE>(gVariableCache.Value(var::kSetup));
  const auto* info = LocateProtocol<TPM_INFO_PROTOCOL>();
  if (!setup || !info) return;
  CopyTpmInfo(*info, *setup);
  SetVariableValue(var::kSetup, 0, BytesOf(*setup));
}

void IncrementSetupUpdateCount() {
  const UINT32 count = ReadVariableAs<UINT32>(kUpdateCountName, kUpdateCountGuid).value_or(0) + 1;
  WriteVariable(kUpdateCountName, kUpdateCountGuid, kStoredRuntime, BytesOf(count));
}

void ClearCmosFlagBeforeReset() {
  hardware::WritePort8(hardware::kExtendedCmosIndexPort, kResetFlagRegister);
  hardware::WritePort8(hardware::kExtendedCmosDataPort,
                       hardware::ReadPort8(hardware::kExtendedCmosDataPort) & ~kResetFlag);
}

void SendAtaFeatureCommandBeforeReset() {
  for (const EFI_HANDLE controller : HandlesWith(ATA_DEVICE_LIST_PROTOCOL::kGuid)) {
    const auto* list = HandleProtocol<ATA_DEVICE_LIST_PROTOCOL>(controller);
    for (ATA_DEVICE_LINK* link = list ? list->first : nullptr; link; link = link->next) {
      auto* device = reinterpret_cast<ATA_DEVICE*>(reinterpret_cast<UINT8*>(link) - offsetof(ATA_DEVICE, link));
      ATA_COMMAND command{
          .feature = kAtaDisableSataFeature, .count = kSataSettingsPreservationId, .command = kAtaSetFeatures};
      if (KeepsUnlockOverReset(*device)) list->SendCommand(device, &command);
    }
  }
}
