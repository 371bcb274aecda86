// Whatever the user defaults hold, loading them neither harms the cache nor touches the passwords.
#include <cstdlib>

#include "engine/variables/cache.h"
#include "engine/variables/user_defaults.h"
#include "platform/variables/engine_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Names and GUIDs are all empty, so that nearly every record finds a variable.
  gSetupData.variables.clear();
  for (const UINT16 declared : {4, 1, 2, 3, 0, 81, 8}) gSetupData.variables.push_back({.size = declared});

  const Buffer settings(sizeof(ENGINE_SETTINGS_VARIABLE), 0x5A);
  gVariableCache.Create();
  gVariableCache.Assign(var::kEngineSettings, settings);
  gVariableCache.Assign(var::kUserDefaults, {data, size});
  LoadUserDefaults();

  const Bytes after = gVariableCache.Value(var::kEngineSettings);
  if (after.size() != settings.size()) std::abort();
  if (!SameBytes(after.first(kPasswordFieldsSize), Bytes(settings).first(kPasswordFieldsSize))) std::abort();
  return 0;
}
