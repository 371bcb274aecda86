// Text widgets on the simulated board, with an owner that notes the events they send.
#pragma once

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/widgets/widget.h"

// The owner of a widget, as a page is: its address is the widget's user data.
struct Owner {
  struct Heard {
    WidgetEventType type;
    Value data;
  };

  void Attach(CWidget& widget) {
    widget.SetUserData(reinterpret_cast<uintptr_t>(this));
    widget.SetCallback(&Owner::OnEvent);
  }
  std::vector<WidgetEventType> Types() const {
    std::vector<WidgetEventType> types;
    for (const Heard& event : heard) types.push_back(event.type);
    return types;
  }

  std::vector<Heard> heard;
  std::function<void(WIDGET_EVENT&)> answer;  // Runs for every event, after it is noted.

 private:
  static void OnEvent(uintptr_t user_data, WIDGET_EVENT& event) {
    auto& owner = *reinterpret_cast<Owner*>(user_data);
    owner.heard.push_back({event.type, event.data});
    if (owner.answer) owner.answer(event);
  }
};

class EditorTest : public ToolkitTest {
 protected:
  // A focusable widget at `bounds` on the root, bound as the setup binds one: properties first, then a state.
  template <typename Widget>
  Widget& Add(SkIRect bounds, PropertyList properties = {}) {
    auto& widget = AddControl<Widget>(Root());
    widget.ApplyProperties(properties);
    widget.SetState(WidgetState::Normal);
    widget.GetView()->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    widget.SetFocusable(true);
    widget.ToggleFocus();
    owner.Attach(widget);
    return widget;
  }

  // One key at a time, as the loop takes them.
  void Type(std::u16string_view text) {
    for (const char16_t character : text) Press(character);
  }
  void Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  }
  void ClickAt(SkIPoint point) {
    machine.pointer->Click({point.x(), point.y()});
    Settle();
  }

  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }

  Owner owner;
};
