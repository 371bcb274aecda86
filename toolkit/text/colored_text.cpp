#include "toolkit/text/colored_text.h"

#include "platform/text.h"

namespace {

constexpr std::u16string_view kIntroducers[] = {u"\x1B[", u"\\x1b["};
constexpr size_t kMaxParametersLength = 7;

constexpr unsigned kFirstColorCode = 30;
constexpr SkColor kColors[] = {
    0xff000000, 0xffff0037, 0xff178918, 0xfffff100, 0xff5bebe5, 0xfff421cc, 0xff08e0e0, 0xff9e9e9e,
    0xff101010, 0xff1010ff, 0xff10ff10, 0xff10ffff, 0xffff1010, 0xffff10f0, 0xffffff10, 0xffffffff,
};

// 0 when `text` starts with none.
size_t IntroducerLength(std::u16string_view text) {
  for (const auto introducer : kIntroducers) {
    if (text.starts_with(introducer)) return introducer.size();
  }
  return 0;
}

// Only the number that the second semicolon ends counts. Without it, or if it is unknown, the colour is the first.
SkColor ColorOf(std::u16string_view parameters) {
  unsigned number = 0;
  int separators = 0;
  for (const char16_t character : parameters) {
    if (IsDigit(character)) number = number * 10 + (character - u'0');
    if (character != u';') continue;
    if (++separators == 2 && number - kFirstColorCode < std::size(kColors)) return kColors[number - kFirstColorCode];
    number = 0;
  }
  return kColors[0];
}

}  // namespace

ColoredText ColoredText::Parse(std::u16string_view text) {
  ColoredText result;
  while (!text.empty()) {
    const size_t start = IntroducerLength(text);
    const size_t end = start != 0 ? text.find(u'm') : text.npos;
    if (end == text.npos) {
      result.characters += text.front();
      text.remove_prefix(1);
      continue;
    }
    const auto parameters = text.substr(start, end - start);
    if (!parameters.empty() && parameters.size() <= kMaxParametersLength) {
      result.colors[result.characters.size()] = ColorOf(parameters);
    }
    text.remove_prefix(end + 1);
  }
  return result;
}

SkColor ColoredText::ColorAt(size_t index, SkColor plain) const {
  const auto next = colors.upper_bound(index);
  return next == colors.begin() ? plain : std::prev(next)->second;
}
