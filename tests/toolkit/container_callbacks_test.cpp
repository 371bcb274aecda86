// Every container may be removed by a callback that it sets off, and then goes on safely or not at all.
#include "tests/toolkit/pages_fixture.h"
#include "toolkit/containers/animated_page_container.h"
#include "toolkit/containers/horizontal_list_container.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/containers/slide_panel_container.h"

namespace {

using ContainerCallbacksTest = PagesTest;

// Tells its owner when it is activated, as a button does.
struct Activating : CWidget {
  using CWidget::CWidget;
  bool OnKey(KeyAction key) override {
    if (key != KeyAction::Enter) return CWidget::OnKey(key);
    SendEvent(WidgetEventType::Activated);
    return true;
  }
};

TEST_F(ContainerCallbacksTest, CallbackMayRemoveTheContainer) {
  const std::vector<PropertyRecord> ticking{{Property::PageRefreshTicks, 1}};
  struct Setup {
    CWidget* gone;
    CWidget* caller;  // Whose callback removes it; null when the test removes it itself.
  };
  const struct {
    const char* name;
    std::function<Setup()> build;
    std::function<void()> trigger;
  } cases[] = {
      {"page tick",
       [&] {
         return Setup{&AddPage(Root(), ticking), nullptr};
       },
       {}},
      {"animated page tick",
       [&] {
         return Setup{&AddPage<CAnimatedPageContainer>(Root(), ticking), nullptr};
       },
       {}},
      {"page key",
       [&] {
         auto& page = AddPage(Root());
         focus.SetFocus(AddProbe("a", 0, *page.GetView()).GetView());
         return Setup{&page, nullptr};
       },
       [&] { machine.keyboard->Press(sim::key::kPageUp); }},
      {"setup page focus move",
       [&] {
         auto& setup = AddPage<CVelkSetupPageContainer>(Root());
         AddItem(AddPage(*setup.GetView()), 0, 1);
         return Setup{&setup, nullptr};
       },
       [&] { focus.FocusFirst(); }},
      {"row focus",
       [&] {
         auto& row = AddPage<CRowContainer>(Root());
         AddItem(row, 0);
         return Setup{&row, nullptr};
       },
       [&] { focus.FocusFirst(); }},
      {"tab activated by its list",
       [&] {
         auto& list = AddPage<CHorizontalListContainer>(Root(), {{Property::HorizontalListActivateOnFocus, 1}});
         CWidget* tabs[2];
         for (CWidget*& tab : tabs) {
           tab = &AddControl<Activating>(*list.GetContentView());
           tab->GetView()->SetBounds(0, 0, 80, 30);
           tab->SetState(WidgetState::Normal);
           tab->SetFocusable(true);
           tab->ToggleFocus();
         }
         focus.SetFocus(tabs[0]->GetView());
         return Setup{&list, tabs[1]};
       },
       [&] { machine.keyboard->Press(sim::key::kRight); }},
      {"slide panel while it slides",
       [&] {
         auto& panel = AddPage<CSlidePanelContainer>(Root());
         AddItem(panel, 0);
         return Setup{&panel, nullptr};
       },
       [&] {
         machine.pointer->MoveTo({595, 5});
         Settle(100ms);
         Remove(*CInputRouter::GetInstance().GetHoverView()->GetListener());
       }},
  };
  Start();
  for (const auto& [name, build, trigger] : cases) {
    SCOPED_TRACE(name);
    CallbackLog events;
    const auto [gone, caller] = build();
    const Weak<CView> view = gone->GetView();
    events.Attach(caller ? *caller : *gone);
    events.on_event = [&](WIDGET_EVENT&) { Remove(*view->GetListener()); };
    if (trigger) trigger();
    Settle(300ms);
    EXPECT_EQ(view, nullptr);
  }
}

}  // namespace
