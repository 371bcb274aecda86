// F12 on the simulated board: the picture as a BMP file, its name, the drives that cannot take it, and the chooser
// over a dialog that waits for its answer.
#include "gui/capture/screenshot.h"

#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/events/menu_events.h"
#include "platform/bmp.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "tests/gui/dialogs/dialog_fixture.h"
#include "tests/sim/devices/disk.h"

using namespace sim::key;
using testing::ElementsAre;

namespace {

constexpr UINT32 kMessageTitle = 65;
constexpr UINT32 kMessageText = 66;

TEST(ScreenshotFile, IsA32BitBmpWithItsRowsFromTheBottomUp) {
  sim::Firmware firmware;
  SCREEN_PICTURE picture{.width = 3, .height = 2, .pixels = AllocatePool(3 * 2 * 4)};
  for (size_t i = 0; i < 24; ++i) picture.pixels.get()[i] = static_cast<UINT8>(i);
  const BMP_FILE file = MakeBmpFile(picture);
  ASSERT_EQ(file.size, 54u + 24u);
  // Offset, size and value of each field of the 54-byte header.
  const std::tuple<size_t, size_t, UINT32> fields[] = {
      {0, 2, kBmpSignature},
      {2, 4, 78},
      {6, 2, 0},
      {8, 2, 0},
      {10, 4, 54},
      {14, 4, 40},
      {18, 4, 3},
      {22, 4, 2},
      {26, 2, 1},
      {28, 2, 32},
      {30, 4, 0},
      {34, 4, 24},
      {38, 4, 0},
      {42, 4, 0},
      {46, 4, 0},
      {50, 4, 0},
  };
  for (const auto& [offset, size, value] : fields) {
    const UINT32 stored = size == 2 ? *ReadAt<UINT16>(file.Content(), offset) : *ReadAt<UINT32>(file.Content(), offset);
    EXPECT_EQ(stored, value) << "at " << offset;
  }
  // The bottom row of the screen comes first, each row left to right.
  const Bytes pixels = file.Content().subspan(54);
  EXPECT_EQ(ToBuffer(pixels.first(12)), ToBuffer(picture.Pixels().subspan(12)));
  EXPECT_EQ(ToBuffer(pixels.subspan(12)), ToBuffer(picture.Pixels().first(12)));
}

TEST(ScreenshotFile, IsNamedAfterTheDriveAndTheTime) {
  const EFI_TIME time{.Year = 2024, .Month = 12, .Day = 31, .Hour = 23, .Minute = 59, .Second = 58};
  EXPECT_EQ(ScreenshotFileName(u"fs2:\\", time), u"fs2:\\241231235958.BMP");
  EXPECT_EQ(ScreenshotFileName(u"fs0:\\", {.Year = 2005, .Month = 1, .Day = 2, .Hour = 3, .Minute = 4, .Second = 5}),
            u"fs0:\\050102030405.BMP");
}

class ScreenshotTest : public DialogTest {
 protected:
  // F12 in the loop, as the hot key runs it.
  void PressF12() {
    Run([] { OnScreenshotHotKey(); });
    ASSERT_TRUE(
        Until([] { return gShownPage && (gShownPage == gScreenshotChooser || gShownPage == gMessageBoxPage); }));
    Settle();
  }

  std::pair<std::string, std::string> Box() {
    EXPECT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
    Settle();
    return {Shown(gMessageBoxPage, kMessageTitle), Shown(gMessageBoxPage, kMessageText)};
  }

  static void SetClock(const EFI_TIME& time) { gRT->SetTime(&time); }

  // Two SATA disks first, so that the stick is file system 2.
  sim::Disk first{{.port = 0}};
  sim::Disk second{{.port = 1}};
  sim::Disk stick{{.bus = sim::Bus::Usb}};
};

TEST_F(ScreenshotTest, F12WritesTheScreenToTheChosenDriveNamedByTheTime) {
  PressF12();
  ASSERT_EQ(gShownPage, gScreenshotChooser);
  SCOPED_TRACE(SavePng("screenshot_chooser"));
  SetClock({.Year = 2024, .Month = 12, .Day = 31, .Hour = 23, .Minute = 59, .Second = 58});
  machine.keyboard->Press(kEnter);
  const auto [title, text] = Box();
  EXPECT_EQ(title, "Screen Capture Successfully");
  EXPECT_EQ(text, "Image saved in fs2:\\241231235958.BMP");
  const auto written = stick.Files().Content(u"\\241231235958.BMP");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 3'145'782u);
  EXPECT_EQ(stick.Files().Content(u"\\241231235958.$$$"), std::nullopt);
  machine.keyboard->Press(kEnter);
  EXPECT_TRUE(Until([this] { return gShownPage == home && gModalDialogActive == 0; }));
}

// A drive that fills up, fails its writes or is write-protected keeps no file of the picture's name, nor any other.
TEST_F(ScreenshotTest, ADriveThatCannotTakeThePictureKeepsNoFileOfIt) {
  SCREEN_PICTURE picture{.width = 1024, .height = 768, .pixels = AllocatePool(1024 * 768 * 4)};
  const auto full = [this] { stick.Files().AddFile(u"\\FILLER.BIN", Buffer((64 << 20) - (2 << 20), 0)); };
  const auto failing = [this] { stick.Files().transfer_error = EFI_DEVICE_ERROR; };
  const auto protected_ = [this] { stick.Files().write_protected = true; };
  const std::tuple<const char*, std::function<void()>, EFI_STATUS> cases[] = {
      {"full", full, EFI_UNSUPPORTED},
      {"failing", failing, EFI_UNSUPPORTED},
      {"write-protected", protected_, EFI_NOT_FOUND},
  };
  for (const auto& [name, spoil, status] : cases) {
    SCOPED_TRACE(name);
    spoil();
    ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
    EXPECT_EQ(WriteScreenshotFile(gDriveList, u"fs2:\\241231235958.BMP", picture), status);
    EXPECT_EQ(stick.Files().Content(u"\\241231235958.BMP"), std::nullopt);
    EXPECT_EQ(stick.Files().Content(u"\\241231235958.$$$"), std::nullopt);
    stick.Files().transfer_error = EFI_SUCCESS;
    stick.Files().write_protected = false;
  }
}

TEST_F(ScreenshotTest, WithoutAUsbDriveF12ReportsTheFailure) {
  stick.Unplug();
  PressF12();
  EXPECT_EQ(Box().first, "Screen Capture Failed");
  PressF12();  // Ignored while the message is up.
  machine.keyboard->Press(kEnter);
  EXPECT_TRUE(Until([this] { return gShownPage == home && gModalDialogActive == 0; }));
}

// Over a dialog that waits, the chooser takes its pick itself, and the dialog comes back waiting as before. The drive
// list that a page under it uses stays as that page built it.
TEST_F(ScreenshotTest, OverAWaitingDialogTheChooserLeavesTheDialogAndItsDrivesAsTheyWere) {
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  const std::vector<EFI_HANDLE> drives = gDriveList.handles;
  std::optional<UINT32> answer;
  Run([&answer] { answer = ShowMessageBox(StandardMessage(MessageRow::SaveAndExit), kMessageBoxOkCancel); });
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  machine.keyboard->Press(F(12));
  ASSERT_TRUE(Until([] { return gShownPage == gScreenshotChooser; }));
  Settle();
  machine.keyboard->Press(kEnter);
  EXPECT_EQ(Box().first, "Screen Capture Successfully");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([] { return Shown(gMessageBoxPage, kMessageTitle) == "Save & Exit Setup"; }));
  Settle();
  EXPECT_FALSE(answer) << "the chooser's pick answered the dialog";
  EXPECT_EQ(gModalDialogActive, 1);
  EXPECT_EQ(gDriveList.handles, drives);

  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&answer] { return answer.has_value(); }));
  EXPECT_EQ(*answer, kMessageBoxAccepted);
  EXPECT_EQ(gModalDialogActive, 0);
}

}  // namespace

namespace {

// The option popup waits for a pick in a list of its own: the chooser's list, shown over it, keeps its pick.
TEST_F(ScreenshotTest, OverTheOptionPopupThePickInTheChooserIsNotThePopupsAnswer) {
  std::vector<POST_MENU_ITEM> items = {
      {.text = str::kYes, .hot_key = {}, .callback = nullptr, .context = nullptr, .kind = PostMenuItemKind::Normal},
      {.text = str::kNo, .hot_key = {}, .callback = nullptr, .context = nullptr, .kind = PostMenuItemKind::Normal},
  };
  std::optional<UINT16> picked;
  Run([&items, &picked] {
    UINT16 selection = 0xAAAA;
    ShowGraphicalPostMenu(nullptr, str::kSelectFileSystem, kNoText, items.data(), 2, &selection);
    picked = selection;
  });
  ASSERT_TRUE(Until([] { return gOptionPopupPage && gShownPage == gOptionPopupPage; }));
  Settle();
  machine.keyboard->Press(F(12));
  ASSERT_TRUE(Until([] { return gShownPage == gScreenshotChooser; }));
  Settle();
  machine.keyboard->Press(kEnter);
  EXPECT_EQ(Box().first, "Screen Capture Successfully");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([] { return gShownPage == gOptionPopupPage; }));
  Settle();
  EXPECT_FALSE(picked) << "the chooser's pick answered the popup";
  EXPECT_EQ(gModalDialogActive, 1);

  machine.keyboard->Press(kDown);
  Settle();
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&picked] { return picked.has_value(); }));
  EXPECT_EQ(*picked, 1);
}

}  // namespace
