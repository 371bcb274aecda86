#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, StaysWithinFieldsAndBytes) {
  char16_t field[3] = {'a', 'b', 'c'};
  EXPECT_EQ(FieldText(field), u"abc");
  SetFieldText(field, u"long");
  EXPECT_EQ(FieldText(field), u"lo");
  EXPECT_EQ(BoundedText<char>(nullptr), "");
  EXPECT_EQ(Utf16FromBytes(Buffer{'a', 0, 'b'}), u"a");
  EXPECT_EQ(Utf16FromBytes(Buffer{'a', 0, 0, 0, 'b', 0}), u"a");
}

TEST(Text, ConversionsTouchOnlyWhatTheyShould) {
  EXPECT_EQ(Widen("\xE9"), u"é");
  EXPECT_EQ(Narrow(u"éŁ"), "\xE9?");
  EXPECT_EQ(ToUpper(u"`az{é"), u"`AZ{é");
  EXPECT_EQ(ToLower(u"@AZ["), u"@az[");
  EXPECT_TRUE(EqualsIgnoringCase(u"update.cap", u"UPDATE.CAP"));
  EXPECT_FALSE(EqualsIgnoringCase("update", "UPDATE.CAP"));
}

TEST(Text, ParsesOnlyWholeHexadecimalNumbers) {
  EXPECT_EQ(ParseHex(u"00aF"), 0xAFu);
  EXPECT_EQ(ParseHex(u"0FFFFFFFFFFFFFFFF"), UINT64_MAX);
  for (const auto* bad : {u"", u"12G", u"-1", u"10000000000000000"}) EXPECT_EQ(ParseHex(bad), std::nullopt);
}

}  // namespace
