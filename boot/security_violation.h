// Telling the user that Secure Boot refused a program. Both functions do nothing for a status that says otherwise.
#pragma once

#include "platform/uefi/base.h"

// After a legacy boot.
void ShowSecurityViolationPopup(EFI_STATUS status);

// After loading an image, which reports a refusal as EFI_ACCESS_DENIED too.
void ShowBootSecurityViolationPopup(EFI_STATUS status);
