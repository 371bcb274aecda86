// A bar across a track, whose filled part grows with its value. It takes no input of its own.
#pragma once

#include "toolkit/widgets/widget.h"

class CProgressBar : public CWidget {
 public:
  explicit CProgressBar(CView& view);

  // The part of `divisor` that the value's first 32 bits are, up to the whole. A divisor of 0 stands for 100.
  void SetDisplayValue(Value value, uint32_t divisor);
  void SetDisplayValue(Value value) override { SetDisplayValue(std::move(value), 0); }
  void ApplyProperties(PropertyList properties) override;
  void SetState(WidgetState state) override;
  CView* GetContentView() override { return GetView(); }

  const CView& GetBar() const { return *bar_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void UpdateBar();
  void ShowBarColor();

  Ref<CView> bar_;
  uint32_t divisor_ = 0;
};
