#include <gtest/gtest.h>

#include "tests/net/pppoe_fixture.h"

namespace {

constexpr UINT8 kPadi = 0x09, kPadr = 0x19, kPadt = 0xA7;

std::optional<Bytes> TagIn(const Buffer& frame, UINT16 type) {
  const auto tags = ReadTags(ReadPppoeFrame(frame).frame.payload);
  if (!tags) return std::nullopt;
  for (const Tag& tag : *tags) {
    if (tag.type == type) return tag.value;
  }
  return std::nullopt;
}

Bytes Text(const char* text) { return {reinterpret_cast<const UINT8*>(text), std::strlen(text)}; }

using PppoeDiscovery = PppoeTest;

TEST_F(PppoeDiscovery, FindsTheConcentratorAndOpensASessionWithIt) {
  ASSERT_EQ(Init(), EFI_SUCCESS);
  EXPECT_EQ(Discover(), EFI_SUCCESS);
  // The third frame answers the concentrator's first LCP request.
  ASSERT_EQ(nic.Sent().size(), 3u);
  const Buffer& padi = nic.Sent()[0];
  const Buffer& padr = nic.Sent()[1];
  EXPECT_TRUE(std::ranges::equal(Bytes(padi).first(6), Buffer(6, 0xFF)));
  EXPECT_TRUE(SameBytes(*TagIn(padi, kTagServiceName), Text("BIOS")));
  EXPECT_TRUE(SameBytes(*TagIn(padi, kTagHostUniq), Buffer{1, 0, 0, 0}));
  EXPECT_EQ(padr[15], kPadr);
  EXPECT_TRUE(SameBytes(Bytes(padr).first(6), ac.Settings().mac));
  EXPECT_TRUE(SameBytes(*TagIn(padr, kTagHostUniq), Buffer{2, 0, 0, 0}));
  EXPECT_TRUE(SameBytes(*TagIn(padr, kTagAcCookie), ac.Settings().cookie));
  EXPECT_EQ(service->PPPOEState, kPppoeSession);
  EXPECT_EQ(nic.ProtocolFilter(), kPppoeSessionEtherType);
  EXPECT_EQ(Lcp()->LCPCurrentState, kStateAckSent);
  EXPECT_EQ(Stop(), EFI_SUCCESS);
  EXPECT_EQ(nic.Sent().back()[15], kPadt);
  EXPECT_EQ(nic.ProtocolFilter(), kPppoeDiscoveryEtherType);
}

TEST_F(PppoeDiscovery, WithoutAConcentratorFailsAfterFiveRetransmissionsAndStopLeavesNoEvent) {
  const size_t events = firmware.EventCount();
  ac.Settings().answer_padi = false;
  ASSERT_EQ(Init(), EFI_SUCCESS);
  const auto start = firmware.Now();
  EXPECT_EQ(Discover(), EFI_UNSUPPORTED);
  const auto took = firmware.Now() - start;
  EXPECT_GE(took, 2900ms);
  EXPECT_LE(took, 3100ms);
  EXPECT_EQ(ac.DiscoveryFrames(kPadi), 6u);
  EXPECT_NE(Traces().find("PPPOE Debug Message:PADI retries exceeded\nPPPOETerminate\n"), std::string::npos);
  EXPECT_NE(Traces().find("Discovery fail\n"), std::string::npos);
  // A failed discovery stays failed on the same service.
  EXPECT_EQ(Discover(), EFI_UNSUPPORTED);
  EXPECT_EQ(Stop(), EFI_SUCCESS);
  Pass();
  EXPECT_EQ(firmware.EventCount(), events);
  EXPECT_EQ(nic.Unrecycled(), 0u);
}

TEST_F(PppoeDiscovery, DropsOffersThatDoNotFit) {
  const struct {
    const char* name;
    std::function<void(peer::Options&)> change;
    const char* trace;
  } cases[] = {
      {"empty Service-Name", [](peer::Options& o) { o.service_name = ""; }, "CheckPassFlag = 0\n"},
      {"to broadcast", [](peer::Options& o) { o.pado_to_broadcast = true; }, "PADO Destion is broadcast address\n"},
      {"no AC-Name", [](peer::Options& o) { o.ac_name.reset(); }, "ACName == NULL\n"},
      {"error tag", [](peer::Options& o) { o.pado_error_tag = kTagAcSystemError; }, "ERROR Type\n"},
      {"PADS error", [](peer::Options& o) { o.pads_error_tag = kTagServiceNameError; },
       "ErrorType: Service-Name-Error\n"},
  };
  for (const auto& [name, change, trace] : cases) {
    sim::ManagedNetwork wire(firmware);
    peer::Concentrator concentrator(firmware, wire);
    change(concentrator.Settings());
    PPPOE_CONFIG_DATA data{};
    PPPOE_SERVICE* made = nullptr;
    ASSERT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, wire.DeviceHandle(), &made, &data), EFI_SUCCESS);
    Traces().clear();
    EXPECT_EQ(gPppoeProtocol.Discovery(&gPppoeProtocol, made), EFI_UNSUPPORTED) << name;
    EXPECT_NE(Traces().find(trace), std::string::npos) << name;
    gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, made);
  }
}

TEST_F(PppoeDiscovery, TakesPadsAndPadtOnlyFromTheChosenConcentrator) {
  ac.Settings().answer_padr = false;
  ASSERT_EQ(Init(), EFI_SUCCESS);
  firmware.Start([&] { Discover(); });
  ASSERT_TRUE(firmware.RunUntil([&] { return ac.DiscoveryFrames(kPadr) == 1; }));
  // A PADS from another address is refused; the right one opens the session.
  const Buffer tags = ByteWriter().Append(ToBuffer(Bytes(nic.Sent()[1]).subspan(20))).Finish();
  Buffer pads = ac.DiscoveryFrame(kCodePads, 0x1234, tags);
  Buffer stranger = pads;
  stranger[11] ^= 1;
  nic.Deliver(stranger);
  EXPECT_NE(Traces().find("PADS not from the chosen server\n"), std::string::npos);
  EXPECT_EQ(service->PPPOEState, kPppoePadrSent);
  nic.Deliver(pads);
  EXPECT_EQ(firmware.Finish(), sim::Outcome::Returned);
  ASSERT_EQ(service->PPPOEState, kPppoeSession);

  // PADTs reach the client only while it still listens for discovery frames.
  ASSERT_EQ(PPPOE_ConfigureMnp(service, kPppoeDiscoveryEtherType), EFI_SUCCESS);
  Buffer padt = ac.DiscoveryFrame(kCodePadt, 0x1234, {});
  Buffer other_session = ac.DiscoveryFrame(kCodePadt, 0x1235, {});
  padt[11] ^= 1;
  nic.Deliver(padt);
  nic.Deliver(other_session);
  EXPECT_EQ(service->PPPOEState, kPppoeSession);
  padt[11] ^= 1;
  nic.Deliver(padt);
  EXPECT_EQ(service->PPPOEState, kPppoeEndedByPeer);
  EXPECT_EQ(service->EndReason, kEndDiscoveryOrSession);
  Stop();
}

TEST_F(PppoeDiscovery, APadsForAnotherServiceEndsDiscoveryWithAPadt) {
  ASSERT_EQ(Init(), EFI_SUCCESS);
  ac.Settings().answer_padr = false;
  firmware.Start([&] { EXPECT_EQ(Discover(), EFI_UNSUPPORTED); });
  ASSERT_TRUE(firmware.RunUntil([&] { return ac.DiscoveryFrames(kPadr) == 1; }));
  const Buffer tags = ByteWriter().Append(ToBuffer(Bytes(nic.Sent()[1]).subspan(28, 8))).Finish();
  Buffer name = {0x01, 0x01, 0x00, 0x04, 'X', 'I', 'O', 'S'};
  nic.Deliver(ac.DiscoveryFrame(kCodePads, 0x1234, ByteWriter().Append(name).Append(tags).Finish()));
  EXPECT_EQ(firmware.Finish(), sim::Outcome::Returned);
  EXPECT_EQ(nic.Sent().back()[15], kPadt);
  EXPECT_EQ(nic.Sent().back()[16], 0x12);
  // With the service name released, the next discovery asks for any service.
  ac.Settings().answer_padi = false;
  service->EndReason = kEndNone;
  Discover();
  EXPECT_TRUE(TagIn(nic.Sent()[3], kTagServiceName)->empty());
  Stop();
}

TEST_F(PppoeDiscovery, DropsFramesShorterThanTheirHeaderSaysAndKeepsReceiving) {
  ASSERT_EQ(Init(), EFI_SUCCESS);
  ac.Settings().answer_padi = false;
  firmware.Start([&] { Discover(); });
  ASSERT_TRUE(firmware.RunUntil([&] { return nic.PostedReceives() == 1; }));
  Buffer frame = ac.DiscoveryFrame(kCodePado, 0, Buffer(8, 0));
  frame[19] = 40;  // LENGTH beyond the frame
  nic.Deliver(frame);
  nic.Deliver(Bytes(frame).first(16));
  EXPECT_NE(Traces().find("Short Frame Dropped"), std::string::npos);
  EXPECT_EQ(nic.PostedReceives(), 1u);
  EXPECT_EQ(nic.Unrecycled(), 0u);
  EXPECT_EQ(firmware.Finish(), sim::Outcome::Returned);
  Stop();
}

TEST_F(PppoeDiscovery, RefusesCredentialsLongerThan32CharactersAndANullDevice) {
  SetCredentials(std::string(33, 'a'), "secret");
  EXPECT_EQ(Init(), EFI_INVALID_PARAMETER);
  SetCredentials("user", std::string(40, 'p'));
  EXPECT_EQ(Init(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, nullptr, &service, &config), EFI_ABORTED);
  EXPECT_EQ(nic.Children(), 0u);
  SetCredentials(std::string(32, 'a'), std::string(32, 'p'));
  EXPECT_EQ(Init(), EFI_SUCCESS);
  EXPECT_EQ(config.LoginLength, 32);
  Stop();
}

}  // namespace
