// What this firmware is: fixed when the image is linked, so that one tree builds the running firmware and its update.
#pragma once

#include "platform/uefi/base.h"

struct FirmwareIdentity {
  const CHAR8* model;          // "TERNA K9Z0M-V"
  const CHAR8* version_major;  // "40"
  const CHAR8* version_minor;  // "08"
  const CHAR8* date;           // "04/13/2018"
};

// Each image and each test program links one definition.
extern const FirmwareIdentity gFirmwareIdentity;
