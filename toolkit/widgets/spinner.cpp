#include "toolkit/widgets/spinner.h"

#include <SkCanvas.h>

#include "toolkit/images/image_cache.h"

namespace {

constexpr uint32_t kStartPeriod = 50;
constexpr uint32_t kFramePeriod = 33;
constexpr uint32_t kSlowPeriod = 500;
constexpr uint32_t kFanPeriod = 62;
constexpr uint16_t kDegreesPerTick = 24;
constexpr uint16_t kFullTurn = 360;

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
    SkMatrix turn;
    const int center_x = view.GetWidth() / 2;  // The picture turns about a whole pixel.
    const int center_y = view.GetHeight() / 2;
    turn.setRotate(angle_, SkIntToScalar(center_x), SkIntToScalar(center_y));
    canvas.concat(turn);
  }
  canvas.drawBitmapRect(*picture, SkRect::MakeIWH(view.GetWidth(), view.GetHeight()), nullptr);
}
