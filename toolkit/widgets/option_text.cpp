#include "toolkit/widgets/option_text.h"

namespace {

constexpr std::u16string_view kColorPrefix = u"[:C";
constexpr size_t kNameLengthAt = 4;
constexpr size_t kTextColorAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kNameAt = 25;

constexpr size_t kMarkerEnd = 12;
constexpr size_t kModeAt = 2;
constexpr size_t kFaceLengthAt = 4;
constexpr size_t kColorLetterAt = 7;
constexpr size_t kFaceTextAt = 13;
constexpr char16_t kChosenOptionLetter = u'N';
constexpr char16_t kRedLetter = u'R';
constexpr SkColor kRed = 0xffff0037;
constexpr SkColor kWhite = SK_ColorWHITE;

// Only upper-case digits count; any other character is a 0, as the forms' authors expect.
uint32_t ReadHex(std::u16string_view text, size_t at, size_t digits) {
  uint32_t value = 0;
  for (const char16_t c : text.substr(at, digits)) {
    uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace

std::optional<ColoredOption> ParseColoredOption(std::u16string_view text) {
  if (!text.starts_with(kColorPrefix) || text.size() < kNameAt) return std::nullopt;
  const size_t length = ReadHex(text, kNameLengthAt, 2);
  return ColoredOption{.name = text.substr(kNameAt, length),
                       .text_color = ReadHex(text, kTextColorAt, 8),
                       .background_color = ReadHex(text, kBackgroundAt, 8)};
}

bool IsOptionMarker(std::u16string_view text) {
  return text.size() > kMarkerEnd && text[0] == u'[' && text[1] == u':' && text[kMarkerEnd] == u']';
}

std::optional<OptionMarker> ParseOptionMarker(std::u16string_view text) {
  if (!IsOptionMarker(text)) return std::nullopt;
  const size_t length = ReadHex(text, kFaceLengthAt, 2);
  return OptionMarker{
      .mode = text[kModeAt] == kChosenOptionLetter ? MarkerMode::ChosenOption : MarkerMode::FaceText,
      .face_text = text.substr(kFaceTextAt, length),
      .color = text[kColorLetterAt] == kRedLetter ? kRed : kWhite,
  };
}
