// Questions whose choices are known only at run time: the places in the boot, driver and legacy orders, and the
// language. Each Build function takes a private copy of a one-of's control and replaces its options.
#pragma once

#include "engine/records.h"

// The option at `default_index` of its list is marked as the default. The last choice is "Disabled".
void BuildBootOrderOptions(CONTROL_INFO& control, size_t default_index);
void BuildDriverOrderOptions(CONTROL_INFO& control, size_t default_index);

// Makes the n-th legacy option that is not hidden the one whose devices the next function lists.
void SelectBbsGroupOption(size_t n);

// Also moves the question to its place within that option's group, so it must be called once for a control.
void BuildBbsOrderOptions(CONTROL_INFO& control, size_t default_index);

// Also moves the control's texts into the engine's package, where the languages' names are.
void BuildLanguageOptions(CONTROL_INFO& control);
