// The looks that the front page, the boot pages, the boot menu and the language list share: a dark screen around the
// accent colour, light texts, and tiles and rows whose focus takes the accent. Sizes are those of the 1024 x 768
// design; the layout tables scale them to the screen.
#pragma once

#include "gui/menu/menu_types.h"
#include "gui/pages/page_images.h"
#include "resources/fonts.h"
#include "resources/images.h"

namespace look {

inline constexpr UINT32 kAccent = 0xff1cecfe;
inline constexpr UINT32 kScreen = 0xff070d11;
inline constexpr UINT32 kTitle = 0xffffffff;
inline constexpr UINT32 kText = 0xffe6f4f7;
inline constexpr UINT32 kQuietText = 0xff8fa5ae;
inline constexpr UINT32 kFocusedText = 0xff06141a;
inline constexpr UINT32 kTile = 0xff13222a;
inline constexpr UINT32 kTileHover = 0xff1f3a46;
inline constexpr UINT32 kTileFocused = 0xff0e6c78;
inline constexpr UINT32 kRow = 0xff101c22;
inline constexpr UINT32 kRowHover = 0xff1f3a46;
inline constexpr UINT32 kDimmer = 0xff000000;
inline constexpr UINT32 kDimmerAlpha = 70;
inline constexpr UINT32 kBand = 0xff2b2c2d;
inline constexpr UINT32 kSeparator = 0xff777777;
inline constexpr UINT32 kButtonFace = 0xff3a3b3d;
inline constexpr UINT32 kButtonHover = 0xff4a5a60;
inline constexpr UINT32 kSoftAccent = 0xcc1cecfe;

}  // namespace look

// A list whose value is the tags of its entries in order.
inline constexpr ValueType kTagOrder = static_cast<ValueType>(ValueStyle::List);

// Rows of a layout table, for one node key each.
#define PAGE_ROOT(key)                                                                   \
  {key, {Property::Left, 0}}, {key, {Property::Top, 0}}, {key, {Property::Width, 1024}}, \
      {key, {Property::Height, 768}}, {key, {Property::Background, look::kScreen}}, EndOfNode(key)

#define PAGE_BACKDROP(key)                                                                       \
  {key, {Property::Left, 0}}, {key, {Property::Top, 0}}, {key, {Property::Width, 1024}},         \
      {key, {Property::Height, 768}}, {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, page_image::kBackdrop}}, {key, {Property::Focusable, 0}}, EndOfNode(key)

#define PAGE_TEXT(key, left, top, width, height, size, color)                                                       \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},                      \
      {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, size}}, \
      {key, {Property::TextColor, color}}, EndOfNode(key)

// A row of a list: its text beside an icon, a quiet surface that lightens under the pointer and takes the accent with
// the focus.
#define PAGE_LIST_ROW(key, width, height, icon)                                                                      \
  {key, {Property::Width, width}}, {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}},        \
      {key, {Property::FontSize, 20}}, {key, {Property::TextColor, look::kText}},                                    \
      {key, {Property::FocusedTextColor, look::kFocusedText}}, {key, {Property::HoverTextColor, look::kText}},       \
      {key, {Property::HoverFocusedTextColor, look::kFocusedText}}, {key, {Property::Background, look::kRow}},       \
      {key, {Property::FocusedBackground, look::kAccent}}, {key, {Property::HoverBackground, look::kRowHover}},      \
      {key, {Property::HoverFocusedBackground, look::kSoftAccent}}, {key, {Property::TextAlignment, 0}},             \
      {key, {Property::VerticalTextAlignment, 1}}, {key, {Property::IconPlacement, 1}},                              \
      {key, {Property::IconSize, 32}}, {key, {Property::IconPackage, kDefaultImagePackageGuid}},                     \
      {key, {Property::IconIndex, icon}}, {key, {Property::FocusedIconPackage, kDefaultImagePackageGuid}},           \
      {key, {Property::FocusedIconIndex, icon}}, {key, {Property::HoverIconPackage, kDefaultImagePackageGuid}},      \
      {key, {Property::HoverIconIndex, icon}}, {key, {Property::HoverFocusedIconPackage, kDefaultImagePackageGuid}}, \
      {key, {Property::HoverFocusedIconIndex, icon}}, EndOfNode(key)

// The one look of the dialog buttons.
#define PAGE_DIALOG_BUTTON(key, left, top, width, height)                                                           \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},                      \
      {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, 14}},   \
      {key, {Property::TextAlignment, 1}}, {key, {Property::VerticalTextAlignment, 1}},                             \
      {key, {Property::TextColor, look::kText}}, {key, {Property::FocusedTextColor, look::kFocusedText}},           \
      {key, {Property::HoverTextColor, look::kText}}, {key, {Property::HoverFocusedTextColor, look::kFocusedText}}, \
      {key, {Property::Background, look::kButtonFace}}, {key, {Property::FocusedBackground, look::kAccent}},        \
      {key, {Property::HoverBackground, look::kButtonHover}},                                                       \
      {key, {Property::HoverFocusedBackground, look::kSoftAccent}}, EndOfNode(key)
