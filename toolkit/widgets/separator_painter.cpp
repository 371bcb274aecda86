#include "toolkit/widgets/separator_painter.h"

#include <SkCanvas.h>
#include <SkGradientShader.h>

#include "toolkit/core/view.h"

void CSeparatorPainter::Draw(SkCanvas& canvas) {
  const int width = GetView()->GetWidth();
  const int height = GetView()->GetHeight();
  const SkColor color = GetView()->GetForegroundColor();

  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setColor(color);

  const auto draw_line_at = [&](int x, int y) {
    if (vertical) {
      canvas.drawLine(x, 0, x, height, paint);
    } else {
      canvas.drawLine(0, y, width, y, paint);
    }
  };
  const int middle = height / 2;  // A whole pixel row.
  const auto glow = [&](int center_x, int radius, SkColor faded) {
    if (radius <= 0) return;
    const SkColor colors[] = {color, faded};
    paint.setShader(SkGradientShader::MakeRadial(SkPoint::Make(center_x, middle), radius, colors, nullptr,
                                                 std::size(colors), SkShader::kClamp_TileMode));
  };

  switch (style) {
    case SeparatorStyle::Hairline: draw_line_at(width - 1, height - 1); return;
    case SeparatorStyle::Solid: break;
    case SeparatorStyle::GlowFromEnd: glow(width, width, SK_ColorTRANSPARENT); break;
    case SeparatorStyle::GlowFromStart: glow(0, width, SkColorSetA(color, SK_AlphaTRANSPARENT)); break;
    case SeparatorStyle::GlowFromMiddle: glow(width / 2, width / 2, SK_ColorTRANSPARENT); break;
    default: return;
  }
  paint.setStrokeWidth(std::max(vertical ? width : height, 0));
  draw_line_at(width / 2, height / 2);
}
