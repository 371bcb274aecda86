#include <gtest/gtest.h>

#include "tests/net/pppoe_fixture.h"

namespace {

constexpr UINT16 kLcp = 0xC021;

class PppLcp : public PppoeTest {
 protected:
  // A session opened by discovery, LCP in Req-Sent; the concentrator answers nothing further.
  void SetUp() override {
    ac.Settings().silent_from = peer::Stage::Lcp;
    ASSERT_EQ(Init(), EFI_SUCCESS);
    ASSERT_EQ(Discover(), EFI_SUCCESS);
    nic.ClearSent();
  }

  // Hands the client one LCP packet and returns the control packets that it sent in answer.
  std::vector<Buffer> Answer(Bytes packet, UINT16 protocol = kLcp) {
    nic.ClearSent();
    PPP_Dispatch(Ppp(), ac.SessionFrame(protocol, packet));
    std::vector<Buffer> answers;
    for (const Buffer& frame : nic.Sent()) answers.push_back(ToBuffer(PacketOf(frame)));
    return answers;
  }

  Buffer Request(Bytes options) { return Packet(kConfigureRequest, 9, options); }
};

TEST_F(PppLcp, ChecksThePeersConfigureRequest) {
  Lcp()->MagicNumber = 0x01020304;
  const Buffer mru_magic = {1, 4, 0x05, 0xD4, 5, 6, 0xAA, 0xBB, 0xCC, 0xDD};
  const struct {
    const char* name;
    Buffer options;
    Buffer answer;
  } cases[] = {
      {"MRU and another magic number", mru_magic, Packet(kConfigureAck, 9, mru_magic)},
      {"EAP", {3, 4, 0xC2, 0x27}, Packet(kConfigureNak, 9, Buffer{3, 4, 0xC0, 0x23})},
      {"quality protocol and an unknown authentication",
       {4, 4, 0xC0, 0x25, 3, 4, 0x12, 0x34},
       Packet(kConfigureNak, 9, Buffer{3, 4, 0xC0, 0x23})},
      {"quality protocol", {4, 4, 0xC0, 0x25}, Packet(kConfigureReject, 9, Buffer{4, 4, 0xC0, 0x25})},
      {"an option of length 0 ends the options",
       {1, 4, 0x05, 0xD4, 4, 0, 4, 4},
       Packet(kConfigureAck, 9, Buffer{1, 4, 0x05, 0xD4, 4, 0, 4, 4})},
      {"an option past the end", {4, 9, 0, 0}, Packet(kConfigureAck, 9, Buffer{4, 9, 0, 0})},
  };
  for (const auto& [name, options, answer] : cases) {
    Lcp()->LCPCurrentState = kStateReqSent;
    const auto answers = Answer(Request(options));
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0], answer) << name;
  }
  // The request that was acknowledged moved Req-Sent on.
  EXPECT_EQ(Lcp()->LCPCurrentState, kStateAckSent);

  // The client's own magic number looped back is answered with a new one.
  Lcp()->LCPCurrentState = kStateReqSent;
  const auto answers = Answer(Request(Buffer{5, 6, 1, 2, 3, 4}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0][0], kConfigureNak);
  EXPECT_EQ(Bytes(answers[0]).subspan(4, 2)[0], 5);
  EXPECT_FALSE(SameBytes(Bytes(answers[0]).subspan(6, 4), Buffer{1, 2, 3, 4}));
  EXPECT_EQ(Lcp()->LCPCurrentState, kStateReqSent);
}

TEST_F(PppLcp, AnswersEchoesWithItsMagicNumberAndDropsShortOnes) {
  Lcp()->LCPCurrentState = kStateOpened;
  Lcp()->MagicNumber = 0x01020304;
  auto answers = Answer(Packet(kEchoRequest, 33, Buffer{9, 9, 9, 9, 'h', 'i'}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], Packet(kEchoReply, 33, Buffer{4, 3, 2, 1, 'h', 'i'}));
  EXPECT_TRUE(Answer(Packet(kEchoRequest, 34, Buffer{9, 9})).empty());
}

TEST_F(PppLcp, RejectsUnknownProtocolsWithinTheMru) {
  auto answers = Answer(Buffer{1, 2, 3, 4, 5}, 0x80FD);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], Packet(kProtocolReject, 2, Buffer{0x80, 0xFD, 1, 2, 3, 4, 5}));
  // A packet larger than the MRU is cut so that the answer fits it.
  const Buffer large(1490, 0x5A);
  PPP_Dispatch(Ppp(), ac.SessionFrame(0x80FD, large));
  ASSERT_EQ(nic.Sent().size(), 2u);
  const Bytes reject = PacketOf(nic.Sent()[1]);
  EXPECT_EQ(reject.size(), kPppoeMtu);
  EXPECT_EQ(reject[2] << 8 | reject[3], kPppoeMtu);
}

TEST_F(PppLcp, DropsPacketsWhoseLengthExceedsTheFrame) {
  Lcp()->LCPCurrentState = kStateReqSent;
  Buffer packet = Request(Buffer{1, 4, 0x05, 0xD4});
  packet[3] = 200;
  EXPECT_TRUE(Answer(packet).empty());
  EXPECT_EQ(Lcp()->LCPCurrentState, kStateReqSent);
}

TEST_F(PppLcp, FollowsItsStateTable) {
  const struct {
    UINT16 state;
    UINT8 code;
    UINT16 next;
    std::optional<UINT8> sent;
  } cases[] = {
      {kStateReqSent, kConfigureAck, kStateAckRcvd, std::nullopt},
      {kStateAckSent, kConfigureAck, kStateOpened, std::nullopt},
      {kStateAckRcvd, kConfigureAck, kStateReqSent, kConfigureRequest},
      {kStateOpened, kCodeReject, kStateStopping, kTerminateRequest},
      {kStateOpened, kTerminateRequest, kStateStopping, kTerminateAck},
      {kStateReqSent, kCodeReject, kStateStopped, std::nullopt},
      {kStateStopping, kTerminateAck, kStateStopped, std::nullopt},
      {kStateClosing, kTerminateAck, kStateClosed, std::nullopt},
      {kStateReqSent, kEchoReply, kStateReqSent, kCodeReject},
      {kStateOpened, 12, kStateOpened, kCodeReject},
      {kStateStopped, kConfigureRequest, kStateStopped, std::nullopt},
      // A Nak or Reject while the request is outstanding sends a new one.
      {kStateReqSent, kConfigureNak, kStateReqSent, kConfigureRequest},
      {kStateReqSent, kConfigureReject, kStateReqSent, kConfigureRequest},
      {kStateAckSent, kConfigureReject, kStateAckSent, kConfigureRequest},
  };
  Lcp()->Protocol = kLcp;
  for (const auto& [state, code, next, sent] : cases) {
    Lcp()->LCPCurrentState = state;
    Lcp()->RequestLength = 14;
    Lcp()->MruOption = 1;
    Lcp()->MagicOption = 1;
    const auto answers = Answer(Packet(code, 5, {}));
    EXPECT_EQ(Lcp()->LCPCurrentState, next) << state << " " << int{code};
    EXPECT_EQ(answers.empty() ? std::nullopt : std::optional(answers[0][0]), sent) << state << " " << int{code};
  }
}

TEST_F(PppLcp, AdjustsItsRequestToNaksAndRejects) {
  Lcp()->Protocol = kLcp;
  Lcp()->LCPCurrentState = kStateReqSent;
  auto answers = Answer(Packet(kConfigureNak, 1, Buffer{1, 4, 0x05, 0x78}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(SameBytes(Bytes(answers[0]).subspan(4, 4), Buffer{1, 4, 0x05, 0x78}));
  answers = Answer(Packet(kConfigureReject, 2, Buffer{1, 4, 0x05, 0x78}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].size(), 10u);
  EXPECT_EQ(answers[0][4], 5);
}

using PppLcpSession = PppoeTest;

TEST_F(PppLcpSession, ResendsALostConfigureRequestAndStillConnects) {
  int lost = 0;
  ac.Settings().lose = [&](Bytes frame) {
    const bool request = frame.size() > 22 && frame[12] == 0x88 && frame[13] == 0x64 && frame[20] == 0xC0 &&
                         frame[21] == 0x21 && frame[22] == kConfigureRequest;
    return request && lost++ < 2;
  };
  EXPECT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_EQ(lost, 3);
  EXPECT_EQ(Ppp()->LcpResends, 2);
  Stop();
}

TEST_F(PppLcpSession, GivesUpOnAPeerThatNeverAnswersItsRequest) {
  ac.Settings().lose = [](Bytes frame) { return frame.size() > 22 && frame[20] == 0xC0 && frame[21] == 0x21; };
  const auto start = firmware.Now();
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_LE(firmware.Now() - start, 10s);
  EXPECT_NE(Traces().find("LCP_FAIL\n"), std::string::npos);
  Stop();
}

}  // namespace
