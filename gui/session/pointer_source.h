// How the application loop reads the pointer driver: one state of the pointer in screen pixels for each change.
#pragma once

#include "platform/protocols/pointer_driver.h"
#include "toolkit/core/application.h"

// The located pointer driver; null when there is none.
inline POINTER_DRIVER_PROTOCOL* gPointerDriver = nullptr;

class CPointerDriverSource final : public CPointerSource {
 public:
  // Takes the driver's present state as the last one reported.
  explicit CPointerDriverSource(POINTER_DRIVER_PROTOCOL* driver);

  // EFI_NOT_READY while neither the position nor the buttons changed.
  EFI_STATUS Poll(POINTER_STATE& state) override;
  void OnLoopPass() override;

 private:
  POINTER_DRIVER_PROTOCOL* driver_;
  INT32 last_x_ = 0;
  INT32 last_y_ = 0;
  PointerButtons last_buttons_ = PointerButtons::None;
};
