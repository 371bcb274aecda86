// The root class of widgets and containers: the behaviour behind one view, which owns it.
#pragma once

#include "platform/key_action.h"
#include "toolkit/core/references.h"

class CView;
class CWidget;
class SkCanvas;

enum class PointerAction { Down, Up, UpOutside, Click, Aux, Drag, Enter, Leave };

struct PointerEvent {
  int x;  // From the corner of the view that received the event first; bubbling leaves them as they are.
  int y;
  CView* under_pointer;  // May be null.
};

// A class is known by the address of its record.
struct ClassInfo {
  const char16_t* name;
};

class CControl : public Counted {
 public:
  // Becomes the listener of `view`. See AddControl.
  explicit CControl(CView& view);

  // Never null in a handler. Null in a destructor, and in a control that a Ref has kept beyond its view.
  CView* GetView() const;

  Counted* Keeper() override;

  bool IsKindOf(const ClassInfo* info) const { return info && info == class_info_; }
  const ClassInfo* GetClassInfo() const { return class_info_; }
  void SetClassInfo(const ClassInfo* info) { class_info_ = info; }
  // Null unless the control is a widget, whose user data stands for an item of the page.
  virtual CWidget* AsWidget() { return nullptr; }

  virtual void Draw(SkCanvas&) {}

  virtual void OnPointerDown(const PointerEvent& event) { Bubble(PointerAction::Down, event); }
  virtual void OnPointerUp(const PointerEvent& event) { Bubble(PointerAction::Up, event); }
  // This view has the focus, and a press on another one ended.
  virtual void OnPointerUpOutside(const PointerEvent& event) { Bubble(PointerAction::UpOutside, event); }
  virtual void OnClick(const PointerEvent& event) { Bubble(PointerAction::Click, event); }
  virtual void OnPointerAux(const PointerEvent& event) { Bubble(PointerAction::Aux, event); }
  virtual void OnPointerDrag(const PointerEvent&) {}
  // Comes with every movement over the view.
  virtual void OnPointerEnter(const PointerEvent& event) { Bubble(PointerAction::Enter, event); }
  virtual void OnPointerLeave(const PointerEvent& event) { Bubble(PointerAction::Leave, event); }

  // Whether the key was used.
  virtual bool OnKey(KeyAction) { return false; }
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}
  virtual void OnFocusEntryChanged() {}

  virtual void OnLeftChanged() {}
  virtual void OnTopChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

  virtual void OnTimer(uint32_t /*id*/) {}
  virtual void OnCommand(uint32_t /*command*/) {}

 protected:
  void Bubble(PointerAction action, const PointerEvent& event);

 private:
  friend class CView;
  Weak<CView> view_;
  const ClassInfo* class_info_ = nullptr;
};
