// Whatever a driver answers or sets, a value has the width that was asked for and a store keeps its size.
#include <cstdlib>

#include "engine/values/config_strings.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = Widen({reinterpret_cast<const char*>(data), size});
  for (const size_t width : {1, 8, 9, 40}) {
    for (const auto& value : {ParseBlockResponse(text, width), ParseNamedResponse(text, u"ID", width),
                              ApplyConfigRespValues(Buffer(width), text)}) {
      if (value && value->size() != width) std::abort();
    }
  }
  return 0;
}
