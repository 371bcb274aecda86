// Each widget that tells others of what the user did goes on safely when the one told removes it from the page.

#include "tests/toolkit/editor_fixture.h"
#include "tests/toolkit/recorded_host.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/multi_line_edit.h"

namespace {

// A single digit such as 7 lies below the minimum of 10, which is what the "number refused" case
// relies on when it types 7 and then commits it.
constexpr NumericRange kRange{.minimum = 10, .maximum = 100, .step = 5};
constexpr PropertyRecord kAutoCommit[] = {{Property::AutoCommit, 1}};

class WidgetRemovalTest : public EditorTest {
 protected:
  template <typename Widget>
  Widget& AddEditor(ValueType kind, BoundValue range, Value value, PropertyList properties = {}) {
    auto& widget = Add<Widget>(SkIRect::MakeXYWH(20, 20, 300, 200), properties);
    widget.SetValue(std::move(range));
    widget.SetEditKind(kind);
    widget.SetDisplayValue(std::move(value));
    return widget;
  }
};

// Every case builds one widget, gives it the focus and acts on it so that it calls either the
// owner or the host; that call takes the widget's view out of the page while the widget's own code
// has yet to return. Coming back from act() without a crash is one half of the test, and the view
// being gone is the other.
TEST_F(WidgetRemovalTest, WidgetOutlivesTheCallThatRemovesIt) {
  const struct {
    const char* name;
    std::function<CWidget&()> add;
    bool by_host;  // The call that removes it goes to the setup rather than to the owner.
    std::function<void()> act;
  } cases[] = {
      {"label clicked",
       [this]() -> CWidget& {
         auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 40));
         label.SetEditKind(ValueType::ReadOnlyText);
         label.SetDisplayValue(std::u16string(u"Remove me"));
         return label;
       },
       false,
       [this] {
         ClickAt({100, 30});
       }},
      {"number committed",
       [this]() -> CWidget& { return AddEditor<CEditBox>(ValueType::Unsigned8, kRange, NumberValue(50)); }, false,
       [this] { Press(sim::key::kEnter); }},
      {"number about to change",
       [this]() -> CWidget& { return AddEditor<CEditBox>(ValueType::Unsigned8, kRange, NumberValue(50), kAutoCommit); },
       false, [this] { Press(u'+'); }},
      {"number refused",
       [this]() -> CWidget& { return AddEditor<CEditBox>(ValueType::Unsigned8, kRange, NumberValue(50), kAutoCommit); },
       true, [this] { Type(u"7\r"); }},
      {"password typed",
       [this]() -> CWidget& {
         return AddEditor<CEditBox>(ValueType::Password, LengthLimits{0, 8}, std::u16string());
       },
       false, [this] { Type(u"pw"); }},
      {"string stepped",
       [this]() -> CWidget& {
         return AddEditor<CEditBox>(ValueType::Text, LengthLimits{0, 8}, std::u16string(u"a"), kAutoCommit);
       },
       false, [this] { Press(u'-'); }},
      {"lines refused",
       [this]() -> CWidget& {
         // Nine digits and eight breaks make 17 characters, so one more break stays well under the
         // limit of 40 and length is not what decides this case.
         return AddEditor<CMultiLineEdit>(ValueType::Text, LengthLimits{0, 40},
                                          std::u16string(u"1\n2\n3\n4\n5\n6\n7\n8\n9"));
       },
       true, [this] { Press(sim::key::kEnter); }},
      {"lines left",
       [this]() -> CWidget& {
         return AddEditor<CMultiLineEdit>(ValueType::Text, LengthLimits{0, 40}, std::u16string(u"text"));
       },
       true,
       [this] {
         Type(u"!");
         focus.SetFocus(Root().GetFirstChild());
         Settle();
       }},
  };
  Probe& elsewhere = AddProbe("elsewhere", 500);
  Start();
  for (const auto& [name, add, by_host, act] : cases) {
    SCOPED_TRACE(name);
    focus.SetFocus(elsewhere.GetView());
    // The lambdas of the case before hold references to that pass's locals, so both hooks are
    // emptied before add() can lead to a call.
    gRecordedHost.after_call = nullptr;
    owner.answer = nullptr;
    CWidget& widget = add();
    // The "lines left" case moves the focus to the root's first child, so the probe has to come
    // before the new widget.
    Root().MoveChildToStart(*elsewhere.GetView());
    Weak<CView> view = widget.GetView();
    focus.SetFocus(view);
    const auto remove = [&] {
      // A second call finds the view gone or without a parent and does nothing, so one act may
      // lead to several calls.
      if (view && view->GetParent()) view->GetParent()->RemoveChild(*view);
    };
    if (by_host) {
      gRecordedHost.after_call = remove;
    } else {
      owner.answer = [&](WIDGET_EVENT&) { remove(); };
    }
    act();
    EXPECT_FALSE(view);
  }
}

}  // namespace
