// Reading what the HII database holds.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

// The handles of all package lists, in the database's order.
std::vector<EFI_HII_HANDLE> ListAllHiiHandles(const EFI_HII_DATABASE_PROTOCOL& database);

// Empty when it cannot be exported.
Buffer ExportPackageList(const EFI_HII_DATABASE_PROTOCOL& database, EFI_HII_HANDLE handle);

// The first package of that type, header included; empty when there is none within the list.
Bytes FindPackage(Bytes package_list, UINT8 type);
