// Special controls: a control whose condition compares a special variable with kEachItem is a template, which a page
// shows once for each item of a list known only at run time (boot options, legacy groups, drives, languages, drivers,
// controllers, form sets). Each row holds a private copy of the template, rewritten for its item. This module makes
// those rows, points the rows of the page trees at the engine's records again after they were rebuilt, and runs the
// refresh ticks of the controls that are read again while they are shown.
#pragma once

#include "gui/menu/menu_types.h"

// The value with which a template's condition marks it; its copies compare their item's number instead.
inline constexpr UINT16 kEachItem = 0xFFFF;

// Set when RebindPageNode expanded the templates of a page again, whether their rows were kept or made anew; the page
// then looks for its return-focus row.
inline bool gSpecialRowsRebuilt = false;
// Whether the control that RebindPageNode walked last stores into the boot- or driver-option deletion list.
inline bool gLastBoundDeleteList = false;

// Appends one control row for each item of the template's list to a page's body list, whose item names the page.
void ExpandSpecialControl(MENU_NODE& body, const ControlPtr& control);

// Building (`build`): the same, under `cursor`. Rebinding: gives the rows from `cursor` on that are copies of this
// template the fresh copies one by one, and leaves `cursor` behind the last one it gave a copy.
void ExpandSpecialControl(MENU_NODE*& cursor, const ControlPtr& control, const SPECIAL_VARIABLE& entry, bool build);

// Gives a link copy the prompt (and for some kinds the help, package and destination) of its item. `node` is the body
// list when building, the row when rebinding.
void SetSpecialControlText(MENU_NODE& node, CONTROL_INFO& copy, bool build);

// Re-points the page node and its rows at `info`, and expands its templates afresh. Where a list makes rows of the
// same shapes as before, the rows and their widgets stay and take the fresh copies, to be read again (dirty level 4);
// otherwise the rows are made anew, and the page is rebuilt (dirty level 8) when it has widgets.
void RebindPageNode(MENU_NODE& page, const PAGE_INFO& info);
// The same with the current record of the page's id; nothing when there is none.
void RebindPageNode(MENU_NODE& page);

// RebindMenuTree (engine/host.h) re-points every page node at the rebuilt records, without making rows.

// One refresh tick over a subtree; `changed` is set when a value was read anew.
void ProcessRefreshTick(MENU_NODE& node, bool& changed);

// Whether the row is one that ExpandSpecialControl made.
bool IsSpecialRow(const MENU_NODE& row);

// Frees every special row, with its nodes, items and copies, without unlinking them: for when the page trees that hold
// them are freed, before or after those.
void FreeSpecialRows();
