// Operations on the menu tree, and the navigation state that the pages share.
#pragma once

#include <vector>

#include "gui/menu/menu_types.h"

// The page the user works on and the item to focus there; dialogs and popups return to them.
inline MENU_NODE* gCurrentPage = nullptr;
inline MENU_ITEM* gCurrentItem = nullptr;

// Page nodes whose engine pages were removed while the setup ran; page searches pass them over.
inline std::vector<MENU_NODE*> gRemovedPageNodes;

// Appends `node` as the last child of `parent`, and returns the child that was last before (null for none).
MENU_NODE* AppendChildNode(MENU_NODE& parent, MENU_NODE& node);
// Unlinks `node` from the children of `parent`; the node's own links stay as they were.
void RemoveChildNode(MENU_NODE& parent, MENU_NODE& node);

// Depth first, a child before its own children; `root` itself is not tested.
MENU_NODE* FindNodeByKey(MENU_NODE* root, UINT32 key);
// Depth first, `root` first.
MENU_NODE* FindNodeByItem(const MENU_ITEM* item, MENU_NODE* root);
// The body list of an engine page: `node` itself, or the first such descendant that has no widget or a visible one.
MENU_NODE* FindPageContainer(MENU_NODE* node);

// Frees the properties, items and item data of a tree whose nodes its page keeps in one block, and forgets the
// widgets; borrowed items stay. The nodes themselves and their widgets stay (DestroyNodeWidgets releases those).
void FreeNodeTree(MENU_NODE* root);
