// Each of these widgets may be removed by what it tells others, and goes on safely until its handler returns.
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/widgets/dial_scale.h"
#include "toolkit/widgets/icon_text_button.h"
#include "toolkit/widgets/progress_bar.h"
#include "toolkit/widgets/separator.h"
#include "toolkit/widgets/spinner.h"

namespace {

using SelfRemovalTest = ToolkitTest;

// Takes the widget away when the Down key reaches it as a command.
struct Remover : CControl {
  using CControl::CControl;
  void OnCommand(uint32_t code) override {
    const Ref child = widget;
    if (child && code == command::kDown) GetView()->RemoveChild(*child);
  }
  Weak<CView> widget;
};

void RemoveOwnView(uintptr_t own, WIDGET_EVENT&) {
  CView& view = *reinterpret_cast<CView*>(own);
  view.GetParent()->RemoveChild(view);
}

template <typename Widget>
CWidget& Make(CView& parent) {
  auto& widget = AddControl<Widget>(parent);
  widget.GetView()->SetBounds(100, 100, 200, 40);
  widget.SetFocusable(true);
  widget.SetUserData(reinterpret_cast<uintptr_t>(widget.GetView()));
  widget.SetCallback(RemoveOwnView);
  widget.SetEditKind(ValueType::Text);
  widget.SetDisplayValue(std::u16string(u"Entry"));
  widget.ToggleFocus();
  return widget;
}

TEST_F(SelfRemovalTest, WidgetMayGoInWhatItSetsOff) {
  const auto press = [this](sim::Key key) { return [this, key](CWidget&) { machine.keyboard->Press(key); }; };
  const struct {
    const char* name;
    CWidget& (*make)(CView& parent);
    std::function<void(CWidget&)> trigger;
  } cases[] = {
      {"dial by a command", Make<CDialScale>, press(sim::key::kDown)},
      {"progress bar by a command", Make<CProgressBar>, press(sim::key::kDown)},
      {"separator by a command", Make<CSeparator>, press(sim::key::kDown)},
      {"spinner by a command", Make<CSpinner>, press(sim::key::kDown)},
      {"spinner at a tick", Make<CSpinner>,
       [](CWidget& widget) {
         auto& spinner = static_cast<CSpinner&>(widget);
         spinner.on_tick = [&spinner](uint64_t) { spinner.GetView()->GetParent()->RemoveChild(*spinner.GetView()); };
         spinner.SetRunning(true);
       }},
      {"entry by a command", Make<CIconTextButton>, press(sim::key::kDown)},
      {"entry by F4", Make<CIconTextButton>, press(sim::Key::Scan(SCAN_F4))},
      {"entry by Delete", Make<CIconTextButton>, press(sim::key::kDelete)},
      {"entry by a click", Make<CIconTextButton>,
       [this](CWidget&) {
         machine.pointer->Click({150, 120});
       }},
      {"entry by a click on the zone", Make<CIconTextButton>,
       [this](CWidget&) {
         machine.pointer->Click({290, 120});
       }},
      {"entry by Activate", Make<CIconTextButton>, [](CWidget& widget) { widget.Activate(); }},
  };
  Start();
  for (const auto& [name, make, trigger] : cases) {
    auto& remover = AddControl<Remover>(Root());
    CWidget& widget = make(*remover.GetView());
    const Weak<CView> view = widget.GetView();
    remover.widget = view;
    focus.SetFocus(view);
    trigger(widget);
    Settle(200ms);
    EXPECT_EQ(view, nullptr) << name;
    Root().RemoveChild(*remover.GetView());
  }
}

}  // namespace
