// The board's colours for the text screen.
#pragma once

#include "engine/hooks.h"

// The handler of GetColorSettingsHook. Menus and forms are white on blue.
constexpr ColorSettings GetColorSettings() {
  return {.memo_background = 0x70,
          .page_colors = {0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01, 0x70, 0x0F, 0x01, 0x10, 0x0F},
          .popup_foreground = 0x0F,
          .popup_background = 0x10};
}
