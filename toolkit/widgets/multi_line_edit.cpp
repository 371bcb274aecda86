#include "toolkit/widgets/multi_line_edit.h"

#include <SkCanvas.h>

#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/view.h"
#include "toolkit/host.h"
#include "toolkit/text/line_breaking.h"

namespace {

constexpr float kLineSpacingMultiplier = 1;
constexpr float kLineSpacingAddition = 26;
constexpr int kLineReach = 5;  // A click this far below a line still lands on it.
constexpr uint32_t kLineLimitResult = 30;

}  // namespace

CMultiLineEdit::CMultiLineEdit(CView& view) : CTextEditor(view) {
  CTextControl& control = GetTextControl();
  control.caret_visible = true;
  control.line_spacing_mul = kLineSpacingMultiplier;
  control.line_spacing_add = kLineSpacingAddition;
  frame.border_color = 0;
}

void CMultiLineEdit::ApplyProperties(PropertyList properties) {
  CTextEditor::ApplyProperties(properties);
  CTextControl& control = GetTextControl();
  // Wrapped this much short of the right edge, as far from it as the text starts from the left.
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::MarginX || record.Id() == Property::TextLeft)
      control.right_inset += 2 * record.AsInt();
  }
  GetTextView().Invalidate();
}

void CMultiLineEdit::SetDisplayValue(Value value) {
  const Ref view = GetView();
  TakeDisplayValue(std::move(value));
  backup_text_.clear();
  // A shorter text must not leave the caret beyond its end.
  caret_ = std::min(caret_, edit_text_ ? edit_text_->size() : 0);
  CTextControl& control = GetTextControl();
  control.caret_index = caret_;
  control.SetText(text_.value_or(u""));
  FitFrameToText();
}

void CMultiLineEdit::RefreshVisualState() { ShowStateColors(false); }

void CMultiLineEdit::OnPointerUpOutside(const PointerEvent&) {
  if (IsDisabledOrHidden()) return;
  StopKeyboardOutside();
}

void CMultiLineEdit::OnClick(const PointerEvent&) {
  if (IsDisabledOrHidden()) return;
  const Ref view = GetView();
  const SkIPoint pointer = CApplication::GetInstance().PointerPosition();
  const CView& text = GetTextView();
  PlaceCaret({pointer.x() - text.GetAbsoluteX(), pointer.y() - text.GetAbsoluteY()});
  ShowEditText();
  StartOnScreenKeyboard(KeyboardInput::Text);
  RefreshVisualState();
}

void CMultiLineEdit::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  GetTextControl().caret_visible = true;
  GetTextView().Invalidate();
  RefreshVisualState();
}

void CMultiLineEdit::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  if (edit_text_ && !edit_text_->empty()) display_value_ = *edit_text_;
  GetTextControl().caret_visible = false;
  GetTextView().Invalidate();
  RefreshVisualState();
  StopOnScreenKeyboard();
}

bool CMultiLineEdit::OnKey(KeyAction key) {
  const Ref view = GetView();
  const size_t length = edit_text_ ? edit_text_->size() : 0;
  bool inserted = false;
  switch (key) {
    case KeyAction::Left:
      if (length != 0 && caret_ != 0) --caret_;
      break;
    case KeyAction::Right:
      if (caret_ < length) ++caret_;
      break;
    case KeyAction::Up:
    case KeyAction::Down: MoveVertically(key); break;
    case KeyAction::Tab: return false;
    case KeyAction::Backspace:
      if (caret_ != 0 && caret_ <= length) edit_text_->erase(--caret_, 1);
      break;
    default:
      if (GetLastKeyScan() != SCAN_NULL || length >= max_length_) break;
      if (!Insert()) return false;
      inserted = true;
      break;
  }
  if (!edit_text_) return true;
  ShowEditText();
  // Only the character that has just gone in can have made the text too long.
  if (inserted && CountLines() > kMaxLines) {
    --caret_;
    *edit_text_ = backup_text_;
    ShowEditText();
    ShowMessagePage(str::kWarningTitle, str::kLineLimit, kLineLimitResult);
  }
  return true;
}

bool CMultiLineEdit::Insert() {
  char16_t character = GetLastKeyChar();
  if (character == u'\r') character = u'\n';
  // A line feed is the one control character that a text holds; Shift+Tab and the like carry others.
  if (character == 0 || (character < u' ' && character != u'\n')) return false;
  if (!edit_text_) return true;
  backup_text_ = *edit_text_;
  edit_text_->insert(caret_, 1, character);
  ++caret_;
  return true;
}

void CMultiLineEdit::ShowEditText() {
  if (!edit_text_) return;
  CTextControl& control = GetTextControl();
  control.caret_index = caret_;
  control.SetText(*edit_text_);
  // Lays the text out as the next paint will, without pixels.
  const CView& view = GetTextView();
  SkCanvas canvas(std::max(view.GetWidth(), 1), std::max(view.GetHeight(), 1));
  control.Draw(canvas);
}

int CMultiLineEdit::CountLines() const {
  const CTextBox& box = GetTextControl().GetTextBox();
  const bool ends_in_break = edit_text_ && !edit_text_->empty() && edit_text_->back() == u'\n';
  return box.CountLines() + (ends_in_break ? 1 : 0);
}

std::optional<size_t> CMultiLineEdit::CaretLine() const {
  const auto lines = GetTextControl().GetTextBox().GetLines();
  for (size_t line = 0; line < lines.size(); ++line) {
    if (lines[line].end >= caret_) return line;
  }
  return std::nullopt;
}

void CMultiLineEdit::MoveVertically(KeyAction key) {
  if (!edit_text_) return;
  ShowEditText();
  const CTextBox& box = GetTextControl().GetTextBox();
  const auto lines = box.GetLines();
  const auto line = CaretLine();
  if (!line) return;
  const bool up = key == KeyAction::Up;
  if (up ? *line == 0 : *line + 1 >= lines.size()) return;
  const size_t start = lines[*line].start;
  const int x = MeasureTextWidth(box.GetText().substr(start, caret_ - start), box.GetPaint());
  caret_ = box.GetIndexAtX(key, up ? *line - 1 : *line + 1, x);
}

void CMultiLineEdit::PlaceCaret(SkIPoint in_text) {
  if (!edit_text_ || GetTextControl().GetText().empty()) return;
  ShowEditText();
  const CTextBox& box = GetTextControl().GetTextBox();
  SkPaint::FontMetrics metrics;
  box.GetPaint().getFontMetrics(&metrics);
  const auto lines = box.GetLines();
  for (size_t line = 0; line < lines.size(); ++line) {
    if (lines[line].baseline + metrics.fDescent < in_text.y() - kLineReach) continue;
    caret_ = box.GetCaretIndexAtX(line, in_text.x() - static_cast<int>(box.box.left()));
    return;
  }
  caret_ = edit_text_->size();
}
