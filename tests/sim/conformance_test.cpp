#include <gtest/gtest.h>

#include "tests/sim/conformance/checks.h"
#include "tests/sim/firmware.h"
#include "tests/sim/hii/hii.h"

TEST(Conformance, AnswersAsRealFirmwareDoes) {
  sim::Firmware firmware;
  sim::Hii hii;
  for (const conformance::Check& check : conformance::AllChecks()) EXPECT_EQ(check.ask(), check.answer) << check.name;
}
