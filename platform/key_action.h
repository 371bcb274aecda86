// What a key means to the text popups and to the graphical toolkit. The board's MapKeyToActionHook decides.
#pragma once

#include "platform/uefi/base.h"

enum class KeyAction : UINT32 {
  None,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Tab,
  ShiftTab,
  Enter,
  Plus,
  Minus,
  Backspace,
  Escape,
  Letter,
  Digit,
  HelpUp,
  HelpDown,
  Home,
  End,
  Space = 24,
};
