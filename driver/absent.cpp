// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/menu/special/neighbours.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "toolkit/host.h"

// The graphical setup

void SignalSetupEnter() {}
EFI_STATUS RunGraphicalSetup() { return EFI_NOT_FOUND; }
void BuildSetupPageTree(const PAGE_INFO&) {}
void OpenSetupPage(PageId) {}
void RetireSetupPage(const PAGE_INFO&) {}
void ShowPendingPage() {}
void ConfirmResetWithoutSaving() {}
void ConfirmSaveAndExit() {}
void ConfirmExitWithoutSaving() {}
void LeavePageByActionRequest() {}
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
void OnMenuItemEvent(uintptr_t, WIDGET_EVENT&) {}
void InvalidateOpenPages() {}
std::vector<std::u16string> OfferedOptionTexts() { return {}; }
Value ProgressDialogValue() { return {}; }
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// No option dialog runs, so a list tells its owner.
bool TakeOptionChoice(UINT16) { return false; }

// The advanced frame's page trees, which hold the rows of the special controls
// FindPageNode: MENU_NODE* FindPageNode(PageId page)
MENU_NODE* FindPageNode(PageId page) {
  constexpr UINT32 kPageListKey = 30747;  // The frame's list of page nodes.
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, kPageListKey);
  for (MENU_NODE* node = list ? list->first_child : nullptr; node; node = node->next) {
    if (node->HasItem() && node->item->page_id == page) return node;
  }
  return nullptr;
}
// OnControlRowFocus: void OnControlRowFocus(MENU_ITEM& item, const Value* data)
void OnControlRowFocus(MENU_ITEM&, const Value*) {}
// kPageLayout: extern const std::span<const LAYOUT_PROPERTY> kPageLayout
namespace {
constexpr LAYOUT_PROPERTY kNoPageLayout[] = {kEndOfLayout};
}  // namespace
const std::span<const LAYOUT_PROPERTY> kPageLayout = kNoPageLayout;
