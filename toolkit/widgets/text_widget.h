// What the widgets that show one text have in common: the text control inside the client view, its font, and the
// state colours of the text and the background.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/widget.h"

class CTextWidget : public CWidget {
 public:
  explicit CTextWidget(CView& view);

  CTextControl& GetTextControl() const { return *text_control_; }
  CView& GetTextView() const { return *text_control_->GetView(); }
  CView* GetContentView() override { return &GetTextView(); }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  bool IsDisabledOrHidden() const { return GetState() != WidgetState::Normal; }

  // The common font, and the normal background that the frame already has when no property gives one.
  void ApplyFont();
  void KeepFrameBackground();
  // Shows the text colour and the background of the present state. A state without a colour of its own keeps the one
  // shown, except that the normal state shows its background even when that is none.
  void ShowStateColors(bool with_hover);
  static SkColor Choose(const PerState<SkColor>& colors, WidgetState state, bool hover, bool focus, bool with_hover);

 private:
  CTextControl* text_control_;  // Kept alive by its view, a child of the client view.
};

TextVerticalAlign VerticalAlignOf(uint8_t property);
