// Everything that ends or commits a run of the graphical setup: the exit actions, the hot keys F1, F2, F5, F10 and
// Esc, the confirmations that a driver's action request asks for, and what the Ok and Cancel buttons of a message box
// do. A confirmation never blocks: it fills the shared message-box page with a message and a result code, shows it
// and returns; the button that the user presses later carries the result code here.
#pragma once

#include "gui/menu/menu_types.h"

// What the buttons of a message box do, carried in both of its button items.
enum class MessageResult : UINT32 {
  None = 0,
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveSetupValues = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  WriteBootOrder = 15,
  DiscardToFrontPage = 16,
  ClearPassword = 18,
  RetryPassword = 19,
  Notice = 20,
  NoOptions = 21,
  Modal = 22,
  Plain = 23,
  BootNowNotice = 24,
  LineLimit = 30,
};

// An exit action by its id, which is compared by its low byte. The row with kEndOfExitActions ends the table.
struct EXIT_ACTION_ENTRY {
  UINT8 id;
  void (*handler)();
};
inline constexpr UINT8 kEndOfExitActions = 0xFF;
extern const EXIT_ACTION_ENTRY gExitActionTable[];

// The handler of the exit action `id`; null when the table has none.
auto FindExitAction(UINT64 id) -> void (*)();

// Each only shows its confirmation (nothing when the message-box page does not exist) and returns at once; so do
// ConfirmSaveAndExit, ConfirmExitWithoutSaving and ConfirmResetWithoutSaving, which the engine asks for on a driver's
// action requests SUBMIT, EXIT and RESET (engine/host.h).
void ConfirmSaveSetupValues();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();

// The "Save & reset" page with the list of changes, focused on its Ok button.
void ShowSaveAndResetPage();

// The exit actions also own the hot keys F1, F2, F5, F10 and Esc (gui/events/menu_events.h) and the message box's
// buttons (gui/dialogs/message_box.h).

// What the buttons do for a result code, whichever button item carried it.
void CarryOutMessageOk(MessageResult result);
void CarryOutMessageCancel(MessageResult result);

// Raises the dirty levels of the advanced frame and of the easy, fan and favourites pages where they exist.
void InvalidateOpenPages();
