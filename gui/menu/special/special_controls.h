// Special controls: the templates that expand into rows known only at run time.
#pragma once

#include "gui/menu/menu_types.h"

// Set when RebindPageNode made the special rows of a page again; the page then looks for its return-focus row.
inline bool gSpecialRowsRebuilt = false;

// Appends the rows that the template control stands for to a page's body list.
void ExpandSpecialControl(MENU_NODE& body, const ControlPtr& control);
