// How many other drivers the Advanced tab lists: those with pages of their own, and those that report their health.
//
// The front end's own "DynamicPageCount" counts only the form sets that arrive while the setup runs.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS PublishDriverCounts();

}  // namespace board
