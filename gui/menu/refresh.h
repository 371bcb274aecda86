// The refresh passes after a value was written and on refresh ticks: they read the items again and raise the dirty
// levels of what changed.
#pragma once

#include "gui/menu/menu_types.h"

// Reads the texts of a subtree again and raises its levels.
void InvalidateNodeTree(MENU_NODE& node);

// A control row (subtype 0x10012) and its children; prompts too when `with_prompts`.
void RefreshControlRow(MENU_NODE& row, bool with_prompts);
void RefreshPageControls(MENU_NODE& page);
void RefreshShownPage();

void MarkOneOfValuesDirty(MENU_NODE& node);
void MarkNumericRowsDirty(MENU_NODE& node);
void RefreshStaticPages();
