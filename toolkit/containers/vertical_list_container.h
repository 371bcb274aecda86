// The scrolling column in which most setup pages show their items. Up, Down, Page Up, Page Down, Home and End move
// the focus among the items and scroll so that the focused one stays in sight; the pointer drags and flings the
// column. The list remembers which item had the focus last, and starts its key walks there.
//
// Items are added to GetContentView(); the layout stacks them in the order they are announced.
#pragma once

#include "toolkit/containers/scroll_helper.h"
#include "toolkit/containers/vertical_layout.h"
#include "toolkit/widgets/widget.h"

inline constexpr ClassInfo kVerticalListContainerClass{u"CVerticalListContainer"};

// The properties of the list: where the first item starts, and the gap between items, which is also how far inside
// the list an item comes to rest when it is scrolled into sight.
inline constexpr Property kListStart = Property::LayoutWord6;
inline constexpr Property kListSpacing = Property::LayoutWord7;

// Scrolls the end of the list into sight without moving the focus.
inline constexpr KeyAction kRevealListEnd = static_cast<KeyAction>(25);

class CVerticalListContainer : public CWidget {
 public:
  explicit CVerticalListContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return content_; }
  CScrollHelper& GetScroller() const { return scroller_; }
  CVerticalLayout& GetLayout() const { return *layout_; }

  bool OnKey(KeyAction key) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // The list that `view` lies in, if any.
  static CVerticalListContainer* Enclosing(const CView& view);

 private:
  bool StepFocus(int direction);
  bool PageUp();
  bool PageDown();
  void FocusFirstShownItem();
  bool GoToEnd(bool last, bool move_focus);
  void RevealFocus();

  bool Contains(const CView& view) const;
  int Margin(float scale) const { return static_cast<int>(static_cast<float>(spacing_) * scale); }

  CScrollHelper& scroller_;
  Ref<CView> content_;
  Ref<CVerticalLayout> layout_;
  uint32_t spacing_ = 0;
};
