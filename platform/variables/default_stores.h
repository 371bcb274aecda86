// The variables in which the board keeps the default values of its settings. Each holds a whole store of NVAR records.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kDefaultStoresGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");
inline constexpr CHAR16 kStandardDefaultsName[] = u"StdDefaults";
inline constexpr CHAR16 kManufacturingDefaultsName[] = u"MfgDefaults";

// The default orders depend on the devices that are fitted, so they are variables of their own.
inline constexpr CHAR16 kDefaultBootOrderName[] = u"DefaultBootOrder";
inline constexpr EFI_GUID kDefaultBootOrderGuid = Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
inline constexpr CHAR16 kDefaultDriverOrderName[] = u"DefaultDriverOrder";
inline constexpr EFI_GUID kDefaultDriverOrderGuid = Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178");
inline constexpr CHAR16 kDefaultLegacyOrderName[] = u"DefaultLegacyDevOrder";
inline constexpr EFI_GUID kDefaultLegacyOrderGuid = Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");
