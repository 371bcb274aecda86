#include "toolkit/core/root_control.h"

#include "toolkit/core/back_buffer.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/redraw_manager.h"

CRootControl::CRootControl(Ref<CView> screen_view)
    : CControl(*CView::Create(screen_view)), screen_view_(std::move(screen_view)) {
  CInputRouter::GetInstance().PushRootView(*GetView());
}

CRootControl& CRootControl::GetInstance() {
  static auto* const root = new CRootControl(CView::Create());
  return *root;
}

bool CRootControl::UseDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  const auto& mode = *display.Mode->Info;
  for (CView* view : {screen_view_.Get(), GetView()}) {
    view->SetBounds(0, 0, static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution));
  }
  CBackBuffer::GetInstance().SetDisplay(&display);
  return CRedrawManager::GetInstance().SetScreenView(*screen_view_);
}
