// The Internet update in a session of the setup on the simulated board: the user opens the flash utility, chooses the
// Internet, a connection type and what it needs, and the network client's protocols are played by
// tests/update/fake_network.h. The downloaded image's flash driver is played by tests/update/fake_flash.h.
#include <gmock/gmock.h>

#include "gui/dialogs/message_box.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "gui/pages/network_fields.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/user_session.h"
#include "tests/support/one_shot.h"
#include "tests/update/fake_flash.h"
#include "tests/update/fake_network.h"
#include "tests/update/page_nodes.h"
#include "update/flash_utility.h"
#include "update/net/server_hosts.h"
#include "update/network_page.h"

using namespace sim::key;
using sim::Outcome;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr UINT32 kInternetMethod = 0xab02f;
constexpr char kIndexPath[] = "/pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx";

MENU_NODE* Net(UINT32 key) { return FindNodeByKey(gNetworkPage, key); }

Buffer SetupWith(OptionRomPolicy network_roms) {
  SETUP_VARIABLE setup{};
  setup.network_roms = network_roms;
  setup.hide_logo = 0;
  setup.unused_0[1] = 0x5a;  // A byte that the flow must keep.
  return ToBuffer(BytesOf(setup));
}

class InternetUpdateTest : public UserSession {
 protected:
  InternetUpdateTest() {
    ResetFakeFlash();
    InstallFakeNetwork();
    gNet.image = {1, 2, 3};
    PresetStack(kNetworkStackOn, OptionRomPolicy::UefiFirst);
  }

  void PresetStack(UINT8 stack_byte, OptionRomPolicy network_roms) {
    Buffer stack(kNetworkStackSize, 0);
    stack[0] = stack_byte;
    stack[3] = 0x77;
    machine.firmware.PresetVariable({kNetworkStackName, kNetworkStackGuid, kStoredRuntime, stack});
    machine.firmware.PresetVariable({kSetupVariableName, kSetupVariableGuid, kStoredBootTime, SetupWith(network_roms)});
  }

  // The flash utility, as the Exit tab's action opens it, with its method page up.
  void OpenUtility() {
    InstallFakeFlash(gResident);
    EnterByDelete();
    shots.push_back(std::make_unique<OneShot>([] { StartQyFlashAction(); }));
    shots.back()->Start();
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gUpdateMethodPage && gShownPage == gUpdateMethodPage; }, 5s));
    Settle();
  }

  void ClickOwn(MENU_NODE* page, UINT32 own_id) {
    machine.pointer->Click(MiddleOf(*Own(page, own_id)));
    Settle();
  }
  void Click(UINT32 key) {
    machine.pointer->Click(MiddleOf(*Net(key)));
    Settle();
  }
  void ClickTwice(UINT32 key) {
    Click(key);
    Click(key);
  }

  // The method page's Internet choice, taken twice.
  void ChooseInternet() {
    ClickOwn(gUpdateMethodPage, kInternetMethod);
    ClickOwn(gUpdateMethodPage, kInternetMethod);
  }

  void OpenNetworkPage() {
    OpenUtility();
    ChooseInternet();
    ASSERT_EQ(gShownPage, gNetworkPage);
  }

  static UINT32 ShownPanel() {
    UINT32 shown = 0;
    for (UINT32 panel : {network_key::kConnectionPanel, network_key::kPppoePanel, network_key::kFixedIpPanel,
                         network_key::kDownloadPanel, network_key::kResultPanel}) {
      if (Net(panel)->View()->IsVisible()) {
        EXPECT_EQ(shown, 0u) << "two panels are visible";
        shown = panel;
      }
    }
    return shown;
  }

  std::pair<std::string, std::string> Result() {
    EXPECT_EQ(ShownPanel(), network_key::kResultPanel);
    return {TextOf(Net(network_key::kResultTitle)), TextOf(Net(network_key::kResultText))};
  }

  // Types into the edit box of `key`; digits replace what a number box held.
  void TypeInto(UINT32 key, std::u16string_view text) {
    Click(key);
    machine.keyboard->Type(text);
    Settle();
  }

  void ConnectByPppoe(std::u16string_view account = u"user", std::u16string_view password = u"secret") {
    ClickTwice(network_key::kPppoeButton);
    TypeInto(network_key::kAccountBox, account);
    TypeInto(network_key::kPasswordBox, password);
    Click(network_key::kPppoeOk);
  }

  // The title and text of the box that came up.
  std::pair<std::string, std::string> Box() {
    EXPECT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
    Settle();
    return {TextOf(Own(gMessageBoxPage, kMessageTitle)), TextOf(Own(gMessageBoxPage, kMessageText))};
  }

  // From the result panel back to the flash page, and from its Internet button to the network page again.
  void AgainFromTheFlashPage() {
    Click(network_key::kResultOk);
    ASSERT_EQ(gShownPage, gQyFlashPage);
    machine.pointer->Click(MiddleOf(*FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)));
    Settle();
  }

  std::vector<std::unique_ptr<OneShot>> shots;
};

// The network stack is on when its switch and the network option ROMs of "Setup" both say so.
TEST_F(InternetUpdateTest, AnEnabledNetworkStackOpensTheNetworkPageAtOnce) {
  OpenNetworkPage();
  EXPECT_EQ(ShownPanel(), network_key::kConnectionPanel);
  EXPECT_TRUE(Net(network_key::kDhcpButton)->widget->IsFocused());
  EXPECT_THAT(gNet.calls, IsEmpty());
}

TEST_F(InternetUpdateTest, YesEnablesTheNetworkStackAsksForTheUtilityAgainAndResets) {
  PresetStack(kNetworkStackOn, OptionRomPolicy::UefiOnly);
  OpenUtility();
  ChooseInternet();
  EXPECT_THAT(Box().second, HasSubstr("enables the network-related items"));
  Press(kEnter);
  EXPECT_EQ(machine.firmware.Finish(1s), Outcome::ColdReset);
  const Buffer setup = ReadVariable(kSetupVariableName, kSetupVariableGuid).value();
  EXPECT_EQ(setup, SetupWith(OptionRomPolicy::UefiFirst)) << "only the network option ROMs change";
  UINT32 attributes = 0;
  const Buffer stack = ReadVariable(kNetworkStackName, kNetworkStackGuid, &attributes).value();
  EXPECT_EQ(stack[0], kNetworkStackOn);
  EXPECT_EQ(stack[3], 0x77);
  EXPECT_EQ(attributes, kStoredRuntime) << "written back as it was stored";
  EXPECT_EQ(ReadVariableAs<UINT8>(kEnterUpdateName, kEnterUpdateGuid), 1);
}

// No leaves everything as it was; so does a failed read or write, without a reset that would come back with the stack
// still off or without the utility.
enum class StackCase { No, SetupUnreadable, SetupWriteRefused, EnterUpdateWriteRefused };

class StackLeftOffTest : public InternetUpdateTest, public testing::WithParamInterface<StackCase> {};

TEST_P(StackLeftOffTest, WithoutAReset) {
  const StackCase which = GetParam();
  PresetStack(0, OptionRomPolicy::UefiFirst);
  if (which == StackCase::SetupUnreadable) {
    machine.firmware.PresetVariable({kSetupVariableName, kSetupVariableGuid, kStoredBootTime, Buffer(100, 0)});
  }
  machine.firmware.FilterWrites([which](const sim::Variable& variable) {
    const bool refused = (which == StackCase::SetupWriteRefused && variable.name == kSetupVariableName) ||
                         (which == StackCase::EnterUpdateWriteRefused && variable.name == kEnterUpdateName);
    return refused ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
  });
  OpenUtility();
  ChooseInternet();
  if (which == StackCase::SetupUnreadable) {
    EXPECT_NE(gShownPage, gMessageBoxPage) << "nothing to ask about";
  } else {
    EXPECT_THAT(Box().second, HasSubstr("enables the network-related items"));
    if (which == StackCase::No) {
      ClickOwn(gMessageBoxPage, kMessageNo);
    } else {
      Press(kEnter);
    }
  }
  machine.firmware.RunFor(1s);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
  EXPECT_EQ(gShownPage, gUpdateMethodPage) << "the user stays where he was";
  EXPECT_NE(ReadVariableAs<UINT8>(kEnterUpdateName, kEnterUpdateGuid), std::optional<UINT8>(1));
  if (which != StackCase::SetupUnreadable) {
    EXPECT_EQ(ReadVariable(kSetupVariableName, kSetupVariableGuid), SetupWith(OptionRomPolicy::UefiFirst));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StackLeftOffTest,
                         testing::Values(StackCase::No, StackCase::SetupUnreadable, StackCase::SetupWriteRefused,
                                         StackCase::EnterUpdateWriteRefused));

TEST_F(InternetUpdateTest, ATypeIsCarriedOutOnItsSecondActivationOrByNext) {
  OpenNetworkPage();
  Click(network_key::kDhcpButton);
  EXPECT_EQ(gConnectionChoice, ConnectionType::Dhcp);
  EXPECT_THAT(gNet.calls, IsEmpty()) << "one activation only chooses";
  Click(network_key::kPppoeButton);
  Click(network_key::kConnectionNext);
  EXPECT_EQ(ShownPanel(), network_key::kPppoePanel);
  EXPECT_TRUE(Net(network_key::kAccountBox)->widget->IsFocused());
  Click(network_key::kPppoeBack);
  EXPECT_EQ(ShownPanel(), network_key::kConnectionPanel);
  EXPECT_THAT(gNet.calls, IsEmpty());
  ClickTwice(network_key::kFixedIpButton);
  EXPECT_EQ(ShownPanel(), network_key::kFixedIpPanel);
  EXPECT_TRUE(Net(OctetBoxKey(0))->widget->IsFocused());
  Click(network_key::kFixedIpBack);
  ClickTwice(network_key::kDhcpButton);
  EXPECT_THAT(CallsOf("cable."), ElementsAre("cable.DeviceHandle", "cable.Start cable0"));
  EXPECT_EQ(ShownPanel(), network_key::kDownloadPanel);
}

// When the first device does not start, DHCP, DNS and HTTP all use the second. DHCP mode asks 8.8.8.8; the index is
// asked for at its fixed path, and the newest image is offered with its name as it stands.
TEST_F(InternetUpdateTest, DhcpOnTheSecondDeviceReachesTheServerAndOffersTheNewestImage) {
  gNet.cable_devices = gNet.dns_devices = gNet.http_devices = 2;
  gNet.cable_start = {EFI_DEVICE_ERROR};
  gNet.index[0].name = u"K9Z0M-V%s%d.CAP";
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  EXPECT_THAT(gNet.calls,
              ElementsAre("cable.DeviceHandle", "cable.Start cable0", "cable.Start cable1", "dns.DeviceHandle",
                          "dns.DNSInit 255.255.255.0", "dns.DNSConnect udp1 10.0.2.15",
                          std::string("dns.GetIPbyName ") + kUpdateServerHost, "http.DeviceHandle",
                          "http.HTTPInit 10.0.2.15 255.255.255.0", "http.HTTPConnect tcp1 192.0.2.80", "http.GET_Idx"));
  EXPECT_THAT(gNet.dns_servers, ElementsAre("8.8.8.8"));
  EXPECT_EQ(gNet.index_host, kUpdateServerHost);
  EXPECT_EQ(gNet.index_path, kIndexPath);
  EXPECT_EQ(ShownPanel(), network_key::kDownloadPanel);
  EXPECT_EQ(TextOf(Net(network_key::kImageName)), "K9Z0M-V%s%d.CAP");
  EXPECT_FALSE(Net(network_key::kDownloading)->View()->IsVisible());
  EXPECT_TRUE(Net(network_key::kDownloadOk)->widget->IsFocused());
  EXPECT_EQ(TextOf(FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)), "Internet (Online)");
}

TEST_F(InternetUpdateTest, TheSecondProfileHasItsOwnServerAndIndexFolder) {
  machine.firmware.PresetVariable({kServerProfileName, kServerProfileGuid, kStoredBootTime, {0}});
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  EXPECT_EQ(gNet.index_host, kSecondUpdateServerHost);
  EXPECT_EQ(gNet.index_path, "/pub/VELK/mb/idx/Z2/TERNA-K9Z0M-V.idx");
}

// A name server that does not answer is asked twice more, at 8.8.8.8; a refused answer is a failed resolution.
TEST_F(InternetUpdateTest, ASilentNameServerIsAskedTwiceMoreAtThePublicOneAndARefusedAnswerFails) {
  const struct {
    std::deque<EFI_STATUS> answers;
    std::vector<std::string> servers;
    bool connects;
  } cases[] = {
      {{kDnsAnswerRejected}, {"100.64.0.1"}, false},
      {{EFI_TIMEOUT, EFI_TIMEOUT, EFI_TIMEOUT}, {"100.64.0.1", "8.8.8.8", "8.8.8.8"}, false},
      {{EFI_TIMEOUT, EFI_TIMEOUT}, {"100.64.0.1", "8.8.8.8", "8.8.8.8"}, true},
  };
  OpenNetworkPage();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.servers.size());
    gNet.calls.clear();
    gNet.dns_servers.clear();
    gNet.resolve = row.answers;
    ConnectByPppoe();
    EXPECT_EQ(gNet.dns_servers, row.servers);
    EXPECT_EQ(CallsOf("http.HTTPConnect").size(), row.connects ? 1u : 0u);
    EXPECT_EQ(gNetworkConnected, row.connects);
    if (!row.connects) {
      EXPECT_EQ(Result(), (std::pair<std::string, std::string>("Connection Failed.",
                                                               "Please check your network connection and try again.")));
      EXPECT_THAT(CallsOf("pppoe.PPPOE_Stop"), ElementsAre("pppoe.PPPOE_Stop"));
      AgainFromTheFlashPage();
    }
  }
  EXPECT_STREQ(gNet.pppoe_config.Login_Name, "user");
  EXPECT_STREQ(gNet.pppoe_config.Login_Password, "secret");
  EXPECT_THAT(machine.firmware.Machine().traces, Not(HasSubstr("secret")));
}

// A PPPoE attempt that fails is stopped, so that no timer of its session runs on; with two devices the second one is
// tried, and a second failed discovery resets the session's network child.
TEST_F(InternetUpdateTest, AFailedPppoeAttemptIsStoppedAndTheSecondDeviceTried) {
  const struct {
    UINTN devices;
    std::deque<EFI_STATUS> discovery;
    std::deque<EFI_STATUS> session;
    std::vector<std::string> calls;
    std::string result;
    size_t mnp_resets;
  } cases[] = {
      {1,
       {EFI_TIMEOUT},
       {},
       {"pppoe.PPPOEInit pppoe0", "pppoe.Discovery", "pppoe.PPPOE_Stop"},
       "Connection Failed.",
       0},
      {2,
       {EFI_TIMEOUT, EFI_TIMEOUT},
       {},
       {"pppoe.PPPOEInit pppoe0", "pppoe.Discovery", "pppoe.PPPOE_Stop", "pppoe.PPPOEInit pppoe1", "pppoe.Discovery",
        "pppoe.PPPOE_Stop"},
       "Connection Failed.",
       1},
      {2,
       {},
       {EFI_ACCESS_DENIED},
       {"pppoe.PPPOEInit pppoe0", "pppoe.Discovery", "pppoe.Session", "pppoe.PPPOE_Stop", "pppoe.PPPOEInit pppoe1",
        "pppoe.Discovery", "pppoe.Session"},
       "",
       0},
  };
  OpenNetworkPage();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.calls.size());
    gNet.calls.clear();
    gNet.mnp_resets = 0;
    gNet.pppoe_devices = gNet.dns_devices = gNet.http_devices = row.devices;
    gNet.discovery = row.discovery;
    gNet.session = row.session;
    ConnectByPppoe(std::u16string(40, u'a'));
    std::vector<std::string> pppoe;
    for (const std::string& call : CallsOf("pppoe.")) {
      if (call != "pppoe.DeviceHandle") pppoe.push_back(call);
    }
    EXPECT_EQ(pppoe, row.calls);
    EXPECT_EQ(gNet.mnp_resets, row.mnp_resets);
    if (row.result.empty()) {
      EXPECT_EQ(ShownPanel(), network_key::kDownloadPanel);
    } else {
      EXPECT_EQ(Result().first, row.result);
      AgainFromTheFlashPage();
    }
  }
  EXPECT_EQ(std::string(gNet.pppoe_config.Login_Name), std::string(kPppoeFieldLength, 'a')) << "the box holds 32";
}

// The typed addresses go to the connection: the DNS server typed, a default route through the typed gateway. A first
// octet over 223 is refused by its box. With two network devices the second is tried when the first cannot resolve.
TEST_F(InternetUpdateTest, FixedAddressesAreTypedAndTriedOnBothDevices) {
  EFI_IP4_CONFIG_PROTOCOL config{};
  EFI_HANDLE first = nullptr;
  EFI_HANDLE second = nullptr;
  InstallProtocol(first, &config);
  InstallProtocol(second, &config);
  gNet.dns_devices = gNet.http_devices = 2;
  gNet.resolve = {EFI_NOT_FOUND};
  OpenNetworkPage();
  ClickTwice(network_key::kFixedIpButton);
  TypeInto(OctetBoxKey(0), u"300\r");
  EXPECT_EQ(Box().second, "Invalid Input Range");
  Press(kEnter);
  EXPECT_EQ(gFixedIpOctets[0], 0);
  const std::u16string octets[16] = {u"198", u"51", u"100", u"20", u"255", u"255", u"255", u"0",
                                     u"198", u"51", u"100", u"1",  u"198", u"51",  u"100", u"53"};
  for (size_t i = 0; i < 16; ++i) TypeInto(OctetBoxKey(i), octets[i]);
  Click(network_key::kFixedIpOk);
  EXPECT_THAT(gNet.parsed, testing::IsSupersetOf({"198.51.100.20", "255.255.255.0", "198.51.100.1", "198.51.100.53"}));
  EXPECT_THAT(CallsOf("dns.DNSConnect"),
              ElementsAre("dns.DNSConnect udp0 198.51.100.20", "dns.DNSConnect udp1 198.51.100.20"));
  EXPECT_THAT(gNet.dns_servers, ElementsAre("198.51.100.53", "198.51.100.53"));
  EXPECT_THAT(CallsOf("http.HTTPConnect"), ElementsAre("http.HTTPConnect tcp1 192.0.2.80"));
  EXPECT_EQ(gNet.http_config.RouteTableSize, 1u);
  EXPECT_EQ(gNet.http_route.GatewayAddress.Addr[3], 1);
  EXPECT_EQ(gNet.http_route.SubnetMask.Addr[0], 0);
  EXPECT_EQ(ShownPanel(), network_key::kDownloadPanel);
  EXPECT_THAT(CallsOf("cable."), IsEmpty());
}

TEST_F(InternetUpdateTest, FixedAddressesWithoutAnyDeviceDoNothing) {
  OpenNetworkPage();
  ClickTwice(network_key::kFixedIpButton);
  Click(network_key::kFixedIpOk);
  EXPECT_THAT(gNet.calls, IsEmpty());
  EXPECT_EQ(ShownPanel(), network_key::kFixedIpPanel);
  EXPECT_THAT(machine.firmware.Machine().traces, HasSubstr("Locate Handle Buffer support Ip4 Config = Not Found"));
}

// Each failure ends on the result panel with its texts; those after a connection began take it down. A second attempt
// after a failure reports the same again (the first report freed the handle buffers it held).
TEST_F(InternetUpdateTest, EachFailureShowsItsResultAndASecondAttemptDoesTheSame) {
  const std::pair<std::string, std::string> failed = {"Connection Failed.",
                                                      "Please check your network connection and try again."};
  const std::pair<std::string, std::string> not_found = {
      "File not found!", "Server connection failed.\r\nPlease check your connection and try again."};
  const std::pair<std::string, std::string> up_to_date = {":)", "BIOS version is already up to date!"};
  const struct {
    const char* what;
    void (*script)();
    std::pair<std::string, std::string> texts;
    bool disconnects;
    bool stays_connected;
  } cases[] = {
      {"no DHCP device", [] { gNet.cable_device_handle = EFI_NOT_FOUND; }, failed, false, false},
      {"no TCP connection",
       [] {
         gNet.http_connect = {EFI_TIMEOUT, EFI_TIMEOUT};
       },
       failed, true, false},
      {"no index", [] { gNet.get_index = EFI_NOT_FOUND; }, not_found, true, false},
      {"an index without entries", [] { gNet.index.clear(); }, not_found, true, false},
      {"a path longer than the download's room", [] { gNet.index[0].path = std::u16string(90, u'p'); }, not_found, true,
       false},
      {"the running version", [] { gNet.index[0].version = 4008; }, up_to_date, false, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    InstallFakeNetwork();
    row.script();
    if (!gQyFlashPage) OpenNetworkPage();
    for (int attempt = 0; attempt < 2; ++attempt) {
      gNet.calls.clear();
      if (gShownPage != gNetworkPage) {
        machine.pointer->Click(MiddleOf(*FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)));
        Settle();
      }
      // Once connected, the Internet button fetches the index at once.
      if (!gNetworkConnected) ClickTwice(network_key::kDhcpButton);
      EXPECT_EQ(Result(), row.texts);
      EXPECT_EQ(CallsOf("cable.Stop").size(), row.disconnects ? 1u : 0u);
      EXPECT_EQ(gNetworkConnected, row.stays_connected);
      EXPECT_EQ(TextOf(FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)),
                row.stays_connected ? "Internet (Online)" : "Internet (Offline)");
      Click(network_key::kResultOk);
      EXPECT_EQ(gShownPage, gQyFlashPage);
    }
  }
}

// Cancel on the download panel keeps the connection: the Internet button then asks for the index again at once.
TEST_F(InternetUpdateTest, CancelKeepsTheConnectionAndTheInternetButtonFetchesTheIndexAgain) {
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  ASSERT_EQ(ShownPanel(), network_key::kDownloadPanel);
  Click(network_key::kDownloadCancel);
  EXPECT_EQ(gShownPage, gQyFlashPage);
  gNet.calls.clear();
  machine.pointer->Click(MiddleOf(*FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)));
  Settle();
  EXPECT_THAT(gNet.calls, ElementsAre("http.GET_Idx"));
  EXPECT_EQ(ShownPanel(), network_key::kDownloadPanel);
}

// The download shows a rising percentage; its image goes through the running firmware's check, the confirmation
// with the image's identity, and the write.
TEST_F(InternetUpdateTest, TheDownloadShowsItsProgressAndTheImageIsCheckedAndWritten) {
  gNet.image = CarryingUpdateFile(machine.firmware);
  gNet.index[0].path = u"\\pub\\VELK\\mb\\bios\\AM4";
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  std::vector<UINT8> percents;
  // Watch the box's percentage while the download runs.
  for (int tick = 0; tick < 40; ++tick) {
    machine.firmware.After(std::chrono::milliseconds(100 * tick), [&percents] {
      if (gShownPage == gProgressPage) percents.push_back(gProgressPercent);
    });
  }
  Click(network_key::kDownloadOk);
  EXPECT_THAT(CallsOf("download."), ElementsAre(std::string("download.Download_File ") + kUpdateServerHost +
                                                " /pub/VELK/mb/bios/AM4/K9Z0M-V-4009.CAP 11"));
  const auto confirmation = Box();
  EXPECT_EQ(confirmation.first, "Do you really want to update BIOS?");
  EXPECT_THAT(confirmation.second, HasSubstr("Download successfully!"));
  EXPECT_THAT(confirmation.second, HasSubstr("Ver. 4009"));
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_GT(percents.back(), percents.front());
  Press(kEnter);
  EXPECT_EQ(Box().second, "Update successfully! System will be reset!");
  EXPECT_EQ(gBarValues.size(), kWriteSteps);
  EXPECT_EQ(machine.firmware.Finish(6s), Outcome::ColdReset);
}

// An image that the running firmware's flash driver refuses is told so, and none of its code runs.
TEST_F(InternetUpdateTest, ATamperedDownloadIsRefusedBeforeItsDriverRuns) {
  gNet.image = CarryingUpdateFile(machine.firmware);
  gResident.check_result = 1;
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  Click(network_key::kDownloadOk);
  EXPECT_EQ(Box().second, "Selected file is not a proper BIOS!");
  EXPECT_EQ(gCarried.handle, nullptr);
  Press(kEnter);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
}

TEST_F(InternetUpdateTest, AFailedDownloadEndsOnTheResultPanel) {
  gNet.download = EFI_ABORTED;
  OpenNetworkPage();
  ClickTwice(network_key::kDhcpButton);
  Click(network_key::kDownloadOk);
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gNetworkPage; }, 10s));
  EXPECT_EQ(Result().first, "File not found!");
  EXPECT_THAT(CallsOf("cable.Stop"), ElementsAre("cable.Stop"));
  EXPECT_NE(gShownPage, gProgressPage);
}

}  // namespace
