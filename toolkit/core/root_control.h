// The top of the tree. The screen view holds the root view, which is the parent of every page and popup; what floats
// above those, such as the cursor, is a later child of the screen view.
#pragma once

#include "platform/uefi/graphics.h"
#include "toolkit/core/view.h"

class CRootControl final : public CControl {
 public:
  static CRootControl& GetInstance();

  // Sizes both views to the display's present mode and draws there from now on. False when memory is short.
  bool UseDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& display);

  CView& GetScreenView() const { return *screen_view_; }

  Weak<CControl> cursor;
  Weak<CControl> tooltip;

 private:
  explicit CRootControl(Ref<CView> screen_view);

  Ref<CView> screen_view_;
};
