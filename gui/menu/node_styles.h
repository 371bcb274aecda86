// The one look of every engine question: its value node's value type, bound value kind, widget and node key, wherever
// the question is shown.
#pragma once

#include "gui/menu/menu_types.h"

// Node keys of engine value nodes, by which layout tables style them.
namespace node_key {
inline constexpr UINT32 kStatement = 0x10001;
inline constexpr UINT32 kLink = 0x10002;  // REF and ACTION
inline constexpr UINT32 kCheckBox = 0x10004;
inline constexpr UINT32 kText = 0x10007;
inline constexpr UINT32 kOneOf = 0x1000A;
inline constexpr UINT32 kPassword = 0x1000C;
inline constexpr UINT32 kDate = 0x1000F;
inline constexpr UINT32 kTime = 0x10010;
inline constexpr UINT32 kEdit = 0x10012;  // NUMERIC and STRING
}  // namespace node_key

// Leaves the node as it is for a type that has no style.
void SetNodeStyleFromControl(MENU_NODE& node, const CONTROL_INFO& control);
