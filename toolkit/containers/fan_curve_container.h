// The fan-curve editor of the fan page: a chart that draws the curve of the chosen fan mode, and in the manual mode
// lets the user drag the three inner points of the curve. The page puts five point widgets into the content view,
// reads their places back with GetPoints when it applies them, and hears of every finished drag as event 9.
#pragma once

#include <span>

#include "toolkit/containers/fan_curve_layout.h"
#include "toolkit/widgets/fan_curve.h"
#include "toolkit/widgets/widget.h"

class CFanCurveContainer : public CWidget {
 public:
  explicit CFanCurveContainer(CView& view);

  // Hides the points, and shows the inner ones only in the manual mode, where they can be dragged.
  void SetMode(FanMode mode);
  FanMode GetMode() const { return mode_; }
  // The chart pixels of the points: x of each, then y of each. Entries without a point are left as they are.
  void GetPoints(std::span<uint32_t, 2 * fan_curve::kPointCount> points) const;
  // Makes the points' present places the restore copy, and writes the fan-off and variant settings into the record.
  void SaveRestorePoints();
  // In the manual mode, moves the points back to the restore copy.
  void RestorePoints();

  CFanCurveLayout& GetLayout() const { return *layout_; }

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return point_area_; }
  void Draw(SkCanvas& canvas) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // The fan page reads and writes these directly.
  FAN_CURVE_BLOCK block{};
  // The fan stands still below the first inner point, so the manual curve starts with a step. SaveRestorePoints
  // writes it to the record.
  bool fan_off = false;
  uint32_t variant = 0;  // Written to the record's variant by SaveRestorePoints.
  uint32_t fan_id = 0;
  bool modified = false;  // A release ended over the chart since the last SaveRestorePoints.
  int curve_left = 0;     // Where the chart starts in the frame: the curve's box is inset by these.
  int curve_top = 0;
  uint32_t spare1 = 0;  // Stored for the fan page.
  uint32_t spare2 = 0;

 private:
  size_t StoredPointCount() const;
  std::array<SkIPoint, fan_curve::kPointCount> PointPlaces() const;

  Ref<CView> point_area_;
  Ref<CFanCurveLayout> layout_;
  FanMode mode_ = FanMode::Manual;
};
