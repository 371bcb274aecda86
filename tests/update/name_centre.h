// Where the name under a button's picture stands on the screen, for the pages whose buttons are a picture with a
// centred name under it.
#pragma once

#include <algorithm>

#include "tests/sim/devices/graphics_console.h"
#include "toolkit/widgets/button.h"

// How far the middle of the name's bright pixels lies from the middle of the button, in pixels (less is left). The
// name is looked for in the rows where its text was last drawn, inside the frame's edge: the picture's fill and edge
// are dark or of a deep colour there, and the name is white or the light accent.
inline int NameOffCentre(const sim::GraphicsConsole& screen, CWidget& widget) {
  constexpr int kEdge = 4;
  const auto& button = static_cast<CButton&>(widget);
  const SkIRect frame = button.GetView()->GetRect();
  CTextBox& drawn = button.GetLabelText().GetTextBox();
  const int bottom = button.GetLabelText().GetView()->GetRect().top() + static_cast<int>(drawn.box.bottom());
  const int top = bottom - static_cast<int>(drawn.GetTextHeight());
  int first = frame.right();
  int last = frame.left();
  for (int y = std::max(top, frame.top() + kEdge); y < std::min(bottom, frame.bottom() - kEdge); ++y) {
    for (int x = frame.left() + kEdge; x < frame.right() - kEdge; ++x) {
      if (((screen.ColorAt(x, y) >> 8) & 0xff) < 0xb0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return (first + last + 1) / 2 - (frame.left() + frame.right()) / 2;
}
