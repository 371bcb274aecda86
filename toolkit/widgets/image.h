// Pictures from the image packages or firmware files: CImage shows one with an optional hover picture over it, and
// CLabelledImage adds a short text over the picture, such as a count on an icon.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/widget.h"

class CImage : public CWidget {
 public:
  explicit CImage(CView& view);

  CView& GetImageView() const { return *image_view_; }
  CView& GetHoverView() const { return *hover_view_; }

  void ApplyProperties(PropertyList properties) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  CView* GetContentView() override { return image_view_; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  // By file when the look names one, else from the slot; nothing when it has neither.
  static bool Show(CView& view, const std::optional<EFI_GUID>& name, const ImageSlot& slot);
  static void Show(CView& view, const EFI_GUID& package, uint16_t index);

  bool has_disabled_image_ = false;
  bool has_hover_image_ = false;

 private:
  Ref<CView> image_view_;
  Ref<CView> hover_view_;  // Above the image view.
};

class CLabelledImage : public CImage {
 public:
  static constexpr int kCentred = -1;

  explicit CLabelledImage(CView& view);

  CTextControl& GetText() const { return *text_; }

  void ApplyProperties(PropertyList properties) override;
  // Shows the value as the text.
  void SetDisplayValue(Value value) override { SetDisplayValue(std::move(value), true); }
  // Without `show_text` the value is only kept.
  void SetDisplayValue(Value value, bool show_text);
  void SetState(WidgetState state) override;

  int text_left = kCentred;
  int text_top = kCentred;

 private:
  CTextControl* text_;  // Kept by its view, on the image view.
};
