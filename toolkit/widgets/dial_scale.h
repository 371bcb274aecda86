// A round gauge: an arc of ticks with a number at every major one, a needle that turns to the value, and the value as
// text. Values run from 0 to 900 over the arc. It takes no input and sends no event.
//
// The needle and its cap are pictures that point straight up at rotation 0 and turn about the middle of the dial.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/widget.h"

class CDialScale : public CWidget {
 public:
  static constexpr float kFullScale = 900;

  explicit CDialScale(CView& view);

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void SetValue(BoundValue value) override;
  CView* GetContentView() override { return GetView(); }

  void Draw(SkCanvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  const CView& GetNeedleView() const { return *needle_; }
  const CTextControl& GetValueText() const { return value_text_; }

  // Angles in degrees, clockwise from three o'clock. A change of these shows with the next value or properties.
  float start_angle = 0;
  float end_angle = 0;
  float major_step = 30;  // A tick this far, or a whole multiple of it, from the start is major.
  float minor_step = 6;
  float tick_radius_factor = 0.8f;  // Of half the height, out to the outer end of the ticks.
  int major_tick_width = 3;
  int major_tick_length = 8;
  int minor_tick_width = 2;
  int minor_tick_length = 5;
  int label_size = 10;
  std::u16string title;  // Under the arc.
  int title_size = 12;
  SkColor major_tick_color;
  SkColor minor_tick_color;
  SkColor label_color;
  SkColor title_color;

 private:
  uint16_t ShownValue() const;
  void TurnNeedle();
  void DrawTicks(SkCanvas& canvas) const;
  void DrawTitle(SkCanvas& canvas) const;

  Ref<CView> needle_;
  Ref<CView> overlay_;
  CTextControl& value_text_;
  DisplayFormat format_ = DisplayFormat::SignedDecimal;
};
