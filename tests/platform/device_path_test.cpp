#include "platform/device_path.h"

#include <gtest/gtest.h>

namespace {

DevicePath PciPath(UINT8 device) { return DevicePath().AppendNode(PCI_DEVICE_PATH{.Function = 2, .Device = device}); }

TEST(DevicePath, BuildsTheStandardBytesAndReadsThemBack) {
  DevicePath path = PciPath(0x1F).AppendFilePath(u"a");
  const Buffer expected = {1, 1, 6, 0, 2, 0x1F, 4, 4, 8, 0, 'a', 0, 0, 0, 0x7F, 0xFF, 4, 0};
  EXPECT_EQ(ToBuffer(path.AsBytes()), expected);
  EXPECT_EQ(ToBuffer(PathBytes(path.Get())), expected);
  EXPECT_EQ(FindNode<PCI_DEVICE_PATH>(expected).value().Device, 0x1F);
  EXPECT_TRUE(LastNode(expected).value().Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP));

  path.Append(path.AsBytes());
  EXPECT_EQ(PathNodes(path.AsBytes()).size(), 4u);
}

TEST(DevicePath, MeasuresOnlyWellFormedPaths) {
  const struct {
    const char* what;
    Buffer bytes;
    std::optional<size_t> size;
  } cases[] = {
      {"end alone, then other data", {0x7F, 0xFF, 4, 0, 9}, 4},
      {"two instances", {1, 1, 4, 0, 0x7F, 1, 4, 0, 1, 1, 4, 0, 0x7F, 0xFF, 4, 0}, 16},
      {"nothing", {}, {}},
      {"no end", {1, 1, 6, 0, 0, 0}, {}},
      {"end cut short", {1, 1, 4, 0, 0x7F, 0xFF, 4}, {}},
      {"end with data", {0x7F, 0xFF, 5, 0, 0}, {}},
      {"node of no length", {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}, {}},
      {"node longer than the path", {1, 1, 4, 1, 0x7F, 0xFF, 4, 0}, {}},
  };
  for (const auto& [what, bytes, size] : cases) {
    EXPECT_EQ(PathSize(bytes), size) << what;
    EXPECT_EQ(DevicePath(bytes).AsBytes().size(), size.value_or(4)) << what;
  }
}

TEST(DevicePath, DoesNotTrustANodeToBeAsLongAsItsType) {
  EXPECT_FALSE(FindNode<HARDDRIVE_DEVICE_PATH>(Buffer{4, 1, 6, 0, 1, 0, 0x7F, 0xFF, 4, 0}));
  const EFI_DEVICE_PATH_PROTOCOL endless = {1, 1, {0, 0}};
  EXPECT_TRUE(PathBytes(&endless).empty());
}

TEST(DevicePath, ComparesWholeNodes) {
  const DevicePath disk = PciPath(1);
  const DevicePath file = PciPath(1).AppendFilePath(u"a");
  EXPECT_TRUE(PathStartsWith(file.AsBytes(), disk.AsBytes()));
  EXPECT_FALSE(PathStartsWith(disk.AsBytes(), file.AsBytes()));
  EXPECT_FALSE(PathStartsWith(file.AsBytes(), PciPath(2).AsBytes()));
  EXPECT_TRUE(SamePath(disk.AsBytes(), ByteWriter().Append(disk.AsBytes()).U8(9).Finish()));
  EXPECT_FALSE(SamePath(disk.AsBytes(), file.AsBytes()));
  EXPECT_FALSE(SamePath({}, {}));
}

}  // namespace
