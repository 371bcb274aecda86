// The steps that the menu events share between their kinds: confirmations, the engine controls, going back.
#pragma once

#include "gui/dialogs/message_box.h"
#include "gui/exit/exit_actions.h"
#include "gui/menu/menu_types.h"
#include "platform/protocols/key_code_input.h"

// Fills the shared message box with a standard message and shows it; the answer comes later, through its buttons.
void ShowConfirmation(MessageRow row, MessageResult result);
void ShowConfirmation(const MESSAGE_DESCRIPTOR& message, MessageResult result);

// A committed value or an activation on an engine item: into the working cache and on to the control's driver.
void CommitEngineControl(MENU_ITEM& item, const Value& data);

// Runs the handler of every row of gHotKeyTable that the key matches. True when one did.
bool RunMatchingHotKeys(const KEY_RECORD& key);

// Esc on the advanced frame: up to the parent page, back to the favourites, or the question whether to leave.
void LeaveShownEnginePage();

// The page node of the engine page that the user sees: the frame's shown page, or the current page when that is an
// engine page of its own. Null when there is none.
MENU_NODE* ShownEnginePage();
