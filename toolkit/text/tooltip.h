// A white bubble around a text. It starts hidden; its user places, shows and hides it.
#pragma once

#include "toolkit/text/text_control.h"

class CTooltip : public CControl {
 public:
  explicit CTooltip(CView& view);

  // The tooltip that `view` is the bubble of, or null.
  static CTooltip* Of(CView* view);

  // The bubble keeps its width and takes the height that the text needs.
  void SetText(std::u16string_view text);
  CTextControl& GetLabel() const { return *label_; }

  void OnLeftChanged() override;
  void OnTopChanged() override;
  void OnWidthChanged() override;

 private:
  Ref<CView> label_view_;
  CTextControl* label_ = nullptr;  // Lives as long as its view.
};
