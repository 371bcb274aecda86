// Whatever a boot option holds, it can be listed and tried, and is left as it is.
#include <cstdlib>

#include "boot/launch/launcher.h"
#include "boot/options/option_list.h"
#include "platform/variables.h"
#include "tests/fuzz/fuzz_board.h"
#include "tests/support/stored_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBoard::Prepare();
  StoreGlobal(u"Boot0001", {data, size});
  const auto before = ReadVariable(u"Boot0001", kGlobalVariableGuid);
  BuildBootOptionLists();
  BootOptionByNumber(1);
  if (ReadVariable(u"Boot0001", kGlobalVariableGuid) != before) std::abort();
  return 0;
}
