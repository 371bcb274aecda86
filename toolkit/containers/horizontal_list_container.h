// A row of items that scrolls sideways, such as a tab bar. Left and Right move the focus, round the ends unless told
// not to, bring the focused item into sight, and may activate it at once.
#pragma once

#include "toolkit/core/control.h"

inline constexpr ClassInfo kHorizontalListContainerClass{u"CHorizontalListContainer"};
