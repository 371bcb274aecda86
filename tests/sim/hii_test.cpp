// What the simulated HII driver does beyond the answers in conformance/hii.cpp.
#include "tests/sim/hii/hii.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/owners.h"
#include "tests/sim/devices/graphics_console.h"
#include "tests/sim/devices/paths.h"
#include "tests/sim/firmware.h"

namespace {

constexpr EFI_GUID kGuid = Guid("6F3C1B52-90D7-4E68-A1F4-2B7C5D08E913");

// The firmware comes first because constructing Hii installs protocols, and so it is also
// destroyed last.
struct SimulatedHii : testing::Test {
  sim::Firmware firmware;
  sim::Hii hii;
};

TEST_F(SimulatedHii, StringsSurviveExport) {
  // Ids 2 and 3 have no text, which puts "four" at id 4.
  const sim::StringPackage english{"en-US", {u"English", std::nullopt, std::nullopt, u"four"}};
  const EFI_HII_HANDLE original = hii.Add(sim::MakePackageList(kGuid, {english.Serialize()}));
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  EFI_STRING_ID added = 0;
  strings->SetString(strings, original, 3, "en-US", u"three", nullptr);
  // French is new to the list, so it gets filler texts up to id 4 and the added string becomes id
  // 5.
  strings->NewString(strings, original, &added, "fr-FR", u"Français", u"cinq", nullptr);

  const Buffer exported = hii.Database().Find(original)->Export();
  // With the original gone, the copy can only draw on the exported bytes.
  hii.Database().Protocol()->RemovePackageList(hii.Database().Protocol(), original);
  const EFI_HII_HANDLE copy = hii.Add(exported);
  // A gap has to come back as a gap and not as an empty string.
  EXPECT_EQ(hii.String(copy, 2), std::nullopt);
  EXPECT_EQ(hii.String(copy, 3), u"three");
  EXPECT_EQ(hii.String(copy, 4), u"four");
  EXPECT_EQ(hii.String(copy, added, "fr-FR"), u"cinq");
}

TEST_F(SimulatedHii, DrawsWrappedTextWithRegisteredGlyphs) {
  EFI_WIDE_GLYPH wide{u'設', EFI_GLYPH_WIDE};
  // The lowest bit of the second column is the rightmost of the 16 pixels, x = 15, and the only
  // one set.
  wide.GlyphCol2[0] = 0x01;
  // The counts of narrow and wide glyphs come first, then the glyphs themselves.
  const Buffer glyphs = ByteWriter().U16(0).U16(1).Write(wide).Finish();
  hii.Add(sim::MakePackageList(kGuid, {sim::MakePackage(EFI_HII_PACKAGE_SIMPLE_FONTS, glyphs)}));

  sim::GraphicsConsole screen({{400, 100}});
  EFI_IMAGE_OUTPUT image{400, 100, {.Screen = screen.Protocol()}};
  EFI_IMAGE_OUTPUT* output = &image;
  // Pixels are stored blue, green, red, so ColorAt reports this background as 0x000080.
  const EFI_FONT_DISPLAY_INFO look{{0xFF, 0xFF, 0xFF}, {0x80, 0, 0}};
  EFI_HII_ROW_INFO* rows = nullptr;
  UINTN row_count = 0;
  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  // At 8 pixels a cell, 400 pixels hold 50 cells. The wide glyph and the text up to "dog" take 2 +
  // 44, so the digits wrap to a second row of 10 cells, and the newline starts the third.
  ASSERT_EQ(font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP | EFI_HII_DIRECT_TO_SCREEN,
                                u"設 The quick brown fox jumps over the lazy dog 0123456789\n(F2) <DEL>", &look,
                                &output, 0, 0, &rows, &row_count, nullptr),
            EFI_SUCCESS);
  // The rows come from pool memory that the caller must free.
  const PoolPtr<EFI_HII_ROW_INFO> owner(rows);
  SCOPED_TRACE(screen.SavePng("system_font"));
  ASSERT_EQ(row_count, 3u);
  EXPECT_EQ(rows[1].LineWidth, 10 * EFI_GLYPH_WIDTH);
  EXPECT_EQ(screen.ColorAt(15, 0), 0xFFFFFFu);
  EXPECT_EQ(screen.ColorAt(14, 0), 0x000080u);
}

// Keeps two bytes and serves them as most drivers do, through the routing protocol's helpers.
struct BufferDriver {
  explicit BufferDriver(UINT8 slot) : path(sim::PciPath(slot, 0)) {
    access.ExtractConfig = sim::Method<&BufferDriver::Extract>::Call;
    access.RouteConfig = sim::Method<&BufferDriver::Route>::Call;
    // The null handle makes the first call create a handle; the second adds the access protocol to
    // the same one, which ties the driver to its path.
    InstallProtocol(handle, path.Get());
    InstallProtocol(handle, access.Interface());
  }
  EFI_STATUS Extract(const CHAR16* request, const CHAR16** progress, CHAR16** results) {
    return routing->BlockToConfig(routing, request, store.data(), store.size(), results, progress);
  }
  EFI_STATUS Route(const CHAR16* configuration, const CHAR16** progress) {
    // ConfigToBlock takes the size by pointer and may change it, so it gets a copy.
    UINTN size = store.size();
    return routing->ConfigToBlock(routing, configuration, store.data(), &size, progress);
  }
  std::u16string Header() const { return sim::ConfigHeader(kGuid, u"Store", path.AsBytes()); }

  // Looked up during construction, so the Hii object must exist before a driver is made.
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  sim::Bound<EFI_HII_CONFIG_ACCESS_PROTOCOL, BufferDriver> access{this};
  DevicePath path;
  EFI_HANDLE handle = nullptr;
  Buffer store{0, 0};
};

TEST_F(SimulatedHii, RoutesEachStoreToTheDriverOfItsPath) {
  BufferDriver first(4), second(5);
  const auto* routing = first.routing;
  const CHAR16* progress = nullptr;
  // Values are hexadecimal numbers stored low byte first: 12AB becomes AB 12, and the 7 goes to
  // byte 1 of the second store alone.
  const auto both = first.Header() + u"&OFFSET=0&WIDTH=2&VALUE=12AB&" + second.Header() + u"&OFFSET=1&WIDTH=1&VALUE=7";
  EXPECT_EQ(routing->RouteConfig(routing, both.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(progress, both.c_str() + both.size());
  EXPECT_EQ(first.store, (Buffer{0xAB, 0x12}));
  EXPECT_THAT(hii.Routing().routed, testing::ElementsAre(both));

  // The second store now holds 00 07, which reads back as the number 0700.
  const auto request = second.Header() + u"&OFFSET=0&WIDTH=2";
  CHAR16* answer = nullptr;
  ASSERT_EQ(routing->ExtractConfig(routing, request.c_str(), &progress, &answer), EFI_SUCCESS);
  EXPECT_EQ(PoolPtr<CHAR16>(answer).get(), request + u"&VALUE=0700");

  // Neither driver has slot 6 in its path.
  const auto stranger = sim::ConfigHeader(kGuid, u"Store", sim::PciPath(6, 0).AsBytes()) + u"&OFFSET=0&WIDTH=1&VALUE=1";
  EXPECT_EQ(routing->RouteConfig(routing, stranger.c_str(), &progress), EFI_NOT_FOUND);
}

}  // namespace
