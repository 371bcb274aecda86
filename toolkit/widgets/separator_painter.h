// Draws a separator's line across its view, in the view's foreground colour.
#pragma once

#include "toolkit/core/control.h"

// All but the hairline are as thick as the view. Other values draw nothing.
enum class SeparatorStyle : uint32_t {
  Hairline = 0,  // Along the bottom or right edge.
  Solid = 1,
  GlowFromEnd = 4,
  GlowFromStart = 5,
  GlowFromMiddle = 6,
};

class CSeparatorPainter : public CControl {
 public:
  using CControl::CControl;

  // A change of these shows with the view's next Invalidate.
  SeparatorStyle style = SeparatorStyle::Solid;
  bool vertical = false;

  void Draw(SkCanvas& canvas) override;
};
