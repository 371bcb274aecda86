// Every widget that tells its owner of a click or a key must survive an owner that removes it in reply.
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/clock_display.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/toggle_switch.h"

namespace {

using VanishingWidgetTest = ToolkitTest;

struct Case {
  const char* name;
  CWidget& (*make)(CView& parent);
  // False leaves out the Enter round, and the case is then run with a click only.
  bool takes_enter = true;
  // Screen position within the bounds of 100, 100, 180 by 40 that the test gives the widget.
  sim::Position click_at = {110, 110};
};

// Gives the widget types one common signature, so that the table can hold plain function pointers.
template <typename Widget>
CWidget& Make(CView& parent) {
  return AddControl<Widget>(parent);
}

constexpr Case kCases[] = {
    {"button", Make<CButton>},
    {"switch", Make<CToggleSwitch>},
    {"image button", Make<CImageButton>},
    {"animated image", Make<CAnimatedImage>, false},
    {"clock", Make<CClockDisplay>},
    {"clock's button", Make<CClockDisplay>, false, {260, 108}},
};

TEST_F(VanishingWidgetTest, OwnerMayRemoveTheWidgetOnClickEnterOrFocus) {
  Start();
  enum class Way { Click, Enter };
  for (const Case& widget_case : kCases) {
    for (const Way way : {Way::Click, Way::Enter}) {
      if (way == Way::Enter && !widget_case.takes_enter) continue;
      SCOPED_TRACE(widget_case.name);
      // Holds the focus at first, so that focusing the widget is a real change.
      CView& anchor = *AddProbe("anchor", 400).GetView();
      focus.SetFocus(&anchor);
      CWidget& widget = widget_case.make(Root());
      widget.GetView()->SetBounds(100, 100, 180, 40);
      widget.SetFocusable(true);
      widget.ToggleFocus();
      EventRecorder recorder;
      recorder.Attach(widget);
      // A weak reference turns null only when the view is destroyed, so the final check also
      // catches a leaked reference.
      const Weak<CView> view = widget.GetView();
      recorder.reaction = [&](WIDGET_EVENT&) {
        // More than one event may arrive, and the view is gone after the first.
        if (view) Root().RemoveChild(*view);
      };
      if (way == Way::Click) {
        machine.pointer->Click(widget_case.click_at);
      } else {
        focus.SetFocus(view);
        machine.keyboard->Press(sim::key::kEnter);
      }
      Settle();
      EXPECT_EQ(view, nullptr);
      EXPECT_FALSE(recorder.Take().empty());
      Root().RemoveChild(anchor);
      // Moves the pointer off the spot where the next widget will appear.
      machine.pointer->MoveTo({600, 10});
      Settle();
    }
  }
}

}  // namespace
