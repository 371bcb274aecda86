// A hot key is accepted exactly when the value holds all the keys that it announces.
#include <cstdlib>

#include "boot/options/hot_key_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderSize = 10;
  constexpr size_t kKeySize = 4;
  const bool whole = size >= kHeaderSize && size >= kHeaderSize + (data[3] >> 6) * kKeySize;
  if (ParseBootHotKey({data, size}).has_value() != whole) std::abort();
  return 0;
}
