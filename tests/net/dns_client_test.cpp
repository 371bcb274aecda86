// The DNS client against the firmware's UDPv4 driver and a name server played by the test: the query on the wire, the
// check of the answer, a silent or late server, and the driver's refusals.
#include "update/net/dns_client.h"

#include <gtest/gtest.h>

#include "platform/services.h"
#include "tests/net/dns_answers.h"
#include "tests/sim/firmware.h"
#include "tests/sim/network/udp4.h"
#include "update/net/addresses.h"
#include "update/net/server_hosts.h"

namespace {

using dns_test::A;
using dns_test::AnswerTo;
using dns_test::Record;

constexpr EFI_GUID kImageMark = Guid("6C0E3B52-A9D4-4F18-8B7E-13F5C2A09D64");
constexpr EFI_IPv4_ADDRESS kStation{{192, 168, 50, 20}};
constexpr EFI_IPv4_ADDRESS kMask{{255, 255, 255, 0}};
constexpr EFI_IPv4_ADDRESS kNameServer{{8, 8, 8, 8}};
constexpr EFI_IPv4_ADDRESS kRouter{{192, 168, 50, 1}};
constexpr EFI_IPv4_ADDRESS kServer{{203, 0, 113, 7}};
constexpr EFI_IPv4_ADDRESS kEarlier{{198, 51, 100, 1}};
constexpr char kHost[] = "update.velk.example";

Buffer Query(UINT16 id, std::string_view host) { return BuildDnsQuery(id, host).value_or(Buffer{}); }

class DnsClient : public testing::Test {
 protected:
  DnsClient() {
    gBS->InstallProtocolInterface(&dns.ImageHandle, &kImageMark, EFI_NATIVE_INTERFACE, nullptr);
    gDnsStationAddress = kStation;
    gDnsServerAddress = kNameServer;
    gResolvedServerAddress = kEarlier;
    udp.peer = [this](const sim::Datagram& query) -> std::optional<sim::Udp4Reply> {
      if (!answer) return std::nullopt;
      return sim::Udp4Reply{answer(query.data), delay};
    };
    events_before = firmware.EventCount();
  }

  // DNSInit and DNSConnect as the update flow calls them, on a wired link unless the configuration is null.
  DNS_PRIVATE_DATA* Connect(EFI_IP4_IPCONFIG_DATA* link) {
    DNS_PRIVATE_DATA* instance = nullptr;
    EFI_IPv4_ADDRESS mask = kMask;
    EXPECT_EQ(dns.DNSInit(&dns, &instance, &mask), EFI_SUCCESS);
    EXPECT_EQ(dns.DNSConnect(&dns, udp.DeviceHandle(), link, instance), EFI_SUCCESS);
    return instance;
  }
  DNS_PRIVATE_DATA* Connect() { return Connect(&wired); }

  EFI_STATUS Resolve(DNS_PRIVATE_DATA* instance, const char* host = kHost) {
    return dns.GetIPbyName(&dns, instance, host);
  }

  bool Traced(const std::string& text) { return firmware.Machine().traces.find(text) != std::string::npos; }

  sim::Firmware firmware;
  sim::Udp4Service udp{firmware};
  DNS_CLIENT_PROTOCOL& dns = gDnsClientProtocol;
  // What the name server answers to a query; null is silence.
  std::function<Buffer(Bytes)> answer = [](Bytes query) { return AnswerTo(query, {A(203, 0, 113, 7)}); };
  sim::Duration delay = 20ms;
  EFI_IP4_ROUTE_TABLE routes[2] = {{{}, {}, kRouter}, {{{10, 0, 0, 0}}, {{255, 0, 0, 0}}, {}}};
  EFI_IP4_IPCONFIG_DATA wired{kStation, kMask, 2, routes};
  size_t events_before = 0;
};

TEST_F(DnsClient, ResolvesWithOneQueryToTheNameServer) {
  DNS_PRIVATE_DATA* instance = Connect();
  ASSERT_EQ(Resolve(instance), EFI_SUCCESS);
  EXPECT_EQ(gResolvedServerAddress, kServer);
  EXPECT_TRUE(Traced("RemoteIP = 203.0.113.7\n"));

  ASSERT_EQ(udp.Sent().size(), 1u);
  const sim::Datagram& sent = udp.Sent()[0];
  EXPECT_EQ(sent.destination, kNameServer);
  EXPECT_EQ(sent.destination_port, 53);
  EXPECT_EQ(sent.source, kStation);
  EXPECT_EQ(sent.data, Query(instance->TransactionId, kHost));
  const auto config = udp.Configuration();
  ASSERT_TRUE(config);
  EXPECT_EQ(sent.source_port, config->StationPort);
  EXPECT_TRUE(config->AcceptBroadcast && config->AllowDuplicatePort && !config->AcceptAnyPort &&
              !config->AcceptPromiscuous && !config->UseDefaultAddress);
  EXPECT_EQ(config->TimeToLive, 64);
  EXPECT_EQ(config->SubnetMask, kMask);
  // The route without a gateway is left out.
  EXPECT_EQ(udp.Routes(), std::vector<sim::Udp4Route>({{{}, {}, kRouter}}));
  // The answer went back to the driver; nothing is left waiting.
  EXPECT_EQ(udp.HeldDatagrams(), 0u);
  EXPECT_EQ(udp.PostedReceives(), 0u);

  // The built-in name of the index server, on the same child.
  ASSERT_EQ(dns.DNS_GetIdxIPbyName(&dns, instance), EFI_SUCCESS);
  ASSERT_EQ(udp.Sent().size(), 2u);
  EXPECT_EQ(udp.Sent()[1].data, Query(instance->TransactionId, kIndexServerHost));
  EXPECT_EQ(udp.LiveChildren(), 1u);
}

TEST_F(DnsClient, OnAPppoeLinkAddsNoRoutes) {
  ASSERT_EQ(Resolve(Connect(nullptr)), EFI_SUCCESS);
  EXPECT_TRUE(udp.Routes().empty());
}

TEST_F(DnsClient, EncodesEachLabelAndRefusesNamesThatDoNotFit) {
  const std::string longest_label(kDnsMaxLabelLength, 'a');
  // 17 bytes around the name; each label costs its length and one.
  const std::string longest_name =
      std::string(30, 'b') + "." + std::string(30, 'c') + "." + std::string(30, 'd') + "." + std::string(17, 'e');
  const struct {
    std::string host;
    Buffer name;  // Empty when the name is refused.
  } cases[] = {
      {"a.b", {1, 'a', 1, 'b'}},
      {"localhost", {9, 'l', 'o', 'c', 'a', 'l', 'h', 'o', 's', 't'}},
      {longest_label + ".x",
       [&] {
         Buffer name{30};
         name.insert(name.end(), longest_label.begin(), longest_label.end());
         return ByteWriter().Append(name).U8(1).U8('x').Finish();
       }()},
      {longest_label + "a.x", {}},
      {longest_name + "e", {}},
      {"a..b", {}},
      {"host.", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const auto query = BuildDnsQuery(0x1234, c.host);
    if (c.name.empty()) {
      EXPECT_FALSE(query);
      continue;
    }
    ASSERT_TRUE(query);
    const Buffer expected = ByteWriter()
                                .Append(Buffer{0x12, 0x34, 0x01, 0, 0, 1, 0, 0, 0, 0, 0, 0})
                                .Append(c.name)
                                .Append(Buffer{0, 0, 1, 0, 1})
                                .Finish();
    EXPECT_EQ(*query, expected);
  }
  EXPECT_EQ(Query(1, "a.b").size(), 21u);
  EXPECT_EQ(Query(1, longest_name).size(), kDnsMaxQueryLength);

  // Refused before anything is sent.
  DNS_PRIVATE_DATA* instance = Connect();
  EXPECT_EQ(Resolve(instance, "a..b"), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(udp.Sent().empty());
}

TEST_F(DnsClient, TakesOnlyAnAddressThatAnswersTheQuestion) {
  const Buffer query = Query(0xA55A, kHost);
  const size_t name_length = query.size() - 17;
  const Buffer good = AnswerTo(query, {A(203, 0, 113, 7)});
  auto changed = [&](size_t offset, UINT8 value) {
    Buffer answer = good;
    answer[offset] = value;
    return answer;
  };
  const Buffer cname(130, 'c');
  const struct {
    const char* name;
    Buffer answer;
    std::optional<EFI_IPv4_ADDRESS> address;
    const char* trace;
  } cases[] = {
      {"plain", good, kServer, "RemoteIP = 203.0.113.7\n"},
      {"after a long CNAME", AnswerTo(query, {{5, 1, cname}, A(203, 0, 113, 7)}), kServer, "AnswerLen = 130\n"},
      {"the first of two", AnswerTo(query, {A(203, 0, 113, 7), A(192, 0, 2, 1)}), kServer, "AnswerLen = 4\n"},
      {"other second id byte", changed(1, 0x5B), std::nullopt, "Transaction ID wrong!\n"},
      {"not an answer", changed(2, 0x00), std::nullopt, "Query error: not standard query!\n"},
      {"no recursion", changed(3, 0x00), std::nullopt, "Query error: not standard query!\n"},
      {"two questions", changed(5, 2), std::nullopt, "question count wrong!\n"},
      {"other name", changed(13, 'x'), std::nullopt, "question query wrong!\n"},
      {"longer name", changed(12 + name_length, 3), std::nullopt, "question query wrong!\n"},
      {"asks for AAAA", changed(12 + name_length + 2, 28), std::nullopt, "Not Type A,Class IN!\n"},
      {"no records", AnswerTo(query, {}), std::nullopt, "no IP answer!\n"},
      {"only a CNAME", AnswerTo(query, {{5, 1, cname}}), std::nullopt, "no IP answer!\n"},
      {"class CH", AnswerTo(query, {{1, 3, {1, 2, 3, 4}}}), std::nullopt, "no IP answer!\n"},
      // An A record must hold exactly one address; a wrong one is stepped over.
      {"A of 16 bytes", AnswerTo(query, {{1, 1, Buffer(16, 9)}}), std::nullopt, "AnswerLen = 16\n"},
      {"A of 3 bytes, then a good one", AnswerTo(query, {{1, 1, {1, 2, 3}}, A(203, 0, 113, 7)}), kServer,
       "AnswerLen = 3\n"},
      {"more records counted than sent", changed(7, 5), kServer, "RemoteIP"},
      {"data past the end", Buffer(good.begin(), good.end() - 1), std::nullopt, "no IP answer!\n"},
      {"record header cut", Buffer(good.begin(), good.end() - 8), std::nullopt, "no IP answer!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    firmware.Machine().traces.clear();
    gResolvedServerAddress = kEarlier;
    EXPECT_EQ(DNS_ParseAnswer(query, name_length, c.answer), c.address ? EFI_SUCCESS : kDnsAnswerRejected);
    EXPECT_EQ(gResolvedServerAddress, c.address.value_or(kEarlier));
    EXPECT_TRUE(Traced(c.trace)) << firmware.Machine().traces;
  }

  // Header and question are checked for size before any of them is read.
  for (size_t size = 0; size < query.size(); ++size) {
    SCOPED_TRACE(size);
    gResolvedServerAddress = kEarlier;
    const Buffer cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_EQ(DNS_ParseAnswer(query, name_length, cut), kDnsAnswerRejected);
    EXPECT_EQ(gResolvedServerAddress, kEarlier);
  }
}

TEST_F(DnsClient, RejectsAnAnswerToAnotherQueryAndHandsItBack) {
  DNS_PRIVATE_DATA* instance = Connect();
  answer = [](Bytes query) {
    Buffer reply = AnswerTo(query, {A(203, 0, 113, 7)});
    reply[0] ^= 0xFF;
    return reply;
  };
  EXPECT_EQ(Resolve(instance), kDnsAnswerRejected);
  EXPECT_EQ(gResolvedServerAddress, kEarlier);
  EXPECT_TRUE(Traced("Transaction ID wrong!\n"));
  EXPECT_EQ(udp.HeldDatagrams(), 0u);

  // A datagram too short for any header.
  answer = [](Bytes) { return Buffer{}; };
  EXPECT_EQ(Resolve(instance), kDnsAnswerRejected);
  answer = [](Bytes query) { return Buffer(query.begin(), query.begin() + 3); };
  EXPECT_EQ(Resolve(instance), kDnsAnswerRejected);
  EXPECT_EQ(gResolvedServerAddress, kEarlier);
  EXPECT_EQ(udp.HeldDatagrams(), 0u);
}

TEST_F(DnsClient, GivesUpOnASilentServerAndResolvesOnTheNextAttempt) {
  // The answer comes, but only after the ten seconds.
  delay = 12s;
  DNS_PRIVATE_DATA* first = Connect();
  const auto began = firmware.Now();
  EXPECT_EQ(Resolve(first), EFI_TIMEOUT);
  EXPECT_GE(firmware.Now() - began, 10s);
  EXPECT_LT(firmware.Now() - began, 11s);
  EXPECT_TRUE(Traced("DNS Receive Fail: Time Out\n"));
  // The timed-out receive is not left posted for the late answer to complete.
  EXPECT_EQ(udp.PostedReceives(), 0u);

  // The caller starts again at DNSInit while the late answer is still on its way.
  delay = 20ms;
  firmware.Machine().traces.clear();
  DNS_PRIVATE_DATA* second = Connect();
  firmware.RunFor(3s);
  EXPECT_EQ(Resolve(second), EFI_SUCCESS);
  EXPECT_EQ(gResolvedServerAddress, kServer);
  EXPECT_EQ(udp.HeldDatagrams(), 0u);

  // A server that never answers at all.
  answer = nullptr;
  EXPECT_EQ(Resolve(second), EFI_TIMEOUT);
  EXPECT_EQ(udp.PostedReceives(), 0u);
}

TEST_F(DnsClient, GivesUpOnATransmitThatNeverCompletes) {
  udp.transmit_result = std::nullopt;
  DNS_PRIVATE_DATA* instance = Connect();
  EXPECT_EQ(Resolve(instance), EFI_TIMEOUT);
  EXPECT_TRUE(Traced("DNSTransmit Fail\n"));
  // The driver lets go of the query, which lived no longer than the call.
  EXPECT_EQ(udp.PendingTransmits(), 0u);

  udp.transmit_result = EFI_NO_MAPPING;
  EXPECT_EQ(Resolve(instance), EFI_NO_MAPPING);
}

TEST_F(DnsClient, PassesOnTheDriversRefusals) {
  const struct {
    const char* name;
    std::function<void(sim::Udp4Service&)> fault;
    EFI_STATUS status;
    const char* trace;
    size_t children;
  } cases[] = {
      {"no child", [](auto& udp) { udp.create_child_status = EFI_OUT_OF_RESOURCES; }, EFI_OUT_OF_RESOURCES,
       "Create Udp Instance Fail\n", 0},
      {"configuration refused", [](auto& udp) { udp.configure_status = EFI_NO_MAPPING; }, EFI_NO_MAPPING,
       "Configure UDP4 Instance Fail\n", 1},
      {"route refused", [](auto& udp) { udp.routes_status = EFI_INVALID_PARAMETER; }, EFI_INVALID_PARAMETER,
       "Udp Add Route Fail, Status = Invalid Parameter\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    firmware.Machine().traces.clear();
    sim::Udp4Service device(firmware);
    c.fault(device);
    DNS_PRIVATE_DATA* instance = nullptr;
    EFI_IPv4_ADDRESS mask = kMask;
    ASSERT_EQ(dns.DNSInit(&dns, &instance, &mask), EFI_SUCCESS);
    EXPECT_EQ(dns.DNSConnect(&dns, device.DeviceHandle(), &wired, instance), c.status);
    EXPECT_TRUE(Traced(c.trace)) << firmware.Machine().traces;
    EXPECT_EQ(device.LiveChildren(), c.children);
  }

  DNS_PRIVATE_DATA* instance = nullptr;
  EFI_IPv4_ADDRESS mask = kMask;
  ASSERT_EQ(dns.DNSInit(&dns, &instance, &mask), EFI_SUCCESS);
  EXPECT_EQ(dns.DNSConnect(&dns, nullptr, &wired, instance), EFI_ABORTED);
  EFI_HANDLE no_udp = nullptr;
  gBS->InstallProtocolInterface(&no_udp, &kImageMark, EFI_NATIVE_INTERFACE, nullptr);
  EXPECT_NE(dns.DNSConnect(&dns, no_udp, &wired, instance), EFI_SUCCESS);
  EXPECT_TRUE(Traced("Locate Udp4 Binding Protocol Fail\n"));

  // Without its receive buffer the child is closed again, with its events.
  const size_t events = firmware.EventCount();
  firmware.FailAllocation(1);
  EXPECT_EQ(dns.DNSConnect(&dns, udp.DeviceHandle(), &wired, instance), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(Traced("Initialize UDP4 Instance Data Fail\n"));
  EXPECT_TRUE(Traced("Debug: Destroy child success\n"));
  EXPECT_EQ(udp.LiveChildren(), 0u);
  EXPECT_EQ(firmware.EventCount(), events);
}

TEST_F(DnsClient, ListsTheDevicesWithUdp) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(dns.DNSDeviceHandle(&dns, &count, &handles), EFI_SUCCESS);
  EXPECT_EQ(std::vector(handles, handles + count), std::vector({udp.DeviceHandle()}));
  gBS->FreePool(handles);
}

}  // namespace
