#include "engine/variables/user_defaults.h"

#include "engine/hooks.h"
#include "engine/variables/cache.h"
#include "platform/variables/engine_settings.h"

namespace {

// Followed by the value. A count of these records starts the variable.
struct PackedHeader {
  UINT32 index;
  UINT16 value_size;
  EFI_GUID guid;
  CHAR16 name[40];
} __attribute__((packed));
static_assert(sizeof(PackedHeader) == 102 && offsetof(PackedHeader, name) == 22);

// These describe the devices that are fitted, or are the user defaults themselves.
constexpr IndexRange kNotPacked[] = {{var::kUserDefaults}, {var::kNotifyItems},     {var::kBootOrder},
                                     {var::kLegacyOrder},  {var::kBootOptionCount}, {var::kBootItemCount}};

Buffer PackWorkingCache() {
  UINT32 count = 0;
  ByteWriter records;
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    if (IsAmong(index, kNotPacked)) continue;
    const VARIABLE_INFO& info = *GetVariableInfo(index);
    Bytes value = gVariableCache.Value(index);
    if (value.size() > UINT16_MAX) value = {};
    PackedHeader header{index, static_cast<UINT16>(value.size()), info.guid};
    CopyBytes(MutableBytesOf(header).subspan(offsetof(PackedHeader, name)), ElementBytes(info.Name()));
    records.Write(header).Append(value);
    ++count;
  }
  return ByteWriter().U32(count).Append(records.Finish()).Finish();
}

// The variable at the saved index if it still has that size, else any that is declared with that size.
std::optional<VariableIndex> FindTarget(const PackedVariable& record) {
  const auto is_named = [&record](const VARIABLE_INFO* info) {
    return info && info->guid == record.guid && info->Name() == record.name;
  };
  if (is_named(GetVariableInfo(record.index)) && gVariableCache.Value(record.index).size() == record.value.size()) {
    return record.index;
  }
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    const VARIABLE_INFO* info = GetVariableInfo(index);
    if (is_named(info) && info->size == record.value.size()) return index;
  }
  return std::nullopt;
}

void Restore(VariableIndex index, Bytes value) {
  const size_t kept = index == var::kEngineSettings ? kPasswordFieldsSize : 0;
  if (value.size() > kept) gVariableCache.Write(index, kept, value.subspan(kept));
}

}  // namespace

std::vector<PackedVariable> ParsePackedVariables(Bytes packed) {
  std::vector<PackedVariable> records;
  ByteReader in(packed);
  for (const UINT32 count = in.U32(); records.size() < count;) {
    const auto header = in.Read<PackedHeader>();
    const Bytes value = in.Take(header.value_size);
    if (!in.Ok()) break;
    const Bytes name = BytesOf(header).subspan(offsetof(PackedHeader, name));
    records.push_back({header.index, header.guid, Utf16FromBytes(name), ToBuffer(value)});
  }
  return records;
}

EFI_STATUS SaveUserDefaults() {
  if (!gVariableCache.Exists()) return EFI_NOT_READY;
  return WriteVariableByIndex(var::kUserDefaults, PackWorkingCache());
}

void LoadUserDefaults() {
  const Bytes packed = gVariableCache.Value(var::kUserDefaults);
  if (packed.empty()) return;
  for (const PackedVariable& record : ParsePackedVariables(packed)) {
    if (const auto index = FindTarget(record)) Restore(*index, record.value);
  }
  UserDefaultsLoadedHook();
  gResetRequired = true;
}
