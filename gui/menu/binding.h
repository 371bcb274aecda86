// Keeps the widgets in step with the tree: makes them, binds each to its node, and pushes values, texts, focusability
// and state into them as the nodes' dirty levels ask.
#pragma once

#include "gui/menu/menu_types.h"

// Makes the missing widgets of a subtree, top down.
void CreateNodeWidgets(MENU_NODE& node);

enum class InitPass { Bind = 1, Fill = 2 };
// Every node of the subtree but bare views.
void InitNodeWidgets(MENU_NODE& node, InitPass pass);

void BindNodeWidget(MENU_NODE& node);
void RefreshNodeState(MENU_NODE& node);
void RefreshNodeText(MENU_NODE& node);
void RefreshNodeFocusable(MENU_NODE& node);
void RefreshNodeValue(MENU_NODE& node);

// Applies and clears the level of the node and, unless it was a rebuild, of its descendants.
void ApplyDirtyLevel(MENU_NODE& node);

// Takes the node's view out of its parent and forgets the widgets of the subtree.
void DestroyNodeWidgets(MENU_NODE& node);

// The parent view of the node's widget; null when there is none yet.
CView* ParentViewOf(const MENU_NODE& node);
