#include "toolkit/text/text_box.h"

#include <SkCanvas.h>

#include "toolkit/text/line_breaking.h"

void CTextBox::SetText(std::u16string_view text, const SkPaint& paint) {
  text_ = ColoredText::Parse(text);
  paint_ = paint;
}

int CTextBox::CountLines() const {
  if (box.width() <= 0) return 0;
  int count = 0;
  size_t start = 0;
  do {
    start = BreakAfter(start, mode != LineMode::MultiLineCharacters);
    ++count;
  } while (start < GetText().size());
  return count;
}

int CTextBox::GetTextWidth() const { return MeasureTextWidth(GetText(), paint_); }

void CTextBox::Draw(SkCanvas& canvas) {
  lines_.clear();
  const auto text = GetText();
  if (box.width() <= 0 || text.empty()) return;

  SkPaint::FontMetrics metrics;
  paint_.getFontMetrics(&metrics);
  float baseline = BlockTop() - metrics.fAscent;
  bool caret_due = caret_visible;
  size_t end = 0;
  while (true) {
    const size_t start = std::exchange(end, BreakAfter(end, BreaksAtWords()));
    const Line line{start, VisibleEnd(end), static_cast<int>(baseline)};
    Record(line);
    if (baseline + metrics.fDescent + metrics.fLeading > 0) DrawCharacters(canvas, start, end, baseline);
    if (caret_index <= end && std::exchange(caret_due, false)) DrawCaret(canvas, line, baseline);

    baseline += LineAdvance();
    if (!IsMultiLine() || end == text.size() || baseline + metrics.fAscent >= box.bottom()) break;
  }
  if (text.back() == u'\n') Record({end, end, static_cast<int>(baseline)});
}

size_t CTextBox::GetCaretIndexAtX(size_t line, int x) const {
  if (line >= lines_.size()) return 0;
  const size_t start = lines_[line].start;
  const size_t index = FirstIndexReaching(lines_[line], x);
  const bool previous_is_nearer = index != start && WidthBetween(start, index) - x > x - WidthBetween(start, index - 1);
  return previous_is_nearer ? index - 1 : index;
}

size_t CTextBox::GetIndexAtX(KeyAction direction, size_t line, int x) const {
  if (line >= lines_.size()) return 0;
  const size_t start = lines_[line].start;
  const size_t index = FirstIndexReaching(lines_[line], x);
  const bool at_text_or_line_end = index >= GetText().size() || GetText()[index] == u'\n';
  if (WidthBetween(start, index) == x || at_text_or_line_end || direction == KeyAction::Up) return index;
  return direction == KeyAction::Down && index != 0 ? index - 1 : 0;
}

size_t CTextBox::BreakAfter(size_t start, bool at_words) const {
  return start + (at_words ? BreakLineWordWrap : BreakLineCharWrap)(GetText().substr(start), paint_, box.width());
}

size_t CTextBox::VisibleEnd(size_t end) const {
  const char16_t last = GetText()[end - 1];
  const bool broken_at_last = last == u'\n' || (last == u' ' && end < GetText().size());
  return BreaksAtWords() && broken_at_last ? end - 1 : end;
}

// The lines may stem from a longer text, which has been replaced since the last Draw.
int CTextBox::WidthBetween(size_t start, size_t end) const {
  return start < GetText().size() ? MeasureTextWidth(GetText().substr(start, end - start), paint_) : 0;
}

size_t CTextBox::FirstIndexReaching(const Line& line, int x) const {
  size_t index = line.start;
  while (index < line.end && x > WidthBetween(line.start, index)) ++index;
  return std::min(index, GetText().size());
}

float CTextBox::LineLeft() const {
  const SkPaint::Align anchor = paint_.getTextAlign();
  if (anchor == SkPaint::kLeft_Align) return box.left();
  return anchor == SkPaint::kCenter_Align ? box.centerX() : box.right();
}

float CTextBox::BlockTop() const {
  if (align == BlockAlign::Top) return box.top();
  const float spare = box.height() - (mode == LineMode::MultiLineWords ? GetTextHeight() : LineAdvance());
  return box.top() + (align == BlockAlign::Center ? spare / 2 : spare);
}

void CTextBox::Record(const Line& line) {
  if (lines_.size() < kMaxLines) lines_.push_back(line);
}

void CTextBox::DrawCharacters(SkCanvas& canvas, size_t start, size_t end, float baseline) const {
  SkPaint paint(paint_);
  paint.setTextEncoding(SkPaint::kUTF32_TextEncoding);
  float pen = LineLeft();
  for (const auto& character : MeasureCharacters(GetText().substr(start, end - start), paint_)) {
    paint.setColor(text_.ColorAt(start + character.start, paint_.getColor()));
    canvas.drawText(&character.code_point, sizeof(character.code_point), pen, baseline, paint);
    pen += character.advance;
  }
}

void CTextBox::DrawCaret(SkCanvas& canvas, const Line& line, float baseline) const {
  const bool after_break = caret_index > line.end;
  const float x = LineLeft() + (after_break ? 0 : WidthBetween(line.start, caret_index));
  const float y = baseline + (after_break ? LineAdvance() : 0);
  canvas.drawLine(x, y, x, y - kCaretHeight, paint_);
}
