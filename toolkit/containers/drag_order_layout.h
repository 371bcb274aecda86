// Children that the user puts in order by dragging them. The layout makes each child movable by the pointer, keeps the
// dragged one inside the content, lets it trade places with the neighbour whose middle it passes, and on the drop puts
// it into the place it has won and tells the order of all children by their places.
//
// A subclass places the children and says, for each axis, what a movement of the dragged child does.
#pragma once

#include <SkPoint.h>

#include <vector>

#include "toolkit/core/view.h"

class CDragOrderLayout : public CLayoutManager {
 public:
  enum class Direction { Horizontal, Vertical };

  CDragOrderLayout();

  void ChildAdded(CView& view, CView& child) override;
  void ChildRemoved(CView& view, CView& child) override;

  // Snaps the dragged child into its place, puts the content's children in the order of their places, and yields the
  // visible ones in that order.
  std::vector<CView*> Drop();

  CView* GetDraggedChild() const { return dragged_; }
  size_t GetChildCount() const { return items_.size(); }

 protected:
  ~CDragOrderLayout() override;

  // The dragged child has moved on the axis.
  virtual void OnDraggedMoved(Direction direction) = 0;
  // Whether `a` stands before `b` in the order that the places give.
  virtual bool ComesFirst(const CView& a, const CView& b) const = 0;
  virtual void OnChildJoined(CView&) {}

  // Whether the dragged child had to be moved back between the margins of the content.
  bool KeepInside(Direction direction, int margin);
  // Trades places with the first visible child that the dragged one has passed the middle of, going away from its
  // home; at most one. Only a child beside it on the other axis counts.
  void TradePlaces(Direction direction);
  void PinToHome(Direction direction);
  // For the end of a layout pass: the dragged child's place is its home.
  void SettleHome();

  CView* Content() const { return content_; }
  void SetContent(CView& view) { content_ = &view; }

 private:
  class Handler;
  struct Item {
    Weak<CView> view;
    bool was_free_moving;
  };

  void PickUp();
  void Trade(CView& dragged, CView& other);

  Weak<CView> content_;
  Weak<CView> dragged_;
  SkIPoint home_{};  // Where the dragged child belongs.
  SkIPoint swap_{};  // The home of the child that it traded places with last.
  bool capture_home_ = true;
  bool swapped_ = false;
  std::vector<Item> items_;
  // The newest is told first, so a child that is picked up has its home before it moves.
  Ref<Handler> horizontal_;
  Ref<Handler> vertical_;
  Ref<Handler> pick_up_;
};
