#include "boot/post/boot_flows.h"

#include "boot/launch/launcher.h"
#include "boot/post/hot_keys.h"
#include "engine/events.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/installed_passwords.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/text/post_screen.h"
#include "platform/protocols/post_milestones.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/setup.h"

namespace {

constexpr EFI_GUID kShellFileGuid = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");

struct PageAddress {
  UINT16 class_id;
  UINT16 subclass_id;
  EFI_FORM_ID form_id;
};

constexpr PageAddress kMainPage = {1, 0, 10004};
constexpr PageAddress FirstFormOfClass(UINT16 class_id) { return {class_id, 0, 1}; }

struct BOOT_FLOW_ENTRY {
  BootFlow flow;
  EFI_STATUS (*action)() = nullptr;
  std::optional<PageAddress> page{};  // Setup opens on it, both at once and when nothing boots.
  bool stay_in_setup = false;
  bool skip_wait = false;
  bool try_removable_and_shell = false;
  bool retry_on_failure = false;
};

EFI_STATUS RequestBootMenu() {
  // The menu is for those with full access, which the power-on password alone never grants.
  const InstalledPasswords passwords = GetInstalledPasswords();
  if (passwords.first && (!passwords.second || gSystemAccessLevel == AccessLevel::Restricted)) return EFI_SUCCESS;
  const auto setup = ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid);
  if (!setup) return EFI_NOT_FOUND;
  if (setup->boot_menu_disabled == 1) return EFI_SUCCESS;
  gPostStatus = PostStatus::BootMenu;
  gEnterSetup = true;
  return EFI_SUCCESS;
}

EFI_STATUS SetFastBootFlow() {
  gBootFlow = BootFlow::FastBoot;
  return EFI_SUCCESS;
}

constexpr BOOT_FLOW_ENTRY gBootFlowTable[] = {
    {.flow = BootFlow::Normal},
    {.flow = BootFlow::FlashUpdate, .page = kMainPage},
    {.flow = BootFlow::OpenMainPage, .page = kMainPage},
    {.flow = BootFlow::SetupOnly, .page = FirstFormOfClass(0xF00C), .stay_in_setup = true},
    {.flow = BootFlow::OpenClass64Page, .page = FirstFormOfClass(64)},
    {.flow = BootFlow::OpenClass121Page, .page = FirstFormOfClass(121)},
    {.flow = BootFlow::FirmwareUi, .page = kMainPage},
    {.flow = BootFlow::ShowBitmap, .action = ShowProtocolBitmap},
    {.flow = BootFlow::HotKeyOption, .action = BootHotKeyOption},
    {.flow = BootFlow::BootMenu, .action = RequestBootMenu},
    {.flow = BootFlow::OemHotKey},
    {.flow = BootFlow::KeepRetrying, .skip_wait = true, .retry_on_failure = true},
    {.flow = BootFlow::FastBoot, .action = SetFastBootFlow, .skip_wait = true, .try_removable_and_shell = true},
};

// Null for a flow that the table does not know.
const BOOT_FLOW_ENTRY* FindCurrentFlow() {
  BootFlow flow = ReadVariableAs<BootFlow>(kTpmBootFlowName, kTpmBootFlowGuid).value_or(BootFlow::Normal);
  if (flow == BootFlow::Normal) flow = ReadStoredBootFlow();
  for (const BOOT_FLOW_ENTRY& row : gBootFlowTable) {
    if (row.flow == flow) return &row;
  }
  return nullptr;
}

void SelectBootFlowPage(const PageAddress& address) {
  for (size_t index = 0; index < gSetupData.pages.size(); ++index) {
    const PAGE_INFO& page = gSetupData.pages[index];
    if (page.form_id != address.form_id || page.formset_index >= gSetupData.formsets.size()) continue;
    const FORMSET_RECORD& formset = gSetupData.formsets[page.formset_index];
    if (formset.class_id != address.class_id || formset.subclass_id != address.subclass_id) continue;
    gEnterSetup = true;
    gStartPageIndex = index;
    return;
  }
}

}  // namespace

BootFlow ReadStoredBootFlow() {
  return ReadVariableAs<BootFlow>(kBootFlowName, kBootFlowGuid).value_or(BootFlow::Normal);
}

EFI_STATUS StoreBootFlow(BootFlow flow) {
  return WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootTime, BytesOf(flow));
}

EFI_STATUS DispatchBootFlow() {
  const BOOT_FLOW_ENTRY* row = FindCurrentFlow();
  if (!row) return EFI_SUCCESS;
  const EFI_STATUS status = row->action ? row->action() : EFI_SUCCESS;
  if (row->page) SelectBootFlowPage(*row->page);
  if (row->skip_wait) {
    gEnterSetup = false;
    return EFI_NOT_STARTED;
  }
  return row->stay_in_setup ? EFI_UNSUPPORTED : status;
}

EFI_STATUS RunBootFailureFlow() {
  const BOOT_FLOW_ENTRY* row = FindCurrentFlow();
  if (!row) return EFI_SUCCESS;
  if (row->page) {
    SelectBootFlowPage(*row->page);
    return EFI_NOT_STARTED;
  }
  if (row->try_removable_and_shell) {
    BootFromFilePath(EFI_REMOVABLE_MEDIA_FILE_NAME);
    SignalProtocolGuid(kBeforeShellFallbackGuid);
    BootFromFirmwareFile(kShellFileGuid);
  }
  return row->retry_on_failure ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS HandleOsIndications() {
  constexpr CHAR16 kName[] = u"OsIndications";
  const EFI_STATUS status = WriteVariable(u"OsIndicationsSupported", kGlobalVariableGuid, kVolatileRuntime,
                                          BytesOf(EFI_OS_INDICATIONS_BOOT_TO_FW_UI));
  if (EFI_ERROR(status)) return status;

  UINT32 attributes = 0;
  auto indications = ReadVariable(kName, kGlobalVariableGuid, &attributes);
  if (!indications || indications->empty() || indications->size() > sizeof(UINT64)) {
    return WriteVariable(kName, kGlobalVariableGuid, kStoredRuntime, BytesOf(UINT64{0}));
  }
  UINT8& low_byte = indications->front();
  if (!(low_byte & EFI_OS_INDICATIONS_BOOT_TO_FW_UI)) return EFI_SUCCESS;
  StoreBootFlow(BootFlow::FirmwareUi);
  low_byte &= ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI;
  return WriteVariable(kName, kGlobalVariableGuid, attributes, *indications);
}

void ResetPostScreenState() {
  ResetMessageArea();
  HandleOsIndications();
}
