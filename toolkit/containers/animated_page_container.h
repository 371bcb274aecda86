// A page container that moves the focus by the commands of its children, round both ends of them, and that ticks its
// page twice in each refresh period, through a second timer of its own. It slides as a page container does.
#pragma once

#include "toolkit/containers/page_container.h"

class CAnimatedPageContainer final : public CPageContainer {
 public:
  explicit CAnimatedPageContainer(CView& view);
  ~CAnimatedPageContainer() override;

  void OnCommand(uint32_t code) override;

 protected:
  void SetRefreshTimer(uint32_t ticks) override;

 private:
  TimerHandle own_timer_ = TimerHandle::None;
};
