// A clickable picture whose image changes with the visual state. Every picture comes from the package of the normal
// image; the state picks the index.
#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/image.h"

class CImageButton : public CImage {
 public:
  explicit CImageButton(CView& view);

  // Event 9, without data.
  void FireClick();

  void RefreshVisualState() override;
  void Activate() override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

  // The second way of picking indexes: the hover slot's picture at rest and when disabled, the hover+focused slot's
  // under the pointer, and with the focus the focused slot's picture laid over the hover slot's.
  bool single_package = false;

 private:
  void ShowIndex(uint16_t index, bool hide_hover = true);

  Ref<CClickDelegate> click_;
};
