// Memory that has held a password is wiped, because the operating system inherits all of it.
#pragma once

#include "platform/bytes.h"

inline void Wipe(MutableBytes bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

// A value that starts as zeros and is wiped at the end of its scope.
template <PlainData T>
struct Secret {
  Secret() = default;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret() { Wipe(MutableBytesOf(value)); }

  T value{};
};
