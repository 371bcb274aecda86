#include "toolkit/containers/slide_panel_container.h"

#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr uint32_t kSlideMilliseconds = 700;

int Scaled(uint32_t value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

}  // namespace

CSlidePanelContainer::CSlidePanelContainer(CView& view)
    : CWidget(view), slide_animation_(*this, kSlideMilliseconds, EaseInCubic, kSlideAnimation) {
  view.Options().pointer_target = true;
  content_ = CView::Create(&GetClientView());
  content_->SetVisible(false);
  layout_ = new CVerticalLayout(false);
  content_->SetLayout(layout_);
}

void CSlidePanelContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  const PropertyRecord* orientation = FindProperty(properties, kSlidePanelOrientation);
  const bool vertical = !orientation || orientation->AsUnsigned() == 0;
  const float scale = vertical ? gVerticalScale : gHorizontalScale;
  if (const PropertyRecord* margin = FindProperty(properties, kSlidePanelMargin)) {
    layout_->SetStart(Scaled(margin->AsUnsigned(), scale));
  }
  if (const PropertyRecord* spacing = FindProperty(properties, kSlidePanelSpacing)) {
    layout_->SetSpacing(Scaled(spacing->AsUnsigned(), scale));
  }
  layout_->SetVertical(vertical);
  // The picture belongs to the panel's face, which moves with its children.
  if (look.image_names.normal) {
    content_->SetBackgroundImageResource(*look.image_names.normal, 0);
  } else if (look.images.normal.index != 0) {
    content_->SetBackgroundImageResource(look.images.normal.package, look.images.normal.index);
  }
  content_->SetShowImage(content_->GetBackgroundImage() != nullptr);
  content_->Relayout();
}

void CSlidePanelContainer::OnWidthChanged() {
  CWindow::OnWidthChanged();
  content_->SetWidth(GetClientView().GetWidth());
}

void CSlidePanelContainer::OnHeightChanged() {
  CWindow::OnHeightChanged();
  content_->SetHeight(GetClientView().GetHeight());
}

void CSlidePanelContainer::OnPointerEnter(const PointerEvent&) {
  const Ref view = GetView();
  if (sliding_ || open_) return;
  const SkIPoint pointer = CApplication::GetInstance().PointerPosition();
  const int x = pointer.x() - view->GetAbsoluteX();
  const int y = pointer.y() - view->GetAbsoluteY();
  if (x < view->GetWidth() - kCornerSize || y > kCornerSize) return;
  if (std::exchange(capture_home_, false)) home_ = {view->GetLeft(), view->GetTop()};
  Slide({home_.x() + view->GetWidth(), home_.y()}, home_, true);
  OfferChildren(true);
}

void CSlidePanelContainer::OnPointerLeave(const PointerEvent&) { CloseIfPointerWentLeft(); }

void CSlidePanelContainer::CloseIfPointerWentLeft() {
  const Ref view = GetView();
  if (sliding_ || !open_) return;
  const CView* parent = view->GetParent();
  const int home_x = home_.x() + (parent ? parent->GetAbsoluteX() : 0);
  if (CApplication::GetInstance().PointerPosition().x() >= home_x) return;
  Slide(home_, {home_.x() + view->GetWidth(), home_.y()}, false);
  OfferChildren(false);
}

void CSlidePanelContainer::Slide(SkIPoint from, SkIPoint to, bool opening) {
  start_ = from;
  end_ = to;
  opening_ = opening;
  open_ = opening;
  sliding_ = true;
  slide_animation_.Start();
  if (!slide_animation_.record.running) OnAnimationEnd(kSlideAnimation);  // No room for another animation.
}

void CSlidePanelContainer::OfferChildren(bool focusable) {
  auto& application = CApplication::GetInstance();
  for (const Ref<CView>& child : content_->Children()) application.RegisterFocusable(*child, focusable);
}

void CSlidePanelContainer::OnAnimationProgress(uint32_t parameter, double progress) {
  if (parameter != kSlideAnimation) return CWidget::OnAnimationProgress(parameter, progress);
  if (!sliding_) return;
  const Ref view = GetView();
  view->SetLeft(Interpolate(start_.x(), end_.x(), progress));
  view->SetTop(Interpolate(start_.y(), end_.y(), progress));
  view->SetVisible(true);
  content_->SetVisible(true);
}

void CSlidePanelContainer::OnAnimationEnd(uint32_t parameter) {
  if (parameter != kSlideAnimation || !sliding_) return;
  const Ref view = GetView();
  view->SetLeft(home_.x());
  view->SetTop(home_.y());
  sliding_ = false;
  if (opening_) return;
  view->SetVisible(false);
  content_->SetVisible(false);
}

bool CSlidePanelContainer::OnKey(KeyAction key) {
  if (key != KeyAction::Up && key != KeyAction::Down) return false;
  const Ref view = GetView();
  const auto direction = key == KeyAction::Up ? FocusDirection::Backward : FocusDirection::Forward;
  CView* found = FindChildFocus(*view, direction, false).view;
  CApplication::GetInstance().SetFocus(found);
  return found != nullptr;
}

void CSlidePanelContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  switch (code) {
    case command::kUp: OnKey(KeyAction::Up); return;
    case command::kDown: OnKey(KeyAction::Down); return;
    case command::kFocusIn: return NoteFocusBelow(*view, false);
    case command::kPointerLeave:
      // A child that the pointer leaves keeps the news from the panel, which learns it here.
      CloseIfPointerWentLeft();
      return view->BubbleCommand(code);
    default: return view->BubbleCommand(code);
  }
}
