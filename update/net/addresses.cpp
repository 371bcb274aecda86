#include "update/net/addresses.h"

EFI_IPv4_ADDRESS gDnsStationAddress{};
EFI_IPv4_ADDRESS gDnsServerAddress{};
EFI_IPv4_ADDRESS gResolvedServerAddress{};
const CHAR8* gUpdateServerHost = nullptr;
