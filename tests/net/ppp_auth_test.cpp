#include <gtest/gtest.h>

#include "tests/net/pppoe_fixture.h"

namespace {

constexpr UINT16 kPap = 0xC023;
constexpr UINT16 kChap = 0xC223;

Buffer Md5(Bytes input) {
  Buffer digest(kMd5DigestSize);
  MD5_Digest(input.data(), static_cast<UINT32>(input.size()), digest.data());
  return digest;
}

Buffer Hex(const char* text) {
  Buffer bytes;
  for (; text[0] && text[1]; text += 2)
    bytes.push_back(static_cast<UINT8>(std::stoi(std::string(text, 2), nullptr, 16)));
  return bytes;
}

Bytes Text(const std::string& text) { return {reinterpret_cast<const UINT8*>(text.data()), text.size()}; }

TEST(Md5, GivesTheTestValuesOfItsDefinition) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // The padding's edges: the length just fits the block, just does not, and a whole block.
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
  };
  for (const auto& [input, digest] : cases) EXPECT_EQ(Md5(Text(input)), Hex(digest)) << input.size();
}

class PppAuth : public PppoeTest {
 protected:
  void SetUp() override {
    SetCredentials("acct", "pass");
    ac.Settings().silent_from = peer::Stage::Lcp;
    ASSERT_EQ(Init(), EFI_SUCCESS);
    ASSERT_EQ(Discover(), EFI_SUCCESS);
    Lcp()->LCPCurrentState = kStateOpened;
    nic.ClearSent();
  }

  std::vector<Buffer> Answer(UINT16 protocol, Bytes packet) {
    nic.ClearSent();
    PPP_Dispatch(Ppp(), ac.SessionFrame(protocol, packet));
    std::vector<Buffer> answers;
    for (const Buffer& frame : nic.Sent()) answers.push_back(ToBuffer(PacketOf(frame)));
    return answers;
  }
};

TEST_F(PppAuth, AnswersAChallengeWithTheDigestOfIdentifierPasswordAndValue) {
  for (const size_t size : {size_t{16}, size_t{32}}) {
    Buffer value(size);
    for (size_t i = 0; i < size; ++i) value[i] = static_cast<UINT8>(i * 11);
    const Buffer challenge = ByteWriter().U8(static_cast<UINT8>(size)).Append(value).Append(Text("ac")).Finish();
    const auto answers = Answer(kChap, Packet(1, 7, challenge));
    ASSERT_EQ(answers.size(), 1u);
    const Buffer expected = Md5(ByteWriter().U8(7).Append(Text("pass")).Append(value).Finish());
    EXPECT_EQ(answers[0], Packet(2, 7, ByteWriter().U8(16).Append(expected).Append(Text("acct")).Finish())) << size;
  }
}

TEST_F(PppAuth, IgnoresChallengesItCannotAnswer) {
  // A Value-Size past the packet.
  EXPECT_TRUE(Answer(kChap, Packet(1, 7, Buffer{40, 1, 2, 3})).empty());
  // Before LCP has opened.
  Lcp()->LCPCurrentState = kStateAckSent;
  EXPECT_TRUE(Answer(kChap, Packet(1, 7, ByteWriter().U8(16).Append(Buffer(16, 1)).Finish())).empty());
}

TEST_F(PppAuth, OnlyTheFirstChapSuccessStartsIpcp) {
  Answer(kChap, Packet(3, 7, {}));
  EXPECT_EQ(Ipcp()->IPCPCurrentState, kStateReqSent);
  Ipcp()->IPCPCurrentState = kStateOpened;
  Answer(kChap, Packet(3, 8, {}));
  EXPECT_EQ(Ipcp()->IPCPCurrentState, kStateOpened);
  Answer(kChap, Packet(4, 9, {}));
  EXPECT_EQ(PPP_Chap(Ppp())->State, kChapRefused);
}

TEST_F(PppAuth, SendsThePapRequestAndTakesTheAnswer) {
  PAP_SERVICE* pap = PPP_Pap(Ppp());
  pap->Protocol = kPap;
  pap->PacketLength = 4 + 4 + 6;
  Ppp()->CurrentProtocol = kPhasePap;
  EXPECT_EQ(PPP_Output(Ppp()), EFI_SUCCESS);
  ASSERT_EQ(nic.Sent().size(), 1u);
  const Buffer request = ToBuffer(PacketOf(nic.Sent()[0]));
  EXPECT_EQ(ToBuffer(Bytes(request).subspan(2)), (Buffer{0, 14, 4, 'a', 'c', 'c', 't', 4, 'p', 'a', 's', 's'}));
  EXPECT_EQ(pap->State, kPapRequestSent);
  EXPECT_TRUE(Answer(kPap, Packet(1, 1, Buffer{0})).empty());  // The client authenticates nobody.
  Answer(kPap, Packet(3, request[1], Buffer{0}));
  EXPECT_EQ(pap->State, kPapRefused);
}

using PppAuthSession = PppoeTest;

TEST_F(PppAuthSession, AWrongPasswordFailsAtOnceAndNoTraceHoldsThePassword) {
  const struct {
    peer::Auth auth;
    const char* trace;
  } cases[] = {{peer::Auth::Pap, "PAP_FAIL\n"}, {peer::Auth::Chap, "CHAP_FAIL\n"}};
  for (const auto& [auth, trace] : cases) {
    sim::ManagedNetwork wire(firmware);
    peer::Concentrator concentrator(firmware, wire, {.auth = auth, .password = "other"});
    PPPOE_CONFIG_DATA data{};
    std::memcpy(data.Login_Name, "user", 4);
    std::memcpy(data.Login_Password, "Pa55word", 8);
    PPPOE_SERVICE* made = nullptr;
    ASSERT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, wire.DeviceHandle(), &made, &data), EFI_SUCCESS);
    ASSERT_EQ(gPppoeProtocol.Discovery(&gPppoeProtocol, made), EFI_SUCCESS);
    const auto start = firmware.Now();
    EXPECT_EQ(gPppoeProtocol.Session(&gPppoeProtocol, made, &local, &dns), EFI_INVALID_PARAMETER);
    EXPECT_LE(firmware.Now() - start, 1s);
    EXPECT_NE(Traces().find(trace), std::string::npos);
    gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, made);
  }
  EXPECT_EQ(Traces().find("Pa55word"), std::string::npos);
  EXPECT_NE(Traces().find("ConfigPtr->Login_Name = user\n"), std::string::npos);
}

}  // namespace
