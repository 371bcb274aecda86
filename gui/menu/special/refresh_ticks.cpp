// The refresh ticks of the shown engine page: controls with a refresh interval are read again, values that their
// drivers keep current are asked for, and the marks beside measured questions are drawn anew.
#include "engine/forms/ifr_access.h"
#include "engine/values/callbacks.h"
#include "engine/values/questions.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "toolkit/containers/page_container.h"

namespace {

// An action control whose SuppressIf compares this value has its prompt brought up to date by its driver.
constexpr UINT16 kRefreshedActionPrompt = 11;

bool PointerIsDragging() {
  auto* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  return pointer && pointer->IsDragging && pointer->IsDragging(pointer);
}

ControlPtr ControlOf(const MENU_ITEM& item) {
  if (const auto* indicator = item.DataAs<INDICATOR_DATA>()) return indicator->control;
  return item.control;
}

UINT8 NextCountdown(const MENU_ITEM& item, const CONTROL_INFO* control) {
  const UINT8 interval = control ? control->RefreshInterval() : 0;
  const CONTROL_TYPE type = control ? control->type : CONTROL_TYPE_NONE;
  if (type == CONTROL_TYPE_DATE || type == CONTROL_TYPE_TIME) return interval / kDateTimeRefreshDivisor;
  if (type == CONTROL_TYPE_ACTION) return interval;
  return item.refresh_period ? item.refresh_period : interval / kRefreshDivisor;
}

bool IsDriverRefreshed(const MENU_ITEM& item, const CONTROL_INFO& control) {
  const bool kind = control.type == CONTROL_TYPE_ONE_OF || control.type == CONTROL_TYPE_CHECKBOX ||
                    control.type == CONTROL_TYPE_STRING;
  return kind && item.refresh_period != 0;
}

void MarkRowTexts(MENU_NODE* row) {
  for (MENU_NODE* child = row ? row->first_child : nullptr; child; child = child->next) {
    RaiseDirtyLevel(child->dirty, dirty::kText);
  }
}

// Steps of a tick that came due. Nothing when the step left the node as it was.
enum class Refresh { None, Read, ValueRead };

Refresh RefreshDueNode(MENU_NODE& node, const CONTROL_INFO& control, bool& changed) {
  MENU_ITEM& item = *node.item;
  // A mark is only drawn again, and only while it can be seen.
  if (item.IsEngine(engine_item::kIndicator) && item.refresh_period != 0) {
    if (!gPageAnimationIdle || PointerIsDragging()) return Refresh::None;
    if (CView* view = node.View(); view && view->IsOnScreen()) {
      RaiseDirtyLevel(node.dirty, dirty::kText);
      changed = true;
    }
    return Refresh::None;
  }

  bool value_refresh = false;
  if (control.type == CONTROL_TYPE_ACTION) {
    if (GetSuppressIfValue(control) == kRefreshedActionPrompt) {
      if (control.flags & CONTROL_FLAG_CALLBACK) CallActionPromptCallback(control, control.question_id);
      MarkRowTexts(node.parent ? node.parent->previous : nullptr);
      value_refresh = true;
    }
    RaiseDirtyLevel(node.dirty, dirty::kText);
  }

  if (IsDriverRefreshed(item, control)) {
    // On the tool form a drag of the pointer holds back the values that drivers refresh.
    if (gCurrentFormId == frame_form::kTool && PointerIsDragging()) return Refresh::None;
    if (!gPageAnimationIdle) return Refresh::None;
    if (control.type != CONTROL_TYPE_STRING && (control.flags & CONTROL_FLAG_CALLBACK)) {
      SaveControlOldValue(nullptr);
      CallControlCallback(control, control.question_id, CALLBACK_ACTION_CHANGE);
    }
    return Refresh::ValueRead;
  }

  if (EFI_ERROR(ReloadControlValue(control))) return Refresh::None;
  return value_refresh ? Refresh::ValueRead : Refresh::Read;
}

void TickNode(MENU_NODE& node, bool& changed) {
  if (!node.HasItem() || node.item->refresh_countdown == 0) return;
  MENU_ITEM& item = *node.item;
  if (--item.refresh_countdown != 0) return;
  const ControlPtr control = ControlOf(item);  // Held: a driver that is called may rebuild the page's records.
  item.refresh_countdown = NextCountdown(item, control.get());
  if (!control) return;

  const Refresh refresh = RefreshDueNode(node, *control, changed);
  if (refresh == Refresh::None) return;
  changed = true;
  const bool value_refresh = refresh == Refresh::ValueRead;
  if (gPageAnimationIdle && value_refresh && gCurrentPage && gCurrentPage == gAdvancedFrame) {
    if (node.parent) RefreshControlRow(*node.parent, true);
    if (node.bound_kind != ValueStyle::None && node.node_key == node_key::kOneOf) {
      RaiseDirtyLevel(node.dirty, dirty::kValue);
    }
    for (MENU_NODE* child = node.first_child; child; child = child->next) MarkOneOfValuesDirty(*child);
  } else if (node.parent) {
    RefreshControlRow(*node.parent, value_refresh);
  }
}

}  // namespace

void ProcessRefreshTick(MENU_NODE& node, bool& changed) {
  TickNode(node, changed);
  for (MENU_NODE* child = node.first_child; child; child = child->next) ProcessRefreshTick(*child, changed);
}
