// Moving between pages: opening a page node, going back to a parent page, and leaving a top-level page, which asks
// first. A confirmation never waits: the message box shows it, and its buttons act later.

#include "engine/host.h"
#include "engine/setup_data.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/events/event_steps.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "toolkit/core/application.h"

namespace {

// The list of a page node whose entries link to forms; the entry of the opened form takes the focus.
constexpr UINT32 kFormEntryListKey = 4099;

// Pages at this depth or above have no parent page to go back to.
constexpr PageId kTopLevelParent = 1;

void ForgetOptionPopupState() {
  gOptionChoice = 0;
  gOptionCount = 0;
  gOptionValues.clear();
  gOptionContext = nullptr;
}

// The live engine page that a page node of the frame shows; null for a removed one.
const PAGE_INFO* LivePageOf(PageId id) {
  const PAGE_INFO* info = GetPageInfo(id);
  return info && info->IsLive() && FindPageNode(id) ? info : nullptr;
}

}  // namespace

void ShowConfirmation(const MESSAGE_DESCRIPTOR& message, MessageResult result) {
  FillMessageBoxPage(message, static_cast<UINT32>(result));
  ShowPage(gMessageBoxPage, nullptr);
}

void ShowConfirmation(MessageRow row, MessageResult result) { ShowConfirmation(StandardMessage(row), result); }

void LeaveShownEnginePage() {
  const MENU_NODE* page = gShownEnginePage;
  const PAGE_INFO* info = page && page->HasItem() ? GetPageInfo(page->item->page_id) : nullptr;
  if (!info) return;
  if (info->parent_id == kTopPage) {
    // A list that a driver's popup left open goes with the page.
    ForgetOptionPopupState();
    if (gModalDialogActive == 1) {
      gOptionChosen = 0;
      CApplication::GetInstance().ExitModalLoop();
    }
    ShowPage(gCurrentPage, gCurrentItem);
  }
  gLastNavigation = NavigationKind::BackRow;
  if (gFavoritesNavigation && gBackHistoryDepth == 1) {
    if (const PAGE_INFO* favorites = FindPageByFormId(kFavoritesFormId)) return OpenSetupPage(favorites->id);
  }
  if (info->parent_id > kTopLevelParent) return OpenSetupPage(info->parent_id);
  ShowConfirmation(MessageRow::ExitWithoutSaving, MessageResult::ExitWithoutSaving);
}

void OpenPageNode(MENU_NODE& page, const PAGE_INFO& info) {
  gCurrentPage = &page;
  gCurrentPageId = info.id;
  gCurrentItem = page.item;
  if (page.first_child) RefreshPageControls(*page.first_child);
  RebindPageNode(page, info);
  MENU_NODE* entries = page.first_child ? FindNodeByKey(page.first_child, kFormEntryListKey) : nullptr;
  for (MENU_NODE* entry = entries ? entries->first_child : nullptr; entry; entry = entry->next) {
    const auto* link = entry->HasItem() ? entry->item->DataAs<FORM_LINK_DATA>() : nullptr;
    if (link && link->form_id == info.form_id) {
      gCurrentItem = entry->item;
      break;
    }
  }
  ShowPage(&page, gCurrentItem);
}

// The opened page nodes are those of the advanced frame, where a page is opened by its id.
void OpenParentPage(PageId id) {
  if (LivePageOf(id)) OpenSetupPage(id);
}

// A driver's callback asked to leave its form, which the engine has saved or reloaded: up to the parent page, or from a
// top-level page the question whether to leave setup for the front page.
void LeavePageByActionRequest() {
  const PAGE_INFO* info = LivePageOf(gCurrentPageId);
  if (!info) return;
  if (info->parent_id > kTopLevelParent) {
    gLastNavigation = NavigationKind::BackRow;
    return OpenParentPage(info->parent_id);
  }
  ShowConfirmation(MessageRow::ExitWithoutSaving, MessageResult::DiscardToFrontPage);
}
