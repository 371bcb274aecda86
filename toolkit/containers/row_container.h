// A row that the user can select as a whole, such as a line of a list with several controls in it. Its children are
// placed by a row layout; it shows a highlight while it has the focus or the pointer, and moves the focus among its
// children as its mode says.
#pragma once

#include "toolkit/containers/child_focus.h"
#include "toolkit/containers/row_layout.h"
#include "toolkit/widgets/widget.h"

// The row layout's margins and gaps.
inline constexpr Property kRowMarginX = Property::LayoutWord2;
inline constexpr Property kRowMarginY = Property::LayoutWord3;
inline constexpr Property kRowSpacingX = Property::LayoutWord4;
inline constexpr Property kRowSpacingY = Property::LayoutWord5;

// How the row treats Left, Right and Tab.
enum class RowMode : uint32_t {
  PassArrows = 0,  // Left and Right go to the container above, and so does Tab.
  TabMoves = 1,    // Left, Right and Tab move round the children.
};

class CRowContainer final : public CWidget {
 public:
  explicit CRowContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return content_; }
  CView& GetHighlightBar() const { return *highlight_; }

  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnTopChanged() override;

 private:
  void MoveFocus(uint32_t code, FocusDirection direction);
  void ApplyOrderToParent();
  // With the focused picture where there is one, else with the colour of the bar.
  void Highlight(SkColor bar_color);
  void EndHighlight();
  bool HasFocusedImage() const;
  void ShowFocusedImage(bool shown);

  Ref<CView> highlight_;
  Ref<CView> content_;
  Ref<CRowLayout> layout_;
  int last_extent_ = -1;
  RowMode mode_ = RowMode::PassArrows;
  bool hovered_ = false;
  bool watching_extent_ = false;
};
