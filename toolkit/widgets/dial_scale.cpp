#include "toolkit/widgets/dial_scale.h"

#include <SkCanvas.h>

#include <cmath>

#include "toolkit/core/screen_scale.h"
#include "toolkit/text/font_table.h"

namespace {

constexpr SkColor kMajorTickColor = 0xff1cecfe;
constexpr SkColor kMinorTickColor = 0xff5c6f7a;
constexpr SkColor kLabelColor = 0xffc3cfd6;
constexpr SkColor kValueColor = 0xffe6eef2;
constexpr int kValueTextSize = 18;
constexpr float kValueTextPlace = 0.57f;  // Of the height, down to the top of the value's text.
constexpr float kLabelGap = 20;           // From the inner end of a major tick down to its number's baseline.
constexpr float kTitleBaseline = 80;
constexpr float kFullCircle = 360;
constexpr float kFirstTickTurn = 90;  // From twelve o'clock to the place of angle 0.

// A number or the title, from `x` on.
void DrawLabel(SkCanvas& canvas, const std::u16string& text, float x, float baseline, int size, SkColor color) {
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  paint.setTypeface(ChooseTypeface(std::nullopt));
  if (size > 0) paint.setTextSize(SkIntToScalar(size));
  paint.setColor(color);
  canvas.drawText(text.data(), text.size() * sizeof(char16_t), x, baseline, paint);
}

// Where a text of `characters` glyphs starts: the glyphs are taken as half as wide as they are high.
// The lengths and text sizes are those of a dial on a 768-line screen, and shrink with the screen as the dial does.
int Scaled(int design) { return static_cast<int>(static_cast<float>(design) * gVerticalScale); }

// Whole pixels, as the dial has always placed its labels.
float LabelLeft(int width, int size, size_t characters) {
  // NOLINTNEXTLINE(bugprone-integer-division)
  return static_cast<float>((width - size * static_cast<int>(characters) / 2) / 2);
}

// Turns what is drawn next clockwise about (x, y).
void RotateAbout(SkCanvas& canvas, SkScalar degrees, SkScalar x, SkScalar y) {
  SkMatrix turn;
  turn.setRotate(degrees, x, y);
  canvas.concat(turn);
}

}  // namespace

CDialScale::CDialScale(CView& view)
    : CWidget(view),
      major_tick_color(kMajorTickColor),
      minor_tick_color(kMinorTickColor),
      label_color(kLabelColor),
      title_color(kLabelColor),
      value_text_(AddControl<CTextControl>(GetClientView())) {
  needle_ = CView::Create(&GetClientView());
  overlay_ = CView::Create(&GetClientView());
  needle_->SetBackgroundImageResource(kDefaultImagePackageGuid, image::kDialNeedle);
  overlay_->SetBackgroundImageResource(kDefaultImagePackageGuid, image::kDialCap);
  needle_->SetShowImage(true);
  overlay_->SetShowImage(true);
  view.SetBackgroundImageResource(kDefaultImagePackageGuid, image::kDialFace);
  view.SetShowImage(true);

  // Above the needle, which would otherwise cross it.
  CView& text_view = *value_text_.GetView();
  GetClientView().MoveChildToEnd(text_view);
  text_view.Options().auto_size = true;
  text_view.SetForegroundColor(kValueColor);
  value_text_.font_size = kValueTextSize;
  value_text_.multi_line = false;
  value_text_.SetText(u"0");
  text_view.SetHorizontalAlignment(Alignment::Center);
  SetDisplayValue({});
}

void CDialScale::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::DialFaceImage:
        view->SetBackgroundImageResource(record.AsGuid(), 0);
        view->SetShowImage(true);
        break;
      case Property::DialNeedleImage: needle_->SetBackgroundImageResource(record.AsGuid(), 0); break;
      case Property::DialOverlayImage: overlay_->SetBackgroundImageResource(record.AsGuid(), 0); break;
      case Property::DialStartAngle: start_angle = static_cast<float>(record.AsInt()); break;
      case Property::DialEndAngle: end_angle = static_cast<float>(record.AsInt()); break;
      default: break;
    }
  }
  TurnNeedle();
  view->Invalidate();
}

void CDialScale::SetValue(BoundValue value) {
  const bool is_signed = edit_kind_ >= ValueType::Signed8 && edit_kind_ <= ValueType::Signed64;
  if (const auto* range = std::get_if<NumericRange>(&value); range && is_signed) format_ = range->format;
  CWidget::SetValue(std::move(value));
}

void CDialScale::SetDisplayValue(Value value) {
  CWidget::SetDisplayValue(std::move(value));
  TurnNeedle();
  const Value shown = NumberValue(uint32_t{ShownValue()});
  value_text_.SetText(FormatValueText(shown, edit_kind_, format_).value_or(FormatDecimal(ShownValue())));
}

uint16_t CDialScale::ShownValue() const {
  const auto* number = std::get_if<uint64_t>(&display_value_);
  return number ? static_cast<uint16_t>(*number) : 0;
}

// The products and sums in single precision and the quotient in double, so that a needle stops at the same whole
// degree as it always has.
void CDialScale::TurnNeedle() {
  const float turned = static_cast<float>(((end_angle - start_angle) * ShownValue()) / double{kFullScale});
  const int angle = static_cast<int>(turned + start_angle + kFirstTickTurn);
  needle_->SetRotation(angle);
  overlay_->SetRotation(angle);
}

void CDialScale::OnWidthChanged() {
  CWindow::OnWidthChanged();
  const int width = GetClientView().GetWidth();
  for (CView* view : {needle_.Get(), overlay_.Get()}) {
    view->SetWidth(width);
    view->SetPivotX(width / 2);
  }
}

void CDialScale::OnHeightChanged() {
  CWindow::OnHeightChanged();
  const int height = GetClientView().GetHeight();
  for (CView* view : {needle_.Get(), overlay_.Get()}) {
    view->SetHeight(height);
    view->SetPivotY(height / 2);
  }
  value_text_.GetView()->SetTop(static_cast<int>(static_cast<float>(height) * kValueTextPlace));
}

void CDialScale::Draw(SkCanvas& canvas) {
  DrawTicks(canvas);
  DrawTitle(canvas);
}

void CDialScale::DrawTicks(SkCanvas& canvas) const {
  const CView& view = *GetView();
  const int width = view.GetWidth();
  // The centre on a whole pixel, as the dial has always drawn it.
  const SkScalar center_x = SkIntToScalar(width / 2);             // NOLINT(bugprone-integer-division)
  const SkScalar center_y = SkIntToScalar(view.GetHeight() / 2);  // NOLINT(bugprone-integer-division)
  const float outer = static_cast<float>(view.GetHeight()) * (1 - tick_radius_factor) * 0.5f;
  const float span = end_angle - start_angle;
  if (minor_step <= 0 || span < 0) return;  // Nothing to walk, or a walk without an end.
  const double label_step = span > 0 ? kFullScale * major_step / span : 0;
  double label = 0;

  SkPaint paint;
  paint.setAntiAlias(true);
  const SkAutoCanvasRestore restore(&canvas, true);
  RotateAbout(canvas, kFirstTickTurn, center_x, center_y);
  RotateAbout(canvas, start_angle, center_x, center_y);
  // The ticks lie where the steps add up to, as the dial has always drawn them.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (float angle = start_angle; angle <= end_angle; angle += minor_step) {
    const float offset = angle - start_angle;
    const bool major =
        major_step > 0 && static_cast<float>(static_cast<int>(offset / major_step)) * major_step == offset;
    const int length = Scaled(major ? major_tick_length : minor_tick_length);
    const int stroke = major ? major_tick_width : minor_tick_width;
    paint.setColor(major ? major_tick_color : minor_tick_color);
    paint.setStrokeWidth(stroke < 0 ? 0 : SkIntToScalar(stroke));
    canvas.drawLine(center_x, outer, center_x, outer + SkIntToScalar(length), paint);
    // On a full circle the last number would cover the first.
    if (major && (angle != end_angle || span != kFullCircle)) {
      const int number = std::isfinite(label) ? static_cast<int>(label) : 0;
      const std::u16string digits = FormatDecimal(number);
      const int size = Scaled(label_size);
      DrawLabel(canvas, digits, LabelLeft(width, size, digits.size()),
                outer + SkIntToScalar(Scaled(major_tick_length)) + kLabelGap * gVerticalScale, size, label_color);
      label += label_step;
    }
    RotateAbout(canvas, minor_step, center_x, center_y);
  }
}

void CDialScale::DrawTitle(SkCanvas& canvas) const {
  if (title.empty()) return;
  const int size = Scaled(title_size);
  DrawLabel(canvas, title, LabelLeft(GetView()->GetWidth(), size, title.size()), kTitleBaseline * gVerticalScale, size,
            title_color);
}
