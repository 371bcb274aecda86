// Form sets that drivers add, replace or remove while the setup runs.
//
// The HII database reports a change from inside the driver's own call, at any moment. It is therefore only noted, and
// applied when the engine is ready for its tables to change. A replaced form keeps its page id, as all others do.
#pragma once

#include "platform/uefi/base.h"

// While it is set, ApplyHiiChanges leaves the changes for its next call.
inline bool gHiiChangesHeld = false;

EFI_STATUS WatchHiiPackages();
void StopWatchingHiiPackages();

// Brings the tables up to date with what was noted. EFI_UNSUPPORTED when there are no tables.
EFI_STATUS ApplyHiiChanges();

// Forgets the changes that have not been applied yet.
void DropHiiNotifications();
