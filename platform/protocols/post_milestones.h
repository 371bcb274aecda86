// The points of the POST flow that other drivers can wait for. Each is a protocol that is installed for an instant.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kBeforePostNoticeGuid = Guid("FEF8E123-4A35-404C-9495-DCCE763711EF");
inline constexpr EFI_GUID kTimeoutBeginsGuid = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
inline constexpr EFI_GUID kTimeoutEndedGuid = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
inline constexpr EFI_GUID kSetupReturnedGuid = Guid("03CCB061-CDA8-4C45-9609-ECDBCFD9E239");
// Announced twice as setup or the boot menu is first entered in a power-on: before and after the setup password.
inline constexpr EFI_GUID kSetupEnteringGuid = Guid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");
inline constexpr EFI_GUID kFirstBootAttemptReturnedGuid = Guid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");
inline constexpr EFI_GUID kBeforeShellFallbackGuid = Guid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");
