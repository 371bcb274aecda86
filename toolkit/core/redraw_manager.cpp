#include "toolkit/core/redraw_manager.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/hardware.h"
#include "toolkit/core/animation_manager.h"
#include "toolkit/core/back_buffer.h"

CRedrawManager& CRedrawManager::GetInstance() {
  static auto* const manager = new CRedrawManager;
  return *manager;
}

bool CRedrawManager::SetScreenView(CView& view) {
  screen_view_ = nullptr;
  if (!screen_.tryAllocN32Pixels(view.GetWidth(), view.GetHeight())) return false;
  screen_.eraseColor(SK_ColorBLACK);
  screen_view_ = &view;
  dirty_.assign(1, screen_.bounds());
  RequestRenderPass();
  last_update_ = hardware::ReadTimeStampCounter();
  return true;
}

void CRedrawManager::RequestRender(CView& view) {
  view.MarkNeedsRender();
  RequestRenderPass();
}

void CRedrawManager::AddDirtyRect(const CView& view) {
  SkIRect area = view.GetDirtyArea();
  if (!screen_view_ || area.isEmpty() || !area.intersect(screen_.bounds())) return;
  const auto overlaps = [&](const SkIRect& other) { return SkIRect::Intersects(area, other); };
  for (;;) {
    const auto other = std::find_if(dirty_.begin(), dirty_.end(), overlaps);
    if (other == dirty_.end()) break;
    area.join(*other);
    dirty_.erase(other);
  }
  dirty_.push_back(area);
  if (dirty_.size() > kMaxDirtyAreas) dirty_.assign(1, screen_.bounds());
}

void CRedrawManager::Update() {
  const Ref view = screen_view_;
  if (!view) return;
  if (std::exchange(render_requested_, false)) view->RenderToCache();
  if (!dirty_.empty()) TraceFrame(Paint(*view));
  last_update_ = hardware::ReadTimeStampCounter();
}

uint64_t CRedrawManager::Paint(CView& view) {
  // The blur works on the whole bitmap, so all that lies under it has to be fresh; and once more when it goes.
  const bool was_frosted = std::exchange(frosted_, view.ShowsFrostedBackground());
  if (frosted_ || was_frosted) dirty_.assign(1, screen_.bounds());
  uint64_t pixels = 0;
  for (const SkIRect& area : dirty_) {
    view.Paint(screen_, area, !frosted_);
    pixels += uint64_t(area.width()) * uint64_t(area.height());
  }
  if (!copy_suppressed) CBackBuffer::GetInstance().CopyRects(dirty_, screen_);
  dirty_.clear();
  return pixels;
}

// The areas never overlap, so their sum says whether the frame was the whole screen.
void CRedrawManager::TraceFrame(uint64_t pixels) {
  const uint64_t now = hardware::ReadTimeStampCounter();
  const uint64_t input = std::exchange(input_ticks, 0);
  if (!frame_trace) return;
  Trace("%a: frame drawn in %lu ticks, %lu of %lu pixels", frame_trace, now - last_update_, pixels,
        uint64_t(screen_.width()) * uint64_t(screen_.height()));
  if (input) Trace(", %lu ticks after the key", now - input);
  Trace("%a\n", CAnimationManager::GetInstance().IsRunning() ? ", animating" : "");
}
