// Links bound to a special variable of the setup data: they boot an item, a firmware file or a file path, run an exit
// action, or tell their driver. A boot that comes back finds the screen and its mode as it left them.

#include "engine/values/special_controls.h"
#include "boot/driver_health.h"
#include "boot/launch/launcher.h"
#include "boot/logo/graphics_modes.h"
#include "boot/options/order_questions.h"
#include "boot/passwords/drive_page.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/values/callbacks.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/option_popup.h"
#include "gui/events/event_steps.h"
#include "gui/events/menu_events.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "toolkit/core/back_buffer.h"

namespace {

// Exit actions that open the option popup for the control first.
constexpr UINT16 kFirstPopupAction = 12;
constexpr UINT16 kLastPopupAction = 13;

// The hard-disk security state is in the variable list only on boards that have it.
constexpr VariableIndex kLeastVariablesForDrives = var::kHddSecurity + 1;

constexpr CHAR16 kPathSeparator = u'|';

// While a boot runs the pointer driver is closed, and the screen and its mode are kept to be put back. The pointer
// driver is where the application's pointer source reads from, so without it there is nothing to pause.
class BootAttempt {
 public:
  bool Started() const { return started_; }

  void Start() {
    if (started_) return;
    started_ = true;
    size_ = GetGraphicsResolution();
    CBackBuffer::GetInstance().CaptureScreen();
    if (POINTER_DRIVER_PROTOCOL* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) {
      pointer->Pause(pointer);
      pointer->Close(pointer);
    }
  }

  // Shows the page again, and the secure-boot notice after a boot that failed.
  void Finish(bool failed) {
    if (POINTER_DRIVER_PROTOCOL* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) {
      pointer->Open(pointer, kAllPointingDevices);
      pointer->Resume(pointer);
    }
    SetClosestGraphicsMode(size_);
    CBackBuffer::GetInstance().RestoreScreen();
    if (gCurrentPage) {
      InvalidateNodeTree(*gCurrentPage);
      ApplyDirtyLevel(*gCurrentPage);
    }
    ShowPage(gCurrentPage, gCurrentItem);
    if (failed) ShowConfirmation(kSecureBootNoticeMessage, MessageResult::Notice);
  }

 private:
  bool started_ = false;
  ScreenSize size_;
};

void PausePointer() {
  if (POINTER_DRIVER_PROTOCOL* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>()) pointer->Pause(pointer);
}

// A boot with unsaved changes that need a reset would lose them: the user is asked to save and reset instead.
void AskSaveAndReset() { ShowConfirmation(MessageRow::SaveAndReset, MessageResult::SaveAndReset); }

// The POST flow found no boot flow to run: the boot items of the pages then do nothing.
bool BootsBarred() { return gEngineFlags.stay_in_setup; }

void RunExitAction(UINT16 value, MENU_ITEM& item) {
  if (value >= kFirstPopupAction && value <= kLastPopupAction) {
    ShowPage(gCurrentPage, gCurrentItem);
    // Building the popup frees the one before, with its widgets and its list's item.
    BuildOptionPopupPage();
    if (gOptionPopupPage) {
      CreateNodeWidgets(*gOptionPopupPage);
      InitNodeWidgets(*gOptionPopupPage, InitPass::Bind);
      BindOptionPopupControl(*gOptionPopupPage, item);
    }
  }
  if (const auto handler = FindExitAction(value)) handler();
}

void RefreshDriveState(UINT16 drive) {
  if (VariableCount() < kLeastVariablesForDrives) return;
  auto state = ReadAt<HDD_SECURITY_VARIABLE>(GetCachedVariable(var::kHddSecurity)).value_or(HDD_SECURITY_VARIABLE{});
  GetHddSecurityStatus(state, drive);
  SetVariableValue(var::kHddSecurity, 0, BytesOf(state));
}

// Acts by the kind of the special variable. Nothing when it is of a kind that only lists.
bool ActByKind(CONTROL_INFO& control, MENU_ITEM& item, UINT16 value, SPECIAL_VARIABLE& entry) {
  switch (entry.kind) {
    case SpecialKind::BootItems: {
      if (gResetRequired) {
        AskSaveAndReset();
        return true;
      }
      if (BootsBarred()) return true;
      BootAttempt attempt;
      attempt.Start();
      BootOverrideItem(value);
      // An item that comes back shows no notice.
      attempt.Finish(false);
      return true;
    }
    case SpecialKind::ExitActions: RunExitAction(value, item); return true;
    case SpecialKind::Notify:
      NotifyQuestionChanged(control.hii_handle, value, reinterpret_cast<UINT64>(&entry));
      return false;
    case SpecialKind::BbsGroups:
      SelectBbsGroupOption(value);
      RestoreCurrentBbsGroup();
      return false;
    case SpecialKind::Drives: RefreshDriveState(value); return false;
    case SpecialKind::DriverHealth: BuildHealthControllerList(value); return false;
    case SpecialKind::ControllerHealth: ProcessControllerHealth(control, value); return false;
    default: return false;
  }
}

std::vector<std::u16string_view> SplitPaths(const SPECIAL_VARIABLE& entry) {
  const std::u16string_view text = BoundedText(entry.file_paths, std::size(entry.file_paths));
  std::vector<std::u16string_view> paths;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(kPathSeparator, start), text.size());
    if (end > start) paths.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

}  // namespace

bool HandleSpecialControl(CONTROL_INFO& control, MENU_ITEM& item) {
  SPECIAL_VARIABLE* entry = nullptr;
  const UINT16 value = GetSpecialConditionValue(control, &entry);
  if (value == kNoSpecialValue || !entry) return false;
  if (entry->flags & SPECIAL_FLAG_ACT_BY_KIND) return ActByKind(control, item, value, *entry);

  BootAttempt attempt;
  bool handled = false;
  bool failed = false;
  if (entry->flags & SPECIAL_FLAG_BOOT_FIRMWARE_FILE) {
    if (gResetRequired) {
      AskSaveAndReset();
      return true;
    }
    if (!BootsBarred()) {
      attempt.Start();
      handled = !EFI_ERROR(BootFromFirmwareFile(entry->guid));
      failed = !handled;
    }
  }
  if ((entry->flags & SPECIAL_FLAG_BOOT_FILE_PATHS) && !handled) {
    if (gResetRequired) {
      AskSaveAndReset();
      return true;
    }
    const auto paths = SplitPaths(*entry);
    if (BootsBarred() || paths.empty()) {
      if (attempt.Started()) attempt.Finish(failed);
      return false;
    }
    attempt.Start();
    for (const std::u16string_view path : paths) {
      PausePointer();
      if (!EFI_ERROR(BootFromFilePath(path))) {
        failed = false;
        handled = true;
        break;
      }
      failed = true;
    }
  }
  if (!attempt.Started()) return handled;
  attempt.Finish(failed);
  return true;
}
