// The rule that a page draws between groups of items: a line two pixels high across the middle of the widget, in its
// text colour, or white when it has none.
#pragma once

#include "toolkit/widgets/separator_painter.h"
#include "toolkit/widgets/widget.h"

class CSeparator : public CWidget {
 public:
  explicit CSeparator(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return painter_.GetView(); }

  void OnLeftChanged() override { PlaceLine(); }
  void OnTopChanged() override { PlaceLine(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void PlaceLine();

  CSeparatorPainter& painter_;
};
