// What a widget tells others: commands go to the containers around it, events to the page that owns it.
#pragma once

#include "platform/key_action.h"
#include "toolkit/widgets/value.h"

namespace command {
// A container lays its children out again in the order that its layout keeps, and tells the containers around it.
inline constexpr uint32_t kApplyOrder = 3;
inline constexpr uint32_t kLeft = 36870;
inline constexpr uint32_t kRight = 36871;
inline constexpr uint32_t kUp = 36872;
inline constexpr uint32_t kDown = 36873;
inline constexpr uint32_t kRevealFocus = 36876;  // Scroll gLastFocusView into sight.
inline constexpr uint32_t kTab = 36877;
inline constexpr uint32_t kCollapseAll = 36878;  // Sent to every tree node of a page.
inline constexpr uint32_t kExpandAll = 36879;
inline constexpr uint32_t kPageUp = 36880;
inline constexpr uint32_t kPageDown = 36881;
inline constexpr uint32_t kHome = 36882;
inline constexpr uint32_t kEnd = 36883;
inline constexpr uint32_t kFocusIn = 65537;
inline constexpr uint32_t kFocusOut = 65538;
inline constexpr uint32_t kPointerEnter = 65539;
inline constexpr uint32_t kPointerLeave = 65540;
inline constexpr uint32_t kRepaint = 65545;
}  // namespace command

// A key that a widget has no use for is passed on as the event of the same number.
enum class WidgetEventType : uint32_t {
  RowFocusChanged = 3,
  Activated = static_cast<uint32_t>(KeyAction::Enter),
  Cancelled = static_cast<uint32_t>(KeyAction::Escape),
  TickOrPopupState = 23,
  FocusGained = 26,
  FocusLost = 27,
  PointerEntered = 28,
  PointerLeft = 29,
  FocusMovedInPage = 30,
  AboutToEdit = 31,
  LabelClicked = 32,
};

struct WIDGET_EVENT {
  WidgetEventType type;
  Value data;  // The callback may change it, and so answer the widget.
};

using WIDGET_EVENT_CALLBACK = void (*)(uintptr_t user_data, WIDGET_EVENT& event);

// User data that, like 0, stands for no item.
inline constexpr uintptr_t kNoUserData = UINTPTR_MAX;
