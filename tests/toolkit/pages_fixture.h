// Pages and panels on the simulated board: containers with property tables that last, items that can take the focus,
// and recorders of what the containers pass on.
#pragma once

#include <deque>
#include <functional>

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/containers/page_container.h"

inline SkIPoint PlaceOf(const CView& view) { return {view.GetLeft(), view.GetTop()}; }

// Notes the commands that reach it.
struct CommandLog : CControl {
  explicit CommandLog(CView& view) : CControl(view) { view.SetBounds(0, 0, 640, 480); }
  void OnCommand(uint32_t code) override { commands.push_back(code); }
  // Without the notes of focus and pointer.
  std::vector<uint32_t> Moves() const {
    std::vector<uint32_t> moves;
    for (const uint32_t code : commands) {
      if (code < command::kFocusIn) moves.push_back(code);
    }
    return moves;
  }
  std::vector<uint32_t> commands;
};

// The callback of a widget, which answers with `answer` and then runs `on_event`.
struct CallbackLog {
  void Attach(CWidget& widget) {
    widget.SetUserData(reinterpret_cast<uintptr_t>(this));
    widget.SetCallback(&Callback);
  }
  static void Callback(uintptr_t self, WIDGET_EVENT& event) {
    auto& recorder = *reinterpret_cast<CallbackLog*>(self);
    recorder.types.push_back(static_cast<uint32_t>(event.type));
    if (const uint64_t* number = std::get_if<uint64_t>(&event.data)) recorder.numbers.push_back(*number);
    if (std::holds_alternative<uint64_t>(event.data)) event.data = NumberValue(recorder.answer);
    if (recorder.on_event) recorder.on_event(event);
  }

  std::vector<uint32_t> types;
  std::vector<uint64_t> numbers;
  uint64_t answer = 0;
  std::function<void(WIDGET_EVENT&)> on_event;
};

class PagesTest : public ToolkitTest {
 protected:
  template <typename Container = CPageContainer>
  Container& AddPage(CView& parent, std::vector<PropertyRecord> properties = {}) {
    auto& page = AddControl<Container>(parent);
    page.GetView()->SetBounds(0, 0, 600, 400);
    page.ApplyProperties(tables_.emplace_back(std::move(properties)));
    return page;
  }

  // A widget of 80 x 40 that can take the focus.
  static CWidget& AddItem(CWidget& container, int left, uintptr_t user_data = 0) {
    auto& item = AddControl<CWidget>(*container.GetContentView());
    item.GetView()->SetBounds(left, 10, 80, 40);
    item.GetView()->SetBackgroundColor(0xff2a3440);
    item.SetUserData(user_data);
    item.SetState(WidgetState::Normal);
    item.SetFocusable(true);
    item.ToggleFocus();
    return item;
  }

  static void Remove(CControl& control) {
    CView& view = *control.GetView();
    view.GetParent()->RemoveChild(view);
  }

 private:
  std::deque<std::vector<PropertyRecord>> tables_;
};
