// A sheet of every widget class in each of its states, each cell labelled with its class and state. The toolkit's
// host test and the widget_sheet machine driver both build it, so that the simulated and the real firmware show the
// same.
//
// Some states last: a disabled widget, a switch that is on, a value. Others are what the user does to a widget (the
// focus, the pointer over it, a popup opened by Enter); only one cell can be in such a state at a time, so the sheet
// says for each cell how to bring it about.
#pragma once

#include <SkRect.h>

#include <vector>

#include "toolkit/core/view.h"

namespace widget_sheet {

// OpenByCorner points at the widget's top-right corner, where a slide panel opens.
enum class Act { None, Focus, Hover, HoverFocus, OpenByEnter, OpenByCorner };

struct Cell {
  const char16_t* class_name;
  const char16_t* state;
  Act act;
  CView* widget;  // The widget's frame; the tree keeps it.
  SkIRect area;   // The whole cell on the screen, its caption included.
  SkIRect body;   // Where the widget may draw: the cell below the caption.
};

inline constexpr SkColor kBackground = 0xff101820;

// Lays the sheet out over `screen` for the present scale factors, with a page that moves the focus on Tab and the
// arrow keys. The focus list holds the cells whose state needs the focus, in the order of the cells. There is more
// than one screen can hold at its designed sizes, so the sheet has several pages.
inline constexpr int kPages = 3;
std::vector<Cell> Build(CView& screen, int page = 0);

}  // namespace widget_sheet
