#include "engine/variables/nvar_store.h"

#include <numeric>

#include "platform/text.h"

namespace {

constexpr UINT8 kErasedAttributes = 0xFF;
constexpr UINT16 kErasedSize = 0xFFFF;
constexpr UINT32 kNoNext = 0xFFFFFF;

// The extended header starts with its attributes and ends with its size.
constexpr size_t kMinimumExtendedSize = sizeof(UINT8) + sizeof(UINT16);
constexpr UINT8 kExtendedChecksum = 0x01;

struct NVAR_RECORD {
  UINT8 attributes;
  std::optional<size_t> next;  // The offset of the record with newer data.
  EFI_GUID guid;
  std::u16string name;
  Bytes data;
};

// The bytes of the record at `offset`, valid or not; empty when it cannot even be stepped over.
Bytes RecordBytes(Bytes store, size_t offset) {
  const auto header = ReadAt<NVAR_RECORD_HEADER>(store, offset);
  if (!header || header->size <= sizeof(*header) || header->size == kErasedSize) return {};
  return Fits(offset, header->size, store.size()) ? store.subspan(offset, header->size) : Bytes();
}

// The signature and the link stay out of the sum, because the link is written later.
bool ChecksumHolds(const NVAR_RECORD_HEADER& header, Bytes body) {
  const unsigned header_sum = header.attributes + (header.size & 0xFF) + (header.size >> 8);
  return std::accumulate(body.begin(), body.end(), header_sum) % 0x100 == 0;
}

// The body without its extended header; nothing when that does not fit or its checksum fails.
std::optional<Bytes> StripExtendedHeader(const NVAR_RECORD_HEADER& header, Bytes body) {
  if (!(header.attributes & kNvarExtendedHeader)) return body;
  const size_t size = ReadAt<UINT16>(body, body.size() - sizeof(UINT16)).value_or(0);
  if (size < kMinimumExtendedSize || size > body.size()) return std::nullopt;
  const bool checked = (body.last(size).front() & kExtendedChecksum) && (header.attributes & kNvarLive);
  if (checked && !ChecksumHolds(header, body)) return std::nullopt;
  return body.first(body.size() - size);
}

EFI_GUID ReadIndexedGuid(ByteReader& in, Bytes store) {
  const size_t distance_from_end = (in.U8() + 1) * sizeof(EFI_GUID);
  if (distance_from_end <= store.size()) return ByteReader(store.last(distance_from_end)).Guid();
  in.Fail();
  return {};
}

std::optional<NVAR_RECORD> ParseNvarRecord(Bytes store, size_t offset) {
  ByteReader whole(RecordBytes(store, offset));
  const auto header = whole.Read<NVAR_RECORD_HEADER>();
  if (header.signature != kNvarSignature || header.attributes == kErasedAttributes) return std::nullopt;
  NVAR_RECORD record{.attributes = header.attributes};

  // A link leads only forward, so no chain is endless.
  if (const UINT32 distance = ByteReader(header.next).U24(); distance != kNoNext) {
    if (distance < header.size || !Fits(offset, distance, store.size())) return std::nullopt;
    record.next = offset + distance;
  }

  const auto body = StripExtendedHeader(header, whole.Rest());
  if (!body) return std::nullopt;
  ByteReader in(*body);
  if (!(header.attributes & kNvarDataOnly)) {
    record.guid = header.attributes & kNvarGuidInRecord ? in.Guid() : ReadIndexedGuid(in, store);
    record.name = header.attributes & kNvarAsciiName ? Widen(in.Asciiz()) : in.Utf16z();
  }
  record.data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return record;
}

std::optional<NVAR_RECORD> NvarFindRecord(Bytes store, std::u16string_view name, const EFI_GUID& guid) {
  // Damage further in is stepped over, but what does not start with a record is no store.
  if (!ParseNvarRecord(store, 0)) return std::nullopt;
  for (size_t offset = 0; const size_t size = RecordBytes(store, offset).size(); offset += size) {
    auto record = ParseNvarRecord(store, offset);
    const bool names_a_variable = record && (record->attributes & (kNvarLive | kNvarDataOnly)) == kNvarLive;
    if (names_a_variable && record->name == name && record->guid == guid) return record;
  }
  return std::nullopt;
}

Bytes NvarGetNewestData(Bytes store, NVAR_RECORD record) {
  while (record.next) {
    auto newer = ParseNvarRecord(store, *record.next);
    if (!newer) break;
    record = std::move(*newer);
  }
  return record.data;
}

}  // namespace

std::optional<Bytes> NvarGetVariable(Bytes store, std::u16string_view name, const EFI_GUID& guid) {
  const auto record = NvarFindRecord(store, name, guid);
  return record ? std::optional(NvarGetNewestData(store, *record)) : std::nullopt;
}
