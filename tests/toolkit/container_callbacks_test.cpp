// Every container may be removed by the callback that it calls, and goes on safely or not at all.
#include "tests/toolkit/pages_fixture.h"
#include "toolkit/containers/animated_page_container.h"

namespace {

using ContainerCallbacksTest = PagesTest;

TEST_F(ContainerCallbacksTest, CallbackMayRemoveItsOwnContainer) {
  const std::vector<PropertyRecord> ticking{{Property::PageRefreshTicks, 1}};
  const struct {
    const char* name;
    std::function<CWidget&()> build;  // Yields the widget whose callback removes it.
    std::function<void()> trigger;
  } cases[] = {
      {"page tick", [&]() -> CWidget& { return AddPage(Root(), ticking); }, {}},
      {"animated page tick", [&]() -> CWidget& { return AddPage<CAnimatedPageContainer>(Root(), ticking); }, {}},
      {"page key",
       [&]() -> CWidget& {
         auto& page = AddPage(Root());
         focus.SetFocus(AddProbe("a", 0, *page.GetView()).GetView());
         return page;
       },
       [&] { machine.keyboard->Press(sim::key::kPageUp); }},
      {"setup page focus move",
       [&]() -> CWidget& {
         auto& setup = AddPage<CVelkSetupPageContainer>(Root());
         AddItem(AddPage(*setup.GetView()), 0, 1);
         return setup;
       },
       [&] { focus.FocusFirst(); }},
  };
  Start();
  for (const auto& [name, build, trigger] : cases) {
    SCOPED_TRACE(name);
    EventRecorder events;
    CWidget& widget = build();
    const Weak<CView> view = widget.GetView();
    events.Attach(widget);
    events.on_event = [&](WIDGET_EVENT&) { Remove(*view->GetListener()); };
    if (trigger) trigger();
    Settle(300ms);
    EXPECT_EQ(view, nullptr);
    EXPECT_FALSE(events.types.empty());
  }
}

}  // namespace
