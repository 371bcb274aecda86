#include "toolkit/core/control.h"

#include "toolkit/core/view.h"

CControl::CControl(CView& view) { view.SetListener(this); }

CView* CControl::GetView() const { return view_; }

Counted* CControl::Keeper() { return view_ ? view_->Keeper() : this; }

void CControl::Bubble(PointerAction action, const PointerEvent& event) {
  if (view_ && view_->GetParent()) view_->GetParent()->OnPointer(action, event);
}
