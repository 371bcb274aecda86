// The Internet update's network page in each of the nine languages, and in English on the smaller screen, for a look
// at the pictures in build/screens: the five panels, the download's progress box and the results. The names under the
// pictures of the connection types are checked to stand in the middle.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/text/language.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/variables.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/setup.h"
#include "tests/support/one_shot.h"
#include "tests/support/sim_board.h"
#include "tests/update/fake_flash.h"
#include "tests/update/fake_network.h"
#include "tests/update/name_centre.h"
#include "update/flash_utility.h"
#include "update/network_page.h"

namespace {

// Each string goes as it stands into gPlatformLangCache and the picture names and, without its
// hyphens, into the test's name, so no two may differ by hyphens alone.
constexpr const char* kLanguages[] = {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"};
constexpr UINT32 kInternetMethod = 0xab02f;

template <size_t Width, size_t Height>
class NetworkScreensOn : public testing::Test {
 protected:
  // The stack's switch and the setup's network option ROMs must both be on before the flow starts.
  // Otherwise the Internet choice brings up a question box instead of the network page.
  NetworkScreensOn() : machine({}, {{Width, Height}}) {
    ResetFakeFlash();
    InstallFakeNetwork();
    Buffer stack(kNetworkStackSize, 0);
    stack[0] = kNetworkStackOn;
    machine.firmware.PresetVariable({kNetworkStackName, kNetworkStackGuid, kStoredBootTime, stack});
    SETUP_VARIABLE setup{};
    setup.network_roms = OptionRomPolicy::UefiFirst;
    machine.firmware.PresetVariable(
        {kSetupVariableName, kSetupVariableGuid, kStoredBootTime, ToBuffer(BytesOf(setup))});
  }

  void Settle() { machine.firmware.RunFor(300ms); }
  // The suffix keeps the runs from overwriting each other's pictures: "types" becomes
  // "network_types_en-US_1024x768". EveryScreen must set it before the first call.
  void Picture(const std::string& name) { machine.screen->SavePng("network_" + name + "_" + suffix); }
  void Click(MENU_NODE* node) {
    const SkIRect rect = node->View()->GetRect();
    machine.pointer->Click({rect.centerX(), rect.centerY()});
    Settle();
  }
  void Click(UINT32 key) { Click(FindNodeByKey(gNetworkPage, key)); }
  void Type(UINT32 key, std::u16string_view text) {
    Click(key);
    machine.keyboard->Type(text);
    Settle();
  }
  // Each name stands in the middle under its picture; the pointer goes where it covers none of them.
  void ExpectTypeNamesCentred() {
    const SkIRect dhcp = FindNodeByKey(gNetworkPage, network_key::kDhcpButton)->View()->GetRect();
    // NameOffCentre reads pixels off the screen, so a bright pointer over a name would be counted
    // as part of it.
    machine.pointer->MoveTo({dhcp.centerX(), dhcp.bottom() + 40});
    Settle();
    for (UINT32 key : {network_key::kDhcpButton, network_key::kPppoeButton, network_key::kFixedIpButton}) {
      // Up to two pixels to either side pass. In a button from 100 to 200, bright pixels from 110
      // to 189 give (110 + 189 + 1) / 2 - 150 = 0.
      EXPECT_LE(std::abs(NameOffCentre(*machine.screen, *FindNodeByKey(gNetworkPage, key)->widget.Get())), 2) << key;
    }
  }
  // Needs the result panel to be up. Without a connection it ends on the connection types; with
  // one, the Internet button fetches the index at once.
  void ToFlashPageAndBack() {
    Click(network_key::kResultOk);
    Click(FindNodeByKey(gQyFlashPage, flash_key::kInternetButton));
  }

  // One continuous walk: each step starts on the panel where the last one ended, and changes to
  // gNet last until they are undone, so the steps can't be reordered freely.
  void EveryScreen(const std::string& language) {
    suffix = language + "_" + std::to_string(Width) + "x" + std::to_string(Height);
    InstallFakeFlash(gResident);
    machine.PowerOn();
    machine.keyboard->Press(sim::key::kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    machine.firmware.RunFor(1s);
    gPlatformLangCache = language;
    OneShot open([] { StartQyFlashAction(); });
    open.Start();
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gUpdateMethodPage && gShownPage == gUpdateMethodPage; }, 5s));
    Settle();
    // This lookup takes the id plus 2048, here 0xab82f. The first click on the node only chooses
    // it and the second carries it out.
    MENU_NODE* internet = FindNodeByKey(gUpdateMethodPage, kInternetMethod + 2048);
    Click(internet);
    Click(internet);
    ASSERT_EQ(gShownPage, gNetworkPage);
    Picture("types");
    ExpectTypeNamesCentred();
    Click(network_key::kPppoeButton);
    Picture("type_chosen");
    Click(network_key::kPppoeButton);
    Type(network_key::kAccountBox, u"someone@example");
    Type(network_key::kPasswordBox, u"secret");
    Picture("pppoe");
    Click(network_key::kPppoeBack);
    Click(network_key::kFixedIpButton);
    Click(network_key::kFixedIpButton);
    // Fills four addresses of four boxes, each 198.51.51.51. They need not make sense as a mask or
    // gateway, because the panel is left by Back without connecting.
    for (size_t i = 0; i < 16; ++i) Type(OctetBoxKey(i), i % 4 == 0 ? u"198" : u"51");
    Picture("fixed_ip");
    Click(network_key::kFixedIpBack);

    gNet.cable_device_handle = EFI_NOT_FOUND;
    Click(network_key::kDhcpButton);
    Click(network_key::kDhcpButton);
    Picture("result_connection_failed");
    // The device is back, so the next attempt connects and fails only at the index. That failure
    // disconnects again, which is why the connection type is clicked twice once more afterwards.
    gNet.cable_device_handle = EFI_SUCCESS;
    gNet.get_index = EFI_NOT_FOUND;
    ToFlashPageAndBack();
    Click(network_key::kDhcpButton);
    Click(network_key::kDhcpButton);
    Picture("result_not_found");
    gNet.get_index = EFI_SUCCESS;
    // 4008 is the running version, so the result is "up to date" and the connection stays.
    gNet.index[0].version = 4008;
    ToFlashPageAndBack();
    Click(network_key::kDhcpButton);
    Click(network_key::kDhcpButton);
    Picture("result_up_to_date");
    gNet.index[0].version = 4009;
    gNet.index[0].name = u"TERNA-K9Z0M-V-4009-20190601.CAP";
    // Still connected, so this leads straight to the download panel with no type to choose. The
    // newer version and the long name must be set before it, as the index is fetched here.
    ToFlashPageAndBack();
    Picture("download");
    gNet.download = EFI_ABORTED;
    // Queued before the click, so that it fires while the download is running.
    machine.firmware.After(800ms, [this] { Picture("downloading"); });
    Click(network_key::kDownloadOk);
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gNetworkPage; }, 10s));
    Settle();
    Picture("result_download_failed");
  }

  SimBoard machine;
  std::string suffix;
};

class NetworkScreens : public NetworkScreensOn<1024, 768>, public testing::WithParamInterface<const char*> {};

TEST_P(NetworkScreens, EveryScreen) { EveryScreen(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Nine, NetworkScreens, testing::ValuesIn(kLanguages), [](const auto& info) {
  std::string name = info.param;
  // GoogleTest allows no hyphen in a parameter's name: "fr-FR" becomes "frFR".
  std::erase(name, '-');
  return name;
});

using SmallNetworkScreens = NetworkScreensOn<1024, 600>;

TEST_F(SmallNetworkScreens, EveryScreen) { EveryScreen("en-US"); }

}  // namespace
