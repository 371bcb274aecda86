// Lays a text out in a rectangle and draws it, with a caret. Every index counts code units of the text without its
// colour sequences.
#pragma once

#include <SkPaint.h>
#include <SkRect.h>

#include <span>

#include "platform/key_action.h"
#include "toolkit/text/colored_text.h"

class SkCanvas;

enum class LineMode { SingleLineWords, MultiLineWords, SingleLineCharacters, MultiLineCharacters };
enum class BlockAlign { Top, Center, Bottom };

class CTextBox {
 public:
  static constexpr size_t kMaxLines = 50;
  static constexpr float kCaretHeight = 16;

  struct Line {
    size_t start;
    size_t end;  // Before the line feed or space at which it was broken.
    int baseline;
  };

  SkRect box = SkRect::MakeEmpty();
  float spacing_mul = 1;
  float spacing_add = 0;
  LineMode mode = LineMode::MultiLineWords;
  BlockAlign align = BlockAlign::Top;
  bool caret_visible = false;
  size_t caret_index = 0;

  // Both are copied.
  void SetText(std::u16string_view text, const SkPaint& paint);
  std::u16string_view GetText() const { return text_.characters; }
  const SkPaint& GetPaint() const { return paint_; }

  // An empty text has one line, a box without width none.
  int CountLines() const;
  float GetTextHeight() const { return CountLines() * LineAdvance(); }
  int GetTextWidth() const;  // As one line.

  void Draw(SkCanvas& canvas);

  // The first kMaxLines of the last Draw. A final line feed is followed by an empty one.
  std::span<const Line> GetLines() const { return lines_; }
  // The place on one of those lines that is nearest to `x`, which counts from the line's start.
  size_t GetCaretIndexAtX(size_t line, int x) const;
  // Where a caret at `x` lands when the key Up or Down takes it to `line`.
  size_t GetIndexAtX(KeyAction direction, size_t line, int x) const;

 private:
  float LineAdvance() const { return paint_.getTextSize() * spacing_mul + spacing_add; }
  bool BreaksAtWords() const { return mode == LineMode::SingleLineWords || mode == LineMode::MultiLineWords; }
  bool IsMultiLine() const { return mode == LineMode::MultiLineWords || mode == LineMode::MultiLineCharacters; }
  size_t BreakAfter(size_t start, bool at_words) const;
  size_t VisibleEnd(size_t end) const;
  int WidthBetween(size_t start, size_t end) const;
  size_t FirstIndexReaching(const Line& line, int x) const;
  float LineLeft() const;
  float BlockTop() const;
  void Record(const Line& line);
  void DrawCharacters(SkCanvas& canvas, size_t start, size_t end, float baseline) const;
  void DrawCaret(SkCanvas& canvas, const Line& line, float baseline) const;

  ColoredText text_;
  SkPaint paint_;
  std::vector<Line> lines_;
};
