// The box that every popup of the text screen is drawn in, centred on the screen.
#pragma once

#include <string>
#include <string_view>

#include "engine/text/screen.h"

// The chosen button, menu item or field.
inline constexpr UINT8 kHighlightAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);

struct Popup {
  enum class Style {
    Shadowed,  // The title lies on the top border.
    Framed,    // The title is in a compartment above the box, and the help in one below it.
  };

  // Where the box lies, without the compartments.
  ScreenArea Area() const;

  // The popup's background under another text colour.
  UINT8 WithForeground(UINT8 foreground) const { return (attribute & 0xF0) | foreground; }

  // Draws the empty box into the page and marks its rows for the next flush.
  void Draw() const;

  // One centred line with a blank on each side, shortened so as to stay between the borders.
  void DrawPopupText(std::u16string_view text, size_t row) const;

  // A line across the box that joins its borders.
  void DrawSeparator(size_t row) const;

  Style style = Style::Shadowed;
  UINT8 attribute = 0;
  size_t width = 0;  // Borders included.
  size_t height = 0;
  std::u16string title;
  std::u16string help;
};

// The board's colours for menus and forms.
UINT8 BoardPopupAttribute();

// As much of `text` as fits.
std::u16string_view CutToCells(std::u16string_view text, size_t cells);

// The cells of the widest line.
size_t WidestLine(std::u16string_view text);
