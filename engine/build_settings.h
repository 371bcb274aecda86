// The numbers that tell one release from another, which the version texts show. driver/build_settings.cpp sets them.
#pragma once

#include "platform/uefi/base.h"

struct BuildSettings {
  UINT16 major_version;
  UINT16 minor_version;
  UINT16 build_number;
  UINT16 year;  // One decimal digit to a nibble, because texts print it in hexadecimal.
};
extern const BuildSettings gBuildSettings;
