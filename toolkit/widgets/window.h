// A control with a frame: shadow, border and fill around an inset client view, which takes the children. The pointer
// can move it, resize it or scroll it.
#pragma once

#include "toolkit/widgets/trackers.h"

struct FrameStyle {
  int inset_x = 30;  // From the frame view's edges to the client view.
  int inset_y = 30;
  SkColor fill_color = 0x80ffffff;
  SkColor border_color = 0xff404040;
  SkColor shadow_color = SK_ColorBLACK;
  int border_width = 0;  // 0 is the thinnest line the screen shows.
  int corner_radius = 5;
  int shadow_size = 10;  // The frame is drawn this far inside the view, with or without a shadow.
};

class CWindow : public CControl {
 public:
  explicit CWindow(CView& view, const FrameStyle& style = {});

  CWindow* AsWindow() override { return this; }
  CView& GetClientView() const { return *client_view_; }
  const CDragTracker& GetLayoutParams() const { return move_tracker; }

  void Draw(SkCanvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  FrameStyle frame;

  // Only the first of these that is set counts.
  bool move_by_drag = false;
  bool resize_by_drag = false;
  bool kinetic_scroll = false;
  CDragTracker move_tracker;
  CResizeTracker resize_tracker;
  CKineticScroller kinetic_scroller;

 private:
  CPointerTracker* ChosenTracker();

  Ref<CView> client_view_;
};
