// The markup that a one-of question's option texts may carry, read by the drop-down list and the combo box.
//
// A coloured option, "[:C?nn?TTTTTTTT?BBBBBBBB?name", gives a name of nn characters with its text and background
// colours in hexadecimal ARGB. A marker, "[:???????????]face", is a third option that is no choice: it tells a combo
// box to show a fixed face text instead of the chosen option. Option texts come from other drivers' forms, so these
// readers take any text, and a text too short for its markup is plain.
#pragma once

#include <SkColor.h>

#include <optional>
#include <string_view>

struct ColoredOption {
  std::u16string_view name;
  SkColor text_color;
  SkColor background_color;
};

enum class MarkerMode { ChosenOption, FaceText };

struct OptionMarker {
  MarkerMode mode;
  std::u16string_view face_text;  // Cut to the length that the marker gives.
  SkColor color;
};

std::optional<ColoredOption> ParseColoredOption(std::u16string_view text);
bool IsOptionMarker(std::u16string_view text);
std::optional<OptionMarker> ParseOptionMarker(std::u16string_view text);

// A list of three whose last is a marker offers two.
template <typename Texts>
size_t CountOfferedOptions(const Texts& texts) {
  return texts.size() == 3 && IsOptionMarker(texts[2]) ? 2 : texts.size();
}
