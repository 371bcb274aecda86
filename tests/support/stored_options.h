// Writing and reading the boot variables as an operating system or the legacy BIOS would.
#pragma once

#include <vector>

#include "engine/variables/legacy_order.h"
#include "platform/device_path.h"
#include "platform/load_option.h"

using Numbers = std::vector<UINT16>;

LoadOption MakeOption(const DevicePath& path = DevicePath().AppendFilePath(u"\\none.efi"),
                      UINT32 attributes = LOAD_OPTION_ACTIVE);
LoadOption MakeLegacyOption(UINT16 device_type);

void StoreGlobal(const std::u16string& name, Bytes value);
void StoreBootOption(UINT16 number, const LoadOption& option);

// The value of a Key#### variable for one key. The modifiers are bits 8 to 13.
Buffer MakeKeyOption(UINT16 number, const LoadOption& option, UINT16 scan_code, UINT32 modifiers = 0);

void StoreOrder(const Numbers& order, const CHAR16* name = u"BootOrder");
Numbers StoredOrder(const CHAR16* name = u"BootOrder");

Buffer LegacyOrderBytes(const std::vector<LEGACY_DEV_ORDER_GROUP>& groups);
void StoreLegacyOrder(Bytes value);
Buffer StoredLegacyOrder();
