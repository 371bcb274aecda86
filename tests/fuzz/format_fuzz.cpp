// Formats come from string packages, other drivers' among them.
#include "platform/print.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char unterminated[2] = {'a', 'b'};
  FormatAscii({reinterpret_cast<const char*>(data), size}, INT64_MIN, u"text", SIZE_MAX, unterminated, EFI_GUID{},
              nullptr);
  return 0;
}
