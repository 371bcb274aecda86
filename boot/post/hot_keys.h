// The keys that act during POST. They are only noted here, in gEnterSetup and gBootFlow; the POST flow acts on them.
#pragma once

#include "platform/uefi/base.h"

// Handler of PollHotKeysHook. Once a key has asked for something, later keys stay in the keyboard's buffer.
void PollPostHotKeys();

// Boots the option of the Key#### hot key that was pressed; EFI_NOT_FOUND when none was.
EFI_STATUS BootHotKeyOption();
