#include "engine/variables/legacy_order.h"

#include <algorithm>

namespace {

// A group's length counts its own field and the entries, but not the type.
constexpr size_t kLengthFieldSize = sizeof(UINT16);

}  // namespace

std::optional<LEGACY_DEV_ORDER_GROUP> ParseLegacyGroup(Bytes value, size_t offset) {
  ByteReader in(value);
  in.Seek(offset);
  const UINT32 type = in.U32();
  const UINT16 length = in.U16();
  if (length < kLengthFieldSize || length % sizeof(UINT16) != 0) return std::nullopt;
  const Bytes entries = in.Take(length - kLengthFieldSize);
  if (!in.Ok()) return std::nullopt;
  return LEGACY_DEV_ORDER_GROUP{type, ReadArray<UINT16>(entries), offset};
}

LegacyOrder ParseLegacyOrder(Bytes value) {
  LegacyOrder order;
  size_t offset = 0;
  while (auto group = ParseLegacyGroup(value, offset)) {
    offset += group->Size();
    order.groups.push_back(std::move(*group));
  }
  // A saved value keeps its size when a group drops out, so zeros may follow the last one.
  const bool padded = offset > 0 && std::ranges::all_of(value.subspan(offset), [](UINT8 byte) { return byte == 0; });
  order.well_formed = offset == value.size() || padded;
  return order;
}

Buffer SerializeLegacyOrder(std::span<const LEGACY_DEV_ORDER_GROUP> groups) {
  ByteWriter out;
  for (const auto& group : groups) {
    const Bytes entries = ElementBytes(group.entries);
    out.U32(group.type).U16(kLengthFieldSize + entries.size()).Append(entries);
  }
  return out.Finish();
}
