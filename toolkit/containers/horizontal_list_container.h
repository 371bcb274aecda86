// A row of items that scrolls sideways, such as a tab bar. Left and Right move the focus, round the ends unless told
// not to, bring the focused item into sight, and may activate it at once.
//
// Items are added to GetContentView(); the layout puts them side by side in the order they are announced.
#pragma once

#include "toolkit/containers/child_focus.h"
#include "toolkit/containers/scroll_helper.h"
#include "toolkit/containers/vertical_layout.h"
#include "toolkit/widgets/widget.h"

inline constexpr ClassInfo kHorizontalListContainerClass{u"CHorizontalListContainer"};

// Where the first item starts, and the gap between items, which is also how far inside the list an item comes to
// rest when it is scrolled into sight.
inline constexpr Property kHorizontalListStart = Property::LayoutWord6;
inline constexpr Property kHorizontalListSpacing = Property::LayoutWord7;

class CHorizontalListContainer final : public CWidget {
 public:
  explicit CHorizontalListContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return content_; }
  CScrollHelper& GetScroller() const { return scroller_; }

  bool OnKey(KeyAction key) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Step(FocusDirection direction);
  bool FocusEnd(FocusStep step, Edge edge);
  // Scrolls the content so that `item` lies inside the list by the margin, if it is beyond `edge`.
  void Reveal(const CView& item, Edge edge);
  int Margin() const;

  CScrollHelper& scroller_;
  Ref<CView> content_;
  Ref<CVerticalLayout> layout_;
  uint32_t spacing_ = 0;
  bool activate_on_focus_ = false;
  bool no_wrap_ = false;
  bool passing_left_up_ = false;  // A Left that comes back from above is dropped.
};
