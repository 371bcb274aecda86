// The engine's services to the toolkit.

#include "engine/forms/package_changes.h"
#include "engine/hooks.h"
#include "engine/text/hii_strings.h"
#include "toolkit/host.h"

KeyAction ActionOfKey(const KEY_RECORD& key) { return MapKeyToActionHook(key); }

void ApplyFormChanges() { ApplyHiiChanges(); }

std::u16string ToolkitText(EFI_STRING_ID id) { return EngineText(id); }
