// Option texts come from other drivers' forms, with whatever markup they put in them.
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/widgets/option_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / sizeof(char16_t));
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
  const std::u16string_view view(text.data(), text.size());
  // What the parsers hand back points into the text, and reading it all must stay inside.
  std::u16string copies;
  if (const auto colored = ParseColoredOption(view)) copies += colored->name;
  if (const auto marker = ParseOptionMarker(view)) copies += marker->face_text;
  return 0;
}
