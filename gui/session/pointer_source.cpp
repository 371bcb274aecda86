#include "gui/session/pointer_source.h"

#include "gui/keyboard/onscreen_keyboard_host.h"

CPointerDriverSource::CPointerDriverSource(POINTER_DRIVER_PROTOCOL* driver) : driver_(driver) {
  if (!driver_) return;
  INT32 wheel = 0;
  driver_->Update(driver_);
  driver_->GetPosition(driver_, &last_x_, &last_y_, &wheel);
  driver_->GetButtons(driver_, &last_buttons_);
}

EFI_STATUS CPointerDriverSource::Poll(POINTER_STATE& state) {
  if (!driver_) return static_cast<EFI_STATUS>(-1);
  INT32 x = 0;
  INT32 y = 0;
  INT32 wheel = 0;
  driver_->Update(driver_);
  driver_->GetPosition(driver_, &x, &y, &wheel);
  state = POINTER_STATE{.x = x, .y = y};

  // The keyboard on the screen reads the pointer itself where it lies; the setup sees only a move. A pointer that
  // rests there is no new state, as anywhere else: reported on every pass, it would send the pages a move each pass.
  if (IsPointerOverKeyboard(x, y)) {
    if (x == last_x_ && y == last_y_ && last_buttons_ == PointerButtons::None) return EFI_NOT_READY;
    last_x_ = x;
    last_y_ = y;
    last_buttons_ = PointerButtons::None;
    return EFI_SUCCESS;
  }

  PointerButtons buttons = PointerButtons::None;
  driver_->GetButtons(driver_, &buttons);
  if (x == last_x_ && y == last_y_ && buttons == last_buttons_) return EFI_NOT_READY;
  last_x_ = x;
  last_y_ = y;
  last_buttons_ = buttons;
  switch (buttons) {
    case PointerButtons::PrimaryHeld: state.left = true; break;
    case PointerButtons::SecondaryHeld: state.right = true; break;
    case PointerButtons::Released: state.third = true; break;
    case PointerButtons::WheelUp: state.wheel_up = true; break;
    case PointerButtons::WheelDown: state.wheel_down = true; break;
    default: break;  // Any other code is a plain move.
  }
  return EFI_SUCCESS;
}

void CPointerDriverSource::OnLoopPass() {
  if (driver_) driver_->OnLoopPass(this);
}
