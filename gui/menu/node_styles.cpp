#include "gui/menu/node_styles.h"

#include "engine/forms/ifr_access.h"
#include "gui/menu/bound_values.h"
#include "gui/menu/engine_pages.h"

namespace {

struct NodeStyle {
  ValueType value_type;
  ValueStyle bound_kind;
  WidgetKind widget_kind;
  UINT32 node_key;
  bool interactive;
  bool fill_at_once;  // Dirty level 4 now.
};

using enum WidgetKind;
using Type = ValueType;
using Bound = ValueStyle;

std::optional<NodeStyle> StyleOf(CONTROL_TYPE type) {
  switch (type) {
    case CONTROL_TYPE_SUBMENU:
    case CONTROL_TYPE_ACTION: return NodeStyle{Type::Text, Bound::LengthLimits, Label, node_key::kLink, true, false};
    case CONTROL_TYPE_LABEL:
      return NodeStyle{Type::Text, Bound::LengthLimits, Label, node_key::kStatement, false, false};
    case CONTROL_TYPE_TEXT: return NodeStyle{Type::Text, Bound::None, Label, node_key::kText, false, false};
    case CONTROL_TYPE_DATE: return NodeStyle{Type::Date, Bound::LengthLimits, DateEdit, node_key::kDate, false, false};
    case CONTROL_TYPE_TIME: return NodeStyle{Type::Time, Bound::LengthLimits, TimeEdit, node_key::kTime, false, false};
    case CONTROL_TYPE_ONE_OF: return NodeStyle{Type::Option, Bound::List, ComboBox, node_key::kOneOf, true, true};
    case CONTROL_TYPE_CHECKBOX:
      return NodeStyle{Type::Boolean, Bound::None, ToggleSwitch, node_key::kCheckBox, true, true};
    case CONTROL_TYPE_PASSWORD:
      return NodeStyle{Type::Password, Bound::LengthLimits, EditBox, node_key::kPassword, true, false};
    case CONTROL_TYPE_STRING: return NodeStyle{Type::Text, Bound::LengthLimits, EditBox, node_key::kEdit, true, false};
    default: return std::nullopt;
  }
}

// A number's value type follows its width and sign, as its bound kind does.
std::optional<ValueType> NumericValueType(size_t width, DisplayFormat format) {
  const bool is_signed = format == DisplayFormat::SignedDecimal;
  switch (width) {
    case 1: return is_signed ? Type::Signed8 : Type::Unsigned8;
    case 2: return is_signed ? Type::Signed16 : Type::Unsigned16;
    case 4: return is_signed ? Type::Signed32 : Type::Unsigned32;
    case 8: return is_signed ? Type::Signed64 : Type::Unsigned64;
    default: return std::nullopt;
  }
}

void SetNumericStyle(MENU_NODE& node, const CONTROL_INFO& control) {
  const size_t width = GetIfrStorageWidth(control.Opcode());
  const DisplayFormat format = NumericDisplayOf(control);
  const auto value_type = NumericValueType(width, format);
  const auto bound_kind = NumericRangeStyle(width, format);
  if (value_type && bound_kind) {
    node.value_type = *value_type;
    node.bound_kind = *bound_kind;
  }
  node.widget_kind = EditBox;
  node.node_key = node_key::kEdit;
  node.interactive = true;
}

}  // namespace

void SetNodeStyleFromControl(MENU_NODE& node, const CONTROL_INFO& control) {
  if (control.type == CONTROL_TYPE_NUMERIC) return SetNumericStyle(node, control);
  const auto style = StyleOf(control.type);
  if (!style) return;
  node.value_type = style->value_type;
  node.bound_kind = style->bound_kind;
  node.widget_kind = style->widget_kind;
  node.node_key = style->node_key;
  if (style->interactive) node.interactive = true;
  if (style->fill_at_once) node.dirty = dirty::kValue;
  if (control.type == CONTROL_TYPE_ONE_OF && node.HasItem()) BuildOptionList(*node.item);
}
