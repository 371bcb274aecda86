#include <gtest/gtest.h>

#include "engine/browser_data.h"
#include "engine/device_names.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/shift_state.h"
#include "engine/text/hex.h"
#include "platform/device_path.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"
#include "tests/sim/firmware.h"
#include "tests/sim/hii/hii.h"

namespace {

TEST(Hooks, RunEveryHandlerInOrderAndCombineTheResults) {
  static std::string calls;
  const Hook<int(char)> last_wins = {{
      +[](char c) { return calls += c, 1; },
      +[](char c) { return calls += static_cast<char>(c + 1), 2; },
  }};
  EXPECT_EQ(last_wins('a'), 2);

  const AnyOfHook any = {{+[] { return calls += 'y', true; }, +[] { return calls += 'n', false; }}};
  EXPECT_TRUE(any());
  EXPECT_EQ(calls, "abyn");
  EXPECT_EQ(SpareQueryHook10(nullptr), 0u);
}

TEST(ShiftState, EitherKeyOfAnExpectedPairWillDo) {
  const struct {
    UINT32 actual, expected;
    bool matches;
  } cases[] = {
      {0x80000000, 0, true},           {0x80000002, 0x80000003, true},  {0x00000009, 0x8000000F, true},
      {0x80000000, 0x80000003, false}, {0x80000001, 0x80000002, false}, {0x80000012, 0x80000003, false},
      {0x80000004, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchShiftState(c.actual, c.expected), c.matches) << std::hex << c.actual;
}

TEST(Hex, NumbersAreReversedAndTextsAreNot) {
  EXPECT_EQ(HexStringToBuffer(u"12aB&NEXT=1"), (Buffer{0xAB, 0x12}));
  EXPECT_EQ(HexStringToBuffer(u"123"), (Buffer{0x23, 0x01}));
  EXPECT_EQ(HexStringToBuffer(u"&"), Buffer{});
  EXPECT_EQ(HexStringToBytes(u"004104a17&"), (Buffer{0x41, 0x00, 0xA1, 0x04, 0x07, 0x00}));

  EXPECT_EQ(BufferToHexString(Buffer{0x04, 0xAB}), u"AB04");
  EXPECT_EQ(BufferToHexString(BytesOf(u"Zo\u044F\0x")), u"005A006F044F");
  EXPECT_EQ(StringToHexLower(u"Zo"), u"005a006f");
  EXPECT_EQ(BytesToHexLower(Buffer{0x04, 0xAB}), u"04ab");
}

TEST(DeviceNames, PathTextNamesEachNodeAndIsCut) {
  DevicePath path;
  path.AppendNode(ACPI_HID_DEVICE_PATH{})
      .AppendNode(PCI_DEVICE_PATH{.Function = 2, .Device = 0x1F})
      .AppendNode(ATAPI_DEVICE_PATH{.PrimarySecondary = 1})
      .AppendNode(SATA_DEVICE_PATH{})
      .AppendNode(HARDDRIVE_DEVICE_PATH{.PartitionNumber = 12, .Signature = {0xEF, 0xBE}, .SignatureType = 1});
  EXPECT_EQ(DevicePathToString(path.AsBytes()),
            u"PCI(1F|2)\\ATA(Sec,Ma)\\DevicePath(Type 3, SubType 12)HD(Part12,Sig0000BEEF)");

  // Each of these is shorter than the GUID that is printed for it.
  for (int i = 0; i < 20; ++i) path.AppendFilePath(u"a");
  EXPECT_EQ(DevicePathToString(path.AsBytes()).size(), 511u);
}

TEST(DeviceNames, ADiskIsNamedByTheDriverThatOpenedIt) {
  sim::Firmware firmware;
  EFI_DISK_IO_PROTOCOL disk_io{};
  EFI_COMPONENT_NAME2_PROTOCOL names = {.GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE, EFI_HANDLE,
                                                                const CHAR8* language, const CHAR16** name) EFIAPI {
    *name = u"Disk";
    return std::string_view(language) == "eng" ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }};
  EFI_HANDLE disk = nullptr, driver = nullptr;
  InstallProtocol(disk, &disk_io);
  InstallProtocol(driver, &names);
  InstallProtocol(driver, &names, kComponentName1ProtocolGuid);
  EXPECT_EQ(GetDiskControllerName(disk), std::nullopt);

  void* opened = nullptr;
  gBS->OpenProtocol(disk, &EFI_DISK_IO_PROTOCOL::kGuid, &opened, driver, disk, EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(GetDiskControllerName(disk), u"Disk");
  bool child_matched = true;
  EXPECT_EQ(GetDiskControllerName(disk, driver, &child_matched), std::nullopt);
  EXPECT_FALSE(child_matched);
}

TEST(BrowserData, ReplacesEveryValueThatTheBrowserHolds) {
  sim::Firmware firmware;
  sim::Hii hii;
  static std::u16string held = u"OFFSET=0&WIDTH=1&VALUE=00&OFFSET=1&WIDTH=2&VALUE=0000";
  EFI_FORM_BROWSER2_PROTOCOL browser = {.BrowserCallback = [](const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size,
                                                              CHAR16* data, BOOLEAN retrieve, const EFI_GUID*,
                                                              const CHAR16*) EFIAPI {
    const UINTN needed = (held.size() + 1) * sizeof(CHAR16);
    if (!retrieve) return held = data, EFI_SUCCESS;
    if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
    std::memcpy(data, held.c_str(), needed);
    return EFI_SUCCESS;
  }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &browser);

  ASSERT_EQ(SetBrowserData(Buffer{0x11, 0x22, 0x33}, {}, u"Store"), EFI_SUCCESS);
  EXPECT_TRUE(held.ends_with(u"&PATH=00&OFFSET=0&WIDTH=1&VALUE=11&OFFSET=1&WIDTH=2&VALUE=3322"));
}

TEST(ImageScaling, InterpolatesAndHoldsTheLastRowAndColumn) {
  PixelImage source(2, 2);
  source.pixels = {{0, 0, 9}, {200, 0, 9}, {0, 100, 9}, {200, 100, 9}};

  PixelImage same(2, 2), doubled(4, 4), no_width(0, 4);
  for (PixelImage* destination : {&same, &doubled, &no_width}) ScaleImageBilinear(source, *destination);
  EXPECT_EQ(same.pixels, source.pixels);
  EXPECT_EQ(doubled.At(1, 1), (EFI_GRAPHICS_OUTPUT_BLT_PIXEL{100, 50, 9}));
  EXPECT_EQ(doubled.At(3, 3), source.At(1, 1));
}

}  // namespace
