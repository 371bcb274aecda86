// The pause before booting, in which the user can press a hot key.
#pragma once

#include "platform/uefi/base.h"

struct PostTimeout {
  static constexpr UINT16 kForever = 0xFFFF;

  UINT16 tenths = 0;  // Of a second.
  bool over = false;  // There is no wait, whatever `tenths` says.
};

// Stores the default when the variable is missing.
PostTimeout ReadPostTimeout();

// Polls the hot keys until the time is up or one of them asks for something.
void WaitForTimeout(PostTimeout timeout);
