// Separates a text from its colour sequences: ESC [ intensity ; colour ; background m, where ESC may also be spelt
// out as "\x1b".
#pragma once

#include <SkColor.h>

#include <map>
#include <string>
#include <string_view>

struct ColoredText {
  // What has no closing "m" is no sequence, and stays in the text.
  static ColoredText Parse(std::u16string_view text);

  // `plain` holds up to the first sequence.
  SkColor ColorAt(size_t index, SkColor plain) const;

  std::u16string characters;
  std::map<size_t, SkColor> colors;  // Each holds from its index on.
};
