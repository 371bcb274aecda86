#include "engine/popups/popup.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/text/text_layout.h"

namespace {

// What a box that is too wide for the screen leaves free.
constexpr size_t kOversizeMargin = 10;

constexpr size_t kTitleRows = 2;

// The two borders, and a blank inside each.
constexpr size_t kTextMargin = 4;

std::u16string Shorten(std::u16string_view text, size_t cells) {
  constexpr std::u16string_view kDots = u"...";
  if (TextCells(text) <= cells) return std::u16string(text);
  if (cells < kDots.size()) return std::u16string(CutToCells(text, cells));
  return std::u16string(CutToCells(text, cells - kDots.size())).append(kDots);
}

void DrawFramed(const Popup& popup) {
  const ScreenArea box = popup.Area();
  const size_t below = box.row + box.height;

  // The help and the border under it end above the screen's last row, which cannot be filled.
  auto help = popup.help.empty() ? std::vector<std::u16string_view>() : SplitLines(popup.help);
  help.resize(std::min(help.size(), gScreenRows - std::min(below + 2, gScreenRows)));

  const size_t title_rows = popup.title.empty() || box.row < kTitleRows ? 0 : kTitleRows;
  const size_t help_rows = help.empty() ? 0 : help.size() + 1;
  const ScreenArea whole = {box.column, box.row - title_rows, box.width, title_rows + box.height + help_rows};
  FillScreenArea(whole, popup.attribute);
  DrawBox(whole);
  if (title_rows != 0) {
    popup.DrawPopupText(popup.title, box.row - 1);
    popup.DrawSeparator(box.row);
  }
  if (help_rows != 0) popup.DrawSeparator(below - 1);
  for (size_t i = 0; i < help.size(); ++i) popup.DrawPopupText(help[i], below + i);
  MarkRowsDirty(whole.row, whole.row + whole.height - 1);
}

}  // namespace

ScreenArea Popup::Area() const {
  const size_t columns = width < gScreenColumns ? width : gScreenColumns - kOversizeMargin;
  const size_t rows = std::min(height, gScreenRows);
  return {(gScreenColumns - columns) / 2, (gScreenRows - rows) / 2, columns, rows};
}

void Popup::Draw() const {
  if (style == Style::Framed) return DrawFramed(*this);
  const ScreenArea box = Area();
  DrawShadowedBox(box, attribute, /*border=*/true, /*shadow=*/true);
  DrawPopupText(title, box.row);
  MarkRowsDirty(box.row, box.row + box.height);
}

void Popup::DrawPopupText(std::u16string_view text, size_t row) const {
  if (text.empty()) return;
  const size_t room = std::max(Area().width, kTextMargin) - kTextMargin;
  DrawAlignedString(0, gScreenColumns, row, TextAlignment::Center, u' ' + Shorten(text, room) + u' ', kKeepAttribute);
}

void Popup::DrawSeparator(size_t row) const {
  const ScreenArea box = Area();
  const std::u16string line(box.width - 2, BOXDRAW_HORIZONTAL);
  DrawString(box.column, row, BOXDRAW_VERTICAL_RIGHT + line + BOXDRAW_VERTICAL_LEFT, attribute);
}

UINT8 BoardPopupAttribute() {
  const ColorSettings colors = GetColorSettingsHook();
  return colors.popup_foreground | colors.popup_background;
}

std::u16string_view CutToCells(std::u16string_view text, size_t cells) {
  return text.substr(0, CharsFittingWidth(text, cells));
}

size_t WidestLine(std::u16string_view text) {
  size_t widest = 0;
  for (const std::u16string_view line : SplitLines(text)) widest = std::max(widest, TextCells(line));
  return widest;
}
