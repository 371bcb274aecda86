// Owners that take a widget away from inside its own callback, as a page does when it switches.

#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/containers/fan_curve_container.h"
#include "toolkit/widgets/date_time_edit.h"
#include "toolkit/widgets/fan_profile_graph.h"

namespace {

using OwnerRemovalTest = ToolkitTest;

// No height is given here, since AutoHeight is on. The editor reaches from x = 40 to x = 300, so
// the click at {600, 400} in one of the cases lands to the right of it.
constexpr PropertyRecord kEditorLook[] = {{Property::Left, 40},
                                          {Property::Top, 40},
                                          {Property::Width, 260},
                                          {Property::AutoHeight, 1},
                                          {Property::LayoutWord4, 10},
                                          {Property::LayoutWord5, 6},
                                          {Property::DateTimeFieldWidth, 70},
                                          {Property::DateTimeFieldHeight, 36}};

sim::Position Middle(const CView& view) { return {view.GetRect().centerX(), view.GetRect().centerY()}; }

// A case makes its widget, drives it until the named event arrives, and the recorder's reaction
// then removes the widget while its callback is still running. Two things are checked afterwards:
// the view is gone, and no further event was noted.
TEST_F(OwnerRemovalTest, EachWidgetOutlivesTheCallbackThatRemovesIt) {
  struct Case {
    const char* what;
    // Compared as text with the newest note of the recorder, so it must be spelled the way the
    // recorder writes events: a bare number, or a number and a value as in 23=3001.
    std::string removing_event;
    std::function<CWidget&()> make;
    std::function<void(CWidget&)> act;
  };
  const auto press = [this](std::initializer_list<sim::Key> keys) {
    for (const sim::Key& key : keys) {
      machine.keyboard->Press(key);
      Settle();
    }
  };
  const auto click = [this](sim::Position at) {
    machine.pointer->Click(at);
    Settle();
  };
  // The unnamed parameter serves to pick the type. Callers hand in a null pointer of the editor
  // class, which is not dereferenced.
  const auto editor = [this]<typename Editor>(Editor*) -> CWidget& {
    auto& widget = AddControl<Editor>(Root());
    widget.ApplyProperties(kEditorLook);
    widget.SetEditKind(ValueType::Date);
    widget.SetDisplayValue(EFI_TIME{.Year = 2024, .Month = 5, .Day = 6});
    widget.SetFocusable(true);
    widget.ToggleFocus();
    focus.SetFocus(widget.GetView());
    return widget;
  };
  // The cast is unchecked, so it suits widgets made by `date` or `time` and not the chart or the
  // graph.
  const auto edit = [&](CWidget& widget) -> CDateTimeEdit& { return static_cast<CDateTimeEdit&>(widget); };
  const auto date = [&]() -> CWidget& { return editor(static_cast<CDateEdit*>(nullptr)); };
  const auto time = [&]() -> CWidget& { return editor(static_cast<CTimeEdit*>(nullptr)); };

  const Case cases[] = {
      {"opening", "23=3001", date, [&](CWidget&) { press({sim::key::kEnter}); }},
      {"Enter", "9", date,
       [&](CWidget&) {
         press({sim::key::kEnter, sim::key::kUp, sim::key::kEnter});
       }},
      {"Set", "9", time,
       [&](CWidget& widget) {
         press({sim::key::kEnter});
         // The button's place is read after Enter has settled. The widget is still there at that
         // point, because opening reports 23=3001 and this case waits for 9.
         click(Middle(*edit(widget).GetSetButton().GetView()));
       }},
      {"Cancel", "9", time,
       [&](CWidget& widget) {
         press({sim::key::kEnter});
         click(Middle(*edit(widget).GetCancelButton().GetView()));
       }},
      {"Esc", "23=3002", date,
       [&](CWidget&) {
         press({sim::key::kEnter, sim::key::kEscape});
       }},
      {"a release elsewhere", "23=3002", date,
       [&](CWidget&) {
         press({sim::key::kEnter});
         click({600, 400});
       }},
      {"a dropped point", "9",
       [&]() -> CWidget& {
         auto& chart = AddControl<CFanCurveContainer>(Root());
         chart.GetView()->SetBounds(50, 50, 495, 246);
         // The third point has its middle at 50 + 200 + 10 = 260 across and 50 + 100 + 10 = 160
         // down, which is where the drag starts.
         for (int left : {0, 100, 200, 300, 474})
           AddControl<CWidget>(*chart.GetContentView()).GetView()->SetBounds(left, 100, 21, 21);
         chart.SetMode(FanMode::Manual);
         return chart;
       },
       [&](CWidget&) {
         machine.pointer->Drag({260, 160}, {280, 140});
         Settle();
       }},
      {"a tick", "23",
       [&]() -> CWidget& {
         auto& graph = AddControl<CFanProfileGraph>(Root());
         graph.StartTicking(1);
         return graph;
       },
       [&](CWidget&) { Settle(300ms); }},
  };

  AddProbe("elsewhere", 540).GetView()->SetTop(350);
  Start();
  for (const Case& each : cases) {
    CWidget& widget = each.make();
    // A weak handle doesn't keep the view alive; a Ref here would make the check for its end fail.
    const Weak<CView> view = widget.GetView();
    EventRecorder recorder;
    recorder.Attach(widget);
    bool removed = false;
    recorder.reaction = [&](WIDGET_EVENT&) {
      // `removed` is tested first, so after the removal nothing is taken from the recorder and a
      // late event stays there for the check below.
      if (removed || recorder.Take().back() != each.removing_event) return;
      Root().RemoveChild(*view);
      removed = true;
    };
    each.act(widget);
    EXPECT_FALSE(view) << each.what;
    EXPECT_TRUE(recorder.Take().empty()) << each.what << ": the widget spoke after its removal";
    // Timers that were still pending get time to run while the recorder exists, before the next
    // case begins.
    Settle(300ms);
  }
}

}  // namespace
