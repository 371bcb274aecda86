// The toolkit on a simulated board, with its main loop, a cursor, and controls that note what happens to them.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>

#include "gui/session/pointer_source.h"
#include "platform/protocols/pointer_driver.h"
#include "tests/support/sim_board.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/timer_service.h"

using EventLog = std::vector<std::string>;

class Probe : public CControl, public CTimerTarget {
 public:
  Probe(CView& view, std::string name, EventLog& log) : CControl(view), name_(std::move(name)), log_(log) {}

  void OnPointerDown(const PointerEvent& event) override {
    last = {event.x, event.y};
    Note("down");
  }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerUpOutside(const PointerEvent&) override { Note("outside"); }
  void OnClick(const PointerEvent&) override { Note("click"); }
  void OnPointerDrag(const PointerEvent&) override { Note("drag"); }
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerLeave(const PointerEvent&) override { Note("leave"); }
  void OnFocusIn() override { Note("focus"); }
  void OnFocusOut() override { Note("blur"); }
  void OnTimer(uint32_t) override { Note("timer"); }
  void OnTick() override { Note("tick"); }
  void OnWidthChanged() override { React("width"); }
  void Draw(SkCanvas&) override { React("draw"); }
  bool OnKey(KeyAction key) override {
    last_key = key;
    Note("key");
    return uses_keys;
  }

  void Note(const std::string& event) {
    React(event);
    log_.push_back(name_ + " " + event);  // Afterwards, to touch a control that has removed itself.
  }

  std::map<std::string, std::function<void()>> reactions;  // Each runs once.
  SkIPoint last{};
  KeyAction last_key = KeyAction::None;
  bool uses_keys = false;

 private:
  void React(const std::string& event) {
    if (const auto reaction = reactions.extract(event)) reaction.mapped()();
  }

  std::string name_;
  EventLog& log_;
};

class ToolkitTest : public testing::Test {
 protected:
  ToolkitTest() {
    EXPECT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
    Screen().SetBackgroundColor(0xff101820);
    redraw.cursor_view = &AddBox(Screen(), SkIRect::MakeWH(8, 8), SK_ColorWHITE);
    driver_->SetRange(driver_, 0, 0, Screen().GetWidth(), Screen().GetHeight());
    driver_->Open(driver_, kAllPointingDevices);
    application.SetPointerSource(&pointer_);
  }

  static CView& Screen() { return CRootControl::GetInstance().GetScreenView(); }
  static CView& Root() { return *CRootControl::GetInstance().GetView(); }

  static CView& AddBox(CView& parent, SkIRect bounds, SkColor color) {
    CView& view = *CView::Create(&parent);
    view.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    view.SetBackgroundColor(color);
    return view;
  }

  // A focusable square of 100 pixels.
  Probe& AddProbe(std::string name, int left, CView& parent = Root()) {
    auto& probe = AddControl<Probe>(parent, std::move(name), log);
    CView& view = *probe.GetView();
    view.SetBounds(left, 0, 100, 100);
    view.SetBackgroundColor(SK_ColorBLUE);
    view.Options().pointer_target = true;
    application.RegisterFocusable(view, true);
    return probe;
  }

  void Start() {
    machine.firmware.Start([this] { application.Run(); });
    Settle();
  }

  // Lets the loop run, and yields the events since the last call.
  EventLog Settle(sim::Duration time = 20ms) {
    machine.firmware.RunFor(time);
    return std::exchange(log, {});
  }

  // The consoles come first, so that the product shows no POST screen.
  struct Machine : SimBoard {
    Machine() : SimBoard({}, {{640, 480}}) {
      AnnounceConsoles();
      LoadProduct();
    }
  };

  Machine machine;
  CApplication& application = CApplication::GetInstance();
  CRedrawManager& redraw = CRedrawManager::GetInstance();
  CFocusManager& focus = CInputRouter::GetInstance().Focus();
  EventLog log;

 private:
  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  CPointerDriverSource pointer_{driver_};
};
