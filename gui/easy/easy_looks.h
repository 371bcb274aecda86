// The easy page's looks: the shapes that its layout table repeats, in the dark theme of the advanced mode.
#pragma once

#include "gui/frame/frame_looks.h"
#include "resources/fonts.h"
#include "resources/images.h"
#include "toolkit/widgets/button.h"

namespace easy_look {
inline constexpr UINT32 kScreen = frame_look::kScreen;
inline constexpr UINT32 kPanel = 0xcc0c1a20;  // Behind each section, over the frame's background.
inline constexpr UINT32 kTitle = kAccent;
inline constexpr UINT32 kText = frame_look::kText;
inline constexpr UINT32 kQuietText = frame_look::kQuietText;
inline constexpr UINT32 kDisabledText = frame_look::kDisabledText;
inline constexpr UINT32 kButtonHot = frame_look::kHotRow;
inline constexpr UINT32 kEntry = 0xff101c22;
inline constexpr UINT32 kEntryHover = 0xff1f3a46;
inline constexpr UINT32 kEntryFocusedText = frame_look::kOnAccentText;
inline constexpr UINT32 kSoftAccent = 0xcc1cecfe;
}  // namespace easy_look

// The page's own pictures.
namespace easy_image {
inline constexpr UINT16 kFanRow = 1839;      // A fan row's fan, which turns while the fan runs.
inline constexpr UINT16 kStoppedFan = 1837;  // A fan that stands still.
inline constexpr UINT16 kBackdrop = 3200;
inline constexpr UINT16 kTitle = 3201;  // The band beside the small mark.
// The plates behind the sections.
inline constexpr UINT16 kInformationPanel = 3202;
inline constexpr UINT16 kStoragePanel = 3203;
inline constexpr UINT16 kFanPanel = 3204;
inline constexpr UINT16 kTuningPanel = 3205;
inline constexpr UINT16 kBootPanel = 3206;
inline constexpr UINT16 kBootPanelTall = 3207;  // While the boot priority list takes the whole column.
inline constexpr UINT16 kBootMenuPlate = 3208;
inline constexpr UINT16 kBootMenuButton = 3209;  // Then under the pointer, and with the focus.
inline constexpr UINT16 kBootMenuButtonHover = 3210;
inline constexpr UINT16 kBootMenuButtonFocused = 3211;
inline constexpr UINT16 kPrevious = 3212;  // Then under the pointer, and with the focus.
inline constexpr UINT16 kPreviousHover = 3213;
inline constexpr UINT16 kPreviousFocused = 3214;
inline constexpr UINT16 kNext = 3215;
inline constexpr UINT16 kNextHover = 3216;
inline constexpr UINT16 kNextFocused = 3217;
inline constexpr UINT16 kToolbarSeparator = 3218;
inline constexpr UINT16 kFanLabel = 3219;
// The tuning dial of each mode, and the small picture of the mode, which sits in the dial's middle.
inline constexpr UINT16 kFirstTuningDial = 1800;
inline constexpr UINT16 kFirstTuningMode = 1796;
}  // namespace easy_image

// A box at its place.
#define EASY_BOX(key, left, top, width, height)                                                  \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, { \
    key, { Property::Height, height }                                                            \
  }

// A section of the page: its plate at its place.
#define EASY_SECTION(key, left, top, width, height, plate)                                            \
  EASY_BOX(key, left, top, width, height), {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, plate}}, EndOfNode(key)

// A button drawn by its pictures, at rest, under the pointer and with the focus.
#define EASY_PICTURE_BUTTON(key, normal, hover, focused)                                                               \
  {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, {key, {Property::ImageIndex, normal}},                    \
      {key, {Property::HoverImagePackage, kDefaultImagePackageGuid}}, {key, {Property::HoverImageIndex, hover}},       \
      {key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}}, {key, {Property::FocusedImageIndex, focused}}, \
      {key, {Property::HoverFocusedImagePackage, kDefaultImagePackageGuid}}, {                                         \
    key, { Property::HoverFocusedImageIndex, focused }                                                                 \
  }

// A picture of the package at its place.
#define EASY_IMAGE(key, left, top, width, height, picture)                                            \
  EASY_BOX(key, left, top, width, height), {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, picture}}, {key, {Property::Focusable, 0}}, EndOfNode(key)

// A text that a row container places.
#define EASY_LINE(key, width, height, size, colour)                                                           \
  {key, {Property::Width, width}}, {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}}, \
      {key, {Property::FontSize, size}}, {key, {Property::TextColor, colour}},                                \
      {key, {Property::VerticalTextAlignment, 1}}, EndOfNode(key)

// A text at its place.
#define EASY_TEXT(key, left, top, width, height, size, colour)                                                        \
  EASY_BOX(key, left, top, width, height), {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, size}}, \
      {key, {Property::TextColor, colour}}, {key, {Property::VerticalTextAlignment, 1}}, EndOfNode(key)

// The colours of a text button in each state; the pointer and the focus light it up alike.
#define EASY_BUTTON_COLOURS(key)                                                                               \
  {key, {Property::Font, kMainFontGuid}}, {key, {Property::TextColor, easy_look::kText}},                      \
      {key, {Property::FocusedTextColor, kAccent}}, {key, {Property::HoverTextColor, kAccent}},                \
      {key, {Property::HoverFocusedTextColor, kAccent}},                                                       \
      {key, {Property::DisabledTextColor, easy_look::kDisabledText}}, {key, {Property::Background, 0}},        \
      {key, {Property::FocusedBackground, easy_look::kButtonHot}},                                             \
      {key, {Property::HoverBackground, easy_look::kButtonHot}},                                               \
      {key, {Property::HoverFocusedBackground, easy_look::kButtonHot}}, {key, {Property::TextAlignment, 1}}, { \
    key, { Property::VerticalTextAlignment, 1 }                                                                \
  }

// A button's icon, the same in every state.
#define EASY_ICON(key, picture)                                                                                      \
  {key, {Property::IconPackage, kDefaultImagePackageGuid}}, {key, {Property::IconIndex, picture}},                   \
      {key, {Property::FocusedIconPackage, kDefaultImagePackageGuid}}, {key, {Property::FocusedIconIndex, picture}}, \
      {key, {Property::HoverIconPackage, kDefaultImagePackageGuid}}, {key, {Property::HoverIconIndex, picture}},     \
      {key, {Property::HoverFocusedIconPackage, kDefaultImagePackageGuid}}, {                                        \
    key, { Property::HoverFocusedIconIndex, picture }                                                                \
  }
