// The looks that the dialog pages share: the dimmed screen behind them, the band that carries them, their texts and
// their buttons. Sizes are those of the 1024 x 768 design; the layout tables scale them to the screen.
#pragma once

#include "gui/menu/menu_types.h"
#include "resources/fonts.h"

namespace dialog_look {

inline constexpr UINT32 kAccent = 0xff1cecfe;
inline constexpr UINT32 kSoftAccent = 0xcc1cecfe;
inline constexpr UINT32 kDimmer = 0xff000000;
inline constexpr UINT32 kDimmerAlpha = 70;
inline constexpr UINT32 kBand = 0xff2b2c2d;
inline constexpr UINT32 kText = 0xffffffff;
inline constexpr UINT32 kQuietText = 0xffc9d1d6;
inline constexpr UINT32 kSeparator = 0xff777777;
inline constexpr UINT32 kButtonFace = 0xff3a3b3d;
inline constexpr UINT32 kButtonHover = 0xff4a5a60;
inline constexpr UINT32 kFocusedText = 0xff06141a;
inline constexpr UINT32 kFieldFill = 0xff1f2021;

inline constexpr UINT32 kTitleSize = 18;
inline constexpr UINT32 kTextSize = 14;

inline constexpr UINT32 kScreenWidth = 1024;
inline constexpr UINT32 kScreenHeight = 768;
// The option popup and the edit box are a little taller than the screen, as designed.
inline constexpr UINT32 kTallPageHeight = 786;
inline constexpr UINT32 kBandTop = 229;
inline constexpr UINT32 kBandHeight = 350;

}  // namespace dialog_look

// The item data of a dialog's text or button: the menu tree calls the button's callback as the data's first one.
inline std::unique_ptr<ITEM_DATA> DialogItemData(const PAGE_RECORD& record) {
  auto data = std::make_unique<ITEM_DATA>();
  data->on_change = record.callback;
  return data;
}

// Rows of a layout table, for one node key each.
#define DIALOG_DIMMER(key)                                                                                        \
  {key, {Property::Left, 0}}, {key, {Property::Top, 0}}, {key, {Property::Width, dialog_look::kScreenWidth}},     \
      {key, {Property::Height, dialog_look::kScreenHeight}}, {key, {Property::Background, dialog_look::kDimmer}}, \
      {key, {Property::Alpha, dialog_look::kDimmerAlpha}}, EndOfNode(key)

#define DIALOG_BAND(key, height)                                                              \
  {key, {Property::Left, 0}}, {key, {Property::Top, dialog_look::kBandTop}},                  \
      {key, {Property::Width, dialog_look::kScreenWidth}}, {key, {Property::Height, height}}, \
      {key, {Property::Background, dialog_look::kBand}}, EndOfNode(key)

#define DIALOG_TEXT(key, left, top, width, height, size, color)                                                     \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},                      \
      {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, size}}, \
      {key, {Property::TextColor, color}}, EndOfNode(key)

// The one look of every dialog button: a quiet face that lightens under the pointer and takes the accent with the
// focus.
#define DIALOG_BUTTON(key, left, top, width, height)                                                 \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},       \
      {key, {Property::Height, height}}, {key, {Property::Font, kMainFontGuid}},                     \
      {key, {Property::FontSize, dialog_look::kTextSize}}, {key, {Property::TextAlignment, 1}},      \
      {key, {Property::VerticalTextAlignment, 1}}, {key, {Property::TextColor, dialog_look::kText}}, \
      {key, {Property::FocusedTextColor, dialog_look::kFocusedText}},                                \
      {key, {Property::HoverTextColor, dialog_look::kText}},                                         \
      {key, {Property::HoverFocusedTextColor, dialog_look::kFocusedText}},                           \
      {key, {Property::Background, dialog_look::kButtonFace}},                                       \
      {key, {Property::FocusedBackground, dialog_look::kAccent}},                                    \
      {key, {Property::HoverBackground, dialog_look::kButtonHover}},                                 \
      {key, {Property::HoverFocusedBackground, dialog_look::kSoftAccent}}, EndOfNode(key)
