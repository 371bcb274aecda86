#include "toolkit/widgets/progress_bar.h"

#include <algorithm>

namespace {

constexpr SkColor kTrackColor = 0xff23313a;
constexpr SkColor kBarColor = 0xff1cecfe;
constexpr SkColor kDisabledBarColor = 0xff4a5a63;
constexpr int kBarInset = 1;
constexpr uint64_t kWhole = 100;  // Per cent.

}  // namespace

CProgressBar::CProgressBar(CView& view) : CWidget(view), bar_(CView::Create(&GetClientView())) {
  bar_->SetBounds(kBarInset, kBarInset, 2, 0);
  view.SetBackgroundColor(kTrackColor);
  look.background_colors.disabled = kDisabledBarColor;  // A page may choose another.
}

void CProgressBar::ApplyProperties(PropertyList properties) {
  CWidget::ApplyProperties(properties);
  if (look.background_colors.normal != 0) bar_->SetBackgroundColor(look.background_colors.normal);
}

void CProgressBar::SetState(WidgetState state) {
  CWidget::SetState(state);
  const bool has_value = std::holds_alternative<uint64_t>(display_value_);
  if (state == WidgetState::Disabled ? look.background_colors.disabled != 0 : has_value) ShowBarColor();
}

void CProgressBar::SetDisplayValue(Value value, uint32_t divisor) {
  CWidget::SetDisplayValue(std::move(value));
  divisor_ = divisor;
  if (!std::holds_alternative<uint64_t>(display_value_)) return;
  bar_->SetVisible(true);
  ShowBarColor();
  UpdateBar();
}

// A disabled bar keeps its own colour when a new value comes.
void CProgressBar::ShowBarColor() {
  const SkColor disabled = look.background_colors.disabled;
  bar_->SetBackgroundColor(GetState() == WidgetState::Disabled && disabled != 0 ? disabled : kBarColor);
}

// A bar that has no value yet is empty, and one that is resized keeps showing its value.
void CProgressBar::UpdateBar() {
  const auto* number = std::get_if<uint64_t>(&display_value_);
  const uint64_t part = number ? static_cast<uint32_t>(*number) : 0;
  const uint64_t whole = divisor_ != 0 ? divisor_ : kWhole;
  const uint64_t percent = std::min(part * kWhole / whole, kWhole);
  const int room = std::max(GetView()->GetWidth() - 2 * kBarInset, 0);
  bar_->SetWidth(static_cast<int>(static_cast<uint64_t>(room) * percent / kWhole));
}

void CProgressBar::OnWidthChanged() {
  CWindow::OnWidthChanged();
  UpdateBar();
}

void CProgressBar::OnHeightChanged() {
  CWindow::OnHeightChanged();
  bar_->SetHeight(std::max(GetClientView().GetHeight() - 2 * kBarInset, 0));
}
