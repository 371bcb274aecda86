// What the setup tells other drivers of the fans: the fan-curve data protocol, whose interface is the two active fan
// profiles (CPU fan first, then chassis fan), and the request to calibrate the fans, a GUID installed without an
// interface that the fan-optimise service waits for.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kFanCurveDataProtocolGuid = Guid("668A01C6-3A88-4C0A-9152-A1B83FB84196");
inline constexpr EFI_GUID kFanOptimizeRequestGuid = Guid("11E1E16E-6536-45B2-B4BD-1BD92C0516DC");
