#include "toolkit/core/application.h"

#include <algorithm>
#include <utility>

#include "platform/hardware.h"
#include "platform/services.h"
#include "toolkit/core/animation_manager.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/host.h"

CApplication::CApplication()
    : key_code_input_(HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle)),
      text_input_(key_code_input_ ? nullptr : HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)) {
}

CApplication& CApplication::GetInstance() {
  static auto* const application = new CApplication;
  return *application;
}

void CApplication::Run() {
  quit_ = false;
  while (!quit_) {
    DrawAndTakeInput();
    ApplyFormChanges();
    CUpdateQueue::GetInstance().Flush();
    if (pointer_source_) pointer_source_->OnLoopPass();
    hardware::Idle();
  }
}

void CApplication::RunModalLoop() {
  // A dialog may open over another one that waits: the inner one's end must not end the outer loop too.
  const bool outer_exit = std::exchange(modal_exit_, false);
  while (!modal_exit_) {
    DrawAndTakeInput();
    CUpdateQueue::GetInstance().Flush();
    if (gSinglePassModal) modal_exit_ = true;
    hardware::Idle();
  }
  modal_exit_ = outer_exit;
}

void CApplication::DiscardInput() {
  constexpr int kMostKeys = 64;  // A key that repeats for ever must not hold the job up.
  for (int i = 0; i < kMostKeys && ReadKey(); ++i) {
  }
  POINTER_STATE state;
  if (!pointer_source_ || EFI_ERROR(pointer_source_->Poll(state))) return;
  // The buttons count as seen, so that a press or a release made meanwhile is not taken for a click afterwards.
  position_ = {state.x, state.y};
  held_ = state.left ? Button::Left : state.right ? Button::Right : Button::None;
  if (const Ref cursor = CRedrawManager::GetInstance().cursor_view) {
    cursor->SetLeft(position_.x());
    cursor->SetTop(position_.y());
  }
}

void CApplication::DrawAndTakeInput() {
  CRedrawManager::GetInstance().Update();
  CAnimationManager::GetInstance().Tick();
  if (ReadKey()) DispatchKey();
  PollPointer();
  CTimerService::GetInstance().RunDueTicks();
}

bool CApplication::ReadKey() {
  if (key_code_input_) {
    const auto read = [this](KEY_RECORD& key) {
      return !EFI_ERROR(key_code_input_->ReadKeyRecord(key_code_input_, &key)) && !key.IsStateChangeOnly();
    };
    // One key a pass; the others wait in the keyboard's buffer for the next passes, so that a user who types ahead,
    // while a page slides in or a dialog opens, has every key count, in order.
    KEY_RECORD key{};
    if (!read(key)) return false;
    key_ = key;
    return true;
  }
  EFI_KEY_DATA data{};
  if (!text_input_ || EFI_ERROR(text_input_->ReadKeyStrokeEx(text_input_, &data))) return false;
  key_.ScanCode = data.Key.ScanCode;
  key_.UnicodeChar = data.Key.UnicodeChar;
  key_.ShiftState = data.KeyState.KeyShiftState;
  key_.ToggleState = data.KeyState.KeyToggleState;
  return true;
}

void CApplication::DispatchKey() { router_.Focus().RouteKey(ActionOfKey(key_)); }

void CApplication::PollPointer() {
  POINTER_STATE state;
  if (!pointer_source_ || EFI_ERROR(pointer_source_->Poll(state))) return;
  if (state.wheel_up || state.wheel_down) {
    key_.ScanCode = state.wheel_up ? SCAN_UP : SCAN_DOWN;
    key_.UnicodeChar = CHAR_NULL;
    key_.ShiftState = 0;
    return DispatchKey();
  }
  position_ = {state.x, state.y};
  DispatchButtons(state);
  if (const Ref cursor = CRedrawManager::GetInstance().cursor_view) {
    cursor->SetLeft(position_.x());
    cursor->SetTop(position_.y());
  }
}

void CApplication::DispatchButtons(const POINTER_STATE& state) {
  const Button now = state.left ? Button::Left : state.right ? Button::Right : Button::None;
  const Button before = std::exchange(held_, now);  // First, because a handler may run a modal loop.
  const bool third = now == Button::None && state.third;
  if (third) Broadcast(&CPointerListener::OnThirdDown);
  if (now != before) {
    if (now == Button::Left) Broadcast(&CPointerListener::OnLeftDown);
    if (now == Button::Right) Broadcast(&CPointerListener::OnRightDown);
    if (before == Button::Left) Broadcast(&CPointerListener::OnLeftUp);
    if (before == Button::Right) Broadcast(&CPointerListener::OnRightUp);
  }
  if (!third && (now == before || now == Button::None)) Broadcast(&CPointerListener::OnMove);
}

void CApplication::Broadcast(void (CPointerListener::*event)(SkIPoint)) {
  (router_.*event)(position_);
  for (const auto& tracker : trackers_) {
    if (tracker) CallHeld(*tracker, [&](CPointerListener& listener) { (listener.*event)(position_); });
  }
}

bool CApplication::AddPointerListener(CPointerListener& listener) {
  RemovePointerListener(listener);
  const auto entry = std::find(trackers_.begin(), trackers_.end(), nullptr);
  if (entry == trackers_.end()) return false;
  *entry = &listener;
  return true;
}

void CApplication::RemovePointerListener(CPointerListener& listener) {
  for (auto& tracker : trackers_) {
    if (tracker == &listener) tracker = nullptr;
  }
}

void CApplication::ResetPointerListeners() {
  router_.ResetHover();
  for (const auto& tracker : trackers_) {
    if (tracker) CallHeld(*tracker, [](CPointerListener& listener) { listener.ResetHover(); });
  }
}

void CApplication::ReleasePointerCapture() {
  router_.CancelClick();
  router_.OnLeftUp({0, 0});
  for (auto& tracker : trackers_) {
    if (tracker) CallHeld(*tracker, [](CPointerListener& listener) { listener.OnLeftUp({0, 0}); });
    tracker = nullptr;
  }
}
