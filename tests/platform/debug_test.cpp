#include "platform/debug.h"

#include <gtest/gtest.h>

#include "tests/sim/firmware.h"

namespace {

// A developer reads the console as UTF-8: every text reaches it as it is shown.
TEST(Debug, TheConsoleReceivesUtf8) {
  sim::Firmware firmware;
  std::string& traces = firmware.Machine().traces;
  traces.clear();
  Trace("%s %s %s %a\n", std::u16string(u"41°C"), std::u16string(u"設定"), std::u16string(u"\xD83D"), "plain");
  EXPECT_EQ(traces,
            "41\xC2\xB0"
            "C \xE8\xA8\xAD\xE5\xAE\x9A ? plain\n");
}

}  // namespace
