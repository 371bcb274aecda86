// Lists, option rows and combo boxes go on after they have told their owner of a choice or of Esc. An owner that
// removes the widget in reply, as the pages that rebuild themselves do, must not bring them down.
#include "tests/toolkit/option_fixture.h"

namespace {

enum class Widget { List, ClosedCombo, OpenCombo, Item };
enum class Way { Enter, Plus, Minus, Click, Escape };

struct Case {
  Widget widget;
  Way way;
};

constexpr Case kCases[] = {
    {Widget::List, Way::Enter},      {Widget::List, Way::Plus},        {Widget::List, Way::Minus},
    {Widget::List, Way::Click},      {Widget::ClosedCombo, Way::Plus}, {Widget::ClosedCombo, Way::Minus},
    {Widget::OpenCombo, Way::Enter}, {Widget::OpenCombo, Way::Click},  {Widget::Item, Way::Enter},
    {Widget::Item, Way::Click},      {Widget::List, Way::Escape},
};

class VanishingOptionWidgetTest : public OptionTest {
 protected:
  // Makes the widget, whose owner removes it on hearing of a choice, and yields the view to click for a choice.
  CView& Make(Widget widget) {
    switch (widget) {
      case Widget::List: {
        CDropDownList& list = AddList(SkIRect::MakeXYWH(100, 40, 240, 0), Numbered(4), 1);
        gone = list.GetView();
        return *list.RowAt(2)->GetView();
      }
      case Widget::ClosedCombo:
      case Widget::OpenCombo: {
        CComboBox& combo = AddCombo({40, 40}, Numbered(4), 1);
        gone = combo.GetView();
        return *combo.GetList().RowAt(3)->GetView();
      }
      case Widget::Item: break;
    }
    auto& item = AddControl<CStandaloneOptionItem>(Root(), 200);
    item.SetEditKind(ValueType::Text);
    item.SetDisplayValue(std::u16string(u"Alone"));
    item.GetView()->SetTop(100);
    application.RegisterFocusable(*item.GetView(), true);
    gone = item.GetView();
    // A lone row's owner is whoever its activation reaches.
    item_target = new CClickDelegate(item, [](CWidget& row, uint32_t) { Root().RemoveChild(*row.GetView()); });
    item.SetActivationTarget(*item_target, 0);
    return *item.GetView();
  }

  void Choose(Way way, CView& row) {
    // clang-format off
    switch (way) {
      case Way::Enter: Press(sim::key::kEnter); break;
      case Way::Plus: Press(u'+'); break;
      case Way::Minus: Press(u'-'); break;
      case Way::Click: ClickAt(MiddleOf(row)); break;
      case Way::Escape: Press(sim::key::kEscape); break;
    }
    // clang-format on
  }

  Weak<CView> gone;
  Ref<CClickDelegate> item_target;
};

TEST_F(VanishingOptionWidgetTest, OwnerMayRemoveTheWidgetWhenItHearsOfAChoice) {
  const auto remove = [this](WIDGET_EVENT& event) {
    const bool told = event.type == WidgetEventType::Activated || event.type == WidgetEventType::Cancelled;
    if (told && gone) Root().RemoveChild(*gone);
  };
  Start();
  for (const auto& [widget, way] : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(widget) << " " << static_cast<int>(way));
    CView& row = Make(widget);
    owner.reaction = remove;
    focus.SetFocus(gone);
    if (widget == Widget::OpenCombo) Press(sim::key::kEnter);
    Choose(way, row);
    EXPECT_EQ(gone, nullptr);
  }
}

}  // namespace
