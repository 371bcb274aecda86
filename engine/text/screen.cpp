#include "engine/text/screen.h"

#include <algorithm>

#include "engine/text/glyphs.h"
#include "engine/text/text_layout.h"

namespace {

// How far right of a box, and how far below it, its shadow falls.
constexpr size_t kShadowColumns = 2;
constexpr size_t kShadowRows = 1;
constexpr UINT8 kShadowAttribute = TextAttribute(EFI_BLACK, EFI_BLACK);

}  // namespace

void InitScreenBuffer() { gActiveScreen.fill(kBlankCell); }

void ClearScreen() {
  InitScreenBuffer();
  ClearConsole();
  MarkScreenDirty();
}

SavedScreen SaveScreen() { return std::make_unique<SCREEN_BUFFER>(gActiveScreen); }

void RestoreScreen(SavedScreen saved) {
  if (!saved) return;
  gActiveScreen = *saved;
  ForgetFlushedScreen();
  MarkScreenDirty();
  FlushScreenBuffer();
}

void DrawString(size_t column, size_t row, std::u16string_view text, UINT8 attribute) {
  const size_t page_end = gScreenRows * gScreenColumns;
  if (row >= gScreenRows || column >= page_end) return;

  UINT8 current = attribute;
  for (size_t cell = row * gScreenColumns + column; !text.empty() && cell < page_end;) {
    if (const auto escape = ParseColorEscape(text)) {
      current = escape->ApplyTo(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const size_t end = std::min(cell + CharacterCells(text.front()), page_end);
    if (end > cell) gActiveScreen[cell].character = text.front();
    const UINT8 color = current != kKeepAttribute ? current : attribute;
    for (; cell < end; ++cell) {
      if (color != kKeepAttribute) gActiveScreen[cell].attribute = color;
    }
    text.remove_prefix(1);
  }
}

void DrawMultiLineText(size_t column, size_t row, size_t width, size_t max_lines, std::u16string_view text,
                       UINT8 attribute) {
  const auto lines = WrapString(text, width);
  for (size_t i = 0; i < std::min(lines.size(), max_lines); ++i) DrawString(column, row + i, lines[i], attribute);
}

void DrawAlignedString(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                       UINT8 attribute) {
  const size_t span = right - std::min(left, right);
  const size_t spare = span - std::min(TextCells(text), span);
  if (alignment == TextAlignment::Right) left += spare;
  if (alignment == TextAlignment::Center) {
    left += spare / 2;
    text = text.substr(0, CharsFittingWidth(text, span));
  }
  DrawString(left, row, text, attribute);
}

void FillScreenArea(ScreenArea area, UINT8 attribute) {
  if (area.column >= gScreenColumns || area.row >= gScreenRows) return;
  const size_t width = std::min(area.width, gScreenColumns - 1 - area.column);
  const size_t height = std::min(area.height, gScreenRows - 1 - area.row);

  for (size_t row = area.row; row < area.row + height; ++row) {
    const size_t start = row * gScreenColumns + area.column;
    std::fill_n(&gActiveScreen[start], width, ScreenCell{u' ', attribute});
    // A wide glyph just left of the area would cover its first cell.
    if (area.column == 0) continue;
    char16_t& neighbour = gActiveScreen[start - 1].character;
    if (IsWideCharacter(neighbour)) neighbour = u' ';
  }
}

void DrawBox(ScreenArea area) {
  if (area.height == 0 || area.width < 2 || area.row >= gScreenRows) return;
  const size_t inner_width = std::min(area.width - 2, gScreenColumns);
  const size_t bottom = area.row + std::min(area.height - 1, gScreenRows);
  const auto draw_edge = [&](size_t row, char16_t left_corner, char16_t right_corner) {
    DrawString(area.column, row, left_corner + std::u16string(inner_width, BOXDRAW_HORIZONTAL) + right_corner,
               kKeepAttribute);
  };

  draw_edge(area.row, BOXDRAW_DOWN_RIGHT, BOXDRAW_DOWN_LEFT);
  draw_edge(bottom, BOXDRAW_UP_RIGHT, BOXDRAW_UP_LEFT);
  for (size_t row = area.row + 1; row < bottom; ++row) {
    DrawString(area.column, row, {&BOXDRAW_VERTICAL, 1}, kKeepAttribute);
    DrawString(area.column + inner_width + 1, row, {&BOXDRAW_VERTICAL, 1}, kKeepAttribute);
  }
}

void DrawShadowedBox(ScreenArea area, UINT8 attribute, bool border, bool shadow) {
  if (shadow) {
    FillScreenArea({area.column + kShadowColumns, area.row + kShadowRows, area.width, area.height}, kShadowAttribute);
  }
  FillScreenArea(area, attribute);
  if (border) DrawBox(area);
}
