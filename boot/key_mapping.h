// The board's meaning of each key, for the text popups and the graphical setup.
#pragma once

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"

// Handler of MapKeyToActionHook, which is what callers use.
KeyAction MapKeyToAction(const KEY_RECORD& key);
