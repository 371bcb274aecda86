// Collects what has changed, and brings the screen up to date at the start of the loop's next pass: first views draw
// their own pictures again, then the dirty areas are composed in the screen's bitmap and copied to the display.
#pragma once

#include <vector>

#include "toolkit/core/view.h"

class CRedrawManager {
 public:
  static CRedrawManager& GetInstance();

  // Makes `view`, at its present size, the root of all that is drawn. False when there is no memory for the bitmap.
  bool SetScreenView(CView& view);
  CView* GetScreenView() const { return screen_view_; }
  const SkBitmap& GetScreenBitmap() const { return screen_; }

  void RequestRender(CView& view);
  void RequestRenderPass() { render_requested_ = true; }
  void AddDirtyRect(const CView& view);

  // Runs the passes that were requested.
  void Update();

  bool copy_suppressed = false;  // Only the bitmap is painted.
  // While set, each frame is traced under this name with what it cost in time-stamp-counter ticks: all the work from
  // the end of the previous pass's update, or from taking the screen, until the frame is on the display.
  const char* frame_trace = nullptr;
  // When an input that the next frame answers was read, such as the key that asked for this screen; traced with it.
  uint64_t input_ticks = 0;
  Weak<CView> cursor_view;
  Weak<CView> tooltip_view;
  Weak<CView> key_fallback_view;  // Gets the keys while nothing has the focus.

 private:
  static constexpr size_t kMaxDirtyAreas = 40;

  // Returns the number of pixels painted.
  uint64_t Paint(CView& view);
  void TraceFrame(uint64_t pixels);

  Weak<CView> screen_view_;
  SkBitmap screen_;
  std::vector<SkIRect> dirty_;  // They never overlap.
  bool render_requested_ = false;
  bool frosted_ = false;
  uint64_t last_update_ = 0;  // When the previous pass's update ended.
};
