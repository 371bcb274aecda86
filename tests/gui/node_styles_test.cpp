// Every engine question gets the one widget of its type.
#include "gui/menu/node_styles.h"
#include "tests/gui/menu_fixture.h"

namespace q = menu_forms::question;

namespace {

struct Style {
  CONTROL_TYPE type;
  ValueType value_type;
  ValueStyle bound_kind;
  WidgetKind widget_kind;
  UINT32 node_key;
  bool interactive;
  DirtyLevel dirty;
};

constexpr Style kStyles[] = {
    {CONTROL_TYPE_SUBMENU, ValueType::Text, ValueStyle::LengthLimits, WidgetKind::Label, 0x10002, true, 0},
    {CONTROL_TYPE_ACTION, ValueType::Text, ValueStyle::LengthLimits, WidgetKind::Label, 0x10002, true, 0},
    {CONTROL_TYPE_LABEL, ValueType::Text, ValueStyle::LengthLimits, WidgetKind::Label, 0x10001, false, 0},
    {CONTROL_TYPE_TEXT, ValueType::Text, ValueStyle::None, WidgetKind::Label, 0x10007, false, 0},
    {CONTROL_TYPE_DATE, ValueType::Date, ValueStyle::LengthLimits, WidgetKind::DateEdit, 0x1000F, false, 0},
    {CONTROL_TYPE_TIME, ValueType::Time, ValueStyle::LengthLimits, WidgetKind::TimeEdit, 0x10010, false, 0},
    {CONTROL_TYPE_ONE_OF, ValueType::Option, ValueStyle::List, WidgetKind::ComboBox, 0x1000A, true, 4},
    {CONTROL_TYPE_CHECKBOX, ValueType::Boolean, ValueStyle::None, WidgetKind::ToggleSwitch, 0x10004, true, 4},
    {CONTROL_TYPE_PASSWORD, ValueType::Password, ValueStyle::LengthLimits, WidgetKind::EditBox, 0x1000C, true, 0},
    {CONTROL_TYPE_STRING, ValueType::Text, ValueStyle::LengthLimits, WidgetKind::EditBox, 0x10012, true, 0},
    {CONTROL_TYPE_SUBTITLE, ValueType::Unsigned8, ValueStyle::List, WidgetKind::Spinner, 99, false, 0},
};

}  // namespace

TEST(NodeStyles, EachTypeGetsItsWidget) {
  for (const Style& style : kStyles) {
    SCOPED_TRACE(style.type);
    // A subtitle has no style: the node keeps what it had.
    MENU_NODE node{.value_type = ValueType::Unsigned8,
                   .bound_kind = ValueStyle::List,
                   .widget_kind = WidgetKind::Spinner,
                   .node_key = 99};
    SetNodeStyleFromControl(node, CONTROL_INFO{.type = style.type});
    EXPECT_EQ(node.value_type, style.value_type);
    EXPECT_EQ(node.bound_kind, style.bound_kind);
    EXPECT_EQ(node.widget_kind, style.widget_kind);
    EXPECT_EQ(node.node_key, style.node_key);
    EXPECT_EQ(node.interactive, style.interactive);
    EXPECT_EQ(node.dirty, style.dirty);
  }
}

TEST_F(MenuTest, NumbersAreStyledByWidthAndDisplay) {
  MENU_NODE hex;
  SetNodeStyleFromControl(hex, *Question(q::kStep));
  EXPECT_EQ(hex.value_type, ValueType::Unsigned16);
  EXPECT_EQ(hex.bound_kind, ValueStyle::Unsigned16Range);
  EXPECT_EQ(hex.widget_kind, WidgetKind::EditBox);
  EXPECT_EQ(hex.node_key, 0x10012u);
  EXPECT_TRUE(hex.interactive);

  MENU_NODE level;
  SetNodeStyleFromControl(level, *Question(q::kLevel));
  EXPECT_EQ(level.value_type, ValueType::Signed8);
  EXPECT_EQ(level.bound_kind, ValueStyle::Signed8Range);
}
