// The flash utility's pages and boxes in each of the nine languages, and in English on the smaller screen, for a look
// at the pictures in build/screens: the method page, the flash page with its lists filled, the boxes of an update and
// the bar in the middle of a write. The names under the two method pictures are checked to stand in the middle.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/text/language.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/one_shot.h"
#include "tests/support/sim_board.h"
#include "tests/update/fake_flash.h"
#include "tests/update/name_centre.h"
#include "toolkit/core/timer_service.h"
#include "update/flash_utility.h"

using namespace sim::key;

namespace {

constexpr const char* kLanguages[] = {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"};
constexpr UINT32 kStorageMethod = 0xab02d;
constexpr UINT32 kInternetMethod = 0xab02f;

template <size_t Width, size_t Height>
class FlashScreensOn : public testing::Test {
 protected:
  FlashScreensOn() : machine({}, {{Width, Height}}) { ResetFakeFlash(); }

  void Settle() { machine.firmware.RunFor(300ms); }
  void Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  }
  void Picture(const std::string& name) { machine.screen->SavePng("flash_" + name + "_" + suffix); }
  void WaitForBox() {
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
    Settle();
  }

  // Every screen of an update from a file, in the language of the session.
  void EveryScreen(const std::string& language, bool fails) {
    suffix = language + "_" + std::to_string(Width) + "x" + std::to_string(Height);
    gCarried.flash_result = fails ? 1 : 0;
    gCarried.error = "Flash is write-protected";
    stick.Files().AddDirectory(u"\\BIOS");
    stick.Files().AddFile(u"\\K9Z0M-V-4009.CAP", CarryingUpdateFile(machine.firmware));
    stick.Files().AddFile(u"\\K9Z0M-V-4008.CAP", CarryingUpdateFile(machine.firmware));
    InstallFakeFlash(gResident);
    machine.PowerOn();
    machine.keyboard->Press(kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    machine.firmware.RunFor(1s);
    gPlatformLangCache = language;
    OneShot open([] { StartQyFlashAction(); });
    open.Start();
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gUpdateMethodPage && gShownPage == gUpdateMethodPage; }, 5s));
    Settle();
    Picture("method");
    Press(kEnter);
    Picture("method_chosen");
    for (UINT32 own_id : {kStorageMethod, kInternetMethod}) {
      MENU_NODE* method = FindNodeByKey(gUpdateMethodPage, own_id + 2048);
      EXPECT_LE(std::abs(NameOffCentre(*machine.screen, *method->widget.Get())), 2) << own_id;
    }
    Press(kEnter);
    Press(kTab);
    Press(kDown);
    Picture("page");
    Press(kEnter);
    WaitForBox();
    Picture("read");
    Press(kEnter);
    WaitForBox();
    Picture("confirm");
    gDuringWrite = [this] { Picture("progress"); };
    Press(kEnter);
    WaitForBox();
    Picture(fails ? "failed" : "updated");
  }

  SimBoard machine;
  sim::Disk stick{{.bus = sim::Bus::Usb}};
  std::string suffix;
};

class FlashScreens : public FlashScreensOn<1024, 768>, public testing::WithParamInterface<const char*> {};

TEST_P(FlashScreens, EveryScreen) { EveryScreen(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Nine, FlashScreens, testing::ValuesIn(kLanguages), [](const auto& info) {
  std::string name = info.param;
  std::erase(name, '-');
  return name;
});

using SmallFlashScreens = FlashScreensOn<1024, 600>;

TEST_F(SmallFlashScreens, EveryScreenAndAFailedWrite) { EveryScreen("en-US", true); }

}  // namespace
