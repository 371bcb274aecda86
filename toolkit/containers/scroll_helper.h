// The window through which a container shows content that may be larger than itself. It clips the content view,
// lets the pointer drag and fling it within the limits that the two sizes leave, and, when it scrolls vertically
// only, shows a thin thumb at its right edge.
//
//   auto& helper = CScrollHelper::Create(client_view, AxisMode::Vertical);
//   helper.AttachContent(*CView::Create(helper.GetView()));
//
// The thumb is a view of its own in front of the content, so that no item covers it.
#pragma once

#include <SkRect.h>

#include <optional>

#include "toolkit/core/view.h"
#include "toolkit/widgets/trackers.h"

class CScrollHelper final : public CControl {
 public:
  // Makes the helper's view under `parent`, which keeps both.
  static CScrollHelper& Create(CView& parent, AxisMode axes) { return AddControl<CScrollHelper>(parent, axes); }

  CScrollHelper(CView& view, AxisMode axes);

  void AttachContent(CView& content);
  CView* GetContent() const { return content_; }
  // From the present sizes. A content view that has shrunk is moved back inside the new limits.
  void UpdateLimits();

  // A list's client view has a new size: the helper's view takes it, and so does the content along an axis on which it
  // does not size itself to what it holds.
  void FitWidth(int width);
  void FitHeight(int height);

  CKineticScroller& Scroller() { return scroller_; }
  // In the helper's view; none unless there is something to scroll through.
  std::optional<SkIRect> ThumbRect() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateLimits(); }
  void OnHeightChanged() override { UpdateLimits(); }
  // Passes navigation on to the container around it.
  void OnCommand(uint32_t code) override;

 private:
  void PlaceThumb();

  AxisMode axes_;
  CKineticScroller scroller_;
  Weak<CView> content_;
  Ref<CView> thumb_;
};
