#include <gtest/gtest.h>

#include "tests/engine/variables/nvar_records.h"

namespace {

constexpr EFI_GUID kOurs = Guid("11111111-2222-3333-4444-555555555555");
constexpr EFI_GUID kTheirs = Guid("99999999-2222-3333-4444-555555555555");
const Buffer kOursBytes = ToBuffer(BytesOf(kOurs));
constexpr UINT8 kShortForm = kNvarLive | kNvarAsciiName;

Buffer Named(UINT8 value) { return NamedRecord(u"V", kOurs, Buffer{value}); }
Buffer Data(UINT8 value) { return DataRecord(Buffer{value}); }
Buffer Other() { return NamedRecord(u"V", kTheirs, Buffer{9}); }

Buffer Patched(Buffer record, size_t offset, UINT8 value) {
  record[offset] = value;
  return record;
}

Buffer Extended(const Buffer& extension) {
  return Record(kShortForm | kNvarGuidInRecord | kNvarExtendedHeader, Join({kOursBytes, {'V', 0, 7}, extension}));
}

Buffer Summed(UINT8 error) {
  Buffer record = Extended({1, 0, 4, 0});
  record[record.size() - 3] = error - std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
  return record;
}

TEST(NvarStore, FindsTheNewestSoundData) {
  const struct {
    const char* what;
    Buffer store;
    std::optional<Buffer> expected;
  } cases[] = {
      {"same name, other GUID", Join({Other(), Named(1)}), Buffer{1}},
      {"longer name", NamedRecord(u"VV", kOurs, Buffer{1}), std::nullopt},
      {"ASCII name, GUID from the table",
       Join({Record(kShortForm, {1, 'V', 0, 5, 6}), Buffer(8, 0xFF), kOursBytes, ToBuffer(BytesOf(kTheirs))}),
       Buffer{5, 6}},
      {"chain", Join({Linked(Named(1), Other().size()), Other(), Linked(Data(2)), Data(3)}), Buffer{3}},
      {"chain into erased flash", Join({Linked(Named(1)), Linked(Data(2)), Buffer(16, 0xFF)}), Buffer{2}},
      {"deleted, then live", Join({Patched(Named(1), 9, kNvarGuidInRecord), Named(2)}), Buffer{2}},
      {"damage is stepped over", Join({Other(), Patched(Named(1), 0, 'X'), Named(2)}), Buffer{2}},
      {"damage at the start", Join({Patched(Other(), 0, 'X'), Named(2)}), std::nullopt},
      {"good checksum", Summed(0), Buffer{7}},
      {"bad checksum", Join({Other(), Summed(1), Named(2)}), Buffer{2}},
      {"size beyond the store", Patched(Named(1), 4, 0xF0), std::nullopt},
      {"link to itself", Record(kNvarLive | kNvarGuidInRecord, Join({kOursBytes, {'V', 0, 0, 0, 1}}), 0), std::nullopt},
      {"link beyond the store", Linked(Named(1), 1), std::nullopt},
      {"GUID index beyond the store", Join({Record(kShortForm, {200, 'V', 0, 5}), kOursBytes}), std::nullopt},
      {"name ends outside", Join({Record(kShortForm, {0, 'V'}), {0}, kOursBytes}), std::nullopt},
      {"extension larger than the record", Extended({0, 0xFF, 0x7F}), std::nullopt},
      {"extension over the name", Extended({0, 6, 0}), std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& [what, store, expected] : cases) {
    const auto found = NvarGetVariable(store, u"V", kOurs);
    EXPECT_EQ(found ? std::optional(ToBuffer(*found)) : std::nullopt, expected) << what;
  }
}

}  // namespace
