#include "toolkit/containers/page_container.h"

#include "toolkit/containers/horizontal_list_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/root_control.h"

namespace {

constexpr uint32_t kSlideMilliseconds = 400;

enum class Treatment { Move, PassUp, Drop };

// What a navigation mode does with the arrow commands, and with a move past the last child.
struct NavigationRule {
  Treatment up;
  Treatment down;
  Treatment past_end;
  bool tab_moves;  // Otherwise Tab goes to the container above.
  bool marks_focus_path;
};

NavigationRule RuleOf(PageNavigation mode) {
  using enum Treatment;
  switch (mode) {
    case PageNavigation::Wrap: return {Move, Move, Move, false, true};
    case PageNavigation::PassUpAtEnd: return {Move, Move, PassUp, false, true};
    case PageNavigation::DownLeaves: return {Drop, PassUp, Move, false, true};
    case PageNavigation::UpLeaves: return {PassUp, Drop, Move, false, true};
    case PageNavigation::VerticalLeaves: return {PassUp, PassUp, Move, false, true};
    case PageNavigation::Contained: return {Drop, Drop, Drop, false, true};
    default: return {Drop, Drop, PassUp, true, false};  // Horizontal, and modes that do not exist.
  }
}

bool IsTopLevel(const CView& view) { return ListeningAncestor(view) == CRootControl::GetInstance().GetView(); }

void GiveFocus(CView* view) { CApplication::GetInstance().SetFocus(view); }

}  // namespace

CPageContainer::CPageContainer(CView& view)
    : CWidget(view), slide_animation_(*this, kSlideMilliseconds, EaseInCubic, kSlideAnimation) {
  SetClassInfo(&kPageContainerClass);
}

CPageContainer::~CPageContainer() {
  Replace(refresh_timer_, TimerHandle::None);
  // A page that goes in the middle of its slide must not keep the values from being refreshed.
  if (sliding_) gPageAnimationIdle = true;
}

void CPageContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::PageNavigationMode: navigation_ = static_cast<PageNavigation>(record.AsByte()); break;
      case Property::PageRefreshTicks: SetRefreshTimer(record.AsByte()); break;
      case Property::ClipChildren:
        view->SetClipChildren(true);
        GetClientView().SetClipChildren(true);
        break;
      default: break;
    }
  }
}

// A page whose properties are applied again has one refresh timer still, not one more. None is no timer: there is
// nothing to stop.
void CPageContainer::Replace(TimerHandle& handle, TimerHandle replacement) {
  if (handle != TimerHandle::None) CTimerService::GetInstance().Stop(handle);
  handle = replacement;
}

void CPageContainer::SetRefreshTimer(uint32_t ticks) {
  Replace(refresh_timer_, ticks == 0 ? TimerHandle::None : CTimerService::GetInstance().AddCallbackTimer(*this, ticks));
}

void CPageContainer::OnTimer(uint32_t) { SendEvent(WidgetEventType::TickOrPopupState); }

void CPageContainer::OnTick() { SendEvent(WidgetEventType::TickOrPopupState); }

bool CPageContainer::OnKey(KeyAction key) {
  const Ref view = GetView();
  const auto focus_either = [](FocusStep first, FocusStep second) {
    CView* found = NavigateFocus(first);
    if (!found) found = NavigateFocus(second);
    GiveFocus(found);
    return found != nullptr;
  };
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Up: return focus_either(FocusStep::Previous, FocusStep::Last);
    case KeyAction::Right:
    case KeyAction::Down:
    case KeyAction::Tab: return focus_either(FocusStep::Next, FocusStep::First);
    case KeyAction::Home: CApplication::GetInstance().FocusFirst(); return true;
    case KeyAction::End: {
      const Ref found = NavigateFocus(FocusStep::LastFocusable);
      if (!found) return false;
      GiveFocus(found);
      // A list around the view scrolls to its end. The walk stops below this page, which has already had the key.
      for (Ref ancestor = found->GetParent(); ancestor && ancestor != view; ancestor = ancestor->GetParent()) {
        if (ancestor->GetListener() && ancestor->OnKey(KeyAction::End)) break;
      }
      return true;
    }
    default: {
      const Value answer = SendEvent(static_cast<WidgetEventType>(key), NumberValue(0));
      return ReadValueInteger(answer, ValueType::Unsigned8).value_or(0) != 0;
    }
  }
}

void CPageContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  if (view == CRootControl::GetInstance().GetView() || !view->GetParent()) return;
  if (navigation_ == PageNavigation::PassEverything) return view->BubbleCommand(code);
  const NavigationRule rule = RuleOf(navigation_);
  const bool wrap = rule.past_end == Treatment::Move || IsTopLevel(*view);
  const auto move = [&](FocusDirection direction, Treatment treatment) {
    if (treatment == Treatment::PassUp) return view->BubbleCommand(code);
    if (treatment == Treatment::Move) MoveFocusInside(code, direction, wrap, rule.past_end == Treatment::PassUp);
  };
  switch (code) {
    case command::kLeft: return move(FocusDirection::Backward, Treatment::Move);
    case command::kRight: return move(FocusDirection::Forward, Treatment::Move);
    case command::kUp: return move(FocusDirection::Backward, rule.up);
    case command::kDown: return move(FocusDirection::Forward, rule.down);
    case command::kTab:
      if (!rule.tab_moves) return view->BubbleCommand(code);
      return MoveFocusInside(code, FocusDirection::Forward, true, false);
    case command::kFocusIn: return NoteFocusBelow(*view, rule.marks_focus_path);
    case command::kRepaint: view->Invalidate(); return view->BubbleCommand(code);
    default: return;
  }
}

void CPageContainer::MoveFocusInside(uint32_t code, FocusDirection direction, bool wrap, bool pass_up_at_end) {
  const Ref view = GetView();
  if (!RememberedChild(*view)) return;
  const ChildFocus found = FindChildFocus(*view, direction, wrap);
  if (found.view) return GiveFocus(found.view);
  if (!wrap && pass_up_at_end) view->BubbleCommand(code);
}

void CPageContainer::StartSlideAnimation() {
  const Ref view = GetView();
  StopSlideAnimation();
  SkIPoint current{view->GetLeft(), view->GetTop()};
  if (home_.x() == -1) {
    home_.fX = current.x();
  } else {
    current.fX = home_.x();
  }
  if (home_.y() == -1) {
    home_.fY = current.y();
  } else {
    current.fY = home_.y();
  }
  slide_start_ = {current.x() + view->GetWidth(), current.y()};
  slide_end_ = current;
  // The request is for this slide. One made while it runs is for the next.
  fading_ = std::exchange(fade_out_requested_, false);
  if (fading_) view->SetVisible(true);
  // While it moves, the page is drawn from one picture of all its rows.
  view->SetSubtreeCaching(true);
  sliding_ = true;
  gPageAnimationIdle = false;
  PlaceDuringSlide(0);  // So that the page does not show at its end place first.
  slide_animation_.Start();
  if (!slide_animation_.record.running) FinishSlide();  // No room for another animation.
}

void CPageContainer::StopSlideAnimation() {
  if (!sliding_) return;
  const Ref view = GetView();
  slide_animation_.Stop();
  sliding_ = fading_ = false;
  view->SetSubtreeCaching(false);
  view->SetAlpha(SK_AlphaOPAQUE);
  view->SetLeft(home_.x());
  view->SetTop(home_.y());
  gPageAnimationIdle = true;
}

void CPageContainer::OnAnimationProgress(uint32_t parameter, double progress) {
  if (parameter != kSlideAnimation) return CWidget::OnAnimationProgress(parameter, progress);
  if (sliding_) PlaceDuringSlide(progress);
}

void CPageContainer::OnAnimationEnd(uint32_t parameter) {
  if (parameter == kSlideAnimation && sliding_) FinishSlide();
}

void CPageContainer::PlaceDuringSlide(double progress) {
  CView& view = *GetView();
  if (fading_) return view.SetAlpha(static_cast<uint8_t>((1 - progress) * 255.0));
  view.SetLeft(Interpolate(slide_start_.x(), slide_end_.x(), progress));
  view.SetTop(Interpolate(slide_start_.y(), slide_end_.y(), progress));
}

void CPageContainer::FinishSlide() {
  const Ref view = GetView();
  sliding_ = false;
  view->SetSubtreeCaching(false);
  if (std::exchange(fading_, false)) {
    view->SetAlpha(SK_AlphaOPAQUE);
    view->SetVisible(false);
  } else {
    view->SetLeft(home_.x());
    view->SetTop(home_.y());
  }
  gPageAnimationIdle = true;
}

CVelkSetupPageContainer::CVelkSetupPageContainer(CView& view) : CPageContainer(view) {
  SetClassInfo(&kSetupPageContainerClass);
}

CControl* CVelkSetupPageContainer::FindTabBar() const {
  for (const Ref<CView>& child : GetView()->Children()) {
    CControl* listener = child->GetListener();
    if (listener && listener->IsKindOf(&kHorizontalListContainerClass)) return listener;
  }
  return nullptr;
}

void CVelkSetupPageContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  if (view == CRootControl::GetInstance().GetView() || !view->GetParent()) return;
  switch (code) {
    case command::kLeft:
    case command::kRight:
      if (const Ref tab_bar = FindTabBar()) tab_bar->OnKey(code == command::kLeft ? KeyAction::Left : KeyAction::Right);
      return;
    case command::kTab: return view->BubbleCommand(code);
    case command::kFocusIn: NoteFocusBelow(*view, true); return ReportFocusedItem();
    default: return;
  }
}

// The page tells the help pane which item it should describe.
void CVelkSetupPageContainer::ReportFocusedItem() {
  CView* page = RememberedChild(*GetView());
  if (!page || !page->GetListener() || !page->GetListener()->IsKindOf(&kPageContainerClass)) return;
  CView& deepest = DeepestRememberedFocus(*page);
  CControl* owner = &deepest != page ? deepest.GetListener() : nullptr;
  if (CWidget* item = owner ? owner->AsWidget() : nullptr) {
    SendEvent(WidgetEventType::FocusMovedInPage, NumberValue(item->GetUserData()));
  }
}
