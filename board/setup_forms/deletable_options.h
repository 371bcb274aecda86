// The choices of the page that deletes a boot option. It has one for each of Boot0000 to Boot000F.
#pragma once

#include "platform/uefi/hii.h"

namespace board {

// Names the choices after the options that exist, and hides the others.
EFI_STATUS PublishDeletableOptions(EFI_HII_HANDLE package);

}  // namespace board
