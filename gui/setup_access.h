// The setup-variable access protocol: how the board's other drivers, and the setup's own pages, reach the working copy
// of the setup variables that the user edits, the setup's message box and edit box, and the settings-profile page.
//
// It is installed once the engine has read its variables for a setup entry, and stays installed after the setup ends.
#pragma once

#include "platform/protocols/setup_variable_access.h"

extern SETUP_VARIABLE_ACCESS_PROTOCOL gSetupVariableAccess;

// The handler of SetupVariablesReadyHook. Only the first entry installs the protocol; every entry tells the drivers
// that wait for it.
void InstallSetupVariableAccess();
