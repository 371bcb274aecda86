// A small read-only chart of a fan: either the curve of one of its modes, or, when no curve is asked for, the history
// of a sensor as a filled graph that the page feeds with samples.
#pragma once

#include <array>
#include <vector>

#include "toolkit/core/timer_service.h"
#include "toolkit/widgets/fan_curve.h"
#include "toolkit/widgets/widget.h"

class CFanProfileGraph : public CWidget, private CTimerTarget {
 public:
  explicit CFanProfileGraph(CView& view);
  ~CFanProfileGraph() override;

  // Its width gives the number of samples too.
  void ApplyProperties(PropertyList properties) override;
  void Draw(SkCanvas& canvas) override;

  // The samples, oldest first. The page writes them and invalidates the view.
  std::vector<uint16_t>& Samples() { return samples_; }
  // Drops the oldest sample.
  void AppendSample(uint16_t sample);

  // Event 23 every `ticks` of 100 ms, until the next call or the widget's end.
  void StartTicking(uint32_t ticks);

  FAN_CURVE_BLOCK block{};
  int curve_left = 0;
  int curve_top = 0;
  SkColor curve_color = 0xff1cecfe;

 private:
  void OnTick() override;
  bool ShowsCurve() const;
  uint16_t SampleMaximum() const;
  void DrawCurve(SkCanvas& canvas) const;
  void DrawHistory(SkCanvas& canvas) const;

  std::vector<uint16_t> samples_;
  std::array<uint8_t, 16> scale_{};
  TimerHandle timer_ = TimerHandle::None;
};
