// The POST flow's boot menu inside the graphical setup: the boot items over the black backdrop, with "Enter Setup"
// last. The choice is booted at once; the setup follows only when nothing booted or the user asked for it.
#include <vector>

#include "boot/logo/graphics_modes.h"
#include "boot/options/boot_items.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "gui/dialogs/option_popup.h"
#include "gui/menu/page_display.h"
#include "gui/session/pointer_source.h"
#include "gui/session/session.h"
#include "platform/debug.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/core/back_buffer.h"

namespace {

// The item where nothing is booted: no item has it.
UINT16 FirstEnabledItem(UINT16 count) {
  for (UINT16 index = 0; index < count; ++index) {
    if (!IsBootItemDisabled(index, JudgeBy::StoredOption) && GetBootOrderItemName(index)) return index;
  }
  return count;
}

// A disabled item, and one of a hidden option, is listed but not shown.
EFI_STRING_ID ItemText(size_t index) {
  const auto name = GetBootOrderItemName(index);
  if (!name || IsBootItemDisabled(index, JudgeBy::StoredOption)) return POST_MENU_ITEM::kHidden;
  return NewStringAllLanguages(gEngineHiiHandle, *name);
}

bool HasPointerSource() { return gPointerDriver != nullptr; }

}  // namespace

EFI_STATUS ShowBootDeviceMenu() {
  const UINT32 count = gBootNowItemCount;
  gBootNowSelection = 0;
  if (count + 1 > UINT16_MAX) return EFI_SUCCESS;

  std::vector<POST_MENU_ITEM> items(count + 1, POST_MENU_ITEM{});
  for (UINT32 index = 0; index < count; ++index) items[index].text = ItemText(index);
  items[count].text = str::kEnterSetup;

  ShowPage(&gBackdropPage, static_cast<MENU_ITEM*>(nullptr));
  Trace("graphical setup: boot device menu of %u items\n", count);
  UINT16 choice = 0;
  const EFI_STATUS status = ShowGraphicalPostMenu(gEngineHiiHandle, str::kBootDeviceMenuTitle, str::kBootDeviceMenuHelp,
                                                  items.data(), static_cast<UINT16>(count + 1), &choice);
  if (!EFI_ERROR(status)) {
    if (choice == count) {
      gEnterSetup = true;
    } else {
      gBootNowSelection = choice;
    }
    return status;
  }
  // Esc boots as the POST flow would: the first item that may be booted, and then the others.
  if (status == EFI_UNSUPPORTED || status == EFI_ABORTED) ProceedToBootHook();
  gBootNowSelection = FirstEnabledItem(static_cast<UINT16>(count));
  return status;
}

void RunPostBootMenu() {
  const ScreenSize screen = GetGraphicsResolution();
  CBackBuffer::GetInstance().CaptureScreen();
  BuildBootNowList();
  ShowBootDeviceMenu();

  if (HasPointerSource()) {
    gPointerDriver->Pause(gPointerDriver);
    gPointerDriver->Close(gPointerDriver);
  }
  BootFromPopupHook();
  if (HasPointerSource()) {
    gPointerDriver->Open(gPointerDriver, kAllPointingDevices);
    gPointerDriver->Resume(gPointerDriver);
  }
  if (LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) SetClosestGraphicsMode(screen);
  CBackBuffer::GetInstance().RestoreScreen();
}
