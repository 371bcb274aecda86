// A busy or fan animation without input of its own: while it runs it turns a picture, or steps through the frames
// of an animation.
#pragma once

#include <functional>

#include "toolkit/widgets/widget.h"

// Its pictures come from the package of the widget's normal image.
class CSpinner : public CWidget {
 public:
  explicit CSpinner(CView& view);

  // Chooses the time between two frames, and for modes 0 and 1 the set of frames. Other modes change nothing.
  void SetMode(uint8_t mode);
  // Starting and stopping count the ticks afresh. A stopped spinner keeps its frame but turns back upright.
  void SetRunning(bool running);
  bool IsRunning() const { return running_; }
  uint64_t GetTickCount() const { return tick_count_; }
  uint32_t GetPeriod() const { return tick_animation_.record.duration; }
  // The picture that the spinner shows now.
  uint16_t GetImageIndex() const;

  CView* GetContentView() override { return GetView(); }
  void Draw(SkCanvas& canvas) override;

  // The owner sets these. With neither picture the spinner steps through its frames.
  uint16_t rotating_image = 0;  // Turned with every tick while `rotate` is set.
  uint16_t still_image = 0;
  bool rotate = true;
  std::function<void(uint64_t tick_count)> on_tick;  // It may remove the spinner.

 private:
  static constexpr uint32_t kTickAnimation = kMoveAnimation + 1;

  void OnAnimationProgress(uint32_t parameter, double progress) override;
  void OnAnimationEnd(uint32_t parameter) override;

  CAnimation tick_animation_;
  uint16_t angle_ = 0;
  bool running_ = false;
  uint64_t tick_count_ = 0;
  uint32_t frame_ = 0;
  bool large_frame_set_ = false;
};
