// The logo screen: where pictures go, in which mode, and what the operating system is told.

#include <gtest/gtest.h>

#include <numeric>

#include "boot/logo/decoders.h"
#include "boot/logo/post_images.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/host.h"
#include "platform/bmp.h"
#include "platform/owners.h"
#include "platform/protocols/oem_badging.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using enum ImageAlignment;
using sim::Area;
using sim::Resolution;

constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");
constexpr EFI_GUID kLargePromptFile = Guid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");
constexpr uint32_t kWhite = 0xFFFFFF, kPromptGrey = 0x989898;

Buffer WhiteBmp(UINT32 width, UINT32 height) {
  const BMP_HEADER header = {kBmpSignature, 0, 0, sizeof(BMP_HEADER), 40, width, height, 1, 24};
  return ByteWriter().Append(BytesOf(header)).Append(Buffer(BmpRowSize(width, 24) * height, 0xFF)).Finish();
}

// Stand-ins for a driver with badges and for the firmware's ACPI tables.
std::vector<std::pair<Buffer, ImagePlacement>> gBadges;
OEM_BADGING_PROTOCOL gBadging = {[](OEM_BADGING_PROTOCOL*, UINT32* instance, UINT32*, UINT8** image, UINTN* size,
                                    ImageAlignment* alignment, UINTN* x, UINTN* y) EFIAPI {
  if (*instance >= gBadges.size()) return EFI_NOT_FOUND;
  const auto& [file, at] = gBadges[(*instance)++];
  *image = CopyToPool(file).release();
  std::tie(*size, *alignment, *x, *y) = std::tuple(file.size(), at.alignment, at.x, at.y);
  return EFI_SUCCESS;
}};

Buffer gInstalledTable;
EFI_ACPI_TABLE_PROTOCOL gAcpi = {[](EFI_ACPI_TABLE_PROTOCOL*, const void* table, UINTN size, UINTN*) EFIAPI {
                                   gInstalledTable.assign(static_cast<const UINT8*>(table),
                                                          static_cast<const UINT8*>(table) + size);
                                   return EFI_SUCCESS;
                                 },
                                 [](EFI_ACPI_TABLE_PROTOCOL*, UINTN) EFIAPI { return EFI_SUCCESS; }};

class Logo : public testing::Test {
 protected:
  void Build(std::vector<Resolution> modes, std::optional<Buffer> logo, LogoMode mode) {
    machine.screen.emplace(modes);
    if (logo) machine.firmware.AddFile({kLogoFile, {{EFI_SECTION_RAW, *logo}}});
    machine.SetLogoMode(mode);
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, &gBadging);
    InstallProtocol(handle, &gAcpi);
  }

  void AttachDisplay(Resolution native) {
    edid[24] = 0x02;
    std::tie(edid[56], edid[58]) = std::pair(native.width & 0xFF, native.width >> 8 << 4);
    std::tie(edid[59], edid[61]) = std::pair(native.height & 0xFF, native.height >> 8 << 4);
    EFI_HANDLE handle = machine.screen->Handle();
    if (!HasProtocol(handle, display.kGuid)) InstallProtocol(handle, &display);
  }

  // Whether `area` is white and nothing else is.
  bool OnlyWhiteIs(Area area) const {
    const size_t pixels = area.width * area.height;
    return machine.screen->Count(kWhite, area) == pixels && machine.screen->Count(kWhite) == pixels;
  }

  bool PromptShows() const { return machine.screen->Count(kPromptGrey) != 0; }

  SimBoard machine{{BoardPart::Graphics}};
  UINT8 edid[kEdidBlockSize] = {};
  EFI_EDID_ACTIVE_PROTOCOL display = {sizeof(edid), edid};
};

TEST_F(Logo, PicturesAreAlignedAndClipped) {
  Build({{200, 100}}, {}, LogoMode::Text);
  machine.PowerOn();
  const struct {
    ImagePlacement at;
    std::optional<Area> drawn;
    size_t width = 20;
  } cases[] = {
      {{LeftTop, 3, 5}, Area{3, 5, 20, 10}},
      {{CenterTop, 3, 5}, Area{90, 5, 20, 10}},
      {{RightTop, 3, 5}, Area{177, 5, 20, 10}},
      {{CenterRight, 3, 5}, Area{177, 45, 20, 10}},
      {{RightBottom, 3, 5}, Area{177, 85, 20, 10}},
      {{CenterBottom, 3, 5}, Area{90, 85, 20, 10}},
      {{LeftBottom, 3, 5}, Area{3, 85, 20, 10}},
      {{CenterLeft, 3, 5}, Area{3, 45, 20, 10}},
      {{Center}, Area{60, 33, 80, 10}, 80},
      {{Center}, Area{59, 45, 81, 10}, 81},
      {{Center}, Area{0, 45, 200, 10}, 300},
      {{AtPoint, 195, 96}, Area{195, 96, 5, 4}},
      {{AtPoint, 201, 0}, std::nullopt},
      {{LeftBottom, 0, 500}, std::nullopt},
      {{RightTop, UINTN{1} << 63}, std::nullopt},
  };
  for (const auto& [at, drawn, width] : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(at.alignment) << ", x " << at.x << ", width " << width);
    machine.screen->ForgetTransfers();
    EXPECT_EQ(BlitImageAligned(PixelImage(width, 10), at).has_value(), drawn.has_value());
    const auto& transfers = machine.screen->Transfers();
    ASSERT_EQ(transfers.size(), drawn ? 1u : 0u);
    if (drawn) EXPECT_TRUE(transfers[0].area == drawn && transfers[0].status == EFI_SUCCESS);
  }
}

TEST_F(Logo, ScaledLogoIsDrawnInTheNativeModeAndPublished) {
  Build({{800, 600}, {1920, 1080}, {1024, 768}}, WhiteBmp(800, 600), LogoMode::ScaledLogo);
  AttachDisplay({1920, 1080});
  machine.PowerOn();
  EXPECT_TRUE(OnlyWhiteIs({672, 196, 576, 432}));
  EXPECT_TRUE(PromptShows());

  const auto table = ReadAt<EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE>(gInstalledTable).value();
  EXPECT_EQ(std::accumulate(gInstalledTable.begin(), gInstalledTable.end(), 0) % 256, 0);
  EXPECT_EQ(std::tuple(table.Status, table.ImageOffsetX, table.ImageOffsetY), std::tuple(1, 672u, 196u));
}

TEST_F(Logo, TableCoversAllBadgesThatAreOnTheScreenHoweverThin) {
  Build({{200, 100}}, {}, LogoMode::Logo);
  gBadges = {{WhiteBmp(1, 500), {AtPoint, 10, 20}}, {WhiteBmp(4, 2), {AtPoint, 300}}, {WhiteBmp(1, 40), {AtPoint, 12}}};
  machine.PowerOn();
  ASSERT_NE(gBootLogoTable, nullptr);
  const auto* file = reinterpret_cast<const UINT8*>(gBootLogoTable->ImageAddress);
  const auto logo = ConvertBmpToBlt({file, sizeof(BMP_HEADER) + 12 * 60}).value();
  EXPECT_EQ(std::tuple(gBootLogoTable->ImageOffsetX, logo.width, logo.height), std::tuple(10u, 3u, 60u));
  EXPECT_EQ(std::tuple(logo.At(0, 0).Red, logo.At(2, 0).Red, logo.At(0, 59).Red), std::tuple(0, 255, 255));
}

TEST_F(Logo, OnlyTheFirstUnscaledPictureChangesTheMode) {
  Build({{640, 480}, {800, 600}, {1024, 768}}, WhiteBmp(780, 590), LogoMode::Logo);
  gBadges = {{WhiteBmp(1024, 768), {Center}}};
  machine.PowerOn();
  EXPECT_EQ(machine.screen->Count(kWhite, {0, 0, 800, 10}), 780u * 5);
  EXPECT_EQ(machine.screen->ModeChanges(), (std::vector<Resolution>{{800, 600}}));
  EXPECT_TRUE(gInstalledTable.empty());

  const auto capture = CaptureGraphicsScreen();
  SetClosestGraphicsMode({0, 0});
  RestoreGraphicsScreen(capture);
  EXPECT_TRUE(std::ranges::equal(machine.screen->Pixels(), capture.value().pixels));
}

TEST_F(Logo, ModeFollowsTheDisplayAsFarAsItIsKnown) {
  Build({{640, 480}, {1280, 720}, {1600, 900}, {1024, 768}, {1280, 1024}}, {}, LogoMode::ScaledLogo);
  const auto chosen = [&] {
    SelectGraphicsModeFromEdid();
    const Resolution size = machine.screen->Size();
    SetClosestGraphicsMode({640, 480});
    return size.height;
  };
  EXPECT_EQ(chosen(), 768u);
  for (const auto& [native, height] :
       {std::pair<Resolution, UINT32>{{1280, 720}, 720}, {{1920, 1080}, 900}, {{2560, 1080}, 768}, {{0, 0}, 768}}) {
    AttachDisplay(native);
    EXPECT_EQ(chosen(), height) << native.width;
  }
  AttachDisplay({1280, 720});
  for (const EFI_EDID_ACTIVE_PROTOCOL broken : {EFI_EDID_ACTIVE_PROTOCOL{127, edid}, {128, nullptr}}) {
    display = broken;
    EXPECT_EQ(chosen(), 768u);
  }
  machine.SetLogoMode(LogoMode::Logo);
  EXPECT_EQ(chosen(), 480u);
}

TEST_F(Logo, WithoutPicturesThereIsThePromptAndNoTable) {
  Build({{800, 600}}, {}, LogoMode::ScaledLogo);
  machine.PowerOn();
  EXPECT_TRUE(PromptShows());
  EXPECT_TRUE(gInstalledTable.empty());
}

TEST_F(Logo, LargeScreenGetsAPictureForAPrompt) {
  Build({{3840, 400}}, {}, LogoMode::Logo);
  machine.firmware.AddFile({kLargePromptFile, {{EFI_SECTION_RAW, WhiteBmp(100, 20)}}});
  machine.PowerOn();
  EXPECT_TRUE(OnlyWhiteIs({1870, 380, 100, 20}));
  EXPECT_FALSE(PromptShows());
}

TEST_F(Logo, BadPicturesDoNotCostTheBoot) {
  Build({{800, 600}}, WhiteBmp(0, 10), LogoMode::ScaledLogo);
  gBadges = {{{0xFF, 0xD8, 0xFF}, {Center}}, {{'G', 'I', 'F'}, {Center}}};
  sim::Disk disk;
  disk.Files().AddFile(u"\\os.efi", machine.firmware.MakeApplication("os"));
  StoreBootOption(1, MakeOption(disk.PathTo(u"\\os.efi")));
  StoreOrder({1});
  machine.PowerOn();
  EXPECT_TRUE(gInstalledTable.empty());
  EXPECT_EQ(machine.firmware.Run([&] { machine.Post().RunPostFlow(); }), sim::Outcome::Booted);
}

}  // namespace
