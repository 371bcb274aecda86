/*
 * Turns exit action ids and hot keys into confirmations. The table leads from an id to a handler,
 * and most handlers pair a standard message with the result code that the Ok button later acts on,
 * so saving, discarding and loading wait for that press. The hot keys reach the same
 * confirmations, but only while certain pages are shown.
 */
#include "gui/exit/exit_actions.h"

#include "engine/host.h"
#include "gui/dialogs/message_box.h"
#include "gui/easy/easy_state.h"
#include "gui/events/menu_events.h"
#include "gui/exit/outside.h"
#include "gui/fans/fan_page.h"
#include "gui/favorites/favorites.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "resources/string_ids.h"

namespace {

// The general help: the graphical key legend, one line for each key.
constexpr MESSAGE_DESCRIPTOR kGeneralHelp = {
    .title = str::kGeneralHelpTitle, .package = ~UINT64{0}, .text = str::kGraphicalKeyLegend};

void Confirm(const MESSAGE_DESCRIPTOR& message, MessageResult result) {
  // Without the shared page the request is dropped, and the user sees nothing.
  if (!gMessageBoxPage) return;
  FillMessageBoxPage(message, static_cast<UINT32>(result));
  ShowPage(gMessageBoxPage, static_cast<MENU_ITEM*>(nullptr));
}

void Confirm(MessageRow row, MessageResult result) { Confirm(StandardMessage(row), result); }

// The null test comes first because the page pointers may be null too: with nothing shown and no
// frame built, a bare comparison would be true.
bool AdvancedFrameShown() { return gShownPage && gShownPage == gAdvancedFrame; }
bool AdvancedOrEasyPageShown() { return gShownPage && (gShownPage == gAdvancedFrame || gShownPage == gEasyPage); }

}  // namespace

const EXIT_ACTION_ENTRY gExitActionTable[] = {
    {0x27, StartQyFlashAction},      {1, ConfirmSaveAndExit},           {2, ConfirmExitWithoutSaving},
    {9, ShowSaveAndResetPage},       {10, ConfirmResetWithoutSaving},   {3, ConfirmSaveSetupValues},
    {4, ConfirmLoadPreviousValues},  {5, ConfirmLoadOptimizedDefaults}, {6, ConfirmSaveUserDefaults},
    {7, ConfirmRestoreUserDefaults}, {kEndOfExitActions, nullptr},
};

auto FindExitAction(UINT64 id) -> void (*)() {
  for (const EXIT_ACTION_ENTRY* row = gExitActionTable; row->id != kEndOfExitActions; ++row) {
    // Only the low byte counts, so 0x109 finds the row of 9. A low byte of 0xFF matches no row and
    // gives null, which the caller must test before calling.
    if (row->id == static_cast<UINT8>(id)) return row->handler;
  }
  return nullptr;
}

void ConfirmSaveAndExit() { Confirm(MessageRow::SaveAndExit, MessageResult::SaveAndExit); }
void ConfirmExitWithoutSaving() { Confirm(MessageRow::ExitWithoutSaving, MessageResult::ExitWithoutSaving); }
void ConfirmResetWithoutSaving() { Confirm(MessageRow::ResetWithoutSaving, MessageResult::ResetWithoutSaving); }
void ConfirmSaveSetupValues() { Confirm(MessageRow::SaveSetupValues, MessageResult::SaveSetupValues); }
void ConfirmLoadPreviousValues() { Confirm(MessageRow::LoadPreviousValues, MessageResult::LoadPreviousValues); }
void ConfirmLoadOptimizedDefaults() {
  Confirm(MessageRow::LoadOptimizedDefaults, MessageResult::LoadOptimizedDefaults);
}
void ConfirmSaveUserDefaults() { Confirm(MessageRow::SaveUserDefaults, MessageResult::SaveUserDefaults); }
void ConfirmRestoreUserDefaults() { Confirm(MessageRow::RestoreUserDefaults, MessageResult::RestoreUserDefaults); }

void OnGeneralHelpHotKey() {
  if (AdvancedFrameShown()) Confirm(kGeneralHelp, MessageResult::Notice);
}

void OnPreviousValuesHotKey() {
  if (AdvancedFrameShown()) ConfirmLoadPreviousValues();
}

void OnOptimizedDefaultsHotKey() {
  if (AdvancedOrEasyPageShown()) ConfirmLoadOptimizedDefaults();
}

void OnSaveAndResetHotKey() {
  // Runs before the page test, so the boot order is copied even when no page opens.
  CopyQyBootOrderToCache();
  if (AdvancedOrEasyPageShown()) ShowSaveAndResetPage();
}

void OnEscapeHotKey() {
  // Shows the same question as exit action 2, but with another result code: Ok discards the
  // changes and goes to the front page instead of quitting. On other pages Esc asks nothing and
  // shows the current page again.
  if (AdvancedFrameShown()) return Confirm(MessageRow::ExitWithoutSaving, MessageResult::DiscardToFrontPage);
  ShowPage(gCurrentPage, gCurrentItem);
}

void InvalidateOpenPages() {
  // The pages are built separately, so each pointer may still be null.
  for (MENU_NODE* page : {gAdvancedFrame, gEasyPage, gFanPage, gFavoritesPage}) {
    if (page) InvalidateNodeTree(*page);
  }
}
