// The update index: which image it offers, how its lines are read, and its fetch over the HTTP connection.
#include "update/net/update_index.h"

#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/net/http_fixture.h"

using testing::ElementsAre;

namespace {

std::string Entry(UINT64 version, std::string_view path, std::string_view date = "21/06/2018") {
  return "<version>" + std::to_string(version) + "\r\n<release-date>" + std::string(date) + "\r\n<path>" +
         std::string(path) + "\r\n";
}

ParsedIndex Parse(std::string_view text) { return ParseUpdateIndex(ElementBytes(text)); }

TEST(UpdateIndex, ReadsThePathWithinItsLine) {
  sim::Firmware firmware;
  const struct {
    std::string_view line;
    bool found;
    std::string path;
    std::string name;
  } cases[] = {
      {"/pub/a/b/IMAGE.zip\r", true, "/pub/a/b", "IMAGE.zip"},
      {"/pub/a/b/IMAGE.zip", true, "/pub/a/b", "IMAGE.zip"},
      {"\t/pub/a/IMAGE.zip</path>\r", true, "/pub/a", "IMAGE.zip"},
      {"\\pub\\a/b\\IMAGE.zip\r", true, "\\pub\\a/b", "IMAGE.zip"},
      {"/IMAGE.zip\r", true, "", "IMAGE.zip"},
      {"/pub/a/\r", true, "/pub/a", ""},
      {"IMAGE.zip\r", false, "", ""},
      {"IMAGE.zip</path>/x/y\r", false, "", ""},
  };
  for (const auto& c : cases) {
    const IndexPath path = GetPath(c.line);
    EXPECT_EQ(path.found, c.found) << c.line;
    EXPECT_EQ(path.path, c.path) << c.line;
    EXPECT_EQ(path.name, c.name) << c.line;
  }
}

TEST(UpdateIndex, ReadsTheReleaseDate) {
  sim::Firmware firmware;
  const auto date = ParseReleaseDate(" \t21/06/2018\r");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->day, 21);
  EXPECT_EQ(date->month, 6);
  EXPECT_EQ(date->year, 18);
  EXPECT_EQ(ParseReleaseDate("1/1/2000")->year, 0) << "the year is kept less 2000, modulo 256";
  EXPECT_FALSE(ParseReleaseDate("21-06-2018"));
  EXPECT_FALSE(ParseReleaseDate("21/06"));
}

TEST(UpdateIndex, OffersTheNewestEntryWithItsOwnNameAndPath) {
  sim::Firmware firmware;
  // The entry without a separator is followed by one with backslashes, which are not its own.
  const std::string text = "<list>\r\n" + Entry(4010, "/pub/a/A10.zip") + Entry(4012, "/pub/b/B12.zip") +
                           Entry(4099, "no-separator") + Entry(4011, "\\pub\\c\\C11.zip") + "</list>\r\n";
  const ParsedIndex index = Parse(text);
  ASSERT_EQ(index.entries.size(), 4u);
  ASSERT_EQ(index.newest, 1u) << "an entry without a path is never offered";
  EXPECT_FALSE(index.entries[2].location.found);
  EXPECT_EQ(index.entries[3].location.name, "C11.zip");

  HTTP_INSTANCE instance{};
  UPDATE_INDEX_ENTRY* records = nullptr;
  ASSERT_EQ(AnalyzeIdx(&instance, text.data(), text.size(), &records), EFI_SUCCESS);
  EXPECT_EQ(records, instance.IndexEntries);
  EXPECT_EQ(instance.IndexEntryCount, 4);
  EXPECT_EQ(records[0].Version, 4012u);
  EXPECT_EQ(std::u16string_view(records[0].Name), u"B12.zip");
  EXPECT_EQ(std::u16string_view(records[0].Path), u"/pub/b");
  EXPECT_EQ(records[3].Version, 4011u);
  EXPECT_EQ(std::u16string_view(records[3].Path), u"\\pub\\c");
  EXPECT_EQ(std::u16string_view(records[2].Name), u"");
  EXPECT_EQ(records[4].Name, nullptr);
}

TEST(UpdateIndex, StopsAtTheTwentiethEntryAndAtWhatRunsPastTheText) {
  sim::Firmware firmware;
  std::string many;
  for (UINT64 i = 0; i < 25; ++i) many += Entry(4000 + i, "/pub/IMAGE" + std::to_string(i) + ".zip");
  const ParsedIndex index = Parse(many);
  EXPECT_EQ(index.entries.size(), 20u);
  EXPECT_EQ(index.entries[*index.newest].version, 4019u);

  const struct {
    std::string text;
    size_t entries;
  } cases[] = {
      {Entry(4009, "/pub/a/IMAGE.zip").substr(0, 40), 0},
      {Entry(4009, "/pub/a/IMAGE.zip") + "<version>4010\r\n<release-date>21/06", 1},
      {Entry(4009, "/pub/a/IMAGE.zip") + "<version>4010\r\n<release-date>2106/2018\r\n<path>/b/c.zip\r\n", 1},
      {"<version>99999999999999999999999\r\n<release-date>1/1/2018\r\n<path>/a/b.zip\r\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text).entries.size(), c.entries) << c.text;
}

TEST(UpdateIndex, KeepsTheLowestVersionWhenNothingIsNewer) {
  sim::Firmware firmware;
  const std::string text = Entry(12, "/pub/a/OLD.zip");
  HTTP_INSTANCE instance{};
  ASSERT_EQ(AnalyzeIdx(&instance, text.data(), text.size(), nullptr), EFI_SUCCESS);
  EXPECT_EQ(instance.IndexEntries[0].Version, kLowestIndexVersion);
}

class IndexFetch : public HttpFixture {};

TEST_F(IndexFetch, FetchesTheIndexAndFailsWhenItNamesNoImage) {
  constexpr char kPath[] = "/pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx";
  Serve({Response(Entry(4009, "/pub/VELK/mb/rom/TERNA.zip"))});
  HTTP_INSTANCE* instance = Connect();
  ASSERT_EQ(gHttpClientProtocol.GET_Idx(&gHttpClientProtocol, instance, "update.velk.example", kPath), EFI_SUCCESS);
  EXPECT_THAT(tcp.transmitted.back(),
              testing::StartsWith("GET /pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx HTTP/1.1"));
  EXPECT_EQ(instance->IndexEntries[0].Version, 4009u);
  EXPECT_EQ(Narrow(instance->IndexEntries[0].Path), "/pub/VELK/mb/rom");

  Serve({Response("<html>nothing here</html>")});
  EXPECT_TRUE(EFI_ERROR(gHttpClientProtocol.GET_Idx(&gHttpClientProtocol, instance, "update.velk.example", kPath)));
  Serve({Response("<version>4010\r\n<release-date>1/1/2019\r\n<path>TERNA.zip\r\n")});
  EXPECT_TRUE(EFI_ERROR(gHttpClientProtocol.GET_Idx(&gHttpClientProtocol, instance, "update.velk.example", kPath)));
  Serve({"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"});
  EXPECT_EQ(gHttpClientProtocol.GET_Idx(&gHttpClientProtocol, instance, "update.velk.example", kPath), kHttpFailure);
  EXPECT_EQ(tcp.transmitted.size(), 4u);
}

}  // namespace
