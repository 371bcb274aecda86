// Deleting a boot or driver option from the setup pages.

#include "gui/events/option_deletion.h"

#include "boot/options/option_deletion.h"

void DeleteListedOption(VariableIndex list, UINT16 number) {
  if (list == var::kDeleteBootOption) DeleteBootOption(number);
  if (list == var::kDeleteDriverOption) DeleteDriverOption(number);
}
