// Bringing the console up.
//
// The driver starts long before there is a screen. It watches the console protocols arrive, shows the logo or the
// text screen once output is possible, and starts asking for passwords and hot keys once there is a keyboard.
#pragma once

#include "platform/owners.h"
#include "platform/protocols/console_control.h"

// Null until the console is initialised, and on a board without console control.
inline CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;

// Polls the hot keys until the POST flow or setup takes the keyboard over and closes it.
inline Event gPostHotKeyTimer;

// After a failure no notification is left registered.
EFI_STATUS RegisterConsoleNotifications();

// Runs each notification once, for the consoles that were there before it was registered.
void NoticePresentConsoles();

// Does whichever of the console's initialisation and the start of the POST interaction has not happened yet. For
// callers that cannot wait for more consoles, and must not get past the power-on password.
void EnsurePostInteraction();
