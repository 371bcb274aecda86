// The list of the languages that the engine offers, opened from the language buttons of the toolbar and of the easy
// page. The language picked takes effect at once: the language variable is written, every page reads its texts
// again, and the user goes back to where the list was opened.
#pragma once

#include "gui/menu/menu_types.h"

// The popup page; null while it is not built.
inline MENU_NODE* gLanguagePopup = nullptr;

// The toolbar button's handler: an activation opens the list under the button. Pointer events (data 0 or 1) are the
// tooltip's.
void OnToolbarLanguageButton(MENU_ITEM& item, const Value* hover);
// Builds the popup afresh and shows it; `anchor`, when given, is the view that the popup opens under.
void ShowLanguageList(CView* anchor = nullptr);
void BuildLanguagePopup();
// The list's handler: kFillListTexts fills the languages and marks the current one, another index picks one.
void OnLanguageListEvent(MENU_ITEM& item, INT32 index);
