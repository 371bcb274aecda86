// Widgets by number: the factory makes the toolkit class of a node's widget kind.
#pragma once

#include "gui/menu/menu_types.h"

// The new widget, which `parent` keeps; for a bare view the node keeps it. Null for a kind without a class.
CWidget* CreateWidgetForNode(MENU_NODE& node, CView& parent);
