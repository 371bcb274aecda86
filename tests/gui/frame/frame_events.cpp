#include "tests/gui/frame/frame_events.h"

#include "engine/host.h"
#include "toolkit/widgets/widget.h"

namespace {

void Route(uintptr_t user_data, WIDGET_EVENT& event) {
  if (user_data == 0 || user_data == kNoUserData) return;
  MENU_ITEM& item = *reinterpret_cast<MENU_ITEM*>(user_data);
  switch (event.type) {
    case WidgetEventType::Activated:
      if (item.category == ItemCategory::Graphical && item.data && item.data->on_activate) {
        return item.data->on_activate(item, nullptr);
      }
      if (item.IsEngine(engine_item::kPrompt) && item.control && item.control->type == CONTROL_TYPE_SUBMENU) {
        return OpenSetupPage(item.control->destination);
      }
      return;
    case WidgetEventType::PointerEntered:
    case WidgetEventType::PointerLeft:
      if (item.category == ItemCategory::Graphical && item.data && item.data->on_activate) {
        const Value hover = NumberValue(event.type == WidgetEventType::PointerLeft ? 1 : 0);
        return item.data->on_activate(item, &hover);
      }
      return;
    case WidgetEventType::RowFocusChanged:
      if (item.IsEngine(engine_item::kControlRow) && item.callback) {
        const Value leaving = NumberValue(std::holds_alternative<std::monostate>(event.data) ? 0 : 1);
        return item.callback(item, &leaving);
      }
      return;
    default: return;
  }
}

}  // namespace

void RouteFrameEvents(MENU_NODE& root) {
  if (CWidget* widget = root.widget.Get(); widget && root.HasItem()) widget->SetCallback(Route);
  for (MENU_NODE* child = root.first_child; child; child = child->next) RouteFrameEvents(*child);
}
