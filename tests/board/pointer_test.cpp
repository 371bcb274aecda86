#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "tests/support/sim_board.h"

namespace {

using enum PointerButtons;
using Steps = std::vector<std::tuple<INT32, INT32, PointerButtons>>;

class PointerDriver : public testing::Test {
 protected:
  PointerDriver() {
    driver_->SetRange(driver_, 0, 0, 800, 600);
    driver_->Open(driver_, kAllPointingDevices);
  }

  Steps Read() {
    Steps steps;
    while (driver_->Update(driver_) == EFI_SUCCESS) {
      auto& [x, y, buttons] = steps.emplace_back();
      driver_->GetPosition(driver_, &x, &y, nullptr);
      driver_->GetButtons(driver_, &buttons);
    }
    return steps;
  }

  SimBoard machine_;
  sim::Pointer& hand_ = *machine_.pointer;
  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
};

TEST_F(PointerDriver, ASlowReaderMissesOnlyMoves) {
  hand_.MoveTo({1, 1});
  hand_.Drag({10, 20}, {799, 599});
  hand_.Wheel(-2);
  EXPECT_EQ(Read(), (Steps{{10, 20, None},
                           {10, 20, PrimaryHeld},
                           {799, 599, PrimaryHeld},
                           {799, 599, Released},
                           {799, 599, None},
                           {799, 599, WheelDown},
                           {799, 599, None},
                           {799, 599, WheelDown},
                           {799, 599, None}}));
}

TEST_F(PointerDriver, ClicksAroundABreakAreDropped) {
  hand_.Click({1, 1});
  driver_->Pause(driver_);
  hand_.Click({2, 2});
  driver_->Resume(driver_);
  EXPECT_EQ(Read(), Steps{});

  driver_->SetMode(driver_, PointerMode::Hidden);
  hand_.Click({3, 3});
  driver_->SetMode(driver_, PointerMode::Shown);
  hand_.Press(sim::Button::Secondary);
  EXPECT_EQ(Read(), (Steps{{3, 3, None}, {3, 3, SecondaryHeld}}));
}

TEST_F(PointerDriver, UnpluggingEndsADrag) {
  hand_.Press();
  Read();
  EXPECT_TRUE(driver_->IsDragging(driver_));
  hand_.Unplug();
  EXPECT_EQ(Read(), (Steps{{400, 300, Released}, {400, 300, None}}));
  EXPECT_FALSE(driver_->IsDragging(driver_));
}

}  // namespace
