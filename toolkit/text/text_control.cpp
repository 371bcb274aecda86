#include "toolkit/text/text_control.h"

#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>

#include "platform/text.h"
#include "toolkit/core/view.h"
#include "toolkit/text/font_table.h"

namespace {

constexpr int kFittedHeightPadding = 4;
constexpr int kShadowSizeBeyondOffset = 2;

void Blur(SkPaint& paint, int radius, uint32_t style) {
  const auto known_style = style <= kLastEnum_SkBlurStyle ? static_cast<SkBlurStyle>(style) : kNormal_SkBlurStyle;
  paint.setMaskFilter(SkBlurMaskFilter::Make(known_style, SkBlurMaskFilter::ConvertRadiusToSigma(radius)));
}

}  // namespace

CTextControl::CTextControl(CView& view) : CControl(view) {
  if (CView* parent = view.GetParent()) parent->NotifyLayoutChildAdded(view);
}

void CTextControl::SetText(std::u16string_view text) {
  text = BoundedText(text.data(), text.size());
  if (text.empty() && text_.empty()) return;
  text_ = text;
  const Ref view = GetView();
  if (!view) return;
  FitView(*view);
  view->Invalidate();
}

void CTextControl::Draw(SkCanvas& canvas) {
  const CView& view = *GetView();
  SkPaint paint = MakePaint();
  paint.setColor(view.GetForegroundColor());
  if (blur) Blur(paint, blur_radius, view.Options().blur_style);

  const SkRect rect = TextRect(view.GetWidth(), view.GetHeight());
  if (view.HasShadow()) DrawShadow(canvas, rect);
  Fill(text_box_, Mode(), paint, rect);
  Align(text_box_);
  text_box_.Draw(canvas);
  if (text_box_.GetText().empty() && caret_visible) DrawLoneCaret(canvas, paint);
}

LineMode CTextControl::Mode() const {
  if (multi_line) return word_wrap ? LineMode::MultiLineWords : LineMode::MultiLineCharacters;
  return word_wrap ? LineMode::SingleLineWords : LineMode::SingleLineCharacters;
}

SkPaint CTextControl::MakePaint() const {
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  paint.setTypeface(ChooseTypeface(font_id));
  if (font_size > 0) paint.setTextSize(font_size);
  return paint;
}

SkRect CTextControl::TextRect(int width, int height) const {
  return SkRect::MakeXYWH(left_offset + margin_x, margin_y, width - 2 * margin_x - right_inset, height - 2 * margin_y);
}

void CTextControl::Fill(CTextBox& text_box, LineMode mode, const SkPaint& paint, const SkRect& rect) const {
  text_box.box = rect;
  text_box.mode = mode;
  text_box.spacing_mul = line_spacing_mul;
  text_box.spacing_add = line_spacing_add;
  text_box.caret_visible = caret_visible;
  text_box.caret_index = caret_index;
  text_box.SetText(text_, paint);
}

void CTextControl::Align(CTextBox& text_box) const {
  SkRect& rect = text_box.box;
  switch (vertical_align) {
    case TextVerticalAlign::Top: text_box.align = BlockAlign::Top; break;
    case TextVerticalAlign::Lowered:
      text_box.align = BlockAlign::Bottom;
      rect.fTop += (rect.height() - text_box.GetTextHeight()) / 2;
      break;
    case TextVerticalAlign::Bottom: rect.fTop = rect.bottom() - text_box.GetTextHeight(); break;
  }

  if (horizontal_align == TextHorizontalAlign::Left) return;
  const int view_width = GetView()->GetWidth();
  const int text_width = text_box.GetTextWidth();
  const int view_center = view_width / 2;
  rect.fLeft =
      horizontal_align == TextHorizontalAlign::Center ? view_center - text_width / 2.0f : view_width - text_width;
}

void CTextControl::FitView(CView& view) {
  const ViewOptions options = view.Options();
  const bool fit_height = options.auto_size || options.auto_height;
  const bool fit_width = options.auto_size || (options.auto_width && !options.auto_height);
  if (!fit_height && !fit_width) return;

  // A view that takes its width from the text wraps it at the parent's; any other at its own, margins included.
  const CView& room = view.GetParent() ? *view.GetParent() : view;
  const int wrap_width = options.auto_size ? room.GetWidth() : view.GetWidth() + 2 * margin_x;
  Fill(text_box_, Mode(), MakePaint(), TextRect(wrap_width, room.GetHeight()));
  if (fit_height) text_box_.align = BlockAlign::Bottom;

  const int shadow = view.HasShadow() ? 2 * shadow_size : 0;
  if (fit_height)
    view.SetHeight(static_cast<int>(text_box_.GetTextHeight()) + 2 * margin_y + kFittedHeightPadding + shadow);
  if (fit_width) view.SetWidth(text_box_.GetTextWidth() + 2 * margin_x - right_inset + shadow);
}

void CTextControl::DrawLoneCaret(SkCanvas& canvas, const SkPaint& paint) const {
  SkPaint::FontMetrics metrics;
  paint.getFontMetrics(&metrics);
  const float x = left_offset + margin_x;
  const float baseline = margin_y - metrics.fAscent;
  canvas.drawLine(x, baseline, x, baseline - CTextBox::kCaretHeight, paint);
}

void CTextControl::DrawShadow(SkCanvas& canvas, const SkRect& rect) const {
  const int offset = shadow_size - kShadowSizeBeyondOffset;
  SkPaint paint = MakePaint();
  paint.setColor(shadow_color);
  Blur(paint, offset, kNormal_SkBlurStyle);

  CTextBox shadow;
  Fill(shadow, multi_line ? LineMode::MultiLineWords : LineMode::SingleLineWords, paint, rect);
  Align(shadow);
  shadow.box.offset(offset, offset);
  shadow.Draw(canvas);
}
