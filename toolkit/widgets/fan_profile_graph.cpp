#include "toolkit/widgets/fan_profile_graph.h"

#include <SkCanvas.h>
#include <SkPath.h>

#include <algorithm>
#include <cstring>

#include "toolkit/images/image_cache.h"

namespace {

// The scale record selects the curve by its first bytes, and holds the greatest sample after them, apart.
constexpr size_t kCurveSelectorSize = 6;
constexpr size_t kSampleMaximumOffset = 6;
constexpr SkColor kSampleLineColor = 0x77ffffff;

}  // namespace

CFanProfileGraph::CFanProfileGraph(CView& view) : CWidget(view) {}

CFanProfileGraph::~CFanProfileGraph() { CTimerService::GetInstance().Stop(timer_); }

void CFanProfileGraph::StartTicking(uint32_t ticks) {
  CTimerService& timers = CTimerService::GetInstance();
  timers.Stop(timer_);
  timer_ = timers.AddCallbackTimer(*this, ticks);
}

void CFanProfileGraph::OnTick() { SendEvent(WidgetEventType::TickOrPopupState); }

void CFanProfileGraph::AppendSample(uint16_t sample) {
  if (samples_.empty()) return;
  std::shift_left(samples_.begin(), samples_.end(), 1);
  samples_.back() = sample;
  GetView()->Invalidate();
}

void CFanProfileGraph::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::Width: samples_.assign(record.AsUnsigned(), 0); break;
      case Property::FanCurveBlock:
        if (const auto copy = ReadAt<FAN_CURVE_BLOCK>(record.AsData())) block = *copy;
        break;
      case Property::FanCurveLeft: curve_left = record.AsInt(); break;
      case Property::FanCurveTop: curve_top = record.AsInt(); break;
      case Property::FanGraphColor: curve_color = record.AsColor(); break;
      case Property::FanGraphScale: {
        scale_ = {};
        const Bytes data = record.AsData();
        std::memcpy(scale_.data(), data.data(), std::min(data.size(), scale_.size()));
        break;
      }
      default: break;
    }
  }
  view->SetShowImage(true);
}

bool CFanProfileGraph::ShowsCurve() const {
  return std::any_of(scale_.begin(), scale_.begin() + kCurveSelectorSize, [](uint8_t byte) { return byte != 0; });
}

uint16_t CFanProfileGraph::SampleMaximum() const { return ReadAt<uint16_t>(scale_, kSampleMaximumOffset).value_or(0); }

void CFanProfileGraph::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  if (ShowsCurve()) {
    DrawCurve(canvas);
  } else {
    DrawHistory(canvas);
  }
}

void CFanProfileGraph::DrawCurve(SkCanvas& canvas) const {
  const CView& view = *GetView();
  const fan_curve::Frame frame{curve_left, curve_top, GetClientView().GetHeight(), view.GetWidth()};
  const auto mode = static_cast<FanMode>(block.mode);
  fan_curve::Outline outline;
  if (mode == FanMode::Manual) {
    // The first point is where the page keeps the start temperature; the curve takes the second point's duty there.
    FAN_CURVE_POINTS manual = block.manual;
    manual.y[0] = manual.y[1];
    outline = fan_curve::PresetOutline(frame, fan_curve::ScreenPoints(manual));
  } else if (const FAN_CURVE_POINTS* curve = fan_curve::PresetCurve(block, mode)) {
    outline = fan_curve::PresetOutline(frame, fan_curve::ScreenPoints(*curve));
  } else {
    return;
  }
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(0);
  paint.setColor(curve_color);
  canvas.drawPoints(SkCanvas::kPolygon_PointMode, outline.size(), outline.data(), paint);
}

void CFanProfileGraph::DrawHistory(SkCanvas& canvas) const {
  const uint16_t maximum = SampleMaximum();
  if (maximum == 0 || samples_.empty()) return;
  const CView& view = *GetView();
  const auto height = SkIntToScalar(view.GetHeight());
  std::vector<SkPoint> line(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    line[i] = {static_cast<SkScalar>(i), height - height * samples_[i] / maximum};
  }
  SkPath area;
  area.moveTo(0, height);
  for (const SkPoint& point : line) area.lineTo(point);
  area.lineTo(static_cast<SkScalar>(samples_.size() - 1), height);
  area.close();

  if (const SkBitmap* fill =
          CImageCache::GetInstance().GetByResource(look.images.normal.package, image::kFanHistoryFill)) {
    canvas.save();
    canvas.clipPath(area, SkRegion::kIntersect_Op, true);
    canvas.drawBitmapRect(*fill, SkRect::MakeIWH(view.GetWidth(), view.GetHeight()), nullptr);
    canvas.restore();
  }
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setColor(kSampleLineColor);
  canvas.drawPoints(SkCanvas::kPolygon_PointMode, line.size(), line.data(), paint);
}
