// Turns the pointer's movements and buttons into the events of the views under it: hover, drag, press and click.
#pragma once

#include <SkPoint.h>

#include <vector>

#include "toolkit/core/focus_manager.h"

// Positions are in screen pixels.
class CPointerListener : public virtual WeakTarget {
 public:
  virtual void OnMove(SkIPoint) {}
  virtual void OnLeftDown(SkIPoint) {}
  virtual void OnLeftUp(SkIPoint) {}
  virtual void OnRightDown(SkIPoint) {}
  virtual void OnRightUp(SkIPoint) {}
  virtual void OnThirdDown(SkIPoint) {}
  virtual void ResetHover() {}

 protected:
  ~CPointerListener() = default;
};

class CInputRouter final : public CPointerListener {
 public:
  static CInputRouter& GetInstance();

  CFocusManager& Focus() { return focus_; }

  // Only the root view and its descendants can be hit. A dialog pushes its own for as long as it is open.
  CView* GetRootView() const { return roots_.empty() ? nullptr : roots_.back().Get(); }
  void PushRootView(CView& view) { roots_.emplace_back(&view); }
  void PopRootView();

  CView* GetHoverView() const { return hover_; }
  CView* GetCapturedView() const { return captured_; }
  // The next release is no click.
  void CancelClick() { press_pending_ = false; }

  void OnMove(SkIPoint at) override;
  void OnLeftDown(SkIPoint at) override;
  void OnLeftUp(SkIPoint at) override;
  void OnRightDown(SkIPoint at) override;
  void OnRightUp(SkIPoint at) override;
  void OnThirdDown(SkIPoint at) override;
  void ResetHover() override { hover_ = nullptr; }

 private:
  CView* Hit(SkIPoint at) const;
  void FocusClicked(CView* pressed);

  CFocusManager focus_;
  std::vector<Weak<CView>> roots_;
  Weak<CView> hover_;
  Weak<CView> captured_;
  bool press_pending_ = false;
  SkIPoint press_origin_{};
};
