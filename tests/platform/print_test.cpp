#include "platform/print.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

void ExpectAll(std::initializer_list<std::pair<std::string, const char*>> cases) {
  for (const auto& [printed, expected] : cases) EXPECT_EQ(printed, expected);
}

TEST(Print, Numbers) {
  enum class Port : uint8_t { Second = 2 };
  ExpectAll({
      {FormatAscii("%d %d %d", 0, Port::Second, true), "0 2 1"},
      {FormatAscii("%ld %ld", INT64_MIN, UINT64_MAX), "-9223372036854775808 18446744073709551615"},
      {FormatAscii("[%5d][%-5d][%05d][%2d]", -42, -42, -42, 12345), "[  -42][-42  ][-0042][12345]"},
      {FormatAscii("[%6.3d][%*d]", 7, 4, 7), "[   007][   7]"},
      {FormatAscii("Boot%04X %02x [%4x][%4X]", 0xAB, 0xC, 0xF, 0xF), "Boot00AB 0C [   F][000F]"},
      {FormatAscii("%x %lX %u", -1, int64_t{-2}, -1), "FFFFFFFF FFFFFFFFFFFFFFFE 4294967295"},
      {FormatAscii("%p", reinterpret_cast<void*>(0xFEE0)), "000000000000FEE0"},
      {FormatAscii("%r, %r, %r", EFI_SUCCESS, EFI_NOT_FOUND, kErrorBit | 99), "Success, Not Found, 8000000000000063"},
  });
}

TEST(Print, TextsAndGuids) {
  constexpr EFI_GUID kGuid = Guid("0b1b31a1-0562-11D2-8E3F-00A0C969723B");
  const char unterminated[2] = {'o', 'k'};
  ExpectAll({
      {FormatAscii("%s %a %c", std::u16string(u"wide"), std::string("narrow"), u'c'), "wide narrow c"},
      {FormatAscii("[%4s][%-4a][%.2s]", u"ab", "ab", u"abcd"), "[  ab][ab  ][ab]"},
      {FormatAscii("%a[%s]", std::string_view("abcd", 2), std::u16string_view()), "ab[]"},
      {FormatAscii("%a %.*a", unterminated, 2, &unterminated[0]), "ok ok"},
      {FormatAscii("%s", u"設定"), "??"},
      {FormatAscii("%g", kGuid), "0B1B31A1-0562-11D2-8E3F-00A0C969723B"},
      {FormatAscii("%g", &kGuid), "0B1B31A1-0562-11D2-8E3F-00A0C969723B"},
  });
  EXPECT_EQ(Format(u"Язык: %s%c", u"日本語", u'。'), u"Язык: 日本語。");
}

TEST(Print, SurvivesFormatsThatDoNotMatchTheirArguments) {
  ExpectAll({
      {FormatAscii("%s %d %g %a", 1, "text", 2), "<?> <?> <?> <?>"},
      {FormatAscii("%s", static_cast<const char16_t*>(nullptr)), "<null string>"},
      {FormatAscii("%d%% of 5% is %d%", 20, 1), "20% of 5% is 1%"},
      {FormatAscii("%08n%d", 3), "%08n3"},
  });
  EXPECT_LE(FormatAscii("%99999999999999999999d%.*d", 1, SIZE_MAX, 1).size(), 2048u);
}

}  // namespace
