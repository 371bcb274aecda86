#include <gtest/gtest.h>

#include "platform/protocols/pppoe_session.h"
#include "platform/services.h"
#include "tests/net/pppoe_fixture.h"

namespace {

constexpr UINT16 kIpcp = 0x8021;

using PppoeSession = PppoeTest;

TEST_F(PppoeSession, ConnectsWithEachAuthenticationAndPublishesTheSession) {
  for (const peer::Auth auth : {peer::Auth::Pap, peer::Auth::Chap, peer::Auth::None}) {
    sim::ManagedNetwork wire(firmware);
    peer::Concentrator concentrator(firmware, wire, {.auth = auth});
    PPPOE_CONFIG_DATA data{};
    std::memcpy(data.Login_Name, "user", 4);
    std::memcpy(data.Login_Password, "secret", 6);
    PPPOE_SERVICE* made = nullptr;
    ASSERT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, wire.DeviceHandle(), &made, &data), EFI_SUCCESS);
    ASSERT_EQ(gPppoeProtocol.Discovery(&gPppoeProtocol, made), EFI_SUCCESS);
    const auto start = firmware.Now();
    ASSERT_EQ(gPppoeProtocol.Session(&gPppoeProtocol, made, &local, &dns), EFI_SUCCESS) << int(auth);
    EXPECT_LE(firmware.Now() - start, 1s);
    // The concentrator's own address came first; its Nak assigned the client's.
    EXPECT_EQ(local, (EFI_IPv4_ADDRESS{{10, 0, 0, 2}}));
    EXPECT_EQ(dns, (EFI_IPv4_ADDRESS{{10, 0, 0, 3}}));
    EXPECT_EQ(concentrator.Reached(), peer::Stage::Up);

    const auto* record = LocateProtocol<VELK_PPPOE_DATA>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Active, 1);
    EXPECT_TRUE(SameBytes(record->ClientAddress, wire.Mac()));
    EXPECT_TRUE(SameBytes(record->ServerAddress, concentrator.Settings().mac));
    EXPECT_EQ(ToBuffer(record->SessionId), (Buffer{0x12, 0x34}));
    EXPECT_EQ(record->EtherType, kPppoeSessionEtherType);
    EXPECT_EQ(record->PppProtocol, kPppIpv4Protocol);
    EXPECT_EQ(gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, made), EFI_SUCCESS);
    EXPECT_EQ(record->Active, 0);
  }
  EXPECT_EQ(HandlesWith(VELK_PPPOE_DATA::kGuid).size(), 1u);
}

TEST_F(PppoeSession, AnswersEchoesOnceUpAndStopsCleanly) {
  const size_t events = firmware.EventCount();
  ac.Settings().echo_when_up = true;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  Pass();
  const auto replies = ac.From(0xC021, kEchoReply);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Data()[0] << 24 | replies[0].Data()[1] << 16 | replies[0].Data()[2] << 8 | replies[0].Data()[3],
            static_cast<int>(__builtin_bswap32(Lcp()->MagicNumber)));
  EXPECT_EQ(Stop(), EFI_SUCCESS);
  Pass();
  EXPECT_EQ(firmware.EventCount(), events);
  EXPECT_EQ(nic.Unrecycled(), 0u);
}

TEST_F(PppoeSession, StopsAskingForRejectedDnsServers) {
  ac.Settings().reject_dns = true;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  const auto requests = ac.From(kIpcp, kConfigureRequest);
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.front().bytes.size(), 22u);
  EXPECT_EQ(requests.back().bytes, Packet(kConfigureRequest, requests.back().Identifier(), Buffer{3, 6, 10, 0, 0, 2}));
  EXPECT_FALSE(PPP_Ipcp(Ppp())->RequestPrimaryDns);
  Stop();
}

TEST_F(PppoeSession, EndsInBoundedTimeWhenThePeerFailsIt) {
  const struct {
    const char* name;
    std::function<void(peer::Options&)> change;
    EFI_STATUS status;
    sim::Duration within;
  } cases[] = {
      {"IP address rejected", [](peer::Options& o) { o.reject_ip_address = true; }, EFI_UNSUPPORTED, 1s},
      {"silent after LCP", [](peer::Options& o) { o.silent_from = peer::Stage::Auth; }, EFI_TIMEOUT, 11s},
      {"silent in IPCP", [](peer::Options& o) { o.silent_from = peer::Stage::Ipcp; }, EFI_TIMEOUT, 11s},
      {"PADT during authentication", [](peer::Options& o) { o.padt_at = peer::Stage::Auth; }, EFI_TIMEOUT, 11s},
      {"Terminate-Request", [](peer::Options& o) { o.terminate_at = peer::Stage::Ipcp; }, EFI_TIMEOUT, 11s},
      {"no authentication and silent",
       [](peer::Options& o) {
         o.auth = peer::Auth::None;
         o.silent_from = peer::Stage::Ipcp;
       },
       EFI_TIMEOUT, 11s},
  };
  for (const auto& [name, change, status, within] : cases) {
    sim::ManagedNetwork wire(firmware);
    peer::Concentrator concentrator(firmware, wire);
    change(concentrator.Settings());
    PPPOE_CONFIG_DATA data{};
    std::memcpy(data.Login_Name, "user", 4);
    std::memcpy(data.Login_Password, "secret", 6);
    PPPOE_SERVICE* made = nullptr;
    ASSERT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, wire.DeviceHandle(), &made, &data), EFI_SUCCESS);
    ASSERT_EQ(gPppoeProtocol.Discovery(&gPppoeProtocol, made), EFI_SUCCESS);
    const auto start = firmware.Now();
    EXPECT_EQ(gPppoeProtocol.Session(&gPppoeProtocol, made, &local, &dns), status) << name;
    EXPECT_LE(firmware.Now() - start, within) << name;
    gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, made);
  }
  EXPECT_EQ(LocateProtocol<VELK_PPPOE_DATA>(), nullptr);
}

TEST_F(PppoeSession, KeepsTheAssignedAddressWhenThePeerRepeatsItsRequest) {
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  // The concentrator's request once more, as after a lost Ack: answered, but its address does not become the client's.
  Ipcp()->IPCPCurrentState = kStateAckSent;
  nic.ClearSent();
  PPP_Dispatch(Ppp(), ac.SessionFrame(kIpcp, Packet(kConfigureRequest, 0x50, Buffer{3, 6, 10, 0, 0, 1})));
  ASSERT_EQ(nic.Sent().size(), 1u);
  EXPECT_EQ(PacketOf(nic.Sent()[0])[0], kConfigureAck);
  EXPECT_EQ(Ipcp()->LocalAddress, (EFI_IPv4_ADDRESS{{10, 0, 0, 2}}));
  Stop();
}

TEST_F(PppoeSession, IsNotReadyBeforeDiscovery) {
  ASSERT_EQ(Init(), EFI_SUCCESS);
  EXPECT_EQ(StartSession(), EFI_NOT_READY);
  Stop();
}

}  // namespace
