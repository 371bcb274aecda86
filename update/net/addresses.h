// The addresses that the update flow and the network client share. The flow writes them before each step; the DNS
// client reads its own two and writes the resolved one, which the HTTP client connects to.
#pragma once

#include "platform/uefi/network.h"

extern EFI_IPv4_ADDRESS gDnsStationAddress;
extern EFI_IPv4_ADDRESS gDnsServerAddress;
extern EFI_IPv4_ADDRESS gResolvedServerAddress;

// The host name of the chosen update server: the DNS query's name and the requests' "Host: " header.
extern const CHAR8* gUpdateServerHost;
