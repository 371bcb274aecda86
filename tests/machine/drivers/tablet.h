// The pointer of the test drivers that run the toolkit's loop: the board's pointer driver, read once a loop pass, in
// the pixels of the screen view.
#pragma once

#include <array>
#include <utility>

#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "toolkit/core/application.h"
#include "toolkit/core/view.h"

class Tablet : public CPointerSource {
 public:
  explicit Tablet(const CView& screen) {
    driver_->SetRange(driver_, 0, 0, screen.GetWidth(), screen.GetHeight());
    driver_->Open(driver_, kAllPointingDevices);
  }

  EFI_STATUS Poll(POINTER_STATE& state) override {
    INT32 wheel = 0;
    PointerButtons buttons{};
    driver_->Update(driver_);
    driver_->GetPosition(driver_, &state.x, &state.y, &wheel);
    driver_->GetButtons(driver_, &buttons);
    state.left = buttons == PointerButtons::PrimaryHeld;
    const std::array<INT32, 3> report = {state.x, state.y, state.left};
    return std::exchange(last_, report) == report ? EFI_NOT_READY : EFI_SUCCESS;
  }
  void OnLoopPass() override { driver_->OnLoopPass(this); }

 private:
  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  std::array<INT32, 3> last_{};
};
