#include "toolkit/widgets/separator.h"

namespace {

constexpr int kLineHeight = 2;

}  // namespace

CSeparator::CSeparator(CView& view) : CWidget(view), painter_(AddControl<CSeparatorPainter>(GetClientView())) {
  painter_.style = SeparatorStyle::Solid;
  painter_.vertical = false;
  painter_.GetView()->SetForegroundColor(SK_ColorWHITE);
  painter_.GetView()->SetHeight(kLineHeight);
}

void CSeparator::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  OnWidthChanged();  // A margin may have come after the width.
  const PropertyRecord* color = FindProperty(properties, Property::TextColor);
  painter_.GetView()->SetForegroundColor(color && color->AsColor() != 0 ? color->AsColor() : SK_ColorWHITE);
}

// The margin keeps the line off both ends.
void CSeparator::OnWidthChanged() {
  CView& client = GetClientView();
  client.SetWidth(GetView()->GetWidth() - 2 * client.GetLeft());
  painter_.GetView()->SetWidth(client.GetWidth());
}

void CSeparator::OnHeightChanged() {
  CWindow::OnHeightChanged();
  PlaceLine();
}

// Whatever the height, the line stays two pixels high and in the middle.
void CSeparator::PlaceLine() {
  CView& line = *painter_.GetView();
  line.SetLeft(0);
  line.SetHeight(kLineHeight);
  line.SetTop(GetClientView().GetHeight() / 2);
}
