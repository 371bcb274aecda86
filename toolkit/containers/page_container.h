// The container of one setup page or panel. It moves the focus among its children by arrow keys as its navigation
// mode says, remembers which descendant had the focus, can tick its page's callback for refreshes, and slides in from
// the right, or fades out, when the setup shows another page.
//
// CVelkSetupPageContainer holds a tab of the advanced setup: it leaves Left and Right to its tab bar, and tells its
// page of every move of the focus inside the tab.
#pragma once

#include "toolkit/containers/child_focus.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/widgets/widget.h"

inline constexpr ClassInfo kPageContainerClass{u"CPageContainer"};
inline constexpr ClassInfo kSetupPageContainerClass{u"CVelkSetupPageContainer"};

// False while a page slides in or fades out, and while a combo box has its list open. Values are refreshed only
// while it is true.
inline bool gPageAnimationIdle = true;

// What the arrow commands of the children do in a page container.
enum class PageNavigation : uint8_t {
  Wrap = 0,            // All four move; past the last child they go round.
  PassUpAtEnd = 1,     // All four move; past the last child they go to the container above.
  Horizontal = 2,      // Left and Right move and go up at the end; Tab goes round; Up and Down are dropped.
  DownLeaves = 3,      // Down goes to the container above, Up is dropped.
  UpLeaves = 4,        // Up goes to the container above, Down is dropped.
  VerticalLeaves = 5,  // Up and Down go to the container above.
  Contained = 6,       // Up and Down are dropped, and so is a move past the last child.
  PassEverything = 7,  // Every command goes to the container above.
};

class CPageContainer : public CWidget, protected CTimerTarget {
 public:
  explicit CPageContainer(CView& view);
  ~CPageContainer() override;

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return GetView(); }

  // Moves the focus through the focus list and hands the keys that it has no use for to the page's callback.
  bool OnKey(KeyAction key) override;
  void OnTimer(uint32_t id) override;
  void OnCommand(uint32_t code) override;

  // The first slide fixes the place where every later one ends. A slide that is still running is stopped first, as
  // if it had ended in place.
  void StartSlideAnimation();
  void StopSlideAnimation();
  bool IsSliding() const { return sliding_; }
  // The next slide fades the container out and hides it, instead of sliding it in. The request holds until that fade
  // ends, or is stopped.
  void RequestFadeOut() { fade_out_requested_ = true; }
  bool IsFadeOutRequested() const { return fade_out_requested_ || fading_; }

  PageNavigation GetNavigation() const { return navigation_; }

 protected:
  static constexpr uint32_t kSlideAnimation = 1;

  void OnAnimationProgress(uint32_t parameter, double progress) override;
  void OnAnimationEnd(uint32_t parameter) override;
  void OnTick() override;

  // The events that the refresh timers give. Its interval is in ticks of the timer service.
  virtual void SetRefreshTimer(uint32_t ticks);
  static void Replace(TimerHandle& handle, TimerHandle replacement);

 private:
  void MoveFocusInside(uint32_t code, FocusDirection direction, bool wrap, bool pass_up_at_end);
  void FinishSlide();
  // A fade leaves the place alone.
  void PlaceDuringSlide(double progress);

  PageNavigation navigation_ = PageNavigation::PassUpAtEnd;
  TimerHandle refresh_timer_ = TimerHandle::None;

  CAnimation slide_animation_;
  SkIPoint slide_start_{};
  SkIPoint slide_end_{};
  SkIPoint home_{-1, -1};
  bool sliding_ = false;
  bool fading_ = false;
  bool fade_out_requested_ = false;
};

class CVelkSetupPageContainer final : public CPageContainer {
 public:
  explicit CVelkSetupPageContainer(CView& view);

  // Its keys are its tab bar's.
  bool OnKey(KeyAction) override { return false; }
  void OnCommand(uint32_t code) override;

 private:
  CControl* FindTabBar() const;
  void ReportFocusedItem();
};
