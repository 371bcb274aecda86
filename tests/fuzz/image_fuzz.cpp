// The placeholder picture is looked for on every drive, so anybody can hand the decoders a file.
#include "toolkit/images/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SkMemoryStream stream(data, size);
  DecodeImage(stream);
  return 0;
}
