// A group of setup items that folds open and shut: a header of 23 pixels (an expander on the left, a title, and, while
// the pointer is over it, a button on the right) above the child items, which are indented past the expander. Nodes
// nest. Up and Down walk from header to header through the open nodes, Left and Right fold, and a header that takes
// the focus scrolls the list around it until it is in sight.
//
// The page builds the children in GetContentView() and tells every node on it to fold or unfold with
// command::kCollapseAll and command::kExpandAll.
#pragma once

#include "toolkit/containers/tree_layout.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/text/text_control.h"

inline constexpr ClassInfo kTreeNodeContainerClass{u"CTreeNodeContainer"};

// How the title sits in the header. The base's auto-size flag applies to the title too.
inline constexpr Property kTreeTitleHorizontalAlignment = Property::TextAlignment;
// The layout of the children, scaled.
inline constexpr Property kTreeIndent = Property::LayoutWord2;
inline constexpr Property kTreeTopMargin = Property::LayoutWord3;
inline constexpr Property kTreeRightMargin = Property::LayoutWord4;
inline constexpr Property kTreeSpacing = Property::LayoutWord5;

class CTreeNodeContainer : public CWidget {
 public:
  static constexpr int kHeaderHeight = 23;

  explicit CTreeNodeContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return node_view_; }
  CTextControl& GetTitle() const { return title_; }
  CTreeLayout& GetLayout() const { return *layout_; }

  // Hidden nodes and their descendants stay hidden whatever their parents do.
  void SetState(WidgetState state) override;
  void SetDisplayValue(Value value) override;

  bool IsExpandable() const { return expandable_; }
  bool IsExpanded() const { return expanded_; }
  bool IsExcluded() const { return excluded_; }
  void Expand() { Fold(true); }
  void Collapse() { Fold(false); }
  // Tells the page, if the node stands for an item that can be chosen.
  void Activate() override;

  void Draw(SkCanvas& canvas) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnCommand(uint32_t code) override;

  // The node that `view` is the frame of, or that `view` lies in.
  static CTreeNodeContainer* Of(const CView& view);
  static CTreeNodeContainer* Enclosing(const CView& view);

  // The frames of the headers before and after this one in the order that the keys walk; null at the ends.
  CView* PreviousHeader() const;
  CView* NextHeader() const;

 private:
  void Fold(bool open);
  bool HasOpenChildren() const { return expanded_ && expandable_ && !excluded_ && layout_->ChildCount() != 0; }
  bool OnPageKey(bool down);
  void RevealHeader();
  // The pointer's place in the frame; events that bubble up from children carry theirs.
  SkIPoint PointerInFrame() const;
  void DrawImage(SkCanvas& canvas, uint16_t id, int left, bool from_right) const;

  Ref<CView> node_view_;
  Ref<CTreeLayout> layout_;
  CTextControl& title_;
  int last_height_ = -1;
  bool fits_content_ = false;  // The frame's height follows the children.
  bool watching_height_ = false;

  bool expandable_ = false;
  bool expanded_ = false;
  bool excluded_ = false;
  bool hot_ = false;  // The pointer is over the button.
  uint16_t collapsed_image_ = 0;
  uint16_t expanded_image_ = 0;
  uint16_t unused_image_ = 0;
  uint16_t button_image_ = 0;
  uint16_t button_hot_image_ = 0;
};
