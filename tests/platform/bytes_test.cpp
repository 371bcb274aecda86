#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ByteReader, ReadsUnalignedFieldsInTheirByteOrder) {
  const Buffer bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'h', 0, 0x2D, 0x4E, 0, 0, 'a', 0, 0xEE};
  ByteReader in(bytes);
  EXPECT_EQ(in.U8(), 1);
  EXPECT_EQ(in.U32(), 0x05040302u);
  EXPECT_EQ(in.U24(), 0x080706u);
  EXPECT_EQ(in.BigU16(), 0x090A);
  EXPECT_EQ(in.Utf16z(), u"h中");
  EXPECT_EQ(in.Asciiz(), "a");
  EXPECT_EQ(ToBuffer(in.Rest()), Buffer{0xEE});
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReader, StaysSpoiledAfterAnyReadPastTheEnd) {
  const std::function<void(ByteReader&)> overruns[] = {
      [](ByteReader& in) { EXPECT_EQ(in.U32(), 0u); },
      [](ByteReader& in) { EXPECT_TRUE(in.Take(SIZE_MAX).empty()); },
      [](ByteReader& in) { EXPECT_EQ(in.Utf16z(), u""); },
      [](ByteReader& in) { EXPECT_EQ(in.Asciiz(), ""); },
      [](ByteReader& in) { in.Seek(5); },
  };
  const Buffer bytes = {'a', 'b', 'c', 'd'};
  for (const auto& overrun : overruns) {
    ByteReader in(bytes);
    in.Skip(1);
    overrun(in);
    EXPECT_FALSE(in.Ok());
    in.Seek(0);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Ok());
  }
}

TEST(Bytes, OffsetsNeitherWrapNorReachPastTheEnd) {
  const Buffer bytes = ByteWriter().U8(1).U16(0x0302).Finish();
  EXPECT_EQ(ReadAt<uint16_t>(bytes, 1), 0x0302);
  EXPECT_EQ(ReadAt<uint16_t>(bytes, 2), std::nullopt);
  EXPECT_EQ(ReadAt<uint16_t>(bytes, SIZE_MAX), std::nullopt);
  EXPECT_EQ(ReadArray<uint16_t>(bytes), std::vector<uint16_t>{0x0201});
}

}  // namespace
