// The on-screen keyboard of another driver, shown inside the setup: its picture at the keyboard's own place, in a frame
// with a title band by which the user drags it. After a drag the panel stays on the screen and tells the keyboard where
// its picture now is, so that the keyboard's pointer input lines up with what is shown.
#pragma once

#include <span>

#include "toolkit/widgets/widget.h"

class CRedirectPanel : public CWidget {
 public:
  // The last panel made is the one that UpdateLayout and IsHeld speak of.
  explicit CRedirectPanel(CView& view);

  // Places the one panel over the keyboard's picture and shows `pixels`, or with `fetch` the pixels that the keyboard
  // copies out. Without a keyboard the panel keeps its picture.
  static void UpdateLayout(bool fetch, std::span<const uint32_t> pixels = {});
  // Whether the pointer is pressed on the one panel.
  static bool IsHeld();

  CView* GetContentView() override { return image_view_; }
  int GetBarHeight() const { return bar_height_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnLeftChanged() override { PlaceImage(); }
  void OnTopChanged() override { PlaceImage(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void Update(bool fetch, std::span<const uint32_t> pixels);
  void PlaceImage();
  void KeepOnScreen();

  Ref<CView> image_view_;
  int bar_height_ = 15;  // Above the picture.
  bool pressed_ = false;
  bool over_frame_ = false;  // Not over the picture, where a press would not drag.
};
