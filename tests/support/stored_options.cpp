#include "tests/support/stored_options.h"

#include <zlib.h>

#include "platform/variables.h"

LoadOption MakeOption(const DevicePath& path, UINT32 attributes) {
  return {attributes, u"System", ToBuffer(path.AsBytes()), {}};
}

LoadOption MakeLegacyOption(UINT16 device_type) {
  return MakeOption(DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{{}, device_type, 0}));
}

void StoreGlobal(const std::u16string& name, Bytes value) {
  WriteVariable(name.c_str(), kGlobalVariableGuid, kStoredRuntime, value);
}

void StoreBootOption(UINT16 number, const LoadOption& option) {
  StoreGlobal(OptionVariableName(u"Boot", number), SerializeLoadOption(option));
}

Buffer MakeKeyOption(UINT16 number, const LoadOption& option, UINT16 scan_code, UINT32 modifiers) {
  constexpr UINT32 kOneKey = 1 << 30;
  const Buffer stored = SerializeLoadOption(option);
  const UINT32 crc = crc32(0, stored.data(), stored.size());
  return ByteWriter().U32(kOneKey | modifiers).U32(crc).U16(number).U16(scan_code).U16(0).Finish();
}

void StoreOrder(const Numbers& order, const CHAR16* name) { StoreGlobal(name, ElementBytes(order)); }

Numbers StoredOrder(const CHAR16* name) {
  return ReadArray<UINT16>(ReadVariable(name, kGlobalVariableGuid).value_or(Buffer()));
}

Buffer LegacyOrderBytes(const std::vector<LEGACY_DEV_ORDER_GROUP>& groups) { return SerializeLegacyOrder(groups); }

void StoreLegacyOrder(Bytes value) { WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, kStoredRuntime, value); }

Buffer StoredLegacyOrder() { return ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid).value_or(Buffer()); }
