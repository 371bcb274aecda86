// A bad logo costs the logo, never the boot.
#include "boot/logo/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeJpegImage({data, size});
  return 0;
}
