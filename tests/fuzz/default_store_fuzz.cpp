// The default stores are variables, which any program may have written.
#include <cstdlib>

#include "engine/variables/nvar_store.h"
#include "platform/variables/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto found = NvarGetVariable({data, size}, kSetupVariableName, kSetupVariableGuid);
  if (found && !Fits(found->data() - data, found->size(), size)) std::abort();
  return 0;
}
