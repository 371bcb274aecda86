// The first half of the input is the default legacy order, the second the stored one.
#include <cstdlib>

#include "engine/variables/orders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Buffer default_order(data, data + size / 2);
  const Buffer stored_order(data + size / 2, data + size);
  const std::vector<EFI_HANDLE> bbs_devices(2);

  Buffer arranged = ArrangeDefaultLegacyOrder(default_order, stored_order, bbs_devices);
  if (!arranged.empty() && arranged.size() != stored_order.size()) std::abort();
  ShowInactiveDevicesAsDisabled(0xFFFF, arranged);
  return 0;
}
