// How containers move the focus among their children: from the child that had the focus last to the next one that can
// take it, through its siblings, and if asked once more from the other end of them. A search always ends.
#pragma once

#include "toolkit/core/view.h"

enum class FocusDirection { Backward, Forward };

struct ChildFocus {
  CView* view = nullptr;  // Null when no child can take the focus.
  bool wrapped = false;   // It was found only from the other end.
};

// The remembered focus child of `frame`, if it is still inside `frame`.
CView* RememberedChild(const CView& frame);

// The view at the end of the chain of remembered focus children from `frame`; `frame` itself if it has none.
CView& DeepestRememberedFocus(CView& frame);

// Starts next to the remembered focus child of `frame`. Finds nothing when no child has had the focus yet.
ChildFocus FindChildFocus(const CView& frame, FocusDirection direction, bool wrap);

// The view nearest above `view` that has a control.
CView* ListeningAncestor(const CView& view);

// Remembers the view that has just taken the focus below `frame`, and tells the containers above of it.
void NoteFocusBelow(CView& frame, bool mark_focus_path);
