// Building default stores record by record, damaged ones included.
#pragma once

#include <numeric>

#include "engine/variables/nvar_store.h"

inline constexpr UINT32 kNoLink = 0xFFFFFF;

inline Buffer Join(std::initializer_list<Buffer> parts) {
  ByteWriter out;
  for (const Buffer& part : parts) out.Append(part);
  return out.Finish();
}

inline Buffer Record(UINT8 attributes, const Buffer& body, UINT32 next = kNoLink) {
  return ByteWriter()
      .U32(kNvarSignature)
      .U16(10 + body.size())
      .U32(next | UINT32{attributes} << 24)
      .Append(body)
      .Finish();
}

inline Buffer NamedRecord(std::u16string_view name, const EFI_GUID& guid, Bytes value) {
  return Record(kNvarLive | kNvarGuidInRecord, ByteWriter().Write(guid).Utf16z(name).Append(value).Finish());
}

inline Buffer DataRecord(Bytes value) { return Record(kNvarLive | kNvarDataOnly, ToBuffer(value)); }

// Links a record to the one that starts `gap` bytes after its end.
inline Buffer Linked(Buffer record, UINT32 gap = 0) {
  const UINT32 distance = record.size() + gap;
  std::memcpy(&record[6], &distance, 3);
  return record;
}
