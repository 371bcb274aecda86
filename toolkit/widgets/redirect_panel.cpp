#include "toolkit/widgets/redirect_panel.h"

#include <new>

#include "toolkit/core/root_control.h"
#include "toolkit/host.h"

namespace {

constexpr SkColor kPictureBackground = 0xffefefef;
constexpr SkColor kFrameColor = 0xfff08040;
constexpr int kPictureMargin = 2;
constexpr int kBarHeightDivisor = 5;  // The band over the picture is a fifth of its height.
// Larger than any screen, so that a keyboard that reports nonsense can neither make the panel take all memory nor
// overflow its geometry.
constexpr UINT32 kMostPixels = 4096;  // On either side.

Weak<CRedirectPanel> gPanel;

}  // namespace

CRedirectPanel::CRedirectPanel(CView& view) : CWidget(view), image_view_(CView::Create(&GetClientView())) {
  image_view_->SetBackgroundColor(kPictureBackground);
  image_view_->Options().focusable = true;
  image_view_->Options().pointer_target = true;
  view.SetBackgroundColor(kFrameColor);
  view.Options().focusable = true;
  view.Options().pointer_target = true;
  move_by_drag = false;
  PlaceImage();
  gPanel = this;
}

void CRedirectPanel::UpdateLayout(bool fetch, std::span<const uint32_t> pixels) {
  if (const Ref<CRedirectPanel> panel = gPanel.Get()) panel->Update(fetch, pixels);
}

bool CRedirectPanel::IsHeld() { return gPanel && gPanel->pressed_; }

void CRedirectPanel::Update(bool fetch, std::span<const uint32_t> pixels) {
  const Ref view = GetView();
  UINT32 left = 0, top = 0, width = 0, height = 0;
  ONSCREEN_KEYBOARD_PROTOCOL* keyboard = GetOnScreenKeyboard();
  if (keyboard) {
    keyboard->GetPosition(keyboard, 0, &left, &top);
    keyboard->GetSize(keyboard, &width, &height);
  }
  if (width > kMostPixels || height > kMostPixels) return;
  if (height != 0) bar_height_ = static_cast<int>(height / kBarHeightDivisor);

  const int frame_left = static_cast<int>(left) - frame.inset_x - kPictureMargin;
  const int frame_top = static_cast<int>(top) - frame.inset_y - bar_height_;
  const int frame_width = static_cast<int>(width) + 2 * frame.inset_x + 2 * kPictureMargin;
  const int frame_height = bar_height_ + 2 * frame.inset_y + static_cast<int>(height) + kPictureMargin;
  if (view->GetLeft() != frame_left) view->SetLeft(frame_left);
  if (view->GetTop() != frame_top) view->SetTop(frame_top);
  if (view->GetWidth() != frame_width) view->SetWidth(frame_width);
  if (view->GetHeight() != frame_height) view->SetHeight(frame_height);

  std::unique_ptr<UINT32[]> fetched;
  if (fetch) {
    const size_t count = static_cast<size_t>(width) * height;
    if (!keyboard || count == 0) return;
    fetched.reset(new (std::nothrow) UINT32[count]());
    if (!fetched) return;
    UINT32* buffer = fetched.get();
    keyboard->CopyPixels(keyboard, &buffer);
    pixels = {fetched.get(), count};
  }
  if (pixels.empty()) return;
  image_view_->SetShowImage(true);
  image_view_->SetBackgroundImagePixels(BytesAt(pixels.data(), pixels.size_bytes()), ONSCREEN_KEYBOARD_PROTOCOL::kGuid);
}

void CRedirectPanel::OnPointerDown(const PointerEvent& event) {
  const Ref view = GetView();
  move_by_drag = over_frame_;
  CWindow::OnPointerDown(event);
  pressed_ = true;
}

void CRedirectPanel::OnPointerUp(const PointerEvent& event) {
  const Ref view = GetView();
  CWindow::OnPointerUp(event);
  pressed_ = false;
  KeepOnScreen();
  if (ONSCREEN_KEYBOARD_PROTOCOL* keyboard = GetOnScreenKeyboard()) {
    const CView& client = GetClientView();
    keyboard->SetPosition(keyboard, 0, static_cast<UINT32>(client.GetAbsoluteY() + bar_height_),
                          static_cast<UINT32>(client.GetAbsoluteX() + kPictureMargin));
  }
  over_frame_ = false;
  move_by_drag = false;
}

void CRedirectPanel::KeepOnScreen() {
  CView& view = *GetView();
  const CView& screen = CRootControl::GetInstance().GetScreenView();
  int x = view.GetAbsoluteX();
  int y = view.GetAbsoluteY();
  const int screen_width = screen.GetWidth();
  const int screen_height = screen.GetHeight();
  if (screen_width != 0 && screen_height != 0) {
    if (x < 0) {
      x = 0;
    } else if (x + view.GetWidth() > screen_width) {
      x = screen_width - view.GetWidth();
    }
    if (y < 0) {
      y = 0;
    } else if (y + view.GetHeight() > screen_height) {
      y = screen_height - view.GetHeight();
    }
  }
  view.SetLeft(x);
  view.SetTop(y);
}

// The pointer reaches the frame's control both over the frame and over the picture, which has none of its own.
void CRedirectPanel::OnPointerEnter(const PointerEvent& event) { over_frame_ = event.under_pointer == GetView(); }

void CRedirectPanel::OnPointerLeave(const PointerEvent& event) { over_frame_ = event.under_pointer == GetView(); }

void CRedirectPanel::OnWidthChanged() {
  CWindow::OnWidthChanged();
  PlaceImage();
}

void CRedirectPanel::OnHeightChanged() {
  CWindow::OnHeightChanged();
  PlaceImage();
}

void CRedirectPanel::PlaceImage() {
  const CView& client = GetClientView();
  image_view_->SetBounds(kPictureMargin, bar_height_, client.GetWidth() - 2 * kPictureMargin,
                         client.GetHeight() - bar_height_ - kPictureMargin);
}
