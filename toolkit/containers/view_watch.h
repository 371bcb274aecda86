// Lets a control hear of a view's events. The handler runs once, when the loop flushes its deferred updates after the
// event; by then the control may be gone, and then nothing runs.
#pragma once

#include "toolkit/core/view.h"

template <typename Control>
class CViewWatch final : public CListenerNode {
 public:
  using Handler = void (Control::*)();

  CViewWatch(Control& control, Handler handler) : control_(&control), handler_(handler) {}

  void Invoke() override {
    const Ref<Control> control = control_;
    if (control && control->GetView()) (control.Get()->*handler_)();
  }

 private:
  Weak<Control> control_;
  Handler handler_;
};

// The view keeps the watch for as long as it exists.
template <typename Control>
void WatchView(CView& view, uint64_t events, Control& control, typename CViewWatch<Control>::Handler handler) {
  const Ref watch = new CViewWatch<Control>(control, handler);
  view.AddEventHandler(*watch, events);
}
