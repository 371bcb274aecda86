// The whole Internet update in a session of the setup on the simulated board, with the real network client over the
// firmware's network drivers: one network device carries DHCPv4, UDPv4, TCPv4 and the managed network, and the test
// plays the DHCP server, the name server, the update server and, for PPPoE, the access concentrator. The downloaded
// image's flash driver is played by tests/update/fake_flash.h.
#include <gmock/gmock.h>

#include "gui/dialogs/message_box.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "gui/pages/network_fields.h"
#include "platform/protocols/pppoe_session.h"
#include "platform/variables.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/user_session.h"
#include "tests/net/dns_answers.h"
#include "tests/net/pppoe_peer.h"
#include "tests/net/zip_archive.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/network/dhcp4.h"
#include "tests/sim/network/managed_network.h"
#include "tests/sim/network/tcp4.h"
#include "tests/sim/network/udp4.h"
#include "tests/support/one_shot.h"
#include "tests/update/fake_flash.h"
#include "tests/update/page_nodes.h"
#include "update/flash_utility.h"
#include "update/net/server_hosts.h"
#include "update/network_page.h"

using namespace sim::key;
using sim::Outcome;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr UINT32 kInternetMethod = 0xab02f;
constexpr UINT16 kPap = 0xC023;
constexpr UINT8 kPapRequest = 1;

constexpr char kIndexPath[] = "/pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx";
constexpr char kArchivePath[] = "/pub/VELK/mb/rom/TERNA4009.zip";
constexpr EFI_IPv4_ADDRESS kServer{{192, 0, 2, 80}};
constexpr EFI_IPv4_ADDRESS kPublicNameServer{{8, 8, 8, 8}};
constexpr EFI_IPv4_ADDRESS kAllOnes{{255, 255, 255, 255}};
constexpr UINT16 kDnsPort = 53;
// The archive comes in this many pieces, one every kPiecePause, so that the progress box sees it grow.
constexpr size_t kPieces = 10;
constexpr auto kPiecePause = 150ms;

MENU_NODE* Net(UINT32 key) { return FindNodeByKey(gNetworkPage, key); }

std::string Request(std::string_view path) {
  return "GET " + std::string(path) +
         " HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: " + kUpdateServerHost +
         "\r\nConnection: Keep-Alive\r\n\r\n";
}

// A host name as a query spells it: each label after its length.
std::string QueryName(std::string_view host) {
  std::string name;
  while (!host.empty()) {
    const std::string_view label = host.substr(0, host.find('.'));
    name += static_cast<char>(label.size());
    name += label;
    host.remove_prefix(std::min(host.size(), label.size() + 1));
  }
  return name + '\0';
}

Buffer Response(Bytes body) {
  const std::string header = "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nContent-Type: application/octet-stream\r\n\r\n";
  Buffer response = ToBuffer(ElementBytes(header));
  response.insert(response.end(), body.begin(), body.end());
  return response;
}

class InternetUpdateFlowTest : public UserSession {
 protected:
  InternetUpdateFlowTest() {
    ResetFakeFlash();
    PresetNetworkStackOn();
    image = CarryingUpdateFile(machine.firmware);
    archive = MakeZip("TERNA4009.CAP", image);
    dhcp.exchange_time = 2s;
    udp.peer = [this](const sim::Datagram& query) -> std::optional<sim::Udp4Reply> {
      if (query.destination_port != kDnsPort || !(query.destination == name_server)) return std::nullopt;
      return sim::Udp4Reply{dns_test::AnswerTo(query.data, {dns_test::A(192, 0, 2, 80)}), 20ms};
    };
    tcp.on_transmit = [this](std::string_view request) { Serve(request); };
  }

  void PresetNetworkStackOn() {
    Buffer stack(kNetworkStackSize, 0);
    stack[0] = kNetworkStackOn;
    machine.firmware.PresetVariable({kNetworkStackName, kNetworkStackGuid, kStoredRuntime, stack});
    SETUP_VARIABLE setup{};
    setup.network_roms = OptionRomPolicy::UefiFirst;
    machine.firmware.PresetVariable(
        {kSetupVariableName, kSetupVariableGuid, kStoredBootTime, ToBuffer(BytesOf(setup))});
  }

  // The update server: the index at once, the archive piece by piece.
  void Serve(std::string_view request) {
    if (request == Request(kIndexPath)) {
      const std::string index =
          std::string("<version>4009\r\n<release-date>21/6/2018\r\n<path>") + kArchivePath + "\r\n";
      tcp.Send(Response(ElementBytes(index)));
    } else if (request == Request(kArchivePath)) {
      const Buffer response = Response(archive);
      const size_t piece = (response.size() + kPieces - 1) / kPieces;
      for (size_t at = 0, n = 1; at < response.size(); at += piece, ++n) {
        const Buffer bytes(response.begin() + static_cast<ptrdiff_t>(at),
                           response.begin() + static_cast<ptrdiff_t>(std::min(at + piece, response.size())));
        machine.firmware.After(kPiecePause * n, [this, bytes] { tcp.Send(bytes); });
      }
    } else {
      tcp.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    }
  }

  // The flash utility as the Exit tab's action opens it, and its Internet choice taken twice.
  void OpenNetworkPage() {
    InstallFakeFlash(gResident);
    EnterByDelete();
    shots.push_back(std::make_unique<OneShot>([] { StartQyFlashAction(); }));
    shots.back()->Start();
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gUpdateMethodPage && gShownPage == gUpdateMethodPage; }, 5s));
    Settle();
    for (int i = 0; i < 2; ++i) {
      machine.pointer->Click(MiddleOf(*Own(gUpdateMethodPage, kInternetMethod)));
      Settle();
    }
    ASSERT_EQ(gShownPage, gNetworkPage);
  }

  void Click(UINT32 key) {
    machine.pointer->Click(MiddleOf(*Net(key)));
    Settle();
  }

  void TypeInto(UINT32 key, std::u16string_view text) {
    Click(key);
    machine.keyboard->Type(text);
    Settle();
  }

  bool Offered() {
    return machine.firmware.RunUntil(
        [] { return gShownPage == gNetworkPage && Net(network_key::kDownloadPanel)->View()->IsVisible(); }, 60s);
  }

  std::pair<std::string, std::string> Box() {
    EXPECT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 30s));
    Settle();
    return {TextOf(Own(gMessageBoxPage, kMessageTitle)), TextOf(Own(gMessageBoxPage, kMessageText))};
  }

  // The TCP connection that the HTTP client asked for: its own address and mask, and the server's address and port.
  void ExpectConnectedFrom(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask) {
    ASSERT_TRUE(tcp.configuration);
    const EFI_TCP4_ACCESS_POINT& access = tcp.configuration->AccessPoint;
    EXPECT_EQ(access.StationAddress, station);
    EXPECT_EQ(access.SubnetMask, mask);
    EXPECT_EQ(access.RemoteAddress, kServer);
    EXPECT_EQ(access.RemotePort, 80);
    EXPECT_TRUE(tcp.Connected());
  }

  // The one name query: to the name server's port 53 from the address that the connection gave.
  void ExpectOneQuery(const EFI_IPv4_ADDRESS& from) {
    ASSERT_EQ(udp.Sent().size(), 1u);
    const sim::Datagram& query = udp.Sent()[0];
    EXPECT_EQ(query.destination, name_server);
    EXPECT_EQ(query.destination_port, kDnsPort);
    const std::optional<EFI_UDP4_CONFIG_DATA> config = udp.Configuration();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->StationAddress, from);
    const std::string_view bytes(reinterpret_cast<const char*>(query.data.data()), query.data.size());
    EXPECT_THAT(bytes, HasSubstr(QueryName(kUpdateServerHost))) << "the update server's name is asked for";
  }

  sim::ManagedNetwork nic{machine.firmware};
  sim::Dhcp4Service dhcp{machine.firmware, nic.DeviceHandle()};
  sim::Udp4Service udp{machine.firmware, nic.DeviceHandle()};
  sim::Tcp4Service tcp{nic.DeviceHandle()};
  sim::Disk stick{{.bus = sim::Bus::Usb}};
  EFI_IPv4_ADDRESS name_server = kPublicNameServer;
  Buffer image;
  Buffer archive;
  std::vector<std::unique_ptr<OneShot>> shots;
};

// DHCP: the lease's address asks 8.8.8.8 for the server, the index comes from its fixed path with the exact request,
// the newest image is offered and downloaded with a rising percentage, left on the USB drive, checked, written, and
// the board resets.
TEST_F(InternetUpdateFlowTest, ByDhcpTheNewestImageIsDownloadedCheckedAndWritten) {
  OpenNetworkPage();
  Click(network_key::kDhcpButton);
  Click(network_key::kDhcpButton);
  ASSERT_TRUE(Offered());
  EXPECT_EQ(dhcp.Starts(), 1u);
  EXPECT_EQ(dhcp.State(), Dhcp4Bound);
  ExpectOneQuery(dhcp.lease.client);
  ExpectConnectedFrom(dhcp.lease.client, dhcp.lease.mask);
  EXPECT_THAT(tcp.routes, ElementsAre(sim::TcpRoute{false, {}, {}, *dhcp.lease.router}));
  EXPECT_THAT(tcp.transmitted, ElementsAre(Request(kIndexPath)));
  EXPECT_EQ(TextOf(Net(network_key::kImageName)), "TERNA4009.zip");
  EXPECT_EQ(TextOf(FindNodeByKey(gQyFlashPage, flash_key::kInternetButton)), "Internet (Online)");
  EXPECT_TRUE(Net(network_key::kDownloadOk)->widget->IsFocused());

  // The box's percentage, every 100 ms while it is up.
  std::vector<UINT8> percents;
  for (int tick = 1; tick <= 30; ++tick) {
    machine.firmware.After(100ms * tick, [&percents] {
      if (gShownPage == gProgressPage) percents.push_back(gProgressPercent);
    });
  }
  Click(network_key::kDownloadOk);
  const auto confirmation = Box();
  EXPECT_THAT(tcp.transmitted, ElementsAre(Request(kIndexPath), Request(kArchivePath)));
  EXPECT_EQ(confirmation.first, "Do you really want to update BIOS?");
  EXPECT_THAT(confirmation.second, HasSubstr("Download successfully!"));
  EXPECT_THAT(confirmation.second, HasSubstr("Ver. 4009"));
  ASSERT_GE(percents.size(), 3u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_LT(percents.front(), 50);
  EXPECT_GT(percents.back(), 50);
  EXPECT_EQ(stick.Files().Content(u"\\TERNA4009.CAP"), image) << "the USB drive holds the unpacked image";

  Press(kEnter);
  EXPECT_EQ(Box().second, "Update successfully! System will be reset!");
  EXPECT_EQ(gBarValues.size(), kWriteSteps);
  EXPECT_EQ(gCarried.mode, kFlashMode);
  EXPECT_EQ(machine.firmware.Finish(6s), Outcome::ColdReset);
}

// PPPoE with PAP: the account and password typed go to the concentrator, whose addresses the name query and the
// HTTP connection use, up to the offer of the newest image. The password is in no trace.
TEST_F(InternetUpdateFlowTest, ByPppoeTheSessionsAddressesReachTheServer) {
  peer::Concentrator concentrator(machine.firmware, nic, {.auth = peer::Auth::Pap, .password = "s3cr3t-pw"});
  name_server = concentrator.Settings().primary_dns;
  OpenNetworkPage();
  Click(network_key::kPppoeButton);
  Click(network_key::kPppoeButton);
  TypeInto(network_key::kAccountBox, u"user");
  TypeInto(network_key::kPasswordBox, u"s3cr3t-pw");
  Click(network_key::kPppoeOk);
  ASSERT_TRUE(Offered());
  EXPECT_EQ(concentrator.Reached(), peer::Stage::Up);
  const auto pap = concentrator.From(kPap, kPapRequest);
  ASSERT_FALSE(pap.empty());
  const Buffer credentials = {4, 'u', 's', 'e', 'r', 9, 's', '3', 'c', 'r', '3', 't', '-', 'p', 'w'};
  EXPECT_EQ(ToBuffer(pap.back().Data()), credentials);
  const auto* record = LocateProtocol<VELK_PPPOE_DATA>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Active, 1) << "the session stays up for the download";

  const EFI_IPv4_ADDRESS client = concentrator.Settings().client_address;
  ExpectOneQuery(client);
  ExpectConnectedFrom(client, kAllOnes);
  EXPECT_TRUE(tcp.routes.empty()) << "a PPPoE link has no routes of its own";
  EXPECT_THAT(tcp.transmitted, ElementsAre(Request(kIndexPath)));
  EXPECT_EQ(dhcp.Starts(), 0u);
  EXPECT_EQ(TextOf(Net(network_key::kImageName)), "TERNA4009.zip");
  EXPECT_THAT(machine.firmware.Machine().traces, Not(HasSubstr("s3cr3t")));
}

}  // namespace
