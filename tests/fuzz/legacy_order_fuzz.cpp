// Whatever the legacy order holds, booting stays within the BBS table; a malformed one is left as it is.
#include <cstdlib>

#include "boot/launch/launcher.h"
#include "boot/options/legacy_groups.h"
#include "tests/fuzz/fuzz_board.h"
#include "tests/support/stored_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBoard::Prepare();
  StoreBootOption(1, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
  StoreBootOption(2, MakeLegacyOption(BBS_TYPE_CDROM));
  StoreLegacyOrder({data, size});
  const Buffer before = StoredLegacyOrder();
  BuildBootOptionLists();
  if (!ParseLegacyOrder(before).well_formed && StoredLegacyOrder() != before) std::abort();

  // A program that ran in between may have written it again.
  StoreLegacyOrder(before);
  BootOptionByNumber(1, StoredOrder());
  BootOverrideItem(0);
  VARIABLE_CACHE_ENTRY aligned;
  AlignLegacyOrderToBootOrder(aligned, before);
  for (const auto& option : gBootOptionList.options) GetBootOptionName(option);
  return 0;
}
