// A container whose children stand in rows from left to right, a new row begun wherever the next child does not fit.
// The user rearranges them by dragging one along its row past the middle of a neighbour; on the drop the focus order
// follows the new reading order.
#pragma once

#include "toolkit/containers/drag_order_layout.h"
#include "toolkit/widgets/widget.h"

// In pixels at 1024 x 768.
inline constexpr Property kFlowLeftMargin = Property::LayoutWord2;
inline constexpr Property kFlowTopMargin = Property::LayoutWord3;
inline constexpr Property kFlowHorizontalSpacing = Property::LayoutWord4;
inline constexpr Property kFlowVerticalSpacing = Property::LayoutWord5;

class CFlowLayout final : public CDragOrderLayout {
 public:
  void Arrange(CView& view) override;

  void SetLeftMargin(int pixels) { left_margin_ = pixels; }
  void SetTopMargin(int pixels) { top_margin_ = pixels; }
  void SetHorizontalSpacing(int pixels) { horizontal_spacing_ = pixels; }
  void SetVerticalSpacing(int pixels) { vertical_spacing_ = pixels; }

 private:
  void OnDraggedMoved(Direction direction) override;
  bool ComesFirst(const CView& a, const CView& b) const override;
  void OnChildJoined(CView& child) override { child.Options().tag = 0; }

  int left_margin_ = 0;
  int top_margin_ = 0;
  int horizontal_spacing_ = 0;
  int vertical_spacing_ = 0;
};

class CFlowContainer final : public CWidget {
 public:
  explicit CFlowContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return content_view_; }
  CFlowLayout& GetLayout() const { return *layout_; }

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  Ref<CView> content_view_;
  Ref<CFlowLayout> layout_;
};
