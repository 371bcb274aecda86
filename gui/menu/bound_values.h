// The limits or choices that go with a node's value: length limits of a text, the options of a list, the range of a
// number.
#pragma once

#include "gui/menu/menu_types.h"

// Nothing when the node's item has no such record.
BoundValue BuildBoundValue(MENU_NODE& node);

// The range of a number of `width` bytes shown in `format`; nothing for another width.
std::optional<ValueStyle> NumericRangeStyle(size_t width, DisplayFormat format);
// The days of a month, February by the leap-year rule.
UINT8 DaysInMonth(UINT16 year, UINT8 month);
// How a numeric question shows its number; a question that is no NUMERIC counts as hexadecimal.
DisplayFormat NumericDisplayOf(const CONTROL_INFO& control);
