// The views that can take the keyboard focus, in the order of their registration, and the one that has it.
// A view that is destroyed drops out of the list.
#pragma once

#include <span>
#include <vector>

#include "toolkit/core/view.h"

// The first shown view in the subtree, the view itself included, that is marked as able to take the focus; null when
// there is none.
CView* FirstFocusableIn(CView& view);

enum class FocusStep { Previous = 1, Next, First, Last, LastFocusable, FirstFocusable, Current };

class CFocusManager {
 public:
  using Views = std::span<CView* const>;

  void RegisterFocusable(CView& view, bool focusable);
  void InsertGroupAfter(CView& anchor, Views views);
  void RemoveGroupAfter(CView& anchor, Views views);
  // The views share out the places that they hold, in the order given.
  void ReorderGroup(Views views);
  void Clear(bool notify = true);

  CView* GetFocus() const { return focused_; }
  // Ignored unless the view is in the list and focusable.
  void SetFocus(CView* view);
  void KillFocus(CView& view);
  void FocusFirst();
  void EnsureFocus();
  // Changes nothing. Null when no view qualifies.
  CView* Navigate(FocusStep step) const;
  // The view that a click on `view` focuses: the view itself or its nearest ancestor that may take the focus,
  // looking no further up than `outermost`. Null on a backdrop.
  CView* FocusTargetFor(CView* view, const CView* outermost) const;

  void RouteKey(KeyAction key);

 private:
  struct FOCUS_NODE {
    Weak<CView> view;
    bool focusable;
  };

  ptrdiff_t IndexOf(const CView* view) const;  // -1 when it is not in the list.
  bool IsFocusable(const CView* view) const;
  CView* Search(ptrdiff_t start, int step, bool focusable_only) const;
  void DropFocus();

  std::vector<FOCUS_NODE> nodes_;
  Weak<CView> focused_;
  Weak<CView> losing_focus_;
};
