// A list, downwards or rightwards, whose content scrolls inside the container and whose items the user puts in order
// by dragging them along the list. Each item carries a 16-bit tag; after a drop the container reports the tags in
// their new order, and the focus order follows. The arrow keys along the list move the focus and scroll the focused
// item into sight.
//
//   auto& list = AddControl<CScrollContainer>(page);
//   list.ApplyProperties(kBootPriorityList);
//   ... add one widget for each entry to list.GetContentView() ...
//   list.SetDisplayValue(TagList{3, 1, 2});
#pragma once

#include "toolkit/containers/drag_order_layout.h"
#include "toolkit/containers/scroll_helper.h"
#include "toolkit/widgets/widget.h"

// 0 a vertical list, 1 a horizontal one.
inline constexpr Property kScrollOrientation = Property::LayoutOrder;
// Added to the width of a vertical list, to the height of a horizontal one.
inline constexpr Property kScrollExtraBreadth = Property::LayoutWord1;
// In pixels at 1024 x 768 along the list. The spacing is also how far inside the list a scrolled item comes to rest.
inline constexpr Property kScrollMargin = Property::LayoutWord6;
inline constexpr Property kScrollSpacing = Property::LayoutWord7;

inline constexpr uint32_t kVerticalScrollList = 0;
inline constexpr uint32_t kHorizontalScrollList = 1;

class CScrollLayout final : public CDragOrderLayout {
 public:
  void Arrange(CView& view) override;

  bool IsVertical() const { return vertical_; }
  void SetOrientation(bool vertical) { vertical_ = vertical; }
  void SetMargin(int pixels) { margin_ = pixels; }
  void SetSpacing(int pixels) { spacing_ = pixels; }
  // From the first item's start to the last one's end, with the margins. -1 before the first layout.
  int GetVerticalExtent() const { return vertical_extent_; }
  int GetHorizontalExtent() const { return horizontal_extent_; }

 private:
  Direction Along() const { return vertical_ ? Direction::Vertical : Direction::Horizontal; }
  void OnDraggedMoved(Direction direction) override;
  bool ComesFirst(const CView& a, const CView& b) const override;

  bool vertical_ = false;
  int margin_ = 0;
  int spacing_ = 0;
  int vertical_extent_ = -1;
  int horizontal_extent_ = -1;
};

class CScrollContainer final : public CWidget {
 public:
  explicit CScrollContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  // A list of tags names the items in their order. Where it has more entries than there are items, the list shows
  // only some of them: each item then keeps the tag that it was given, and the others keep their places in what the
  // container reports.
  void SetDisplayValue(Value value) override;
  CView* GetContentView() override { return content_; }
  CScrollLayout& GetLayout() const { return *layout_; }
  CScrollHelper& GetScroller() const { return scroller_; }
  // For a list that is shown again.
  void ResetScrollPosition();

  // Keys that find no further item go to the containers around, as the command of Up or Down.
  bool pass_ends_up = true;

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FollowExtent();
  bool StepFocus(bool forward);
  bool JumpFocus(bool to_end);
  TagList ReportedOrder(const std::vector<CView*>& items) const;
  bool Contains(const CView& view) const;
  int Margin(float scale) const;

  CScrollHelper& scroller_;
  Ref<CView> content_;
  Ref<CScrollLayout> layout_;
  int last_vertical_extent_ = -1;
  int last_horizontal_extent_ = -1;
  bool watching_extent_ = false;
};
