// The network client's source of numbers that peers should not guess twice in a row: DNS transaction ids and PPP
// magic numbers. It is drawn from the real-time clock, so it is neither secret nor uniform.
#pragma once

#include "platform/uefi/base.h"

UINT32 NetRandom();
