/*
 * Turns direction and Tab commands into focus moves among the children, and runs a callback timer
 * of the same period beside the one of the base class.
 */
#include "toolkit/containers/animated_page_container.h"

#include "toolkit/core/application.h"

CAnimatedPageContainer::CAnimatedPageContainer(CView& view) : CPageContainer(view) {}

CAnimatedPageContainer::~CAnimatedPageContainer() { Replace(own_timer_, TimerHandle::None); }

void CAnimatedPageContainer::SetRefreshTimer(uint32_t ticks) {
  CPageContainer::SetRefreshTimer(ticks);
  // Zero ticks leaves None in the handle, just as the destructor does.
  Replace(own_timer_, ticks == 0 ? TimerHandle::None : CTimerService::GetInstance().AddCallbackTimer(*this, ticks));
}

void CAnimatedPageContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  const auto move = [&](FocusDirection direction) {
    // With no remembered child the search yields null, and the focus stays where it is.
    if (CView* found = FindChildFocus(*view, direction, true).view) CApplication::GetInstance().SetFocus(found);
  };
  switch (code) {
    case command::kLeft:
    case command::kUp: return move(FocusDirection::Backward);
    case command::kRight:
    case command::kDown:
    case command::kTab: return move(FocusDirection::Forward);
    case command::kFocusIn: return NoteFocusBelow(*view, true);
    default: return;
  }
}
