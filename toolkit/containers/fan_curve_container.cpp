/*
 * The manual curve exists twice: as the places of the point widgets, which the user moves, and as
 * block.manual, which SaveRestorePoints writes and RestorePoints reads. The widgets hold screen
 * pixels and the record chart pixels, and fan_curve converts between them. SetMode decides which
 * curve is drawn and whether the layout's rules run. Draw works the outlines out afresh, so a
 * change needs only a redraw.
 */
#include "toolkit/containers/fan_curve_container.h"

#include <SkCanvas.h>

#include <algorithm>

#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr SkColor kPresetCurveColor = 0xff1cecfe;
constexpr SkColor kRestoreCurveColor = 0xffcccccc;  // Where Undo would take the points.
constexpr SkColor kEditedCurveColor = 0xffff0000;   // Where the points are now.
constexpr SkScalar kCurveWidth = 2;

void DrawOutline(SkCanvas& canvas, const fan_curve::Outline& outline, SkColor color) {
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(kCurveWidth);
  paint.setColor(color);
  canvas.drawPoints(SkCanvas::kPolygon_PointMode, outline.size(), outline.data(), paint);
}

}  // namespace

CFanCurveContainer::CFanCurveContainer(CView& view)
    : CWidget(view), point_area_(CView::Create(&GetClientView())), layout_(new CFanCurveLayout) {
  point_area_->SetLayout(layout_);
  // The point area follows the client view only through these two handlers, so they run once here
  // to give it its first size.
  OnWidthChanged();
  OnHeightChanged();
}

size_t CFanCurveContainer::StoredPointCount() const {
  // The layout's count is not tied to the record's, and the smaller one keeps the indexes inside
  // both.
  return std::min<size_t>(layout_->Count(), fan_curve::kPointCount);
}

std::array<SkIPoint, fan_curve::kPointCount> CFanCurveContainer::PointPlaces() const {
  // Entries without a point stay at 0, 0.
  std::array<SkIPoint, fan_curve::kPointCount> places{};
  for (size_t i = 0; i < StoredPointCount(); ++i) {
    if (const CView* point = layout_->PointAt(i)) places[i] = {point->GetLeft(), point->GetTop()};
  }
  return places;
}

void CFanCurveContainer::SetMode(FanMode mode) {
  mode_ = mode;
  const size_t count = layout_->Count();
  for (size_t i = 0; i < count; ++i) {
    // The end points stay hidden in the manual mode too: of five points, those with index 1 to 3
    // are shown. The layout treats hidden ends as fixed bounds.
    const bool inner = i > 0 && i + 1 < count;
    if (CView* point = layout_->PointAt(i)) point->SetVisible(mode == FanMode::Manual && inner);
  }
  layout_->enabled = mode == FanMode::Manual;
  GetView()->Invalidate();
}

void CFanCurveContainer::GetPoints(std::span<uint32_t, 2 * fan_curve::kPointCount> points) const {
  const auto places = PointPlaces();
  for (size_t i = 0; i < StoredPointCount(); ++i) {
    points[i] = static_cast<uint32_t>(fan_curve::ToChartX(places[i].x()));
    points[i + fan_curve::kPointCount] = static_cast<uint32_t>(fan_curve::ToChartY(places[i].y()));
  }
}

void CFanCurveContainer::SaveRestorePoints() {
  const auto places = PointPlaces();
  for (size_t i = 0; i < StoredPointCount(); ++i) {
    block.manual.x[i] = static_cast<uint32_t>(fan_curve::ToChartX(places[i].x()));
    block.manual.y[i] = static_cast<uint32_t>(fan_curve::ToChartY(places[i].y()));
  }
  block.fan_off = fan_off;
  block.variant = variant;
  // In another mode the places are saved as well, but modified keeps its value.
  if (mode_ == FanMode::Manual) modified = false;
}

void CFanCurveContainer::RestorePoints() {
  if (mode_ != FanMode::Manual) return;
  const auto places = fan_curve::ScreenPoints(block.manual);
  for (size_t i = 0; i < StoredPointCount(); ++i) {
    if (const Ref point = layout_->PointAt(i)) {
      point->SetLeft(places[i].x());
      point->SetTop(places[i].y());
    }
  }
  // Moving the points can set off the layout's rules, so the places they ended up in are read back
  // into the record. This also stores the present fan_off and variant, and clears modified.
  SaveRestorePoints();
}

void CFanCurveContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::FanCurveBlock:
        // Data that does not yield a block leaves the block and its working fields as they were.
        if (const auto copy = ReadAt<FAN_CURVE_BLOCK>(record.AsData())) {
          block = *copy;
          fan_off = block.fan_off != 0;
          variant = block.variant;
          fan_id = block.fan_id;
        }
        break;
      case Property::FanCurveSpare1: spare1 = record.AsUnsigned(); break;
      case Property::FanCurveSpare2: spare2 = record.AsUnsigned(); break;
      case Property::FanCurveLeft: curve_left = record.AsInt(); break;
      case Property::FanCurveTop: curve_top = record.AsInt(); break;
      default: break;
    }
  }
  const auto word = [this](Property id) {
    // LayoutWord1 has index 0, so LayoutWord2 reads layout_words[1]. The margins are worked out on
    // each call, even when the list holds no layout word.
    return static_cast<int>(layout_words[static_cast<size_t>(id) - static_cast<size_t>(Property::LayoutWord1)]);
  };
  // Scaled to the screen and cut toward zero: a word of 10 at a scale of 1.25 gives 12.
  layout_->margin_left = static_cast<int>(static_cast<float>(word(Property::LayoutWord2)) * gHorizontalScale);
  layout_->margin_top = static_cast<int>(static_cast<float>(word(Property::LayoutWord3)) * gVerticalScale);
  layout_->margin_right = static_cast<int>(static_cast<float>(word(Property::LayoutWord4)) * gHorizontalScale);
  layout_->margin_bottom = static_cast<int>(static_cast<float>(word(Property::LayoutWord5)) * gVerticalScale);
  view->Invalidate();
}

void CFanCurveContainer::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  if (layout_->Count() == 0) return;
  const fan_curve::Frame frame{curve_left, curve_top, GetClientView().GetHeight(), GetView()->GetWidth()};
  if (mode_ == FanMode::Manual) {
    // The restore curve goes first, so the edited one covers it where both agree. Both use the
    // present fan_off, not the one in the block.
    DrawOutline(canvas, fan_curve::ManualOutline(frame, fan_curve::ScreenPoints(block.manual), fan_off),
                kRestoreCurveColor);
    DrawOutline(canvas, fan_curve::ManualOutline(frame, PointPlaces(), fan_off), kEditedCurveColor);
  } else if (const FAN_CURVE_POINTS* curve = fan_curve::PresetCurve(block, mode_)) {
    DrawOutline(canvas, fan_curve::PresetOutline(frame, fan_curve::ScreenPoints(*curve)), kPresetCurveColor);
  }
}

// A drag of a point ends here, as the release bubbles up from it.
void CFanCurveContainer::OnPointerUp(const PointerEvent&) {
  const Ref view = GetView();
  CRedrawManager& redraw = CRedrawManager::GetInstance();
  redraw.RequestRender(*view);
  if (const Ref tooltip = redraw.tooltip_view.Get()) {
    tooltip->SetBounds(0, 0, 0, 0);
    tooltip->SetVisible(false);
    tooltip->SendToBack();
    tooltip->Invalidate();
  }
  // Set before the event, so that its receiver already finds the change marked. Without user data
  // no event is sent.
  modified = true;
  if (GetUserData() != 0) SendEvent(WidgetEventType::Activated);
}

void CFanCurveContainer::OnCommand(uint32_t code) { GetView()->BubbleCommand(code); }

void CFanCurveContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (point_area_) point_area_->SetWidth(GetClientView().GetWidth());
}

void CFanCurveContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (point_area_) point_area_->SetHeight(GetClientView().GetHeight());
}
