#include "toolkit/widgets/animated_image.h"

#include <algorithm>

CAnimatedImage::CAnimatedImage(CView& view)
    : CWidget(view),
      view_a_(CView::Create(&GetClientView())),
      view_b_(CView::Create(&GetClientView())),
      transition_(*this, kMilliseconds, EaseLinear, kTransition) {}

void CAnimatedImage::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  // The pictures are the views', not the frame's.
  view->SetShowImage(false);
  const ImageSlot& normal = look.images.normal;
  view_a_->SetShowImage(true);
  view_b_->SetShowImage(false);
  if (normal.index == 0) return;  // Index 0 would read the package's name as a file's.
  view_a_->SetBackgroundImageResource(normal.package, normal.index);
  view_b_->SetBackgroundImageResource(normal.package, normal.index);
}

void CAnimatedImage::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

void CAnimatedImage::RefreshVisualState() {
  CWidget::RefreshVisualState();
  const ImageSlot& normal = look.images.normal;
  if (GetState() == WidgetState::Disabled || IsHovered() || normal.index == 0) return;
  view_a_->SetShowImage(true);
  view_a_->SetBackgroundImageResource(normal.package, normal.index);
}

void CAnimatedImage::SetImage(uint16_t index) {
  look.images.normal.index = index;
  if (index != 0) view_a_->SetBackgroundImageResource(look.images.normal.package, index);
}

void CAnimatedImage::StartTransition() {
  const Ref view = GetView();
  if (running_) {
    transition_.Stop();
    Finish();
  }
  view_a_->SetShowImage(true);
  view_b_->SetShowImage(true);
  running_ = true;
  alpha_from_ = 0;
  alpha_to_ = SK_AlphaOPAQUE;
  if (wipe) {
    full_size_ = {view_a_->GetWidth(), view_a_->GetHeight()};
  } else {
    rest_ = {view_a_->GetLeft(), view_a_->GetTop()};
    start_ = rest_ + SkIPoint{view_a_->GetWidth(), 0};
    end_ = rest_;
  }
  transition_.Start();
}

void CAnimatedImage::OnAnimationProgress(uint32_t parameter, double progress) {
  if (parameter != kTransition) return CWidget::OnAnimationProgress(parameter, progress);
  const Ref view = GetView();
  const double alpha = std::min((alpha_to_ - alpha_from_) * progress + alpha_from_, 255.0);
  view_a_->SetAlpha(SK_AlphaOPAQUE);
  view_b_->SetAlpha(static_cast<uint8_t>(SK_AlphaOPAQUE - static_cast<uint8_t>(alpha)));
  if (wipe) {
    view_b_->SetAlpha(SK_AlphaTRANSPARENT);
    view_a_->SetWidth(static_cast<int>(full_size_.width() * progress));
  } else {
    view_a_->SetLeft(Interpolate(start_.x(), end_.x(), progress));
    view_a_->SetTop(Interpolate(start_.y(), end_.y(), progress));
  }
}

void CAnimatedImage::OnAnimationEnd(uint32_t parameter) {
  if (parameter == kTransition) Finish();
}

void CAnimatedImage::Finish() {
  const Ref view = GetView();
  view_a_->SetAlpha(SK_AlphaOPAQUE);
  view_b_->SetAlpha(SK_AlphaTRANSPARENT);
  running_ = false;
  view_a_->SetShowImage(true);
  view_b_->SetShowImage(false);
  if (wipe) {
    view_a_->SetWidth(full_size_.width());
  } else {
    view_a_->SetLeft(rest_.x());
    view_a_->SetTop(rest_.y());
  }
}

void CAnimatedImage::OnClick(const PointerEvent&) {
  const uintptr_t user_data = GetUserData();
  if (GetState() == WidgetState::Normal && user_data != 0 && user_data != kNoUserData) {
    SendEvent(WidgetEventType::Activated);
  }
}

void CAnimatedImage::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
}

void CAnimatedImage::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
}

void CAnimatedImage::OnWidthChanged() {
  CWidget::OnWidthChanged();
  view_a_->SetWidth(GetClientView().GetWidth());
  view_b_->SetWidth(GetClientView().GetWidth());
}

void CAnimatedImage::OnHeightChanged() {
  CWidget::OnHeightChanged();
  view_a_->SetHeight(GetClientView().GetHeight());
  view_b_->SetHeight(GetClientView().GetHeight());
}
