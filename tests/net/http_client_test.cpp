// The HTTP client against a server played by the test: what goes on the wire, how responses are taken, and that
// every failure of the server ends in a failure in bounded time.
#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/net/http_fixture.h"
#include "update/net/download.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using HttpClient = HttpFixture;

constexpr char kExpectedRequest[] =
    "GET /pub/file.bin HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: update.velk.example\r\n"
    "Connection: Keep-Alive\r\n\r\n";

TEST(ParseIpv4, WritesOnlyADottedQuad) {
  sim::Firmware firmware;
  const struct {
    const char16_t* text;
    std::optional<EFI_IPv4_ADDRESS> address;
  } cases[] = {
      {u"255.255.255.255", EFI_IPv4_ADDRESS{{255, 255, 255, 255}}},
      {u" \t10.0.2.15\r\n", EFI_IPv4_ADDRESS{{10, 0, 2, 15}}},
      {u"8.8.8.8 and more", EFI_IPv4_ADDRESS{{8, 8, 8, 8}}},
      {u"1.2.3", std::nullopt},
      {u"1.2.3.256", std::nullopt},
      {u"1..2.3", std::nullopt},
      {u"1.2.3.4x", std::nullopt},
      {u"99999999999999999999999.1.1.1", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [text, address] : cases) {
    EFI_IPv4_ADDRESS parsed = {{7, 7, 7, 7}};
    EXPECT_EQ(gHttpClientProtocol.ParseIpv4(text, &parsed), EFI_SUCCESS);
    EXPECT_EQ(parsed, address.value_or(EFI_IPv4_ADDRESS{{7, 7, 7, 7}})) << Narrow(text);
  }
  const std::u16string long_text = u"1.2.3.4" + std::u16string(121, u' ');
  EFI_IPv4_ADDRESS parsed = {};
  gHttpClientProtocol.ParseIpv4(long_text.c_str(), &parsed);
  EXPECT_EQ(parsed, EFI_IPv4_ADDRESS{}) << "more than 127 characters is no address";
}

TEST_F(HttpClient, ConnectsToTheResolvedAddressWithTheRoutesThatHaveAGateway) {
  EFI_IP4_ROUTE_TABLE table[] = {{{{10, 0, 2, 0}}, {{255, 255, 255, 0}}, {{0, 0, 0, 0}}},
                                 {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{10, 0, 2, 2}}}};
  EFI_IP4_IPCONFIG_DATA config = {{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, 2, table};
  HTTP_INSTANCE* instance = Connect(&config);
  ASSERT_TRUE(tcp.Connected());
  EXPECT_EQ(instance->IpConfig, &config);
  EXPECT_THAT(tcp.routes, ElementsAre(sim::TcpRoute{false, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{10, 0, 2, 2}}}));

  ASSERT_TRUE(tcp.configuration && tcp.option);
  const EFI_TCP4_ACCESS_POINT& point = tcp.configuration->AccessPoint;
  EXPECT_EQ(point.RemoteAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
  EXPECT_EQ(point.RemotePort, 80);
  EXPECT_EQ(point.StationAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 15}}));
  EXPECT_EQ(point.SubnetMask, (EFI_IPv4_ADDRESS{{255, 255, 255, 0}}));
  EXPECT_TRUE(point.ActiveFlag && !point.UseDefaultAddress);
  EXPECT_EQ(tcp.configuration->TimeToLive, 128);
  EXPECT_EQ(tcp.option->ConnectionTimeout, 15u);
  EXPECT_EQ(tcp.option->ReceiveBufferSize, 65535u);
  EXPECT_TRUE(tcp.option->EnableNagle && !tcp.option->EnableWindowScaling);
  EXPECT_THAT(firmware.Machine().traces, HasSubstr("RemoteAddr = 192.0.2.80 \nRemotePort = 80\n"));
  EXPECT_THAT(firmware.Machine().traces, HasSubstr("HTTP Start\n"));
}

TEST_F(HttpClient, AFailedOrSilentConnectFailsInBoundedTime) {
  HTTP_INSTANCE* instance = nullptr;
  ASSERT_EQ(gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &instance, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, nullptr, nullptr, instance), EFI_ABORTED);

  tcp.connect_result = EFI_CONNECTION_REFUSED;
  EXPECT_EQ(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, tcp.Handle(), nullptr, instance),
            EFI_CONNECTION_REFUSED);

  HTTP_INSTANCE* second = nullptr;
  ASSERT_EQ(gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &second, nullptr, nullptr), EFI_SUCCESS);
  tcp.connect_result.reset();
  const auto start = firmware.Now();
  EXPECT_EQ(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, tcp.Handle(), nullptr, second), EFI_TIMEOUT);
  EXPECT_GE(firmware.Now() - start, 20s);
  EXPECT_LT(firmware.Now() - start, 21s);
  EXPECT_EQ(tcp.PendingTokens(), 0u) << "the connect that never answered is withdrawn";
}

TEST_F(HttpClient, SendsTheRequestAsOneTextAndRefusesOneThatWouldNotBeARequest) {
  HTTP_INSTANCE* instance = Connect();
  EXPECT_EQ(HTTP_GET(instance, "update.velk.example", "/pub/file.bin"), 0u);
  EXPECT_THAT(tcp.transmitted, ElementsAre(kExpectedRequest));

  const std::string too_long = "/" + std::string(1024 - std::string_view(kExpectedRequest).size() + 12, 'a');
  for (const std::string& path : {too_long, std::string("/a b"), std::string("/a\r\nX-Injected: 1"), std::string()}) {
    EXPECT_EQ(HTTP_GET(instance, "update.velk.example", path.c_str()), kHttpFailure) << path.size();
  }
  tcp.Tick();  // The first request's transmit completes.
  EXPECT_EQ(HTTP_GET(instance, "update.velk.example", too_long.substr(1).c_str()), 0u)
      << "one character less fits the buffer with its terminator";
  EXPECT_EQ(tcp.transmitted.size(), 2u);
}

TEST_F(HttpClient, TakesSeveralRequestsOnOneConnection) {
  Serve({Response("first")});
  HTTP_INSTANCE* instance = Connect();
  EXPECT_EQ(Fetch(instance).body, "first");
  Serve({Response("second")});
  const Received second = Fetch(instance, "/pub/other.bin");
  EXPECT_EQ(second.status, EFI_SUCCESS) << "the first request's completion must not stand for the second's";
  EXPECT_EQ(second.body, "second");
  EXPECT_EQ(tcp.transmitted.size(), 2u);
}

TEST_F(HttpClient, JoinsABodyInOrderAndCountsItAfterEveryChunk) {
  HTTP_INSTANCE* instance = Connect();
  const std::string body = std::string(3000, 'a') + std::string(4096, 'b') + std::string(2000, 'c');
  const std::string whole = Response(body);
  // The header ends in the second chunk; the body's first bytes share it.
  const std::vector<std::string> chunks = {whole.substr(0, 20), whole.substr(20, 4076), whole.substr(4096, 4096),
                                           whole.substr(8192)};
  std::vector<std::pair<UINT64, UINT64>> seen;
  tcp.on_transmit = [&](std::string_view) {
    for (size_t i = 0; i < chunks.size(); ++i) {
      firmware.After(i * 100ms, [&, i] { tcp.Send(chunks[i]); });
      if (i + 1 < chunks.size()) {
        firmware.After(i * 100ms + 50ms, [&] {
          UINT64 total = 1, received = 1;
          gDownloadProtocol.GetDownloadProgress(&gDownloadProtocol, &total, &received);
          seen.emplace_back(total, received);
        });
      }
    }
  };
  const Received received = Fetch(instance);
  EXPECT_EQ(received.status, EFI_SUCCESS);
  EXPECT_EQ(received.body, body);
  const UINT64 header = whole.size() - body.size();
  EXPECT_THAT(seen, ElementsAre(std::pair<UINT64, UINT64>(0, 0), std::pair<UINT64, UINT64>(body.size(), 4096 - header),
                                std::pair<UINT64, UINT64>(body.size(), 8192 - header)));
  EXPECT_EQ(gDownloadTotal, 0u);
  EXPECT_EQ(gDownloadReceived, 0u);
}

TEST_F(HttpClient, EndsEachKindOfResponseAsItShould) {
  const std::string half = Response(std::string(100, 'x'));
  const struct {
    const char* what;
    std::vector<std::string> chunks;
    bool close;
    EFI_STATUS status;
    std::string body;
  } cases[] = {
      {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nnope!"}, false, kHttpFailure, ""},
      {"empty", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, false, EFI_SUCCESS, ""},
      {"length in lower case", {"HTTP/1.1 200 OK\r\ncontent-length:3\r\n\r\nabc"}, false, EFI_SUCCESS, "abc"},
      {"no length", {"HTTP/1.1 200 OK\r\n\r\nabc", "def"}, true, kHttpFailure, ""},
      {"no length, never closed", {"HTTP/1.1 200 OK\r\n\r\nabc"}, false, kHttpFailure, ""},
      {"compressed", {Response("\x1f\x8b", "Content-Encoding: gzip\r\n")}, false, kHttpFailure, ""},
      {"plain coding", {Response("abc", "Content-Encoding: identity\r\n")}, false, EFI_SUCCESS, "abc"},
      {"length not a number", {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nabc"}, false, kHttpFailure, ""},
      {"early close", {half.substr(0, half.size() - 40)}, true, EFI_CONNECTION_FIN, std::string(60, 'x')},
      {"more than announced", {Response("abc") + "HTTP/1.1 200 OK"}, false, EFI_SUCCESS, "abc"},
      {"closed before", {}, true, kHttpFailure, ""},
  };
  HTTP_INSTANCE* instance = nullptr;
  for (const auto& c : cases) {
    Serve(c.chunks, c.close);
    if (!tcp.Connected()) instance = Connect();
    const auto start = firmware.Now();
    const Received received = Fetch(instance);
    EXPECT_EQ(received.status, c.status) << c.what;
    EXPECT_EQ(received.body, c.body) << c.what;
    EXPECT_LT(firmware.Now() - start, 1s) << c.what << ": no response waits for the server's silence";
    EXPECT_EQ(gDownloadTotal + gDownloadReceived, 0u) << c.what;
    if (c.close) gHttpClientProtocol.Disconnect(&gHttpClientProtocol, instance);
  }
}

TEST_F(HttpClient, ASilentServerEndsTheReceiveAfterThirtySeconds) {
  const std::string whole = Response(std::string(5000, 'z'));
  Serve({whole.substr(0, 3000)});
  HTTP_INSTANCE* instance = Connect();
  const auto start = firmware.Now();
  const Received received = Fetch(instance);
  EXPECT_EQ(received.status, EFI_TIMEOUT);
  EXPECT_GE(firmware.Now() - start, 30s);
  EXPECT_LT(firmware.Now() - start, 31s);
  EXPECT_EQ(tcp.PendingTokens(), 0u);
  EXPECT_EQ(gDownloadTotal + gDownloadReceived, 0u);
}

TEST_F(HttpClient, DisconnectClosesAndGivesTheChildBackAlsoWhenTheCloseIsNotAnswered) {
  for (const bool answers : {true, false}) {
    tcp.answers_close = answers;
    HTTP_INSTANCE* instance = Connect();
    const auto start = firmware.Now();
    EXPECT_EQ(gHttpClientProtocol.Disconnect(&gHttpClientProtocol, instance), answers ? EFI_SUCCESS : EFI_TIMEOUT);
    EXPECT_LT(firmware.Now() - start, 6s);
    EXPECT_EQ(tcp.LiveChildren(), 0u);
  }
  EXPECT_EQ(tcp.closes, 2u);
}

}  // namespace
