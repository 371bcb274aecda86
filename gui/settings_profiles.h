// The page on which the user keeps whole sets of settings in files on a USB drive.
#pragma once

#include "platform/protocols/setup_variable_access.h"

// Runs the page; `callback` makes and applies the bytes of a profile. EFI_LOAD_ERROR when no USB drive is present.
EFI_STATUS LaunchSettingsProfiles(SETTINGS_PROFILE_CALLBACK callback);
