// Deleting options in setup. It changes the list and the working cache; storage follows when the user saves.
#pragma once

#include "boot/options/option_list.h"

// Both tell the user when they succeed. A legacy option cannot be deleted.
void DeleteBootOption(UINT16 number);
void DeleteDriverOption(UINT16 number);

// For the save. A variable that stayed would bring its option back at the next power-on.
void RemoveDeletedOptionVariables(LoadOptionList& list);
