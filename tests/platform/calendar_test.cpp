#include "platform/calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(Calendar, KnowsTheWeekdayAroundLeapDays) {
  EXPECT_EQ(GetDayOfWeek({2024, 1, 1}), 1u);
  EXPECT_EQ(GetDayOfWeek({2000, 2, 29}), 2u);
  EXPECT_EQ(GetDayOfWeek({2100, 3, 1}), 1u);
  EXPECT_EQ(GetDayOfWeek({2023, 12, 31}), 0u);
}

}  // namespace
