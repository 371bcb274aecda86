#include "toolkit/widgets/image_button.h"

namespace {

// Greys the picture, so that a disabled button, which shows its normal picture, looks like one.
constexpr CView::ColorMatrix kGreyed = {
    0.21f, 0.72f, 0.07f, 0,    0,  //
    0.21f, 0.72f, 0.07f, 0,    0,  //
    0.21f, 0.72f, 0.07f, 0,    0,  //
    0,     0,     0,     0.5f, 0,
};

}  // namespace

CImageButton::CImageButton(CView& view)
    : CImage(view),
      click_(
          new CClickDelegate(*this, [](CWidget& owner, uint32_t) { static_cast<CImageButton&>(owner).FireClick(); })) {
  GetImageView().SetColorMatrix(kGreyed);
}

void CImageButton::FireClick() {
  if (IsInteractive()) SendEvent(WidgetEventType::Activated);
}

void CImageButton::ShowIndex(uint16_t index, bool hide_hover) {
  Show(GetImageView(), look.images.normal.package, index);
  if (hide_hover) GetHoverView().SetShowImage(false);
}

// The button shows its own pictures for each state, so it passes over the plain image's choice of them. A disabled
// button looks as a plain one does, whatever the pointer and the focus.
void CImageButton::RefreshVisualState() {
  CWidget::RefreshVisualState();  // NOLINT(bugprone-parent-virtual-call)
  const Ref view = GetView();
  const PerState<ImageSlot>& slots = look.images;
  const bool disabled = GetState() == WidgetState::Disabled || greyed_look;
  GetImageView().SetColorMatrixEnabled(disabled);
  if (disabled) {  // NOLINT(bugprone-branch-clone)
    ShowIndex(single_package ? slots.hover.index : slots.normal.index);
  } else if (IsHovered()) {
    if (has_hover_image_) ShowIndex(single_package ? slots.hover_focused.index : slots.focused.index);
  } else if (IsFocused() && single_package) {
    ShowIndex(slots.hover.index, false);
    Show(GetHoverView(), look.images.normal.package, slots.focused.index);
  } else if (IsFocused()) {
    ShowIndex(slots.focused.index);
  } else {
    ShowIndex(single_package ? slots.hover.index : slots.normal.index);
  }
}

void CImageButton::Activate() {
  const Ref view = GetView();
  click_->Invoke();
  RefreshVisualState();
}

void CImageButton::OnClick(const PointerEvent&) {
  if (GetState() == WidgetState::Normal) Activate();
}

bool CImageButton::OnKey(KeyAction key) {
  if (key != KeyAction::Enter) return CWidget::OnKey(key);
  Activate();
  return true;
}

void CImageButton::OnFocusIn() {
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CImageButton::OnFocusOut() {
  CWidget::OnFocusOut();
  RefreshVisualState();
}
