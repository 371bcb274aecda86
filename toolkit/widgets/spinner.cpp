#include "toolkit/widgets/spinner.h"

#include <SkCanvas.h>

#include <algorithm>

#include "toolkit/images/image_cache.h"

namespace {

constexpr uint32_t kStartPeriod = 50;
constexpr uint32_t kFramePeriod = 33;
constexpr uint32_t kSlowPeriod = 500;
constexpr uint32_t kFanPeriod = 62;
constexpr uint16_t kDegreesPerTick = 24;
constexpr uint16_t kFullTurn = 360;

constexpr SkColor kTrackColor = 0xff23313a;
constexpr SkColor kBarColor = 0xff1cecfe;
constexpr SkColor kDisabledBarColor = 0xff4a5a63;
constexpr int kBarInset = 1;
constexpr uint64_t kWhole = 100;  // Per cent.

// Turns what is drawn next clockwise about (x, y).
void RotateAbout(SkCanvas& canvas, SkScalar degrees, SkScalar x, SkScalar y) {
  canvas.translate(x, y);
  canvas.rotate(degrees);
  canvas.translate(-x, -y);
}

}  // namespace

CSpinner::CSpinner(CView& view) : CWidget(view), tick_animation_(*this, kStartPeriod, EaseLinear, kTickAnimation) {
  tick_animation_.record.ping_pong = true;  // So that it starts again at each end.
}

void CSpinner::SetMode(uint8_t mode) {
  uint32_t& period = tick_animation_.record.duration;
  switch (mode) {
    case 0:
    case 1:
      period = kFramePeriod;
      large_frame_set_ = mode == 1;
      break;
    case 2:
    case 3: period = kFramePeriod; break;
    case 4: period = kSlowPeriod; break;
    case 5: period = kFanPeriod; break;
    default: break;
  }
}

void CSpinner::SetRunning(bool running) {
  const Ref view = GetView();
  tick_count_ = 0;
  running_ = running;
  if (running) {
    tick_animation_.Start();
  } else {
    angle_ = 0;
    tick_animation_.Stop();
  }
  view->Invalidate();
}

void CSpinner::OnAnimationProgress(uint32_t parameter, double progress) {
  if (parameter != kTickAnimation) CWidget::OnAnimationProgress(parameter, progress);
}

void CSpinner::OnAnimationEnd(uint32_t parameter) {
  if (parameter != kTickAnimation) return;
  const Ref view = GetView();
  ++tick_count_;
  if (on_tick) on_tick(tick_count_);
  angle_ = (angle_ + kDegreesPerTick) % kFullTurn;
  frame_ = (frame_ + 1) % (large_frame_set_ ? image::kLargeSpinnerFrameCount : image::kSpinnerFrameCount);
  view->Invalidate();
}

uint16_t CSpinner::GetImageIndex() const {
  if (rotating_image != 0) return rotating_image;
  if (still_image != 0) return still_image;
  const uint16_t first = large_frame_set_ ? image::kLargeSpinnerFirstFrame : image::kSpinnerFirstFrame;
  return static_cast<uint16_t>(first - frame_);
}

void CSpinner::Draw(SkCanvas& canvas) {
  CWindow::Draw(canvas);
  const CView& view = *GetView();
  const SkBitmap* picture = CImageCache::GetInstance().GetByResource(look.images.normal.package, GetImageIndex());
  if (!picture) return;  // Neither the picture nor the placeholder could be had.
  const SkAutoCanvasRestore restore(&canvas, true);
  if (rotating_image != 0 && rotate) {
    RotateAbout(canvas, angle_, SkIntToScalar(view.GetWidth() / 2), SkIntToScalar(view.GetHeight() / 2));
  }
  canvas.drawBitmapRect(*picture, SkRect::MakeIWH(view.GetWidth(), view.GetHeight()), nullptr);
}

CProgressBar::CProgressBar(CView& view) : CWidget(view), bar_(CView::Create(&GetClientView())) {
  bar_->SetBounds(kBarInset, kBarInset, 2, 0);
  view.SetBackgroundColor(kTrackColor);
  look.background_colors.disabled = kDisabledBarColor;  // A page may choose another.
}

void CProgressBar::ApplyProperties(PropertyList properties) {
  CWidget::ApplyProperties(properties);
  if (look.background_colors.normal != 0) bar_->SetBackgroundColor(look.background_colors.normal);
}

void CProgressBar::SetState(WidgetState state) {
  CWidget::SetState(state);
  const bool has_value = std::holds_alternative<uint64_t>(display_value_);
  if (state == WidgetState::Disabled ? look.background_colors.disabled != 0 : has_value) ShowBarColor();
}

void CProgressBar::SetDisplayValue(Value value, uint32_t divisor) {
  CWidget::SetDisplayValue(std::move(value));
  divisor_ = divisor;
  if (!std::holds_alternative<uint64_t>(display_value_)) return;
  bar_->SetVisible(true);
  ShowBarColor();
  UpdateBar();
}

// A disabled bar keeps its own colour when a new value comes.
void CProgressBar::ShowBarColor() {
  const SkColor disabled = look.background_colors.disabled;
  bar_->SetBackgroundColor(GetState() == WidgetState::Disabled && disabled != 0 ? disabled : kBarColor);
}

// A bar that has no value yet is empty, and one that is resized keeps showing its value.
void CProgressBar::UpdateBar() {
  const auto* number = std::get_if<uint64_t>(&display_value_);
  const uint64_t part = number ? static_cast<uint32_t>(*number) : 0;
  const uint64_t whole = divisor_ != 0 ? divisor_ : kWhole;
  const uint64_t percent = std::min(part * kWhole / whole, kWhole);
  const int room = std::max(GetView()->GetWidth() - 2 * kBarInset, 0);
  bar_->SetWidth(static_cast<int>(static_cast<uint64_t>(room) * percent / kWhole));
}

void CProgressBar::OnWidthChanged() {
  CWindow::OnWidthChanged();
  UpdateBar();
}

void CProgressBar::OnHeightChanged() {
  CWindow::OnHeightChanged();
  bar_->SetHeight(std::max(GetClientView().GetHeight() - 2 * kBarInset, 0));
}
