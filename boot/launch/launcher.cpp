#include "boot/launch/launcher.h"

#include "boot/launch/bbs_priorities.h"
#include "boot/launch/image_loader.h"
#include "boot/launch/shell_screen.h"
#include "boot/logo/graphics_modes.h"
#include "boot/options/legacy_devices.h"
#include "boot/options/option_list.h"
#include "boot/passwords/drive_list.h"
#include "boot/security_violation.h"
#include "engine/console.h"
#include "engine/events.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/text/screen.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/protocols/fast_boot.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"
#include "platform/variables.h"

namespace {

constexpr CHAR16 kBootCurrentName[] = u"BootCurrent";

constexpr EFI_STATUS_CODE_VALUE kReadyToBootCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001;
constexpr EFI_STATUS_CODE_VALUE kLoadErrorCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1002;
constexpr EFI_STATUS_CODE_VALUE kStartErrorCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1003;

void ReportError(EFI_STATUS_CODE_VALUE code, ReportErrors report) {
  if (report == ReportErrors::Yes) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
}

void PrepareLegacyBoot() {
  BeforeLegacyBootHook();
  RemoveBootLogoTable();
}

void PrepareEfiBoot() {
  BeforeEfiBootHook();
  CloseShellProtocolNotify();
  RestoreLogoResolution();
  SignalProtocolGuid(BEFORE_BOOT_GUID);
  RegisterShellProtocolNotify();
}

EFI_STATUS LaunchFastBoot(bool legacy) {
  legacy ? PrepareLegacyBoot() : PrepareEfiBoot();
  const auto* fast_boot = LocateProtocol<FAST_BOOT_PROTOCOL>();
  const EFI_STATUS status = fast_boot ? fast_boot->Launch() : EFI_UNSUPPORTED;
  CloseShellProtocolNotify();
  SignalProtocolGuid(AFTER_BOOT_GUID);
  return status;
}

void LeaveGraphicsMode() {
  ConsoleScreenMode mode = ConsoleScreenMode::Text;
  if (gConsoleControl) gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
  if (mode == ConsoleScreenMode::Text) return;
  gConsoleControl->SetMode(gConsoleControl, ConsoleScreenMode::Text);
  ClearBootLogoDisplayed();
}

EFI_STATUS LaunchLegacy(Bytes path) {
  LeaveGraphicsMode();
  PrepareLegacyBoot();
  auto* bios = LocateLegacyBios();
  const auto* node = reinterpret_cast<const BBS_BBS_DEVICE_PATH*>(path.data());
  const EFI_STATUS status = bios ? bios->LegacyBoot(bios, node, 0, nullptr) : EFI_NOT_FOUND;
  ShowSecurityViolationPopup(status);
  AfterLegacyBootHook();
  return status;
}

// The program may have left anything on the console.
void ReclaimTextScreen() {
  ForgetFlushedScreen();
  if (auto* console = gST->ConOut) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, TextAttribute(EFI_WHITE, EFI_BLACK));
    console->ClearScreen(console);
  }
  MarkScreenDirty();
}

EFI_STATUS StartLoadedImage(EFI_HANDLE image, Buffer load_options) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = load_options.empty() ? nullptr : load_options.data();
    loaded->LoadOptionsSize = load_options.size();
  }
  PrepareEfiBoot();
  const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);
  CloseShellProtocolNotify();
  AfterEfiBootHook();
  SignalProtocolGuid(AFTER_BOOT_GUID);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS LaunchEfi(Bytes path, Bytes optional_data, ReportErrors report) {
  const ApplicationTpl tpl;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadBootImage(path, image);
  if (EFI_ERROR(status)) {
    ReportError(kLoadErrorCode, report);
    return status;
  }
  status = StartLoadedImage(image, ToBuffer(optional_data));
  if (EFI_ERROR(status)) {
    ReportError(kStartErrorCode, report);
    ReclaimTextScreen();
  } else {
    ClearBootLogoDisplayed();
  }
  return status;
}

// Takes a copy, because the program may enter setup, where options are deleted.
EFI_STATUS Launch(LoadOption option) {
  return LaunchLoadOption(option.file_path, option.optional_data, ReportErrors::Yes);
}

// Names the option in "BootCurrent" for the length of a scope.
class CurrentBootOption {
 public:
  explicit CurrentBootOption(UINT16 number) {
    WriteVariable(kBootCurrentName, kGlobalVariableGuid, kVolatileRuntime, BytesOf(number));
  }
  CurrentBootOption(const CurrentBootOption&) = delete;
  CurrentBootOption& operator=(const CurrentBootOption&) = delete;
  ~CurrentBootOption() { DeleteVariable(kBootCurrentName, kGlobalVariableGuid); }
};

// A program that ends may have added or removed volumes, so they are looked up afresh for each attempt.
EFI_STATUS BootFromAnyVolume(const EFI_GUID& volume_protocol, const DevicePath& file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t i = 0; EFI_ERROR(status); ++i) {
    const auto volumes = HandlesWith(volume_protocol);
    if (i >= volumes.size()) break;
    DevicePath path(PathOfHandle(volumes[i]));
    if (path.HasNodes()) status = LaunchLoadOption(path.Append(file.AsBytes()).AsBytes(), {}, ReportErrors::No);
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchLoadOption(Bytes path, Bytes optional_data, ReportErrors report) {
  const PostStatus previous_status = std::exchange(gPostStatus, PostStatus::Booting);
  EFI_STATUS status = SignalEventGroup(kReadyToBootEventGroupGuid);
  if (EFI_ERROR(status)) return status;
  ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBootCode);
  FreezeAllHddSecurity();

  const bool legacy = LegacyDeviceTypeOf(path).has_value();
  if (gBootFlow == BootFlow::FastBoot) return LaunchFastBoot(legacy);

  gScreenRows = kMaxScreenRows;
  gScreenColumns = kMaxScreenColumns;
  status = legacy ? LaunchLegacy(path) : LaunchEfi(path, optional_data, report);
  gPostStatus = previous_status;
  if (legacy) SignalProtocolGuid(AFTER_BOOT_GUID);
  return status;
}

EFI_STATUS BootOptionByNumber(UINT16 number, std::span<const UINT16> remaining_order) {
  const auto* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  const CurrentBootOption current(number);
  if (gBootFlow != BootFlow::FastBoot) {
    ApplyBbsPrioritiesForBoot(remaining_order.empty() ? std::span<const UINT16>(&number, 1) : remaining_order);
  }
  return Launch(*option);
}

EFI_STATUS BootOverrideItem(size_t index) {
  BootNowHook();
  if (gBootOptionList.options.empty()) return EFI_NOT_FOUND;
  const auto item = FindBootItem(index);
  if (!item) return EFI_OUT_OF_RESOURCES;
  const BOOT_OPTION_ENTRY& option = *item->option;
  if (option.IsLegacy() && !ApplyBbsPrioritiesForMember(option.legacy_members[item->member])) return EFI_UNSUPPORTED;

  const CurrentBootOption current(option.number);
  EFI_HANDLE mark = nullptr;
  InstallProtocol<void>(mark, nullptr, BOOT_OVERRIDE_MARK_GUID);
  const EFI_STATUS status = Launch(option);
  UninstallProtocol<void>(mark, nullptr, BOOT_OVERRIDE_MARK_GUID);
  return status;
}

EFI_STATUS BootFromFirmwareFile(const EFI_GUID& file) {
  return BootFromAnyVolume(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, DevicePath().AppendFirmwareFile(file));
}

EFI_STATUS BootFromFilePath(std::u16string_view path) {
  return BootFromAnyVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath().AppendFilePath(path));
}
