#include "toolkit/widgets/widget.h"

#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"

namespace {

constexpr FrameStyle kNoFrame{
    .inset_x = 0, .inset_y = 0, .fill_color = 0, .border_color = 0, .corner_radius = 0, .shadow_size = 3};
constexpr uint32_t kMoveMilliseconds = 100;

constexpr std::pair<KeyAction, uint32_t> kKeyCommands[] = {
    {KeyAction::Left, command::kLeft}, {KeyAction::Right, command::kRight},   {KeyAction::Up, command::kUp},
    {KeyAction::Down, command::kDown}, {KeyAction::PageUp, command::kPageUp}, {KeyAction::PageDown, command::kPageDown},
    {KeyAction::Tab, command::kTab},   {KeyAction::Home, command::kHome},     {KeyAction::End, command::kEnd},
};

SkIPoint DistanceToAlignment(const CView& reference, const CView& target, int margin, Edge edge) {
  const SkIRect from = reference.GetRect();
  const SkIRect to = target.GetRect();
  if (edge == Edge::Leading) return {to.left() + margin - from.left(), to.top() + margin - from.top()};
  return {to.right() - margin - from.right(), to.bottom() - margin - from.bottom()};
}

void SetImage(ImageSlot& slot, std::optional<EFI_GUID>& name, const EFI_GUID& guid, uint16_t index) {
  if (index == 0) {
    name = guid;
  } else {
    slot = {guid, index};
  }
}

}  // namespace

CWidget::CWidget(CView& view)
    : CWindow(view, kNoFrame), move_animation_(*this, kMoveMilliseconds, EaseInCubic, kMoveAnimation) {
  view.Options().pointer_target = true;
  view.SetFrameFill(false);
  view.SetFrameBorder(false);
  view.SetShadow(false);
}

void CWidget::SetState(WidgetState state) {
  const Ref view = GetView();
  const bool visible = state != WidgetState::Hidden;
  // The same state again changes nothing on the screen: a page that re-reads its rows is not drawn anew for it.
  const bool unchanged = std::exchange(state_, state) == state && view->IsVisible() == visible;
  view->Options().enabled = state == WidgetState::Normal;
  if (!unchanged) view->SetVisible(visible);
}

void CWidget::RefreshVisualState() {
  const auto apply = [this](const PerState<SkColor>& colors, SkColor& shown) {
    SkColor color = focused_ ? colors.focused : colors.normal;
    if (hover_) color = focused_ ? colors.hover_focused : colors.hover;
    if (state_ == WidgetState::Disabled) color = colors.disabled;
    if (color != 0 && std::exchange(shown, color) != color) GetView()->Invalidate();
  };
  apply(look.border_colors, frame.border_color);
  apply(look.fill_colors, frame.fill_color);
}

void CWidget::ToggleFocus() {
  if (GetView()->Options().focusable) Focus().RegisterFocusable(*GetView(), state_ == WidgetState::Normal);
}

bool CWidget::IsInteractive() const {
  return callback_ && user_data_ != 0 && user_data_ != kNoUserData && GetView()->Options().focusable;
}

Value CWidget::SendEvent(WidgetEventType type, Value data) {
  const Ref view = GetView();
  WIDGET_EVENT event{type, std::move(data)};
  if (callback_) callback_(user_data_, event);
  return std::move(event.data);
}

void CWidget::ShowCursor(uint16_t image) const {
  CView* cursor = CRedrawManager::GetInstance().cursor_view;
  if (cursor && IsInteractive()) cursor->SetBackgroundImageResource(kDefaultImagePackageGuid, image);
}

void CWidget::OnPointerEnter(const PointerEvent&) {
  if (std::exchange(hover_, true)) return;
  GetView()->BubbleCommand(command::kPointerEnter);
  ShowCursor(image::kCursorHand);
}

void CWidget::OnPointerLeave(const PointerEvent&) {
  hover_ = false;
  GetView()->BubbleCommand(command::kPointerLeave);
  ShowCursor(image::kCursorArrow);
}

void CWidget::OnFocusIn() {
  focused_ = true;
  gLastFocusView = GetView();
  GetView()->BubbleCommand(command::kFocusIn);
}

void CWidget::OnFocusOut() {
  focused_ = false;
  GetView()->BubbleCommand(command::kFocusOut);
}

bool CWidget::OnKey(KeyAction key) {
  for (const auto& [action, code] : kKeyCommands) {
    if (action != key) continue;
    GetView()->BubbleCommand(code);
    return true;
  }
  return false;
}

void CWidget::OnCommand(uint32_t code) {
  if (code == command::kRevealFocus || code == command::kFocusIn || code == command::kFocusOut) {
    GetView()->BubbleCommand(code);
  }
}

const KEY_RECORD* CWidget::GetKeyData(bool needs_key_code) {
  const auto& application = CApplication::GetInstance();
  return needs_key_code && !application.HasKeyCodes() ? nullptr : &application.LastKey();
}

void CWidget::AnimateIntoAlignment(CView& moved, const CView& reference, const CView& target, int margin,
                                   ScrollAxis axis, Edge edge) {
  const SkIPoint distance = DistanceToAlignment(reference, target, margin, edge);
  move_target_ = &moved;
  move_start_ = {moved.GetLeft(), moved.GetTop()};
  move_end_ = move_start_ + (axis == ScrollAxis::Vertical ? SkIPoint{0, distance.y()} : SkIPoint{distance.x(), 0});
  move_animation_.Start();
}

void CWidget::MoveIntoAlignment(CView& moved, const CView& reference, const CView& target, int margin, Edge edge) {
  // An animation that is still running must not take the view back.
  if (move_target_ == &moved) move_animation_.Stop();
  moved.SetTop(moved.GetTop() + DistanceToAlignment(reference, target, margin, edge).y());
}

void CWidget::OnAnimationProgress(uint32_t, double progress) {
  const Ref moved = move_target_;
  if (!moved) return;
  moved->SetLeft(Interpolate(move_start_.x(), move_end_.x(), progress));
  moved->SetTop(Interpolate(move_start_.y(), move_end_.y(), progress));
}

void CWidget::SetNormalImage(const EFI_GUID& guid, uint16_t index) {
  SetImage(look.images.normal, look.image_names.normal, guid, index);
}

void CWidget::SetFocusedImage(const EFI_GUID& guid, uint16_t index) {
  SetImage(look.images.focused, look.image_names.focused, guid, index);
}

void CWidget::SetHoverImage(const EFI_GUID& guid, uint16_t index) {
  SetImage(look.images.hover, look.image_names.hover, guid, index);
}
